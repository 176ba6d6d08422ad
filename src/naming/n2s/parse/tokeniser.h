// The tokeniser: splits a whole name into words, each with all its readings, and
// repairs what does not read to a word boundary (component phrases, a CAS
// collective-index note, a word cut by a stray blank, one blank too many).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "naming/n2s/parse/annotator.h"

namespace quorvane::naming {

enum class WordKind { full = 0, substituent = 1, functionalTerm = 2 };

// The end symbols of the three chunk kinds.
constexpr uint32_t kEndOfMainGroup = 0x00E2;
constexpr uint32_t kEndOfSubstituent = 0x00E9;
constexpr uint32_t kEndOfFunctionalGroup = 0x00FB;

struct NameWord {
  std::string text;
  std::vector<WordReading> readings;
  bool component_end = false;  // "; ", " - " or a phrase such as "compound with " follows
};

struct TokenisedName {
  std::vector<NameWord> words;
  std::string uninterpretable_tail;  // of the latest annotator call
  std::string unparsed;              // what is still to be read; empty on success
  std::string reported_uninterpretable;
  std::string reported_unparseable;

  void append_word(NameWord word);
  void add_words_from_readings(const std::vector<WordReading>& readings, const std::string& parsed);
  bool repair_unparsable_word(const std::string& parsed, bool allow_blank_removal);
  bool rejoin_last_word();
};

// Throws the errors of remove_spaces_inside_brackets and of the annotator.
TokenisedName tokenise_name(std::string_view name, bool allow_blank_removal);

// Throws "ZODEV bug: Unable to determine word type!".
WordKind word_kind_of(const std::vector<uint32_t>& symbols);
// Consecutive chunks, each ending with one of the three end symbols.
std::vector<std::vector<uint32_t>> split_annotations_into_words(const std::vector<uint32_t>& symbols);
bool ends_in_full_word_or_functional_term(const std::vector<WordReading>& readings);
std::vector<NameWord> split_readings_into_words(const std::vector<WordReading>& readings,
                                                const std::string& parsed);
std::string join_tokens(const WordReading& reading);
bool is_cas_collective_index(std::string_view text);
// Blanks inside brackets removed; throws "Unmatched opening bracket found in: " and
// "Unmatched closing bracket found in: " with the name after the removals.
std::string remove_spaces_inside_brackets(std::string_view name);

}  // namespace quorvane::naming
