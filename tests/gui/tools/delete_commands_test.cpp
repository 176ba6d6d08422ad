// Deleting the selection, cut, joining atoms and the object flip on a small
// structure and sheet, with the editor's change callback recording undo steps as
// the program does.
#include "workspace/commands/delete_commands.h"

#include <gtest/gtest.h>

#include <sstream>

#include "chem/aromaticity.h"
#include "chem/sssr.h"
#include "document/qvd_writer.h"
#include "edit/edit_helpers.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"
#include "gui/clipboard/clipboard_commands.h"
#include "support/test_app.h"
#include "workspace/commands/arrange_commands.h"
#include "workspace/sheets/placement.h"
#include "workspace/commands/selection_queries.h"
#include "workspace/state/undo_history.h"

using namespace quorvane;

namespace {

// A chain of four carbons 0-1-2-3 and, on the sheet, an arrow and a rectangle.
struct Scene {
  qvtest::TestApp app;
  int arrow = -1, rect = -1;
  Scene() {
    MoleculeGraph& g = app.editor.graph;
    for (int i = 0; i < 4; ++i) g.add_atom(6, 0, 0, 0, -1, 0, false, float(i), 0);
    for (int i = 0; i < 3; ++i) g.add_bond(i, i + 1, 1);
    PlacedArrow a;
    a.x2 = 20;
    a.cx = 10;
    arrow = add_arrow_to_sheet(app, a);
    PlacedGraphic r;
    r.id = app.document.take_next_object_id();
    r.kind = 1;
    r.x = 40, r.y = 10, r.w = 20, r.h = 10;
    rect = r.id;
    app.document.sheets[0].objects.emplace_back(r);
    ++app.frame_count;
  }
  int objects() const { return int(app.document.sheets[0].objects.size()); }
};

}  // namespace

TEST(DeleteSelection, SelectedAtomsBondsArrowsAndObjectsGoAsOneStep) {
  Scene s;
  Selection& sel = s.app.selection;
  sel.atoms.insert(3);
  sel.current_atom = 0;  // a current atom beside a non-empty set is left alone
  sel.bonds.insert(0);
  sel.current_bond = 1;  // the current bond goes too
  sel.arrows.insert(s.arrow);
  sel.objects.insert(s.rect);
  const int before = s.objects();
  cmd_delete_selection(s.app);
  const MoleculeGraph& g = s.app.editor.graph;
  EXPECT_TRUE(g.is_atom_live(0));
  EXPECT_FALSE(g.is_atom_live(3));
  EXPECT_FALSE(g.is_bond_live(0));
  EXPECT_FALSE(g.is_bond_live(1));
  EXPECT_EQ(s.objects(), before - 2);
  EXPECT_EQ(s.app.undo_stack.size(), 1u);
  EXPECT_EQ(sel.current_atom, -1);
  EXPECT_TRUE(sel.atoms.empty());
  undo(s.app);
  EXPECT_EQ(s.app.editor.graph.live_atom_count, 4);
  EXPECT_EQ(s.app.editor.graph.live_bond_count, 3);
  EXPECT_EQ(s.objects(), before);
}

TEST(DeleteSelection, NothingOrOnlyDeadIdsSelectedChangesNothing) {
  Scene s;
  cmd_delete_selection(s.app);
  s.app.selection.atoms.insert(40);
  s.app.selection.bonds.insert(41);
  s.app.selection.arrows.insert(4242);
  s.app.selection.current_object = 999;
  cmd_delete_selection(s.app);
  EXPECT_TRUE(s.app.undo_stack.empty());
  EXPECT_EQ(s.app.editor.graph.live_atom_count, 4);
}

TEST(DeleteSelection, BondsBeforeAtomsAndAnAtomsBondsGoWithIt) {
  Scene s;
  s.app.selection.atoms.insert(1);
  s.app.selection.atoms.insert(2);
  s.app.selection.bonds.insert(1);  // between 1 and 2
  cmd_delete_selection(s.app);
  EXPECT_EQ(s.app.editor.graph.live_atom_count, 2);
  EXPECT_EQ(s.app.editor.graph.live_bond_count, 0);
}

