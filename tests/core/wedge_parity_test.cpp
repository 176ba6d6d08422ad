#include "core/wedge_parity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/graph.h"
#include "support/drawn_structure.h"

using namespace quorvane;
using quorvane::testing::DrawnStructure;

namespace {

// Centre at the origin with one neighbour per drawn position, bonded in the given
// order; the first bond carries `mark` (narrow end at the centre).
struct Star {
  DrawnStructure d;
  int c;
  std::vector<int> n;
  std::vector<int> b;
  Star(const std::vector<std::pair<double, double>>& at, uint8_t mark,
       const std::vector<int>& elems = {}) {
    c = d.atom(6, 0, 0);
    for (size_t i = 0; i < at.size(); ++i) {
      n.push_back(d.atom(elems.empty() ? 6 : elems[i], at[i].first, at[i].second));
      b.push_back(d.bond(c, n.back(), 1, i == 0 ? mark : uint8_t(BS_NONE)));
    }
  }
};

// R/S from a parity read in `order`, given the neighbours by falling priority:
// bring the lowest-priority neighbour (or the implicit one at index 1) to the front;
// parity 1 there means clockwise seen from it, i.e. anticlockwise from the far side.
char rs_label(uint8_t parity, const std::vector<int32_t>& order,
              const std::vector<int32_t>& by_priority) {
  std::vector<int32_t> from_lowest;
  if (order.size() == 4) {
    from_lowest = {by_priority[3], by_priority[0], by_priority[1], by_priority[2]};
  } else {
    // Three neighbours: the implicit hydrogen is lowest and sits at index 1, so
    // the parity read in (p0, H, p1, p2) flips once more on the way to (H, p0, p1, p2).
    const int r = permutation_parity(order, {by_priority[0], by_priority[1], by_priority[2]});
    const uint8_t in_p = r == 0 ? parity : uint8_t(3 - parity);
    return in_p == 1 ? 'R' : 'S';
  }
  const int r = permutation_parity(order, from_lowest);
  const uint8_t p = r == 0 ? parity : uint8_t(3 - parity);
  return p == 1 ? 'S' : 'R';
}

const std::vector<std::pair<double, double>> kCross = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
const std::vector<std::pair<double, double>> kTrigonal = {{0, -1}, {-0.866, 0.5}, {0.866, 0.5}};

}  // namespace

TEST(PermutationParityTest, Cases) {
  EXPECT_EQ(permutation_parity({1, 2, 3, 4}, {1, 2, 3, 4}), 0);
  EXPECT_EQ(permutation_parity({1, 2, 3, 4}, {2, 1, 3, 4}), 1);
  EXPECT_EQ(permutation_parity({1, 2, 3, 4}, {4, 1, 2, 3}), 1);  // 4-cycle
  EXPECT_EQ(permutation_parity({1, 2, 3, 4}, {2, 3, 1, 4}), 0);  // 3-cycle
  EXPECT_EQ(permutation_parity({1, 2, 3}, {2, 3, 1}), 0);
  EXPECT_EQ(permutation_parity({1, 2, 3}, {2, 1, 3}), 1);
  EXPECT_EQ(permutation_parity({1, 2, 3}, {1, 2, 4}), -1);
  EXPECT_EQ(permutation_parity({1, 2, 3}, {1, 2, 3, 4}), -1);
  EXPECT_EQ(permutation_parity({1, 2}, {1, 2}), -1);
  EXPECT_EQ(permutation_parity({1, 1, 2}, {1, 2, 2}), -1);
}

// Hand-worked signed volumes: for the cross with its top neighbour lifted,
// u = (0,1,1), (1,0,0), (0,-1,0), (-1,0,0) gives V = +2; hashed, V = -2. For the
// trigonal centre with its top neighbour lifted, V(u0, u1, u2, -S/|S|) = -3.01.
TEST(AtomParityTest, ParitiesFromWedgesAndHashes) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> at;
    uint8_t mark;
    uint8_t parity;
  };
  const Case cases[] = {
      {"cross wedge", kCross, BS_WEDGE, 1},
      {"cross hash", kCross, BS_HASH, 2},
      {"trigonal wedge", kTrigonal, BS_WEDGE, 2},
      {"trigonal hash", kTrigonal, BS_HASH, 1},
  };
  for (const Case& k : cases) {
    Star s(k.at, k.mark);
    const PerceivedParity p = s.d.g.perceive_atom_parity(s.c);
    EXPECT_EQ(p.status, 1) << k.name;
    EXPECT_EQ(p.parity, k.parity) << k.name;
    EXPECT_EQ(p.neighbour_order, s.n) << k.name;
  }
}

