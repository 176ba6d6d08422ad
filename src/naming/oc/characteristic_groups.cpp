/*
 * Recognises functional groups from bond orders, charges and hydrogen counts, then sorts them into
 * suffix and prefix candidates for a parent. Perception makes several ordered passes over the
 * atoms that share one set of consumed atoms, so an atom claimed by an earlier pass is closed to
 * later ones and the pass order settles overlaps. The matches are then narrowed by anchor atom,
 * ranked through the namer rules and split by the winning key. Apart from this, feature switches
 * are parsed from an environment variable.
 */
#include "naming/oc/characteristic_groups.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "naming/oc/namer_rules.h"

namespace quorvane::naming::oc {
namespace {

bool is_halogen(const std::string& s) { return s == "F" || s == "Cl" || s == "Br" || s == "I"; }

// Gives 0 for atoms that share no bond, so a test for a particular order simply fails on them.
int bond_order(const Molecule& m, int a, int b) {
  const Molecule::Bond* bond = m.bond_between(a, b);
  return bond ? bond->order : 0;
}

// The ring atom of an acyclic carbon bonded singly to exactly one ring atom.
int ring_atom_of(const Molecule& m, int carbon, const std::set<int>& cyclic) {
  if (cyclic.count(carbon)) return -1;
  int ring = -1, count = 0;
  for (const int n : m.neighbors(carbon))
    if (cyclic.count(n)) {
      ++count;
      ring = n;
    }
  // The count is tested first, so bond_order is not asked about ring = -1. A carbon between two
  // rings, or one doubly bonded to its ring, gives -1, and callers then anchor the group on the
  // carbon itself.
  return count == 1 && bond_order(m, carbon, ring) == 1 ? ring : -1;
}

// No double or triple bond to an atom other than carbon.
bool free_of_hetero_multiple_bonds(const Molecule& m, int carbon) {
  for (const int n : m.neighbors(carbon))
    if (m.atom(n).symbol != "C" && bond_order(m, carbon, n) > 1) return false;
  return true;
}

// The atoms reported and the atoms consumed are separate sets: an acyclic nitrile reports its
// carbon and nitrogen but consumes the nitrogen alone, which leaves the carbon free for later
// passes.
void add(std::vector<GroupMatch>& out, std::set<int>& consumed, const std::string& kind, bool principal, int anchor,
         std::set<int> atoms, const std::set<int>& consume) {
  consumed.insert(consume.begin(), consume.end());
  out.push_back(GroupMatch{kind, principal, anchor, std::move(atoms)});
}

}  // namespace

std::vector<GroupMatch> perceive_characteristic_groups(const Molecule& m) {
  const std::set<int> cyclic = m.cyclic_atoms();
  std::set<int> consumed;
  std::vector<GroupMatch> out;
  const auto is_free = [&](int a) { return !consumed.count(a); };

  // Nitro and nitroso nitrogens on one atom.
  for (const int a : m.atom_indices) {
    const Molecule::Atom& n = m.atom(a);
    if (n.symbol != "N" || !is_free(a) || cyclic.count(a)) continue;
    std::vector<int> o, x;
    for (const int b : m.neighbors(a)) (m.atom(b).symbol == "O" ? o : x).push_back(b);
    // The single neighbour that is not oxygen becomes the anchor. A nitrite ester, C-O-N=O, has
    // two oxygens and no such neighbour, so it is passed over here.
    if (x.size() != 1) continue;
    const bool terminal = std::all_of(o.begin(), o.end(), [&](int b) { return m.degree(b) == 1; });
    // Covers both usual drawings: N+ with a single-bonded oxygen passes by its charge, a neutral
    // nitrogen with two N=O bonds by its bond orders.
    if (o.size() == 2 && terminal && (n.charge == 1 || bond_order(m, a, o[0]) == 2 || bond_order(m, a, o[1]) == 2)) {
      add(out, consumed, "nitro", false, x[0], {a, o[0], o[1]}, {a, o[0], o[1]});
    } else if (o.size() == 1 && terminal && n.charge == 0 && bond_order(m, a, o[0]) == 2) {
      add(out, consumed, "nitroso", false, x[0], {a, o[0]}, {a, o[0]});
    }
  }
  // Nitriles: C#N with a terminal nitrogen.
  for (const int c : m.atom_indices) {
    if (m.atom(c).symbol != "C" || !is_free(c)) continue;
    for (const int n : m.neighbors(c)) {
      const Molecule::Atom& na = m.atom(n);
      if (na.symbol != "N" || !is_free(n) || na.charge != 0 || m.degree(n) != 1 || bond_order(m, c, n) != 3) continue;
      if (m.atom(c).charge != 0 || m.degree(c) > 2) break;
      const int ring = ring_atom_of(m, c, cyclic);
      if (ring >= 0) {
        // On a ring the suffix includes the carbon, so the carbon is consumed and the ring atom is
        // the anchor; in a chain the carbon belongs to the parent and is its own anchor.
        add(out, consumed, "ring_nitrile", true, ring, {c, n}, {c, n});
      } else {
        add(out, consumed, "nitrile", true, c, {c, n}, {n});
      }
      break;
    }
  }
  // Carbonyl carbons: acids, aldehydes and ketones.
  for (const int c : m.atom_indices) {
    const Molecule::Atom& ca = m.atom(c);
    if (ca.symbol != "C" || !is_free(c) || ca.charge != 0) continue;
    int oxo = -1, hydroxy = -1;
    std::vector<int> carbons, others;
    for (const int n : m.neighbors(c)) {
      const Molecule::Atom& na = m.atom(n);
      const int order = bond_order(m, c, n);
      // Takes the first matching oxygen only. The second oxygen of carbon dioxide lands in others,
      // as do an ester oxygen, an amide nitrogen and a C=C neighbour, and one entry there rejects
      // the carbon.
      if (na.symbol == "O" && is_free(n) && na.charge == 0 && m.degree(n) == 1 && order == 2 && oxo < 0) {
        oxo = n;
      } else if (na.symbol == "O" && is_free(n) && na.charge == 0 && m.degree(n) == 1 && order == 1 &&
                 na.total_h == 1 && hydroxy < 0) {
        hydroxy = n;
      } else if (na.symbol == "C" && order == 1) {
        carbons.push_back(n);
      } else {
        others.push_back(n);
      }
    }
    if (oxo < 0 || !others.empty()) continue;
    const int ring = ring_atom_of(m, c, cyclic);
    if (hydroxy >= 0 && carbons.size() <= 1) {
      if (ring >= 0) {
        add(out, consumed, "ring_carboxylic_acid", true, ring, {c, oxo, hydroxy}, {c, oxo, hydroxy});
      } else {
        add(out, consumed, "carboxylic_acid", true, c, {oxo, hydroxy}, {oxo, hydroxy});
      }
    } else if (hydroxy < 0 && carbons.size() <= 1 && ca.total_h == 2 - int(carbons.size())) {
      if (ring >= 0) {
        add(out, consumed, "ring_aldehyde", true, ring, {c, oxo}, {c, oxo});
      } else {
        add(out, consumed, "aldehyde", true, c, {oxo}, {oxo});
      }
    } else if (hydroxy < 0 && carbons.size() == 2 && ca.total_h == 0) {
      add(out, consumed, "ketone", true, c, {oxo}, {oxo});
    }
  }
  // Alcohols and primary amines on carbons without multiple bonds to heteroatoms,
  // and halogens.
  for (const int a : m.atom_indices) {
    const Molecule::Atom& x = m.atom(a);
    if (!is_free(a) || x.charge != 0 || m.degree(a) != 1) continue;
    const int c = m.neighbors(a)[0];
    if (m.atom(c).symbol != "C" || bond_order(m, a, c) != 1) continue;
    // The hydroxy of an acid was consumed by the carbonyl pass. Carbonic acid was not perceived
    // there, because its second OH went to others, and this guard keeps its OH groups from
    // becoming alcohols.
    if (x.symbol == "O" && x.total_h == 1 && free_of_hetero_multiple_bonds(m, c)) {
      add(out, consumed, "alcohol", true, c, {a}, {a});
    } else if (x.symbol == "N" && x.total_h == 2 && free_of_hetero_multiple_bonds(m, c)) {
      add(out, consumed, "amine", true, c, {a}, {a});
    } else if (is_halogen(x.symbol) && x.total_h == 0) {
      // The keys are the four symbols is_halogen accepts, so at() finds an entry for each atom
      // that reaches it.
      static const std::map<std::string, std::string> kinds = {
          {"F", "fluoro"}, {"Cl", "chloro"}, {"Br", "bromo"}, {"I", "iodo"}};
      add(out, consumed, kinds.at(x.symbol), false, c, {a}, {a});
    }
  }
  return out;
}

std::vector<GroupMatch> component_groups(const Molecule& m, const std::set<int>& atoms) {
  std::vector<GroupMatch> out;
  // Perception runs on the whole molecule at each call, so rings and neighbours outside the atoms
  // still count; the filter comes afterwards.
  for (GroupMatch& g : perceive_characteristic_groups(m))
    if (atoms.count(g.anchor_atom)) out.push_back(std::move(g));
  return out;
}

std::string principal_group_key(const std::vector<GroupMatch>& groups, bool none) {
  if (none) return "";
  std::vector<std::string> keys;
  for (const GroupMatch& g : groups)
    if (g.principal_candidate) keys.push_back(g.kind);
  // Keeps most_senior from being asked to rank an empty list when prefix-only groups such as nitro
  // or chloro are present.
  if (keys.empty()) return "";
  return namer_rules().functional_groups.most_senior(keys).key;
}

// An empty key sends every group to rest. Anchors form a set, so two alcohols on one carbon give
// one anchor. The output rest is cleared before groups is read and must be a different vector.
std::set<int> split_groups_by_key(const std::vector<GroupMatch>& groups, const std::string& key,
                                  std::vector<GroupMatch>& rest) {
  std::set<int> anchors;
  rest.clear();
  for (const GroupMatch& g : groups) {
    if (!key.empty() && g.kind == key) {
      anchors.insert(g.anchor_atom);
    } else {
      rest.push_back(g);
    }
  }
  return anchors;
}

// Groups anchored off the parent appear in none of the outputs. For a parent with an alcohol and a
// chloro group, suffix_groups holds both, suffix_key is "alcohol", suffix_anchors holds the
// alcohol's carbon and others holds the chloro group. With none set, the key and anchors are empty
// and others equals suffix_groups.
void split_groups_for_parent(const std::vector<GroupMatch>& groups, const std::set<int>& parent_atoms, bool none,
                             std::vector<GroupMatch>& suffix_groups, std::string& suffix_key,
                             std::set<int>& suffix_anchors, std::vector<GroupMatch>& others) {
  suffix_groups.clear();
  for (const GroupMatch& g : groups)
    if (parent_atoms.count(g.anchor_atom)) suffix_groups.push_back(g);
  suffix_key = principal_group_key(suffix_groups, none);
  suffix_anchors = split_groups_by_key(suffix_groups, suffix_key, others);
}

int first_nitrogen_atom(const Molecule& m, const GroupMatch& group) {
  for (const int a : group.atoms)
    if (m.atom(a).symbol == "N") return a;
  return -1;
}

bool search_parent_candidate(const Molecule&, const std::set<int>&, const std::set<int>&, const std::set<int>&,
                             ParentSelection&) {
  return false;
}

std::set<std::string> parse_disabled_features(const std::string& value) {
  std::set<std::string> out;
  std::string item;
  const auto finish = [&] {
    const size_t b = item.find_first_not_of(" \t"), e = item.find_last_not_of(" \t");
    // An item of blanks alone has no first character to find and is dropped, so "a, ;b" gives {a,
    // b}.
    if (b != std::string::npos) out.insert(item.substr(b, e - b + 1));
    item.clear();
  };
  for (const char c : value) {
    if (c == ',' || c == ';') {
      finish();
    } else {
      item.push_back(c);
    }
  }
  // The last item has no separator after it and would be lost without this call.
  finish();
  return out;
}

bool oc_feature_disabled(const std::string& feature) {
  // The static is initialised on the first call, so a change to the environment after that has no
  // effect. Matching is exact and case-sensitive.
  static const std::set<std::string> disabled = [] {
    const char* value = std::getenv("OC_DISABLE");
    return value ? parse_disabled_features(value) : std::set<std::string>{};
  }();
  return !disabled.empty() && disabled.count(feature) > 0;
}

}  // namespace quorvane::naming::oc
