/*
 * Names a compound by choosing one heteroatom as the centre and treating everything attached to it
 * as prefixes on that element's hydride. The code first sorts the centre into neutral, onium, ate
 * or oxide, because that decides which substituents are accepted and which ending follows. It then
 * names the neighbours one by one and joins prefixes, lambda part, hydride and ending. `out` is
 * assigned only once all neighbours have a name.
 */
#include "naming/oc/ions/parent_hydrides.h"

#include <vector>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/vocabulary.h"
#include "naming/oc/groups/characteristic_groups.h"
#include "naming/oc/ions/alkyl_prefixes.h"

namespace quorvane::naming::oc {
namespace {

// The elements that form onium and ate ions here.
bool forms_onium_or_ate(const std::string& symbol) {
  static const std::set<std::string> elements = {"P",  "As", "Sb", "Bi", "Si", "Ge", "Sn",
                                                 "Pb", "B",  "Al", "Ga", "In", "Tl"};
  return elements.count(symbol) > 0;
}

// A branch from `root` that comes back to the centre closes a ring through it.
bool returns_to_centre(const Molecule& m, int root, int centre) {
  // The centre counts as seen from the start, so the walk never runs through it. Only the root may
  // touch it: in a ring P-C1-C2-C3 entered at C1, the walk reaches C3, finds P beside it and
  // returns true.
  std::set<int> seen{centre, root};
  std::vector<int> stack{root};
  while (!stack.empty()) {
    const int a = stack.back();
    stack.pop_back();
    for (const int n : m.neighbors(a)) {
      if (n == centre && a != root) return true;
      if (seen.insert(n).second) stack.push_back(n);
    }
  }
  return false;
}

// Neutral centres of these elements are senior to any carbon parent, so a centre
// with carbon substituents of any kind is named on the hydride ("triphenylphosphane",
// "tetrabutylstannane") unless a characteristic group asks for a suffix. Nitrogen and
// the chalcogens stay with the general route (amines, ethers, sulfides).
bool senior_to_carbon_parents(const std::string& symbol) {
  // In and Tl form ions in the set above but are absent here, so their neutral centres accept only
  // carbon substituents with a simple name.
  static const std::set<std::string> elements = {"P", "As", "Sb", "Bi", "Si", "Ge", "Sn", "Pb", "B", "Al", "Ga"};
  return elements.count(symbol) > 0;
}

// Groups are perceived over the whole molecule, so those anchored outside `atoms` are ignored.
bool has_suffix_group_in(const Molecule& m, const std::set<int>& atoms) {
  for (const GroupMatch& g : perceive_characteristic_groups(m))
    if (g.principal_candidate && atoms.count(g.anchor_atom)) return true;
  return false;
}

// "phosphane" becomes "phosphan", ready for "ium" or "uide".
void drop_final_e(std::string& text) {
  if (!text.empty() && text.back() == 'e') text.pop_back();
}

}  // namespace

bool name_substituted_parent_hydride(const Molecule& m, const std::set<int>& atoms, const SubstituentNamer& namer,
                                     std::string& out) {
  const std::map<std::string, std::string>& hydrides = namer_rules().parent_groups.mononuclear_parent_hydrides.map;
  int centre = -1;
  for (const int a : atoms) {
    const std::string& s = m.atom(a).symbol;
    // Oxygen and the halogens count as ligands here, and an atom with fewer than two neighbours is
    // never the centre. A second candidate ends the attempt.
    if (!hydrides.count(s) || s == "O" || s == "F" || s == "Cl" || s == "Br" || s == "I" || m.degree(a) < 2) continue;
    if (centre >= 0) return false;
    centre = a;
  }
  if (centre < 0) return false;
  const Molecule::Atom& c = m.atom(centre);
  if (!c.cip_label.empty() || !c.chirality.empty()) return false;

  bool all_carbon = true, oxido = false;
  for (const int n : m.neighbors(centre)) {
    const Molecule::Atom& u = m.atom(n);
    if (u.symbol != "C") all_carbon = false;
    if (u.symbol == "O" && u.charge == -1 && m.degree(n) == 1) oxido = true;
  }
  const bool pnictogen = c.symbol == "P" || c.symbol == "As" || c.symbol == "Sb";
  // A P+ bonded to a terminal O- is the charge-separated form of an oxide, so it must not be read
  // as an onium ion.
  const bool zwitterionic_oxide = oxido && c.charge == 1 && pnictogen;
  const bool onium = c.charge == 1 && forms_onium_or_ate(c.symbol) && !zwitterionic_oxide && c.total_h == 0 &&
                     all_carbon;
  const bool ate = c.charge == -1 && forms_onium_or_ate(c.symbol) && c.total_h == 0;
  // Any other charge is refused, since the endings below could not express it.
  if (c.charge != 0 && !zwitterionic_oxide && !onium && !ate) return false;

  int oxide = -1;
  // Only the first terminal oxygen is taken, either doubly bonded or singly bonded with charge -1.
  // It is left out of the prefixes and becomes the word "oxide".
  if (pnictogen && c.total_h == 0 && (c.charge == 0 || zwitterionic_oxide)) {
    for (const int n : m.neighbors(centre)) {
      const Molecule::Atom& o = m.atom(n);
      if (o.symbol != "O" || m.degree(n) != 1) continue;
      const int order = m.bond_order(centre, n);
      if (order == 2 || (order == 1 && o.charge == -1)) {
        oxide = n;
        break;
      }
    }
    // A principal group in the component cancels the oxide form. A doubly bonded oxygen then fails
    // the single-bond check in the loop below, and the whole attempt is refused.
    if (oxide >= 0)
      for (const GroupMatch& g : perceive_characteristic_groups(m))
        if (g.principal_candidate && atoms.count(g.anchor_atom)) {
          oxide = -1;
          break;
        }
  }
  const bool special = onium || ate || oxide >= 0;
  // Allows carbon branches that need the full namer. Without it, only simple substituents and
  // alkoxy groups pass.
  const bool any_carbon = special || (c.charge == 0 && senior_to_carbon_parents(c.symbol) && !has_suffix_group_in(m, atoms));

  std::vector<std::string> names;
  for (const int u : m.neighbors(centre)) {
    if (!atoms.count(u) || u == oxide) continue;
    if (m.bond_order(centre, u) != 1) return false;
    std::string name = simple_substituent_name(m, u);
    if (name.empty() && any_carbon && m.atom(u).symbol == "C") {
      // A ring through the centre cannot be written as separate prefixes on it.
      if (returns_to_centre(m, u, centre)) return false;
      bool flag = false;
      name = namer(m, u, std::set<int>{centre}, centre, flag);
      if (name.empty()) return false;
      if (is_fully_parenthesized(name)) name = name.substr(1, name.size() - 2);
    } else if (name.empty() && m.atom(u).symbol == "O") {
      name = alkoxy_prefix(m, atoms, u, centre);
      if (name.empty()) return false;
    } else if (name.empty()) {
      return false;
    }
    names.push_back(std::move(name));
  }
  if (names.empty()) return false;
  const std::string prefixes = multiplied_prefix_list(names);

  std::string lambda;
  if (!onium && oxide < 0) lambda = lambda_prefix_of(m, centre);
  // An ate centre counts its own bonds and hydrogens. Six fluorines on phosphorus give n = 6,
  // which is not 3 + 1, so the text is "lambda5-"; four phenyls on boron give n = 4 = 3 + 1 and no
  // lambda.
  if (ate) {
    int n = c.total_h;
    for (const int nb : m.neighbors(centre)) n += m.bond_order(centre, nb);
    lambda = n == element_entry(c.symbol).bonding_number + 1 ? std::string() : "lambda" + std::to_string(n - 1) + "-";
  }
  std::string core = lambda + hydrides.at(c.symbol);
  if (onium || ate) {
    drop_final_e(core);
    core += onium ? "ium" : "uide";
  }
  if (oxide >= 0) core += " oxide";
  // A hyphen separates the prefixes from a lambda part, as in "pentachloro-lambda5-phosphane";
  // otherwise they run straight into the hydride.
  out = !prefixes.empty() && core.rfind("lambda", 0) == 0 ? prefixes + "-" + core : prefixes + core;
  return true;
}

}  // namespace quorvane::naming::oc
