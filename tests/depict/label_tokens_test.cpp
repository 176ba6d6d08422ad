#include "depict/label_tokens.h"

#include <gtest/gtest.h>

#include <cmath>

#include "depict/rich_markup.h"

namespace quorvane {
namespace {

using Tokens = std::vector<std::string>;

TEST(LabelTokens, TokenizeTable) {
  const std::vector<std::pair<const char*, Tokens>> cases = {
      {"OMe", {"O", "Me"}},
      {"CO2Et", {"C", "O2", "Et"}},
      {"NHBoc", {"N", "H", "Boc"}},
      {"COOH", {"C", "O", "O", "H"}},
      {"OtBu", {"O", "tBu"}},
      {"3Me", {"3Me"}},
      {"TBDPSO", {"TBDPS", "O"}},
      {"MeOTs", {"Me", "O", "Ts"}},
      {"Cl2", {"Cl2"}},
      {"xy", {"x", "y"}},
      {"", {}},
  };
  for (const auto& [text, tokens] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(tokenize_label(text), tokens);
  }
  EXPECT_EQ(label_abbreviations().size(), 82u);
  EXPECT_EQ(label_abbreviations().front(), "TBDPS");
  EXPECT_EQ(label_abbreviations().back(), "Cp");
}

TEST(LabelTokens, FlippedLabels) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"OMe", "MeO"},     {"NH2", "H2N"}, {"CO2Me", "MeO2C"}, {"COOH", "HOOC"}, {"SO2Ph", "PhO2S"},
      {"CO2Et", "EtO2C"}, {"O", ""},      {"iPr", ""},        {"nBu", ""},      {"2Me", ""},
      {"xyz", ""},        {"OO", ""},     {"tBu", ""},
  };
  for (const auto& [label, flipped] : cases) {
    SCOPED_TRACE(label);
    EXPECT_EQ(label_display_markup(label), flipped);
  }
  // Styles travel with their bytes.
  EXPECT_EQ(label_display_markup("\\b{Me}O"), "O\\b{Me}");
  // A lower-case start that is an abbreviation may flip: tBuO becomes OtBu.
  EXPECT_EQ(label_display_markup("tBuO"), "OtBu");
}

TEST(LabelTokens, AnchorOfTheAtomSymbol) {
  size_t s = 99, e = 99;
  EXPECT_TRUE(find_label_anchor("NHBoc", "N", s, e));
  EXPECT_EQ(s, 0u);
  EXPECT_EQ(e, 1u);
  EXPECT_TRUE(find_label_anchor("BocHN", "N", s, e));
  EXPECT_EQ(s, 4u);
  EXPECT_EQ(e, 5u);
  EXPECT_TRUE(find_label_anchor("HOOC", "C", s, e));
  EXPECT_EQ(s, 3u);
  EXPECT_EQ(e, 4u);
  EXPECT_FALSE(find_label_anchor("N", "N", s, e));
  EXPECT_FALSE(find_label_anchor("OMe", "C", s, e));
  EXPECT_FALSE(find_label_anchor("OMe", "", s, e));
  EXPECT_TRUE(find_label_anchor("ClCH2", "Cl", s, e));
  EXPECT_EQ(e, 2u);
}

// One unit per byte: widths are easy to reason about.
float byte_width(const std::string& text, float size) {
  return static_cast<float>(text.size()) * size;
}

