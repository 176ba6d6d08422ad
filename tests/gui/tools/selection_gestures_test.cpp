// Scripted gestures of the eraser, lasso, Select, Arrow and right-click through
// the canvas window.
#include <gtest/gtest.h>

#include <cmath>

#include "gui/canvas/sheet_geometry.h"
#include "gui/tools/eraser_tool.h"
#include "gui/tools/lasso_tool.h"
#include "tool_rig.h"
#include "workspace/command_fixtures.h"
#include "workspace/commands/cycle_commands.h"

using quorvane::imgui_compat::Key;
using qvtest::ToolRig;

namespace {

// A benzene placed by J and a click at the canvas point (x, y).
void place_benzene(ToolRig& rig, float x, float y) {
  // Pressing J and clicking can change the armed tool, so it is saved here and put back at the
  // end. A test can then place several rings without arming its own tool again.
  const int tool = rig.app.current_tool;
  rig.hover(rig.at(x, y));
  rig.key(Key::J);
  rig.click(rig.at(x, y));
  rig.app.current_tool = tool;
}

// A closed loop of n points on a circle about the canvas point (x, y).
void lasso_circle(ToolRig& rig, float x, float y, float r, bool shift = false) {
  // 24 points lie 15 degrees apart. The press is at angle 0, and the last point, i = 24, comes
  // back to it after a full turn, so the loop is closed before the release.
  const int n = 24;
  rig.hover(rig.at(x + r, y));
  rig.ui.mouse_down();
  rig.frame();
  for (int i = 1; i <= n; ++i) {
    const float a = 6.2831853f * float(i) / float(n);
    rig.ui.mouse_move(rig.at(x + r * std::cos(a), y + r * std::sin(a)));
    rig.frame();
  }
  // Shift goes down only after the last move, so the frame of the release is the one that sees it.
  // It is let go again below, or later gestures would count as Shift gestures too.
  if (shift) rig.ui.hold_mods({.shift = true});
  rig.ui.mouse_up();
  rig.frame();
  rig.ui.hold_mods({});
}

}  // namespace

TEST(EraserTool, AStrokeErasesWhatItCrossesAsOneStepAndOverNothingRecordsNone) {
  ToolRig rig;
  place_benzene(rig, 300, 300);
  ASSERT_EQ(rig.atoms(), 6);
  // The ring's own history is already on the stack, so both strokes are compared with this count.
  const size_t steps = rig.undo_steps();
  rig.app.current_tool = TOOL_ERASER;
  // A stroke over empty canvas changes nothing and records nothing.
  rig.drag(rig.at(700, 500), rig.at(800, 550));
  EXPECT_EQ(rig.undo_steps(), steps);
  EXPECT_FALSE(undo_step_open(rig.app));
  // A stroke across the ring.
  rig.drag(rig.at(180, 300), rig.at(420, 300), 30);
  // Only a loss is required: how many atoms go depends on the brush radius and on where the 30
  // moves fall.
  EXPECT_LT(rig.atoms(), 6);
  EXPECT_EQ(rig.undo_steps(), steps + 1);
  EXPECT_FALSE(undo_step_open(rig.app));
  EXPECT_FALSE(eraser_tool(rig.app).eraser_active);
  rig.key(Key::Z, {.ctrl = true});
  // One undo must bring back the whole ring, bonds included, however many frames the stroke erased
  // in.
  EXPECT_EQ(rig.atoms(), 6);
  EXPECT_EQ(rig.bonds(), 6);
}

TEST(EraserTool, HeldStillItErasesOneItemPerFrameAndAToolChangeEndsTheStroke) {
  ToolRig rig;
  place_benzene(rig, 300, 300);
  rig.app.current_tool = TOOL_ERASER;
  eraser_tool(rig.app).eraser_radius = 60;  // the brush covers the whole ring
  rig.hover(rig.at(300, 300));
  rig.ui.mouse_down();
  rig.frame();
  // Atoms and bonds are summed because a frame may take either. The count is read after the press
  // frame, so the next frame, with the mouse still, must lower it by exactly one.
  const int after_first = rig.atoms() + rig.bonds();
  rig.frame();
  EXPECT_EQ(rig.atoms() + rig.bonds(), after_first - 1);
  // Space picks the Select tool mid-stroke: the stroke ends and the counter drops.
  rig.key(Key::Space);
  EXPECT_EQ(rig.app.current_tool, TOOL_SELECT);
  EXPECT_FALSE(eraser_tool(rig.app).eraser_active);
  EXPECT_FALSE(undo_step_open(rig.app));
  rig.ui.mouse_up();
  rig.frame();
}

