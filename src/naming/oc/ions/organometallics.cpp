/*
 * Names metal compounds from the ligands on one central metal atom, with one route for mercury and
 * one for metals of a fixed charge. Both routes first find the metal with `sole_uncharged_metal`,
 * then check its bonds, then let `ligand_names` call the namer and turn away rings through the
 * metal. The sorted names are joined in front of the metal's name. `out` is assigned only at the
 * end, so a refusal leaves it as it was.
 */
#include "naming/oc/ions/organometallics.h"

#include <algorithm>
#include <vector>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/oc_unported.h"

namespace quorvane::naming::oc {
namespace {

// The one atom of the component that `is_metal` accepts, when every atom is
// uncharged; -1 otherwise.
template <typename Predicate>
int sole_uncharged_metal(const Molecule& m, const std::set<int>& atoms, Predicate is_metal) {
  int metal = -1;
  for (const int a : atoms) {
    const Molecule::Atom& at = m.atom(a);
    if (at.charge != 0) return -1;
    if (!is_metal(at.symbol)) continue;
    // A second accepted atom also gives -1, so the callers can rely on a single centre.
    if (metal >= 0) return -1;
    metal = a;
  }
  return metal;
}

// The names of the ligands through `ligands`, without their outer marks; false
// when one has none or carries stereo, or when two of them close a ring through
// the metal (a chelate, not two ligands).
bool ligand_names(const Molecule& m, int metal, const std::vector<int>& ligands, const SubstituentNamer& namer,
                  std::vector<std::string>& names) {
  // The metal is passed both as the blocked set and as the attachment point, and `names` keeps the
  // order of `ligands`.
  for (const int u : ligands) {
    bool stereo = false;
    const std::string name = namer(m, u, std::set<int>{metal}, metal, stereo);
    if (name.empty() || stereo) return false;
    names.push_back(strip_outer_parentheses(name));
  }
  // Each pair is tested once: the walk from ligand i may not pass the metal, so reaching ligand j
  // proves another path between them.
  for (size_t i = 0; i < ligands.size(); ++i)
    for (size_t j = i + 1; j < ligands.size(); ++j)
      if (collect_reachable_atoms(m, ligands[i], {metal}).count(ligands[j])) return false;
  return true;
}

// True for digits, hyphens, parentheses and capitals as well, and false for an empty name.
bool has_non_letter(const std::string& name) {
  return std::any_of(name.begin(), name.end(), [](char c) { return c < 'a' || c > 'z'; });
}

}  // namespace

bool name_organomercury(const Molecule& m, const std::set<int>& atoms, const SubstituentNamer& namer,
                        std::string& out) {
  if (!namer) return false;
  const int hg = sole_uncharged_metal(m, atoms, [](const std::string& s) { return s == "Hg"; });
  if (hg < 0 || m.degree(hg) != 2 || m.atom(hg).total_h != 0) return false;
  bool carbon = false;
  // The bonds are checked before any ligand is named, so a double bond to mercury ends the attempt
  // early.
  for (const int u : m.neighbors(hg)) {
    if (m.bond_order(hg, u) != 1) return false;
    carbon = carbon || m.atom(u).symbol == "C";
  }
  std::vector<std::string> names;
  if (!carbon || !ligand_names(m, hg, m.neighbors(hg), namer, names)) return false;
  // Exactly two names are present here, because the degree is 2 and each ligand gave one.
  std::sort(names.begin(), names.end(), prefix_name_less);
  if (names[0] == names[1]) {
    out = multiply_prefix(names[0], 2, false) + "mercury";
  } else {
    // If "4-hydroxyphenyl" sorts first and "phenyl" second, the result is
    // "(4-hydroxyphenyl)(phenyl)mercury".
    out = (has_non_letter(names[0]) ? "(" + names[0] + ")" : names[0]) + "(" + names[1] + ")mercury";
  }
  return true;
}

bool name_fixed_state_organometallic(const Molecule& m, const std::set<int>& atoms, const SubstituentNamer& namer,
                                     std::string& out) {
  if (!namer) return false;
  const int metal = sole_uncharged_metal(m, atoms, [](const std::string& s) {
    const MetalEntry* e = metal_entry(s);
    return e && e->fixed_charge > 0;
  });
  if (metal < 0) return false;
  const Molecule::Atom& ma = m.atom(metal);
  // The dereference relies on the predicate above, which accepts only symbols that have an entry.
  const MetalEntry& entry = *metal_entry(ma.symbol);
  // The number of bonds must use up the fixed charge: a metal of charge 2 needs two ligands,
  // either two carbons or one carbon and one halide.
  if (ma.total_h != 0 || ma.isotope != 0 || m.degree(metal) != entry.fixed_charge) return false;
  std::vector<int> carbons;
  std::string halide;
  for (const int u : m.neighbors(metal)) {
    const Molecule::Atom& x = m.atom(u);
    if (m.bond_order(metal, u) != 1) return false;
    if (x.symbol == "C") {
      carbons.push_back(u);
      continue;
    }
    const std::string* anion = rules_text_find(namer_rules().single_atom_anions.map, x.symbol);
    // A second anion ligand is refused because `halide` is already filled, and the ligand must be
    // a bare atom bonded to nothing but the metal.
    if (!anion || !halide.empty() || m.degree(u) != 1 || x.total_h != 0 || x.isotope != 0) return false;
    halide = *anion;
  }
  std::vector<std::string> names;
  if (carbons.empty() || !ligand_names(m, metal, carbons, namer, names)) return false;
  // A ligand with prefixes of its own keeps its marks: (4-methylphenyl)magnesium.
  for (size_t i = 0; i < names.size(); ++i)
    if (is_complex_prefix(names[i]) || is_substituted_substituent(names[i]))
      names[i] = "(" + names[i] + ")";
  std::sort(names.begin(), names.end(), prefix_name_less);
  std::string text;
  // Equal names lose their marks before they are multiplied: two "ethyl" on zinc give
  // "diethylzinc".
  if (names.size() > 1 && std::all_of(names.begin(), names.end(), [&](const std::string& n) { return n == names[0]; })) {
    text = multiply_prefix(strip_outer_parentheses(names[0]), int32_t(names.size()), false);
  } else {
    // Unequal names follow one another, each after the first in exactly one pair of parentheses:
    // "ethyl" and "methyl" give "ethyl(methyl)".
    for (size_t i = 0; i < names.size(); ++i)
      text += i == 0 || is_fully_parenthesized(names[i]) ? names[i] : "(" + names[i] + ")";
  }
  out = text + entry.name + (halide.empty() ? "" : " " + halide);
  return true;
}

}  // namespace quorvane::naming::oc
