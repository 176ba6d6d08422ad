// The per-atom bond lists of the graph: lists that outgrow their inline entries,
// copies and moves of both kinds, the tail erase of remove_if, and the id lookups.
#include "core/atom_bond_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/graph.h"

using namespace quorvane;

namespace {

std::vector<std::pair<int32_t, int32_t>> entries(const BondList& l) {
  return {l.begin(), l.end()};
}

BondList list_of(int n) {
  BondList l;
  for (int i = 0; i < n; ++i) l.emplace_back(i, 100 + i);
  return l;
}

}  // namespace

TEST(BondList, KeepsOrderAcrossGrowthCopiesAndMoves) {
  for (int n : {0, 1, 3, 4, 5, 9, 40}) {
    SCOPED_TRACE(n);
    BondList a = list_of(n);
    std::vector<std::pair<int32_t, int32_t>> want;
    for (int i = 0; i < n; ++i) want.emplace_back(i, 100 + i);
    EXPECT_EQ(entries(a), want);
    const BondList copy = a;
    BondList assigned = list_of(7);
    assigned = a;
    EXPECT_EQ(entries(copy), want);
    EXPECT_EQ(entries(assigned), want);
    BondList moved = std::move(a);
    EXPECT_EQ(entries(moved), want);
    EXPECT_TRUE(a.empty());  // a moved-from list is empty and still usable
    a.emplace_back(7, 8);
    EXPECT_EQ(entries(a), (std::vector<std::pair<int32_t, int32_t>>{{7, 8}}));
    BondList target = list_of(6);
    target = std::move(moved);
    EXPECT_EQ(entries(target), want);
    // The copy does not share storage with its source.
    if (n > 0) {
      target[0].second = -1;
      EXPECT_EQ(copy[0].second, 100);
    }
  }
}

TEST(BondList, RemoveIfTailErase) {
  BondList l = list_of(9);
  l.erase(std::remove_if(l.begin(), l.end(), [](const auto& e) { return e.first % 3 == 0; }),
          l.end());
  EXPECT_EQ(entries(l), (std::vector<std::pair<int32_t, int32_t>>{
                            {1, 101}, {2, 102}, {4, 104}, {5, 105}, {7, 107}, {8, 108}}));
}

TEST(AtomBondLists, LookupByIdAndGrowth) {
  AtomBondLists lists;
  EXPECT_EQ(lists.find(0), lists.end());
  lists[3].emplace_back(1, 2);
  ASSERT_EQ(lists.size(), 4u);
  EXPECT_EQ(lists.find(3)->first, 3);
  EXPECT_EQ(lists.find(3)->second.size(), 1u);
  EXPECT_TRUE(lists.find(1)->second.empty());
  EXPECT_EQ(lists.find(4), lists.end());
  EXPECT_EQ(lists.find(-1), lists.end());
  EXPECT_THROW(lists[-1], std::out_of_range);
}

TEST(AtomBondLists, GraphCopiesKeepTheirOwnLists) {
  MoleculeGraph g;
  const int32_t c = g.add_atom(6);
  for (int i = 0; i < 6; ++i) g.add_bond(c, g.add_atom(1));  // past the inline entries
  MoleculeGraph copy = g;
  g.remove_bond(0);
  EXPECT_EQ(g.neighbors(c).size(), 5u);
  EXPECT_EQ(copy.neighbors(c).size(), 6u);
  const MoleculeGraph moved = std::move(copy);
  EXPECT_EQ(moved.neighbors(c).size(), 6u);
  EXPECT_EQ(copy.live_atom_count, 0);
}
