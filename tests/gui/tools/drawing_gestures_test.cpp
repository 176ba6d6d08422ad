// Scripted gestures of the drawing tools through the canvas window: each gesture
// that changes the structure is one undo step, one that changes nothing is none.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"

#include "gui/tools/chain_tool.h"
#include "tool_rig.h"

using quorvane::imgui_compat::Key;
using qvtest::ToolRig;

namespace {

constexpr int kDigit0 = 536;

}  // namespace

TEST(RingTool, JAndAClickPlaceABenzeneAndAClickOnItsBondFusesASecondRing) {
  ToolRig rig;
  rig.hover(rig.at(300, 300));
  rig.key(Key::J);
  EXPECT_EQ(rig.app.current_tool, TOOL_RING);
  rig.click(rig.at(300, 300));
  ASSERT_EQ(rig.atoms(), 6);
  EXPECT_EQ(rig.bonds(), 6);
  EXPECT_EQ(rig.undo_steps(), 1u);
  // On a bond the ring is fused: four new atoms.
  rig.click(rig.bond_point(0));
  EXPECT_EQ(rig.atoms(), 10);
  EXPECT_EQ(rig.bonds(), 11);
  EXPECT_EQ(rig.undo_steps(), 2u);
  rig.key(Key::Z, {.ctrl = true});
  EXPECT_EQ(rig.atoms(), 6);
  rig.key(Key::Z, {.ctrl = true});
  EXPECT_EQ(rig.atoms(), 0);
  rig.key(Key::Y, {.ctrl = true});
  EXPECT_EQ(rig.atoms(), 6);
}

