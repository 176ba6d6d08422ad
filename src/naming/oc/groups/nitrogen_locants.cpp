/*
 * Names the branches carried by the principal groups and writes them into the name parts. Two
 * functions run ahead of the numbering and return branch names keyed by anchor atom; the two add
 * functions need the finished locants, since they cite and sort by them. Each branch is named by
 * the recursive namer with the atom it hangs from excluded, so the walk cannot turn back into the
 * group. Nitrogen branches share one root filter and one naming function, which keeps the texts
 * compared during numbering the same as those cited later.
 */
#include "naming/oc/groups/nitrogen_locants.h"

#include <algorithm>
#include <utility>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/recursive_naming.h"
#include "naming/oc/groups/group_prefixes.h"

namespace quorvane::naming::oc {
namespace {

bool kind_in_family(const std::string& kind, const std::string& family) {
  return namer_rules().functional_groups.keys_in_family(family).count(kind) > 0;
}

// The set is taken by value, so the caller's exclusions stay unchanged while one branch is named.
std::set<int> plus(std::set<int> s, int a) {
  s.insert(a);
  return s;
}

// (negated count of substituent names, the names sorted).
using SubstitutionKey = std::pair<int, std::vector<std::string>>;

// The branch roots on a nitrogen of a principal group: not the group's own atoms,
// nor, on a hydrazone, the carbon of its C=N.
std::vector<int> nitrogen_roots(const Molecule& m, const GroupMatch& g, int n, bool hydrazone) {
  std::vector<int> roots;
  for (const int x : m.neighbors(n)) {
    if (x == g.anchor_atom || g.atoms.count(x) || m.atom(x).symbol == "H") continue;
    // The C=N carbon need not be the anchor or a group atom; without this test it would be named
    // as a substituent of its own hydrazone.
    if (hydrazone && m.atom(x).symbol == "C" && m.bond_order(n, x) == 2) continue;
    roots.push_back(x);
  }
  return roots;
}

}  // namespace

std::map<int, std::vector<std::string>> hydrazone_numbering_texts(const Molecule& m,
                                                                  const std::vector<GroupMatch>& groups,
                                                                  const std::string& principal,
                                                                  const std::set<int>& parent,
                                                                  const std::set<int>& excluded) {
  std::map<int, std::vector<std::string>> out;
  if (principal.empty() || !kind_in_family(principal, "hydrazone")) return out;
  std::vector<const GroupMatch*> selected;
  for (const GroupMatch& g : groups)
    if (g.kind == principal && parent.count(g.anchor_atom)) selected.push_back(&g);
  // With fewer than two groups on the parent there is no choice between them, and the empty map
  // leaves the numbering unaffected.
  if (selected.size() < 2) return out;
  for (const GroupMatch* g : selected)
    for (const int n : g->atoms)
      if (m.atom(n).symbol == "N")
        for (const int r : nitrogen_roots(m, *g, n, true)) {
          // The stereo flag is only an output the call requires; the numbering compares names
          // alone.
          bool stereo = false;
          const std::string name = nitrogen_substituent_name(m, n, r, excluded, stereo);
          if (!name.empty()) out[g->anchor_atom].push_back(name);
        }
  return out;
}

std::string nitrogen_substituent_name(const Molecule& m, int nitrogen, int root, const std::set<int>& excluded,
                                      bool& stereo) {
  stereo = false;
  if (m.bond_order(nitrogen, root) == 2 && m.atom(root).symbol == "N") {
    bool bare = true;
    // Only hydrogens may remain on the root: N=NH gives "imino", while N=N-CH3 has a further
    // neighbour and goes to the branch namer.
    for (const int x : m.neighbors(root))
      if (x != nitrogen && m.atom(x).symbol != "H") bare = false;
    if (bare) return "imino";
  }
  return name_subgraph(m, root, plus(excluded, nitrogen), nitrogen, stereo);
}

// The position counts within one group, the running index across all selected groups. Two amine
// groups of one nitrogen each have running 0 and 1 and so give "N" and "N'", whereas a single
// group with a single nitrogen is plain "N". A hydrazine ignores the running index and a hydrazone
// takes no prime.
std::string n_locant_text(const std::string& kind, int group_count, int nitrogen_count, int position, int running) {
  if (kind == "hydrazine") return position == 0 ? "N" : "N'";
  if (kind_in_family(kind, "hydrazone")) return "N";
  if (group_count == 1 && nitrogen_count == 1) return "N";
  return "N" + std::string(size_t(running), '\'');
}

std::map<int, std::vector<std::string>> front_modifier_numbering_texts(const Molecule& m,
                                                                       const std::vector<GroupMatch>& groups,
                                                                       const std::string& principal,
                                                                       const std::set<int>& excluded) {
  std::map<int, std::vector<std::string>> out;
  if (principal.empty() || !kind_in_family(principal, "front_modifier")) return out;
  std::set<std::string> distinct;
  for (const GroupMatch& g : groups) {
    if (g.kind != principal) continue;
    int o = -1;
    if (!ester_oxygen_atom(m, g, o)) continue;
    for (const int w : m.neighbors(o)) {
      if (g.atoms.count(w)) continue;
      bool stereo = false;
      std::map<std::string, int> own_locants;
      const std::string name = name_subgraph_with_locants(m, w, plus(excluded, o), o, stereo, own_locants);
      // Both insertions hang on the same condition, so an unnamed branch counts neither as a text
      // nor as a distinct name.
      if (!name.empty()) out[g.anchor_atom].push_back(strip_outer_parentheses(name)), distinct.insert(name);
      break;
    }
  }
  // Dimethyl esters leave one distinct name and return nothing; an ethyl and a methyl ester leave
  // two and keep both texts.
  if (distinct.size() < 2) out.clear();
  return out;
}

void add_front_modifiers(const Molecule& m, NameParts& parts, const std::vector<GroupMatch>& groups,
                         const std::string& principal, const std::set<int>& excluded, const LocantMap& locants) {
  if (principal.empty() || !kind_in_family(principal, "front_modifier")) return;
  for (const GroupMatch& g : groups) {
    if (g.kind != principal) continue;
    int o = -1;
    if (!ester_oxygen_atom(m, g, o) || m.neighbors(o).empty()) continue;
    int w = -1;
    for (const int x : m.neighbors(o))
      if (!g.atoms.count(x)) {
        w = x;
        break;
      }
    if (w < 0) continue;
    // Excluding the ester oxygen confines both the name and the atom collection below to the
    // branch side.
    const std::set<int> branch_excluded = plus(excluded, o);
    bool stereo = false;
    std::map<std::string, int> own_locants;
    const std::string name = name_subgraph_with_locants(m, w, branch_excluded, o, stereo, own_locants);
    if (name.empty()) continue;
    // The namer returns locant to atom; the parts store the reverse, atom to locant.
    for (const auto& [locant, atom] : own_locants) parts.front_modifier_atom_locants[atom] = locant;
    parts.front_modifier_names.push_back(strip_outer_parentheses(name));
    // Names and locants are parallel lists: an unnamed branch has to be skipped before either
    // push, or later entries would pair with the wrong group.
    parts.front_modifier_locants.push_back(locants.locant_of(g.anchor_atom));
    const std::set<int> reach = collect_reachable_atoms(m, w, branch_excluded);
    parts.front_modifier_atoms.insert(reach.begin(), reach.end());
    const std::set<int> charged = charged_atoms(m, reach);
    parts.front_modifier_charged_atoms.insert(charged.begin(), charged.end());
  }
}

void add_nitrogen_substituents(const Molecule& m, NameParts& parts, const std::vector<GroupMatch>& groups,
                               const std::string& principal, const std::vector<int>& numbering,
                               const LocantMap& locants, const std::set<int>& excluded) {
  if (principal.empty()) return;
  const std::set<int> parent(numbering.begin(), numbering.end());
  std::vector<const GroupMatch*> selected;
  for (const GroupMatch& g : groups)
    if (g.kind == principal && parent.count(g.anchor_atom)) selected.push_back(&g);
  // Groups are put in locant order before the running index starts, because that index decides
  // which group's nitrogen gets fewer primes.
  std::stable_sort(selected.begin(), selected.end(), [&](const GroupMatch* a, const GroupMatch* b) {
    return locant_sort_key(locants.locant_of(a->anchor_atom)) < locant_sort_key(locants.locant_of(b->anchor_atom));
  });
  const bool hydrazone = kind_in_family(principal, "hydrazone");
  bool n_in_parent = false;
  // Read from the locant symbols already in the parts, so these must be filled in before this
  // call.
  for (const auto& [locant, symbol] : parts.locant_symbols) n_in_parent = n_in_parent || symbol == "N";
  const int group_count = int(selected.size());
  int running = 0;
  for (const GroupMatch* g : selected) {
    std::vector<int> nitrogens;
    for (const int a : g->atoms)
      if (m.atom(a).symbol == "N") nitrogens.push_back(a);
    // Nitrogens bonded to the anchor come first; being stable, the partition leaves the order
    // within each half alone. The kinds handled below may reorder them again.
    std::stable_partition(nitrogens.begin(), nitrogens.end(),
                          [&](int n) { return m.bond_between(n, g->anchor_atom) != nullptr; });
    // The carbon of the group that bears a nitrogen serves as centre for the bond tests below; the
    // anchor stands in when the group has none.
    int central = g->anchor_atom;
    for (const int a : g->atoms) {
      if (m.atom(a).symbol != "C") continue;
      for (const int n : nitrogens)
        if (m.bond_between(a, n)) {
          central = a;
          break;
        }
    }
    const auto roots_of = [&](int n) { return nitrogen_roots(m, *g, n, hydrazone); };
    std::map<int, std::string> overrides;
    if (g->kind == "amidine" || g->kind == "ring_amidine") {
      // The lower bond order sorts first, so in a lone amidine the single-bonded nitrogen is "N"
      // and the double-bonded one "N'".
      std::stable_sort(nitrogens.begin(), nitrogens.end(),
                       [&](int a, int b) { return m.bond_order(a, central) < m.bond_order(b, central); });
    } else if (g->kind == "hydrazide" || g->kind == "ring_hydrazide") {
      // The nitrogen on the central atom precedes the outer one, giving "N" and "N'" in a lone
      // hydrazide.
      std::stable_partition(nitrogens.begin(), nitrogens.end(),
                            [&](int n) { return m.bond_between(n, central) != nullptr; });
    } else if (g->kind == "urea" || g->kind == "thiourea" || g->kind == "guanidine") {
      int imino = -1;
      std::vector<int> amino;
      for (const int n : nitrogens) {
        if (m.bond_order(n, central) == 2) {
          imino = n;
        } else {
          amino.push_back(n);
        }
      }
      std::map<int, SubstitutionKey> keys;
      for (const int n : amino) {
        std::vector<std::string> names;
        for (const int r : roots_of(n)) {
          bool stereo = false;
          names.push_back(strip_outer_parentheses(nitrogen_substituent_name(m, n, r, excluded, stereo)));
        }
        std::sort(names.begin(), names.end());
        // The count is negated so that the more substituted nitrogen sorts first, with ties
        // settled by the sorted names. Ethyl and methyl on one nitrogen give -2 and precede a lone
        // phenyl at -1; that nitrogen becomes "1" and the other "3".
        keys[n] = {-int(names.size()), std::move(names)};
      }
      std::stable_sort(amino.begin(), amino.end(), [&](int a, int b) { return keys[a] < keys[b]; });
      // Numeric locants are given only when exactly two nitrogens are not double-bonded to the
      // centre; otherwise the N-locants below apply.
      if (amino.size() == 2) {
        overrides[amino[0]] = "1";
        overrides[amino[1]] = "3";
        if (imino >= 0) overrides[imino] = "2";
        // Urea's carbon stands between N1 and N3; guanidine's has no locant.
        parts.n_locant_nitrogens[central] = imino >= 0 ? "" : "2";
      }
    }
    const int nitrogen_count = int(nitrogens.size());
    for (int p = 0; p < nitrogen_count; ++p) {
      const int n = nitrogens[size_t(p)];
      const std::vector<int> roots = roots_of(n);
      if (roots.empty()) {
        // A bare nitrogen still uses up an index: with NH2 on the first of two amine groups and
        // NHCH3 on the second, the methyl is cited at "N'".
        ++running;
        continue;
      }
      const auto it = overrides.find(n);
      std::string locant =
          it != overrides.end() ? it->second : n_locant_text(principal, group_count, nitrogen_count, p, running);
      // Of several hydrazones, N alone does not say which one a substituent is on:
      // the locant of the group's carbon stands beside it (N2,N3-diphenylbutane-2,3-dione
      // dihydrazone), and such a prefix stays in front of a parent holding nitrogen.
      const bool numbered_hydrazone = hydrazone && group_count > 1;
      if (numbered_hydrazone) locant += locants.locant_of(g->anchor_atom);
      for (const int r : roots) {
        bool stereo = false;
        const std::string name = nitrogen_substituent_name(m, n, r, excluded, stereo);
        if (name.empty()) continue;
        // The branch atoms are collected with the nitrogen excluded, so the prefix claims only
        // what lies beyond it.
        const std::set<int> branch = collect_reachable_atoms(m, r, plus(excluded, n));
        // A lone hydrazone on a parent containing nitrogen has its substituents kept apart and
        // without a locant, as a bare "N" could be read as the parent's own nitrogen.
        if (hydrazone && n_in_parent && !numbered_hydrazone) {
          PrefixEntry e;
          e.text = name;
          e.atoms = branch;
          e.has_stereo = stereo;
          parts.hydrazone_n_substituents.push_back(std::move(e));
        } else {
          add_prefix(parts, name, locant, branch, stereo);
          parts.n_locant_nitrogens[n] = locant;
        }
      }
      ++running;
    }
  }
}

}  // namespace quorvane::naming::oc
