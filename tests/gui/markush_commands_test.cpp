/*
 * Tests the expansion of a root structure with R-sites into concrete molecules, either from every
 * combination of drawn alternatives or from the rows of a substituent table. MarkushSheet puts the
 * root in the editor and the R-group members on the same sheet. The commands read both, place
 * their results and report on the status line. The tests then count sheets, fragments, captions
 * and undo steps.
 */
#include "gui/commands/markush_commands.h"

#include <gtest/gtest.h>

#include "workspace/command_fixtures.h"
#include "workspace/state/undo_history.h"

using quorvane::MoleculeGraph;
using quorvane::PlacedFragment;

namespace {

// A root C(R1)(R2) in the editor and, beside it, members of R1 and R2 with the
// given numbers of single-atom alternatives, each its own attachment point.
struct MarkushSheet {
  qvtest::TestApp app;
  MarkushSheet(int r1, int r2) {
    MoleculeGraph root;
    const int32_t c = root.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0);
    for (int r : {1, 2}) {
      const int32_t site = root.add_atom(0, 0, 0, 0, -1, 0, false, float(r), 0.5f);
      root.add_bond(c, site);
      // The R number lives in the atom's query, not in its element, so clearing atom_queries is
      // enough to leave the root without R-sites.
      quorvane::AtomQuery q;
      q.kind = 1;
      q.r_numbers = {r};
      root.atom_queries[site] = q;
    }
    qvtest::set_working_structure(app, std::move(root), 20, 20, 5);
    add_member(1, r1, 9);
    add_member(2, r2, 17);
    // Building the sheet must not count as history: the tests expect exactly one undo step from a
    // command, or none when it refuses.
    app.undo_stack.clear();
    qvtest::next_frame(app);
  }
  void add_member(int r, int pieces, int element) {
    PlacedFragment f;
    f.id = app.document.next_object_id++;
    f.x = 20, f.y = 60 + 20.0f * float(r), f.scale = 5;
    // The atoms are never bonded to each other, so each is a piece of its own and one fragment can
    // carry several alternatives.
    for (int i = 0; i < pieces; ++i) {
      const int32_t a = f.graph.add_atom(int16_t(element), 0, 0, 0, -1, 0, false, 2.0f * float(i), 0);
      f.graph.attachment_points[a] = 1;
    }
    f.graph.member = r;
    app.document.current_sheet()->objects.emplace_back(std::move(f));
  }
  // Counts only the fragments among the sheet's objects, leaving out texts and other kinds. The
  // index must name an existing sheet.
  size_t fragments_on(size_t sheet) const {
    size_t n = 0;
    for (const quorvane::SheetObject& o : app.document.sheets[sheet].objects) n += o.as_fragment() ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST(MarkushCommands, AlternativesAreThePiecesOfEveryMember) {
  MarkushSheet m(3, 2);
  const quorvane::RGroupMembers alts = rgroup_alternatives(m.app);
  // Each R number has a single fragment here, so the sizes 3 and 2 come from splitting the
  // fragments into unconnected pieces.
  ASSERT_EQ(alts.size(), 2u);
  EXPECT_EQ(alts.at(1).size(), 3u);
  EXPECT_EQ(alts.at(2).size(), 2u);
  EXPECT_TRUE(has_rgroup_atoms(m.app));
}

TEST(MarkushCommands, ThreeByTwoGiveSixOnOneNewSheet) {
  MarkushSheet m(3, 2);
  enumerate_markush(m.app);
  EXPECT_EQ(m.app.status_text, "enumerated 6 structures");
  ASSERT_EQ(m.app.document.sheets.size(), 2u);
  EXPECT_EQ(m.fragments_on(1), 6u);
  EXPECT_EQ(m.app.undo_stack.size(), 1u);
  // One undo takes every sheet and structure away.
  undo(m.app);
  EXPECT_EQ(m.app.document.sheets.size(), 1u);
}

TEST(MarkushCommands, ThirtyFillTwoSheets) {
  MarkushSheet m(6, 5);
  enumerate_markush(m.app);
  EXPECT_EQ(m.app.status_text, "enumerated 30 structures");
  ASSERT_EQ(m.app.document.sheets.size(), 3u);
  // A sheet takes 24 structures, so 6 x 5 = 30 fill the first new sheet and leave 6 for the
  // second.
  EXPECT_EQ(m.fragments_on(1), 24u);
  EXPECT_EQ(m.fragments_on(2), 6u);
  EXPECT_EQ(m.app.undo_stack.size(), 1u);
}

TEST(MarkushCommands, AboveTheLimitReportsTheTotal) {
  MarkushSheet m(15, 14);
  enumerate_markush(m.app);
  EXPECT_EQ(m.app.status_text, "enumerated 200 of 210 structures");
  EXPECT_EQ(m.app.document.sheets.size(), 1u + 9u);  // ceil(200 / 24)
}

TEST(MarkushCommands, Refusals) {
  MarkushSheet m(3, 2);
  // The root still has its R-sites at this point, so it is the member mark alone that causes this
  // refusal.
  m.app.editor.graph.member = 1;
  enumerate_markush(m.app);
  EXPECT_EQ(m.app.status_text,
            "this molecule is an R-group MEMBER - right-click the root structure (the one with R1, R2...) to "
            "enumerate");
  m.app.editor.graph.member = 0;
  m.app.editor.graph.atom_queries.clear();
  enumerate_markush(m.app);
  EXPECT_EQ(m.app.status_text, "no numbered R-sites here (type R1, R2... on an atom)");
  EXPECT_EQ(draw_substituent_table_compounds(m.app), 0);
  EXPECT_EQ(m.app.status_text, "the table has no rows");
  EXPECT_TRUE(m.app.undo_stack.empty());
  EXPECT_EQ(m.app.document.sheets.size(), 1u);
}

TEST(MarkushCommands, SubstituentTableCompoundsWithCaptions) {
  MarkushSheet m(1, 1);
  // The second row has no name and is still drawn, but without a caption. The third holds "Qx",
  // which cannot be drawn as a substituent, so that row is skipped and named in the status. That
  // leaves two compounds and one caption.
  m.app.editor.graph.rgroup_rows = {{"1", {{1, "Cl"}, {2, "H"}}}, {"", {{1, "OMe"}, {2, "Br"}}},
                                    {"3", {{1, "Qx"}, {2, "H"}}}};
  EXPECT_EQ(draw_substituent_table_compounds(m.app), 2);
  EXPECT_EQ(m.app.status_text.rfind("drew 2 compounds; 1 row(s) skipped - compound 3: ", 0), 0u)
      << m.app.status_text;
  EXPECT_EQ(m.app.undo_stack.size(), 1u);
  // One caption, bold and centred, for the named row only.
  int captions = 0;
  for (const quorvane::SheetObject& o : m.app.document.current_sheet()->objects)
    if (const auto* t = o.get_if<quorvane::PlacedText>()) {
      ++captions;
      EXPECT_EQ(t->text, "1");
      EXPECT_EQ(t->talign, 1);
      EXPECT_TRUE(t->tflags & 0x01);
      EXPECT_FALSE(t->tchem);
    }
  EXPECT_EQ(captions, 1);
}
