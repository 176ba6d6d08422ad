#include "depict/chem_label.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quorvane {
namespace {

struct R {
  std::string text;
  int script = 0;
  int italic = -1;
};

std::string show(const std::vector<ChemRun>& runs) {
  std::string s;
  for (const ChemRun& r : runs) {
    s += "[" + r.text + " s" + std::to_string(r.script) + " i" + std::to_string(r.italic) + " b" +
         std::to_string(r.bold) + "]";
  }
  return s;
}

std::string show(const std::vector<R>& runs) {
  std::vector<ChemRun> c;
  for (const R& r : runs) {
    ChemRun x;
    x.text = r.text;
    x.script = r.script;
    x.italic = r.italic;
    c.push_back(x);
  }
  return show(c);
}

struct LabelCase {
  const char* label;
  std::vector<R> runs;
};

TEST(ChemLabelRuns, FormulaAndScriptNotationTable) {
  const std::vector<LabelCase> cases = {
      {"CH3", {{"CH"}, {"3", -1}}},
      {"(CH3)2", {{"(CH"}, {"3", -1}, {")"}, {"2", -1}}},
      {"2H2O", {{"2H"}, {"2", -1}, {"O"}}},
      {"NH4+", {{"NH"}, {"4", -1}, {"+", 1}}},
      {"Fe3+", {{"Fe"}, {"3+", 1}}},
      {"SO42-", {{"SO"}, {"42-", 1}}},
      {"SO4^{2-}", {{"SO"}, {"4", -1}, {"2-", 1}}},
      {"OH-", {{"OH"}, {"-", 1}}},
      {"2+", {{"2"}, {"+", 1}}},
      {"+", {{"+"}}},
      {"--", {{"--"}}},
      {"R1", {{"R"}, {"1", 1}}},
      {"OR2", {{"OR"}, {"2", 1}}},
      {"NR2", {{"NR"}, {"2", -1}}},
      {"CR3", {{"CR"}, {"3", -1}}},
      {"tBu", {{"t", 1, 1}, {"Bu"}}},
      {"OtBu", {{"O"}, {"t", 1, 1}, {"Bu"}}},
      {"SitBu", {{"Si"}, {"t", 1, 1}, {"Bu"}}},
      {"EtnBu", {{"EtnBu"}}},
      {"CH_3", {{"CH"}, {"3", -1}}},
      {"H_{2}O", {{"H"}, {"2", -1}, {"O"}}},
      {"H_2O", {{"H"}, {"2O", -1}}},
      {"x^{2+}", {{"x"}, {"2+", 1}}},
      {"x^2+", {{"x"}, {"2+", 1}}},
      {"a^^b", {{"a^^b"}}},
      {"x^{}", {{"x"}}},
      {"a^{b", {{"a^{b"}}},
      {"x^", {{"x^"}}},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(show(chem_label_runs(c.label)), show(c.runs));
  }
}

TEST(ChemLabelRuns, MarkupOverlaysStylesOnChemistry) {
  // Bold span over the C only.
  std::vector<ChemRun> runs = chem_label_runs("\\b{C}H3");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "C");
  EXPECT_EQ(runs[0].bold, 1);
  EXPECT_EQ(runs[1].text, "H");
  EXPECT_EQ(runs[1].bold, -1);
  EXPECT_EQ(runs[2].text, "3");
  EXPECT_EQ(runs[2].script, -1);
  EXPECT_EQ(runs[2].bold, -1);

  // An explicit upright span keeps the isomer letter a superscript, but upright.
  runs = chem_label_runs("\\I{tBu}");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "t");
  EXPECT_EQ(runs[0].script, 1);
  EXPECT_EQ(runs[0].italic, 0);
  EXPECT_EQ(runs[1].text, "Bu");
  EXPECT_EQ(runs[1].italic, 0);

  // Colour, family and size come through; script markers the notation consumed
  // are skipped when styles are matched back to characters.
  runs = chem_label_runs("\\cFF0000{SO}\\z{150}{4}^{2-}");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "SO");
  EXPECT_EQ(runs[0].colour, 0x1FF0000);
  EXPECT_EQ(runs[1].text, "4");
  EXPECT_EQ(runs[1].script, -1);
  EXPECT_FLOAT_EQ(runs[1].size, 1.5f);
  EXPECT_EQ(runs[2].text, "2-");
  EXPECT_EQ(runs[2].script, 1);
  EXPECT_EQ(runs[2].size, 1.0f);
  EXPECT_EQ(runs[2].colour, 0);
}

TEST(ChemLabelRuns, EmptyAndMultibyteText) {
  EXPECT_TRUE(chem_label_runs("").empty());
  // Non-ASCII characters are never letters or digits: the 2 after µ is baseline.
  std::vector<ChemRun> runs = chem_label_runs(
      "\xC2\xB5"
      "2");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text,
            "\xC2\xB5"
            "2");
}

