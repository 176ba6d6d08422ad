// Side tables held only once they have entries: reads of an empty one, the
// iterators it hands out before the first entry, deep copies and moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/graph.h"
#include "core/lazy_containers.h"
#include "core/sparse_value.h"

using namespace quorvane;

TEST(LazyMap, ReadsOfAnEmptyMapThenWritesCopiesAndMoves) {
  LazyMap<std::map<int32_t, std::string>> m;
  EXPECT_TRUE(m.empty());
  EXPECT_EQ(m.find(3), m.end());  // the non-const lookups agree while empty
  EXPECT_EQ(std::as_const(m).find(3), std::as_const(m).end());
  EXPECT_EQ(m.count(3), 0u);
  EXPECT_EQ(m.erase(3), 0u);
  EXPECT_THROW(std::as_const(m).at(3), std::out_of_range);
  for (auto& entry : m) entry.second = "never";  // an empty range
  EXPECT_TRUE(m.empty());

  m[2] = "b";
  m.emplace(1, "a");
  EXPECT_EQ(m.find(2)->second, "b");
  EXPECT_EQ((std::map<int32_t, std::string>(m.begin(), m.end())),
            (std::map<int32_t, std::string>{{1, "a"}, {2, "b"}}));

  auto copy = m;
  copy[1] = "changed";
  EXPECT_EQ(m.at(1), "a");  // deep
  auto moved = std::move(copy);
  EXPECT_TRUE(copy.empty());
  EXPECT_EQ(moved.at(1), "changed");
  EXPECT_EQ(m.erase_if([](const auto& e) { return e.first == 1; }), 1u);
  EXPECT_TRUE(m == (std::map<int32_t, std::string>{{2, "b"}}));
  m.clear();
  EXPECT_TRUE(m.empty());
  EXPECT_EQ(m.find(2), m.end());
}

TEST(LazyVector, IteratorsOfAnEmptyListNameAnEmptyRange) {
  LazyVector<int> v;
  // The remove-and-erase idiom and an erase of the whole range on an empty list.
  v.erase(std::remove_if(v.begin(), v.end(), [](int x) { return x > 0; }), v.end());
  v.erase(v.begin(), v.end());
  EXPECT_TRUE(v.empty());
  // Inserting at end() of an empty list: the position is the shared empty one's.
  v.insert(v.end(), 5);
  v.insert(v.begin(), 4);
  const std::vector<int> more{6, 7};
  v.insert(v.end(), more.begin(), more.end());
  EXPECT_TRUE(v == (std::vector<int>{4, 5, 6, 7}));
  v.erase(std::remove_if(v.begin(), v.end(), [](int x) { return x % 2 == 0; }), v.end());
  EXPECT_TRUE(v == (std::vector<int>{5, 7}));
  LazyVector<int> copy = v;
  copy[0] = 9;
  EXPECT_EQ(v[0], 5);
  v.resize(0);
  EXPECT_TRUE(v.empty());
  EXPECT_EQ(copy.erase_if([](int x) { return x == 9; }), 1u);
  EXPECT_TRUE(copy == (std::vector<int>{7}));
}

TEST(LazyContainers, GraphCopiesKeepTheirOwnSideTables) {
  MoleculeGraph g;
  const int32_t a = g.add_atom(6);
  g.atom_numbers[a] = "1";
  g.ring_fills.push_back(RingFill{{a}, 0xff0000});
  g.coordination.edit().stamp = 7;
  MoleculeGraph copy = g;
  copy.atom_numbers[a] = "2";
  copy.ring_fills[0].color_rgb = 0;
  copy.coordination.edit().stamp = 8;
  EXPECT_EQ(g.atom_numbers.at(a), "1");
  EXPECT_EQ(g.ring_fills[0].color_rgb, 0xff0000);
  EXPECT_EQ(g.coordination.get().stamp, 7u);
  MoleculeGraph moved = std::move(copy);
  EXPECT_TRUE(copy.atom_numbers.empty());
  EXPECT_TRUE(copy.ring_fills.empty());
  EXPECT_EQ(copy.coordination.get().stamp, 0u);
  EXPECT_EQ(moved.atom_numbers.at(a), "2");
}
