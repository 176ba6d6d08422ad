/*
 * Lays out small metal complexes from 3D input through layout_coordination_2d and
 * place_crystal_molecule_2d, and checks the fitting, eigenvector and scoring helpers directly. The
 * layout tests build a graph, give its atoms 3D positions, make the call, then read the report and
 * the coordinates written back into the same graph. The two entry points differ in what becomes of
 * z: the first leaves it NaN, the second keeps it finite.
 */
#include "layout2d/coordination_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "layout2d/metal_fixtures.h"
#include "support/sketch_builder.h"

using namespace quorvane;
using namespace quorvane::testing;

namespace {

// Gives every atom a 3D position on a slightly warped grid, so that the
// structure has a best-fit plane and no two atoms coincide.
void place_in_3d(MoleculeGraph& g) {
  // The counter i runs over live atoms, not slots, so gaps in the slots leave no holes in the
  // grid. Atom 7 lands at x = 1.4 * 2 = 2.8 and y = 1.4 * 1 = 1.4, with a z of about 0.13.
  int i = 0;
  for (int32_t a : g.atom_slots()) {
    g.atoms[size_t(a)].x = float(1.4 * (i % 5));
    g.atoms[size_t(a)].y = float(1.4 * (i / 5));
    g.atoms[size_t(a)].z = float(0.2 * std::sin(i));
    ++i;
  }
}

// Two palladium centres bridged by two chlorides, each with two terminal chlorides.
MoleculeGraph chloride_bridged_dimer() {
  // Gives eight atoms and eight bonds: four to the shared chlorides, which close a Pd-Cl-Pd-Cl
  // ring, and four to the terminal ones.
  MoleculeGraph g;
  const int32_t pd1 = g.add_atom(46), pd2 = g.add_atom(46);
  for (int i = 0; i < 2; ++i) {
    const int32_t cl = g.add_atom(17);
    g.add_bond(pd1, cl);
    g.add_bond(pd2, cl);
  }
  for (int32_t m : {pd1, pd2})
    for (int i = 0; i < 2; ++i) g.add_bond(m, g.add_atom(17));
  return g;
}

}  // namespace

TEST(CoordinationLayoutTest, RefusesWithoutMetalCentreOrCoordinates) {
  MoleculeGraph organic = build_sketch("CCO");
  place_in_3d(organic);
  const MoleculeGraph before = organic;
  EXPECT_FALSE(layout_coordination_2d(organic, 1.0f, nullptr));
  EXPECT_FALSE(place_crystal_molecule_2d(organic, 1.0f, nullptr));
  // A refusal must leave the input as it was, so that a caller can still use its 3D coordinates.
  EXPECT_EQ(organic.atoms[1].x, before.atoms[1].x);

  // Sodium is a metal, but without a bond to any ligand it is no metal centre.
  MoleculeGraph lone = build_sketch("[Na+].[Cl-]");
  place_in_3d(lone);
  EXPECT_FALSE(layout_coordination_2d(lone, 1.0f, nullptr));

  int32_t m = -1;
  MoleculeGraph complex = simple_complex(26, 0, 17, 3, &m);
  place_in_3d(complex);
  // One missing coordinate on one atom is enough for both functions to refuse.
  complex.atoms[2].y = kNoCoord;
  EXPECT_FALSE(layout_coordination_2d(complex, 1.0f, nullptr));
  EXPECT_FALSE(place_crystal_molecule_2d(complex, 1.0f, nullptr));
}

TEST(CoordinationLayoutTest, MononuclearComplexIsThePlainLayout) {
  int32_t m = -1;
  MoleculeGraph g = simple_complex(29, 0, 8, 4, &m);
  place_in_3d(g);
  CoordLayoutReport report;
  ASSERT_TRUE(layout_coordination_2d(g, 1.0f, &report));
  EXPECT_EQ(report.metal_centres, 1);
  EXPECT_EQ(report.ligand_fragments, 4);
  EXPECT_EQ(report.bridging_donors, 0);
  EXPECT_EQ(report.score_layout, 0);
  EXPECT_EQ(report.score_plain, 0);
  // The call returned true although used_layout is false: success means that the atoms were
  // placed, not that the coordination layout was chosen over the plain one. With a single metal
  // and no bridge both scores stay 0.
  EXPECT_FALSE(report.used_layout);
  for (int32_t a : g.atom_slots()) {
    EXPECT_TRUE(std::isfinite(g.atoms[size_t(a)].x));
    EXPECT_TRUE(std::isnan(g.atoms[size_t(a)].z));
  }
}

TEST(CoordinationLayoutTest, BridgedDimerCountsUnits) {
  MoleculeGraph g = chloride_bridged_dimer();
  place_in_3d(g);
  CoordLayoutReport report;
  ASSERT_TRUE(layout_coordination_2d(g, 1.0f, &report));
  EXPECT_EQ(report.metal_centres, 2);
  // Each bridging chloride counts once although it touches both metals: 2 bridging + 4 terminal =
  // 6.
  EXPECT_EQ(report.ligand_fragments, 6);
  EXPECT_EQ(report.bridging_donors, 2);
  // The comparison is strict, so a tie keeps the plain layout. Which of the two wins is left open
  // here.
  EXPECT_EQ(report.used_layout, report.score_layout < report.score_plain);
  for (int32_t a : g.atom_slots()) {
    EXPECT_TRUE(std::isfinite(g.atoms[size_t(a)].x) && std::isfinite(g.atoms[size_t(a)].y));
    EXPECT_TRUE(std::isnan(g.atoms[size_t(a)].z));
  }
}

