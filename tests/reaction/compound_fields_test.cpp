/*
 * Exercises the life of a [[key]] field in a sheet's texts: finding it, parsing its key, giving it
 * a number and putting that number into the text. Most cases go through two helpers, one that
 * numbers placed texts on a single sheet and renders them, and one that first stacks plain strings
 * down the page for it. Numbering has to come before rendering, because rendering only looks keys
 * up in the finished table and shows a question mark for one it lacks.
 */
#include "reaction/compound_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace quorvane;

namespace {

PlacedText text_at(float x, float y, std::string s) {
  PlacedText t;
  t.x = x;
  t.y = y;
  t.text = std::move(s);
  return t;
}

// One sheet of texts, numbered, then each text rendered.
std::vector<std::string> numbered(const std::vector<PlacedText>& texts, CompoundNumbering* out = nullptr) {
  // Results come back in the caller's order, so entry i belongs to texts[i] even when its position
  // gives it a later number.
  std::vector<Sheet> sheets(1);
  for (const PlacedText& t : texts) sheets[0].objects.emplace_back(t);
  CompoundNumbering table;
  renumber_compound_fields(sheets, table);
  std::vector<std::string> r;
  for (const PlacedText& t : texts) r.push_back(render_compound_fields(table, t.text));
  if (out) *out = table;
  return r;
}

// Texts read one after the other, top to bottom.
std::vector<std::string> in_order(const std::vector<std::string>& texts) {
  std::vector<PlacedText> placed;
  // With x fixed and y growing by 10, the order of the strings is also the reading order.
  for (size_t i = 0; i < texts.size(); ++i) placed.push_back(text_at(0, 10.0f * float(i), texts[i]));
  return numbered(placed);
}

}  // namespace

