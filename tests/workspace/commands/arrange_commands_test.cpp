#include "workspace/commands/arrange_commands.h"

#include <gtest/gtest.h>

#include "depict/object_bounds.h"
#include "workspace/command_fixtures.h"
#include "workspace/sheets/placement.h"

using qvtest::add_point_atom;
using qvtest::add_stick;
using qvtest::add_text;
using qvtest::next_frame;

namespace {

struct Sheet1 {
  qvtest::TestApp app;
  Sheet1() {
    qvtest::set_working_structure(app, quorvane::MoleculeGraph{}, 0, 0, 1);
    app.undo_stack.clear();
    next_frame(app);
  }
  quorvane::AtomRecord& atom(int32_t a) { return app.editor.graph.atoms[size_t(a)]; }
};

}  // namespace

TEST(ArrangeCommands, AlignDistributeAndGridMessages) {
  Sheet1 s;
  const int32_t b1 = add_stick(s.app, 0, 0, 10, 0);
  s.app.selection.bonds.insert(b1);
  cmd_align(s.app, 0);
  EXPECT_EQ(s.app.status_text, "align: select two or more molecules");
  cmd_grid(s.app, 0, 6);
  EXPECT_EQ(s.app.status_text, "grid: select two or more molecules");
  const int32_t b2 = add_stick(s.app, 0, 30, 4, 30);
  s.app.selection.bonds.insert(b2);
  cmd_distribute(s.app, 0);
  EXPECT_EQ(s.app.status_text, "distribute: select three or more molecules");
  cmd_align(s.app, 0);  // left edges already equal
  EXPECT_EQ(s.app.status_text, "align: already aligned");
  EXPECT_TRUE(s.app.undo_stack.empty());

  // Right edges: the short stick moves 6 mm as one molecule, counted once.
  cmd_align(s.app, 2);
  EXPECT_EQ(s.app.status_text, "aligned 1 object(s)");
  EXPECT_EQ(s.app.undo_stack.size(), 1u);
  EXPECT_FLOAT_EQ(s.atom(2).x, 6);
  EXPECT_FLOAT_EQ(s.atom(3).x, 10);
  EXPECT_FLOAT_EQ(s.atom(0).x, 0);
  // The sheet copy is current.
  EXPECT_FLOAT_EQ(active_fragment(s.app)->graph.atoms[3].x, 10);
}

TEST(ArrangeCommands, MoleculesMoveByPlacementScale) {
  qvtest::TestApp app;
  qvtest::set_working_structure(app, quorvane::MoleculeGraph{}, 100, 50, 2);
  next_frame(app);
  const int32_t a = add_point_atom(app, 0, 0), b = add_point_atom(app, 5, 3);
  app.selection.atoms.insert(a);
  app.selection.atoms.insert(b);
  const int32_t t = add_text(app, 150, 80);
  app.selection.objects.insert(t);
  cmd_align(app, 3);  // top edges: sheet y 50 (atom a) wins
  EXPECT_EQ(app.status_text, "aligned 2 object(s)");
  EXPECT_FLOAT_EQ(app.editor.graph.atoms[size_t(b)].y, 0);  // (56 - 50) / 2 in graph units moved up 3
  EXPECT_FLOAT_EQ(qvtest::text_by_id(app, t).y, 50);
  ASSERT_EQ(app.object_glides.size(), 1u);
  EXPECT_EQ(app.object_glides[0].id, t);
  EXPECT_FLOAT_EQ(app.object_glides[0].dy, -30);
}

TEST(ArrangeCommands, AGroupedArrowMovesOnce) {
  Sheet1 s;
  const int32_t t = add_text(s.app, 0, 30);
  quorvane::PlacedArrow a;
  a.x1 = 10, a.y1 = 0, a.x2 = 20, a.y2 = 0, a.cx = 15;
  a.group = 3;
  qvtest::text_by_id(s.app, t).group = 3;
  a.id = s.app.document.next_object_id++;
  s.app.document.current_sheet()->objects.emplace_back(a);
  s.app.selection.objects.insert(t);
  s.app.selection.arrows.insert(a.id);
  s.app.selection.objects.insert(add_text(s.app, 50, 10));
  cmd_align(s.app, 0);
  const quorvane::PlacedArrow& moved = s.app.document.current_sheet()->object_by_id(a.id)->get<quorvane::PlacedArrow>();
  EXPECT_FLOAT_EQ(moved.x1, 0);
  next_frame(s.app);
  cmd_flip_selection(s.app, false, false);
  EXPECT_NE(moved.y1, 0) << "flipped once, not twice back";
}

