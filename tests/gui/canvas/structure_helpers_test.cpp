/*
 * Checks the helpers that edit commands share: row labels and ring records, what a selection
 * stands for, copying part of a structure, valence warnings, shape colours, and the formulas of
 * groups and reagents. Most tests put a small graph into app.editor.graph and set app.selection,
 * then compare the returned ids or texts. The edited graph belongs to the fragment named by
 * edited_fragment_id, which gives its place and scale on the sheet.
 */
#include "workspace/commands/structure_helpers.h"

#include <gtest/gtest.h>

#include "support/graph_builder.h"
#include "support/test_app.h"
#include "workspace/commands/bond_styles.h"
#include "workspace/commands/selection_helpers.h"

using namespace quorvane;

namespace {

// Two molecules: a propane C0-C1-C2 and an ethane C3-C4.
void two_molecules(qvtest::TestApp& app) {
  // Bonds are numbered as written: 0-1 is bond 0, 1-2 is bond 1 and 3-4 is bond 2.
  app.editor.graph = test::build_graph("C C C C C", "0-1-2 3-4");
  for (int a = 0; a < 5; ++a) app.editor.graph.atoms[size_t(a)].x = float(a), app.editor.graph.atoms[size_t(a)].y = 0;
  PlacedFragment f;
  f.id = 1;
  // Each atom's x is its index, so at scale 2 the ethane's atoms 3 and 4 lie at 6 and 8 on the
  // sheet.
  f.scale = 2;
  app.document.sheets[0].objects.emplace_back(f);
  app.edited_fragment_id = 1;
}

}  // namespace

TEST(StructureHelpers, TextAndRecordHelpers) {
  // An empty label starts at 1, a number goes up by one and a letter after it moves on. There is
  // no label after 3z or R, so those give an empty text; 007 is read as the number 7 and loses its
  // zeros.
  const std::pair<const char*, const char*> rows[] = {{"", "1"}, {"12", "13"}, {"3a", "3b"}, {"3z", ""},
                                                      {"R", ""}, {"007", "8"}};
  for (const auto& [in, out] : rows) EXPECT_EQ(next_row_label(in), out) << in;
  std::unordered_map<int32_t, int32_t> parent{{0, 0}, {1, 0}, {2, 1}, {3, 3}};
  // The chain runs from 2 to 1 to 0, and a root is an entry that is its own parent.
  EXPECT_EQ(union_find_root(parent, 2), 0);
  EXPECT_EQ(union_find_root(parent, 3), 3);
  // The atoms may come in another order, so 6, 4, 5 finds the second record, at index 1.
  EXPECT_EQ(find_ring_color_record({{{0, 1, 2}, 5}, {{4, 5, 6}, 7}}, {6, 4, 5}), 1);
  // Three atoms of a ring of four are not that ring; -1 means that no record fits.
  EXPECT_EQ(find_ring_color_record({{{0, 1, 2, 3}, 5}}, {0, 1, 2}), -1);
}

TEST(StructureHelpers, SelectionQueries) {
  qvtest::TestApp app;
  two_molecules(app);
  // One bond as the current bond: the whole molecule of that bond.
  app.selection.current_bond = 2;
  EXPECT_EQ(transform_target_atoms(app), (std::vector<int>{3, 4}));
  app.selection.current_bond = -1;
  // Two atoms of the propane and one of the ethane, selected in that order.
  app.selection.atoms.insert(4);
  app.selection.atoms.insert(0);
  app.selection.atoms.insert(1);
  // The ids come back in ascending order, whatever the order of selection.
  EXPECT_EQ(partly_selected_atoms(app), (std::vector<int>{0, 1, 4}));
  EXPECT_EQ(multi_selected_atoms(app), (std::vector<int>{0, 1, 4}));
  EXPECT_EQ(command_target_atom(app, -1, false), -1);  // two or more atoms: no single target
  const std::vector<ArrangeItem> items = selection_molecule_items(app);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].atoms.size(), 3u);  // the propane holds the smallest selected atom
  // Atom 3 at scale 2 gives 6, atom 4 gives 8. The box covers the whole ethane though only atom 4
  // is selected.
  EXPECT_FLOAT_EQ(items[1].box.x0, 6);
  EXPECT_FLOAT_EQ(items[1].box.x1, 8);
  app.selection.atoms.insert(2);
  app.selection.atoms.insert(3);
  EXPECT_TRUE(partly_selected_atoms(app).empty());  // every molecule selected whole
  app.selection.clear();
  app.selection.current_atom = 2;
  EXPECT_EQ(command_target_atom(app, -1, false), 2);
  // An atom passed in with the flag set goes before the current atom 2.
  EXPECT_EQ(command_target_atom(app, 4, true), 4);
}

