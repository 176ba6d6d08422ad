// Element-symbol lookups that label parsing needs, independent of the graph code.
#pragma once

#include <string_view>

namespace quorvane {

// True when the text is exactly the symbol of an element 1-118 (case-sensitive).
bool is_element_symbol(std::string_view text);

}  // namespace quorvane
