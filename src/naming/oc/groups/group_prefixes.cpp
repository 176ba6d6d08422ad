/*
 * Spells the characteristic groups that sit on the parent as prefixes and files each text under
 * its anchor atom. collect_group_prefixes filters the groups, group_prefix_text picks a speller by
 * kind or family, and the spellers call the branch namer for whatever hangs on the group's link
 * atom. An empty text means that the group is not spelled here; its atoms then stay out of the
 * consumed set and remain open to other namers. hydrazine_on_parent has to run before the
 * collection to have an effect, because groups anchored off the parent are skipped there.
 */
#include "naming/oc/groups/group_prefixes.h"

#include <algorithm>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/recursive_naming.h"
#include "naming/oc/base/vocabulary.h"
#include "naming/oc/groups/heteroatom_prefixes.h"

namespace quorvane::naming::oc {
namespace {

// Takes the set by value, so the caller's excluded set stays unchanged while a branch is named
// with its carrier atom blocked.
std::set<int> plus(std::set<int> s, int a) {
  s.insert(a);
  return s;
}

}  // namespace

bool group_in_family(const GroupMatch& g, const std::string& family) {
  return namer_rules().functional_groups.keys_in_family(family).count(g.kind) > 0;
}

std::set<int> charged_atoms(const Molecule& m, const std::set<int>& atoms) {
  std::set<int> out;
  for (const int a : atoms)
    if (m.atom(a).charge != 0) out.insert(a);
  return out;
}

// A skip_atom of -1 matches no atom, so that only the skip set and hydrogens are left out. The
// order of the molecule's neighbour list is kept.
std::vector<int> outside_heavy_neighbours(const Molecule& m, int atom, const std::set<int>& skip, int skip_atom) {
  std::vector<int> out;
  for (const int x : m.neighbors(atom))
    if (x != skip_atom && !skip.count(x) && m.atom(x).symbol != "H") out.push_back(x);
  return out;
}

bool ester_oxygen_atom(const Molecule& m, const GroupMatch& g, int& atom) {
  // In C(=O)-O-O-R both single-bonded oxygens have two neighbours; the missing bond to the anchor
  // is what picks the one carrying R.
  const bool peroxy = group_in_family(g, "peroxy_ester");
  for (const int a : g.atoms) {
    const Molecule::Atom& at = m.atom(a);
    if (at.symbol != "O") continue;
    const bool found = peroxy ? !m.bond_between(a, g.anchor_atom) && m.degree(a) == 2
                              : m.degree(a) == 2 || at.charge == -1;
    if (found) {
      atom = a;
      return true;
    }
  }
  return false;
}

bool first_nitrogen_atom(const Molecule& m, const GroupMatch& g, int& atom) {
  for (const int a : g.atoms)
    if (m.atom(a).symbol == "N") {
      atom = a;
      return true;
    }
  return false;
}

std::string amide_like_prefix(const PrefixContext& c, const GroupMatch& g) {
  int n = -1;
  if (!first_nitrogen_atom(c.molecule, g, n)) return "";
  const std::string* base = namer_rules().functional_groups.prefix_of(g.kind);
  if (!base || base->empty()) return "";
  // The base names the branches of one nitrogen: a group with a branch on another
  // of its atoms (the far nitrogen of a hydrazide) has no prefix here.
  for (const int a : g.atoms)
    if (a != n && !outside_heavy_neighbours(c.molecule, a, g.atoms, g.anchor_atom).empty()) return "";
  // The group's own atoms are the only ones skipped here, so each heavy neighbour of the nitrogen
  // outside the group becomes a branch to cite.
  const std::vector<int> roots = outside_heavy_neighbours(c.molecule, n, g.atoms, -1);
  // An unsubstituted nitrogen leaves the table's word as it is, without parentheses.
  if (roots.empty()) return *base;
  std::vector<std::string> names;
  for (const int r : roots) names.push_back(c.namer(c.molecule, r, plus(c.excluded, n), n));
  return "(" + join_multiplied_prefixes(names) + *base + ")";
}

std::string ester_like_prefix(const PrefixContext& c, const GroupMatch& g, const std::string& base) {
  int o = -1;
  if (!ester_oxygen_atom(c.molecule, g, o)) return "";
  int w = -1;
  for (const int x : c.molecule.neighbors(o))
    if (!g.atoms.count(x)) {
      w = x;
      break;
    }
  // An oxygen with no neighbour outside the group, as in an anion, has no branch to name. The
  // empty result is what lets group_prefix_text fall back to "sulfonato" or "sulfo".
  if (w < 0) return "";
  const std::string name = c.namer(c.molecule, w, plus(c.excluded, o), o);
  if (name.empty()) return "";
  // For a methyl ester the branch name "methyl" becomes "methoxy", and with the base "carbonyl"
  // the result is "(methoxycarbonyl)".
  return "(" + oxy_prefix_of(name) + base + ")";
}

std::string hydrazinyl_prefix(const PrefixContext& c, const GroupMatch& g) {
  const Molecule& m = c.molecule;
  std::vector<int> nitrogens;
  for (const int a : g.atoms)
    if (m.atom(a).symbol == "N") nitrogens.push_back(a);
  // e is the nitrogen bonded to the anchor and d the other one. The locants N and N' follow from
  // this, so moving the anchor to the other end of the group swaps them.
  int e = -1, d = -1;
  for (const int a : nitrogens)
    if (m.bond_between(a, g.anchor_atom)) {
      e = a;
      break;
    }
  if (e < 0) return "hydrazinyl";
  for (const int a : nitrogens)
    if (a != e) {
      d = a;
      break;
    }
  if (d < 0) return "hydrazinyl";
  std::vector<std::pair<std::string, int>> items;
  for (const int r : outside_heavy_neighbours(m, e, g.atoms, g.anchor_atom)) items.emplace_back("N", r);
  for (const int r : outside_heavy_neighbours(m, d, g.atoms, e)) items.emplace_back("N'", r);
  std::vector<std::pair<std::pair<std::string, std::string>, int>> counted;
  for (const auto& [locant, root] : items) {
    const int carrier = locant == "N" ? e : d;
    // Outer parentheses are removed so that equal branches compare equal and the enclosing is
    // decided once, when the text is joined.
    const std::string name = strip_outer_parentheses(c.namer(m, root, plus(c.excluded, carrier), carrier));
    if (name.empty()) continue;
    const std::pair<std::string, std::string> key{locant, name};
    // The key holds the locant as well as the name, so only equal branches on the same nitrogen
    // are counted together. A linear search over a vector keeps the order of first appearance, N
    // before N'.
    const auto it = std::find_if(counted.begin(), counted.end(), [&](const auto& x) { return x.first == key; });
    if (it == counted.end()) {
      counted.emplace_back(key, 1);
    } else {
      ++it->second;
    }
  }
  if (counted.empty()) return "hydrazinyl";
  std::string joined;
  for (const auto& [key, k] : counted) {
    std::string locants;
    // The locant is repeated once per copy: two methyls on the first nitrogen are counted as 2 and
    // give "N,N-dimethyl", hence "(N,N-dimethylhydrazinyl)".
    for (int i = 0; i < k; ++i) locants += (i ? "," : "") + key.first;
    const bool complex = is_complex_prefix(key.second) || substituted_nitrogen_prefix(key.second) ||
                         is_compound_acyl_prefix(key.second);
    std::string name;
    if (k == 1) {
      name = complex ? "(" + key.second + ")" : key.second;
    } else {
      name = complex ? complex_multiplier(k) + "(" + key.second + ")" : simple_multiplier(k) + key.second;
    }
    if (!joined.empty()) joined += "-";
    joined += locants + "-" + name;
  }
  return "(" + joined + "hydrazinyl)";
}

std::string iminio_prefix(const PrefixContext& c, const GroupMatch& g) {
  int n = -1;
  if (!first_nitrogen_atom(c.molecule, g, n)) return "iminio";
  // The anchor is skipped because it is the parent's side of the nitrogen, not a branch of it.
  const std::vector<int> roots = outside_heavy_neighbours(c.molecule, n, g.atoms, g.anchor_atom);
  if (roots.empty()) return "iminio";
  std::vector<std::string> names;
  for (const int r : roots) names.push_back(c.namer(c.molecule, r, plus(c.excluded, n), n));
  return "(" + join_multiplied_prefixes(names) + "iminio)";
}

// The order of the tests matters, since a kind tested by name never reaches the family tests, and
// the first matching family wins. What belongs to no family tested here gets its plain table
// prefix, and only when its anchor is an atom of the parent.
std::string group_prefix_text(const PrefixContext& c, const GroupMatch& g) {
  const FunctionalGroupTable& table = namer_rules().functional_groups;
  std::string text;
  if (g.kind == "hydrazine") return hydrazinyl_prefix(c, g);
  if (g.kind == "iminium") return iminio_prefix(c, g);
  // A three-nitrogen chain is a substituted prefix (hydrazinyl on amino): enclosed,
  // it cannot be read as two prefixes of the parent.
  if (g.kind == "hydrazinylamino" || g.kind == "diazenylamino" || g.kind == "aminodiazenyl") {
    const std::string* prefix = table.prefix_of(g.kind);
    return prefix ? "(" + *prefix + ")" : "";
  }
  if (group_in_family(g, "direct_prefix")) return table.bracketed_prefix(g.kind, text) ? text : "";
  if (group_in_family(g, "sulfonyl")) {
    text = ester_like_prefix(c, g, "sulfonyl");
    if (!text.empty()) return text;
    // Without an ester's group the oxygen is OH or the anion's O-: sulfo, sulfonato.
    const bool anion = std::any_of(g.atoms.begin(), g.atoms.end(), [&](int a) { return c.molecule.atom(a).charge < 0; });
    return anion ? "sulfonato" : "sulfo";
  }
  if (group_in_family(g, "peroxy_acid")) return "hydroperoxycarbonyl";
  if (group_in_family(g, "acid_halide")) return table.bracketed_prefix(g.kind, text) ? text : "";
  if (group_in_family(g, "cyano_prefix")) return "cyano";
  if (group_in_family(g, "carboxy_prefix")) return "carboxy";
  if (group_in_family(g, "amide_like")) return amide_like_prefix(c, g);
  if (!group_in_family(g, "ester_like")) {
    const std::string* prefix = table.prefix_of(g.kind);
    const bool on_parent =
        std::find(c.parent_atoms.begin(), c.parent_atoms.end(), g.anchor_atom) != c.parent_atoms.end();
    return prefix && on_parent ? *prefix : "";
  }
  return ester_like_prefix(c, g, "carbonyl");
}

// The group is told from the others by its address, so it has to be a reference to the element of
// the list itself. A copy would share its atoms with the original and come back unmoved.
GroupMatch hydrazine_on_parent(const Molecule& m, const GroupMatch& g, const std::set<int>& parent,
                               const std::vector<GroupMatch>& groups) {
  if (g.kind != "hydrazine" || parent.count(g.anchor_atom)) return g;
  // A nitrogen another group holds too (the amide nitrogen of a carbazamide) is
  // cited with that group.
  for (const GroupMatch& other : groups)
    if (&other != &g && std::any_of(g.atoms.begin(), g.atoms.end(), [&](int a) { return other.atoms.count(a) > 0; }))
      return g;
  // Only the anchor changes, the atoms stay. In CH3-NH-NH-Ar it moves from the methyl carbon to
  // the ring carbon, so hydrazinyl_prefix then takes the ring-side nitrogen as N and cites the
  // methyl on N'.
  for (const int n : g.atoms)
    for (const int v : m.neighbors(n)) {
      const Molecule::Bond* b = m.bond_between(n, v);
      if (!parent.count(v) || g.atoms.count(v) || !b || b->order != 1) continue;
      GroupMatch moved = g;
      moved.anchor_atom = v;
      return moved;
    }
  return g;
}

void collect_group_prefixes(const Molecule& m, const std::vector<GroupMatch>& groups,
                            const std::vector<int>& parent_atoms, const std::set<int>& excluded,
                            const BranchNamer& namer, std::map<int, std::vector<PrefixEntry>>& by_anchor,
                            std::set<int>& consumed) {
  const std::set<int> parent(parent_atoms.begin(), parent_atoms.end());
  const std::set<std::string> skip = namer_rules().functional_groups.keys_in_family("prefix_skip");
  const PrefixContext context{m, parent_atoms, excluded, namer};
  for (const GroupMatch& g : groups) {
    if (skip.count(g.kind) || !parent.count(g.anchor_atom)) continue;
    const std::set<int> with_anchor = group_atoms_with_anchor(g);
    // Neighbours in the group, on its anchor, on the parent or hydrogens are no branches; anything
    // else has to be cited by the prefix or keeps the group from being spelled here.
    const auto outside_group = [&](int v) {
      return !with_anchor.count(v) && !parent.count(v) && m.atom(v).symbol != "H";
    };
    // These kinds are spelled only when no atom of theirs carries a branch. Unlike the later
    // check, this one counts branches that are already excluded too.
    if (g.kind == "amidine" || g.kind == "ring_amidine" || g.kind == "guanidine") {
      bool substituted = false;
      for (const int a : g.atoms)
        for (const int v : m.neighbors(a)) substituted = substituted || outside_group(v);
      if (substituted) continue;
    }
    std::string text = group_prefix_text(context, g);
    if (text.empty()) continue;
    // A plain prefix from the table (hydrazinecarbonyl, formyl) names the group's
    // own atoms only: a branch on one of them would be counted as named without
    // being cited, so such a group is left to the branch namers.
    const bool names_its_branches = g.kind == "hydrazine" || g.kind == "iminium" || group_in_family(g, "sulfonyl") ||
                                    group_in_family(g, "amide_like") || group_in_family(g, "ester_like");
    if (!names_its_branches) {
      bool branched = false;
      for (const int a : g.atoms)
        for (const int v : m.neighbors(a)) branched = branched || (outside_group(v) && !excluded.count(v));
      if (branched) continue;
    }
    // Only a one-atom group can take its isotope label in front of the whole text, as there is no
    // doubt which atom is meant.
    if (g.atoms.size() == 1) {
      const Molecule::Atom& a = m.atom(*g.atoms.begin());
      if (a.isotope != 0) {
        text = "(" + std::to_string(a.isotope) + a.symbol + ")" + text;
        if (a.h_isotopes.empty()) isotope_cited_atoms().insert(*g.atoms.begin());
      }
    }
    // The entry covers the group and everything reachable through its branches, while the walk is
    // stopped by the excluded atoms and by the group atom it starts from.
    std::set<int> atoms = g.atoms;
    for (const int o : g.atoms)
      for (const int v : m.neighbors(o))
        if (outside_group(v) && !excluded.count(v)) {
          const std::set<int> reach = collect_reachable_atoms(m, v, plus(excluded, o));
          atoms.insert(reach.begin(), reach.end());
        }
    PrefixEntry entry;
    entry.text = text;
    // This has to be read before the set is moved into the entry.
    entry.charged_atoms = charged_atoms(m, atoms);
    entry.atoms = std::move(atoms);
    by_anchor[g.anchor_atom].push_back(std::move(entry));
    // Only the group's own atoms are marked as consumed; the branch atoms are found in the entry
    // alone.
    consumed.insert(g.atoms.begin(), g.atoms.end());
  }
}

}  // namespace quorvane::naming::oc
