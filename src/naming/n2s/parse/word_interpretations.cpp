/*
 * Expands the words of a name into interpretations with one reading per word, and turns one
 * reading into the tree elements of a word. For the second task add_word_token_elements walks the
 * tokens and gets each one's element from token_element_for, which looks in the literal token
 * tables or, for a negative literal, in the grammar symbols. The word needs its type attribute
 * before that walk, since the last chunk is named by it.
 */
#include "naming/n2s/parse/word_interpretations.h"

#include <stdexcept>

#include "naming/n2s/parse/grammar_tables.h"

namespace quorvane::naming {

std::vector<std::vector<NameWord>> enumerate_word_interpretations(const std::vector<NameWord>& words) {
  size_t product = 1;
  for (const NameWord& w : words) {
    product *= w.readings.size();
    // Tested after each factor, so the running product stays small. No words give product 1 and
    // one empty interpretation; a word without readings gives 0 and no interpretation.
    if (product > 128) throw std::runtime_error("Too many combinations of word interpretation (>128)");
  }
  if (product == 0) return {};
  if (product == 1) return {words};
  std::vector<std::vector<NameWord>> result;
  std::vector<std::vector<NameWord>> stack(1);
  while (!stack.empty()) {
    std::vector<NameWord> partial = std::move(stack.back());
    stack.pop_back();
    if (partial.size() == words.size()) {
      result.push_back(std::move(partial));
      continue;
    }
    const NameWord& next = words[partial.size()];
    // Pushed in reverse because the stack returns the last entry first: a word with two readings
    // before one with three yields 00, 01, 02, 10, 11, 12.
    for (size_t r = next.readings.size(); r-- > 0;) {
      std::vector<NameWord> extended = partial;
      extended.push_back(NameWord{next.text, {next.readings[r]}, next.component_end});
      stack.push_back(std::move(extended));
    }
  }
  return result;
}

std::unique_ptr<PtNode> token_element_for(const std::string& text, uint32_t symbol, int32_t literal) {
  if (literal >= 0) {
    const LiteralToken& tok = literal_token(literal);
    const TokenListInfo& info = token_list_info(tok.token_list_info);
    if (info.ignore) return nullptr;
    auto node = std::make_unique<PtNode>(info.tagname, text);
    if (*info.type) node->set_attribute("type", info.type);
    if (*info.sub_type) node->set_attribute("subType", info.sub_type);
    for (const auto& [name, value] : baked_node_attributes(int32_t(tok.token_node))) node->set_attribute(name, value);
    return node;
  }
  const GrammarSymbol* s = grammar_symbol(symbol);
  if (!s) throw std::runtime_error("No token element for annotation symbol");
  if (s->kind == GrammarSymbolKind::no_letter_before || s->kind == GrammarSymbolKind::no_letter_at || s->ignore)
    return nullptr;
  auto node = std::make_unique<PtNode>(s->tagname, text);
  if (*s->type) node->set_attribute("type", s->type);
  if (*s->sub_type) node->set_attribute("subType", s->sub_type);
  if (*s->value) node->set_attribute("value", s->value);
  return node;
}

void add_word_token_elements(PtNode& word, const WordReading& reading,
                             const std::vector<std::vector<uint32_t>>& chunks) {
  PtNode* chunk = word.add_new_child("substituent");
  PtNode* last_element = nullptr;
  size_t i = 0;
  size_t h = 0;
  for (size_t t = 0; t < reading.tokens.size(); ++t) {
    if (i >= chunks.size()) throw std::runtime_error("ZODEV port: word annotation units exhausted (deferred)");
    // With chunks of 2 and 1 symbols, token 2 finds h at 2 and opens the second chunk. Resetting
    // last_element keeps text from attaching across the border.
    if (h >= chunks[i].size()) {
      ++i;
      h = 0;
      chunk = word.add_new_child("substituent");
      last_element = nullptr;
    }
    if (i >= chunks.size() || h >= chunks[i].size() || t >= reading.literals.size())
      throw std::runtime_error("ZODEV port: word annotation/token-ref arrays out of sync (deferred)");
    std::unique_ptr<PtNode> element = token_element_for(reading.tokens[t], chunks[i][h], reading.literals[t]);
    if (element) {
      last_element = chunk->add_child(std::move(element));
    } else if (!reading.tokens[t].empty() && last_element) {
      // Text without an element of its own is kept on the element before it; at the start of a
      // chunk there is none, and the text is dropped.
      last_element->set_attribute("subsequentUnsemanticToken",
                                  last_element->attribute_or("subsequentUnsemanticToken", "") + reading.tokens[t]);
    }
    // Advances for tokens without an element too, as they also use up a symbol.
    ++h;
  }
  // Here chunk is the last one added; the chunks before it stay substituents.
  const std::string type = word.attribute_or("type", "");
  if (type == "full") chunk->name = "root";
  else if (type == "functionalTerm") chunk->name = "functionalTerm";
}

}  // namespace quorvane::naming
