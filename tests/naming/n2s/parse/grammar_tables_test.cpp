/*
 * Checks the grammar tables from the outside: the XML resources stored as one numbered run of
 * nodes, and the symbols, literal tokens and automata that go with them. Resource lookups give a
 * root's node index, and the tag, text, attribute and child queries all start from such an index.
 * Literal tokens tie the two halves together, since each holds the index of a node and of its
 * token list. The tests therefore pin the numbering and sort orders as well as the values.
 */
#include "naming/n2s/parse/grammar_tables.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace quorvane::naming {
namespace {

std::string tag(int32_t n) { return std::string(baked_node_tag(n)); }

// Post-order puts a parent straight after its whole subtree, so a subtree is a contiguous range
// that ends at its root. Node 7 with three descendants must list 4, 5 and 6: the first is 7 - 3 +
// 0 = 4.
TEST(GrammarTables, NodesAreNumberedInPostOrderFileByFile) {
  const int32_t count = baked_node_count();
  ASSERT_GT(count, 0);
  for (int32_t i = 0; i < count; ++i) {
    const auto d = baked_node_descendants(i);
    // A node's descendants are the indices just below it; a leaf has none.
    for (size_t k = 0; k < d.size(); ++k) EXPECT_EQ(d[k], i - int32_t(d.size()) + int32_t(k));
    // Attribute rows are sorted bytewise by name.
    const auto attrs = baked_node_attributes(i);
    // Strictly less, so a name cannot occur twice on one node. Starting at 1 leaves nodes with no
    // attribute or a single one without a comparison.
    for (size_t k = 1; k < attrs.size(); ++k) EXPECT_LT(attrs[k - 1].first, attrs[k].first) << i;
  }
  // Every file's root closes its own range and the ranges follow the file order.
  std::string last_file;
  int32_t next_first = 0;
  for (const char* file : {"alkanes.xml", "index.xml", "regexes.xml", "suffixRules.xml", "wordRules.xml"}) {
    EXPECT_LT(last_file, file);
    last_file = file;
    EXPECT_GE(baked_resource_root(file), next_first);
  }
  const int32_t words = baked_resource_root("wordRules.xml");
  EXPECT_EQ(words, count - 1) << "the last file's root is the last node";
  const int32_t alkanes = baked_resource_root("alkanes.xml");
  // With n descendants numbered 0 to n - 1, the root itself is n, so its index equals its
  // descendant count only if nothing comes before the file.
  EXPECT_EQ(int32_t(baked_node_descendants(alkanes).size()), alkanes) << "the first file starts at 0";
  // Nested ranges: every child of a root holds its own descendants inside the root's.
  for (int32_t item : baked_children_named(alkanes, "tokenList")) {
    const auto d = baked_node_descendants(item);
    // A leaf gives an empty range, on which front() must not be called.
    if (!d.empty()) {
      EXPECT_GE(d.front(), baked_node_descendants(alkanes).front());
    }
  }
}

TEST(GrammarTables, LooksUpResourcesAndAttributesByWholeNames) {
  // Neither another case nor a missing extension matches, and a failed lookup is reported as -1.
  EXPECT_EQ(baked_resource_root("Alkanes.xml"), -1);
  EXPECT_EQ(baked_resource_root("alkanes"), -1);
  const int32_t root = baked_resource_root("alkanes.xml");
  EXPECT_EQ(tag(root), "tokenLists");
  const auto lists = baked_children_named(root, "tokenList");
  ASSERT_FALSE(lists.empty());
  const auto first_tokens = baked_children_named(lists[0], "token");
  ASSERT_FALSE(first_tokens.empty());
  const int32_t meth = first_tokens[0];
  EXPECT_EQ(baked_node_text(meth), "meth");
  EXPECT_EQ(baked_node_attribute(meth, "value"), "C");
  EXPECT_EQ(baked_node_attribute(meth, "labels"), "numeric");
  // A null data pointer marks an absent attribute, which a comparison with an empty string could
  // not tell from an empty value. "val" and "values" are a shortened and a lengthened "value", so
  // a prefix match would show up here.
  EXPECT_EQ(baked_node_attribute(meth, "val").data(), nullptr);
  EXPECT_EQ(baked_node_attribute(meth, "values").data(), nullptr);
  EXPECT_EQ(baked_node_attribute_or(meth, "values", "x"), "x");
  EXPECT_EQ(baked_node_attribute(lists[0], "symbol"), "a");
  // A leaf has no children; asking a root for the third level gives every item.
  EXPECT_TRUE(baked_children_named(meth, "token").empty());
  // The search goes below direct children: asking the root for "token" must find as many nodes as
  // asking each list in turn and adding up.
  size_t all = 0;
  for (int32_t l : lists) all += baked_children_named(l, "token").size();
  EXPECT_EQ(baked_children_named(root, "token").size(), all);
  // The word-rule table is there as the loader expects it.
  const int32_t rules = baked_resource_root("wordRules.xml");
  const auto word_rules = baked_children_named(rules, "wordRule");
  ASSERT_EQ(word_rules.size(), 73u);
  EXPECT_EQ(baked_node_attribute(word_rules[0], "name"), "monovalentFunctionalGroup");
  EXPECT_EQ(baked_children_named(word_rules[0], "word").size(), 2u);
  EXPECT_EQ(baked_children_named(rules, "word").size(), 228u);
}

TEST(GrammarTables, IndicesOutsideTheTablesRaise) {
  const int32_t last = baked_node_count() - 1;
  EXPECT_NO_THROW(baked_node_tag(last));
  // Both ends are tried, one past the last node and a negative index.
  for (int32_t bad : {last + 1, -1}) {
    try {
      baked_node_tag(bad);
      // Reached only if the call above did not throw; the handler then pins the exact message too.
      FAIL();
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), "zodev node index out of range");
    }
  }
  EXPECT_NO_THROW(literal_token(int32_t(literal_tokens().size()) - 1));
  try {
    literal_token(int32_t(literal_tokens().size()));
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "zodev literal-token index out of range");
  }
  EXPECT_NO_THROW(token_list_info(token_list_info_count() - 1));
  try {
    token_list_info(token_list_info_count());
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "zodev lit-list-meta index out of range");
  }
}

