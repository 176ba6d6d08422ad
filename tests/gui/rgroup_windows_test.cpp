/*
 * Exercises the R-group prompt, the turning of drawn pieces into members, and the substituent
 * table, all against an in-memory app. The tests start from one small root with an R1 site and
 * with the prompt already open. Some call the commands directly and read back the document, editor
 * graph and prompt state; others draw the window through a MenuWalk and click or type into it.
 * Frames are advanced between actions, because the windows respond when they are drawn.
 */
#include "gui/commands/rgroup_windows.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gui/commands/markush_commands.h"
#include "gui/menu_walk.h"
#include "workspace/command_fixtures.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/commands/selection_helpers.h"

using quorvane::MoleculeGraph;
using quorvane::PlacedFragment;

namespace {

// Root C-R1 in the editor at scale 5.
struct RootSheet {
  qvtest::TestApp app;
  int32_t site = -1;
  // The slot number of the R atom is kept in site before the graph is moved into the app, since
  // root must not be read afterwards.
  RootSheet() {
    MoleculeGraph root;
    const int32_t c = root.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0);
    site = root.add_atom(0, 0, 0, 0, -1, 0, false, 1, 0);
    root.add_bond(c, site);
    // The element 0 atom gets its R number from this query, and rgroup_numbers_in_use later
    // reports it as {1}.
    quorvane::AtomQuery q;
    q.kind = 1;
    q.r_numbers = {1};
    root.atom_queries[site] = q;
    qvtest::set_working_structure(app, std::move(root), 40, 40, 5);
    open_rgroup_prompt(app, 1, site, "");
    qvtest::next_frame(app);
  }
  // Right-most atom of the graph, used to measure how far a new alternative was placed. A graph
  // without atoms gives -1e9.
  float max_x(const MoleculeGraph& g) {
    float x = -1e9f;
    for (int32_t a : g.atom_slots()) x = std::max(x, g.atoms[size_t(a)].x);
    return x;
  }
};

}  // namespace

TEST(RGroupPrompt, TypedAlternativesGoSideBySideIntoOneMember) {
  RootSheet s;
  std::string message;
  // The return value counts the alternatives added, not members: three groups give 3 but share one
  // fragment.
  EXPECT_EQ(add_rgroup_members_from_text(s.app, 1, "H, CH3, OAc", message), 3);
  EXPECT_TRUE(message.empty());
  const PlacedFragment* m = find_rgroup_member(s.app, 1);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->graph.member, 1);
  EXPECT_FLOAT_EQ(m->scale, 5);
  EXPECT_GT(m->y, 40) << "below the root";
  ASSERT_EQ(rgroup_alternatives(s.app).at(1).size(), 3u);
  // The first alternative's attachment atom sits 0.8 + 0.8 right of nothing.
  float first_x = 1e9f;
  for (int32_t a : m->graph.atom_slots()) first_x = std::min(first_x, m->graph.atoms[size_t(a)].x);
  EXPECT_FLOAT_EQ(first_x, 0.8f);
  // The edge is measured before the next add. Cl is a single atom, so it becomes the new maximum
  // and the edge moves by exactly 1.6.
  const float edge = s.max_x(m->graph);
  qvtest::next_frame(s.app);
  EXPECT_EQ(add_rgroup_members_from_text(s.app, 1, "Cl", message), 1);
  // Looked up again, because the add may have replaced the stored fragment.
  m = find_rgroup_member(s.app, 1);
  EXPECT_EQ(rgroup_alternatives(s.app).at(1).size(), 4u);
  EXPECT_FLOAT_EQ(s.max_x(m->graph), edge + 1.6f);
  EXPECT_TRUE(rgroup_member_has_atoms(s.app, 1));
  EXPECT_FALSE(rgroup_member_has_atoms(s.app, 2));

  // One unreadable piece stops the whole list.
  const size_t objects = s.app.document.current_sheet()->objects.size();
  // CH3 is readable and comes first, yet it is not added either: the result is 0 and the sheet
  // keeps its object count.
  EXPECT_EQ(add_rgroup_members_from_text(s.app, 2, "CH3, Qq%%", message), 0);
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(s.app.document.current_sheet()->objects.size(), objects);
  // Separators alone leave no piece to read, which has its own message.
  EXPECT_EQ(add_rgroup_members_from_text(s.app, 2, " , ;", message), 0);
  EXPECT_EQ(message, "type one or more groups, e.g. H, CH3, OAc");
}

