// Square-planar metal centres come out of the layout as a cross.
#include "layout2d/square_planar_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chem/smiles_reader.h"
#include "layout2d/coordgen_layout.h"

namespace quorvane {
namespace {

// Direction of the line between two atoms in degrees, from -180 to 180. A difference of two
// results can leave that range, so it has to be wrapped before it is compared.
double angle_deg(const MoleculeGraph& g, int32_t from, int32_t to) {
  return std::atan2(g.atoms[size_t(to)].y - g.atoms[size_t(from)].y, g.atoms[size_t(to)].x - g.atoms[size_t(from)].x) *
         180 / M_PI;
}

TEST(SquarePlanarLayout, CisplatinIsACrossWithItsAmminesCisAndLongerMetalBonds) {
  MoleculeGraph g = parse_smiles("N[Pt](N)(Cl)Cl");
  ASSERT_TRUE(layout_2d(g, 1.0f));
  int32_t pt = -1;
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].elem == 78) pt = a;
  ASSERT_GE(pt, 0);
  std::vector<int32_t> nitrogens;
  for (int32_t n : g.neighbors(pt)) {
    // On an axis, one bond length or more away.
    const double a = angle_deg(g, pt, n);
    // remainder gives the distance to the nearest multiple of 90, so 89.7 becomes -0.3 and 180
    // becomes 0: one test covers the four directions of the cross.
    EXPECT_NEAR(std::remainder(a, 90.0), 0, 0.5) << "ligand " << n << " at " << a;
    const double d = std::hypot(g.atoms[size_t(n)].x - g.atoms[size_t(pt)].x, g.atoms[size_t(n)].y - g.atoms[size_t(pt)].y);
    EXPECT_GE(d, 1.0 - 1e-4) << "ligand " << n;
    EXPECT_LE(d, 1.8 + 1e-4) << "ligand " << n;
    if (g.atoms[size_t(n)].elem == 7) nitrogens.push_back(n);
  }
  ASSERT_EQ(nitrogens.size(), 2u);
  // Wrapped by whole turns: directions of 180 and -90 differ by 270, which becomes -90 and then
  // 90. Trans ligands would give 180.
  const double between = std::fabs(std::remainder(angle_deg(g, pt, nitrogens[0]) - angle_deg(g, pt, nitrogens[1]), 360.0));
  EXPECT_NEAR(between, 90, 0.5) << "the two ammines are cis";
}

TEST(SquarePlanarLayout, CentresThatAreNoMetalOrHoldAChelateAreLeftAsLaidOut) {
  // Neopentane's centre is no metal; Pt(en)Cl2 holds a chelate.
  for (const char* smiles : {"CC(C)(C)C", "Cl[Pt]1(Cl)NCCN1"}) {
    MoleculeGraph g = parse_smiles(smiles);
    ASSERT_TRUE(layout_2d(g, 1.0f)) << smiles;
    // The layout runs first because this call works on placed atoms; false reports that it drew no
    // centre.
    EXPECT_FALSE(draw_square_planar_centres(g, 1.0f)) << smiles;
  }
}

}  // namespace
}  // namespace quorvane
