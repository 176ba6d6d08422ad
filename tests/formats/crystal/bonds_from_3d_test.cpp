#include "formats/crystal/bonds_from_3d.h"

#include <gtest/gtest.h>

#include <random>

#include "formats/crystal/crystal_fixtures.h"
#include "layout2d/bond_lengths.h"

namespace quorvane {
namespace {

using test::frame_of;

TEST(BondsFrom3d, CutoffsAndGuessedOrders) {
  EXPECT_NEAR(bond_cutoff_3d(6, 6), 1.925, 1e-6);
  EXPECT_NEAR(bond_cutoff_3d(1, 1), 0.8, 1e-6);
  EXPECT_NEAR(bond_cutoff_3d(26, 6), pyykko_covalent_radius(26, 1) + 0.77f + 0.5, 1e-6);
  struct Case {
    int a, b;
    double d;
    int bonds;
    int order;
  };
  const Case cases[] = {
      {6, 6, 1.54, 1, 1}, {6, 6, 1.34, 1, 2}, {6, 6, 1.20, 1, 3}, {6, 6, 1.93, 0, 0},
      {1, 1, 0.74, 1, 1}, {26, 6, 2.05, 1, 1},
  };
  for (const Case& c : cases) {
    const MoleculeGraph g = perceive_bonds_from_3d(frame_of({{c.a, 0, 0, 0}, {c.b, c.d, 0, 0}}));
    ASSERT_EQ(g.live_bond_count, c.bonds) << c.a << "-" << c.b << " at " << c.d;
    if (c.bonds) {
      EXPECT_EQ(g.bonds[0].order, c.order) << c.d;
    }
  }
  // Crystal frames keep every bond single.
  const MoleculeGraph single = perceive_bonds_from_3d(frame_of({{6, 0, 0, 0}, {6, 1.2, 0, 0}}, false));
  EXPECT_EQ(single.bonds[0].order, 1);
  EXPECT_NEAR(single.atoms[1].x, 1.2f, 1e-6);
}

TEST(BondsFrom3d, HaptoRingsAreCompleted) {
  // The metal reaches three carbons of a tilted ring; the other two lie within the
  // largest metal-carbon distance plus 1 angstrom and get bonds as well.
  std::vector<test::Atom3> atoms = test::sandwich_atoms(26);
  atoms.resize(6);  // the metal and the upper ring, no hydrogens
  atoms[0].x = 0.8;  // under one side of the ring: two carbons out of reach
  MoleculeGraph plain = perceive_bonds_from_3d(frame_of(atoms));
  int metal_bonds = 0;
  for (int32_t b : plain.bond_slots())
    if (plain.bonds[size_t(b)].atom1 == 0 || plain.bonds[size_t(b)].atom2 == 0) ++metal_bonds;
  EXPECT_EQ(metal_bonds, 5);
  // The untouched sandwich has all ten metal-carbon bonds from distance alone.
  const MoleculeGraph sandwich = perceive_bonds_from_3d(frame_of(test::sandwich_atoms(26)));
  EXPECT_EQ(sandwich.neighbors(0).size(), 10u);
}

TEST(BondsFrom3d, ConnectionListsReplaceDistances) {
  XyzFrame f = frame_of({{6, 0, 0, 0}, {6, 1.5, 0, 0}, {6, 3.0, 0, 0}, {6, 9.0, 0, 0}});
  f.atoms[0].neighbours = {3};  // only listed bonds, however far
  MoleculeGraph g = perceive_bonds_from_3d(f);
  ASSERT_EQ(g.live_bond_count, 1);
  EXPECT_EQ(g.bond_between(0, 3), 0);
  // A bond listed only by the higher-numbered atom is not made; duplicates are not doubled.
  f.atoms[0].neighbours = {1, 1};
  f.atoms[2].neighbours = {1};
  g = perceive_bonds_from_3d(f);
  EXPECT_EQ(g.live_bond_count, 1);
}

// The grid finds exactly the bonds a test of every pair finds, in the same order.
TEST(BondsFrom3d, GridAgreesWithAllPairs) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> pos(-6.0, 6.0);
  const int elements[] = {1, 6, 7, 8, 26, 17, 11};
  std::vector<test::Atom3> atoms;
  for (int i = 0; i < 400; ++i) atoms.push_back({elements[i % 7], pos(rng), pos(rng), pos(rng)});
  atoms.push_back({6, 1e300, 0, 0});  // beyond any grid
  atoms.push_back({6, std::nan(""), 0, 0});
  const MoleculeGraph g = perceive_bonds_from_3d(frame_of(atoms));
  std::vector<std::pair<int, int>> expected;
  for (size_t i = 0; i < atoms.size(); ++i)
    for (size_t j = i + 1; j < atoms.size(); ++j) {
      const double dx = atoms[i].x - atoms[j].x, dy = atoms[i].y - atoms[j].y, dz = atoms[i].z - atoms[j].z;
      const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
      // The rule: within the cutoff, and not closer than any two atoms can be.
      if (bond_cutoff_3d(atoms[i].element, atoms[j].element) > d && d >= 0.5)
        expected.push_back({int(i), int(j)});
    }
  std::vector<std::pair<int, int>> found;
  for (int32_t b = 0; b < g.bond_slot_count; ++b) found.push_back({g.bonds[size_t(b)].atom1, g.bonds[size_t(b)].atom2});
  // Hapto completion may add bonds after the distance bonds; compare the distance part.
  ASSERT_GE(found.size(), expected.size());
  found.resize(expected.size());
  EXPECT_EQ(found, expected);
}

// Atoms at one point (a file written without 3D coordinates) get no bonds between
// them, however many there are (20000 once ran out of memory), and the report says
// how many carry no geometry; atoms at a real distance still bond.
// A connected ring network beyond the rings perceived in one structure is
// refused by its cycle rank, counted per connected part.
TEST(BondsFrom3d, RingNetworksBeyondTheBoundAreRefused) {
  auto grid = [](int n, int copies) {
    MoleculeGraph g;
    for (int c = 0; c < copies; ++c) {
      const int base = g.live_atom_count;
      auto at = [&](int i, int j, int k) { return base + (i * n + j) * n + k; };
      for (int i = 0; i < n * n * n; ++i) g.add_atom(6, 0, 0, 0, -1, 0, false, float(i), 0, 0);
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
          for (int k = 0; k < n; ++k) {
            if (i + 1 < n) g.add_bond(at(i, j, k), at(i + 1, j, k), 1);
            if (j + 1 < n) g.add_bond(at(i, j, k), at(i, j + 1, k), 1);
            if (k + 1 < n) g.add_bond(at(i, j, k), at(i, j, k + 1), 1);
          }
    }
    return g;
  };
  // n^3 atoms, 3 n^2 (n - 1) bonds: 13 per edge make 3,888 rings, 9 make 1,216.
  EXPECT_EQ(ring_network_refusal(grid(13, 1)), "a ring network of 3888 rings (at most 2000 are perceived in one structure)");
  EXPECT_EQ(ring_network_refusal(grid(9, 1)), "");
  EXPECT_EQ(ring_network_refusal(grid(9, 3)), "");  // three parts of 1,216 each
  EXPECT_EQ(ring_network_refusal(MoleculeGraph{}), "");
}

TEST(BondsFrom3d, AtomsAtOnePointAreNotBonded) {
  for (int n : {150, 20000}) {
    SCOPED_TRACE(n);
    std::vector<test::Atom3> atoms(size_t(n), {6, 0, 0, 0});
    atoms.push_back({8, 20, 0, 0});  // far off, a real bond
    atoms.push_back({6, 21.4, 0, 0});
    Bonds3dReport report;
    const MoleculeGraph g = perceive_bonds_from_3d(frame_of(atoms), &report);
    EXPECT_EQ(g.live_atom_count, n + 2);
    EXPECT_EQ(report.too_close_atoms, n);
    EXPECT_EQ(g.live_bond_count, 1);
    EXPECT_NE(coordinates_note(report).find("carry no geometry for " +
                                            std::to_string(report.too_close_atoms) + " atoms"),
              std::string::npos);
  }
  Bonds3dReport report;
  perceive_bonds_from_3d(frame_of({{6, 0, 0, 0}, {6, 1.5, 0, 0}}), &report);
  EXPECT_EQ(report.too_close_atoms, 0);
  EXPECT_EQ(coordinates_note(report), "");
}

}  // namespace
}  // namespace quorvane