TEST(RGroupPrompt, DrawnPiecesAndAttachmentPoints) {
  RootSheet s;
  // An ethyl drawn beside the root, and a methyl drawn after it.
  MoleculeGraph& g = s.app.editor.graph;
  const int32_t e1 = g.add_atom(6, 0, 0, 0, -1, 0, false, 5, 0), e2 = g.add_atom(6, 0, 0, 0, -1, 0, false, 6, 0);
  g.add_bond(e1, e2);
  const int32_t me = g.add_atom(6, 0, 0, 0, -1, 0, false, 9, 0);
  // One selected atom brings in its whole connected piece, so e2 yields e1 as well. The selected
  // root site contributes nothing.
  s.app.selection.atoms.insert(e2);
  s.app.selection.atoms.insert(s.site);
  EXPECT_EQ(free_drawing_atoms(s.app), (std::vector<int32_t>{e1, e2}));
  s.app.selection.clear();
  // With nothing selected the result is the piece drawn last, not both free pieces.
  EXPECT_EQ(free_drawing_atoms(s.app), (std::vector<int32_t>{me}));

  std::string message;
  s.app.selection.atoms.insert(e1);
  ASSERT_TRUE(use_drawing_as_member(s.app, 1, message));
  // The editor now holds the ethyl alone, so graph.member is 1 and two atoms are live.
  EXPECT_NE(s.app.edited_fragment_id, s.app.rgroup_prompt.root) << "the editor shows the new member";
  EXPECT_EQ(s.app.editor.graph.member, 1);
  EXPECT_EQ(s.app.editor.graph.live_atom_count, 2);
  EXPECT_FALSE(use_drawing_as_member(s.app, 1, message));
  EXPECT_EQ(message, "this drawing is already a member of R1");

  // Point 1 on one atom, then on the other atom of the same piece, moves it.
  s.app.rgroup_prompt.picking = 1;
  // Slots are read afresh, as the numbers from the root drawing need not hold in the member.
  std::vector<int32_t> atoms;
  for (int32_t a : s.app.editor.graph.atom_slots()) atoms.push_back(a);
  ASSERT_TRUE(pick_attachment_point(s.app, atoms[0]));
  EXPECT_EQ(s.app.rgroup_prompt.picking, 0);
  EXPECT_FALSE(pick_attachment_point(s.app, atoms[1])) << "only while a point is asked for";
  // A successful pick sets picking back to 0, so it has to be asked for again.
  s.app.rgroup_prompt.picking = 1;
  qvtest::next_frame(s.app);
  ASSERT_TRUE(pick_attachment_point(s.app, atoms[1]));
  EXPECT_FALSE(s.app.editor.graph.attachment_points.count(atoms[0]));
  EXPECT_EQ(s.app.editor.graph.attachment_points[atoms[1]], 1);
}

TEST(RGroupPrompt, SitesAndRowNames) {
  RootSheet s;
  EXPECT_EQ(quorvane::rgroup_numbers_in_use(s.app.editor.graph), (std::vector<int>{1}));
  // A number counts up (9 to 10) and a last lower-case letter steps on (12a to 12b). Where there
  // is no simple successor, as for 3A or 3z, the label is empty.
  struct Case {
    const char* name;
    const char* next;
  } cases[] = {{"7", "8"}, {"9", "10"}, {"12a", "12b"}, {"3A", ""}, {"3z", ""}, {"x", "y"}};
  for (const Case& c : cases) EXPECT_EQ(quorvane::next_row_label(c.name), c.next) << c.name;
}

TEST(RGroupPrompt, EnterAddsTheGroupsAndClosesThePrompt) {
  RootSheet s;
  qvtest::MenuWalk walk([&] { rgroup_prompt_window(s.app, 0, 0); });
  walk.open();
  EXPECT_TRUE(walk.entry("Draw..."));
  // The click gives the field the keyboard focus that the typed text needs.
  ASSERT_TRUE(walk.click("##rgtext"));
  walk.harness().type("H, CH3, OAc");
  walk.frame();
  walk.harness().tap(quorvane::imgui_compat::Key::Enter);
  walk.frame();
  walk.frame();
  EXPECT_FALSE(s.app.rgroup_prompt.open);
  ASSERT_TRUE(find_rgroup_member(s.app, 1));
  EXPECT_EQ(rgroup_alternatives(s.app).at(1).size(), 3u);
  EXPECT_EQ(s.app.edited_fragment_id, active_fragment(s.app)->id);

  // A prompt whose root structure has gone resets itself.
  open_rgroup_prompt(s.app, 2, s.site, "O");
  // No fragment here has id 999. The window notices this while drawing, so a frame must follow.
  s.app.rgroup_prompt.root = 999;
  walk.frame();
  EXPECT_FALSE(s.app.rgroup_prompt.open);
}

TEST(SubstituentTable, RowsForTheSkeletonsSites) {
  RootSheet s;
  s.app.subst_table_open = true;
  qvtest::MenuWalk walk([&] { substituent_table_window(s.app); });
  walk.open();
  // The entry joins the column headings: the row name, then the R number found in the skeleton.
  EXPECT_TRUE(walk.entry("columns No.,R1"));
  ASSERT_TRUE(walk.click("+ Row"));
  ASSERT_EQ(s.app.editor.graph.rgroup_rows.size(), 1u);
  EXPECT_EQ(s.app.editor.graph.rgroup_rows[0].name, "1");
  EXPECT_EQ(s.app.editor.graph.rgroup_rows[0].values.at(1), "H");
  // The next name follows from the last row's name, not from the row count: after 12a comes 12b,
  // not 2.
  s.app.editor.graph.rgroup_rows[0].name = "12a";
  qvtest::next_frame(s.app);
  ASSERT_TRUE(walk.click("+ Row"));
  EXPECT_EQ(s.app.editor.graph.rgroup_rows.back().name, "12b");
  // A member structure gets only the hint.
  s.app.editor.graph.member = 1;
  walk.frame();
  EXPECT_FALSE(walk.entry("+ Row"));
}