// Known drawings (labels confirmed with an independent toolkit): bromochlorofluoro-
// methane with Br wedged at the top, Cl right, F below, H left is R (Br hashed,
// or F hashed with Br plain, is S); butan-2-ol
// with OH wedged at the top, ethyl lower left and methyl lower right is S.
TEST(AtomParityTest, KnownCipDrawings) {
  {
    Star s(kCross, BS_WEDGE, {35, 17, 9, 1});
    const PerceivedParity p = s.d.g.perceive_atom_parity(s.c);
    ASSERT_EQ(p.status, 1);
    EXPECT_EQ(rs_label(p.parity, p.neighbour_order, {s.n[0], s.n[1], s.n[2], s.n[3]}), 'R');
    s.d.set_mark(s.b[0], BS_HASH);
    const PerceivedParity q = s.d.g.perceive_atom_parity(s.c);
    EXPECT_EQ(rs_label(q.parity, q.neighbour_order, {s.n[0], s.n[1], s.n[2], s.n[3]}), 'S');
    // Br plain and F hashed at the bottom instead: S as well.
    s.d.set_mark(s.b[0], BS_NONE);
    s.d.set_mark(s.b[2], BS_HASH);
    const PerceivedParity f = s.d.g.perceive_atom_parity(s.c);
    ASSERT_EQ(f.status, 1);
    EXPECT_EQ(rs_label(f.parity, f.neighbour_order, {s.n[0], s.n[1], s.n[2], s.n[3]}), 'S');
  }
  {
    Star s(kTrigonal, BS_WEDGE, {8, 6, 6});
    const int ethyl_tail = s.d.atom(6, -1.732, 0);
    s.d.bond(s.n[1], ethyl_tail);
    const PerceivedParity p = s.d.g.perceive_atom_parity(s.c);
    ASSERT_EQ(p.status, 1);
    EXPECT_EQ(rs_label(p.parity, p.neighbour_order, {s.n[0], s.n[1], s.n[2]}), 'S');
  }
}

TEST(AtomParityTest, MarksThatDoNotDefineAParity) {
  // A wedge whose narrow end is the neighbour says nothing about the centre.
  {
    Star s(kCross, BS_NONE);
    s.d.g.bonds[size_t(s.b[0])].atom1 = s.n[0];
    s.d.g.bonds[size_t(s.b[0])].atom2 = s.c;
    s.d.set_mark(s.b[0], BS_WEDGE);
    EXPECT_EQ(s.d.g.perceive_atom_parity(s.c).status, 0);
  }
  // A wedge code on a double bond is not a mark (the centre is sulfur, so it may
  // carry a double bond and still be a stereocentre).
  {
    DrawnStructure d;
    const int c = d.atom(16, 0, 0);
    const int o = d.atom(8, 0, -1);
    d.bond(c, o, 2, BS_WEDGE);
    d.bond(c, d.atom(6, 1, 0));
    d.bond(c, d.atom(6, -1, 0));
    EXPECT_EQ(d.g.perceive_atom_parity(c).status, 0);
  }
  // Parallel wedge and hash to one neighbour contradict each other.
  {
    DrawnStructure d;
    const int c = d.atom(6, 0, 0);
    const int n0 = d.atom(6, 0, -1), n1 = d.atom(6, 1, 0), n2 = d.atom(6, -1, 0.5);
    d.bond(c, n0);
    d.bond(c, n1, 1, BS_WEDGE);
    d.bond(c, n1, 1, BS_HASH);
    d.bond(c, n2);
    EXPECT_EQ(d.g.perceive_atom_parity(c).status, 2);
  }
  // Wavy only: status 3; wavy beside a wedge: status 2.
  {
    Star s(kCross, BS_WAVY);
    EXPECT_EQ(s.d.g.perceive_atom_parity(s.c).status, 3);
    s.d.set_mark(s.b[1], BS_WEDGE);
    EXPECT_EQ(s.d.g.perceive_atom_parity(s.c).status, 2);
  }
  // A neighbour drawn at less than 5 % of the longest bond from the centre.
  {
    Star s({{0, -1}, {1, 0}, {0, 0.04}, {-1, 0}}, BS_WEDGE);
    EXPECT_EQ(s.d.g.perceive_atom_parity(s.c).status, 2);
  }
  // Two unmarked neighbours drawn on top of each other; not when one is marked.
  {
    Star s({{1, 0}, {0, -1}, {0.02, -1}, {-1, 0.2}}, BS_WEDGE);
    EXPECT_EQ(s.d.g.perceive_atom_parity(s.c).status, 2);
    Star t({{0, -1}, {0.02, -1}, {1, 0.3}, {-1, 0.2}}, BS_WEDGE);
    EXPECT_EQ(t.d.g.perceive_atom_parity(t.c).status, 1);
  }
  // A missing coordinate.
  {
    Star s(kCross, BS_WEDGE);
    s.d.g.atoms[size_t(s.n[2])].x = kNoCoord;
    EXPECT_EQ(s.d.g.perceive_atom_parity(s.c).status, 2);
  }
  // Not a possible stereocentre: aromatic atom, or two neighbours only.
  {
    Star s(kCross, BS_WEDGE);
    s.d.g.atoms[size_t(s.c)].aromatic = 1;
    EXPECT_EQ(s.d.g.perceive_atom_parity(s.c).status, 0);
    Star t({{0, -1}, {1, 0}}, BS_WEDGE);
    EXPECT_EQ(t.d.g.perceive_atom_parity(t.c).status, 0);
  }
}