TEST(CoordinationLayoutTest, HelpersFitAndScore) {
  // A source rotated by 90 degrees and mirrored maps back exactly.
  const std::vector<PlanarPt> src{{0, 0}, {1, 0}, {0, 2}};
  std::vector<PlanarPt> tgt;
  // The points become (5, -1), (5, 0) and (7, -1). Swapping x and y is a reflection, so no
  // rotation alone could bring the residual to zero. The points are not on one line, which would
  // let a mirrored and an unmirrored fit match equally well.
  for (const PlanarPt& p : src) tgt.push_back({p.y + 5.0, p.x - 1.0});  // mirror then rotate
  const UnitPlacement fit = fit_unit_placement(src, tgt);
  EXPECT_TRUE(fit.mirrored);
  EXPECT_NEAR(fit.residual, 0.0, 1e-12);
  // (1, 1) was not among the fitted points: 1 + 5 = 6 and 1 - 1 = 0.
  const PlanarPt q = fit.apply({1, 1});
  EXPECT_NEAR(q.x, 6.0, 1e-9);
  EXPECT_NEAR(q.y, 0.0, 1e-9);

  std::array<std::array<double, 3>, 3> m{{{4, 1, 0}, {1, 3, 0}, {0, 0, 1}}};
  std::array<double, 3> values;
  std::array<std::array<double, 3>, 3> vectors;
  // Row i of vectors belongs to values[i], and no order of the eigenvalues is assumed. The matrix
  // is read again below, so the call must not diagonalise it in place.
  jacobi_eigen_3x3(m, values, vectors);
  for (int i = 0; i < 3; ++i) {
    const auto& v = vectors[size_t(i)];
    for (int r = 0; r < 3; ++r) {
      const double mv = m[size_t(r)][0] * v[0] + m[size_t(r)][1] * v[1] + m[size_t(r)][2] * v[2];
      EXPECT_NEAR(mv, values[size_t(i)] * v[size_t(r)], 1e-9);
    }
  }

  // Two crossing bonds cost 1; a chlorine on top of a carbon costs 4 for the
  // crowding and 4 for each bond it sits on.
  MoleculeGraph g = build_sketch("CC.CC");
  // The bonds lie along the x and y axes and cross at the origin. Atoms of different bonds are
  // sqrt(2) apart, so crowding adds nothing to the 1.
  const PlanarPt pos[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  EXPECT_EQ(layout_penalty(g, 1.0f, [&](int32_t a) { return pos[a]; }), 1);
}

TEST(CrystalPlacementTest, PosesInThreeDimensions) {
  int32_t m = -1;
  MoleculeGraph g = simple_complex(26, 0, 17, 4, &m);
  // Tetrahedral FeCl4: every bond touches the metal, so no projection is rescaled.
  const double t[4][3] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
  g.atoms[size_t(m)].x = g.atoms[size_t(m)].y = g.atoms[size_t(m)].z = 0.0f;
  const auto nb = g.neighbors(m);
  for (int i = 0; i < 4; ++i) {
    AtomRecord& a = g.atoms[size_t(nb[size_t(i)])];
    a.x = float(1.3 * t[i][0]);
    a.y = float(1.3 * t[i][1]);
    a.z = float(1.3 * t[i][2]);
  }
  CoordLayoutReport report;
  ASSERT_TRUE(place_crystal_molecule_2d(g, 1.0f, &report));
  EXPECT_TRUE(report.used_layout);
  EXPECT_EQ(report.metal_centres, 1);
  double cx = 0, cy = 0;
  for (int32_t a : g.atom_slots()) {
    cx += g.atoms[size_t(a)].x;
    cy += g.atoms[size_t(a)].y;
    EXPECT_TRUE(std::isfinite(g.atoms[size_t(a)].z));
  }
  EXPECT_NEAR(cx, 0.0, 1e-4);
  EXPECT_NEAR(cy, 0.0, 1e-4);
  // With no organic bond the scale is L / 1.5 and the 3D distances are kept.
  for (int32_t a : nb) {
    const AtomRecord& r = g.atoms[size_t(a)];
    const AtomRecord& fe = g.atoms[size_t(m)];
    // A distance does not depend on how the molecule was turned, so the chosen pose need not be
    // known. Each corner vector has length sqrt(3), so Fe-Cl starts at about 2.252 and becomes
    // 1.501.
    EXPECT_NEAR(std::sqrt((r.x - fe.x) * (r.x - fe.x) + (r.y - fe.y) * (r.y - fe.y) +
                          (r.z - fe.z) * (r.z - fe.z)),
                1.3 * std::sqrt(3.0) / 1.5, 1e-4);
  }
}