TEST(LassoTool, ALoopSelectsTheAtomsInsideShiftAddsAndAOnePointLoopClears) {
  ToolRig rig;
  place_benzene(rig, 250, 300);
  place_benzene(rig, 600, 300);
  ASSERT_EQ(rig.atoms(), 12);
  const size_t steps = rig.undo_steps();
  rig.app.current_tool = TOOL_LASSO;
  // A radius of 110 about x = 250 reaches from 140 to 360, while the loop about x = 600 covers 490
  // to 710. Neither touches the other ring, so each adds exactly 6 atoms.
  lasso_circle(rig, 250, 300, 110);
  EXPECT_EQ(rig.app.selection.atoms.size(), 6u);
  EXPECT_EQ(rig.app.selection.bonds.size(), 6u);
  EXPECT_FALSE(lasso_tool(rig.app).lasso_active);
  EXPECT_TRUE(lasso_tool(rig.app).lasso_points.empty());
  // With Shift the second ring joins the first: 6 + 6 = 12.
  lasso_circle(rig, 600, 300, 110, true);
  EXPECT_EQ(rig.app.selection.atoms.size(), 12u);
  // Without Shift the loop replaces the selection.
  lasso_circle(rig, 600, 300, 110);
  EXPECT_EQ(rig.app.selection.atoms.size(), 6u);
  // A press and release at one spot gives a loop that encloses nothing, and without Shift it
  // replaces the selection with nothing.
  rig.click(rig.at(800, 600));
  EXPECT_TRUE(rig.app.selection.atoms.empty());
  EXPECT_EQ(rig.undo_steps(), steps);  // selecting is no edit
}

TEST(SelectTool, RubberBandSelectsAClickOnEmptyCanvasClearsAndADragMovesAtomsAsOneStep) {
  ToolRig rig;
  place_benzene(rig, 300, 300);
  rig.app.current_tool = TOOL_SELECT;
  const size_t steps = rig.undo_steps();
  // The band from (100, 150) to (500, 450) surrounds the ring at (300, 300) with room to spare and
  // starts on empty canvas; a press on an atom would move that atom instead.
  rig.drag(rig.at(100, 150), rig.at(500, 450));
  EXPECT_EQ(rig.app.selection.atoms.size(), 6u);
  // The pointer moves by 3 and 2 pixels, about 3.6 in all, which stays below the limit.
  rig.drag(rig.at(700, 600), rig.at(703, 602), 2);  // under 5 px: a click
  EXPECT_TRUE(rig.app.selection.atoms.empty());
  EXPECT_EQ(rig.undo_steps(), steps);
  // Dragging an atom moves it; the drag is one undo step.
  const ImVec2 before = rig.atom_point(0);
  rig.drag(before, ImVec2(before.x + 40, before.y + 30), 10);
  const ImVec2 after = rig.atom_point(0);
  // The pointer travels 50 pixels (40 across, 30 down). The check asks for more than 20 only, so
  // the atom need not follow it exactly.
  EXPECT_GT(std::hypot(after.x - before.x, after.y - before.y), 20);
  EXPECT_EQ(rig.undo_steps(), steps + 1);
  EXPECT_EQ(rig.atoms(), 6);
  rig.key(Key::Z, {.ctrl = true});
  EXPECT_NEAR(rig.atom_point(0).x, before.x, 0.5);
}

