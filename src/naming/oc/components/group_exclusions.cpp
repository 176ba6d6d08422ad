/*
 * Grows the caller's set of excluded atoms with group atoms that lie outside the rings. One pass
 * moves the anchor of certain non-principal carbonyl groups to the neighbouring carbon, and the
 * other excludes the atom through which a group connects. Both only add to the set.
 */
#include "naming/oc/components/group_exclusions.h"

#include "naming/oc/base/namer_rules.h"
#include "naming/oc/groups/group_prefixes.h"

namespace quorvane::naming::oc {

void reanchor_chain_external_carbonyls(const Molecule& m, std::vector<GroupMatch>& groups,
                                       const std::string& principal_key, std::set<int>& excluded,
                                       const std::set<int>& ring_atoms) {
  const std::set<std::string> family = namer_rules().functional_groups.keys_in_family("chain_external_carbonyl");
  for (GroupMatch& g : groups) {
    if (g.kind == principal_key || !family.count(g.kind)) continue;
    const int a = g.anchor_atom;
    if (ring_atoms.count(a)) continue;
    std::vector<int> carbons;
    for (const int n : m.neighbors(a))
      if (m.atom(n).symbol == "C" && !g.atoms.count(n)) carbons.push_back(n);
    // Only a single carbon outside the group gives a clear new anchor. With none, or with two as
    // in a carbonyl inside a chain, the group stays unchanged.
    if (carbons.size() != 1) continue;
    g.anchor_atom = carbons.front();
    // The old anchor stays a member of the group although it no longer anchors it.
    g.atoms.insert(a);
    excluded.insert(a);
  }
}

bool group_connection_atom(const Molecule& m, const GroupMatch& g, int& atom) {
  atom = -1;
  const FunctionalGroupTable& table = namer_rules().functional_groups;
  const auto first_with = [&](const char* symbol, bool two_neighbours) {
    for (const int a : g.atoms)
      if (m.atom(a).symbol == symbol && (!two_neighbours || m.degree(a) == 2)) {
        atom = a;
        return true;
      }
    return false;
  };
  if (table.keys_in_family("amide_like").count(g.kind)) return first_with("N", false);
  if (table.keys_in_family("sulfonyl").count(g.kind)) return first_with("S", false);
  if (table.keys_in_family("peroxy_ester").count(g.kind) || table.keys_in_family("ester_like").count(g.kind))
    return ester_oxygen_atom(m, g, atom);
  // Two neighbours mark the bridging oxygen, since a carbonyl oxygen has just one.
  if (g.kind == "anhydride") return first_with("O", true);
  return false;
}

void add_group_connection_exclusions(const Molecule& m, const std::vector<GroupMatch>& groups, std::set<int>& excluded,
                                     const std::set<int>& ring_atoms) {
  for (const GroupMatch& g : groups) {
    int atom = -1;
    // A group without a connection atom adds nothing, and the -1 is never inserted for it.
    if (group_connection_atom(m, g, atom) && !ring_atoms.count(atom)) excluded.insert(atom);
  }
}

}  // namespace quorvane::naming::oc
