#include "layout2d/sized_pieces.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using namespace quorvane;

// A comb of 301 backbone atoms with a ring of six on every tenth and a side
// chain of four on every other: cut into pieces of at most 50 own atoms, every
// atom is the own atom of one piece, each piece hangs from an earlier one by a
// cut single bond on no ring, and no ring or double bond is cut.
TEST(SizedPiecesTest, PiecesHoldAtMostTheirShareAndHangFromEarlierOnes) {
  int32_t atoms = 301;
  std::vector<DrawingBond> bonds;
  std::vector<uint8_t> cuttable, ring;
  auto bond = [&](int32_t a, int32_t b, bool single, bool on_ring = false) {
    bonds.emplace_back(a, b);
    cuttable.push_back(single);
    ring.push_back(on_ring);
  };
  // Every seventh backbone bond a double bond.
  for (int32_t i = 1; i < 301; ++i) bond(i - 1, i, i % 7 != 0);
  for (int32_t i = 0; i < 301; ++i) {
    if (i % 10 == 0) {
      for (int32_t k = 0; k < 6; ++k) bond(atoms + k, atoms + (k + 1) % 6, true, true);
      bond(i, atoms, true);
      atoms += 6;
    } else if (i % 2 == 0) {
      bond(i, atoms, true);
      for (int32_t k = 1; k < 4; ++k) bond(atoms + k - 1, atoms + k, true);
      atoms += 4;
    }
  }
  const std::vector<LayoutPiece> pieces = sized_pieces(size_t(atoms), bonds, cuttable, 50);
  ASSERT_GE(pieces.size(), size_t(atoms) / 50);
  std::vector<int> own_of(size_t(atoms), -1);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const LayoutPiece& p = pieces[i];
    EXPECT_LE(p.own, 50u);
    for (size_t k = 0; k < p.own; ++k) {
      EXPECT_EQ(own_of[size_t(p.atoms[k])], -1);
      own_of[size_t(p.atoms[k])] = int(i);
    }
  }
  std::set<std::pair<int32_t, int32_t>> single;
  for (size_t k = 0; k < bonds.size(); ++k)
    if (cuttable[k]) single.insert(std::minmax(bonds[k].first, bonds[k].second));
  for (size_t i = 1; i < pieces.size(); ++i) {
    const LayoutPiece& p = pieces[i];
    ASSERT_GE(p.parent, 0);
    EXPECT_LT(size_t(p.parent), i);
    EXPECT_EQ(own_of[size_t(p.atom)], int(i));
    EXPECT_EQ(own_of[size_t(p.stub)], p.parent);
    EXPECT_TRUE(single.count(std::minmax(p.atom, p.stub)));
  }
  for (size_t k = 0; k < bonds.size(); ++k) {
    if (!ring[k] && cuttable[k]) continue;
    EXPECT_EQ(own_of[size_t(bonds[k].first)], own_of[size_t(bonds[k].second)]) << k;
  }
  EXPECT_TRUE(sized_pieces(size_t(atoms), bonds, cuttable, size_t(atoms)).empty());
}
