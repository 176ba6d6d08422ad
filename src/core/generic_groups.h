// The generic query groups (A, AH, Q, QH, X, XH, M, MH) and their SMARTS atom
// expressions, without brackets.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace quorvane {

struct GenericGroup {
  std::string_view name;
  std::string_view definition;
};

// Exact, case-sensitive lookup by name.
std::optional<GenericGroup> find_generic_group(std::string_view name);

}  // namespace quorvane