// Draw tool gestures from a clean canvas with one carbon at (300, 300): what
// each leaves and how many undo steps it records.
TEST(DrawTool, GesturesOnEmptyCanvasAnAtomAndPastOrUnderTheDragThreshold) {
  struct Case {
    const char* what;
    bool on_atom;
    float dx, dy;  // 0, 0: a click
    int atoms, bonds;
  };
  const Case cases[] = {
      {"click on empty canvas: one lone atom", false, 0, 0, 2, 0},
      {"click on an atom: a bond grown in the free direction", true, 0, 0, 2, 1},
      {"drag from empty canvas past 5 px: two atoms and a bond", false, 60, 0, 3, 1},
      {"drag from an atom: one new atom at the free end", true, 0, 60, 2, 1},
      {"drag of 3 px from empty canvas stays a click", false, 3, 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ToolRig rig;
    rig.app.current_tool = TOOL_DRAW_ATOM;
    rig.click(rig.at(300, 300));
    ASSERT_EQ(rig.atoms(), 1);
    const size_t before = rig.undo_steps();
    const ImVec2 start = c.on_atom ? rig.atom_point(0) : rig.at(500, 200);
    if (c.dx == 0 && c.dy == 0)
      rig.click(start);
    else
      rig.drag(start, ImVec2(start.x + c.dx, start.y + c.dy));
    EXPECT_EQ(rig.atoms(), c.atoms);
    EXPECT_EQ(rig.bonds(), c.bonds);
    EXPECT_EQ(rig.undo_steps(), before + 1);
    EXPECT_FALSE(rig.app.bond_draw.active);
  }
}

TEST(DrawTool, ADragReleasedNearAnotherAtomBondsTheTwoAndEscapeCancelsMidGesture) {
  ToolRig rig;
  rig.app.current_tool = TOOL_DRAW_ATOM;
  rig.click(rig.at(300, 300));
  rig.click(rig.at(500, 300));
  ASSERT_EQ(rig.atoms(), 2);
  const ImVec2 b = rig.atom_point(1);
  rig.drag(rig.atom_point(0), ImVec2(b.x - 10, b.y + 6));
  EXPECT_EQ(rig.atoms(), 2);
  EXPECT_EQ(rig.bonds(), 1);

  // Escape while the button is held drops the bond being drawn.
  const size_t steps = rig.undo_steps();
  rig.hover(rig.at(300, 500));
  rig.ui.mouse_down();
  rig.frame();
  rig.ui.mouse_move(rig.at(380, 520));
  rig.frame();
  EXPECT_TRUE(rig.app.bond_draw.active);
  rig.key(Key::Escape);
  rig.ui.mouse_up();
  rig.frame();
  EXPECT_FALSE(rig.app.bond_draw.active);
  EXPECT_EQ(rig.atoms(), 2);
  EXPECT_EQ(rig.undo_steps(), steps);
}

TEST(DrawTool, AReleaseOutsideTheWindowStillEndsTheGesture) {
  ToolRig rig;
  rig.app.current_tool = TOOL_DRAW_ATOM;
  rig.drag(rig.at(300, 300), ImVec2(1400, 900));
  EXPECT_FALSE(rig.app.bond_draw.active);
  EXPECT_EQ(rig.atoms(), 2);
  EXPECT_EQ(rig.undo_steps(), 1u);
  // The next click is an ordinary click again.
  rig.click(rig.at(200, 500));
  EXPECT_EQ(rig.atoms(), 3);
}

TEST(ChainTool, TheChainGrowsWithTheDragAndAReleaseOnThePressPointAddsNothing) {
  ToolRig rig;
  rig.hover(rig.at(200, 300));
  rig.key(Key::X, {.shift = true});
  ASSERT_EQ(rig.app.current_tool, TOOL_CHAIN);
  const float unit = rig.app.view.graph_scale;
  rig.drag(rig.at(200, 300), rig.at(200 + 2.2f * unit, 300));
  const int short_chain = rig.atoms();
  EXPECT_GE(short_chain, 3);
  EXPECT_EQ(rig.undo_steps(), 1u);
  rig.drag(rig.at(200, 500), rig.at(200 + 6.2f * unit, 500));
  EXPECT_GT(rig.atoms() - short_chain, short_chain);
  EXPECT_EQ(rig.undo_steps(), 2u);
  EXPECT_EQ(rig.bonds(), rig.atoms() - 2);  // two chains, no rings
  const int atoms = rig.atoms();
  rig.drag(rig.at(600, 600), rig.at(600, 600), 2);
  EXPECT_EQ(rig.atoms(), atoms);
  EXPECT_EQ(rig.undo_steps(), 2u);
  EXPECT_FALSE(chain_tool(rig.app).chain_drag.active);
}

TEST(ElementKeys, ALetterOverAnAtomSetsItsElementAndCtrlZTakesItBack) {
  ToolRig rig;
  rig.app.current_tool = TOOL_DRAW_ATOM;
  rig.click(rig.at(300, 300));
  rig.click(rig.atom_point(0));  // a bond to a second carbon
  ASSERT_EQ(rig.atoms(), 2);
  const size_t steps = rig.undo_steps();
  rig.hover(rig.atom_point(1));
  rig.key(Key::N);
  EXPECT_EQ(rig.app.editor.graph.atoms[1].elem, 7);
  EXPECT_EQ(rig.undo_steps(), steps + 1);
  rig.key(Key::O);
  EXPECT_EQ(rig.app.editor.graph.atoms[1].elem, 8);
  rig.key(Key::Z, {.ctrl = true});
  EXPECT_EQ(rig.app.editor.graph.atoms[1].elem, 7);
  rig.key(Key::Z, {.ctrl = true});
  EXPECT_EQ(rig.app.editor.graph.atoms[1].elem, 6);
}

// The crystal view's rotation mode takes the keyboard: element keys, Delete and
// tool keys do nothing, Undo and Redo still act, and Escape leaves the mode.
TEST(RotationMode, OnlyEscapeUndoAndRedoAct) {
  ToolRig rig;
  rig.app.current_tool = TOOL_DRAW_ATOM;
  rig.click(rig.at(300, 300));
  rig.click(rig.atom_point(0));
  rig.hover(rig.atom_point(1));
  rig.key(Key::N);
  ASSERT_EQ(rig.app.editor.graph.atoms[1].elem, 7);
  rig.app.view.rotate_3d_mode = true;
  const int tool = rig.app.current_tool;
  for (Key k : {Key::O, Key::Delete, Key::J}) rig.key(k);
  EXPECT_EQ(rig.app.editor.graph.atoms[1].elem, 7);
  EXPECT_EQ(rig.atoms(), 2);
  EXPECT_EQ(rig.app.current_tool, tool);
  rig.key(Key::Z, {.ctrl = true});
  EXPECT_EQ(rig.app.editor.graph.atoms[1].elem, 6);
  rig.key(Key::Y, {.ctrl = true});
  EXPECT_EQ(rig.app.editor.graph.atoms[1].elem, 7);
  EXPECT_TRUE(rig.app.view.rotate_3d_mode);
  rig.key(Key::Escape);
  EXPECT_FALSE(rig.app.view.rotate_3d_mode);
  rig.key(Key::O);
  EXPECT_EQ(rig.app.editor.graph.atoms[1].elem, 8);
}

TEST(BondKeys, DigitsOverABondSetItsOrderAndOverAnAtomAttachAGroup) {
  ToolRig rig;
  rig.app.current_tool = TOOL_DRAW_ATOM;
  rig.click(rig.at(300, 300));
  rig.click(rig.atom_point(0));
  ASSERT_EQ(rig.bonds(), 1);
  rig.hover(rig.bond_point(0));
  rig.key_code(kDigit0 + 2);
  EXPECT_EQ(rig.app.editor.graph.bonds[0].order, 2);
  rig.key_code(kDigit0 + 3);
  EXPECT_EQ(rig.app.editor.graph.bonds[0].order, 3);
  rig.key_code(kDigit0 + 1);
  EXPECT_EQ(rig.app.editor.graph.bonds[0].order, 1);
  // W puts a wedge on the bond, a second W turns it round.
  rig.key(Key::W);
  EXPECT_EQ(rig.app.editor.graph.bonds[0].stereo, quorvane::BS_WEDGE);
  const int first = rig.app.editor.graph.bonds[0].atom1;
  rig.key(Key::W);
  EXPECT_NE(rig.app.editor.graph.bonds[0].atom1, first);
  const int atoms = rig.atoms();
  rig.hover(rig.atom_point(1));
  rig.key_code(kDigit0 + 1);
  EXPECT_GT(rig.atoms(), atoms);
}

TEST(DeleteKey, DeletesWhatIsUnderTheMouseOrTheSelectionAndNothingWithoutATarget) {
  ToolRig rig;
  rig.hover(rig.at(300, 300));
  rig.key(Key::J);
  rig.click(rig.at(300, 300));
  ASSERT_EQ(rig.atoms(), 6);
  rig.app.current_tool = TOOL_SELECT;
  rig.hover(rig.atom_point(0));
  rig.key(Key::Delete);
  EXPECT_EQ(rig.atoms(), 5);
  // Nothing under the mouse and nothing selected: no change, no undo step.
  rig.app.selection.clear();
  rig.hover(rig.at(800, 600));
  const size_t steps = rig.undo_steps();
  rig.key(Key::Delete);
  EXPECT_EQ(rig.atoms(), 5);
  EXPECT_EQ(rig.undo_steps(), steps);
  // A selection of everything goes as one step.
  rig.key(Key::A, {.ctrl = true});
  rig.key(Key::Delete);
  EXPECT_EQ(rig.atoms(), 0);
  EXPECT_EQ(rig.undo_steps(), steps + 1);
  rig.key(Key::Z, {.ctrl = true});
  EXPECT_EQ(rig.atoms(), 5);
}

// Enter over any atom, the first one too, opens its label editor; Delete with
// only a text selected takes the text, not the atom the pointer rests on.
TEST(KeysOverAnAtom, EnterEditsItsLabelAndDeleteTakesASelectedTextInstead) {
  ToolRig rig;
  rig.hover(rig.at(300, 300));
  rig.key(Key::J);
  rig.click(rig.at(300, 300));
  ASSERT_EQ(rig.atoms(), 6);
  rig.app.current_tool = TOOL_SELECT;
  for (const int atom : {0, 3}) {
    rig.app.selection.clear();
    rig.hover(rig.atom_point(atom));
    rig.key(Key::Enter);
    EXPECT_TRUE(rig.app.inplace.inline_edit_active) << "Enter over atom " << atom;
    EXPECT_EQ(rig.app.label_edit_atom, atom);
    rig.key(Key::Escape);
    EXPECT_FALSE(rig.app.inplace.inline_edit_active) << atom;
  }
  quorvane::PlacedText text;
  text.id = rig.app.document.take_next_object_id();
  text.x = text.y = 5;
  text.text = "note";
  rig.app.document.sheets[0].objects.emplace_back(text);
  rig.app.selection.clear();
  rig.app.selection.objects.insert(text.id);
  rig.hover(rig.atom_point(0));
  rig.key(Key::Delete);
  EXPECT_EQ(rig.atoms(), 6) << "Delete took the atom under the pointer";
  EXPECT_EQ(rig.app.document.sheets[0].object_by_id(text.id), nullptr) << "the selected text is left";
}

// A press within 3 px beside a charge mark takes the mark: a drag from there
// moves it off its automatic place (a mark is a few pixels across).
TEST(ChargeMarks, APressBesideAMarkTakesIt) {
  for (const float beside : {0.0f, 2.5f}) {
    ToolRig rig;
    rig.hover(rig.at(300, 300));
    rig.key(Key::J);
    rig.click(rig.at(300, 300));
    rig.app.current_tool = TOOL_SELECT;
    rig.hover(rig.atom_point(0));
    rig.key(Key::Equal);
    ASSERT_EQ(rig.app.editor.graph.atoms[0].charge, 1);
    rig.hover(rig.at(800, 600));
    ASSERT_EQ(rig.app.charge_hit_boxes.size(), 1u);
    const ChargeHitBox box = rig.app.charge_hit_boxes[0];
    const ImVec2 press(box.x1 + beside, box.y0 - beside);  // beyond its top right corner
    const ImVec2 atom = rig.atom_point(0);
    rig.drag(press, ImVec2(press.x + 20, press.y + 20));
    const auto it = rig.app.editor.graph.charge_marks.find(0);
    ASSERT_TRUE(it != rig.app.editor.graph.charge_marks.end()) << "a press " << beside << " px beside the mark";
    EXPECT_NEAR(it->second.dx * rig.app.view.graph_scale, 20, 1) << beside;
    EXPECT_EQ(rig.atom_point(0).x, atom.x) << "the atom moved";
    EXPECT_EQ(rig.atom_point(0).y, atom.y) << "the atom moved";
  }
}

TEST(DeadIds, KeysAndGesturesOnIdsThatNoLongerExistChangeNothing) {
  ToolRig rig;
  rig.app.current_tool = TOOL_DRAW_ATOM;
  rig.click(rig.at(300, 300));
  rig.app.selection.current_atom = 999;
  rig.app.selection.current_bond = 555;
  rig.app.selection.atoms.insert(777);
  rig.app.selection.arrows.insert(4242);
  rig.hover(rig.at(800, 600));
  const size_t steps = rig.undo_steps();
  rig.key_code(kDigit0 + 2);
  for (Key k : {Key::N, Key::W, Key::Equal, Key::Minus, Key::Delete, Key::LeftArrow}) rig.key(k);
  // (Left walks from the dead current atom to the live one.)
  EXPECT_EQ(rig.app.selection.current_atom, 0);
  EXPECT_EQ(rig.atoms(), 1);
  EXPECT_EQ(rig.app.editor.graph.atoms[0].elem, 6);
  EXPECT_EQ(rig.app.editor.graph.atoms[0].charge, 0);
  EXPECT_EQ(rig.undo_steps(), steps);
  // A press remembered on an atom that was deleted before the release.
  rig.app.current_tool = TOOL_SELECT;
  rig.hover(rig.atom_point(0));
  rig.ui.mouse_down();
  rig.frame();
  rig.app.editor.graph.remove_atom(0);
  rig.ui.mouse_move(rig.at(400, 400));
  rig.frame();
  rig.ui.mouse_up();
  rig.frame();
  EXPECT_EQ(rig.atoms(), 0);
}

TEST(TemplateTool, EscapePutsTheTemplateDownAsARightClickDoes) {
  ToolRig rig;
  rig.app.template_sets.resize(1);
  rig.app.template_sets[0].entries.resize(1);
  rig.app.template_sets[0].entries[0].graph = quorvane::parse_smiles("C1CCCCC1");
  rig.app.template_set_index = 0;
  rig.app.template_entry_index = 0;
  rig.app.current_tool = TOOL_TEMPLATE;
  rig.hover(rig.at(300, 300));
  rig.key(Key::Escape);
  rig.frame();
  EXPECT_EQ(rig.app.current_tool, TOOL_SELECT);
  EXPECT_EQ(rig.app.template_entry_index, -1);
}

// Each act of the user opens one undo step where it is handled and the edits it
// makes join it, whichever part of the editing library they reach: one step, and
// undo brings back the structure as the act found it. An act that changes
// nothing records none.
TEST(UndoSteps, EachActRecordsExactlyOneStep) {
  ToolRig rig;
  rig.app.current_tool = TOOL_DRAW_ATOM;
  struct Act {
    const char* what;
    std::function<void()> run;
    size_t steps;
  };
  const std::vector<Act> acts{
      {"a click of the atom tool on the empty canvas", [&] { rig.click(rig.at(300, 300)); }, 1},
      {"a click on the atom draws a bond", [&] { rig.click(rig.atom_point(0)); }, 1},
      {"a digit over the bond sets its order",
       [&] {
         rig.hover(rig.bond_point(0));
         rig.key_code(kDigit0 + 3);
       },
       1},
      {"a drag of an atom over frames", [&] { rig.drag(rig.atom_point(1), rig.at(420, 360)); }, 1},
      {"a letter over an atom sets its element",
       [&] {
         rig.hover(rig.atom_point(0));
         rig.key(Key::N);
       },
       1},
      {"a digit over nothing changes nothing",
       [&] {
         rig.hover(rig.at(900, 650));
         rig.key_code(kDigit0 + 2);
       },
       0},
  };
  for (const Act& act : acts) {
    const std::string before = quorvane::write_smiles(rig.app.editor.graph);
    const quorvane::MoleculeGraph drawn = rig.app.editor.graph;
    const size_t steps = rig.undo_steps();
    act.run();
    ASSERT_EQ(rig.undo_steps(), steps + act.steps) << act.what;
    if (act.steps == 0) continue;
    const quorvane::MoleculeGraph after = rig.app.editor.graph;
    undo(rig.app);
    EXPECT_TRUE(rig.app.editor.graph.same_structure(drawn)) << act.what << " from " << before;
    redo(rig.app);
    EXPECT_TRUE(rig.app.editor.graph.same_structure(after)) << act.what;
  }
}
