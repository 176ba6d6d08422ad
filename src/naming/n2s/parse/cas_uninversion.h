// Chemical Abstracts index names put the parent first and the modifying terms after
// it ("Benzoic acid, 2-hydroxy-"); uninversion rewrites them into ordinary order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::naming {

// Throws std::runtime_error with the messages of the failed rewrite.
std::string uninvert_cas_name(std::string_view name);
// "ic acid" to "ate", "ous acid" to "ite", "ine" to "inate" (also before a ")").
std::string uninvert_cas_ester(std::string_view parent);
bool may_drop_hyphen_before_parent(std::string_view parent);

std::vector<std::string> split_at_comma_space(std::string_view text);
std::vector<std::string> split_at_spaces(std::string_view text);
bool ends_with_ignore_case(std::string_view text, std::string_view suffix);
bool equals_ignore_case(std::string_view a, std::string_view b);

}  // namespace quorvane::naming