TEST(ChemLabelRuns, IsomerAlkylNeedsWholeAbbreviationAndAllowedPrefix) {
  EXPECT_TRUE(is_isomer_alkyl_at("iPr", 0));
  EXPECT_TRUE(is_isomer_alkyl_at("nPent", 0));
  EXPECT_TRUE(is_isomer_alkyl_at("sHex", 0));
  EXPECT_FALSE(is_isomer_alkyl_at("tB", 0));     // too short
  EXPECT_FALSE(is_isomer_alkyl_at("tPe", 0));    // Pent incomplete
  EXPECT_FALSE(is_isomer_alkyl_at("xBu", 0));    // not an isomer letter
  EXPECT_TRUE(is_isomer_alkyl_at("(tBu", 1));    // after a non-letter
  EXPECT_FALSE(is_isomer_alkyl_at("EtnBu", 2));  // Et is no element
  EXPECT_TRUE(is_isomer_alkyl_at("SitBu", 2));
  EXPECT_FALSE(is_isomer_alkyl_at("atBu", 1));  // lower case, nothing before it
}

TEST(ChemLabelRuns, ScriptGeometry) {
  EXPECT_FLOAT_EQ(script_font_size(10, 0), 10);
  EXPECT_FLOAT_EQ(script_font_size(10, 1), 6.2f);
  EXPECT_FLOAT_EQ(script_font_size(10, -1), 6.2f);
  EXPECT_FLOAT_EQ(script_baseline_offset(10, 0), 0);
  EXPECT_NEAR(script_baseline_offset(10, -1), 5.04f, 1e-5);
  EXPECT_NEAR(script_baseline_offset(10, 1), 1.44f, 1e-5);
  // The scripted baseline (its own 0.8 size below its top) ends 0.2 s below or
  // 0.16 s above the baseline of unscripted text.
  EXPECT_NEAR(script_baseline_offset(10, -1) + 0.8f * script_font_size(10, -1), 8 + 2, 1e-5);
  EXPECT_NEAR(script_baseline_offset(10, 1) + 0.8f * script_font_size(10, 1), 8 - 1.6f, 1e-5);
}

TEST(ChemLabelRuns, AppendMergesOnlyEqualScriptAndItalic) {
  std::vector<ChemRun> runs;
  append_chem_run(runs, "", 0, -1);
  EXPECT_TRUE(runs.empty());
  append_chem_run(runs, "a", 0, -1);
  append_chem_run(runs, "b", 0, -1);
  append_chem_run(runs, "c", 0, 1);
  append_chem_run(runs, "d", 1, 1);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "ab");
  EXPECT_EQ(runs[0].size, 1.0f);
  EXPECT_EQ(runs[0].bold, -1);
}

TEST(ChemLabelRuns, SplitIntoLines) {
  EXPECT_EQ(split_runs_into_lines({}).size(), 1u);
  ChemRun r;
  r.text = "ab\n";
  r.script = 1;
  auto lines = split_runs_into_lines({r});
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].size(), 1u);
  EXPECT_EQ(lines[0][0].text, "ab");
  EXPECT_EQ(lines[0][0].script, 1);
  EXPECT_TRUE(lines[1].empty());

  ChemRun a, b;
  a.text = "x\n\ny";
  b.text = "z";
  b.bold = 1;
  lines = split_runs_into_lines({a, b});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[1].empty());
  ASSERT_EQ(lines[2].size(), 2u);  // parts are not merged
  EXPECT_EQ(lines[2][1].bold, 1);
}

// A line's piece holds its own bytes, not a copy of the run it was cut from, so
// that a text of many short lines costs memory in proportion to its length.
TEST(ChemLabelRuns, LinePiecesHoldOnlyTheirOwnBytes) {
  for (const char* line : {"W", "CH3", "\\b{W}", "x^2 y"}) {
    std::string text;
    for (int i = 0; i < 4000; ++i) text += std::string(line) + "\n";
    for (bool chem : {true, false}) {
      SCOPED_TRACE(std::string(line) + (chem ? " chemical" : " plain"));
      const std::vector<std::vector<ChemRun>> lines = split_runs_into_lines(styled_text_runs(text, chem));
      ASSERT_EQ(lines.size(), 4001u);
      size_t held = 0, bytes = 0, pieces = 0;
      for (const std::vector<ChemRun>& l : lines)
        for (const ChemRun& r : l) {
          held += r.text.capacity();
          bytes += r.text.size();
          ++pieces;
        }
      EXPECT_LE(held, bytes + 16 * pieces);  // at most the short-string room beside the bytes
    }
  }
}

}  // namespace
}  // namespace quorvane
