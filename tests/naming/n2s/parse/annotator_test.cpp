#include "naming/n2s/parse/annotator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvane::naming {
namespace {

std::vector<std::string> symbols_of(const WordReading& r) {
  std::vector<std::string> out;
  for (uint32_t s : r.symbols) out.push_back(codepoints_to_utf8({s}, 0));
  return out;
}

const std::string kMain = "\xC3\xA2";  // end of main group
const std::string kSub = "\xC3\xA9";   // end of substituent

TEST(Annotator, ReadsThePartsExamples) {
  struct Case {
    const char* word;
    std::vector<std::string> tokens;
    std::vector<std::string> symbols;
    const char* tail;
  };
  const Case cases[] = {
      {"ethanol", {"eth", "an", "ol", ""}, {"a", "\xC2\xA4", "s", kMain}, ""},
      {"Ethanol", {"eth", "an", "ol", ""}, {"a", "\xC2\xA4", "s", kMain}, ""},
      {"ETHANOL", {"eth", "an", "ol", ""}, {"a", "\xC2\xA4", "s", kMain}, ""},
      {"ethyl acetate", {"eth", "yl", ""}, {"a", "i", kSub}, " acetate"},
      {"(2E)-but-2-enal",
       {"(2E)-", "but", "-", "2-", "en", "al", ""},
       {"E", "a", "h", "l", "\xC2\xA4", "s", kMain},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const AnnotationResult a = annotate_word(c.word);
    ASSERT_EQ(a.readings.size(), 1u);
    EXPECT_EQ(a.readings[0].tokens, c.tokens);
    EXPECT_EQ(symbols_of(a.readings[0]), c.symbols);
    EXPECT_EQ(a.uninterpretable, c.tail);
    EXPECT_EQ(a.unparseable, c.tail);
    // Literal tokens carry their table row; regular-expression tokens carry none.
    for (size_t k = 0; k < c.tokens.size(); ++k)
      EXPECT_EQ(a.readings[0].literals[k] < 0, c.symbols[k] == "E" || c.symbols[k] == "l");
  }
}

TEST(Annotator, ReportsWhatItCannotRead) {
  const AnnotationResult none = annotate_word("xyz");
  EXPECT_TRUE(none.readings.empty());
  EXPECT_EQ(none.uninterpretable, "xyz");
  EXPECT_EQ(none.unparseable, "xyz");
  const AnnotationResult empty = annotate_word("");
  EXPECT_TRUE(empty.readings.empty());
  EXPECT_EQ(empty.uninterpretable, "");
  EXPECT_EQ(empty.unparseable, "");
  // A reading of the beginning, and a partial reading that went further: "ethanolam"
  // stops at "ethanol", while "amine" was begun.
  const AnnotationResult part = annotate_word("ethanolam");
  ASSERT_FALSE(part.readings.empty());
  EXPECT_EQ(part.uninterpretable, "am");
  // A non-ASCII letter is never lowered and stops every reading.
  const AnnotationResult accented = annotate_word("eth\xC3\xA9nol");
  EXPECT_TRUE(accented.readings.empty());
  EXPECT_EQ(accented.unparseable, "\xC3\xA9nol");
  EXPECT_EQ(annotate_word("ethanol\xC3\xA9").uninterpretable, "\xC3\xA9");
}

TEST(Annotator, MatchesTokensByTheirOwnRules) {
  const std::vector<uint32_t> cps = utf8_to_codepoints("(2E)-x");
  const GrammarSymbol* stereo = grammar_symbol('E');
  ASSERT_NE(stereo, nullptr);
  EXPECT_EQ(regex_token_match_length(*stereo, cps, 0), 5);
  EXPECT_EQ(regex_token_match_length(*stereo, cps, 1), -1);
  const std::vector<uint32_t> locants = utf8_to_codepoints("1,2,3-tri");
  EXPECT_EQ(regex_token_match_length(*grammar_symbol('l'), locants, 0), 6);  // longest match
  const std::vector<uint32_t> word = utf8_to_codepoints("ab-c");
  EXPECT_TRUE(boundary_holds(GrammarSymbolKind::no_letter_before, word, 0));
  EXPECT_FALSE(boundary_holds(GrammarSymbolKind::no_letter_before, word, 1));
  EXPECT_TRUE(boundary_holds(GrammarSymbolKind::no_letter_before, word, 3));
  EXPECT_TRUE(boundary_holds(GrammarSymbolKind::no_letter_at, word, 2));
  EXPECT_TRUE(boundary_holds(GrammarSymbolKind::no_letter_at, word, 4));
  EXPECT_FALSE(boundary_holds(GrammarSymbolKind::no_letter_at, word, 3));
  EXPECT_FALSE(boundary_holds(GrammarSymbolKind::literal, word, 2));
  // Literal spellings match the lowered text at the position, each with its row.
  const std::vector<uint32_t> lowered = ascii_lowercase_codepoints(utf8_to_codepoints("METHANE"));
  const auto hits = matching_literal_tokens(*grammar_symbol('a'), lowered, 0);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_STREQ(literal_token(hits[0]).text, "meth");
}

// The lookup narrows a symbol's sorted spellings character by character; it must find
// exactly the spellings a plain scan finds, in the same order, at every position of
// words with shared prefixes, empty spellings, non-ASCII letters and the word's end.
TEST(Annotator, NarrowedSpellingLookupFindsWhatAPlainScanFinds) {
  const char* words[] = {"2-methylpropan-2-ol", "hexadecahydro-1h-cyclopenta[a]phenanthrene",
                         "phosphorothioic", "tetrahydrofuran", "eth\xC3\xA9nol", "chloro",
                         "spiro[4.5]decane", "benzo", "n,n-dimethylformamide", "ylidene"};
  for (const char* w : words) {
    const std::vector<uint32_t> lowered = ascii_lowercase_codepoints(utf8_to_codepoints(w));
    for (int32_t i = 0; i < grammar_symbol_count(); ++i) {
      const GrammarSymbol& symbol = *grammar_symbol(grammar_symbol_at(i));
      for (size_t pos = 0; pos <= lowered.size(); ++pos) {
        std::vector<int32_t> plain;
        for (uint32_t k = symbol.literal_begin; k < symbol.literal_end; ++k) {
          const std::vector<uint32_t> spelling = utf8_to_codepoints(literal_token(int32_t(k)).text);
          if (pos + spelling.size() <= lowered.size() &&
              std::equal(spelling.begin(), spelling.end(), lowered.begin() + long(pos)))
            plain.push_back(int32_t(k));
        }
        ASSERT_EQ(matching_literal_tokens(symbol, lowered, pos), plain) << w << " at " << pos;
      }
    }
  }
}

// Each "hexadecyl" reads two ways ("hexa" as a multiplier or as a stem piece), so k
// of them give 2^k readings of one length: 128 are kept, more abort the word.
TEST(Annotator, CapsTheReadingsOfOneLength) {
  auto word = [](int k) {
    std::string w;
    for (int i = 0; i < k; ++i) w += "hexadecyl";
    return w + "methane";
  };
  EXPECT_EQ(annotate_word(word(7)).readings.size(), 128u);
  try {
    annotate_word(word(8));
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Ambiguity in ZODEV's chemical grammar produced more than 128 annotations; parsing aborted");
  }
}

TEST(Annotator, ConvertsCodePoints) {
  const std::vector<uint32_t> cps = utf8_to_codepoints("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(cps, (std::vector<uint32_t>{'a', 0xE9, 0x20AC, 0x1F600}));
  EXPECT_EQ(codepoints_to_utf8(cps, 1), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(codepoints_to_utf8(cps, 9), "");
  EXPECT_EQ(utf8_to_codepoints("\xE2\x82"), (std::vector<uint32_t>{(0x2u << 6) | 0x2u}));
  EXPECT_EQ(ascii_lowercase_codepoints({'A', 'z', 0xC9}), (std::vector<uint32_t>{'a', 'z', 0xC9}));
}

}  // namespace
}  // namespace quorvane::naming
