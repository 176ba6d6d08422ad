// A SMILES read, laid out and drawn as SVG shares one ring record between the
// layout and the scene: the rings of a structure state are perceived once, and
// the drawing is the one each step makes when it perceives on its own.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "chem/kekule_patterns.h"
#include "chem/ring_cache.h"
#include "chem/smiles_reader.h"
#include "chem/sssr.h"
#include "depict/structure_plan.h"
#include "depict/structure_scene.h"
#include "depict/svg_writer.h"
#include "layout2d/coordgen_layout.h"
#include "support/structure_fixtures.h"

namespace quorvane {
namespace {

// A prepared graph drawn with its ring record, as the canvas draws it.
VectorScene scene_with_record(const MoleculeGraph& g, const RingCache& rings, int32_t width, int32_t height) {
  PlanOptions page;
  page.width = width;
  page.height = height;
  return scene_from_plan(build_structure_plan(g, rings, Style{}, {}, {}, page));
}

// The preparation with the caller's record, then the drawing with it.
VectorScene prepared_scene(MoleculeGraph& g, RingCache& rings, int32_t width, int32_t height) {
  prepare_for_depiction(g, rings);
  return scene_with_record(g, rings, width, height);
}

struct PathResult {
  std::string svg;
  uint64_t perceptions = 0;
};

// parse_smiles has run; layout and scene with one shared record, or each with
// its own.
PathResult lay_out_and_draw(MoleculeGraph g, bool shared) {
  const uint64_t before = sssr_perception_count();
  PathResult r;
  if (shared) {
    RingCache rings;
    layout_2d(g, 1.0f, rings);
    r.svg = write_svg(prepared_scene(g, rings, 900, 600));
  } else {
    layout_2d(g, 1.0f);
    r.svg = write_svg(build_vector_scene(g, Style{}, 900, 600));
  }
  r.perceptions = sssr_perception_count() - before;
  return r;
}

// Aromatic input whose layout changes nothing rings depend on: one state, one
// perception, also when the builder lays the graph out itself.
TEST(PerceptionPath, OneStructureStateIsPerceivedOnce) {
  for (const char* smiles : {"c1ccccc1", "c1ccc2ccccc2c1", "CC(=O)Oc1ccccc1C(=O)O", "CCO",
                             "C1CC1C(=O)O", "c1ccc2c(c1)[nH]c1ccccc12", "[Na+].[O-]C(=O)c1ccccc1",
                             "CC(C)Cc1ccc(cc1)[C@@H](C)C(=O)O"}) {
    SCOPED_TRACE(smiles);
    const MoleculeGraph parsed = parse_smiles(smiles);
    const PathResult shared = lay_out_and_draw(parsed, true);
    EXPECT_EQ(shared.perceptions, 1u);
    EXPECT_EQ(shared.svg, lay_out_and_draw(parsed, false).svg);

    MoleculeGraph g = parsed;
    RingCache rings;
    const uint64_t before = sssr_perception_count();
    const std::string svg = write_svg(prepared_scene(g, rings, 0, 0));
    EXPECT_EQ(sssr_perception_count() - before, 1u);
    EXPECT_TRUE(ring_record_matches(g, rings));
    // Drawing again from the record perceives nothing and draws the same, as the
    // builder with a record of its own draws it.
    EXPECT_EQ(write_svg(prepared_scene(g, rings, 0, 0)), svg);
    EXPECT_EQ(write_svg(scene_with_record(g, rings, 0, 0)), svg);
    EXPECT_EQ(sssr_perception_count() - before, 1u);
    MoleculeGraph own = parsed;
    EXPECT_EQ(write_svg(build_vector_scene(own, Style{}, 0, 0)), svg);
  }
}

// Over the well-known structures: the same pictures as step by step, and never
// more perceptions. The structure is perceived at most twice (a Kekulé input
// perceived as aromatic during the layout, or a ring bond turned round for a
// wedge, is a new state for the ring search), plus once its copy without metals
// where a metal could hold a hapto ring.
TEST(PerceptionPath, SharedRecordDrawsTheSameWithFewerPerceptions) {
  std::ifstream in(QV_TEST_DATA_DIR "/smiles_structures.smi");
  std::string line;
  int structures = 0;
  uint64_t shared_total = 0, separate_total = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::string smiles = line.substr(0, line.find('\t'));
    SCOPED_TRACE(smiles);
    const MoleculeGraph parsed = parse_smiles(smiles);
    const PathResult shared = lay_out_and_draw(parsed, true);
    const PathResult separate = lay_out_and_draw(parsed, false);
    ASSERT_EQ(shared.svg, separate.svg);
    EXPECT_LE(shared.perceptions, 3u);
    EXPECT_LE(shared.perceptions, separate.perceptions);
    shared_total += shared.perceptions;
    separate_total += separate.perceptions;
    ++structures;
  }
  EXPECT_GT(structures, 500);
  EXPECT_LT(shared_total, separate_total);
  EXPECT_LT(shared_total, uint64_t(structures) * 6 / 5);
  RecordProperty("perceptions_shared", std::to_string(shared_total));
  RecordProperty("perceptions_separate", std::to_string(separate_total));
}

// A scene of a structure drawn before in the same state (an export made again)
// takes the rings and Kekulé structure it was drawn with: no ring search, no
// Kekulé search, the same picture; a changed structure is perceived afresh.
TEST(PerceptionPath, ASceneOfAnUnchangedStructureReusesItsRings) {
  for (const char* smiles : {"c1ccc2cc3ccccc3cc2c1", "C1=CC=C2C=C3C=CC=CC3=CC2=C1", "Cc1ccccc1C(=O)O",
                             "[Na+].[O-]C(=O)c1ccccc1"}) {
    SCOPED_TRACE(smiles);
    MoleculeGraph laid = parse_smiles(smiles);
    layout_2d(laid, 1.0f);
    MoleculeGraph first = laid;
    const std::string svg = write_svg(build_vector_scene(first, Style{}, 0, 0));
    const uint64_t rings_before = sssr_perception_count(), kekule_before = kekule_order_count();
    MoleculeGraph again = laid;
    EXPECT_EQ(write_svg(build_vector_scene(again, Style{}, 0, 0)), svg);
    EXPECT_EQ(sssr_perception_count(), rings_before);
    EXPECT_EQ(kekule_order_count(), kekule_before);

    MoleculeGraph changed = laid;
    for (int32_t a : changed.atom_slots())
      if (changed.atoms[size_t(a)].elem == 6) {
        changed.atoms[size_t(a)].iso = 13;
        break;
      }
    build_vector_scene(changed, Style{}, 0, 0);
    EXPECT_GT(kekule_order_count(), kekule_before);
    EXPECT_GT(sssr_perception_count(), rings_before);
  }
}

// The plan of a const graph draws what it is given: hapto lines follow atoms
// moved after the preparation, and a graph whose coordination cache is stale is
// drawn as if prepared.
TEST(PerceptionPath, ConstBuilderOnAPreparedSandwich) {
  MoleculeGraph g = testing::sandwich_fixture();
  RingCache rings;
  prepare_for_depiction(g, rings);
  update_ring_cache(g, rings);
  const std::string svg = write_svg(scene_with_record(g, rings, 0, 0));

  MoleculeGraph stale = g;
  stale.coordination.reset();
  EXPECT_EQ(write_svg(scene_with_record(stale, rings, 0, 0)), svg);

  MoleculeGraph moved = g;
  for (int32_t a : moved.atom_slots()) moved.atoms[size_t(a)].x += a % 2 ? 0.3f : -0.2f;
  MoleculeGraph fresh = moved;
  EXPECT_EQ(write_svg(scene_with_record(moved, rings, 0, 0)), write_svg(build_vector_scene(fresh, Style{}, 0, 0)));
}

}  // namespace
}  // namespace quorvane
