/*
 * Checks how style values given in page units become the units of a Style, where lengths count
 * against its bond length. The commands act on collected targets and return how many they changed.
 * Here the target is the editor's working Style, because no structure has been placed. A change
 * also raises the sheet counter and drops cached label texts.
 */
#include "app/style_values.h"

#include <gtest/gtest.h>

#include "support/test_app.h"
#include "workspace/sheets/style_targets.h"

namespace {

class StyleValuesTest : public ::testing::Test {
 protected:
  // The commands act on the working structure while the selection touches it.
  void SetUp() override {
    app->editor.graph.add_atom(6);
    app->selection.current_atom = 0;
    target.bond_length = 40;
  }
  std::unique_ptr<qvtest::TestApp> app = std::make_unique<qvtest::TestApp>();
  // Refers into app, so it must stay declared after it: members are initialised in that order.
  quorvane::Style& target = app->editor.style;
};

}  // namespace

TEST_F(StyleValuesTest, PageValuesConvertByBondLengthAndScale) {
  app->caches.label_text_cache.valid = true;
  app->caches.label_text_cache.texts[3] = "OH";
  EXPECT_EQ(apply_bond_spacing(*app, false, 18), 1);
  // Spacing is a percentage of the bond length: 18 % of 40 is 7.2, for all three gaps.
  EXPECT_FLOAT_EQ(target.double_bond_gap, 7.2f);
  EXPECT_FLOAT_EQ(target.triple_bond_gap, 7.2f);
  EXPECT_FLOAT_EQ(target.inner_bond_gap, 7.2f);
  EXPECT_EQ(app->sheet_change_counter, 1u);
  EXPECT_FALSE(app->caches.label_text_cache.valid);
  EXPECT_TRUE(app->caches.label_text_cache.texts.empty());

  apply_label_size(*app, false, 10);
  // 10 pt are 3.528 mm; divided by the 5.08 mm of a bond and multiplied by its 40 units, that
  // makes 27.78.
  EXPECT_NEAR(target.font_size, 10 * 0.35277778f / 5.08f * 40, 1e-3f);
  EXPECT_NEAR(target.font_size, 27.78f, 0.01f);
  apply_margin_width(*app, false, 1.6f);
  // The margin is stored relative to the font size, 1.6 / 10 = 0.16, so the label size has to be
  // applied before it.
  EXPECT_NEAR(target.label_margin, 0.16f, 1e-5f);
  apply_hash_spacing(*app, false, 2.5f);
  EXPECT_NEAR(target.hash_spacing, 6.944f, 1e-3f);
  apply_inner_width(*app, false, 0.6f);
  EXPECT_NEAR(target.inner_bond_width, 1.6667f, 1e-3f);
  apply_inner_length(*app, false, 0.8f);
  EXPECT_FLOAT_EQ(target.inner_bond_length_ratio, 0.8f);
}

TEST_F(StyleValuesTest, StyleSheetsApplyTheirSetValues) {
  StyleSheetSettings sheet;
  sheet.bond_length = 14.4f;
  sheet.bold_width = 2;
  sheet.label_face = 2;
  target.bond_width = 3;
  target.inner_bond_width = 1;
  target.label_bold = true;
  EXPECT_EQ(apply_style_sheet(*app, false, sheet), 1);
  EXPECT_EQ(target.bond_width, 3);  // a line width of 0 leaves it
  EXPECT_EQ(target.inner_bond_width, 0);
  // Sheet lengths are scaled by 40 / 14.4, the target's bond length over the sheet's own; the
  // wedge is 1.5 times the bold width, which gives 8.33.
  EXPECT_NEAR(target.wedge_width, 2 * 1.5f * 40 / 14.4f, 1e-4f);
  EXPECT_FALSE(target.label_bold);
  EXPECT_TRUE(target.label_italic);

  sheet.line_width = 0.6f;
  sheet.bond_spacing = 18;
  sheet.label_size = 10;
  sheet.margin_width = 1.6f;
  sheet.label_font = "Arial";
  target.bond_length = 0.5f;  // not above 1: the sheet's values count against 40
  apply_style_sheet(*app, false, sheet);
  EXPECT_NEAR(target.bond_width, 0.6f * 40 / 14.4f, 1e-4f);
  EXPECT_NEAR(target.double_bond_gap, 7.2f, 1e-4f);
  EXPECT_NEAR(target.font_size, 10 * 40 / 14.4f, 1e-3f);
  EXPECT_NEAR(target.label_margin, 0.16f, 1e-6f);
  EXPECT_EQ(target.font_family, "Arial");
}

TEST_F(StyleValuesTest, ASheetWithoutBondLengthOrATargetChangesNothing) {
  const quorvane::Style before = target;
  StyleSheetSettings sheet;
  sheet.line_width = 1;
  sheet.label_face = 3;
  // The sheet's bond length is the divisor, so zero or less refuses the whole sheet, including the
  // label face, which needs no scaling.
  for (float bad : {0.0f, -2.0f}) {
    sheet.bond_length = bad;
    EXPECT_EQ(apply_style_sheet(*app, false, sheet), 0);
    EXPECT_EQ(target, before);
  }
  // With nothing selected the working Style (what is drawn next) is the target.
  app->selection.clear();
  EXPECT_EQ(apply_label_size(*app, false, 12), 1);
  // The counter is 1 after this single change, so the two refused sheets did not raise it.
  EXPECT_EQ(app->sheet_change_counter, 1u);
}

TEST(StyleTargets, WithoutAPlacedStructureTheWorkingStyleIsTheTarget) {
  auto app = std::make_unique<qvtest::TestApp>();
  ASSERT_EQ(collect_style_targets(*app, false).size(), 1u);
  app->editor.graph.add_atom(6);
  app->selection.current_atom = 0;
  const std::vector<StyleTarget> t = collect_style_targets(*app, false);
  ASSERT_EQ(t.size(), 1u);
  // Compares addresses: the target must be the editor's own Style, since edits to a copy would be
  // lost.
  EXPECT_EQ(t[0].style, &app->editor.style);
  EXPECT_FLOAT_EQ(t[0].scale, 5.08f);
}
