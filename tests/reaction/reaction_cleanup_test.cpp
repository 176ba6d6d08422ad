#include "reaction/reaction_cleanup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "depict/drawn_bounds.h"
#include "depict/object_bounds.h"
#include "layout2d/coordgen_layout.h"
#include "reaction_sheet.h"

namespace quorvane {
namespace {

using testing::SheetBuilder;

CleanUpReport clean(const Sheet& s) {
  const auto arrows = sheet_arrows(s);
  return clean_up_reactions(s, arrows, perceive_reactions(s, arrows), 3);
}

// The sheet with the report applied (structures of one species each, moved whole).
Sheet applied(Sheet s, const CleanUpReport& r, const std::vector<PlacedArrow>& arrows) {
  for (const SpeciesMove& m : r.species_moves) {
    PlacedFragment& f = *s.object_by_id(m.fragment_id)->as_fragment();
    f.x += m.dx, f.y += m.dy;
  }
  for (const ObjectMove& m : r.object_moves) {
    SheetObject& o = *s.object_by_id(m.object_id);
    if (PlacedText* t = o.get_if<PlacedText>()) t->x += m.dx, t->y += m.dy;
    if (PlacedGraphic* g = o.get_if<PlacedGraphic>()) g->x += m.dx, g->y += m.dy;
  }
  for (const ArrowUpdate& u : r.arrow_updates) {
    PlacedArrow& a = s.object_by_id(arrows[size_t(u.arrow_index)].id)->get<PlacedArrow>();
    a.x1 = u.arrow.x1, a.y1 = u.arrow.y1, a.x2 = u.arrow.x2, a.y2 = u.arrow.y2, a.cx = u.arrow.cx, a.cy = u.arrow.cy;
  }
  return s;
}

// The drawn box (bonds and labels) of each structure after the report.
std::map<int32_t, std::array<float, 4>> moved_boxes(const Sheet& s, const CleanUpReport& r) {
  const Sheet after = applied(s, r, sheet_arrows(s));
  std::map<int32_t, std::array<float, 4>> out;
  for (const SheetObject& o : after.objects)
    if (o.as_fragment()) {
      const ObjectBounds b = drawn_object_bounds(&o);
      out[o.id()] = {b.x0, b.y0, b.x1, b.y1};
    }
  return out;
}

std::array<float, 4> object_box(const Sheet& s, const CleanUpReport& r, int32_t id) {
  const ObjectBounds b = sheet_object_bounds(s.object_by_id(id), nullptr);
  float dx = 0, dy = 0;
  for (const ObjectMove& m : r.object_moves)
    if (m.object_id == id) dx = m.dx, dy = m.dy;
  return {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy};
}

TEST(ReactionCleanUp, OneStepInARowOnTheShaftLine) {
  SheetBuilder b;
  const int32_t A = b.molecule("CCO", 0, 48, 8);
  const int32_t plus = b.text("+", 30, 49);
  const int32_t B = b.molecule("CC=O", 40, 53, 6);
  b.arrow(60, 50, 90, 50);
  const int32_t C = b.molecule("CC(=O)O", 110, 55, 10);
  const CleanUpReport r = clean(b.sheet);
  EXPECT_EQ(r.laid_out, 1);
  const auto boxes = moved_boxes(b.sheet, r);
  const auto pb = object_box(b.sheet, r, plus);
  const float plus_w = pb[2] - pb[0];
  EXPECT_NEAR(boxes.at(B)[2], 60 - 3, 1e-4);
  EXPECT_NEAR(boxes.at(A)[2], boxes.at(B)[0] - 3 - plus_w - 3, 1e-4);
  EXPECT_NEAR((pb[0] + pb[2]) / 2, (boxes.at(A)[2] + boxes.at(B)[0]) / 2, 1e-4);
  for (int32_t id : {A, B, C}) EXPECT_NEAR((boxes.at(id)[1] + boxes.at(id)[3]) / 2, 50, 1e-4);  // on the line
  EXPECT_NEAR((pb[1] + pb[3]) / 2, 50, 1e-4);
  EXPECT_NEAR(boxes.at(C)[0], 90 + 3, 1e-4);
  ASSERT_EQ(r.arrow_updates.size(), 1u);
  EXPECT_FLOAT_EQ(r.arrow_updates[0].arrow.x1, 60);
  EXPECT_FLOAT_EQ(r.arrow_updates[0].arrow.x2, 90);
}

TEST(ReactionCleanUp, MultiStepSchemesComeOutAsOneRow) {
  SheetBuilder b;
  b.molecule("CCO", 0, 50, 8);
  b.arrow(15, 50, 40, 50);
  const int32_t B = b.molecule("CC=O", 45, 50, 6);
  b.arrow(58, 53, 83, 53);  // the second step, drawn a little lower and further right
  const int32_t C = b.molecule("CC(=O)O", 95, 54, 10);
  const CleanUpReport r = clean(b.sheet);
  EXPECT_EQ(r.laid_out, 2);
  const auto boxes = moved_boxes(b.sheet, r);
  ASSERT_EQ(r.arrow_updates.size(), 2u);
  const PlacedArrow& second = r.arrow_updates[1].arrow;
  EXPECT_NEAR(second.x1, boxes.at(B)[2] + 3, 1e-4);
  EXPECT_NEAR(second.y1, (boxes.at(B)[1] + boxes.at(B)[3]) / 2, 1e-4);
  EXPECT_NEAR(boxes.at(C)[0], second.x2 + 3, 1e-4);
  EXPECT_NEAR((boxes.at(C)[1] + boxes.at(C)[3]) / 2, second.y1, 1e-4);
}

// Acetic acid + ethanol -> ethyl acetate laid out as the editor draws them
// (5.08 mm bonds), the labels of their oxygens at the ends: the gaps are between
// what is drawn, so no label runs into the "+", the next molecule or the arrow.
TEST(ReactionCleanUp, TheGapsAreBetweenTheDrawnLabels) {
  SheetBuilder b;
  auto laid_out = [&](const char* smiles, float x, float y) {
    const int32_t id = b.molecule(smiles, x, y);
    PlacedFragment& f = b.fragment(id);
    layout_2d(f.graph, 1.0f);
    f.scale = 5.08f;
    return id;
  };
  const int32_t A = laid_out("CC(O)=O", 10, 60);
  const int32_t plus = b.text("+", 32, 60);
  const int32_t B = laid_out("OCC", 45, 60);
  b.arrow(62, 60, 92, 60);
  const int32_t C = laid_out("CCOC(C)=O", 115, 60);
  const int32_t reagent = b.text("H2SO4", 80, 52);
  const auto atoms_before = collect_sheet_species(b.sheet);
  const CleanUpReport r = clean(b.sheet);
  ASSERT_EQ(r.laid_out, 1);
  const auto boxes = moved_boxes(b.sheet, r);
  const auto pb = object_box(b.sheet, r, plus);
  const PlacedArrow& a = r.arrow_updates.at(0).arrow;
  // The "OH" of the acid reaches past its atoms' box.
  EXPECT_GT(boxes.at(A)[2] - boxes.at(A)[0], atoms_before[0].box[2] - atoms_before[0].box[0] + 1.5f);
  EXPECT_NEAR(boxes.at(B)[2], a.x1 - 3, 1e-3);
  EXPECT_NEAR(pb[0] - boxes.at(A)[2], 3, 1e-3);
  EXPECT_NEAR(boxes.at(B)[0] - pb[2], 3, 1e-3);
  EXPECT_NEAR(boxes.at(C)[0], a.x2 + 3, 1e-3);
  for (int32_t id : {A, B, C}) EXPECT_NEAR((boxes.at(id)[1] + boxes.at(id)[3]) / 2, 60, 1e-3) << id;
  // The reagent sits over the arrow after the first run, and a second run finds
  // nothing to move.
  const auto rb = object_box(b.sheet, r, reagent);
  EXPECT_NEAR((rb[0] + rb[2]) / 2, (a.x1 + a.x2) / 2, 1e-3);
  EXPECT_NEAR(rb[3], 60 - 3, 1e-3);
  const Sheet once = applied(b.sheet, r, sheet_arrows(b.sheet));
  const CleanUpReport again = clean(once);
  EXPECT_EQ(again.laid_out, 1);
  for (const SpeciesMove& m : again.species_moves) EXPECT_LT(std::hypot(m.dx, m.dy), 1e-3) << m.fragment_id;
  for (const ObjectMove& m : again.object_moves) EXPECT_LT(std::hypot(m.dx, m.dy), 1e-3) << m.object_id;
}

TEST(ReactionCleanUp, ReagentsStackAndLengthenTheArrow) {
  SheetBuilder b;
  b.molecule("CCO", 0, 50, 8);
  b.arrow(20, 50, 40, 50);
  b.molecule("CC=O", 50, 50, 6);
  const int32_t near = b.text("NaH, THF, DMF, then water", 30, 45, 8);
  const int32_t far = b.text("rt", 30, 40, 8);
  const CleanUpReport r = clean(b.sheet);
  const auto nb = object_box(b.sheet, r, near), fb = object_box(b.sheet, r, far);
  const float width = nb[2] - nb[0];
  ASSERT_EQ(r.arrow_updates.size(), 1u);
  const PlacedArrow& a = r.arrow_updates[0].arrow;
  EXPECT_NEAR(a.x2 - a.x1, width + 6, 1e-3);
  EXPECT_NEAR(nb[3], 50 - 3, 1e-3);
  EXPECT_NEAR(fb[3], nb[1] - 0.9f, 1e-3);
  EXPECT_NEAR((nb[0] + nb[2]) / 2, (a.x1 + a.x2) / 2, 1e-3);

  SheetBuilder shorter;
  shorter.molecule("CCO", 0, 50, 8);
  shorter.arrow(20, 50, 60, 50);
  shorter.molecule("CC=O", 70, 50, 6);
  shorter.text("rt", 40, 45, 8);
  const CleanUpReport s = clean(shorter.sheet);
  EXPECT_FLOAT_EQ(s.arrow_updates[0].arrow.x2 - s.arrow_updates[0].arrow.x1, 40);
}

// A label whose top edge a click put just above the arrow lies across the shaft:
// it is still the arrow's, on the side of its middle, and Clean Up stacks it clear
// of the line; one just under the line goes below.
TEST(ReactionCleanUp, ALabelAcrossTheShaftIsReadAndMovedClear) {
  SheetBuilder b;
  b.molecule("CCO", 0, 50, 8);
  b.arrow(20, 50, 45, 50);
  b.molecule("CC=O", 55, 50, 6);
  const int32_t over = b.text("MnO2", 32, 49.6f, 10);  // its middle 0.4 mm above the line
  const int32_t under = b.text("DCM", 32, 50.8f, 10);
  const int32_t close = b.text("rt", 42, 47.5f, 6);  // all of it just above the line, too close for a side
  const auto r = perceive_reactions(b.sheet, sheet_arrows(b.sheet));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].texts_above, (std::vector<int32_t>{over, close}));
  EXPECT_EQ(r[0].texts_below, std::vector<int32_t>{under});
  const CleanUpReport c = clean(b.sheet);
  EXPECT_NEAR(object_box(b.sheet, c, over)[3], 50 - 3, 1e-3);
  EXPECT_NEAR(object_box(b.sheet, c, under)[1], 50 + 3, 1e-3);
}