TEST(ArrangeCommands, ManyObjectsJumpInsteadOfGliding) {
  Sheet1 s;
  for (int i = 0; i < 305; ++i) s.app.selection.objects.insert(add_text(s.app, float(i), float(i)));
  cmd_align(s.app, 3);
  EXPECT_TRUE(s.app.object_glides.empty());
  for (const quorvane::SheetObject& o : s.app.document.current_sheet()->objects)
    if (const auto* t = o.get_if<quorvane::PlacedText>()) {
      EXPECT_FLOAT_EQ(t->y, 0);
    }
}

TEST(ArrangeCommands, GridKeepsACaptionUnderItsMolecule) {
  Sheet1 s;
  const int32_t bond = add_stick(s.app, 0, 0, 10, 0);
  s.app.selection.bonds.insert(bond);
  s.app.selection.objects.insert(add_text(s.app, 5, 3, "1"));
  cmd_grid(s.app, 0, 6);
  EXPECT_EQ(s.app.status_text, "grid: already in a grid");
}

TEST(ArrangeCommands, StackingOrder) {
  Sheet1 s;
  const int32_t t1 = add_text(s.app, 0, 0), t2 = add_text(s.app, 0, 0);
  qvtest::text_by_id(s.app, t2).z = 5;
  s.app.selection.objects.insert(t2);
  cmd_arrange(s.app, 0);
  EXPECT_EQ(s.app.status_text, "already there");
  EXPECT_TRUE(s.app.undo_stack.empty());
  s.app.selection.clear();
  s.app.selection.objects.insert(t1);
  cmd_arrange(s.app, 0);
  EXPECT_EQ(qvtest::text_by_id(s.app, t1).z, 6);
  EXPECT_EQ(s.app.undo_stack.size(), 1u);
  EXPECT_EQ(selected_object_count(s.app), 1);
}

TEST(ArrangeCommands, FlipMirrorsAboutTheCommonExtent) {
  Sheet1 s;
  const int32_t bond = add_stick(s.app, 0, 0, 10, 0);
  s.app.selection.bonds.insert(bond);
  const int32_t t = add_text(s.app, 30, 0);
  s.app.selection.objects.insert(t);
  const quorvane::ObjectBounds before =
      quorvane::sheet_object_bounds(s.app.document.current_sheet()->object_by_id(t), nullptr);
  cmd_flip_selection(s.app, true, false);
  // Extent [0, before.x1]; the text's box is reflected, the stick lands on the right.
  const float axis = before.x1 / 2;
  EXPECT_FLOAT_EQ(s.atom(0).x, 2 * axis);
  EXPECT_FLOAT_EQ(s.atom(1).x, 2 * axis - 10);
  const quorvane::ObjectBounds after =
      quorvane::sheet_object_bounds(s.app.document.current_sheet()->object_by_id(t), nullptr);
  EXPECT_NEAR(after.x0, 0, 1e-4);
  EXPECT_EQ(qvtest::text_by_id(s.app, t).text, "label");
  EXPECT_EQ(s.app.undo_stack.size(), 1u);
}

TEST(ArrangeCommands, CrossingBonds) {
  Sheet1 s;
  const int32_t b1 = add_stick(s.app, 0, 0, 10, 0);
  const int32_t b2 = add_stick(s.app, 5, -5, 5, 5);
  const int32_t far = add_stick(s.app, 50, 0, 60, 0);
  const int32_t joined = s.app.editor.graph.add_bond(1, 2);  // shares atoms with both
  EXPECT_TRUE(bonds_cross(s.app, b1, b2));
  EXPECT_FALSE(bonds_cross(s.app, b1, joined));
  // Collinear overlapping bonds do not cross; a touch at an end point does not.
  const int32_t col = add_stick(s.app, 2, 0, 12, 0);
  EXPECT_FALSE(bonds_cross(s.app, b1, col));
  const int32_t touch = add_stick(s.app, 10, -3, 10, 3);
  EXPECT_FALSE(bonds_cross(s.app, b1, touch));

  s.app.selection.bonds.insert(far);
  cmd_reorder_crossing_bond(s.app, true, nullptr);
  EXPECT_EQ(s.app.status_text, "no crossing bonds to reorder");
  s.app.selection.clear();
  cmd_reorder_crossing_bond(s.app, true, nullptr);
  EXPECT_EQ(s.app.status_text, "select a bond first");
  const std::vector<int32_t> one{b2};
  s.app.editor.graph.bonds[size_t(b1)].depth = 4;
  cmd_reorder_crossing_bond(s.app, true, &one);
  EXPECT_EQ(s.app.status_text, "bond brought in front");
  EXPECT_EQ(s.app.editor.graph.bonds[size_t(b2)].depth, 5);
  // Behind: one below the lowest bond it crosses (the collinear stick at depth 0).
  cmd_reorder_crossing_bond(s.app, false, &one);
  EXPECT_EQ(s.app.editor.graph.bonds[size_t(b2)].depth, -1);
  EXPECT_EQ(s.app.status_text, "bond sent behind");
  s.app.editor.graph.bonds[size_t(b1)].depth = 127;
  s.app.editor.graph.bonds[size_t(b2)].depth = 127;
  cmd_reorder_crossing_bond(s.app, true, &one);
  EXPECT_EQ(s.app.status_text, "no crossing bonds to reorder");
}

