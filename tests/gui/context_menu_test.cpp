/*
 * Checks the canvas context menu and the commands behind it. Tests fill the app's context_target
 * and selection as a right-click would, then let a MenuWalk draw the menu and record its rows.
 * They look rows up by label, or click one and inspect the molecule, the sheet, the status line or
 * the undo stack. Choosing an item closes the menu, so a test records its target again and reopens
 * before the next choice. A few tests call the commands directly, without opening a menu.
 */
#include "gui/commands/context_menu.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gui/canvas/text_display.h"
#include "gui/commands/atom_number_labels.h"
#include "workspace/state/app_state.h"
#include "gui/menu_walk.h"
#include "workspace/command_fixtures.h"
#include "workspace/commands/cycle_commands.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"
#include "workspace/sheets/placement.h"
#include "workspace/commands/structure_helpers.h"
#include "workspace/state/undo_history.h"

using qvtest::MenuWalk;

namespace {

// A right-click recorded on the atom.
void right_click_atom(qvtest::TestApp& app, int32_t atom) {
  // Resetting the whole target first drops rings, ids or cycle fields left by an earlier click in
  // the same test.
  app.context_target = {};
  app.context_target.kind = 1;
  app.context_target.atom = atom;
  app.context_target.menu_request = true;
  // The selection is emptied here, so a test that needs selected atoms, bonds or objects must
  // insert them after this call. Otherwise they are lost.
  app.selection.clear();
  app.selection.current_atom = atom;
}

// The lambda reads app afresh on every draw, so changes made between frames show up in the open
// menu. app is declared before walk because members are destroyed in reverse order, which keeps it
// alive for as long as the lambda can run.
struct ContextMenuTest : ::testing::Test {
  qvtest::TestApp app;
  MenuWalk walk{[this] { draw_canvas_context_menu(app); }};
};

}  // namespace

TEST_F(ContextMenuTest, StructureMenuItemsFollowTheTarget) {
  ASSERT_TRUE(load_smiles_into_editor(app, "CCN"));
  right_click_atom(app, 0);
  walk.open();
  // enabled() asks whether a row can be chosen, while entry() only asks whether it is present.
  // Items that do not fit the target are either greyed, like Ungroup on an ungrouped atom, or left
  // out, like Ring Color with no ring under the click.
  EXPECT_TRUE(walk.enabled("Atom Properties..."));
  EXPECT_TRUE(walk.enabled("Flip Horizontal"));
  EXPECT_TRUE(walk.enabled("Group"));
  EXPECT_FALSE(walk.enabled("Ungroup"));
  EXPECT_FALSE(walk.enabled("Crossing"));
  EXPECT_TRUE(walk.entry("Isotope"));
  EXPECT_FALSE(walk.entry("Frame Text"));
  EXPECT_FALSE(walk.entry("Ring Color"));
  EXPECT_TRUE(walk.entry("Contract Group Here"));
  EXPECT_TRUE(walk.enabled("Delete"));

  const int atoms = app.editor.graph.live_atom_count;
  ASSERT_TRUE(walk.enabled("Copy"));
  ASSERT_TRUE(walk.click("Copy"));
  EXPECT_TRUE(app.internal_clipboard.has_content);
  EXPECT_EQ(app.editor.graph.live_atom_count, atoms) << "copying deletes nothing";
  EXPECT_FALSE(walk.entry("Atom Properties...")) << "choosing an item closes the menu";
}

