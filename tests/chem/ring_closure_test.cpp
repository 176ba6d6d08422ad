/*
 * Builds small rings from SMILES and checks which bond is the closure, which end it is read from,
 * and how a direction mark on it is stored.
 */
#include <gtest/gtest.h>

#include "chem/ring_closure.h"
#include "core/hydrogen_folding.h"
#include "support/fixture_graph.h"

using namespace quorvane;
using quorvane::testing::fixture_graph;

TEST(RingClosureTest, ClosureBondsAndFrames) {
  const MoleculeGraph ring = fixture_graph("C1CCCCC1");
  for (int32_t b : ring.bond_slots()) {
    const BondRecord& br = ring.bonds[size_t(b)];
    const bool closes = (br.atom1 == 0 && br.atom2 == 5) || (br.atom1 == 5 && br.atom2 == 0);
    EXPECT_EQ(is_ring_closure_bond(ring, b), closes) << br.atom1 << "-" << br.atom2;
    // The closure 0-5 reads from atom 5, where min would give 0.
    EXPECT_EQ(bond_reference_end(ring, b), closes ? 5 : std::min(br.atom1, br.atom2));
  }
  // A mark written at the opening label of a closure reads from the closing atom.
  EXPECT_EQ(fixture_graph("C/1CCCC1").bonds[4].stereo, BS_DOWN);
  // Four chain bonds fill slots 0 to 3, so slot 4 is the closure.
  EXPECT_EQ(fixture_graph("C1CCCC/1").bonds[4].stereo, BS_UP);
}
