// The one molecule walk: depth first into the first neighbour first, hydrogen
// bonds not followed, and one record of what was reached across start atoms.
#include "core/graph_components.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/graph_builder.h"

namespace quorvane {
namespace {

TEST(ComponentAtoms, WalksDepthFirstAndSharesWhatItReached) {
  // A branched chain 0-1-2, 1-3-4, a hydrogen bond 4~5 to a second molecule 5-6.
  MoleculeGraph g = test::build_graph("C C C C O O C", "0-1-2 1-3-4 4~5 5-6");
  EXPECT_EQ(component_atoms(g, 0), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(component_atoms(g, 3), (std::vector<int32_t>{3, 1, 0, 2, 4}));
  EXPECT_EQ(component_atoms(g, 6), (std::vector<int32_t>{6, 5}));
  g.remove_atom(2);
  EXPECT_TRUE(component_atoms(g, 2).empty());

  std::vector<uint8_t> seen;
  std::vector<std::vector<int32_t>> parts;
  for (int32_t a : g.atom_slots())
    if (std::vector<int32_t> part = component_atoms(g, a, seen); !part.empty()) parts.push_back(part);
  EXPECT_EQ(parts, (std::vector<std::vector<int32_t>>{{0, 1, 3, 4}, {5, 6}}));
  EXPECT_TRUE(component_atoms(g, 4, seen).empty());  // already reached
}

// The drawing's parts go along hydrogen bonds too, each ascending, in the order
// of their smallest atom.
TEST(DrawnParts, FollowHydrogenBondsAndListEachPartAscending) {
  MoleculeGraph g = test::build_graph("O C C O N C", "5-1 1-2 2~3 0-4");
  EXPECT_EQ(drawn_parts(g), (std::vector<std::vector<int32_t>>{{0, 4}, {1, 2, 3, 5}}));
  g.remove_atom(2);
  EXPECT_EQ(drawn_parts(g), (std::vector<std::vector<int32_t>>{{0, 4}, {1, 5}, {3}}));
  EXPECT_TRUE(drawn_parts(MoleculeGraph()).empty());
}

TEST(ComponentAtoms, MarkedAtomsAreWallsAndLongChainsNeedNoRecursion) {
  // A ring 0-1-2-3-4-5: with 0 marked, 1 still reaches 5 the other way round.
  MoleculeGraph ring = test::build_graph("C C C C C C", "0-1 1-2 2-3 3-4 4-5 5-0");
  std::vector<uint8_t> seen(6, 0);
  seen[0] = 1;
  EXPECT_EQ(component_atoms(ring, 1, seen), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  MoleculeGraph chain;
  for (int i = 0; i < 200000; ++i) {
    chain.add_atom(6);
    if (i) chain.add_bond(i - 1, i);
  }
  EXPECT_EQ(component_atoms(chain, 0).size(), 200000u);
  std::vector<uint8_t> wall(200000, 0);
  wall[100000] = 1;
  const std::vector<int32_t> half = component_atoms(chain, 0, wall);
  EXPECT_EQ(half.size(), 100000u);
  EXPECT_EQ(half.back(), 99999);
}

// One pass over the blocks gives every bond's ring membership as the walk of
// each bond does: bridges, spiro and fused rings, a ring closed only by a hydrogen
// bond, a doubled bond, a ring broken by a removed atom, two molecules.
TEST(RingBondFlags, AgreeWithTheWalkOfEachBond) {
  struct Case {
    const char* what;
    const char* atoms;
    const char* bonds;
    int removed = -1;
  };
  const Case cases[] = {
      {"spiro rings with a tail", "C C C C C C C C", "0-1-2-0 0-3-4-0 4-5-6 6-7"},
      {"fused rings with a bridge out", "C C C C C C C C", "0-1-2-3-0 1-3 3-4-5-6-4 6-7"},
      {"a ring closed by a hydrogen bond", "O C C N O", "0-1-2-3 3~0 2-4"},
      {"a doubled bond", "C C C", "0-1 0-1 1-2"},
      {"a ring broken by a removed atom", "C C C C C C", "0-1-2-3-4-5-0 2-5", 4},
      {"two molecules", "C C C N N", "0-1-2-0 3-4"},
  };
  for (const Case& c : cases) {
    MoleculeGraph g = test::build_graph(c.atoms, c.bonds);
    if (c.removed >= 0) g.remove_atom(c.removed);
    const std::vector<char> flags = ring_bond_flags(g);
    ASSERT_EQ(flags.size(), size_t(g.bond_slot_count)) << c.what;
    std::vector<char> walked(flags.size(), 0);
    for (int32_t b = 0; b < g.bond_slot_count; ++b) {
      const BondRecord& r = g.bonds[size_t(b)];
      walked[size_t(b)] = g.is_bond_live(b) && r.bond_type != BT_HYDROGEN && g.bond_in_ring(r.atom1, r.atom2);
      EXPECT_EQ(flags[size_t(b)], walked[size_t(b)]) << c.what << ", bond " << b;
    }
    // Within a pass over the graph, bond_in_ring answers the same without a walk.
    const RingMembershipPass pass(g);
    const uint64_t before = ring_walk_steps();
    for (int32_t b = 0; b < g.bond_slot_count; ++b) {
      const BondRecord& r = g.bonds[size_t(b)];
      if (!g.is_bond_live(b) || r.bond_type == BT_HYDROGEN) continue;
      EXPECT_EQ(g.bond_in_ring(r.atom1, r.atom2), walked[size_t(b)] != 0) << c.what << ", bond " << b;
    }
    EXPECT_EQ(ring_walk_steps(), before) << c.what;
  }
  // A long chain closed into a ring and left open: no recursion, every bond alike.
  MoleculeGraph ring;
  for (int i = 0; i < 200000; ++i) {
    ring.add_atom(6);
    if (i) ring.add_bond(i - 1, i);
  }
  const auto on_rings = [](const MoleculeGraph& g) {
    const std::vector<char> flags = ring_bond_flags(g);
    return std::count(flags.begin(), flags.end(), 1);
  };
  EXPECT_EQ(on_rings(ring), 0);
  ring.add_bond(199999, 0);
  EXPECT_EQ(on_rings(ring), 200000);
}

}  // namespace
}  // namespace quorvane
