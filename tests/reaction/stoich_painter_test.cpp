/*
 * Checks how a stoichiometry table is laid out, drawn and formatted, without a real canvas. A
 * recording painter stands in for the drawing target: it counts rectangles and lines, keeps the
 * drawn texts with position, size and colour, and measures text by a fixed rule, so expected
 * positions can be computed by hand. Layout sizes and cell texts are tested directly, while the
 * painting tests run paint_table or paint_formula and then search the recorded texts.
 */
#include "reaction/stoich_painter.h"

#include <gtest/gtest.h>

namespace quorvane::stoichtab {
namespace {

// Records the calls in table colours (red lowest); every character is 1 mm wide
// per mm of font size times 0.5. Strokes in the cell-frame colour are frames.
struct RecordingPainter : ObjectPainter {
  struct Text {
    float x, y, size;
    uint32_t colour;
    std::string text;
  };
  int fills = 0, strokes = 0, lines = 0, frames = 0;
  std::vector<Text> texts;
  std::vector<TableCell> hit_boxes;
  // Swaps the red and blue bytes and keeps alpha and green, so 0xFF112233 becomes 0xFF332211 and
  // can be compared with the table's colour constants.
  static uint32_t table_colour(uint32_t argb) {
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
  }
  void polyline(const std::vector<VecPt>&, float, uint32_t) override {}
  void line(VecPt, VecPt, float, uint32_t) override { ++lines; }
  void fill_triangle(VecPt, VecPt, VecPt, uint32_t) override {}
  void fill_circle(VecPt, float, uint32_t) override {}
  void fill_convex(const std::vector<VecPt>&, uint32_t) override {}
  void circle(VecPt, float, float, uint32_t) override {}
  void ellipse(VecPt, float, float, float, float, uint32_t, bool) override {}
  void arc(VecPt, float, float, float, float, float, float, uint32_t) override {}
  void fill_polygon(const std::vector<VecPt>&, uint32_t) override {}
  void fill_rect(VecPt, VecPt, float, uint32_t) override { ++fills; }
  void stroke_rect(VecPt, VecPt, float, float, uint32_t colour) override {
    ++(table_colour(colour) == kCellFrameColour ? frames : strokes);
  }
  // Width follows the byte count: four characters at size 2 measure 4 mm. The expected text
  // positions below rest on this rule.
  float text_width(const std::string& t, float size) override { return 0.5f * size * float(t.size()); }
  void text(VecPt at, float size, uint32_t colour, const std::string& t) override {
    texts.push_back({at.x, at.y, size, table_colour(colour), t});
  }
  // Returns the first exact match in drawing order, or null; the pointer holds only until another
  // text is recorded.
  const Text* find(const std::string& t) const {
    for (const Text& x : texts)
      if (x.text == t) return &x;
    return nullptr;
  }
};

// The canvas's style: the editable cells framed.
constexpr TableStyle kFramed{0, false, true};

// Each row has a mass of 46.07, so a sample of 46.07 mg is 1 mmol.
PlacedStoichTable table_of(std::vector<uint8_t> roles) {
  PlacedStoichTable t;
  t.x = 10, t.y = 20;
  for (uint8_t r : roles) {
    StoichEntry e;
    e.role = r;
    e.formula = "C2H6O";
    e.average_mass = 46.07;
    t.rows.push_back(e);
  }
  return t;
}

TEST(StoichLayout, SizesOfBothArrangements) {
  const PlacedStoichTable three = table_of({0, 1, 2});
  TableLayout rows0 = layout_table({0, false}, three);
  EXPECT_FLOAT_EQ(rows0.in_width, 94);
  EXPECT_FLOAT_EQ(rows0.out_width, 122);
  // The wider section sets the width, plus 4.8 mm: 122 + 4.8 here, and 148 + 4.8 with the default
  // style below, where the input section is the wider one.
  EXPECT_FLOAT_EQ(rows0.width, 126.8f);
  EXPECT_FLOAT_EQ(rows0.height, 50.4f);
  EXPECT_EQ(visible_columns(0, false), (std::vector<int>{0, 1, 3, 4, 5, 10, 11}));
  const TableLayout rows191 = layout_table({}, three);
  EXPECT_FLOAT_EQ(rows191.in_width, 148);
  EXPECT_FLOAT_EQ(rows191.out_width, 143);
  EXPECT_FLOAT_EQ(rows191.width, 152.8f);
  PlacedStoichTable solvent = three;
  solvent.solvent = 5;
  EXPECT_FLOAT_EQ(layout_table({0, false}, solvent).height, 54.8f);

  const TableLayout products = layout_table({0, true}, table_of({2, 2}));
  EXPECT_FLOAT_EQ(products.out_offset, 0);
  EXPECT_FLOAT_EQ(products.in_width, 0);
  EXPECT_FLOAT_EQ(products.out_width, std::max(8 * 3.2f * 0.52f, 30.0f) + 21.6f);
  EXPECT_FLOAT_EQ(products.height, 4.8f * 9 + 13.6f);
  const TableLayout both = layout_table({0, true}, three);
  EXPECT_FLOAT_EQ(both.section_x[0], 19.8f);
  EXPECT_FLOAT_EQ(both.section_x[1], 19.8f + 18 * 3.2f * 0.52f + 3.4f);
  EXPECT_FLOAT_EQ(both.out_offset, both.in_width + 5);
}

TEST(StoichPainting, NothingWithoutRowsAndTheCellsWithRows) {
  RecordingPainter empty;
  paint_table(PlacedStoichTable{}, {}, empty, {});
  EXPECT_EQ(empty.fills + empty.strokes + empty.lines + int(empty.texts.size()), 0);

  PlacedStoichTable t = table_of({0, 2});
  // 92.14 mg / 46.07 = 2 mmol, and as the one row with a sample it becomes limiting.
  t.rows[0].sample_mg = 92.14;
  RecordingPainter p;
  paint_table(t, kFramed, p, {}, &p.hit_boxes);
  EXPECT_EQ(p.strokes, 1);
  ASSERT_NE(p.find("Starting materials"), nullptr);
  EXPECT_EQ(p.find("Starting materials")->colour, colours::kHighlight);
  EXPECT_EQ(p.find("Reagents"), nullptr);
  ASSERT_NE(p.find("92.1"), nullptr);                 // sample mg
  EXPECT_EQ(p.find("2.000")->colour, colours::kHighlight);  // actual mmol
  EXPECT_EQ(p.find("Yes")->colour, colours::kHighlight);    // the auto-picked limiting row
  // One box per visible cell: seven columns for the starting material, as listed for mask 0 in the
  // layout test, and nine for the product.
  EXPECT_EQ(p.hit_boxes.size(), 7u + 9u);
  EXPECT_EQ(p.frames, 3 + 2);  // lim., equiv and sample mg; equiv and recv mg
  // "mmol" header right-aligned in its 12 mm column.
  const RecordingPainter::Text* mmol = nullptr;
  for (const auto& x : p.texts)
    if (x.text == "mmol" && !mmol) mmol = &x;
  ASSERT_NE(mmol, nullptr);
  // The table's x of 10, a 2.4 mm margin and the five columns before mmol put the left edge at
  // 80.4. The text ends 1.2 mm short of the column's right edge at 92.4, so it starts at about
  // 86.56.
  const float mmol_left = 12.4f + 22 + 12 + 9 + 10 + 15;
  EXPECT_FLOAT_EQ(mmol->x, mmol_left + 12 - 1.2f - 0.5f * 2.322f * 4);
}

TEST(StoichPainting, LimitingTextsAndSolventLine) {
  PlacedStoichTable t = table_of({0, 0, 1});
  t.rows[0].limiting = LimitingMode::Forced;  // forced but without an amount
  t.rows[1].sample_mg = 46.07;                 // the auto-picked one
  t.rows[2].limiting = LimitingMode::Solvent;
  t.rows[2].volume_ml = 10;
  t.rows[2].label = "THF";
  RecordingPainter p;
  paint_table(t, {0, false}, p, {});
  std::vector<uint32_t> yes;
  for (const auto& x : p.texts)
    if (x.text == "Yes") yes.push_back(x.colour);
  // Comparing the whole list also fixes the count and the row order: the forced row shows Yes in
  // the derived colour, the row that really limits in the highlight colour.
  EXPECT_EQ(yes, (std::vector<uint32_t>{colours::kDerived, colours::kHighlight}));
  ASSERT_NE(p.find("solvent"), nullptr);
  ASSERT_NE(p.find("Solvent: THF   10.00 mL total reaction volume"), nullptr);
}

TEST(StoichPainting, FormulaRunsAndShrinking) {
  RecordingPainter p;
  TablePen pen(p, {});
  const float w = paint_formula(pen, 0, 0, 2, 0, "C12H22O11", true);
  ASSERT_EQ(p.texts.size(), 6u);
  EXPECT_EQ(p.texts[1].text, "12");
  EXPECT_FLOAT_EQ(p.texts[1].size, 2 * 0.76f);
  EXPECT_FLOAT_EQ(p.texts[1].y, 0.26f * 2);
  // H starts after a 1 mm C and two digits of 0.76 mm each, at 2.52; the whole formula is 3 + 4.56
  // = 7.56 mm wide.
  EXPECT_FLOAT_EQ(p.texts[2].x, 1 + 2 * 0.76f);
  EXPECT_FLOAT_EQ(w, 3 * 1 + 6 * 0.76f);
  RecordingPainter lead;
  TablePen lead_pen(lead, {});
  // A number in front of the formula is a coefficient, so it keeps the full size instead of
  // becoming a subscript.
  paint_formula(lead_pen, 0, 0, 2, 0, "2 HCl", true);
  EXPECT_EQ(lead.texts[0].text, "2");
  EXPECT_FLOAT_EQ(lead.texts[0].size, 2);

  PlacedStoichTable t = table_of({0});
  // Forty characters at size 2.7 would take 54 mm, and at 70 % still 37.8 mm, so shrinking stops
  // at its floor of 1.89 instead of going on until the text fits.
  t.rows[0].label = std::string(40, 'C');  // far wider than the 13.8 mm column
  RecordingPainter col;
  paint_table(t, {0, true}, col, {});
  float smallest = 10;
  for (const auto& x : col.texts)
    if (x.text[0] == 'C') smallest = std::min(smallest, x.size);
  EXPECT_FLOAT_EQ(smallest, 2.7f * 0.7f);
}

TEST(StoichPainting, StoredStyle) {
  // A new table falls back to mask 191 and the row arrangement; a stored layout of 1 or 0 decides
  // the arrangement itself.
  PlacedStoichTable t;
  EXPECT_EQ(stored_table_style(t).column_mask, 191u);
  EXPECT_FALSE(stored_table_style(t).columns_layout);
  t.view_columns = 3, t.view_layout = 1;
  EXPECT_EQ(stored_table_style(t).column_mask, 3u);
  EXPECT_TRUE(stored_table_style(t).columns_layout);
  t.view_layout = 0;
  EXPECT_FALSE(stored_table_style(t).columns_layout);
}

TEST(StoichCellTexts, FormatsAndColours) {
  StoichEntry e;
  e.average_mass = 46.0684, e.exact_mass = 46.0419, e.equiv = 1.5;
  StoichEntryResult r;
  EXPECT_EQ(reactant_cell_text(e, r, 1).text, "46.07");
  EXPECT_EQ(reactant_cell_text(e, r, 2).text, "46.0419");
  EXPECT_EQ(reactant_cell_text(e, r, 4).text, "1.50");
  EXPECT_EQ(reactant_cell_text(e, r, 5).text, "-");
  EXPECT_FALSE(reactant_cell_text(e, r, 3).numeric);
  // With no sample entered, column 5 shows the amount to weigh in place of the dash, 56.78 as
  // 56.8.
  r.has_plan = true, r.planned_mmol = 1.23456, r.has_weigh = true, r.weigh_mg = 56.78;
  EXPECT_EQ(reactant_cell_text(e, r, 10).text, "1.235");
  EXPECT_EQ(reactant_cell_text(e, r, 10).colour, colours::kDerived);
  EXPECT_EQ(reactant_cell_text(e, r, 5).text, "56.8");
  // The actual equivalent, once known, is shown in place of the entered 1.50.
  r.has_actual_equiv = true, r.actual_equiv = 2;
  EXPECT_EQ(reactant_cell_text(e, r, 4).text, "2.00");
  EXPECT_EQ(product_cell_text(e, r, 11).text, "-");
  r.has_yield = true, r.yield_pct = 80;
  EXPECT_EQ(product_cell_text(e, r, 11).text, "80.0");
  // An unknown column gives an empty text, unlike the dash of a known column without a value.
  EXPECT_EQ(product_cell_text(e, r, 20).text, "");
}

}  // namespace
}  // namespace quorvane::stoichtab