TEST(ReactionCleanUp, SurplusPlusSignsAndMultiTailedArrowsStay) {
  SheetBuilder b;
  b.molecule("CCO", 0, 50, 8);
  const int32_t p1 = b.text("+", 12, 50);
  b.molecule("CC=O", 20, 50, 6);
  b.arrow(35, 50, 60, 50);
  b.molecule("CC(=O)O", 70, 50, 10);
  const int32_t p2 = b.text("+", 84, 50), p3 = b.text("+", 90, 50);
  const CleanUpReport r = clean(b.sheet);
  std::map<int32_t, bool> moved;
  for (const ObjectMove& m : r.object_moves) moved[m.object_id] = true;
  EXPECT_TRUE(moved.count(p1));
  EXPECT_FALSE(moved.count(p2));
  EXPECT_FALSE(moved.count(p3));

  SheetBuilder tails;
  tails.molecule("CO", 0, 30);
  tails.molecule("CN", 0, 70);
  const int32_t arrow = tails.arrow(30, 50, 60, 50);
  tails.sheet.object_by_id(arrow)->get<PlacedArrow>().tails = {20, 30, 20, 70};
  tails.molecule("CNC", 65, 50);
  const CleanUpReport t = clean(tails.sheet);
  EXPECT_EQ(t.laid_out, 0);
  EXPECT_TRUE(t.species_moves.empty() && t.arrow_updates.empty());
}

}  // namespace
}  // namespace quorvane
