/*
 * Builds the additive name of a two-ligand mercury compound. One pass over the atoms finds the
 * only Hg and turns away anything charged, a second asks `namer` for the name of each ligand, and
 * the sorted pair is then joined. `out` is written only after the last check.
 */
#include "naming/oc/ions/organomercury.h"

#include <algorithm>
#include <vector>

#include "naming/oc/base/name_text.h"

namespace quorvane::naming::oc {

bool name_organomercury(const Molecule& m, const std::set<int>& atoms, const SubstituentNamer& namer,
                        std::string& out) {
  if (!namer) return false;
  int hg = -1;
  for (const int a : atoms) {
    const Molecule::Atom& at = m.atom(a);
    if (at.charge != 0) return false;
    if (at.symbol != "Hg") continue;
    if (hg >= 0) return false;
    hg = a;
  }
  if (hg < 0 || m.degree(hg) != 2 || m.atom(hg).total_h != 0) return false;
  std::vector<std::string> names;
  bool carbon = false;
  for (const int u : m.neighbors(hg)) {
    if (m.bond_order(hg, u) != 1) return false;
    carbon = carbon || m.atom(u).symbol == "C";
    bool stereo = false;
    std::string name = namer(m, u, std::set<int>{hg}, hg, stereo);
    if (name.empty() || stereo) return false;
    names.push_back(strip_outer_parentheses(name));
  }
  // Ligands that close a ring through the metal are a chelate, not two ligands.
  if (!carbon || collect_reachable_atoms(m, m.neighbors(hg)[0], {hg}).count(m.neighbors(hg)[1])) return false;
  std::sort(names.begin(), names.end(), prefix_name_less);
  // Two ethyl ligands take this path and give "diethylmercury".
  if (names[0] == names[1]) {
    out = multiply_prefix(names[0], 2, false) + "mercury";
  } else {
    // Anything but a to z in the first name, such as the locant in "4-hydroxyphenyl", puts it in
    // parentheses.
    const bool complex = std::any_of(names[0].begin(), names[0].end(), [](char c) { return c < 'a' || c > 'z'; });
    out = (complex ? "(" + names[0] + ")" : names[0]) + "(" + names[1] + ")mercury";
  }
  return true;
}

}  // namespace quorvane::naming::oc
