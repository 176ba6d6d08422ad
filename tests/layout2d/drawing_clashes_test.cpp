// Clashes in a drawing and the branch flips that clear them, and the large
// structures that are drawn without the library's flip search.
#include "layout2d/drawing_clashes.h"

#include <gtest/gtest.h>

#include <string>

#include "chem/smiles_reader.h"
#include "layout2d/coordgen_layout.h"
#include "layout2d/layout_checks.h"

using namespace quorvane;

namespace {

// The drawing's clashes at the gap the layout uses (0.6 bond lengths).
size_t clashes_of(const MoleculeGraph& g) {
  std::vector<DrawingPoint> points;
  std::vector<int32_t> ids;
  for (int32_t a : g.atom_slots()) {
    ids.push_back(a);
    points.emplace_back(g.atoms[size_t(a)].x, g.atoms[size_t(a)].y);
  }
  std::vector<DrawingBond> bonds;
  auto index = [&](int32_t a) { return int32_t(std::lower_bound(ids.begin(), ids.end(), a) - ids.begin()); };
  for (int32_t b : g.bond_slots()) bonds.emplace_back(index(g.bonds[size_t(b)].atom1), index(g.bonds[size_t(b)].atom2));
  return drawing_clashes(points, bonds, 1.0f, 0.6f, 1000).size();
}

}  // namespace

TEST(DrawingClashes, CloseAtomsAndCrossingBonds) {
  // A bonded pair is never a clash, however short the bond.
  EXPECT_TRUE(drawing_free_of_clashes({{0, 0}, {0.1f, 0}}, {{0, 1}}, 1.0f, 0.6f));
  // Two unbonded atoms 0.5 apart clash; 0.7 apart they do not.
  EXPECT_EQ(drawing_clashes({{0, 0}, {0.5f, 0}}, {}, 1.0f, 0.6f, 10).size(), 1u);
  EXPECT_TRUE(drawing_free_of_clashes({{0, 0}, {0.7f, 0}}, {}, 1.0f, 0.6f));
  // Crossing bonds clash once; bonds sharing an atom, or only touching, do not.
  const std::vector<DrawingPoint> cross{{0, 0}, {1, 1}, {0, 1}, {1, 0}};
  EXPECT_EQ(drawing_clashes(cross, {{0, 1}, {2, 3}}, 1.0f, 0.6f, 10).size(), 1u);
  EXPECT_TRUE(drawing_free_of_clashes(cross, {{0, 1}, {1, 2}}, 1.0f, 0.6f));
  EXPECT_TRUE(drawing_free_of_clashes({{0, 0}, {2, 0}, {1, 0}, {1, 1}}, {{0, 1}, {2, 3}}, 1.0f, 0.1f));
  // The limit stops the count.
  EXPECT_EQ(drawing_clashes({{0, 0}, {0.1f, 0}, {0.2f, 0}}, {}, 1.0f, 0.6f, 2).size(), 2u);
}

TEST(DrawingClashes, BranchFlipsClearAFoldedDrawing) {
  // 0-1-2-3 with a branch 1-4 whose end lies on top of atom 3: mirroring 2-3
  // across the bond 1-2 clears it and moves nothing else.
  std::vector<DrawingPoint> points{{0, 0}, {1, 0}, {2, 0}, {2.5f, 0.8f}, {2.4f, 0.9f}};
  const std::vector<DrawingBond> bonds{{0, 1}, {1, 2}, {2, 3}, {1, 4}};
  EXPECT_FALSE(drawing_free_of_clashes(points, bonds, 1.0f, 0.6f));
  EXPECT_TRUE(flip_away_clashes(points, bonds, 1.0f, 0.6f));
  EXPECT_TRUE(drawing_free_of_clashes(points, bonds, 1.0f, 0.6f));
  EXPECT_FLOAT_EQ(points[4].second, 0.9f);
  EXPECT_NEAR(points[3].second, -0.8f, 1e-5);
  // Ring bonds do not flip: two unbonded atoms inside one square stay a clash.
  std::vector<DrawingPoint> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}, {0.6f, 0.5f}};
  const std::vector<DrawingBond> ring{{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {2, 5}};
  EXPECT_FALSE(flip_away_clashes(square, ring, 1.0f, 0.6f));
}

// Chains and peptides of more than 100 atoms: drawn without the library's flip
// search (which took seconds on them), with even bonds and no clash.
TEST(DrawingClashes, LargeAcyclicStructuresComeOutClean) {
  std::string peptide;
  const char* const side[] = {"C", "CO", "C(C)C", "CC(C)C", "Cc1ccccc1", "CCCCN", "CC(=O)O", ""};
  for (int i = 0; i < 20; ++i) peptide += std::string("NC(") + side[i % 8] + ")C(=O)";
  for (const std::string& smiles : {std::string(250, 'C'), peptide + "O"}) {
    MoleculeGraph g = parse_smiles(smiles);
    ASSERT_GT(g.live_atom_count, kLongLayoutAtoms);
    ASSERT_TRUE(layout_2d(g, 1.0f)) << smiles;
    EXPECT_EQ(quorvane::testing::layout_fault(g, 1.0f), "") << smiles;
    EXPECT_EQ(clashes_of(g), 0u) << smiles;
  }
}
