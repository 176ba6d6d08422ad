/*
 * Runs the structure commands on molecules read from SMILES and checks the status text, the undo
 * steps, the graph and the selection. Editor loads the molecule and then empties the undo stack,
 * so steps() counts what the tested commands add. Tests that run several commands mostly advance a
 * frame between them. What a command works on depends on the selection, which some tests therefore
 * fill by hand.
 */
#include "workspace/commands/structure_commands.h"

#include <gtest/gtest.h>

#include "workspace/command_fixtures.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"

namespace {

// The structure read from SMILES; with explicit_h its hydrogens drawn as atoms.
struct Editor {
  qvtest::TestApp app;
  // An empty string leaves the editor without a structure.
  explicit Editor(const std::string& smiles, bool explicit_h = false) {
    if (!smiles.empty()) {
      EXPECT_TRUE(load_smiles_into_editor(app, smiles));
    }
    if (explicit_h) cmd_add_explicit_hydrogens(app);
    // Emptied last, so that steps from loading or from adding the hydrogens are not counted.
    app.undo_stack.clear();
    qvtest::next_frame(app);
  }
  size_t steps() const { return app.undo_stack.size(); }
};

}  // namespace

TEST(StructureCommands, TableOfResultsAndStatusTexts) {
  // A command with nothing to do says so and leaves no undo step. One that changes the drawing
  // leaves a single step, whatever the number of atoms: CN gains 3 + 2 = 5 hydrogens in one step.
  struct Case {
    const char* smiles;
    void (*command)(AppState&);
    const char* status;
    size_t steps;
    bool explicit_h = false;
  } cases[] = {
      {"", cmd_aromatize, "nothing to aromatize - the drawing already matches perception", 0},
      {"c1ccccc1", cmd_aromatize, "nothing to aromatize - the drawing already matches perception", 0},
      {"c1ccccc1", cmd_dearomatize, "bonds given Kekule orders: 6", 1},
      {"CCCC", cmd_dearomatize, "nothing to dearomatize - no aromatic bonds", 0},
      {"CN", cmd_add_explicit_hydrogens, "explicit hydrogens added: 5", 1},
      {"CN", cmd_remove_explicit_hydrogens, "no explicit hydrogens to remove", 0},
      {"C", cmd_remove_explicit_hydrogens, "explicit hydrogens removed: 4", 1, true},
  };
  for (const Case& c : cases) {
    Editor e(c.smiles, c.explicit_h);
    c.command(e.app);
    EXPECT_EQ(e.app.status_text, c.status) << c.smiles;
    EXPECT_EQ(e.steps(), c.steps) << c.smiles;
  }
}

TEST(StructureCommands, ConformersSurviveCommandsThatKeepTheAtoms) {
  Editor e("c1ccccc1");
  e.app.editor.graph.conformers.resize(2);
  e.app.editor.graph.active = 1;
  // This changes bond orders and keeps the atoms, so both conformers and the active index stay
  // valid.
  cmd_dearomatize(e.app);
  EXPECT_EQ(e.app.editor.graph.conformers.size(), 2u);
  EXPECT_EQ(e.app.editor.graph.active, 1);
  qvtest::next_frame(e.app);
  cmd_add_explicit_hydrogens(e.app);  // new atoms: the old conformers no longer fit
  EXPECT_TRUE(e.app.editor.graph.conformers.empty());
}

TEST(StructureCommands, ScopedCommandsCarryTheSelectionSuffix) {
  Editor e("CN");
  int32_t n = -1;
  // The nitrogen is found by its element, so the test does not depend on slot order.
  for (int32_t a : e.app.editor.graph.atom_slots())
    if (e.app.editor.graph.atoms[size_t(a)].elem == 7) n = a;
  e.app.selection.atoms.insert(n);
  cmd_add_explicit_hydrogens(e.app);
  EXPECT_EQ(e.app.status_text, "explicit hydrogens added (selection): 2");
  // The two atoms of CN plus the two hydrogens on nitrogen. Carbon was outside the selection and
  // gets its three in the last command.
  EXPECT_EQ(e.app.editor.graph.live_atom_count, 4);
  // A dead current atom makes no scope: the whole structure, no suffix.
  qvtest::next_frame(e.app);
  e.app.selection.clear();
  e.app.selection.current_atom = 99;
  cmd_add_explicit_hydrogens(e.app);
  EXPECT_EQ(e.app.status_text, "explicit hydrogens added: 3");
}

