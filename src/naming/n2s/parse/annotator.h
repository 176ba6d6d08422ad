// The chemical-grammar annotator: reads the beginning of one word of a name into
// every longest reading that the grammar automaton accepts. Tokens are literal
// spellings (ASCII case ignored), regular-expression tokens (case kept) and two
// zero-width letter-boundary tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "naming/n2s/parse/grammar_tables.h"

namespace quorvane::naming {

// One reading: token texts, annotation symbols and literal-token indices (-1 for
// regular-expression and boundary tokens), in word order.
struct WordReading {
  std::vector<std::string> tokens;
  std::vector<uint32_t> symbols;
  std::vector<int32_t> literals;
  bool operator==(const WordReading&) const = default;
};

struct AnnotationResult {
  std::vector<WordReading> readings;
  std::string uninterpretable;  // the word after the longest accepted reading
  std::string unparseable;      // the word after the furthest position reached
};

// Throws std::runtime_error "Ambiguity in ZODEV's chemical grammar produced more than
// 128 annotations; parsing aborted" and "ZODEV annotator state explosion; parsing
// aborted".
AnnotationResult annotate_word(std::string_view word);

std::vector<uint32_t> utf8_to_codepoints(std::string_view text);
std::string codepoints_to_utf8(const std::vector<uint32_t>& cps, size_t first);
std::vector<uint32_t> ascii_lowercase_codepoints(const std::vector<uint32_t>& cps);

std::vector<int32_t> matching_literal_tokens(const GrammarSymbol& symbol,
                                             const std::vector<uint32_t>& lowered, size_t pos);
// The length of the longest match of the symbol's automaton at pos, or -1.
int regex_token_match_length(const GrammarSymbol& symbol, const std::vector<uint32_t>& cps, size_t pos);
bool boundary_holds(GrammarSymbolKind kind, const std::vector<uint32_t>& cps, size_t pos);

}  // namespace quorvane::naming