TEST_F(ContextMenuTest, IsotopeChoicesAndAtomProperties) {
  ASSERT_TRUE(load_smiles_into_editor(app, "[2H]C"));
  // The slots are found by element rather than assumed from the SMILES order. The conditional
  // expression is an lvalue, so each pass assigns the slot to h or c directly, and -1 marks an
  // atom that was not found.
  int32_t h = -1, c = -1;
  for (int32_t a : app.editor.graph.atom_slots()) (app.editor.graph.atoms[size_t(a)].elem == 1 ? h : c) = a;
  ASSERT_GE(h, 0);
  right_click_atom(app, h);
  walk.open();
  ASSERT_TRUE(walk.hover("Isotope"));
  EXPECT_TRUE(walk.checked("D (deuterium)"));
  EXPECT_FALSE(walk.checked("Natural abundance"));
  EXPECT_TRUE(walk.entry("T (tritium)"));

  // Mass 12 is set explicitly but is not one of the listed choices for carbon. So neither 13C nor
  // Natural abundance may carry the check mark: the latter stands for no set mass at all.
  app.editor.graph.atoms[size_t(c)].iso = 12;
  right_click_atom(app, c);
  walk.open();
  ASSERT_TRUE(walk.hover("Isotope"));
  EXPECT_TRUE(walk.entry("13C"));
  EXPECT_FALSE(walk.checked("13C"));
  EXPECT_FALSE(walk.checked("Natural abundance"));
  ASSERT_TRUE(walk.click("13C"));
  EXPECT_EQ(app.editor.graph.atoms[size_t(c)].iso, 13);

  right_click_atom(app, c);
  walk.open();
  ASSERT_TRUE(walk.click("Atom Properties..."));
  EXPECT_EQ(app.atom_properties.atom, c);
  EXPECT_STREQ(app.atom_properties.element, "C");
  // Element 92 has no nuclides to offer, and the lookup answers with an empty list instead of
  // failing.
  EXPECT_EQ(listed_isotopes(92).size(), 0u);
}

// Covers the isotope table from both sides: the submenu must show exactly these nuclides in this
// order, and choosing each must store its mass number. A change to the table has to be repeated in
// rows.
TEST(IsotopeMenu, EveryRowListsItsNuclidesAndEachSetsItsMassNumber) {
  const struct {
    const char* symbol;
    std::vector<int> masses;
  } rows[] = {
      {"H", {2, 3}},       {"B", {10, 11}},     {"C", {11, 13, 14}}, {"N", {13, 15}},
      {"O", {17, 18}},     {"F", {18}},         {"Si", {29}},        {"P", {32, 33}},
      {"S", {33, 34, 35}}, {"Cl", {36, 37}},    {"Se", {75, 77}},    {"Br", {76, 77, 81}},
      {"Tc", {99}},        {"I", {123, 124, 125, 129, 131}},
  };
  for (const auto& row : rows) {
    // A fresh app and menu for each element keep one element's molecule and menu state out of the
    // next.
    qvtest::TestApp app;
    MenuWalk walk{[&app] { draw_canvas_context_menu(app); }};
    // The brackets are needed because SMILES allows bare symbols for only a few elements; Se or Tc
    // would not parse without them.
    ASSERT_TRUE(load_smiles_into_editor(app, std::string("[") + row.symbol + "]")) << row.symbol;
    std::vector<std::string> expected;
    // Hydrogen's isotopes have names of their own, while the others are labelled mass then symbol,
    // so 13 and C give "13C". Wrapping "H" in std::string makes the comparison look at the text
    // and not at pointers.
    for (int m : row.masses)
      expected.push_back(row.symbol == std::string("H") ? (m == 2 ? "D (deuterium)" : "T (tritium)")
                                                         : std::to_string(m) + row.symbol);
    right_click_atom(app, 0);
    walk.open();
    ASSERT_TRUE(walk.hover("Isotope")) << row.symbol;
    // The items between "Natural abundance" and "Other mass number...".
    std::vector<std::string> listed;
    bool inside = false;
    // The order of the three steps keeps both boundary rows out of the list. The end label is
    // tested before collecting, and the flag is raised only after the "Natural abundance" row has
    // been passed over. Entries of other kinds are skipped.
    for (const menu_trace::Entry& e : walk.trace().entries) {
      if (e.label == "Other mass number...") break;
      if (inside && e.kind == menu_trace::Kind::Item) listed.push_back(e.label);
      inside |= e.label == "Natural abundance";
    }
    EXPECT_EQ(listed, expected) << row.symbol;
    // Each choice closes the menu, so it is opened again for every nuclide. The choices are made
    // on the same atom, so each one must also replace the mass set before it.
    for (size_t i = 0; i < expected.size(); ++i) {
      right_click_atom(app, 0);
      walk.open();
      ASSERT_TRUE(walk.hover("Isotope")) << row.symbol;
      ASSERT_TRUE(walk.click(expected[i])) << expected[i];
      EXPECT_EQ(app.editor.graph.atoms[0].iso, row.masses[i]) << expected[i];
    }
  }
}