TEST(StructureCommands, RemovedAtomsLeaveTheSelection) {
  Editor e("C", true);
  // Selects the carbon and its four hydrogens, so the removal leaves dead atoms to be dropped from
  // the set.
  for (int32_t a : e.app.editor.graph.atom_slots()) e.app.selection.atoms.insert(a);
  e.app.selection.current_atom = 2;
  int32_t h_bond = -1;
  // Each bond in methane leads to a hydrogen, so whichever comes last will be removed.
  for (int32_t b : e.app.editor.graph.bond_slots()) h_bond = b;
  e.app.selection.current_bond = h_bond;
  // Arrows are not part of the removed atoms or bonds, so this entry must survive.
  e.app.selection.arrows.insert(42);
  cmd_remove_explicit_hydrogens(e.app);
  ASSERT_EQ(e.steps(), 1u);
  for (int32_t a : e.app.selection.atoms) EXPECT_TRUE(e.app.editor.graph.is_atom_live(a));
  EXPECT_EQ(e.app.selection.current_bond, -1);
  EXPECT_EQ(e.app.selection.current_atom, -1);
  EXPECT_TRUE(e.app.selection.arrows.contains(42));
}

TEST(StructureCommands, StereoGroups) {
  Editor e("C[C@H](N)O");
  // Passing 0 as the number gives group 1 here, as the status text shows.
  cmd_set_stereo_group(e.app, quorvane::StereoGroupType::And, 0);
  EXPECT_EQ(e.app.status_text, "centres marked racemic &1: 1");
  EXPECT_EQ(e.steps(), 1u);
  qvtest::next_frame(e.app);
  // The centre is already in &1, so marking it again changes nothing and adds no step.
  cmd_set_stereo_group(e.app, quorvane::StereoGroupType::And, 1);
  EXPECT_EQ(e.app.status_text, "no stereocentre to mark");
  EXPECT_EQ(e.steps(), 1u);
  qvtest::next_frame(e.app);
  // A centre that is already marked can move to another type and number.
  cmd_set_stereo_group(e.app, quorvane::StereoGroupType::Or, 2);
  EXPECT_EQ(e.app.status_text, "centres marked relative or2: 1");

  // An undefined centre gets a wavy bond (and is counted) for AND and OR only.
  Editor u("CC(N)O");
  cmd_set_stereo_group(u.app, quorvane::StereoGroupType::Absolute, 1);
  EXPECT_EQ(u.app.status_text, "no stereocentre to mark");
  cmd_set_stereo_group(u.app, quorvane::StereoGroupType::Or, 1);
  EXPECT_EQ(u.app.status_text, "1 undefined centre drawn as a wavy bond");
}

TEST(StructureCommands, CheckAndHighlight) {
  Editor e("CCO");
  // The check opens its panel and lists issues without touching the undo stack.
  run_structure_check(e.app);
  EXPECT_TRUE(e.app.show_check_structure);
  EXPECT_TRUE(e.app.structure_issues.empty());
  EXPECT_EQ(e.steps(), 0u);

  cmd_highlight_selection(e.app);
  EXPECT_EQ(e.app.status_text, "select atoms or bonds to highlight");
  // A current bond is enough to highlight, even with no atom or bond in the selection sets.
  e.app.selection.current_bond = 0;
  e.app.drawing.highlight_settings.atom_marks = true;
  cmd_highlight_selection(e.app);
  EXPECT_EQ(e.app.status_text, "highlighted");
  ASSERT_EQ(e.app.editor.graph.highlights.size(), 1u);
  EXPECT_EQ(e.app.editor.graph.highlights[0].bonds, (std::vector<int32_t>{0}));
  // Atom marks are switched on, but this highlight holds just a bond and its mark stays 0.
  EXPECT_EQ(e.app.editor.graph.highlights[0].mark, 0);
}
