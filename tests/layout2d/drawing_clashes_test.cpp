// Clashes in a drawing and the branch flips that clear them, and the large
// structures that are drawn without the library's flip search.
#include "layout2d/drawing_clashes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "chem/smiles_reader.h"
#include "core/graph_components.h"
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

TEST(DrawingClashes, CrossingBondsCountEachPairOnceLongBondsIncluded) {
  // A bond 1.4 long seen from the several cells it shares with the one it
  // crosses is one pair, and a limit of one stops at one.
  const std::vector<DrawingPoint> cross{{0, 0}, {1, 1}, {0, 1}, {1, 0}, {3, 3}, {3, 4}};
  const std::vector<DrawingBond> bonds{{0, 1}, {2, 3}, {4, 5}};
  EXPECT_EQ(crossing_bonds(cross, bonds, 0.25f, 10), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}}));
  // A bond drawn far longer than the rest crosses two: the clash count leaves it
  // to the atom test, the crossing count does not.
  const std::vector<DrawingPoint> spear{{0, 0}, {40, 3}, {5, -1}, {5, 2}, {15, -1}, {15, 2}};
  const std::vector<DrawingBond> spear_bonds{{0, 1}, {2, 3}, {4, 5}};
  EXPECT_EQ(crossing_bonds(spear, spear_bonds, 1.0f, 10).size(), 2u);
  EXPECT_EQ(crossing_bonds(spear, spear_bonds, 1.0f, 1).size(), 1u);
  EXPECT_TRUE(drawing_free_of_clashes(spear, spear_bonds, 1.0f, 0.1f));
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

// A chain past the library's clash avoidance is drawn with even bonds and
// without a clash all the same (the program's flips do the work), and the flips
// stop at their trial bound.
TEST(DrawingClashes, ChainsPastTheClashAvoidanceAndTheTrialBound) {
  MoleculeGraph chain = parse_smiles(std::string(size_t(kClashAvoidanceAtoms) + 500, 'C'));
  ASSERT_TRUE(layout_2d(chain, 1.0f));
  EXPECT_EQ(quorvane::testing::layout_fault(chain, 1.0f), "");
  EXPECT_EQ(clashes_of(chain), 0u);

  std::vector<DrawingPoint> points{{0, 0}, {1, 0}, {2, 0}, {2.5f, 0.8f}, {2.4f, 0.9f}};
  const std::vector<DrawingBond> bonds{{0, 1}, {1, 2}, {2, 3}, {1, 4}};
  const std::vector<DrawingPoint> folded = points;
  EXPECT_FALSE(flip_away_clashes(points, bonds, 1.0f, 0.6f, 0));
  EXPECT_EQ(points, folded);
}

// Many molecules are drawn one at a time and set in rows a bond length or more
// apart; their drawings are those they get alone.
TEST(DrawingClashes, ManyMoleculesAreSetInRows) {
  std::string salts;
  for (int i = 0; i < 3 * kSeparateMoleculesAbove; ++i) salts += std::string(i ? "." : "") + (i % 3 ? "C" : "CC(=O)[O-]");
  MoleculeGraph g = parse_smiles(salts);
  ASSERT_TRUE(layout_2d(g, 1.0f));
  EXPECT_EQ(quorvane::testing::layout_fault(g, 1.0f, 0.05, 0.99), "");
  float x0, y0, x1, y1;
  g.bounding_box(x0, y0, x1, y1);
  EXPECT_LT(x1 - x0, 4 * (y1 - y0)) << "rows, not one line";
  EXPECT_LT(y1 - y0, 4 * (x1 - x0));
  // The distances within an acetate are those of one drawn alone.
  auto distances = [](const MoleculeGraph& m, const std::vector<int32_t>& atoms) {
    std::vector<float> out;
    for (int32_t a : atoms)
      for (int32_t b : atoms)
        if (a < b) out.push_back(std::hypot(m.atoms[size_t(a)].x - m.atoms[size_t(b)].x, m.atoms[size_t(a)].y - m.atoms[size_t(b)].y));
    std::sort(out.begin(), out.end());
    return out;
  };
  MoleculeGraph alone = parse_smiles("CC(=O)[O-]");
  ASSERT_TRUE(layout_2d(alone, 1.0f));
  std::vector<int32_t> acetate;
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].elem == 8) {
      acetate = component_atoms(g, a);
      break;
    }
  const std::vector<float> got = distances(g, acetate), want = distances(alone, component_atoms(alone, 0));
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3);
}
