// The parse phase: a normalised name becomes one "molecule" tree per reading, with
// its words grouped under word rules and its component ratios stamped on them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "naming/n2s/base/parse_tree.h"

namespace quorvane::naming {

// Names longer than this and brackets nested deeper than this are refused before any
// regular expression or recursive stage sees them, and so are numbers above the
// largest: no locant, count, size or mass in a name comes near it, and every number
// below it fits the integers the stages read it into.
constexpr size_t kMaxNameLength = 2048;
constexpr int kMaxBracketDepth = 32;
constexpr int kMaxNameNumberDigits = 6;

// Throws runtime errors with the parser's messages; at least one tree on success.
std::vector<std::unique_ptr<PtNode>> build_word_trees(std::string_view name, bool allow_lone_substituent);

// True when the name ends with a bracketed ratio list such as "(1:2)"; cut is where
// the name is to be cut. Throws "Unexpected / in component ratio declaration" and
// the integer conversion's errors.
bool read_component_ratios(std::string_view name, std::vector<int>& ratios, size_t& cut);

// Throws "ZODEV: name longer than 2048 bytes; refusing to parse it", "ZODEV:
// brackets nested more than 32 deep; refusing to parse the name" and "ZODEV: the
// number N in the name is out of range; refusing it" (N as written, for more than
// six digits after leading zeros).
void check_name_bounds(std::string_view name);
// The first of those alone, for the entries to run before any normalisation or
// rewrite: the standard library's regular expressions recurse once per character
// and overflow the stack on a name of some tens of kilobytes.
void check_name_length(std::string_view name);

}  // namespace quorvane::naming
