#include "naming/oc/ions/carbocations.h"

#include "naming/oc/base/name_text.h"

namespace quorvane::naming::oc {

bool name_carbenium_ion(const Molecule& m, const std::set<int>& atoms, const SubstituentNamer& namer,
                        std::string& out) {
  if (!namer) return false;
  int centre = -1;
  for (const int a : atoms) {
    const Molecule::Atom& at = m.atom(a);
    if (at.charge == 0) continue;
    if (centre >= 0 || at.symbol != "C" || at.charge != 1) return false;
    centre = a;
  }
  if (centre < 0) return false;
  // Three bonds in all: a carbenium ion, not a radical cation or a carbene.
  const Molecule::Atom& c = m.atom(centre);
  int valence = c.total_h;
  for (const int n : m.neighbors(centre)) valence += m.bond_order(centre, n);
  if (valence != 3 || !c.cip_label.empty() || !c.chirality.empty()) return false;
  std::set<int> outside;
  for (const int a : m.atom_indices)
    if (!atoms.count(a)) outside.insert(a);
  bool stereo = false;
  std::string name = namer(m, centre, outside, -1, stereo);
  if (name.empty()) return false;
  if (is_fully_parenthesized(name)) name = name.substr(1, name.size() - 2);
  // Only a name that ends in the substituent's own "yl" takes the ending.
  if (name.size() < 2 || name.compare(name.size() - 2, 2, "yl") != 0) return false;
  out = name + "ium";
  return true;
}

}  // namespace quorvane::naming::oc
