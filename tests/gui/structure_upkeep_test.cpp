#include "gui/tools/eraser_tool.h"
#include "workspace/sheets/structure_upkeep.h"

#include <gtest/gtest.h>

#include "gui/glide_frame.h"
#include "support/graph_builder.h"
#include "support/test_app.h"

using namespace quorvane;

TEST(StructureUpkeep, RenumberingCarriesTheEditorsIdsAndWaitsForDrags) {
  qvtest::TestApp app;
  // Drawn in an order the canonical order changes: O last, bonded to the middle.
  app.editor.graph = test::build_graph("C C C O", "0-1-2 1-3");
  app.hovered_atom = 3;
  app.selection.atoms.insert(3);
  app.selection.atoms.insert(0);
  app.selection.current_bond = 2;
  app.atom_label_texts[3] = "OH";
  app.atom_press.moved = true;  // an atom drag: wait
  canonicalize_editor_graph(app);
  EXPECT_EQ(app.caches.canonical_hash, 0u);
  app.atom_press.moved = false;
  eraser_tool(app).eraser_active = true;  // an eraser stroke, like every busy state: wait too
  canonicalize_editor_graph(app);
  EXPECT_EQ(app.caches.canonical_hash, 0u);
  eraser_tool(app).eraser_active = false;
  canonicalize_editor_graph(app);
  const MoleculeGraph& g = app.editor.graph;
  EXPECT_EQ(app.caches.canonical_hash, g.topology_hash());
  ASSERT_TRUE(g.is_atom_live(app.hovered_atom));
  EXPECT_EQ(g.atoms[size_t(app.hovered_atom)].elem, 8);
  EXPECT_EQ(app.selection.atoms.size(), 2u);
  EXPECT_TRUE(app.selection.atoms.contains(app.hovered_atom));
  ASSERT_EQ(app.atom_label_texts.count(app.hovered_atom), 1u);
  ASSERT_TRUE(g.is_bond_live(app.selection.current_bond));
  const BondRecord& b = g.bonds[size_t(app.selection.current_bond)];
  EXPECT_TRUE(g.atoms[size_t(b.atom1)].elem == 8 || g.atoms[size_t(b.atom2)].elem == 8);
  const uint64_t h = app.caches.canonical_hash;
  canonicalize_editor_graph(app);  // unchanged: nothing to do
  EXPECT_EQ(app.caches.canonical_hash, h);
}

TEST(StructureUpkeep, RingAndStereoCachesFollowTheTopologyHash) {
  // Naphthalene: the shared bond belongs to the later ring.
  const MoleculeGraph g = test::build_graph("c c c c c c c c c c", "0:1:2:3:4:5:0 5:6:7:8:9:0");
  RingCache rings;
  update_ring_cache(g, rings);
  ASSERT_EQ(rings.rings.size(), 2u);
  const int shared = g.bond_between(0, 5);
  ASSERT_GE(shared, 0);
  EXPECT_EQ(bond_ring_index(rings.bond_ring, shared), 1);
  EXPECT_EQ(rings.kekule.size(), 11u);
  rings.rings.clear();  // a current cache is returned as it is
  update_ring_cache(g, rings);
  EXPECT_TRUE(rings.rings.empty());

  // A centre that CIP perception could label but that stores no chirality.
  const MoleculeGraph centre = test::build_graph("C F Cl Br I", "0-1 0-2 0-3 0-4");
  StereoCache stereo;
  update_stereo_cache(centre, stereo);
  EXPECT_TRUE(stereo.atom_labels.empty());
  EXPECT_EQ(stereo.hash, centre.topology_hash());
}

TEST(GlideFrame, InBetweenPositionsOnlyWhileTheCanvasDraws) {
  qvtest::TestApp app;
  app.editor.graph = test::build_graph("C C", "0-1");
  MoleculeGraph& g = app.editor.graph;
  g.atoms[0].x = 0, g.atoms[0].y = 0;
  g.atoms[1].x = 2, g.atoms[1].y = 0;
  app.glide.atoms = {1};
  app.glide.start = {{1, 0}};
  app.glide.end = {{2, 0}};
  app.glide.start_time = 0;
  app.frame_time = 0.125;  // halfway: 1 - 0.5^3 of the move
  {
    GlideFrame frame = begin_glide_frame(app);
    EXPECT_FLOAT_EQ(g.atoms[1].x, 1.875f);
  }
  EXPECT_FLOAT_EQ(g.atoms[1].x, 2);  // put back when the frame ends
  // A bond shown shorter than a quarter of its length: the true positions this frame.
  app.glide.start = {{0.1f, 0}};
  app.frame_time = 0.01;
  {
    GlideFrame frame = begin_glide_frame(app);
    EXPECT_FLOAT_EQ(g.atoms[1].x, 2);
  }
  EXPECT_FALSE(app.glide.atoms.empty());
  g.atoms[1].x = 3;  // moved by something else: the glide ends
  { GlideFrame frame = begin_glide_frame(app); }
  EXPECT_TRUE(app.glide.atoms.empty());
}