TEST(SelectTool, AnAtomDroppedOnAnotherFusesIntoOne) {
  ToolRig rig;
  rig.app.current_tool = TOOL_DRAW_ATOM;
  rig.click(rig.at(300, 300));
  rig.click(rig.at(500, 300));
  ASSERT_EQ(rig.atoms(), 2);
  rig.app.current_tool = TOOL_SELECT;
  // Taken before the drag, while atom 1 still exists as a separate atom.
  const ImVec2 b = rig.atom_point(1);
  // The drop lands 8 pixels beside atom 1, so near is enough for fusing and an exact hit is not
  // needed.
  rig.drag(rig.atom_point(0), ImVec2(b.x + 8, b.y), 12);
  EXPECT_EQ(rig.atoms(), 1);
}

TEST(ArrowTool, ADragOfMoreThanTwoMillimetresMakesTheCurrentArrowAndAShortOneNothing) {
  ToolRig rig;
  rig.app.current_tool = TOOL_ARROW;
  const float mm = rig.app.view.view_zoom;  // pixels per sheet millimetre
  ASSERT_GT(mm, 0);
  // Collects the ids afresh on each call, so the same lambda serves before and after a drag.
  auto arrows = [&] {
    std::vector<int> ids;
    for (const auto& o : rig.app.document.sheets[0].objects)
      if (o.kind() == quorvane::SheetObject::ARROW) ids.push_back(o.id());
    return ids;
  };
  // 1.5 mm is below the 2 mm limit. The length is multiplied by the zoom, so the test holds at
  // whatever scale the view starts with.
  rig.drag(rig.at(300, 300), rig.at(300 + 1.5f * mm, 300), 3);
  EXPECT_TRUE(arrows().empty());
  EXPECT_EQ(rig.undo_steps(), 0u);
  rig.drag(rig.at(300, 300), rig.at(300 + 30 * mm, 300), 6);
  // An assertion that stops the test, because the next line reads the first id.
  ASSERT_EQ(arrows().size(), 1u);
  EXPECT_EQ(rig.app.selection.current_arrow, arrows()[0]);
  EXPECT_EQ(rig.undo_steps(), 1u);
}