// A selection through several ring structures (three copies of imatinib, a
// third of each one's atoms and a ring bond of each) is one edit perceived once,
// not once per item, and one undo step: Undo brings back exactly the document as
// it was, Redo exactly the one the deletion left.
TEST(DeleteSelection, ALargeSelectionIsPerceivedOnceAndUndoneExactly) {
  qvtest::TestApp app;
  ASSERT_TRUE(load_smiles_into_editor(app, "Cc1ccc(NC(=O)c2ccc(CN3CCN(C)CC3)cc2)cc1Nc1nccc(-c2cccnc2)n1."
                                           "Cc1ccc(NC(=O)c2ccc(CN3CCN(C)CC3)cc2)cc1Nc1nccc(-c2cccnc2)n1."
                                           "Cc1ccc(NC(=O)c2ccc(CN3CCN(C)CC3)cc2)cc1Nc1nccc(-c2cccnc2)n1"));
  const MoleculeGraph& g = app.editor.graph;
  for (int32_t a : g.atom_slots())
    if (a % 3 == 0) app.selection.atoms.insert(a);
  for (int32_t b : g.bond_slots())
    if (is_aromatic_bond(g.bonds[size_t(b)]) && b % 7 == 0) app.selection.bonds.insert(b);
  auto text = [&app] {
    std::ostringstream out;
    write_document(out, flushed_document(app));
    return out.str();
  };
  ++app.frame_count;
  const std::string before = text();
  const size_t steps = app.undo_stack.size();
  const uint64_t perceived = aromaticity_perception_count(), searched = sssr_perception_count();
  cmd_delete_selection(app);
  EXPECT_EQ(aromaticity_perception_count() - perceived, 1u);
  EXPECT_EQ(sssr_perception_count() - searched, 1u);
  EXPECT_EQ(app.undo_stack.size(), steps + 1);
  EXPECT_LT(g.live_atom_count, 3 * 37 - 30);
  const std::string after = text();
  ++app.frame_count;
  undo(app);
  EXPECT_EQ(text(), before);
  ++app.frame_count;
  redo(app);
  EXPECT_EQ(text(), after);
}

TEST(CutCommand, CopiesThenDeletesInOneStep) {
  Scene s;
  s.app.selection.atoms.insert(0);
  s.app.selection.atoms.insert(1);
  cmd_cut(s.app);
  EXPECT_TRUE(s.app.internal_clipboard.has_content);
  EXPECT_EQ(s.app.internal_clipboard.graph.live_atom_count, 2);
  EXPECT_EQ(s.app.editor.graph.live_atom_count, 2);
  EXPECT_EQ(s.app.undo_stack.size(), 1u);
}

TEST(ConnectAtoms, JoinsRestylesOrRefuses) {
  Scene s;
  connect_atoms(s.app, 0, 3);
  const int32_t ring_bond = any_bond_between(s.app.editor.graph, 0, 3);
  ASSERT_GE(ring_bond, 0);
  EXPECT_EQ(s.app.editor.graph.live_bond_count, 4);
  // Already bonded: the bond takes the style instead of a second bond.
  s.app.drawing.draw_bond_style = 1;
  connect_atoms(s.app, 0, 1);
  EXPECT_EQ(s.app.editor.graph.live_bond_count, 4);
  EXPECT_EQ(s.app.editor.graph.bonds[0].order, 2);
  // The hydrogen-bond style draws a hydrogen bond.
  s.app.drawing.draw_bond_style = 11;
  connect_atoms(s.app, 0, 2);
  const int32_t h = any_bond_between(s.app.editor.graph, 0, 2);
  ASSERT_GE(h, 0);
  EXPECT_EQ(s.app.editor.graph.bonds[size_t(h)].bond_type, BT_HYDROGEN);
  connect_atoms(s.app, 1, 1);
  EXPECT_EQ(s.app.status_text, "could not draw a bond between those atoms");
}

TEST(FlipObject, AnUnselectedShapeTurnsAboutItsOwnCentreAndAnUnknownIdDoesNothing) {
  Scene s;
  flip_object(s.app, 9999, true);
  EXPECT_TRUE(s.app.undo_stack.empty());
  PlacedArrow* a = s.app.document.sheets[0].object_by_id(s.arrow)->get_if<PlacedArrow>();
  flip_object(s.app, s.arrow, true);
  EXPECT_FLOAT_EQ(a->x1, 20);
  EXPECT_FLOAT_EQ(a->x2, 0);
  EXPECT_EQ(s.app.undo_stack.size(), 1u);
}

TEST(ArrowSpline, RefitThroughItsNodes) {
  PlacedArrow a;
  a.x2 = 10;
  a.nodes = {5, 3};
  a.rebuild_spline();
  EXPECT_EQ(a.spline.size(), 14u);
}
