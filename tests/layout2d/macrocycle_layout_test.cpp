// Large rings: the coordinate library's lattice search takes minutes on a plain
// 37-membered ring, so these run under a short CTest time limit.
#include "layout2d/macrocycle_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "chem/smiles_reader.h"
#include "chem/sssr.h"
#include "layout2d/coordgen_layout.h"
#include "layout2d/layout_checks.h"

using namespace quorvane;

namespace {

std::string carbon_ring(int n) { return "C1" + std::string(size_t(n - 2), 'C') + "C1"; }

}  // namespace

TEST(MacrocycleLayoutTest, PlainLargeRingsAreEvenPolygons) {
  for (int n : {25, 36, 37, 61, 150}) {
    MoleculeGraph g = parse_smiles(carbon_ring(n) + "O");
    ASSERT_TRUE(layout_2d(g, 1.5f)) << n;
    EXPECT_EQ(quorvane::testing::layout_fault(g, 1.5f, 0.01, 0.5), "") << n;
  }
}

TEST(MacrocycleLayoutTest, SubstitutedAndFusedMacrocycles) {
  const char* cases[] = {
      // cyclosporin-like N-methylated cyclic peptide (33-membered ring)
      "CCC1C(=O)N(CC(=O)N(C(C(=O)NC(C(=O)N(C(C(=O)NC(C(=O)NC(C(=O)N(C(C(=O)N(C(C(=O)N(C(C(=O)N(C(C(=O)N1)"
      "C(C(C)CC=CC)O)C)C(C)C)C)CC(C)C)C)CC(C)C)C)C)C)CC(C)C)C)C(C)C)CC(C)C)C)C",
      // gramicidin S: a 30-membered ring fused with two pyrrolidines
      "CC(C)CC1C(=O)NC(C(=O)N2CCCC2C(=O)NC(C(=O)NC(C(=O)NC(C(=O)NC(C(=O)N3CCCC3C(=O)NC(C(=O)NC(C(=O)N1)"
      "C(C)C)CCCN)Cc4ccccc4)CC(C)C)C(C)C)CCCN)Cc5ccccc5",
      // two large rings sharing a bond, and a second component
      "C1CCCCCCCCCCCCCCCCCCCCCCCCC2CCCCCCCCCCCCCCCCCCCCCCCCCCC12.OCC",
      // two large rings sharing an atom
      "C1CCCCCCCCCCCCCCCCCCC2(CCCCCCCCCCCCCCCCCCCC1)CCCCCCCCCCCCCCCCCCCCCCCC2",
  };
  for (const char* smiles : cases) {
    MoleculeGraph g = parse_smiles(smiles);
    ASSERT_TRUE(layout_2d(g, 1.0f)) << smiles;
    EXPECT_EQ(quorvane::testing::layout_fault(g, 1.0f, 0.25, 0.3), "") << smiles;
  }
}

TEST(MacrocycleLayoutTest, PlanFollowsRingSizeAndConfiguredBonds) {
  const struct {
    std::string smiles;
    LargeRingPlan plan;
  } cases[] = {
      {carbon_ring(24), LargeRingPlan::none},
      {carbon_ring(25), LargeRingPlan::polygon},
      {"C1CCCCCCCCCC=CCCCCCCCCCCCCCC1", LargeRingPlan::polygon},
      // a polygon draws every ring double bond cis
      {"C1CCCCCCCCC/C=C/CCCCCCCCCCCCC1", LargeRingPlan::open_chain},
  };
  for (const auto& c : cases) {
    const MoleculeGraph g = parse_smiles(c.smiles);
    std::vector<int32_t> ring;
    EXPECT_EQ(plan_large_rings(g, find_sssr(g), &ring), c.plan) << c.smiles;
    if (c.plan == LargeRingPlan::polygon) {
      EXPECT_EQ(ring.size(), size_t(g.live_atom_count)) << c.smiles;
    }
  }
  // A configured large ring still lays out, by the library's open-chain method.
  MoleculeGraph g = parse_smiles(cases[3].smiles);
  EXPECT_TRUE(layout_2d(g, 1.0f));
  EXPECT_EQ(quorvane::testing::layout_fault(g, 1.0f, 1e9, 0.3), "");
}