TEST(ArrangeCommands, GroupAndUngroup) {
  Sheet1 s;
  const int32_t bond = add_stick(s.app, 0, 0, 10, 0);
  s.app.selection.atoms.insert(0);
  s.app.selection.atoms.insert(1);
  EXPECT_EQ(cmd_group(s.app), 0);
  EXPECT_EQ(s.app.status_text, "select at least two things to group");
  EXPECT_TRUE(s.app.undo_stack.empty());

  const int32_t t = add_text(s.app, 0, 20);
  const int32_t other = add_text(s.app, 40, 20);
  qvtest::text_by_id(s.app, other).group = 4;
  const int32_t mate = add_text(s.app, 60, 20);
  qvtest::text_by_id(s.app, mate).group = 4;
  s.app.selection.objects.insert(t);
  s.app.selection.objects.insert(other);
  // The molecule, the text and the whole of group 4 (two texts): four things.
  EXPECT_EQ(cmd_group(s.app), 4);
  EXPECT_EQ(s.app.status_text, "grouped 4 objects");
  const int32_t g = qvtest::text_by_id(s.app, t).group;
  EXPECT_EQ(g, 5);
  EXPECT_EQ(qvtest::text_by_id(s.app, mate).group, g);
  EXPECT_EQ(s.app.editor.graph.atoms[1].group, g);
  (void)bond;

  next_frame(s.app);
  s.app.selection.clear();
  s.app.selection.objects.insert(mate);
  EXPECT_TRUE(selection_has_groups(s.app));
  EXPECT_EQ(cmd_ungroup(s.app), 1);
  EXPECT_EQ(s.app.status_text, "ungrouped 1 group");
  EXPECT_EQ(qvtest::text_by_id(s.app, t).group, 0);
  EXPECT_EQ(s.app.editor.graph.atoms[0].group, 0);
  EXPECT_FALSE(selection_has_groups(s.app));
  next_frame(s.app);
  const size_t steps = s.app.undo_stack.size();
  EXPECT_EQ(cmd_ungroup(s.app), 0);
  EXPECT_EQ(s.app.status_text, "nothing grouped here");
  EXPECT_EQ(s.app.undo_stack.size(), steps);
}

TEST(ArrangeCommands, FlipObjectMirrorsAnUnselectedObjectAboutItsOwnCentre) {
  Sheet1 s;
  quorvane::PlacedArrow a;
  a.x1 = 10, a.y1 = 0, a.x2 = 30, a.y2 = 10, a.cx = 20, a.cy = 5;
  const int32_t arrow = add_arrow_to_sheet(s.app, a);
  const int32_t text = add_text(s.app, 60, 0);
  // Not selected: only the arrow turns, about the middle of its box.
  const quorvane::ObjectBounds box =
      quorvane::sheet_object_bounds(s.app.document.current_sheet()->object_by_id(arrow), nullptr);
  flip_object(s.app, arrow, true);
  const quorvane::PlacedArrow& flipped =
      s.app.document.current_sheet()->object_by_id(arrow)->get<quorvane::PlacedArrow>();
  EXPECT_NEAR(flipped.x1, box.x0 + box.x1 - 10, 1e-3);
  EXPECT_NEAR(flipped.x2, box.x0 + box.x1 - 30, 1e-3);
  EXPECT_FLOAT_EQ(flipped.y1, 0);
  EXPECT_FLOAT_EQ(qvtest::text_by_id(s.app, text).x, 60);
  EXPECT_EQ(s.app.undo_stack.size(), 1u);
  // Selected with the text: the whole selection turns about their common extent.
  next_frame(s.app);
  s.app.selection.objects.insert(text);
  s.app.selection.arrows.insert(arrow);
  const float text_x = qvtest::text_by_id(s.app, text).x;
  flip_object(s.app, arrow, true);
  EXPECT_NE(qvtest::text_by_id(s.app, text).x, text_x);
  EXPECT_EQ(s.app.undo_stack.size(), 2u);
  // An id of nothing changes nothing.
  next_frame(s.app);
  flip_object(s.app, 999, false);
  EXPECT_EQ(s.app.undo_stack.size(), 2u);
}
