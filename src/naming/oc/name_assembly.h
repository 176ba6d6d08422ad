// The final assembly of a name from its parts, its post-processing, and the two
// group exclusions that keep characteristic-group atoms out of the parent.
//
// This first version writes chains and monocycles named from their skeleton
// (stem, "ene"/"yne" endings, suffixes with multipliers, substituent endings) and
// retained monocycles named as a whole (benzene, pyridine, piperidine, furan, ...),
// with alphanumerically ordered prefixes and the stereodescriptors of the parent.
// Parts it cannot write yet (skeletal replacement, hydrogen citations, charged
// parents) are declined with OcUnported.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "naming/oc/characteristic_groups.h"
#include "naming/oc/molecule.h"
#include "naming/oc/name_parts.h"

namespace quorvane::naming::oc {

std::string assemble_name(const NameParts& parts);
// The rule-table replacements and the hyphen after stereodescriptors ("postprocess"
// in OC_DISABLE switches it off).
std::string postprocess_name(const std::string& text);

void exclude_external_carbonyls(const Molecule& molecule, const std::vector<GroupMatch>& groups,
                                const std::string& principal_key, std::set<int>& excluded,
                                const std::set<int>& cyclic);
void exclude_group_atoms(const Molecule& molecule, const std::vector<GroupMatch>& groups, std::set<int>& excluded,
                         const std::set<int>& cyclic);

}  // namespace quorvane::naming::oc