TEST(CompoundFields, FieldsAreFoundOnlyWhereTheirBracketsHoldAKey) {
  // An opening pair that meets another one before closing is dropped, so "[[x [[y]]" yields y
  // alone. A blank key, a line break inside or a missing close gives no field.
  struct Case {
    const char* text;
    std::vector<std::string> keys;
  } cases[] = {
      {"plain", {}},
      {"[[ ]]", {}},
      {"[[a\nb]]", {}},
      {"[[x [[y]]", {"y"}},
      {"see [[ ester ]] and [[acid]]", {"ester", "acid"}},
      {"[[open", {}},
      {"[[]]]]", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> keys;
    for (const CompoundField& f : find_compound_fields(c.text)) keys.push_back(f.key);
    EXPECT_EQ(keys, c.keys) << c.text;
    EXPECT_EQ(has_compound_fields(c.text), !c.keys.empty()) << c.text;
  }
  const std::vector<CompoundField> f = find_compound_fields("ab[[x]]cd");
  ASSERT_EQ(f.size(), 1u);
  // The range is half open: "[[x]]" fills offsets 2 to 6, so end is 7 and end - begin is its
  // length, 5.
  EXPECT_EQ(f[0].begin, 2u);
  EXPECT_EQ(f[0].end, 7u);
}

TEST(CompoundFields, KeysParseStylesSubKeysAndDirectives) {
  const FieldKey a = parse_field_key(" A: p ");
  EXPECT_EQ(a.style, "A");
  EXPECT_EQ(a.name, "p");
  const FieldKey s = parse_field_key("s.a.sub.dash");
  EXPECT_EQ(s.name, "s");
  EXPECT_EQ(s.sub_key, "a");
  // Only the first two dots split the key; a later one stays in the sub-style.
  EXPECT_EQ(s.sub_style, "sub.dash");
  EXPECT_EQ(parse_field_key("s.b").sub_style, "letter");
  const FieldKey d = parse_field_key("#start 5");
  EXPECT_TRUE(d.is_directive);
  EXPECT_EQ(d.name, "#start 5");
  EXPECT_EQ(parse_field_key("B:q").style, "");  // not a numbering style: part of the key
  EXPECT_EQ(parse_field_key("B:q").name, "B:q");
}

TEST(CompoundFields, ReadingOrderGivesTheNumbers) {
  EXPECT_EQ(in_order({"[[a]]", "[[b]] and [[a]]"}), (std::vector<std::string>{"1", "2 and 1"}));
  // y = 11 and 14 share a band: the left one comes first although it stands lower.
  EXPECT_EQ(numbered({text_at(50, 11, "[[p]]"), text_at(10, 14, "[[q]]")}),
            (std::vector<std::string>{"2", "1"}));
  // y = 14 and 16 are different bands: top first, whatever the x.
  EXPECT_EQ(numbered({text_at(50, 14, "[[p]]"), text_at(10, 16, "[[q]]")}),
            (std::vector<std::string>{"1", "2"}));
  // Numbers carry on from sheet to sheet, and a text without a position sorts last.
  std::vector<Sheet> sheets(2);
  // Added first but numbered second, which shows that the sort decides and not the order of
  // insertion.
  sheets[0].objects.emplace_back(text_at(0, std::numeric_limits<float>::quiet_NaN(), "[[late]]"));
  sheets[0].objects.emplace_back(text_at(0, 100, "[[first]]"));
  sheets[1].objects.emplace_back(text_at(0, 0, "[[second]] [[first]]"));
  CompoundNumbering t;
  renumber_compound_fields(sheets, t);
  EXPECT_EQ(compound_number(t, "first"), 1);
  EXPECT_EQ(compound_number(t, "late"), 2);
  EXPECT_EQ(compound_number(t, "second"), 3);
  EXPECT_EQ(compound_number(t, "never"), 0);
  EXPECT_EQ(t.order, (std::vector<std::string>{"first", "late", "second"}));
}

TEST(CompoundFields, DirectivesSetTheTemplateAndTheStart) {
  // Directives leave nothing in the text but keep the spaces around them, hence "  1" after two
  // refused starts, 0 and abc, which leave the count at 1.
  struct Case {
    std::vector<std::string> texts;
    std::vector<std::string> shown;
  } cases[] = {
      {{"[[#start 5]]", "[[x]]", "[[y]]"}, {"", "5", "6"}},
      {{"[[#start 0]] [[#start abc]] [[x]]"}, {"  1"}},
      {{"[[#format ({n})]]", "[[y]]"}, {"", "(1)"}},
      {{"[[#format ({n})]][[#format compound]] [[y]]"}, {" 1"}},
      {{"[[#format ({n})]] [[A:p]]"}, {" A"}},  // a styled series keeps its plain template
      {{"[[#other]]x"}, {"x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(in_order(c.texts), c.shown) << c.texts[0];
}

TEST(CompoundFields, StylesAndSubLabels) {
  EXPECT_EQ(in_order({"[[A:p]] [[A:q]] [[p]] [[I:p]] [[i:r]] [[a:z]]"}),
            (std::vector<std::string>{"A B 1 I i a"}));
  // Sub-keys take their place by first appearance under the parent, not by their spelling: zz
  // comes after a, b and c, so it shows as d.
  EXPECT_EQ(in_order({"[[s]]", "[[s.a]] [[s.b]] [[s.b.num]] [[s.a.dash]]", "[[s.c]] [[s.zz]]"}),
            (std::vector<std::string>{"1", "1a 1b 1.2 1-1", "1c 1d"}));
  CompoundNumbering other;  // a table built elsewhere never saw the keys
  EXPECT_EQ(render_compound_fields(other, "see [[s]]"), "see ?");
  // Collecting a sub-key also numbers its parent, so s.q gets the 1 of s and a question mark for
  // the unseen q.
  collect_compound_fields(other, "[[s.a]]");
  EXPECT_EQ(render_compound_fields(other, "[[s.q]]"), "1?");
}

TEST(CompoundFields, LettersAndNumerals) {
  // Letters count without a zero digit: 26 is Z, 27 starts again at AA, and 702 = 26 * 26 + 26 is
  // ZZ, the last label of two letters.
  const std::pair<int, const char*> letters[] = {{0, ""}, {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"},
                                                 {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {-3, ""}};
  for (const auto& [n, s] : letters) EXPECT_EQ(alpha_label(n, true), s) << n;
  EXPECT_EQ(alpha_label(27, false), "aa");
  // Numerals cover 1 to 3999 (1994 is M, CM, XC, IV); outside that range the plain decimal digits
  // are shown.
  const std::pair<int, const char*> numerals[] = {{1, "I"}, {4, "IV"}, {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"},
                                                  {4000, "4000"}, {0, "0"}, {-2, "-2"}};
  for (const auto& [n, s] : numerals) EXPECT_EQ(roman_numeral(n), s) << n;
}
