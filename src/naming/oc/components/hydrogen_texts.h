// The hydrogen texts of a ring parent: indicated hydrogen in front of it (1H-indene),
// hydro prefixes for extra saturation (2,3-dihydro-1H-indene, octahydro-1H-indene)
// and added hydrogen moved behind the suffix locant (quinolin-2(1H)-one).
#pragma once

#include <string>
#include <vector>

#include "naming/oc/numbering/name_parts.h"

namespace quorvane::naming::oc {

std::string apply_hydro_and_indicated_hydrogen(const NameParts& parts, std::string parent_text);
// Changes both texts or neither.
void apply_added_hydrogen_text(const NameParts& parts, std::string& parent_text, std::string& suffix_text);
// The text without a leading "1H-" / "2H,4H-" group.
std::string strip_indicated_hydrogen_prefix(const std::string& text);
// Distinct texts, by locant sort key (equal keys in plain text order).
std::vector<std::string> sorted_unique_locants(const std::vector<std::string>& locants);
// The positively charged nitrogen atoms of the parent, in record order.
std::vector<ChargedAtom> nitrogen_attached_items(const NameParts& parts);

}  // namespace quorvane::naming::oc
