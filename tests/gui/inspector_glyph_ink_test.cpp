/*
 * Tests the text rows that the inspector builds for atoms, bonds and rings, the setting that shows
 * its window, and the glyph measurements used for atom labels. The row functions are called on
 * bare graphs without a UI. The window and glyph tests need the ImGui harness, which supplies the
 * frames and the font.
 */
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "app/face_ladder.h"
#include "app/label_glyph_ink.h"
#include "gui/inspector.h"
#include "support/imgui_harness.h"
#include "support/test_app.h"

using namespace quorvane;

namespace {

// Builds n carbons in a line with bond i joining atoms i and i + 1, so the tests can refer to
// slots by number.
MoleculeGraph chain(int n) {
  MoleculeGraph g;
  for (int i = 0; i < n; ++i) g.add_atom(6);
  for (int i = 1; i < n; ++i) g.add_bond(i - 1, i);
  return g;
}

}  // namespace

TEST(InspectorTest, AtomBondAndRingRows) {
  MoleculeGraph g = chain(5);
  // Removing atom 3 takes bonds 2-3 and 3-4 with it and leaves its slot empty. The last row
  // therefore still reads "4", and atom 2 becomes a chain end with three automatic hydrogens.
  g.remove_atom(3);
  g.atoms[1].explicit_h = 1;
  auto atoms = inspector_atom_rows(g);
  ASSERT_EQ(atoms.size(), 4u);
  EXPECT_EQ(atoms[3][0], "4");
  // The stored hydrogen count: -1 (automatic) with the count it gives beside it, or as set.
  EXPECT_EQ(atoms[0], (InspectorRow{"0", "C", "0", "-1 (3)", "no", "1"}));
  EXPECT_EQ(atoms[1][3], "1");
  EXPECT_EQ(atoms[2][3], "-1 (3)");
  g.atoms[2].explicit_h = 0;  // set to none: no count beside it
  EXPECT_EQ(inspector_atom_rows(g)[2][3], "0");
  auto bonds = inspector_bond_rows(g);
  ASSERT_EQ(bonds.size(), 2u);
  EXPECT_EQ(bonds[1], (InspectorRow{"1", "1", "2", "1", "SINGLE", "no"}));

  // Benzene ring flagged aromatic but for one atom.
  MoleculeGraph ring;
  // All bonds are aromatic but atom 2 is not, and that one atom is enough for the ring to be
  // reported as not aromatic.
  for (int i = 0; i < 6; ++i) ring.add_atom(6, 0, 0, 0, -1, 0, i != 2);
  for (int i = 0; i < 6; ++i) ring.add_bond(i, (i + 1) % 6, 1, BT_AROMATIC, 0, true);
  auto rings = inspector_ring_rows(ring);
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_EQ(rings[0], (InspectorRow{"0", "6", "no"}));
  EXPECT_TRUE(inspector_atom_rows(MoleculeGraph{}).empty());
}

TEST(InspectorTest, WindowFollowsTheSetting) {
  qvtest::ImGuiHarness ui;
  qvtest::TestApp app;
  app.editor.graph = chain(3);
  ui.frame([&] { draw_inspector(app); });
  // ImGui creates a window at its first Begin, so a null result shows that nothing was drawn while
  // the setting was off.
  EXPECT_EQ(ImGui::FindWindowByName("Inspector"), nullptr);
  app.show_inspector = true;
  ui.frames(2, [&] { draw_inspector(app); });
  EXPECT_NE(ImGui::FindWindowByName("Inspector"), nullptr);
}

TEST(LabelGlyphInkTest, GlyphsOfTheFace) {
  qvtest::ImGuiHarness ui;
  ImFont* font = ui.font();
  FaceLadder ladder;
  ladder.faces[0] = font;
  ladder.sizes[0] = font->FontSize;
  ladder.count = 1;
  LabelGlyphInkSource source;
  // The source keeps only a pointer, so the ladder must outlive it.
  source.ladder = &ladder;
  auto ink_of = [&](const std::string& text, float px) {
    std::vector<labelink::GlyphInk> out;
    ChemRun run;
    run.text = text;
    label_glyph_ink(source, run, px, out);
    return out;
  };
  EXPECT_TRUE(ink_of("", font->FontSize).empty());
  auto ink = ink_of("O0C ", font->FontSize);
  ASSERT_EQ(ink.size(), 4u);
  EXPECT_TRUE(ink[0].is_round);
  EXPECT_TRUE(ink[1].is_round);
  EXPECT_FALSE(ink[2].is_round);
  EXPECT_FALSE(ink[3].visible);
  const ImFontGlyph* c = font->FindGlyph('C');
  EXPECT_FLOAT_EQ(ink[2].advance, c->AdvanceX);  // unchanged at the face's own size
  EXPECT_FLOAT_EQ(ink[2].x1, c->X1);
  EXPECT_FLOAT_EQ(ink_of("C", 2 * font->FontSize)[0].y1, 2 * c->Y1);
  // A character the face lacks takes the fallback glyph's metrics.
  auto missing = ink_of("\xE4\xB8\xAD", font->FontSize);
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_FLOAT_EQ(missing[0].advance, font->FallbackGlyph->AdvanceX);
  // An invalid byte stops the walk; what came before stays.
  EXPECT_EQ(ink_of("CO\xFF" "C", font->FontSize).size(), 2u);
  // A lead byte with its continuation missing at the end of the text stops the walk as well.
  EXPECT_EQ(ink_of("C\xC3", font->FontSize).size(), 1u);
}