TEST(AtomParityTest, ThreeNeighboursInAStraightLineAreNudged) {
  // The two unmarked bonds are exactly opposite; without the lean toward the
  // wedge the implicit neighbour would lie in the plane of the drawing.
  Star s({{0, -1}, {-1, 0}, {1, 0}}, BS_WEDGE);
  const PerceivedParity p = s.d.g.perceive_atom_parity(s.c);
  EXPECT_EQ(p.status, 1);
  Star t({{0, -1}, {-1, 0}, {1, 0}}, BS_HASH);
  const PerceivedParity q = t.d.g.perceive_atom_parity(t.c);
  EXPECT_EQ(q.status, 1);
  EXPECT_NE(p.parity, q.parity);
  // Three neighbours all in the plane, one wedged, at 120 degrees: defined.
  Star u(kTrigonal, BS_WEDGE);
  EXPECT_EQ(u.d.g.perceive_atom_parity(u.c).status, 1);
}

TEST(AtomParityTest, ThreeDimensionalDrawingUsesVolume) {
  // Tetrahedral neighbours with z values: the marks only tilt marked bonds.
  DrawnStructure d;
  const int c = d.atom(6, 0, 0, 0);
  const int a = d.atom(6, 0, 0, 1);
  const int b = d.atom(6, 0.94, 0, -0.33);
  const int e = d.atom(6, -0.47, -0.82, -0.33);
  const int f = d.atom(6, -0.47, 0.82, -0.33);
  const int wedge = d.bond(c, b, 1, BS_WEDGE);
  d.bond(c, a);
  d.bond(c, e);
  d.bond(c, f);
  // Order (b, a, e, f); the wedge replaces b's z by its 2D length (0.94).
  const PerceivedParity p = d.g.perceive_atom_parity(c);
  ASSERT_EQ(p.status, 1);
  d.mirror_z();
  d.set_mark(wedge, BS_HASH);
  const PerceivedParity q = d.g.perceive_atom_parity(c);
  ASSERT_EQ(q.status, 1);
  EXPECT_NE(p.parity, q.parity);
}

TEST(AtomParityTest, StoringAgainstAStoredOrder) {
  Star s(kCross, BS_WEDGE);
  MoleculeGraph& g = s.d.g;
  const PerceivedParity p = g.perceive_atom_parity(s.c);
  ASSERT_EQ(p.parity, 1);
  // Stored order an odd permutation of the perceived one, stored parity the other
  // value: the two agree, nothing changes.
  g.set_reference_order(s.c, {s.n[1], s.n[0], s.n[2], s.n[3]});
  g.atoms[size_t(s.c)].chirality = 2;
  EXPECT_FALSE(g.store_perceived_parity(s.c, p));
  EXPECT_EQ(g.atoms[size_t(s.c)].chirality, 2);
  // Stored parity disagreeing: it flips and the stored order stays.
  g.atoms[size_t(s.c)].chirality = 1;
  EXPECT_TRUE(g.store_perceived_parity(s.c, p));
  EXPECT_EQ(g.atoms[size_t(s.c)].chirality, 2);
  EXPECT_EQ(g.reference_order(s.c)[0], s.n[1]);
  // A stored order that no longer matches the neighbours is replaced.
  g.set_reference_order(s.c, {s.n[0], s.n[1], s.n[2], 99});
  EXPECT_TRUE(g.store_perceived_parity(s.c, p));
  EXPECT_EQ(g.reference_order(s.c), s.n);
  EXPECT_EQ(g.atoms[size_t(s.c)].chirality, 1);
}

