/*
 * Tests the Molecule graph and the walks over it on small molecules built by hand. Atoms are added
 * before bonds, since a bond needs both ends to exist. The tests cover index assignment and
 * refused insertions, the cached set of ring atoms, and the acyl, carboxyl and reachability walks.
 */
#include "naming/oc/base/molecule.h"

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>
#include "support/error_text.h"

namespace quorvane::naming {
namespace {

using ::quorvane::test::error_of;

// Builds an unbranched carbon chain with consecutive indices from first. Its n - 1 bonds pass -1
// and so are numbered by the molecule, from 1 on; n of 0 or 1 gives no bond.
Molecule chain(int n, int first = 0) {
  Molecule m;
  for (int i = 0; i < n; ++i) m.add_atom("C", first + i, 0, "", "", false, 0, 2, 0);
  for (int i = 0; i + 1 < n; ++i) m.add_bond(first + i, first + i + 1, 1, -1, "", false);
  return m;
}

TEST(NamingMolecule, IndicesAndInsertionErrors) {
  Molecule empty;
  EXPECT_EQ(empty.add_atom("C", -1, 0, "", "", false, 0, 4, 0).index, 1);
  Molecule m = chain(3);
  EXPECT_EQ(m.add_atom("O", -1, 0, "", "", false, 0, 1, 0).index, 3);
  EXPECT_EQ(m.atom_indices, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(m.bond_indices, (std::vector<int>{1, 2}));

  // Snapshot for the refused insertions below: they must leave the bond records and the pair index
  // at the same size.
  const Molecule before = m;
  EXPECT_EQ(error_of([&] { m.add_atom("N", 2, 0, "", "", false, 0, 0, 0); }), "Atom idx already exists");
  EXPECT_EQ(error_of([&] { m.add_bond(3, 3, 1, -1, "", false); }), "Cannot bond an atom to itself");
  EXPECT_EQ(error_of([&] { m.add_bond(3, 9, 1, -1, "", false); }), "Both atoms must exist");
  EXPECT_EQ(error_of([&] { m.add_bond(1, 0, 1, -1, "", false); }), "Atoms are already bonded");
  // An explicit bond index already in use would leave the pair index of the new
  // pair pointing at the other pair's record.
  EXPECT_EQ(error_of([&] { m.add_bond(2, 3, 1, 1, "", false); }), "Bond idx already exists");
  EXPECT_EQ(m.bonds.size(), before.bonds.size());
  EXPECT_EQ(m.pair_index.size(), before.pair_index.size());
  EXPECT_EQ(m.neighbors(3).size(), 0u) << "a refused bond leaves no neighbour entry";
  EXPECT_THROW(m.atom(7), std::out_of_range);

  const Molecule::Bond& b = m.add_bond(3, 2, 2, 9, "E", true);
  EXPECT_EQ(b.index, 9);
  EXPECT_EQ(m.bond_between(2, 3), &m.bonds.at(9)) << "found in either order";
  EXPECT_EQ(m.bond_between(0, 3), nullptr);
  EXPECT_EQ(m.bond_between(40, 41), nullptr);
  EXPECT_EQ(m.add_bond(0, 3, 1, -1, "", false).index, 10) << "the largest index plus one";
  EXPECT_TRUE(m.neighbors(99).empty());
  EXPECT_EQ(m.neighbors(2), (std::vector<int>{1, 3}));
  // The double bond to atom 3 counts once: degree is the number of neighbours, not a sum of bond
  // orders.
  EXPECT_EQ(m.degree(2), 2);
}

TEST(NamingMolecule, CyclicAtomsAreCachedUntilTheNextInsertion) {
  Molecule m = chain(6);
  m.add_atom("O", 6, 0, "", "", false, 0, 1, 0);
  m.add_bond(5, 6, 1, -1, "", false);
  EXPECT_TRUE(m.cyclic_atoms().empty());
  // An empty answer is cached too, so has_value, not the size of the set, tells whether the rings
  // were computed.
  ASSERT_TRUE(m.cyclic_cache.has_value());
  m.add_bond(0, 5, 1, -1, "", false);
  EXPECT_FALSE(m.cyclic_cache.has_value()) << "a new bond drops the cache";
  EXPECT_EQ(m.cyclic_atoms(), (std::set<int>{0, 1, 2, 3, 4, 5}));
  // A ring that loses one atom to the exclusion is no ring any more.
  m.add_atom("C", 7, 0, "", "", false, 0, 3, 0);
  m.add_bond(0, 7, 1, -1, "", false);
  EXPECT_TRUE(m.cyclic_atoms({3}).empty());
  // Six atoms here show that the empty answer for {3} is not reused for another exclusion.
  EXPECT_EQ(m.cyclic_atoms({7}).size(), 6u);
  EXPECT_EQ(cyclic_atoms_within(m, {0, 1, 2, 3, 4}), std::set<int>{});
}

TEST(NamingMolecule, Walks) {
  // An acyl group on atom 9: 9-C1(=O2)-C3, C3 bearing a carboxyl C5(=O6)O7.
  Molecule m;
  const char* symbols[] = {"C", "O", "C", "N", "C", "O", "O"};
  // Atom indices are one above the array position. Atom 4, the nitrogen, gets no bond and so stays
  // out of the reachable set below.
  for (int i = 0; i < 7; ++i) m.add_atom(symbols[i], i + 1, 0, "", "", false, 0, 0, 0);
  m.add_atom("N", 9, 0, "", "", false, 0, 1, 0);
  m.add_bond(9, 1, 1, -1, "", false);
  m.add_bond(1, 2, 2, -1, "", false);
  m.add_bond(1, 3, 1, -1, "", false);
  m.add_bond(3, 5, 1, -1, "", false);
  m.add_bond(5, 6, 2, -1, "", false);
  m.add_bond(5, 7, 1, -1, "", false);
  EXPECT_TRUE(is_acyl_carbon(m, 9, 1));
  EXPECT_FALSE(is_acyl_carbon(m, 3, 1)) << "bonded to the anchor, but with two carbon-side neighbours";
  EXPECT_TRUE(is_carboxyl_carbon(m, 5));
  // Carbon 1 also has a double-bonded oxygen, but its other neighbours are nitrogen and carbon,
  // not a second oxygen.
  EXPECT_FALSE(is_carboxyl_carbon(m, 1));
  EXPECT_EQ(collect_reachable_atoms(m, 1, {9}), (std::set<int>{1, 2, 3, 5, 6, 7}));
  // A blocked start atom ends the walk before it is collected.
  EXPECT_TRUE(collect_reachable_atoms(m, 1, {1}).empty());
  EXPECT_EQ(heavy_degree(m, 1), 3);
}

}  // namespace
}  // namespace quorvane::naming
