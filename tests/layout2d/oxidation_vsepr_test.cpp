/*
 * Checks the electron bookkeeping behind the geometry code: a metal's oxidation state from the
 * kinds of its ligands, and an atom's lone pairs, hydrogens and ideal bond angle. The graphs are
 * built atom by atom, so the charges and bond types the rules depend on are visible in the test.
 * The first test extends one graph between checks, so its later results depend on the order of the
 * additions.
 */
#include "layout2d/oxidation_vsepr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "layout2d/metal_fixtures.h"

using namespace quorvane;
using namespace quorvane::testing;

TEST(OxidationStateTest, LigandTypes) {
  int32_t pt = -1;
  MoleculeGraph tetrachloroplatinate = simple_complex(78, -2, 17, 4, &pt);
  // The charge of -2 plus one for each of four chlorides gives -2 + 4 = 2.
  EXPECT_EQ(oxidation_state(tetrachloroplatinate, pt), 2);

  MoleculeGraph carbonyl;
  const int32_t fe = carbonyl.add_atom(26);
  for (int i = 0; i < 5; ++i) add_carbonyl(carbonyl, fe);
  EXPECT_EQ(oxidation_state(carbonyl, fe), 0);
  EXPECT_TRUE(is_neutral_donor(carbonyl, carbonyl.neighbors(fe)[0]));

  // A borane BR3 is a Z-type acceptor (+2); a metal-metal bond and a dative bond add nothing.
  MoleculeGraph g;
  const int32_t m = g.add_atom(28);
  const int32_t b = g.add_atom(5);
  for (int i = 0; i < 3; ++i) g.add_bond(b, g.add_atom(6));
  g.add_bond(m, b);
  EXPECT_TRUE(is_z_type_ligand(g, b));
  EXPECT_FALSE(is_neutral_donor(g, b));
  EXPECT_EQ(oxidation_state(g, m), 2);
  g.add_bond(m, g.add_atom(46));
  g.add_bond(g.add_atom(17), m, 1, BT_DATIVE);
  EXPECT_EQ(oxidation_state(g, m), 2);
  // The running total is 2 from the borane, still 2 after the palladium and the dative chlorine,
  // and 3 with this chlorine, whose ordinary bond counts.
  g.add_bond(m, g.add_atom(17));
  EXPECT_EQ(oxidation_state(g, m), 3);
}

TEST(OxidationStateTest, NeutralDonors) {
  MoleculeGraph g;
  const int32_t m = g.add_atom(46);
  const int32_t water = g.add_atom(8, 0, 0, 0, 2);
  g.add_bond(m, water);
  const int32_t chloride = g.add_atom(17);
  g.add_bond(m, chloride);
  // N-heterocyclic carbene carbon: no hydrogen, single bonds to two NR2 nitrogens.
  const int32_t carbene = g.add_atom(6, 0, 0, 0, 0);
  g.add_bond(m, carbene);
  for (int i = 0; i < 2; ++i) {
    const int32_t n = g.add_atom(7);
    g.add_bond(carbene, n);
    g.add_bond(n, g.add_atom(6));
    g.add_bond(n, g.add_atom(6));
  }
  const int32_t hydride = g.add_atom(1);
  g.add_bond(m, hydride);
  EXPECT_TRUE(is_neutral_donor(g, water));
  EXPECT_FALSE(is_neutral_donor(g, chloride));
  EXPECT_TRUE(is_neutral_donor(g, carbene));
  EXPECT_FALSE(is_neutral_donor(g, hydride));
  // Water and the carbene bring their own electron pair and add nothing.
  EXPECT_EQ(oxidation_state(g, m), 2);  // chloride and hydride
}

TEST(VseprTest, CountsAndAngles) {
  int32_t sn = -1;
  MoleculeGraph stannylene = simple_complex(50, 0, 17, 2, &sn);
  VseprCounts c = vsepr_counts(stannylene, sn);
  // Tin has four valence electrons; two go into the bonds and the other two form one pair. In the
  // anion below it is 4 + 1 - 3 = 2, again one pair.
  EXPECT_EQ(c.lone_pairs, 1);
  EXPECT_EQ(c.hydrogens, 0);
  MoleculeGraph trichlorostannate = simple_complex(50, -1, 17, 3, &sn);
  EXPECT_EQ(vsepr_counts(trichlorostannate, sn).lone_pairs, 1);

  MoleculeGraph g;
  const int32_t n = g.add_atom(7);
  // With no bonds drawn, nitrogen is filled up with three hydrogens. Together with its lone pair
  // that makes a steric number of 4 and the tetrahedral angle of about 109.5 degrees.
  c = vsepr_counts(g, n);
  EXPECT_EQ(c.neighbours, 0);
  EXPECT_EQ(c.hydrogens, 3);
  EXPECT_EQ(c.lone_pairs, 1);
  EXPECT_EQ(c.steric_number(), 4);
  EXPECT_NEAR(ideal_bond_angle(g, n), std::acos(-1.0 / 3.0), 1e-6);

  const int32_t h = g.add_atom(1);
  // Hydrogen and aromatic atoms get a fixed steric number in place of a counted one: 2 gives 180
  // degrees and 3 gives 120.
  EXPECT_EQ(vsepr_counts(g, h).steric_override, 2);
  EXPECT_NEAR(ideal_bond_angle(g, h), std::numbers::pi, 1e-6);

  const int32_t ar = g.add_atom(6, 0, 0, 0, -1, 0, true);
  EXPECT_EQ(vsepr_counts(g, ar).steric_override, 3);
  EXPECT_NEAR(ideal_bond_angle(g, ar), 2.0 * std::numbers::pi / 3.0, 1e-6);

  // CO2-like carbon: two double bonds, no lone pairs, linear.
  const int32_t c2 = g.add_atom(6);
  g.add_bond(c2, g.add_atom(8), 2, BT_DOUBLE);
  g.add_bond(c2, g.add_atom(8), 2, BT_DOUBLE);
  c = vsepr_counts(g, c2);
  EXPECT_EQ(c.hydrogens, 0);
  EXPECT_EQ(c.lone_pairs, 0);
  EXPECT_EQ(clamped_steric_number(g, c2), 2);
  EXPECT_NEAR(ideal_bond_angle(g, c2), std::numbers::pi, 1e-6);

  // Octahedral SF6: six neighbours, no lone pair, 90 degrees.
  const int32_t s = g.add_atom(16);
  for (int i = 0; i < 6; ++i) g.add_bond(s, g.add_atom(9));
  // Six single bonds use up all six valence electrons of sulfur.
  EXPECT_EQ(vsepr_counts(g, s).lone_pairs, 0);
  EXPECT_NEAR(ideal_bond_angle(g, s), std::numbers::pi / 2.0, 1e-6);
}
