// Atoms that characteristic groups cited as prefixes keep out of the parent
// skeleton: the nitrogen of an amide-like group, the sulfur of a sulfonyl group, the
// linking oxygen of an ester or anhydride; and the carbon of a carbonyl-type group
// on a chain, whose anchor moves to the chain atom beside it.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/molecule.h"
#include "naming/oc/groups/characteristic_groups.h"

namespace quorvane::naming::oc {

void reanchor_chain_external_carbonyls(const Molecule& molecule, std::vector<GroupMatch>& groups,
                                       const std::string& principal_key, std::set<int>& excluded,
                                       const std::set<int>& ring_atoms);
void add_group_connection_exclusions(const Molecule& molecule, const std::vector<GroupMatch>& groups,
                                     std::set<int>& excluded, const std::set<int>& ring_atoms);
bool group_connection_atom(const Molecule& molecule, const GroupMatch& group, int& atom);

}  // namespace quorvane::naming::oc
