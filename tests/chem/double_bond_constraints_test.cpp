// Configured double bonds as constraints on 3D coordinates.
#include "chem/double_bond_constraints.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chem/smiles_reader.h"
#include "support/graph_builder.h"

namespace quorvane {
namespace {

// Points for ref1, atom1, atom2, ref2 making the given dihedral (degrees).
std::vector<Vec3> dihedral_points(double degrees) {
  const double t = degrees * M_PI / 180.0;
  // std::cos of 90 degrees gives a tiny non-zero number, so zero is set by hand to put the points
  // exactly on the border between cis and trans.
  const double c = degrees == 90.0 ? 0.0 : std::cos(t);
  // The axis lies along x and ref1 points along +y, so turning ref2 by t from +y towards +z makes
  // the dihedral equal t, sign included.
  return {{-0.5, 1.0, 0.0}, {0, 0, 0}, {1.3, 0, 0}, {1.8, c, std::sin(t)}};
}

TEST(DoubleBondConstraintsTest, RecordsOfConfiguredBonds) {
  const MoleculeGraph butene = parse_smiles("C/C=C\\C");
  const auto c = double_bond_constraints(butene);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_TRUE(c[0].cis);
  EXPECT_TRUE(c[0].acyclic);
  EXPECT_EQ(butene.bond_between(c[0].atom1, c[0].atom2), c[0].bond);
  // Each reference is bonded to the atom of its own end, so the four atoms form the path ref1,
  // atom1, atom2, ref2.
  EXPECT_TRUE(butene.bond_between(c[0].atom1, c[0].ref1) >= 0);
  EXPECT_TRUE(butene.bond_between(c[0].atom2, c[0].ref2) >= 0);
  const auto ring = double_bond_constraints(parse_smiles("C1CCC/C=C\\CC1"));
  ASSERT_EQ(ring.size(), 1u);
  EXPECT_FALSE(ring[0].acyclic);
  // An end without another neighbour gives no record.
  MoleculeGraph bare = test::build_graph("C C", "0=1");
  bare.bonds[0].stereo = BS_DB_CONF1;
  EXPECT_TRUE(double_bond_constraints(bare).empty());
  // Passing -1 leaves no bond out, so the chain still joins the two references. Leaving out the
  // double bond itself separates its ends, which agrees with acyclic being true.
  EXPECT_TRUE(connected_without_bond(butene, c[0].ref1, c[0].ref2, -1));
  EXPECT_FALSE(connected_without_bond(butene, c[0].atom1, c[0].atom2, c[0].bond));
}

TEST(DoubleBondConstraintsTest, DihedralsAgainstTheMarks) {
  DoubleBondConstraint cis;
  cis.bond = 7;
  cis.ref1 = 10;
  cis.atom1 = 11;
  cis.atom2 = 12;
  cis.ref2 = 13;
  cis.cis = true;
  // Points are matched through this list: the point at position k belongs to the atom ids[k]. The
  // ids start at 10 so that they cannot be mistaken for positions.
  const std::vector<int32_t> ids{10, 11, 12, 13};
  EXPECT_NEAR(constraint_dihedral(cis, ids, dihedral_points(10)), 10.0, 1e-6);
  EXPECT_NEAR(constraint_dihedral(cis, ids, dihedral_points(-170)), -170.0, 1e-6);
  EXPECT_TRUE(constraint_satisfied(cis, ids, dihedral_points(10)));
  EXPECT_FALSE(constraint_satisfied(cis, ids, dihedral_points(170)));
  EXPECT_FALSE(constraint_satisfied(cis, ids, dihedral_points(90)));  // 90 counts as trans
  const MoleculeGraph none;
  EXPECT_TRUE(violated_double_bond_constraints(none, {cis}, ids, dihedral_points(20)).empty());
  // The result names the bond stored in the constraint, 7, not the constraint's position in the
  // list, 0.
  EXPECT_EQ(violated_double_bond_constraints(none, {cis}, ids, dihedral_points(160)),
            std::vector<int>{7});
  // A missing atom, a point list that stops short, or coincident ends: undetermined.
  const std::vector<int32_t> short_ids{10, 11, 12};
  EXPECT_TRUE(std::isnan(constraint_dihedral(cis, short_ids, dihedral_points(160))));
  // An undetermined dihedral counts as satisfied, so missing data is never reported as a
  // violation.
  EXPECT_TRUE(constraint_satisfied(cis, short_ids, dihedral_points(160)));
  std::vector<Vec3> three = dihedral_points(160);
  // Id 13 is still listed at position 3, but only positions 0 to 2 have points.
  three.pop_back();
  EXPECT_TRUE(violated_double_bond_constraints(none, {cis}, ids, three).empty());
  std::vector<Vec3> coincident = dihedral_points(160);
  // With atom2 on top of atom1 the axis has no length, so no dihedral can be measured around it.
  coincident[2] = coincident[1];
  EXPECT_TRUE(std::isnan(constraint_dihedral(cis, ids, coincident)));
  // The first occurrence of an id gives its point.
  const std::vector<int32_t> repeated{10, 11, 12, 13, 13};
  std::vector<Vec3> extra = dihedral_points(10);
  extra.push_back({9, 9, 9});
  EXPECT_TRUE(constraint_satisfied(cis, repeated, extra));
}

}  // namespace
}  // namespace quorvane
