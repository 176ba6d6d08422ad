// Parse trees as XML text, one element per node: the element's name is the tag, its
// attributes keep their order and its text is the character data. Used for fixture
// trees in tests and for traces; runs of blanks between elements are layout.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "naming/n2s/base/parse_tree.h"

namespace quorvane::naming {

// Throws std::runtime_error "parse tree XML: ..." on text that is not one element.
// For tests and benchmarks, which feed stages fixture trees: the program never reads one.
std::unique_ptr<PtNode> parse_tree_from_xml(std::string_view xml);
// Compact: no layout blanks, so that it reads back to the same tree.
std::string parse_tree_to_xml(const PtNode& node);

}  // namespace quorvane::naming
