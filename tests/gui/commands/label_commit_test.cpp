// The in-place label commit on one carbon atom bonded to another: how the typed
// text is read (R-site suffix, query, group, element), what stays as the
// displayed label, and one undo step for each commit that changed something.
#include <gtest/gtest.h>

#include <string>

#include "gui/commands/label_editing.h"
#include "support/test_app.h"
#include "workspace/state/undo_history.h"

namespace {

struct Commit {
  qvtest::TestApp app;
  explicit Commit(const char* typed) {
    app.editor.graph.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0);
    app.editor.graph.add_atom(6, 0, 0, 0, -1, 0, false, 1, 0);
    app.editor.graph.add_bond(0, 1, 1);
    app.current_tool = TOOL_DRAW_ATOM;
    begin_atom_label_edit(app, 0);
    std::snprintf(app.inplace.label_edit_text, sizeof app.inplace.label_edit_text, "%s", typed);
    ++app.frame_count;
    commit_atom_label_edit(app);
  }
  const quorvane::AtomRecord& atom() const { return app.editor.graph.atoms[0]; }
  bool has_override() const { return app.atom_label_texts.count(0) > 0; }
};

}  // namespace

TEST(LabelCommit, TypedTextsAreReadByTheRulesInOrder) {
  struct Case {
    const char* typed;
    int element;       // of the edited atom
    int atoms;         // live atoms afterwards
    const char* shown; // the stored label override, null for none
  };
  const Case cases[] = {
      {"Cl", 17, 2, nullptr},
      {"Na", 11, 2, nullptr},
      {"N+", 7, 2, "N+"},    // charges are not read
      {"13C", 6, 2, "13C"},  // nor mass numbers
      {"Nx", 7, 2, "Nx"},    // no symbol, first letter N
      {"Qqq", 6, 2, "Qqq"},  // anything else: carbon
      {"", 6, 2, ""},        // empty: carbon, an empty override draws the automatic label
      {"OR1", 8, 3, nullptr},
      {"CH2R1", 6, 3, nullptr},
      {"OMe", 8, 3, nullptr},  // a group: expanded at the atom, which becomes its O
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Commit k(c.typed);
    EXPECT_EQ(k.atom().elem, c.element);
    EXPECT_EQ(k.app.editor.graph.live_atom_count, c.atoms);
    if (c.shown) {
      ASSERT_TRUE(k.has_override());
      EXPECT_EQ(k.app.atom_label_texts[0], c.shown);
    } else {
      EXPECT_FALSE(k.has_override());
    }
    EXPECT_EQ(k.atom().charge, 0);
    EXPECT_EQ(k.atom().iso, 0);
    // Every path closes the editor and leaves the Select tool current.
    EXPECT_FALSE(k.app.inplace.inline_edit_active);
    EXPECT_EQ(k.app.label_edit_atom, -1);
    EXPECT_EQ(k.app.current_tool, TOOL_SELECT);
  }
}

TEST(LabelCommit, RSitesAndTheDefinitionPrompt) {
  {
    // OR1: oxygen with a new neighbour carrying R1; R1 has no member yet, so the
    // prompt opens with the replaced label O.
    Commit k("OR1");
    ASSERT_EQ(k.app.editor.graph.atom_queries.size(), 1u);
    const int site = k.app.editor.graph.atom_queries.begin()->first;
    EXPECT_NE(site, 0);
    EXPECT_NE(site, 1);
    EXPECT_EQ(k.app.editor.graph.atom_queries.begin()->second.r_numbers.front(), 1);
    EXPECT_TRUE(k.app.rgroup_prompt.open);
    EXPECT_EQ(k.app.rgroup_prompt.r, 1);
    EXPECT_EQ(k.app.rgroup_prompt.replaced_label, "O");
    EXPECT_EQ(k.app.undo_stack.size(), 1u);
  }
  {
    // R1 alone is no suffix form: the atom itself becomes the site.
    Commit k("R1");
    EXPECT_EQ(k.app.editor.graph.live_atom_count, 2);
    ASSERT_EQ(k.app.editor.graph.atom_queries.count(0), 1u);
    EXPECT_EQ(k.app.editor.graph.atom_queries[0].r_numbers.front(), 1);
  }
  {
    // HR1: the one-letter prefix is hydrogen, so no neighbour is added.
    Commit k("HR1");
    EXPECT_EQ(k.app.editor.graph.live_atom_count, 2);
  }
  for (const char* not_a_site : {"R0", "R33", "R123"}) {
    SCOPED_TRACE(not_a_site);
    Commit k(not_a_site);
    EXPECT_EQ(k.app.editor.graph.atom_queries.count(0), 0u);
  }
}

TEST(LabelCommit, AGroupSaysSoAndAnUnchangedLabelRecordsNoStep) {
  Commit group("OMe");
  EXPECT_EQ(group.app.status_text, "expanded OMe");
  EXPECT_EQ(group.app.undo_stack.size(), 1u);
  // The same text committed again changes nothing.
  Commit same("Nx");
  ASSERT_EQ(same.app.undo_stack.size(), 1u);
  begin_atom_label_edit(same.app, 0);
  EXPECT_STREQ(same.app.inplace.label_edit_text, "Nx");
  ++same.app.frame_count;
  commit_atom_label_edit(same.app);
  EXPECT_EQ(same.app.undo_stack.size(), 1u);
  EXPECT_EQ(same.app.atom_label_texts[0], "Nx");
}

TEST(LabelCommit, AnAtomDeletedWhileTheEditorWasOpenOnlyClosesIt) {
  qvtest::TestApp app;
  app.editor.graph.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0);
  begin_atom_label_edit(app, 0);
  std::snprintf(app.inplace.label_edit_text, sizeof app.inplace.label_edit_text, "%s", "N");
  app.editor.graph.remove_atom(0);
  commit_atom_label_edit(app);
  EXPECT_FALSE(app.inplace.inline_edit_active);
  EXPECT_TRUE(app.undo_stack.empty());
  EXPECT_TRUE(app.atom_label_texts.empty());
}
