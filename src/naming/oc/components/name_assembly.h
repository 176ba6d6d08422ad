// The final assembly of a component's or branch's name from its parts: substituent
// prefixes, replacement prefixes and the parent with its endings, indicated and
// added hydrogen and hydro prefixes, then the stereodescriptors, the leading
// prefixes and the front-modifier words of functional-class names. The record is
// changed by the rewrites that run first.
#pragma once

#include <string>
#include <vector>

#include "naming/oc/numbering/name_parts.h"

namespace quorvane::naming::oc {

std::string assemble_name(NameParts& parts);
std::string apply_stereo_descriptors(const NameParts& parts, const std::string& name);
std::string apply_leading_prefixes(const NameParts& parts, const std::string& name);
std::string apply_front_modifiers(const NameParts& parts, const std::string& name);
// The key front-modifier words are ordered by: that of the detachable prefixes
// (lower case, without leading brackets, locants and italic descriptors).
std::string alphanumeric_sort_key(const std::string& word);
std::string join_strings(const std::vector<std::string>& texts, char separator);

}  // namespace quorvane::naming::oc
