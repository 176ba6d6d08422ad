// Readings of a whole name (one reading per word, every combination) and the chunk
// and token elements of one word of a parse tree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "naming/n2s/base/parse_tree.h"
#include "naming/n2s/parse/tokeniser.h"

namespace quorvane::naming {

// Every combination of the words' readings, first word varying slowest; throws
// "Too many combinations of word interpretation (>128)".
std::vector<std::vector<NameWord>> enumerate_word_interpretations(const std::vector<NameWord>& words);

// The element a token becomes, or none for tokens of ignored lists and boundaries.
// Throws "No token element for annotation symbol".
std::unique_ptr<PtNode> token_element_for(const std::string& text, uint32_t symbol, int32_t literal);

// Adds one chunk element per chunk of the reading, each holding its token elements.
void add_word_token_elements(PtNode& word, const WordReading& reading,
                             const std::vector<std::vector<uint32_t>>& chunks);

}  // namespace quorvane::naming