TEST(AtomParityTest, ReperceptionAfterEdits) {
  Star s(kCross, BS_WEDGE);
  MoleculeGraph& g = s.d.g;
  EXPECT_EQ(g.reperceive_stored_parities(), 1);  // filled from the drawing
  EXPECT_EQ(g.atoms[size_t(s.c)].chirality, 1);
  EXPECT_EQ(g.reperceive_stored_parities(), 0);
  s.d.set_mark(s.b[0], BS_HASH);
  EXPECT_EQ(g.reperceive_stored_parities(), 1);
  EXPECT_EQ(g.atoms[size_t(s.c)].chirality, 2);
  // A wavy bond alone clears the stored parity.
  s.d.set_mark(s.b[0], BS_WAVY);
  EXPECT_EQ(g.reperceive_stored_parities(), 1);
  EXPECT_EQ(g.atoms[size_t(s.c)].chirality, 0);
  EXPECT_TRUE(g.reference_order(s.c).empty());
}

TEST(AtomParityTest, WedgeEditUpdatesTheNarrowEnd) {
  Star s(kCross, BS_WEDGE);
  MoleculeGraph& g = s.d.g;
  g.reperceive_stored_parities();
  ASSERT_EQ(g.atoms[size_t(s.c)].chirality, 1);
  s.d.set_mark(s.b[0], BS_HASH);
  g.reperceive_wedge_centre(s.b[0]);
  EXPECT_EQ(g.atoms[size_t(s.c)].chirality, 2);
  // A wedge at the bottom opposite the top hash: read together the two marks are
  // collinear and define nothing, so the new mark alone decides (bottom up alone
  // is parity 1, the mirror image of bottom down alone).
  s.d.set_mark(s.b[2], BS_WEDGE);
  ASSERT_EQ(g.perceive_atom_parity(s.c).status, 2);
  g.reperceive_wedge_centre(s.b[2]);
  EXPECT_EQ(g.atoms[size_t(s.c)].chirality, 1);
  // Without a stored parity nothing happens.
  g.clear_atom_stereo(s.c);
  g.reperceive_wedge_centre(s.b[0]);
  EXPECT_EQ(g.atoms[size_t(s.c)].chirality, 0);
}

TEST(AtomParityTest, WedgeCodeShowsTheStoredParity) {
  Star s(kCross, BS_NONE);
  MoleculeGraph& g = s.d.g;
  // An up-wedge to the top neighbour gives parity 1 in neighbour order.
  g.set_reference_order(s.c, s.n);
  g.atoms[size_t(s.c)].chirality = 1;
  EXPECT_EQ(g.wedge_code_for_parity(s.c, s.b[0]), 1);
  g.atoms[size_t(s.c)].chirality = 2;
  EXPECT_EQ(g.wedge_code_for_parity(s.c, s.b[0]), 2);
  // An odd stored order reads the other way.
  g.set_reference_order(s.c, {s.n[1], s.n[0], s.n[2], s.n[3]});
  EXPECT_EQ(g.wedge_code_for_parity(s.c, s.b[0]), 1);
  // Without a reference order the neighbour order is taken.
  g.set_reference_order(s.c, {});
  EXPECT_EQ(g.wedge_code_for_parity(s.c, s.b[0]), 2);
  // Undecidable: no parity, or a bond not at the atom.
  g.atoms[size_t(s.c)].chirality = 0;
  EXPECT_EQ(g.wedge_code_for_parity(s.c, s.b[0]), 0);
  g.atoms[size_t(s.c)].chirality = 1;
  const int other = g.add_bond(s.n[0], s.n[1]);
  EXPECT_EQ(g.wedge_code_for_parity(s.c, other), 0);
}

// The trace switch is read once per process, so the check runs in a fresh child.
TEST(AtomParityDeathTest, DebugTraceLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("QUORVANE_STEREO_DEBUG", "1", 1);
        Star s(kCross, BS_WEDGE);
        s.d.g.reperceive_stored_parities();
        s.d.g.reperceive_stored_parities();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0),
      "stereo-reperceive atom 0 stored 0 -> 1 CHANGED\nstereo-reperceive atom 0 stored 1 -> 1\n");
}