TEST(RightClick, SetsTheContextTargetByWhatLiesUnderTheMouse) {
  ToolRig rig;
  rig.app.view.view_zoom *= 4;  // bonds long enough to click inside the ring
  rig.frame();
  place_benzene(rig, 300, 300);
  rig.app.current_tool = TOOL_SELECT;
  struct Case {
    const char* what;
    ImVec2 point;
    // Expected kind of the context target: 1 for the structure, whether an atom or the inside of a
    // ring was hit, and 4 for empty canvas. The rings count tells the first two apart.
    int kind;
    size_t rings;
  };
  // Built only after the zoom, the frame and the ring, because atom_point reads the atom's
  // position and the view as they are at this moment.
  const Case cases[] = {
      {"an atom", rig.atom_point(2), 1, 0},
      {"inside the ring", rig.at(300, 300), 1, 1},
      {"empty canvas", rig.at(800, 600), 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rig.app.selection.clear();
    rig.hover(c.point);
    rig.ui.mouse_down(1);
    rig.frame();
    // Checked while the button is still down: the target is set by the press, not by the release.
    EXPECT_EQ(rig.app.context_target.kind, c.kind);
    EXPECT_EQ(rig.app.context_target.rings.size(), c.rings);
    rig.ui.mouse_up(1);
    rig.frame();
    rig.close_menus();
  }
  // The atom click made that atom current; empty canvas leaves the selection alone.
  EXPECT_EQ(rig.app.editor.graph.live_atom_count, 6);
}

TEST(CycleArcs, ThePointerOverAnArcFocusesItsHandlesAndARightClickThereIsTheArcContext) {
  ToolRig rig;
  qvtest::set_working_structure(rig.app, quorvane::MoleculeGraph{}, 0, 0, 1);
  // Four points on a circle of radius 40 about (100, 100), in order around it.
  const float pts[4][2] = {{100, 60}, {140, 100}, {100, 140}, {60, 100}};
  // The cycle command works on the selection, so each new atom's index goes straight into it.
  for (const auto& p : pts) rig.app.selection.atoms.insert(qvtest::add_point_atom(rig.app, p[0], p[1]));
  ASSERT_TRUE(cmd_make_cycle(rig.app));
  rig.app.selection.clear();
  rig.app.current_tool = TOOL_SELECT;
  rig.frame();
  const std::vector<quorvane::CycleArcGeometry> arcs = catalytic_cycle_layouts(rig.app);
  ASSERT_FALSE(arcs.empty());
  const quorvane::CycleArcGeometry& arc = arcs[0];
  // The arc geometry is in sheet coordinates and the mouse in screen coordinates, so the bow point
  // is converted with the current view.
  const ImVec2 bow = sheet_to_screen(rig.app, ImVec2(rig.app.view.canvas_origin.x, rig.app.view.canvas_origin.y), arc.bow_x,
                                     arc.bow_y);
  rig.hover(bow);
  rig.frame();
  EXPECT_EQ(rig.app.cycle_handle_focus.focus_cycle, arc.cycle);
  EXPECT_EQ(rig.app.cycle_handle_focus.focus_step, arc.step);
  rig.ui.mouse_down(1);
  rig.frame();
  rig.ui.mouse_up(1);
  rig.frame();
  // Kind 5 is the arc context; the target then also names the cycle and the step, and both must
  // match the arc under the pointer.
  EXPECT_EQ(rig.app.context_target.kind, 5);
  EXPECT_EQ(rig.app.context_target.cycle, arc.cycle);
  EXPECT_EQ(rig.app.context_target.step, arc.step);
  // Far from the arc the focus goes.
  rig.close_menus();
  rig.hover(rig.at(5, 5));
  EXPECT_EQ(rig.app.cycle_handle_focus.focus_cycle, -1);
}

TEST(CycleArcs, DraggingTheBowHandleBowsTheArcInOneUndoStep) {
  ToolRig rig;
  qvtest::set_working_structure(rig.app, quorvane::MoleculeGraph{}, 0, 0, 1);
  const float pts[4][2] = {{100, 60}, {140, 100}, {100, 140}, {60, 100}};
  for (const auto& p : pts) rig.app.selection.atoms.insert(qvtest::add_point_atom(rig.app, p[0], p[1]));
  ASSERT_TRUE(cmd_make_cycle(rig.app));
  rig.app.selection.clear();
  rig.app.current_tool = TOOL_SELECT;
  rig.frame();
  // Copied by value, because the arc as it was before the drag is compared with the new layout at
  // the end.
  const quorvane::CycleArcGeometry arc = catalytic_cycle_layouts(rig.app).at(0);
  const ImVec2 origin(rig.app.view.canvas_origin.x, rig.app.view.canvas_origin.y);
  const ImVec2 bow = sheet_to_screen(rig.app, origin, arc.bow_x, arc.bow_y);
  rig.hover(bow);  // focuses the arc, so its handles take a press
  const size_t steps = rig.undo_steps();
  // Outwards from the circle's centre, a few bond lengths.
  const float dx = arc.bow_x - arc.centre_x, dy = arc.bow_y - arc.centre_y, n = std::hypot(dx, dy);
  // (dx, dy) / n is the unit vector from the centre through the bow point, so the target lies two
  // bond lengths further out along it.
  const ImVec2 out = sheet_to_screen(rig.app, origin, arc.bow_x + 2 * arc.bond_length * dx / n,
                                     arc.bow_y + 2 * arc.bond_length * dy / n);
  rig.drag(bow, out, 6);
  const quorvane::CatalyticCycle& cycle = rig.app.document.sheets[0].cycles.at(size_t(arc.cycle));
  ASSERT_GT(cycle.steps.size(), size_t(arc.step));
  // The stored bow is measured in bond lengths, so a drag of two bond lengths gives about 2.0.
  EXPECT_NEAR(cycle.steps[size_t(arc.step)].bow, 2.0f, 0.1f);
  EXPECT_EQ(rig.undo_steps(), steps + 1);
  EXPECT_EQ(rig.app.cycle_handle_focus.drag_handle, -1) << "the release ends the drag";
  const quorvane::CycleArcGeometry bowed = catalytic_cycle_layouts(rig.app).at(0);
  // The drawn arc has to follow the stored value: its bow point must have moved by more than one
  // bond length.
  EXPECT_GT(std::hypot(bowed.bow_x - arc.bow_x, bowed.bow_y - arc.bow_y), arc.bond_length);
}