TEST(StructureHelpers, ExtractionKeepsColoursAndCollapsedGroups) {
  qvtest::TestApp app;
  app.editor.graph = test::build_graph("C O C", "0-1-2");
  app.editor.graph.atoms[0].color = 0xFF0000;
  // Atom 2 is folded into the label at atom 1. Asking for atoms 0 and 1 therefore has to bring
  // three atoms, or the copied group would point to an atom that the copy lacks.
  app.editor.graph.contractions.push_back({1, "OMe", {2}, 0});
  const MoleculeGraph copy = extract_atoms_subgraph(app, {0, 1});
  EXPECT_EQ(copy.live_atom_count, 3);
  EXPECT_EQ(copy.atoms[0].color, 0xFF0000);
  ASSERT_EQ(copy.contractions.size(), 1u);
  EXPECT_EQ(copy.contractions[0].label, "OMe");
}

TEST(StructureHelpers, ValenceWarningsAndShapeColours) {
  qvtest::TestApp app;
  // Atom 0 has five bonds, one more than carbon can hold.
  app.editor.graph = test::build_graph("C C C C C C", "0-1 0-2 0-3 0-4 0-5");
  warn_if_over_valence(app, 0, -1);
  EXPECT_TRUE(app.status_text.empty());  // live warnings off
  app.settings.live_warnings = true;
  // Either of the two atom arguments may be -1 for no atom; here only the second one is checked.
  warn_if_over_valence(app, -1, 0);
  EXPECT_EQ(app.status_text, "chemical warning: Texas carbon \xE2\x80\x94 more bonds than carbon can hold");
  app.editor.graph.atoms[0].elem = 7;
  warn_if_over_valence(app, 0, 1);
  EXPECT_EQ(app.status_text, "chemical warning: N is past its usual valence (drawn anyway)");

  for (int id : {5, 6, 7}) {
    PlacedGraphic g;
    g.id = id;
    g.group = id == 6 ? 0 : 3;  // 7 is grouped with 5
    app.document.sheets[0].objects.emplace_back(g);
  }
  // The three shapes are reached in three ways: 5 is selected, 6 is only the current object and 7
  // comes through its group with 5. Group 0 means ungrouped, so 6 brings no others along.
  app.selection.objects.insert(5);
  app.selection.current_object = 6;
  auto colour_of = [&](int id) { return app.document.sheets[0].object_by_id(id)->as_graphic()->color; };
  size_t undo = app.undo_stack.size();
  EXPECT_EQ(color_selected_shapes(app, 0x00FF00), 3);
  // One command makes one undo step, however many shapes it colours.
  EXPECT_EQ(app.undo_stack.size(), undo + 1);
  for (int id : {5, 6, 7}) EXPECT_EQ(colour_of(id), 0x00FF00u) << id;
  // The colour command colours them the same way and says how many.
  const std::pair<uint32_t, const char*> picks[] = {{0x2244FF, "colored 3 shapes"},
                                                    {0, "shape back to automatic (black)"}};
  for (const auto& [colour, status] : picks) {
    // The frame moves on before each pick, and each pick is then expected to leave an undo step of
    // its own.
    ++app.frame_count;
    undo = app.undo_stack.size();
    apply_color(app, colour);
    EXPECT_EQ(app.status_text, status);
    EXPECT_EQ(app.undo_stack.size(), undo + 1);
    for (int id : {5, 6, 7}) EXPECT_EQ(colour_of(id), colour) << id;
  }
}