TEST_F(ContextMenuTest, AtomNumberFromHereStartsClickNumbering) {
  ASSERT_TRUE(load_smiles_into_editor(app, "CCO"));
  // Starting at 4 shows that the clicked atom takes the current counter value: atom 1 gets "4" and
  // the counter moves on to 5.
  app.drawing.next_atom_number = 4;
  right_click_atom(app, 1);
  walk.open();
  ASSERT_TRUE(walk.hover("Atom Number"));
  EXPECT_TRUE(walk.enabled("Set number..."));
  EXPECT_FALSE(walk.enabled("Clear number"));
  ASSERT_TRUE(walk.click("Number from here (click atoms)"));
  EXPECT_EQ(app.editor.graph.atom_numbers.at(1), "4");
  EXPECT_TRUE(app.drawing.number_atoms_by_click);
  EXPECT_EQ(app.drawing.next_atom_number, 5);
  right_click_atom(app, 1);
  walk.open();
  // While click numbering is on, the stop item is chosen without hovering the Atom Number submenu
  // first.
  ASSERT_TRUE(walk.click("Stop numbering (Esc)"));
  EXPECT_FALSE(app.drawing.number_atoms_by_click);
  right_click_atom(app, 1);
  walk.open();
  ASSERT_TRUE(walk.hover("Atom Number"));
  EXPECT_TRUE(walk.entry("this atom is 4"));
  ASSERT_TRUE(walk.click("Clear number"));
  // Clearing erases the atom's key from the map; it does not leave an empty label behind.
  EXPECT_FALSE(app.editor.graph.atom_numbers.count(1));
  right_click_atom(app, 1);
  walk.open();
  ASSERT_TRUE(walk.hover("Atom Number"));
  ASSERT_TRUE(walk.click("Set number..."));
  // Set number... only records which atom the prompt is for, and the number itself is not changed
  // here.
  EXPECT_EQ(app.state().number_prompt_atom, 1);
}

// The bracket's own message follows "No repeat unit: " when it is refused.
TEST_F(ContextMenuTest, RepeatUnitEntriesSayOnTheStatusLineHowTheyWent) {
  // In CCCC the bonds 0-1 and 2-3 cross the edge of the unit {1, 2}, so it can repeat. In C.CC
  // atoms 1 and 2 form a whole fragment with no bond leaving it, so the bracket is refused and no
  // group is stored.
  const struct {
    const char* smiles;  // atoms 1 and 2 are the unit
    const char* status;
    size_t groups;
  } cases[] = {
      {"CCCC", "Repeat unit bracketed", 1},
      {"C.CC", "No repeat unit: a repeat unit needs bonds leaving the bracket - draw the chain stubs", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.smiles);
    ASSERT_TRUE(load_smiles_into_editor(app, c.smiles));
    right_click_atom(app, 1);
    // The unit is made of the clicked atom 1 and the selected atom 2. The insert follows
    // right_click_atom because that call empties the selection.
    app.selection.atoms.insert(2);
    walk.open();
    ASSERT_TRUE(walk.hover("Polymer"));
    ASSERT_TRUE(walk.click("Repeat Unit [ ]n (head-to-tail)"));
    EXPECT_EQ(app.status_text, c.status);
    EXPECT_EQ(app.editor.graph.polymer_sgroups.size(), c.groups);
  }
}

