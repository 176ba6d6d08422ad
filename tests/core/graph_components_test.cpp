// The one molecule walk: depth first into the first neighbour first, hydrogen
// bonds not followed, and one record of what was reached across start atoms.
#include "core/graph_components.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quorvane