TEST(StructureHelpers, GroupFormulaSumsTheGroupsMoleculesOnTheSheet) {
  qvtest::TestApp app;
  two_molecules(app);  // propane and ethane; the propane goes into group 4
  for (int a = 0; a < 3; ++a) app.editor.graph.atoms[size_t(a)].group = 4;
  PlacedFragment water;
  water.id = 2;
  water.group = 4;
  water.graph = test::build_graph("O", "");
  app.document.sheets[0].objects.emplace_back(water);
  PlacedFragment other = water;  // another group: left out
  other.id = 3;
  other.group = 5;
  app.document.sheets[0].objects.emplace_back(other);
  ElementCounts counts;
  std::string text;
  ASSERT_TRUE(group_formula(app, 4, counts, text));
  EXPECT_EQ(text, "C3H10O");  // C3H8 and H2O
  // count_of takes an atomic number: 8 is oxygen and 1 is hydrogen.
  EXPECT_EQ(counts.count_of(8), 1);
  std::string shown;
  double mass = 0;
  ASSERT_TRUE(group_summary(app, 4, shown, mass));
  EXPECT_EQ(shown, text);
  EXPECT_NEAR(mass, 44.097 + 18.015, 0.01);
  // The edited structure's stored copy does not count twice.
  app.document.sheets[0].objects[0].as_fragment()->group = 4;
  ASSERT_TRUE(group_formula(app, 4, counts, text));
  EXPECT_EQ(text, "C3H10O");
  // Group 0 and negative numbers are no groups, and 9 has no members. The text still holds the
  // last formula before the first call, so a failure has to empty it.
  for (int g : {0, -1, 9}) {
    EXPECT_FALSE(group_formula(app, g, counts, text)) << g;
    EXPECT_EQ(text, "");
  }
  // Texts of the group are read through the reagent lexicon, after a middle dot.
  PlacedText hydrate;
  hydrate.id = 7, hydrate.group = 4, hydrate.text = "2 H2O";
  app.document.sheets[0].objects.emplace_back(hydrate);
  PlacedText unreadable = hydrate;
  unreadable.id = 8, unreadable.text = "wizardry";
  app.document.sheets[0].objects.emplace_back(unreadable);
  // The text that the lexicon can't read is passed over and does not make the group fail.
  ASSERT_TRUE(group_formula(app, 4, counts, text));
  // The literal is split because a hex escape takes in every hex digit after it, and the 2 would
  // become part of it.
  EXPECT_EQ(text, "C3H10O\xC2\xB7" "2H2O");
  // One oxygen from the water fragment and two from the hydrate make 3; hydrogen is 8 + 2 + 4 =
  // 14.
  EXPECT_EQ(counts.count_of(8), 3);
  EXPECT_EQ(counts.count_of(1), 14);
}

TEST(StructureHelpers, ReagentFormulaReadsACountAndALexiconEntry) {
  struct Case {
    const char* text;
    bool ok;
    int count;
    const char* formula;
  };
  // The formula is for one unit, in Hill order, and the count stands apart. A missing count or a 0
  // is read as 1, a star or a space may follow the number, and a count without a name fails.
  const Case cases[] = {{"2 H2O", true, 2, "H2O"}, {" THF", true, 1, "C4H8O"},  {"3*NaCl", true, 3, "ClNa"},
                        {"0 MeOH", true, 1, "CH4O"}, {"2 ", false, 0, ""},     {"reflux", false, 0, ""},
                        {"xyzzy", false, 0, ""}};
  for (const Case& c : cases) {
    int count = 0;
    ElementCounts counts;
    std::string formula;
    EXPECT_EQ(reagent_formula(c.text, count, counts, formula), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(count, c.count) << c.text;
    EXPECT_EQ(formula, c.formula) << c.text;
  }
}