TEST_F(ContextMenuTest, RingColourEntriesPerRingUnderTheClick) {
  ASSERT_TRUE(load_smiles_into_editor(app, "c1ccc2ccccc2c1"));
  // With no atom under the click, the rings are put into the target by hand, after the helper has
  // reset it. One Ring Color row is expected for each of them, even though both rows have the same
  // label.
  right_click_atom(app, -1);
  app.context_target.rings = {{0, 1, 2, 3, 4, 9}, {3, 4, 5, 6, 7, 8}};
  walk.open();
  int rings = 0;
  for (const menu_trace::Entry& e : walk.trace().entries) rings += e.label == "Ring Color (6-membered)";
  EXPECT_EQ(rings, 2);
  set_ring_colour(app, app.context_target.rings[1], 0x3b82f6);
  ASSERT_EQ(app.editor.graph.ring_fills.size(), 1u);
  // Rings are matched by their atoms whatever the order, so the second call recolours the existing
  // fill and the count stays at 1.
  set_ring_colour(app, {8, 7, 6, 5, 4, 3}, 0xef4444);  // the same ring in another order
  ASSERT_EQ(app.editor.graph.ring_fills.size(), 1u);
  EXPECT_EQ(app.editor.graph.ring_fills[0].color_rgb, 0xef4444);
}

TEST_F(ContextMenuTest, AVanishedArrowDrawsNothingAndChangesNothing) {
  quorvane::PlacedArrow a;
  // With cx halfway to x2 the arrow is straight, which is why Straighten is not offered below.
  a.x2 = 20;
  a.cx = 10;
  const int32_t id = add_arrow_to_sheet(app, a);
  app.context_target.kind = 2;
  app.context_target.id = id;
  app.context_target.menu_request = true;
  walk.open();
  ASSERT_TRUE(walk.entry("Delete Arrow"));
  EXPECT_TRUE(walk.entry("Add Tail"));
  EXPECT_FALSE(walk.entry("Straighten"));
  // The position has to be read while the row still exists, since the row is gone once the arrow
  // is. The ASSERT above guards this dereference.
  const ImVec2 where = walk.entry("Delete Arrow")->centre();
  // The arrow goes (from elsewhere) between opening and choosing.
  app.document.current_sheet()->objects.clear();
  const size_t steps = app.undo_stack.size();
  // The click is made by hand at the remembered spot because walk.click needs a row to aim at.
  // Press and release each get their own frame so that the UI sees them as two events.
  walk.harness().mouse_move(where);
  walk.frame();
  EXPECT_TRUE(walk.trace().entries.empty());
  walk.harness().mouse_down();
  walk.frame();
  walk.harness().mouse_up();
  walk.frame();
  EXPECT_EQ(app.undo_stack.size(), steps);
}

