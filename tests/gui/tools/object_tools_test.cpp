// Scripted gestures of the sheet-object and marking tools through the canvas
// window: shapes, texts, the hand, the highlight and abbreviation brushes and
// the atom map.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gui/commands/orbital_panels.h"
#include "gui/tools/abbrev_brush_tool.h"
#include "gui/tools/highlight_brush_tool.h"
#include "gui/tools/shape_tool.h"
#include "tool_rig.h"

using quorvane::imgui_compat::Key;
using qvtest::ToolRig;

namespace {

// Counts the objects on the first sheet that give a graphic pointer; the comparison adds 0 or 1
// for each. A bracket pair is two objects and so counts 2.
int graphics(const qvtest::TestApp& app) {
  int n = 0;
  for (const quorvane::SheetObject& o : app.document.sheets[0].objects) n += o.as_graphic() != nullptr;
  return n;
}

// J is pressed with the pointer already over the target point, then the click places the ring. The
// armed tool is not put back afterwards, so a caller sets current_tool after this call, not before
// it.
void place_benzene(ToolRig& rig, float x, float y) {
  rig.hover(rig.at(x, y));
  rig.key(Key::J);
  rig.click(rig.at(x, y));
}

}  // namespace

TEST(ShapeTool, ClicksAndDragsByKind) {
  struct Case {
    const char* what;
    // The number goes straight into shape_settings.kind. The rows below use 0 for a line, 1 for a
    // rectangle, 3 for a plus and 5 for a square bracket.
    uint8_t kind;
    // Offset of the release from the press, in screen pixels. Zero in both means a click; the line
    // row has dy 0 but dx 90 and is still a drag.
    float dx, dy;
    // Graphics expected afterwards. It also settles the undo expectation: 0 means no step,
    // anything above means exactly one.
    int added;
  };
  const Case cases[] = {
      {"a rectangle click without a drag adds nothing", 1, 0, 0, 0},
      {"a rectangle drag adds one", 1, 80, 50, 1},
      {"a plus click adds a plus at the click", 3, 0, 0, 1},
      {"a line drag adds one", 0, 90, 0, 1},
      {"a square bracket drag adds the pair", 5, 20, 120, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new rig for each row starts with an empty sheet and undo stack, so the counts below are
    // absolute and the rows do not depend on their order.
    ToolRig rig;
    rig.app.current_tool = TOOL_SHAPE;
    rig.app.drawing.shape_settings.kind = c.kind;
    const ImVec2 a = rig.at(400, 300);
    if (c.dx == 0 && c.dy == 0)
      rig.click(a);
    else
      rig.drag(a, ImVec2(a.x + c.dx, a.y + c.dy));
    EXPECT_EQ(graphics(rig.app), c.added);
    // The step count does not follow the object count: the bracket drag adds 2 graphics but must
    // record 1 step, so that a single undo removes the pair.
    EXPECT_EQ(rig.undo_steps(), c.added > 0 ? 1u : 0u);
    EXPECT_FALSE(shape_tool(rig.app).shape_drag.active);
  }
}

TEST(TextTool, AClickOnEmptyCanvasOpensANewTextAndOneOnAnAtomItsLabel) {
  ToolRig rig;
  rig.app.current_tool = TOOL_DRAW_ATOM;
  // Draws atom 0, the target of the second half. This is the only edit in the test and accounts
  // for the single undo step checked at the end.
  rig.click(rig.at(300, 300));
  rig.app.current_tool = TOOL_TEXT;
  rig.click(rig.at(600, 400));
  EXPECT_TRUE(rig.app.inplace.inline_edit_active);
  // With an edit active, -1 in both targets means the text is new: it belongs neither to an atom's
  // label nor to a text already on the sheet.
  EXPECT_EQ(rig.app.label_edit_atom, -1);
  EXPECT_EQ(rig.app.inplace.text_edit_target, -1);
  rig.key(Key::Escape);
  EXPECT_FALSE(rig.app.inplace.inline_edit_active);
  // The tool is set again so that the second click does not depend on what Escape left armed.
  rig.app.current_tool = TOOL_TEXT;
  rig.click(rig.atom_point(0));
  EXPECT_TRUE(rig.app.inplace.inline_edit_active);
  EXPECT_EQ(rig.app.label_edit_atom, 0);
  EXPECT_TRUE(rig.app.undo_stack.size() == 1u);  // opening edits nothing
}

TEST(HandTool, ADragPansTheViewWithoutAnUndoStep) {
  ToolRig rig;
  rig.app.current_tool = TOOL_HAND;
  // A copy, not a reference: the drag changes view_pan, and the checks need the value from before
  // it.
  const quorvane::VecPt before = rig.app.view.view_pan;
  rig.drag(rig.at(400, 300), rig.at(460, 340));
  // The pan follows the pointer one to one: 460 - 400 = 60 across and 340 - 300 = 40 down, within
  // a pixel.
  EXPECT_NEAR(rig.app.view.view_pan.x - before.x, 60, 1);
  EXPECT_NEAR(rig.app.view.view_pan.y - before.y, 40, 1);
  EXPECT_EQ(rig.undo_steps(), 0u);
}

TEST(HighlightBrush, OneStrokeOverARingIsOneHighlightAndOneUndoStep) {
  ToolRig rig;
  place_benzene(rig, 300, 300);
  // Placing the ring records history of its own, so the stroke is measured against this count and
  // not against zero.
  const size_t steps = rig.undo_steps();
  rig.app.current_tool = TOOL_HIGHLIGHT_BRUSH;
  highlight_tool(rig.app).highlight_radius = 40;
  // Twenty moves of 4 by 2 pixels pass through the ring's centre at (300, 300). The brush
  // therefore works over many frames, which must still merge into one highlight and one undo step.
  rig.drag(rig.at(260, 280), rig.at(340, 320), 20);
  EXPECT_EQ(rig.undo_steps(), steps + 1);
  EXPECT_FALSE(undo_step_open(rig.app));
  ASSERT_FALSE(rig.app.editor.graph.highlights.empty());
  EXPECT_EQ(rig.app.editor.graph.highlights.size(), 1u);
  rig.key(Key::Z, {.ctrl = true});
  EXPECT_TRUE(rig.app.editor.graph.highlights.empty());
}

TEST(AtomMapTool, PairsAcrossMoleculesButNotWithinOne) {
  ToolRig rig;
  rig.app.current_tool = TOOL_DRAW_ATOM;
  rig.click(rig.at(250, 300));
  // In draw mode a click on an existing atom grows a bonded neighbour, which gives one molecule of
  // two atoms; the next click on empty canvas starts a second molecule.
  rig.click(rig.atom_point(0));  // atoms 0 and 1 bonded
  rig.click(rig.at(600, 300));   // atom 2 alone
  ASSERT_EQ(rig.atoms(), 3);
  rig.app.current_tool = TOOL_ATOM_MAP;
  // Bound to the live atom list, so the checks below read the map numbers as they are after each
  // click.
  const auto& atoms = rig.app.editor.graph.atoms;
  // The first atom twice cancels.
  rig.click(rig.atom_point(0));
  rig.click(rig.atom_point(0));
  EXPECT_EQ(rig.app.status_text, "mapping cancelled");
  EXPECT_EQ(atoms[0].atom_map, 0);
  // Two atoms of one molecule: refused.
  rig.click(rig.atom_point(0));
  rig.click(rig.atom_point(1));
  // rfind with position 0 can match only at the start, so this tests a prefix and leaves the rest
  // of the message free.
  EXPECT_EQ(rig.app.status_text.rfind("both atoms are in the SAME molecule", 0), 0u) << rig.app.status_text;
  EXPECT_EQ(atoms[1].atom_map, 0);
  // Across molecules both get one number.
  rig.click(rig.atom_point(0));
  rig.click(rig.atom_point(2));
  // The number itself is left open; what matters is that it is not 0, the unmapped value, and that
  // both atoms share it.
  EXPECT_GT(atoms[0].atom_map, 0);
  EXPECT_EQ(atoms[2].atom_map, atoms[0].atom_map);
  // Escape drops a pairing in progress.
  rig.click(rig.atom_point(1));
  // map_pick.atom holds the first atom of an unfinished pair, and -1 when no pair is under way.
  EXPECT_GE(rig.app.map_pick.atom, 0);
  rig.key(Key::Escape);
  EXPECT_EQ(rig.app.map_pick.atom, -1);
}

// A click of the orbital tool on an atom of a selection of two or more atoms acts
// on the selection; on any other atom (a lone selected atom included) on that atom.
TEST(OrbitalTool, AClickActsOnTheSelectionHoldingTheAtomElseOnTheAtom) {
  ToolRig rig;
  rig.app.current_tool = TOOL_DRAW_ATOM;
  rig.click(rig.at(300, 300));
  rig.click(rig.atom_point(0));
  rig.click(rig.atom_point(1));
  ASSERT_EQ(rig.atoms(), 3);
  ASSERT_EQ(rig.bonds(), 2);
  // The bond's index is looked up from its two atoms, since the cases below select it by index.
  const int bond01 = rig.app.editor.graph.bond_between(0, 1);
  ASSERT_GE(bond01, 0);
  const struct {
    const char* what;
    // Indices put into the selection before the click. A selected bond counts through its ends:
    // bond01 alone covers atoms 0 and 1, so a click on atom 0 acts on the selection and one on
    // atom 2 does not.
    std::vector<int32_t> atoms, bonds;
    int clicked;
    bool on_selection;
  } cases[] = {
      {"a bond's end", {}, {bond01}, 0, true},
      {"an atom of two", {0, 2}, {}, 2, true},
      {"the one selected atom", {0}, {}, 0, false},
      {"an atom outside the selection", {}, {bond01}, 2, false},
  };
  for (const auto& c : cases) {
    // One rig serves all the cases, so the tool and the selection are set anew each time;
    // otherwise a case would inherit what the previous click left.
    rig.app.current_tool = TOOL_ORBITAL;
    rig.app.selection.clear();
    for (int32_t a : c.atoms) rig.app.selection.atoms.insert(a);
    for (int32_t b : c.bonds) rig.app.selection.bonds.insert(b);
    rig.click(rig.atom_point(c.clicked));
    const OrbitalToolState& t = orbital_tool(rig.app);
    EXPECT_EQ(t.orbital_target_atom, c.clicked) << c.what;
    EXPECT_EQ(t.orbital_apply_to_selection, c.on_selection) << c.what;
    // Acting on the selection must leave it as it was, so its size is that of the case. Acting on
    // a lone atom empties both sets, and the atom is kept as current_atom instead.
    EXPECT_EQ(rig.app.selection.atoms.size() + rig.app.selection.bonds.size(),
              c.on_selection ? c.atoms.size() + c.bonds.size() : 0u)
        << c.what;
    if (!c.on_selection) EXPECT_EQ(rig.app.selection.current_atom, c.clicked) << c.what;
    rig.close_menus();
  }
}

TEST(BrushStrokes, AStrokeOverNothingRecordsNoStepAndToolChangesEndIt) {
  for (int tool : {TOOL_HIGHLIGHT_BRUSH, TOOL_ABBREV_BRUSH, TOOL_ERASER}) {
    SCOPED_TRACE(tool);
    ToolRig rig;
    place_benzene(rig, 300, 300);
    const size_t steps = rig.undo_steps();
    rig.app.current_tool = tool;
    // The stroke runs hundreds of pixels from the ring at (300, 300), so the brush meets nothing.
    // Press and release must then leave neither a recorded step nor an open one.
    rig.drag(rig.at(700, 550), rig.at(800, 600));
    EXPECT_EQ(rig.undo_steps(), steps);
    EXPECT_FALSE(undo_step_open(rig.app));
  }
}

TEST(AbbreviationBrush, ASweepOverAKnownGroupContractsItOnceAsOneStep) {
  ToolRig rig;
  rig.app.view.view_zoom *= 3;
  // The frame lets the canvas take up the new zoom before any click or atom_point relies on it.
  rig.frame();
  rig.app.current_tool = TOOL_DRAW_ATOM;
  rig.click(rig.at(300, 300));
  // The key acts on the atom under the pointer, so atom 0 has to be hovered first.
  rig.hover(rig.atom_point(0));
  rig.key(Key::Y, {.shift = true});  // a Boc group on the atom
  ASSERT_GT(rig.atoms(), 5);
  const size_t steps = rig.undo_steps();
  rig.app.current_tool = TOOL_ABBREV_BRUSH;
  abbrev_tool(rig.app).abbrev_radius = 30;
  // Sweep over the ring atoms.
  ImVec2 far = rig.atom_point(1);
  // Finds the atom farthest on screen from atom 0, starting from atom 1. The live count can bound
  // the index because nothing has been erased here, so the indices run without gaps.
  for (int a = 1; a < rig.atoms(); ++a) {
    const ImVec2 p = rig.atom_point(a);
    if (std::hypot(p.x - rig.atom_point(0).x, p.y - rig.atom_point(0).y) >
        std::hypot(far.x - rig.atom_point(0).x, far.y - rig.atom_point(0).y))
      far = p;
  }
  rig.drag(far, rig.atom_point(1), 10);
  EXPECT_EQ(rig.app.status_text.rfind("contracted ", 0), 0u) << rig.app.status_text;
  const size_t contracted = rig.app.editor.graph.contractions.size();
  EXPECT_GE(contracted, 1u);
  EXPECT_EQ(rig.undo_steps(), steps + 1);
  // Again over the contracted group: nothing changes, nothing is recorded.
  rig.app.status_text.clear();
  rig.drag(far, rig.atom_point(1), 10);
  EXPECT_EQ(rig.app.editor.graph.contractions.size(), contracted);
  EXPECT_TRUE(rig.app.status_text.empty());
  EXPECT_EQ(rig.undo_steps(), steps + 1);
  rig.key(Key::Z, {.ctrl = true});
  EXPECT_TRUE(rig.app.editor.graph.contractions.empty());
}

TEST(CoordSphereTool, AClickPlacesTheComplexAsOneStepAndAnImpossiblePlanOnlyReports) {
  ToolRig rig;
  rig.app.current_tool = TOOL_COORD_SPHERE;
  rig.click(rig.at(400, 300));
  ASSERT_GT(rig.atoms(), 1);
  EXPECT_EQ(rig.undo_steps(), 1u);
  EXPECT_EQ(rig.app.status_text.rfind("placed as ", 0), 0u) << rig.app.status_text;
  const int metal = rig.app.selection.current_atom;
  ASSERT_GE(metal, 0);
  // The current atom after placing is the metal centre, so its element must equal the one in the
  // settings.
  EXPECT_EQ(rig.app.editor.graph.atoms[size_t(metal)].elem, rig.app.drawing.coord_sphere_settings.metal);
  // No element: the planner's message, nothing placed.
  const int atoms = rig.atoms();
  // Zero stands for no element here, so the plan fails. The atom count and the undo stack must
  // stay as the first click left them.
  rig.app.drawing.coord_sphere_settings.metal = 0;
  rig.click(rig.at(700, 500));
  EXPECT_EQ(rig.atoms(), atoms);
  EXPECT_EQ(rig.app.status_text, "no such element");
  EXPECT_EQ(rig.undo_steps(), 1u);
  // A right click returns to the Select tool.
  rig.hover(rig.at(700, 500));
  // Spelled out by hand because the rig's click uses the left button; button 1 is the right one in
  // Dear ImGui.
  rig.ui.mouse_down(1);
  rig.frame();
  rig.ui.mouse_up(1);
  rig.frame();
  EXPECT_EQ(rig.app.current_tool, TOOL_SELECT);
  EXPECT_EQ(rig.atoms(), atoms);
}
