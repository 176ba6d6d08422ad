// The editor's ids of the working structure follow a renumbering in one record:
// every field to its new number, an id the renumbering drops to -1 or out of
// its set, and the pinned bonds of the working structure with them.
#include "workspace/state/editor_ids.h"

#include <gtest/gtest.h>

#include "support/test_app.h"
#include "workspace/sheets/structure_upkeep.h"

namespace {

TEST(EditorIds, EveryFieldFollowsTheMapsAndDroppedIdsGo) {
  quorvane::MoleculeGraph::IdMaps maps;
  maps.atoms = {2, 0, 1, -1};  // atom 3 is dropped
  maps.bonds = {1, 0};         // bond 2 is dropped (past the end)
  qvtest::TestApp app;
  app.selection.atoms.insert(3);
  app.selection.atoms.insert(0);
  app.selection.bonds.insert(2);
  app.selection.bonds.insert(1);
  app.selection.current_atom = 1;
  app.selection.current_bond = 2;
  app.selection.current_object = 7;  // an object id: not the structure's
  app.hovered_atom = 2;
  app.hovered_bond = 0;
  app.atom_press.atom = 3;
  app.atom_press.bond = 1;
  app.atom_press.fuse_target = 0;
  app.label_edit_atom = 1;
  app.atom_label_texts = {{0, "OH"}, {3, "gone"}};
  app.editor.pinned_bonds = {0, 2};

  remap_editor_ids(app, maps);
  EXPECT_EQ(app.selection.atoms.order, (std::vector<int32_t>{2}));
  EXPECT_EQ(app.selection.bonds.order, (std::vector<int32_t>{0}));
  EXPECT_EQ(app.selection.current_atom, 0);
  EXPECT_EQ(app.selection.current_bond, -1);
  EXPECT_EQ(app.selection.current_object, 7);
  EXPECT_EQ(app.hovered_atom, 1);
  EXPECT_EQ(app.hovered_bond, 1);
  EXPECT_EQ(app.atom_press.atom, -1);
  EXPECT_EQ(app.atom_press.bond, 0);
  EXPECT_EQ(app.atom_press.fuse_target, 2);
  EXPECT_EQ(app.label_edit_atom, 0);
  EXPECT_EQ(app.atom_label_texts, (std::unordered_map<int32_t, std::string>{{2, "OH"}}));
  EXPECT_EQ(app.editor.pinned_bonds, (std::set<int32_t>{1}));
}

}  // namespace
