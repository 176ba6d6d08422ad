// Which stereogenic units the labeller makes of a graph.
#include "chem/cip_units.h"

#include <gtest/gtest.h>

#include "chem/smiles_reader.h"
#include "support/graph_builder.h"

namespace quorvane {
namespace {

std::vector<CipUnit> units_of(const MoleculeGraph& g) {
  return prepare_cip_units(g, build_cip_molecule(g));
}

int count_bond_units(const std::vector<CipUnit>& units) {
  int n = 0;
  for (const CipUnit& u : units) n += !u.is_centre && !u.from_element;
  return n;
}

TEST(CipUnitsTest, CentresTakeTheirParityOrder) {
  // Three neighbours and a hydrogen: the hydrogen takes the second place; the
  // other parity value swaps the second and third entries.
  MoleculeGraph g = test::build_graph("C F Cl Br", "0-1 0-2 0-3");
  g.atoms[0].chirality = 1;
  g.set_reference_order(0, {1, 2, 3});
  auto units = units_of(g);
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0].ligands, (std::vector<int>{1, -1, 2, 3}));
  g.atoms[0].chirality = 2;
  EXPECT_EQ(units_of(g)[0].ligands, (std::vector<int>{1, 2, -1, 3}));
  // A reference order that names a non-neighbour makes no unit.
  g.set_reference_order(0, {1, 2, 4});
  g.add_atom(6);
  EXPECT_TRUE(units_of(g).empty());
}

TEST(CipUnitsTest, DoubleBondsOutsideSmallRingsOnly) {
  // Marked by hand: in cycloheptene the mark makes no unit, in cyclooctene it does.
  for (int size : {7, 8}) {
    MoleculeGraph ring = test::build_graph(test::repeat_atoms("C", size),
                                           size == 7 ? "0=1-2-3-4-5-6-0" : "0=1-2-3-4-5-6-7-0");
    ring.bonds[0].stereo = BS_DB_CONF1;
    EXPECT_EQ(count_bond_units(units_of(ring)), size == 7 ? 0 : 1) << size;
  }
  EXPECT_EQ(count_bond_units(units_of(parse_smiles("F/C=C/F"))), 1);
  // An allene end is no double-bond unit.
  MoleculeGraph allene = parse_smiles("FC=C=CF");
  for (int32_t b : allene.bond_slots()) allene.bonds[size_t(b)].stereo =
      allene.bonds[size_t(b)].order == 2 ? BS_DB_CONF1 : BS_NONE;
  EXPECT_EQ(count_bond_units(units_of(allene)), 0);
}

TEST(CipUnitsTest, PermutationParity) {
  EXPECT_EQ(cip_permutation_parity({1, 2, 3, 4}, {1, 2, 3, 4}), 0);
  EXPECT_EQ(cip_permutation_parity({1, 2, 3, 4}, {2, 1, 3, 4}), 1);
  EXPECT_EQ(cip_permutation_parity({1, -1, 3, 4}, {4, 3, 1, -1}), 1);
  EXPECT_EQ(cip_permutation_parity({1, 2, 3, 4}, {1, 2, 3}), -1);
  EXPECT_EQ(cip_permutation_parity({1, 2, 3, 4}, {1, 2, 3, 5}), -1);
  EXPECT_EQ(cip_permutation_parity({1, 2, 3, 4}, {1, 1, 3, 4}), -1);
}

}  // namespace
}  // namespace quorvane