TEST_F(ContextMenuTest, CycleArcMenuHeaderAndHereItems) {
  qvtest::set_working_structure(app, quorvane::MoleculeGraph{}, 0, 0, 1);
  // The four points run once around a centre at (100, 100), so step 3 is the arc that closes the
  // cycle, from the last point back to the first.
  const float pts[4][2] = {{100, 60}, {140, 100}, {100, 140}, {60, 100}};
  for (const auto& p : pts) app.selection.atoms.insert(qvtest::add_point_atom(app, p[0], p[1]));
  ASSERT_TRUE(cmd_make_cycle(app));
  app.context_target.kind = 5;
  app.context_target.cycle = 0;
  // Steps are stored from 0 and shown from 1. Step 3 of four therefore reads "4 -> 1", its end
  // wrapping round to the first point.
  app.context_target.step = 3;
  // A branch of -1 means that no side arrow was hit, so there is nothing for Remove Side Arrow to
  // act on.
  app.context_target.branch = -1;
  app.context_target.arc_position = 0.4f;
  app.context_target.menu_request = true;
  walk.open();
  EXPECT_TRUE(walk.entry("Catalytic cycle, step 4 -> 1"));
  EXPECT_TRUE(walk.entry("Add Reagent Here (coming in)"));
  EXPECT_FALSE(walk.entry("Remove Side Arrow"));
  EXPECT_FALSE(walk.enabled("Reset Arc Shape"));
  qvtest::next_frame(app);
  ASSERT_TRUE(walk.click("Add Reagent Here (coming in)"));
  // This reference points into the sheet's cycles and must not be used once remove_cycle has run
  // below.
  const quorvane::CatalyticCycle& c = app.document.current_sheet()->cycles[0];
  ASSERT_EQ(c.branches.size(), 1u);
  EXPECT_EQ(c.branches[0].step, 3);
  EXPECT_FLOAT_EQ(c.branches[0].position, 0.4f);
  // A removed cycle empties the open menu.
  app.context_target.menu_request = true;
  walk.open();
  // Rows must be present here, or the empty menu after the removal would prove nothing.
  ASSERT_FALSE(walk.trace().entries.empty());
  remove_cycle(app, 0);
  walk.frame();
  EXPECT_TRUE(walk.trace().entries.empty());
}

TEST_F(ContextMenuTest, EmptySheetSelectAll) {
  ASSERT_TRUE(load_smiles_into_editor(app, "CC"));
  quorvane::PlacedArrow a;
  const int32_t arrow = add_arrow_to_sheet(app, a);
  const int32_t text = qvtest::add_text(app, 5, 5);
  app.context_target.kind = 4;
  app.context_target.menu_request = true;
  walk.open();
  EXPECT_TRUE(walk.enabled("Paste"));
  EXPECT_TRUE(walk.enabled("Paste SMILES (text)"));
  ASSERT_TRUE(walk.click("Select All"));
  EXPECT_EQ(app.selection.atoms.size(), 2u);
  EXPECT_TRUE(app.selection.arrows.contains(arrow));
  EXPECT_TRUE(app.selection.objects.contains(text));
  // The structure being edited is selected through its atoms, so its fragment id must not appear
  // among the objects as well.
  EXPECT_FALSE(app.selection.objects.contains(app.edited_fragment_id));
}

TEST_F(ContextMenuTest, GroupLineAndColourOfArrowsAndAtoms) {
  ASSERT_TRUE(load_smiles_into_editor(app, "c1ccccc1.O"));
  quorvane::ElementCounts counts;
  std::string text;
  // Group 0 means ungrouped, so there is no formula to give: the call returns false and leaves the
  // text empty.
  EXPECT_FALSE(group_formula(app, 0, counts, text));
  EXPECT_TRUE(text.empty());
  // Only the ring carbons join the group. The separate oxygen stays out, so the formula is C6H6
  // with the implicit hydrogens counted.
  for (int32_t a : app.editor.graph.atom_slots())
    if (app.editor.graph.atoms[size_t(a)].elem == 6) app.editor.graph.atoms[size_t(a)].group = 2;
  ASSERT_TRUE(group_formula(app, 2, counts, text));
  EXPECT_EQ(text, "C6H6");
  right_click_atom(app, 0);
  app.selection.atoms.insert(0);
  walk.open();
  EXPECT_TRUE(walk.enabled("Ungroup"));
  char line[64];
  // The expected line is built from the counts that group_formula returned, so it follows the
  // program's own atomic masses.
  std::snprintf(line, sizeof line, "Group: C6H6  (%.2f g/mol)", counts.average_mass());
  EXPECT_TRUE(walk.entry(line));

  // The colour reaches selected arrows as well as atoms, in one step.
  quorvane::PlacedArrow arrow;
  arrow.x2 = 20, arrow.cx = 10;
  const int32_t id = add_arrow_to_sheet(app, arrow);
  app.selection.arrows.insert(id);
  qvtest::next_frame(app);
  // The count is taken after the arrow has been added, so the difference below belongs to the
  // colouring alone. Atom 0 is still selected from the menu part above.
  const size_t steps = app.undo_stack.size();
  apply_color_to_selection(app, 0xef4444);
  EXPECT_EQ(app.editor.graph.atoms[0].color, 0xef4444);
  EXPECT_EQ(app.document.current_sheet()->object_by_id(id)->get<quorvane::PlacedArrow>().color, 0xef4444u);
  EXPECT_EQ(app.undo_stack.size(), steps + 1);
  app.selection.clear();
  apply_color_to_selection(app, 0);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the message free.
  EXPECT_EQ(app.status_text.rfind("color: nothing selected", 0), 0u);
}

