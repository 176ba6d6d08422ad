#include <gtest/gtest.h>

#include "core/graph.h"

using namespace quorvane;

namespace {

// One centre atom with the given element and charge and n single-bonded carbons.
int hydrogens(int z, int charge, int single_neighbours, int double_neighbours = 0) {
  MoleculeGraph g;
  int c = g.add_atom(int16_t(z), 0, int8_t(charge));
  for (int i = 0; i < single_neighbours; ++i) g.add_bond(c, g.add_atom(6));
  for (int i = 0; i < double_neighbours; ++i) g.add_bond(c, g.add_atom(8), 2);
  return g.implicit_hydrogens(c);
}

}  // namespace

TEST(ValenceTest, HydrogenCountsByElementAndCharge) {
  struct Case {
    int z, charge, singles, doubles, expected;
  } cases[] = {
      {6, 0, 0, 0, 4},  {6, 0, 1, 0, 3}, {6, 1, 1, 0, 2},  {6, -1, 0, 0, 3}, {7, 0, 1, 0, 2},
      {7, 1, 0, 0, 4},  {7, -1, 0, 0, 2}, {8, 0, 0, 0, 2}, {8, -1, 0, 0, 1}, {8, 1, 1, 0, 2},
      {8, -2, 0, 0, 0}, {5, 0, 0, 0, 3}, {5, -1, 0, 0, 4}, {9, 0, 0, 0, 1},  {17, -1, 0, 0, 0},
      {15, 0, 0, 0, 3}, {15, 0, 1, 1, 0}, {15, 0, 2, 1, 1}, {16, 0, 0, 0, 2}, {16, 0, 1, 1, 1},
      {16, 0, 0, 2, 0}, {16, 0, 2, 2, 0}, {16, -1, 0, 0, 1}, {50, 0, 0, 0, 2}, {50, 0, 3, 0, 1},
      {81, 0, 0, 0, 1}, {81, 1, 0, 0, 0}, {26, 0, 0, 0, 0}, {11, 0, 0, 0, 1}, {11, 1, 0, 0, 0},
      {2, 0, 0, 0, 0},  {1, 0, 0, 0, 1},  {1, 1, 0, 0, 0}, {0, 0, 1, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hydrogens(c.z, c.charge, c.singles, c.doubles), c.expected)
        << "Z=" << c.z << " q=" << c.charge << " s=" << c.singles << " d=" << c.doubles;
}

// Charged atoms take the valence of the element they are isoelectronic with.
TEST(ValenceTest, IonsTakeTheirIsoelectronicValence) {
  struct Case {
    int z, charge, singles, doubles, expected;
  } cases[] = {
      {15, -1, 0, 0, 2}, {15, -1, 2, 0, 0}, {15, -1, 6, 0, 0}, {15, -1, 3, 0, 1},  // PH2-, PF6-
      {33, -1, 0, 0, 2}, {51, -1, 0, 0, 2}, {15, -2, 0, 0, 1}, {15, 1, 0, 0, 4},
      {5, -1, 0, 0, 4},  {5, 1, 0, 0, 2},   {13, -1, 0, 0, 4}, {14, -1, 0, 0, 3}, {14, 1, 0, 0, 3},
      {6, 1, 0, 0, 3},   {7, -1, 1, 0, 1},  {16, 1, 0, 0, 3},  {16, -1, 1, 0, 0}, {8, 1, 0, 0, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hydrogens(c.z, c.charge, c.singles, c.doubles), c.expected)
        << "Z=" << c.z << " q=" << c.charge << " s=" << c.singles << " d=" << c.doubles;
}

// The valence a ligand atom is saturated at, which the coordination perception
// compares its bond orders and hydrogens with (a neutral donor reaches it).
TEST(ValenceTest, LigandValenceByElementAndCharge) {
  const struct {
    int z, q, v;
  } valences[] = {{16, -1, 1}, {16, -2, 0}, {16, -3, 0}, {16, 1, 3}, {15, 0, 3}, {15, 1, 4}, {17, -1, 0},
                  {26, 2, 0},  {7, 1, 4},   {50, 0, 2},  {50, 2, 0}, {14, -1, 3}, {15, -1, 2}, {11, 0, 1},
                  {13, -1, 4}, {12, 1, 0}};
  for (const auto& c : valences) EXPECT_EQ(normal_valence(c.z, c.q), c.v) << c.z << " " << c.q;
}

TEST(ValenceTest, StatedCountsAromaticAndDative) {
  MoleculeGraph g;
  int c = g.add_atom(6, 0, 0, 0, 2);
  EXPECT_EQ(g.implicit_hydrogens(c), 2);

  // Aromatic ring atoms: base by element minus drawn bonds.
  int n = g.add_atom(7, 0, 0, 0, -1, 0, true);
  int a1 = g.add_atom(6, 0, 0, 0, -1, 0, true);
  int a2 = g.add_atom(6, 0, 0, 0, -1, 0, true);
  g.add_bond(n, a1, 1, BT_AROMATIC, 0, true);
  g.add_bond(n, a2, 1, BT_AROMATIC, 0, true);
  EXPECT_EQ(g.implicit_hydrogens(n), 0);
  EXPECT_EQ(g.implicit_hydrogens(a1), 2);
  g.atoms[size_t(n)].charge = 1;
  EXPECT_EQ(g.implicit_hydrogens(n), 1);
  EXPECT_DOUBLE_EQ(g.bond_order_sum(n), 3.0);

  // Borane accepting a dative bond from ammonia: BH3 stays BH3, bond not counted.
  MoleculeGraph d;
  int nh3 = d.add_atom(7), b = d.add_atom(5);
  d.add_bond(nh3, b, 1, BT_DATIVE);
  EXPECT_EQ(d.implicit_hydrogens(b), 3);
  EXPECT_EQ(d.implicit_hydrogens(nh3), 3);
  EXPECT_DOUBLE_EQ(d.bond_order_sum(b), 0.0);
}
