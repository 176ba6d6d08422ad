#include "layout2d/layout_pieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace quorvane;

namespace {

struct Chain {
  size_t atoms = 0;
  std::vector<DrawingBond> bonds;
  std::vector<uint8_t> links;  // per bond: between two rings
};

// `rings` six-rings, each bonded to the next from its atom 3 to the next one's atom 0.
Chain ring_chain(int rings) {
  Chain c;
  c.atoms = size_t(6 * rings);
  for (int r = 0; r < rings; ++r) {
    for (int k = 0; k < 6; ++k) {
      c.bonds.emplace_back(6 * r + k, 6 * r + (k + 1) % 6);
      c.links.push_back(0);
    }
    if (r > 0) {
      c.bonds.emplace_back(6 * (r - 1) + 3, 6 * r);
      c.links.push_back(1);
    }
  }
  return c;
}

}  // namespace

TEST(LayoutPiecesTest, ChainsOfManyRingsAreCutAtSingleBondsBetweenThem) {
  const Chain chain = ring_chain(41);
  const std::vector<uint8_t> all_single(chain.bonds.size(), 1);
  const std::vector<LayoutPiece> pieces = layout_pieces(chain.atoms, chain.bonds, all_single);
  ASSERT_EQ(pieces.size(), 4u);  // 41 rings, at most 12 a piece
  std::vector<int> owner(chain.atoms, -1);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const LayoutPiece& p = pieces[i];
    EXPECT_LE(p.own, 6 * kPieceRingSystems) << i;
    for (size_t k = 0; k < p.own; ++k) {
      EXPECT_EQ(owner[size_t(p.atoms[k])], -1) << "atom " << p.atoms[k] << " in two pieces";
      owner[size_t(p.atoms[k])] = int(i);
    }
  }
  EXPECT_EQ(std::count(owner.begin(), owner.end(), -1), 0);
  for (size_t i = 1; i < pieces.size(); ++i) {
    const LayoutPiece& p = pieces[i];
    ASSERT_GE(p.parent, 0);
    ASSERT_LT(size_t(p.parent), i);
    // The cut bond links two rings, the piece's own atom to its parent's.
    const auto bond = std::find_if(chain.bonds.begin(), chain.bonds.end(), [&](const DrawingBond& b) {
      return std::minmax(b.first, b.second) == std::minmax(p.atom, p.stub);
    });
    ASSERT_NE(bond, chain.bonds.end()) << i;
    EXPECT_TRUE(chain.links[size_t(bond - chain.bonds.begin())]) << i;
    EXPECT_EQ(owner[size_t(p.atom)], int(i));
    EXPECT_EQ(owner[size_t(p.stub)], p.parent);
    // Each side holds the other's atom on the cut bond as a stub.
    const LayoutPiece& up = pieces[size_t(p.parent)];
    EXPECT_NE(std::find(p.atoms.begin() + long(p.own), p.atoms.end(), p.stub), p.atoms.end());
    EXPECT_NE(std::find(up.atoms.begin() + long(up.own), up.atoms.end(), p.atom), up.atoms.end());
  }
}

TEST(LayoutPiecesTest, NoPiecesWhereOneRunOfTheLibraryDoes) {
  // Twelve rings fit one run; 13 rings whose links may not be cut (double
  // bonds) cannot be split; nor can one ring system, however many rings it has.
  const Chain twelve = ring_chain(12);
  EXPECT_TRUE(layout_pieces(twelve.atoms, twelve.bonds, std::vector<uint8_t>(twelve.bonds.size(), 1)).empty());
  const Chain thirteen = ring_chain(13);
  std::vector<uint8_t> rings_only(thirteen.bonds.size());
  for (size_t k = 0; k < rings_only.size(); ++k) rings_only[k] = !thirteen.links[k];
  EXPECT_TRUE(layout_pieces(thirteen.atoms, thirteen.bonds, rings_only).empty());
  EXPECT_FALSE(layout_pieces(thirteen.atoms, thirteen.bonds, std::vector<uint8_t>(thirteen.bonds.size(), 1)).empty());
  // A ladder of 40 fused squares: one ring system of 40 rings.
  std::vector<DrawingBond> ladder;
  for (int i = 0; i <= 40; ++i) {
    ladder.emplace_back(2 * i, 2 * i + 1);
    if (i > 0) {
      ladder.emplace_back(2 * i - 2, 2 * i);
      ladder.emplace_back(2 * i - 1, 2 * i + 1);
    }
  }
  EXPECT_TRUE(layout_pieces(82, ladder, std::vector<uint8_t>(ladder.size(), 1)).empty());
}

TEST(LayoutPiecesTest, JoinLaysEachCutBondOntoTheParentsDrawingOfIt) {
  // The chain 0-1-2-3 cut at 1-2. The first piece draws 0 and 1 and its stub 2;
  // the second, far away and turned, draws 2 and 3 at a right angle to its stub 1.
  std::vector<LayoutPiece> pieces(2);
  pieces[0].atoms = {0, 1, 2};
  pieces[0].own = 2;
  pieces[1].atoms = {2, 3, 1};
  pieces[1].own = 2;
  pieces[1].parent = 0;
  pieces[1].atom = 2;
  pieces[1].stub = 1;
  const std::vector<std::vector<DrawingPoint>> drawings{{{0, 0}, {1, 0}, {1.5f, 0.866f}},
                                                        {{10, 10}, {10, 11}, {11, 10}}};
  const std::vector<DrawingPoint> out = join_pieces(4, pieces, drawings, 1.0f);
  auto at = [&](int a) { return out[size_t(a)]; };
  EXPECT_FLOAT_EQ(at(0).first, 0.0f);
  EXPECT_FLOAT_EQ(at(1).first, 1.0f);
  EXPECT_NEAR(at(2).first, 1.5f, 1e-5);
  EXPECT_NEAR(at(2).second, 0.866f, 1e-5);
  const double ux = at(1).first - at(2).first, uy = at(1).second - at(2).second;
  const double vx = at(3).first - at(2).first, vy = at(3).second - at(2).second;
  EXPECT_NEAR(std::hypot(vx, vy), 1.0, 1e-5);
  EXPECT_NEAR(ux * vx + uy * vy, 0.0, 1e-5);  // still a right angle
  // Of the two sides, the one away from atom 0.
  EXPECT_GT(std::hypot(at(3).first - at(0).first, at(3).second - at(0).second), 2.0);
}
