// Whether a single substituent on a retained monocycle needs its locant: only
// when some position of the parent is not interchangeable with it under a
// symmetry of the parent graph labelled by element, charge and indicated hydrogen
// (the automorphism search of numbering/symmetric_locants.h).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "naming/oc/numbering/name_parts.h"

namespace quorvane::naming::oc {

// The locants of the list that a symmetry of the parent maps the locant onto.
std::set<std::string> equivalent_locants(const NameParts& assembly, const std::string& locant,
                                         const std::vector<std::string>& locants);
bool single_locant_matters(const NameParts& assembly, const std::vector<std::string>& cited);

}  // namespace quorvane::naming::oc
