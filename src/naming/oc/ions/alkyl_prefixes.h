// Prefix names of saturated acyclic all-carbon branches ("methyl", "propan-2-yl",
// "2-methylpropan-2-yl") and of their "-oxy" forms, for the shortcut namers that
// name simple substituents without the general substituent namer. An empty text
// means there is no such name.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/molecule.h"

namespace quorvane::naming::oc {

std::string alkyl_branch_prefix(const Molecule& molecule, const std::set<int>& atoms, int start, int attachment);
std::string alkyl_prefix_from_branch(const Molecule& molecule, const std::set<int>& branch, int attachment);
// The longest path through the attachment-side atom, then its lowest locant, then
// the lowest branched positions, then the lowest atom sequence.
std::vector<int> alkyl_main_chain(const Molecule& molecule, const std::set<int>& branch, int attachment);
std::vector<int> branch_positions_on_chain(const Molecule& molecule, const std::set<int>& branch,
                                           const std::vector<int>& chain);
bool alkyl_side_prefixes(const Molecule& molecule, const std::set<int>& branch, const std::vector<int>& chain,
                         const std::set<int>& chain_atoms, std::string& out);
std::string alkoxy_prefix(const Molecule& molecule, const std::set<int>& atoms, int atom, int attachment);

}  // namespace quorvane::naming::oc
