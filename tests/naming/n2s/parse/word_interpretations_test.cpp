/*
 * Checks two steps that follow tokenising: choosing one reading for each word of a name, and
 * turning a chosen reading into XML-like nodes. The first multiplies the readings of the words
 * together under a fixed cap. The second takes the symbols of a reading, split into chunks, and
 * hangs one element per chunk under the word node, with the tokens as children.
 */
#include "naming/n2s/parse/word_interpretations.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quorvane::naming {
namespace {

// Builds a word with n readings whose single token is the reading's index as text, so a test can
// tell from the token which reading was picked. With n = 0 the word has no reading at all.
NameWord word_with_readings(size_t n) {
  NameWord w;
  w.text = "w";
  for (size_t i = 0; i < n; ++i) w.readings.push_back(WordReading{{std::to_string(i)}, {kEndOfMainGroup}, {-1}});
  return w;
}

// The cap is inclusive: 2 x 8 x 8 = 128 combinations pass, while 2 x 8 x 9 = 144 throw.
TEST(WordInterpretations, CombinesReadingsUpTo128) {
  EXPECT_EQ(enumerate_word_interpretations({word_with_readings(2), word_with_readings(8), word_with_readings(8)}).size(),
            128u);
  try {
    enumerate_word_interpretations({word_with_readings(2), word_with_readings(8), word_with_readings(9)});
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Too many combinations of word interpretation (>128)");
  }
  // The last word varies fastest, and each result holds the words with exactly one reading left in
  // them.
  const auto order = enumerate_word_interpretations({word_with_readings(2), word_with_readings(2)});
  ASSERT_EQ(order.size(), 4u);
  const char* expected[4][2] = {{"0", "0"}, {"0", "1"}, {"1", "0"}, {"1", "1"}};
  for (size_t i = 0; i < 4; ++i)
    for (size_t k = 0; k < 2; ++k) {
      ASSERT_EQ(order[i][k].readings.size(), 1u);
      EXPECT_EQ(order[i][k].readings[0].tokens[0], expected[i][k]);
    }
  // No words give one empty combination, the empty product; a word without readings gives none,
  // because nothing can be picked for it.
  EXPECT_EQ(enumerate_word_interpretations({}).size(), 1u);
  EXPECT_TRUE(enumerate_word_interpretations({word_with_readings(0)}).empty());
}

TEST(WordInterpretations, WritesChunkAndTokenElements) {
  const TokenisedName t = tokenise_name("2-methylpropan-1-ol", true);
  ASSERT_EQ(t.words.size(), 1u);
  const WordReading& r = t.words[0].readings[0];
  PtNode word("word");
  word.set_attribute("type", "full");
  add_word_token_elements(word, r, split_annotations_into_words(r.symbols));
  ASSERT_EQ(word.children.size(), 2u);
  const PtNode& sub = *word.children[0];
  const PtNode& root = *word.children[1];
  EXPECT_EQ(sub.name, "substituent");
  EXPECT_EQ(root.name, "root");
  ASSERT_EQ(sub.children.size(), 3u);
  EXPECT_EQ(sub.children[0]->name, "locant");
  EXPECT_EQ(sub.children[0]->value, "2-");
  EXPECT_EQ(sub.children[1]->name, "group");
  EXPECT_EQ(sub.children[1]->value, "meth");
  EXPECT_EQ(*sub.children[1]->attribute("type"), "chain");
  EXPECT_EQ(*sub.children[1]->attribute("subType"), "alkaneStem");
  EXPECT_EQ(*sub.children[1]->attribute("value"), "C");
  EXPECT_EQ(sub.children[2]->name, "suffix");
  ASSERT_EQ(root.children.size(), 4u);
  // The hyphen after "an" gets no element of its own but is kept as an attribute of the token
  // before it, so the root has four children: prop, an, 1- and ol.
  EXPECT_EQ(root.children[1]->name, "unsaturator");
  EXPECT_EQ(*root.children[1]->attribute("subsequentUnsemanticToken"), "-");
  EXPECT_EQ(root.children[2]->value, "1-");
  EXPECT_EQ(*root.children[3]->attribute("value"), "ol");
  // Attributes come in the order type, subType, then the token's own, sorted.
  EXPECT_EQ(sub.children[1]->attributes[0].first, "type");
  EXPECT_EQ(sub.children[1]->attributes[1].first, "subType");
  EXPECT_EQ(sub.children[1]->attributes[2].first, "labels");

  // A substituent word keeps every chunk "substituent".
  const TokenisedName s = tokenise_name("ethyl", true);
  PtNode subword("word");
  subword.set_attribute("type", "substituent");
  add_word_token_elements(subword, s.words[0].readings[0], split_annotations_into_words(s.words[0].readings[0].symbols));
  ASSERT_EQ(subword.children.size(), 1u);
  EXPECT_EQ(subword.children[0]->name, "substituent");
  // Regular-expression tokens take the symbol's tagname, type and value.
  auto stereo = token_element_for("(2E)-", 'E', -1);
  ASSERT_TRUE(stereo);
  EXPECT_EQ(stereo->name, "stereoChemistry");
  EXPECT_EQ(*stereo->attribute("type"), "stereochemistryBracket");
  // Empty text for this symbol yields a null pointer, so callers must test the result; symbol 0x7B
  // throws instead.
  EXPECT_FALSE(token_element_for("", 0x102, -1));
  EXPECT_THROW(token_element_for("x", 0x7B, -1), std::runtime_error);
}

}  // namespace
}  // namespace quorvane::naming