// The colour pick says what it coloured, as Color does: the atoms and bonds first,
// else the arrow.
TEST_F(ContextMenuTest, TheColourPickSaysWhatItColoured) {
  ASSERT_TRUE(load_smiles_into_editor(app, "CCO"));
  quorvane::PlacedArrow arrow;
  arrow.x2 = 20, arrow.cx = 10;
  const int32_t id = add_arrow_to_sheet(app, arrow);
  struct Case {
    std::vector<int32_t> atoms, bonds;
    bool with_arrow;
    uint32_t colour;
    const char* status;
  };
  // The first case has an oxygen and the arrow selected: the message speaks only of the label, yet
  // the arrow must take the colour too. Colour 0 means automatic. Atoms together with bonds are
  // reported by count.
  const Case cases[] = {
      {{2}, {}, true, 0xef4444, "colored atom label (labels only \xE2\x80\x94 bare carbons show nothing)"},
      {{0, 1}, {}, false, 0, "2 atom labels back to automatic (black)"},
      {{}, {0}, false, 0x2244ff, "colored bond"},
      {{0}, {0, 1}, false, 0x2244ff, "colored 1 atoms, 2 bonds"},
      {{}, {}, true, 0x2244ff, "colored arrow"},
      {{}, {}, true, 0, "arrow back to automatic (black)"},
  };
  for (const Case& c : cases) {
    // The document carries over from case to case, so colours from earlier cases remain, and only
    // the selection is rebuilt.
    qvtest::next_frame(app);
    app.selection.clear();
    for (int32_t a : c.atoms) app.selection.atoms.insert(a);
    for (int32_t b : c.bonds) app.selection.bonds.insert(b);
    if (c.with_arrow) app.selection.arrows.insert(id);
    apply_color_to_selection(app, c.colour);
    EXPECT_EQ(app.status_text, c.status);
    if (c.with_arrow) {
      EXPECT_EQ(app.document.current_sheet()->object_by_id(id)->get<quorvane::PlacedArrow>().color, c.colour);
    }
  }
}

TEST_F(ContextMenuTest, OnlineLookupReportsThatThisBuildHasNone) {
  ASSERT_TRUE(load_smiles_into_editor(app, "c1ccccc1"));
  right_click_atom(app, 0);
  walk.open();
  ASSERT_TRUE(walk.click("Find CAS Number Online"));
  EXPECT_EQ(app.status_text, "online lookup is not available in the editor-only build");
}

TEST_F(ContextMenuTest, AGroupedStructureShowsItsFormulaAndMass) {
  ASSERT_TRUE(load_smiles_into_editor(app, "CCO"));
  // Implicit hydrogens count towards the group: two C, six H and one O give 24.022 + 6.048 +
  // 15.999, or 46.07 when rounded.
  for (int32_t a : app.editor.graph.atom_slots()) app.editor.graph.atoms[size_t(a)].group = 3;
  right_click_atom(app, 0);
  app.selection.atoms.insert(0);
  walk.open();
  EXPECT_TRUE(walk.entry("Group: C2H6O  (46.07 g/mol)"));
}