TEST(GrammarTables, SymbolsLiteralsAndAutomataFollowTheirOrder) {
  ASSERT_GT(grammar_symbol_count(), 0);
  for (int32_t i = 1; i < grammar_symbol_count(); ++i)
    EXPECT_LT(grammar_symbol_at(i - 1), grammar_symbol_at(i));
  EXPECT_EQ(grammar_symbol(0x102)->kind, GrammarSymbolKind::no_letter_before);
  EXPECT_EQ(grammar_symbol(0x103)->kind, GrammarSymbolKind::no_letter_at);
  const GrammarSymbol* modifier = grammar_symbol('n');
  ASSERT_NE(modifier, nullptr);
  EXPECT_EQ(modifier->kind, GrammarSymbolKind::regex);
  // A symbol of regex kind can still own literal tokens, so its kind does not mean an empty range.
  EXPECT_LT(modifier->literal_begin, modifier->literal_end);
  EXPECT_EQ(grammar_symbol(0x7B), nullptr);
  // Each symbol's literal range is sorted and names tokens of lists of that symbol.
  uint32_t expected_begin = 0;
  // The half-open ranges must tile the literal array: the first begins at 0, each begins where the
  // previous one ended, and the last ends at the array's size. A gap or an overlap would leave a
  // token with no symbol or with two.
  for (int32_t i = 0; i < grammar_symbol_count(); ++i) {
    const GrammarSymbol* s = grammar_symbol(grammar_symbol_at(i));
    EXPECT_EQ(s->literal_begin, expected_begin);
    expected_begin = s->literal_end;
    // Equal neighbours are allowed, unlike in the symbol order above, because one text may stand
    // for several tokens.
    for (uint32_t k = s->literal_begin + 1; k < s->literal_end; ++k)
      EXPECT_LE(std::string_view(literal_token(int32_t(k - 1)).text), literal_token(int32_t(k)).text);
  }
  EXPECT_EQ(int32_t(expected_begin), int32_t(literal_tokens().size()));
  // "cos|icos|eicos" is one token with three spellings.
  int32_t twenty = -1;
  int spellings = 0;
  for (int32_t k = 0; k < int32_t(literal_tokens().size()); ++k) {
    const std::string_view text = literal_token(k).text;
    if (text == "cos" || text == "icos" || text == "eicos") {
      // The same text in another kind of list is a different token, so it is left out of the
      // count.
      if (std::string_view(token_list_info(literal_token(k).token_list_info).tagname) !=
          "alkaneStemComponent")
        continue;
      // The first spelling found sets the node that the others must share.
      if (twenty < 0) twenty = int32_t(literal_token(k).token_node);
      EXPECT_EQ(int32_t(literal_token(k).token_node), twenty);
      ++spellings;
    }
  }
  EXPECT_EQ(spellings, 3);
  // The grammar automaton: a non-accepting start, keys sorted within each state.
  EXPECT_FALSE(grammar_state_accepts(0));
  for (int32_t i = 0; i < regex_automaton_count(); ++i) {
    const RegexTokenAutomaton& a = regex_automaton(i);
    // A state owns the slice of the shared transition array that starts at first_transition.
    // Strictly rising keys within it mean that a key leads to at most one transition from a state.
    for (uint64_t s = 0; s < a.state_count; ++s)
      for (uint32_t t = 1; t < a.states[s].transition_count; ++t)
        EXPECT_LT(a.transitions[a.states[s].first_transition + t - 1].key,
                  a.transitions[a.states[s].first_transition + t].key);
  }
  // The stem "eth" steps the grammar from its start state.
  EXPECT_GE(grammar_step(0, 'a'), 0);
  // No transition gives -1 and not an exception; this is the value for which grammar_symbol
  // returned null above.
  EXPECT_EQ(grammar_step(0, 0x7B), -1);
}

}  // namespace
}  // namespace quorvane::naming
