#include "workspace/sheets/active_sheet_merge.h"

#include <gtest/gtest.h>

#include "workspace/sheets/editor_document.h"
#include "workspace/editor_fixtures.h"

using namespace quorvane;
using quorvane::testing::carbon_chain;
using quorvane::testing::placed;

namespace {

// Two chains, of two carbons (id 1) and of `second` carbons (id 2), the given one edited.
void two_chains(qvtest::TestApp& app, int second, int32_t edited) {
  Sheet& s = app.document.sheets[0];
  s.objects.emplace_back(placed(1, carbon_chain(2)));
  s.objects.emplace_back(placed(2, carbon_chain(second), 100, 60));
  app.document.next_object_id = 3;
  load_active_sheet_into_editor(app);
  set_edited_fragment(app, edited);
}

}  // namespace

TEST(ActiveSheetMerge, PerFrameDriverKeepsTheSelection) {
  qvtest::TestApp app;
  app.view.view_zoom = 2;
  two_chains(app, 4, 2);
  const Sheet& s = app.document.sheets[0];
  for (int a : {0, 1, 3}) app.selection.atoms.insert(a);
  app.selection.current_bond = 2;

  app.atom_press.moved = true;  // a drag is under way: wait
  EXPECT_FALSE(merge_active_sheet_fragments(app));
  app.atom_press.moved = false;
  app.inplace.inline_edit_active = true;
  EXPECT_FALSE(merge_active_sheet_fragments(app));
  app.inplace.inline_edit_active = false;

  app.editor.graph.atoms[3].y = 7;  // an edit not yet stored goes along
  ASSERT_TRUE(merge_active_sheet_fragments(app));
  EXPECT_EQ(app.edited_fragment_id, 1);
  EXPECT_EQ(app.editor.graph.live_atom_count, 6);
  EXPECT_EQ(app.selection.atoms.order, (std::vector<int32_t>{2, 3, 5}));
  EXPECT_EQ(app.selection.current_bond, 3);
  EXPECT_FLOAT_EQ(app.editor.graph.atoms[5].y, 7);
  EXPECT_EQ(s.objects.size(), 1u);
  EXPECT_FALSE(merge_active_sheet_fragments(app));
}

// A structure pasted beside the working one is selected by its id until the
// fold joins them: then its atoms and bonds are, and no id of it is left over.
TEST(ActiveSheetMerge, AFoldedStructureLeavesNoSelectedIdBehind) {
  qvtest::TestApp app;
  two_chains(app, 3, 1);
  app.selection.clear();
  app.selection.objects.insert(2);
  app.selection.current_object = 2;
  ASSERT_TRUE(merge_active_sheet_fragments(app));
  EXPECT_TRUE(app.selection.objects.empty());
  EXPECT_EQ(app.selection.current_object, -1);
  EXPECT_EQ(app.selection.atoms.size(), 3u);
  EXPECT_EQ(app.selection.bonds.size(), 2u);
}