TEST_F(ContextMenuTest, ClickNumberingStampsLiveAtomsOnly) {
  ASSERT_TRUE(load_smiles_into_editor(app, "CCO"));
  EXPECT_FALSE(number_atom_by_hand(app, 2)) << "numbering is off";
  start_click_numbering(app, 7);
  app.selection.current_atom = 2;
  ASSERT_TRUE(number_atom_by_hand(app, 2));
  EXPECT_EQ(app.editor.graph.atom_numbers.at(2), "7");
  EXPECT_EQ(app.drawing.next_atom_number, 8);
  // A successful stamp also clears the current atom.
  EXPECT_EQ(app.selection.current_atom, -1);
  ASSERT_TRUE(number_atom_by_hand(app, 0));
  EXPECT_EQ(app.editor.graph.atom_numbers.at(0), "8");
  // The molecule has slots 0 to 2, so these are one below, one past the end and far outside. A
  // refusal must not use up a number, hence the counter still stands at 9.
  for (int32_t dead : {-1, 3, 99}) EXPECT_FALSE(number_atom_by_hand(app, dead)) << dead;
  EXPECT_EQ(app.drawing.next_atom_number, 9);
}

TEST_F(ContextMenuTest, FrameTextCountsEachSelectedTextOnce) {
  ASSERT_TRUE(load_smiles_into_editor(app, "CCO"));
  quorvane::PlacedText note;
  note.id = app.document.next_object_id++;
  note.text = "note";
  app.document.current_sheet()->objects.emplace_back(note);
  right_click_atom(app, 0);
  EXPECT_EQ(selected_text_count(app), 0);
  app.selection.objects.insert(note.id);
  app.selection.current_object = note.id;  // in the set and current: one text
  EXPECT_EQ(selected_text_count(app), 1);
  walk.open();
  // The row depends on the selected text, not on the click, which was on an atom.
  EXPECT_TRUE(walk.entry("Frame Text"));
}

// Highlight on atoms selected one by one, with no bond in the selection: Apply
// highlights the bonds between them with them, and no other bond; Remove Highlight
// on the same selection takes those bonds away too, so nothing is left. Color is
// enabled by such a selection and by a current bond alone, not by nothing.
TEST_F(ContextMenuTest, HighlightTakesTheBondsBetweenTheSelectedAtoms) {
  ASSERT_TRUE(load_smiles_into_editor(app, "CCCO"));
  // A reference to the live graph, so the checks below see each change the menu makes.
  const quorvane::MoleculeGraph& g = app.editor.graph;
  auto open_on_three_atoms = [&] {
    right_click_atom(app, 1);
    for (int32_t a : {1, 2, 3}) app.selection.atoms.insert(a);
    walk.open();
  };
  open_on_three_atoms();
  EXPECT_TRUE(walk.enabled("Color"));
  ASSERT_TRUE(walk.hover("Highlight"));
  ASSERT_TRUE(walk.click("Apply"));
  ASSERT_EQ(g.highlights.size(), 1u);
  EXPECT_EQ(g.highlights[0].atoms, (std::vector<int32_t>{1, 2, 3}));
  std::vector<int32_t> expected{g.bond_between(1, 2), g.bond_between(2, 3)};
  // The highlight is expected to hold its bond indices in ascending order, so the expected pair is
  // sorted to match. Bond 0-1 has one end outside the selection and must be missing.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(g.highlights[0].bonds, expected);
  open_on_three_atoms();
  ASSERT_TRUE(walk.hover("Highlight"));
  ASSERT_TRUE(walk.click("Remove Highlight"));
  EXPECT_EQ(app.status_text, "highlight removed");
  EXPECT_TRUE(g.highlights.empty());

  right_click_atom(app, -1);
  walk.open();
  EXPECT_FALSE(walk.enabled("Color"));
  app.selection.current_bond = g.bond_between(0, 1);
  walk.open();
  EXPECT_TRUE(walk.enabled("Color"));
}