TEST(LabelTokens, WrapKeepsNumbersWithShortUnits) {
  auto wrap = [](const char* t, float w) {
    return format_text_object_markup(t, false, w, 1.0f, byte_width);
  };
  EXPECT_EQ(wrap("heat at 25 \xC2\xB0"
                 "C now",
                 9),
            "heat at\n25 \xC2\xB0"
            "C\nnow");
  EXPECT_EQ(wrap("then 10 mol% cat", 8), "then\n10 mol%\ncat");
  EXPECT_EQ(wrap("for 3 h. then", 6), "for\n3 h.\nthen");
  EXPECT_EQ(wrap("add 5 equiv base", 8), "add\n5 equiv\nbase");
  // A longer word is no unit: the number may go to the line before.
  EXPECT_EQ(wrap("add 5 equivalents", 8), "add 5\nequivalents");
  // Numbers like 1,2 or 0.5 count; a word with letters does not.
  EXPECT_EQ(wrap("x 0.5 mL y", 6), "x\n0.5 mL\ny");
  EXPECT_EQ(wrap("b2 mL", 3), "b2\nmL");
}

TEST(LabelTokens, WrapGreedyFillingAndLimits) {
  auto wrap = [](const char* t, float w) {
    return format_text_object_markup(t, false, w, 1.0f, byte_width);
  };
  EXPECT_EQ(wrap("aa bb cc dd", 5), "aa bb\ncc dd");
  EXPECT_EQ(wrap("aaaaaaaa bb", 5), "aaaaaaaa\nbb");   // an over-long word stands alone
  EXPECT_EQ(wrap("abcdefgh", 3), "abcdefgh");          // no space: never broken
  EXPECT_EQ(wrap("aa bb", 0), "aa bb");                // no width: unchanged
  EXPECT_EQ(wrap("aa bb\ncc dd", 5), "aa bb\ncc dd");  // existing lines wrapped on their own
  EXPECT_EQ(format_text_object_markup("aa bb", false, 1, 1, nullptr), "aa bb");
  // Spaces inside styled groups never break.
  EXPECT_EQ(wrap("\\b{aa bb cc}", 4), "\\b{aa bb cc}");
  // A measurer giving NaN counts as too wide.
  auto nan_measure = [](const std::string& t, float) {
    return t.find('c') != std::string::npos ? std::nanf("") : static_cast<float>(t.size());
  };
  EXPECT_EQ(format_text_object_markup("aa bb cc", false, 100, 1, nan_measure), "aa bb\ncc");
}

// A long line is measured a few times over, not once more for every space in it
// (a paragraph of 20,000 words took 200 million bytes of measuring): lines wider
// than the paragraph, and a width of a thousand words a line, plain and chemical.
TEST(LabelTokens, WrapMeasuresALongLineAFewTimesOver) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "ab ";
  for (bool chem : {false, true})
    for (float width : {1e9f, 3000.0f}) {
      SCOPED_TRACE(std::to_string(width) + (chem ? " chemical" : " plain"));
      size_t measured = 0;
      auto measure = [&](const std::string& t, float size) {
        measured += t.size();
        return static_cast<float>(t.size()) * size;
      };
      const std::string out = format_text_object_markup(text, chem, width, 1.0f, measure);
      EXPECT_LE(measured, 40 * text.size());
      // Greedy lines as before: each as long as fits, the next word not.
      size_t start = 0, lines = 0;
      while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        EXPECT_LE(float(end - start), width);
        if (end < out.size()) {
          EXPECT_GT(float(end - start + 3), width);
        }
        start = end + 1;
        ++lines;
      }
      EXPECT_EQ(lines, width > 1e8f ? 1u : 20u);
    }
}

TEST(LabelTokens, WrapMeasuresChemistryRunsAtScriptSize) {
  // "CH3 x": CH at 1.0 per byte = 2, the subscript 3 at 0.62, space and x at 1.
  float seen_script = 0;
  auto measure = [&](const std::string& t, float size) {
    if (t == "3") seen_script = size;
    return static_cast<float>(t.size()) * size;
  };
  EXPECT_EQ(format_text_object_markup("CH3 x", true, 4.8f, 1.0f, measure), "CH3 x");
  EXPECT_FLOAT_EQ(seen_script, 0.62f);
  EXPECT_EQ(format_text_object_markup("CH3 x", false, 4.8f, 1.0f, measure), "CH3\nx");
}

}  // namespace
}  // namespace quorvane
