#include "reaction/reaction_cleanup.h"

#include <gtest/gtest.h>

#include <map>

#include "depict/object_bounds.h"
#include "reaction_sheet.h"

namespace quorvane {
namespace {

using testing::SheetBuilder;

CleanUpReport clean(const Sheet& s) {
  const auto arrows = sheet_arrows(s);
  return clean_up_reactions(s, arrows, perceive_reactions(s, arrows), 3);
}

// The box of each species after the report: its atoms' box moved by its move.
std::map<int32_t, std::array<float, 4>> moved_boxes(const Sheet& s, const CleanUpReport& r) {
  std::map<int32_t, std::array<float, 4>> out;
  for (const ReactionSpecies& sp : collect_sheet_species(s)) out[sp.fragment_id] = sp.box;
  for (const SpeciesMove& m : r.species_moves) {
    auto& b = out[m.fragment_id];
    b = {b[0] + m.dx, b[1] + m.dy, b[2] + m.dx, b[3] + m.dy};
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
  for (int32_t id : {A, B, C}) EXPECT_NEAR(boxes.at(id)[1], 50, 1e-4);  // zero-height boxes on the line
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
  EXPECT_NEAR(boxes.at(C)[1], second.y1, 1e-4);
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
