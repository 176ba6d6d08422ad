#include <gtest/gtest.h>

#include <vector>

#include "core/graph.h"
#include "support/drawn_structure.h"

using namespace quorvane;
using quorvane::testing::Biaryl;
using quorvane::testing::DrawnStructure;

// Hand-worked configurations of the biaryl fixture (pseudo-3D y = -page y, axis
// along +x, ref0 = a1 drawn below the axis, ref3 = b1 drawn above it):
// - a0->a5 up lifts a5 and sinks a1: torsion a1-a0-b0-b1 = +90, config 1;
// - a0->a1 up: torsion -90, config 2;
// - b0->b1 up: torsion -90, config 2; b0->b5 up: config 1.
// Hashes give the opposite value each time.

TEST(WedgeElementsTest, AxisConfigurationsFromWedges) {
  struct Mark {
    int end_is_b;  // 0: at a0, 1: at b0
    int ring_pos;  // the ring neighbour (1 or 5)
    uint8_t stereo;
  };
  struct Case {
    const char* name;
    std::vector<Mark> marks;
    int config;  // 0: no element
  };
  const Case cases[] = {
      {"a5 wedge", {{0, 5, BS_WEDGE}}, 1},
      {"a5 hash", {{0, 5, BS_HASH}}, 2},
      {"a1 wedge", {{0, 1, BS_WEDGE}}, 2},
      {"b1 wedge", {{1, 1, BS_WEDGE}}, 2},
      {"b5 hash", {{1, 5, BS_HASH}}, 2},
      {"both ends agree", {{0, 5, BS_WEDGE}, {1, 5, BS_WEDGE}}, 1},
      {"both ends disagree", {{0, 5, BS_WEDGE}, {1, 1, BS_WEDGE}}, 0},
      {"wedge and hash at one end", {{0, 5, BS_WEDGE}, {0, 1, BS_HASH}}, 1},
      {"two wedges at one end", {{0, 5, BS_WEDGE}, {0, 1, BS_WEDGE}}, 0},
      {"two hashes at one end", {{0, 5, BS_HASH}, {0, 1, BS_HASH}}, 0},
  };
  for (const Case& k : cases) {
    Biaryl bi;
    for (const Mark& m : k.marks) {
      const std::vector<int>& ring = m.end_is_b ? bi.b : bi.a;
      bi.mark(ring[0], ring[size_t(m.ring_pos)], m.stereo);
    }
    bi.d.g.perceive_stereo_elements_from_wedges();
    if (k.config == 0) {
      EXPECT_TRUE(bi.d.g.stereo_elements.empty()) << k.name;
      continue;
    }
    ASSERT_EQ(bi.d.g.stereo_elements.size(), 1u) << k.name;
    const StereoElement& e = bi.d.g.stereo_elements[0];
    EXPECT_EQ(e.kind, SE_AXIS) << k.name;
    EXPECT_EQ(e.end0, bi.a[0]) << k.name;
    EXPECT_EQ(e.end1, bi.b[0]) << k.name;
    EXPECT_EQ(e.config, k.config) << k.name;
  }
}

// A chain of amides, each amide bond an axis candidate once a wedge is drawn,
// each end of it with two chain substituents whose ring membership decides
// whether the ring face marks it: the rings are asked once for all of them, so
// a chain four times as long walks about four times as far (a drawn peptide of
// 100,000 atoms took 1.7 s to read walking the chain for every amide).
TEST(WedgeElementsTest, LongChainsOfCandidatesAskTheRingsOnce) {
  uint64_t steps[2];
  for (const int units : {200, 800}) {
    MoleculeGraph g;
    int32_t previous = -1;
    for (int i = 0; i < units; ++i) {
      const int32_t ch2 = g.add_atom(6), c = g.add_atom(6), o = g.add_atom(8), n = g.add_atom(7);
      if (previous >= 0) g.add_bond(previous, ch2);
      g.add_bond(ch2, c);
      g.add_bond(c, o, 2);
      g.add_bond(c, n);
      previous = n;
    }
    g.add_bond(0, g.add_atom(6), 1, BT_SINGLE, BS_WEDGE);
    const uint64_t before = ring_walk_steps();
    g.perceive_stereo_elements_from_wedges();
    steps[units == 800] = ring_walk_steps() - before;
    EXPECT_TRUE(g.stereo_elements.empty()) << units;
  }
  EXPECT_LE(steps[1], 5 * steps[0] + 1000);
}

TEST(WedgeElementsTest, StoredCandidatesAreNotAddedAgain) {
  Biaryl bi;
  bi.mark(bi.a[0], bi.a[5], BS_WEDGE);
  StereoElement e;
  ASSERT_TRUE(bi.d.g.element_from_candidate(bi.candidate(), e));
  // Stored on the reversed end pair with the config the drawing does not show.
  std::swap(e.end0, e.end1);
  std::swap(e.ref0, e.ref3);
  std::swap(e.ref1, e.ref2);
  e.config = 2;
  bi.d.g.add_stereo_element(e);
  bi.d.g.perceive_stereo_elements_from_wedges();
  ASSERT_EQ(bi.d.g.stereo_elements.size(), 1u);
  EXPECT_EQ(bi.d.g.stereo_elements[0].config, 2);
}

TEST(WedgeElementsTest, RingEndsTakeTheirMarkFromTheRingFace) {
  // No mark at a0 itself: the bold or wedged ring bond nearest to one of its two
  // ring neighbours says which of them points toward the viewer.
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> bold;  // ring a positions
    int config;
  };
  const Case cases[] = {
      {"bold next to a1", {{1, 2}}, 2},  // a1 up, as a wedge a0->a1
      {"bold next to a5", {{4, 5}}, 1},      {"bold far side nearer a5", {{3, 4}}, 1},
      {"equally near", {{1, 2}, {4, 5}}, 0}, {"no bold", {}, 0},
  };
  for (const Case& k : cases) {
    Biaryl bi;
    MoleculeGraph& g = bi.d.g;
    for (const auto& [i, j] : k.bold)
      g.bonds[size_t(g.bond_between(bi.a[size_t(i)], bi.a[size_t(j)]))].stereo = BS_BOLD;
    std::vector<EndMark> marks;
    EXPECT_TRUE(g.wedge_marks_at_end(bi.a[0], bi.b[0], marks)) << k.name;
    EXPECT_EQ(g.config_from_drawing(bi.candidate(),
                                    [&] {
                                      StereoElement e;
                                      g.element_from_candidate(bi.candidate(), e);
                                      return e;
                                    }()),
              k.config)
        << k.name;
  }
  // Distances by hand: bold a1-a2 is a hit at a1 itself (0) and three ring bonds
  // from a5; a hash marks only its wide end and counts in the down search.
  Biaryl bi;
  MoleculeGraph& g = bi.d.g;
  g.bonds[size_t(g.bond_between(bi.a[1], bi.a[2]))].stereo = BS_BOLD;
  EXPECT_EQ(g.mark_distance(bi.a[1], MarkMode::Up, bi.a[0], bi.b[0]), 0);
  EXPECT_EQ(g.mark_distance(bi.a[5], MarkMode::Up, bi.a[0], bi.b[0]), 3);
  EXPECT_EQ(g.mark_distance(bi.a[5], MarkMode::Down, bi.a[0], bi.b[0]), 1048576);
  const int h = g.bond_between(bi.a[3], bi.a[4]);
  g.bonds[size_t(h)].atom1 = bi.a[3];
  g.bonds[size_t(h)].atom2 = bi.a[4];
  g.bonds[size_t(h)].stereo = BS_HASH;
  EXPECT_EQ(g.mark_distance(bi.a[5], MarkMode::Down, bi.a[0], bi.b[0]), 1);
  EXPECT_EQ(g.mark_distance(bi.a[1], MarkMode::Down, bi.a[0], bi.b[0]), 3);
}

TEST(WedgeElementsTest, FaceMarksBeyondReachAreIgnored) {
  // Ring a with a row of hexagons fused on its far side; the only bold bond is the
  // far bond of the last ring. Each ring moves it two ring bonds further away:
  // with three rings it lies 7 bonds from a1 and is found, with four it is 9 away,
  // beyond the search depth of 8.
  for (int rings : {3, 4}) {
    Biaryl bi;
    DrawnStructure& d = bi.d;
    int left = bi.a[3], left2 = bi.a[2];
    for (int k = 0; k < rings; ++k) {
      // Ring left2, left, n0, n1, n2, n3; its far bond n1-n2 carries the next ring.
      std::vector<int> r = {left2, left};
      for (int i = 0; i < 4; ++i) r.push_back(d.atom(6, -3.0 - 2 * k, double(i)));
      for (size_t i = 2; i < r.size(); ++i) d.bond(r[i - 1], r[i], i % 2 ? 2 : 1);
      d.bond(r.back(), r.front());
      left2 = r[3];
      left = r[4];
    }
    d.set_mark(d.g.bond_between(left, left2), BS_BOLD);
    std::vector<EndMark> marks;
    ASSERT_TRUE(d.g.wedge_marks_at_end(bi.a[0], bi.b[0], marks));
    if (rings == 3) {
      EXPECT_EQ(d.g.mark_distance(bi.a[1], MarkMode::Up, bi.a[0], bi.b[0]), 7);
      ASSERT_EQ(marks.size(), 1u);
      EXPECT_EQ(marks[0], (EndMark{bi.a[1], 1}));
    } else {
      EXPECT_EQ(d.g.mark_distance(bi.a[1], MarkMode::Up, bi.a[0], bi.b[0]), 1048576);
      EXPECT_TRUE(marks.empty());
    }
  }
}

TEST(WedgeElementsTest, AlleneConfigurationFromAWedge) {
  // m0-e0=c=e1-m1 in a line; by hand, m0 up gives V = -9 (config 2).
  for (uint8_t stereo : {BS_WEDGE, BS_HASH}) {
    DrawnStructure d;
    const int m0 = d.atom(6, -1.5, -0.866), e0 = d.atom(6, -1, 0), c = d.atom(6, 0, 0);
    const int e1 = d.atom(6, 1, 0), m1 = d.atom(6, 1.5, 0.866);
    d.bond(e0, m0, 1, stereo);
    d.bond(e0, c, 2);
    d.bond(c, e1, 2);
    d.bond(e1, m1);
    d.g.perceive_stereo_elements_from_wedges();
    ASSERT_EQ(d.g.stereo_elements.size(), 1u);
    const StereoElement& e = d.g.stereo_elements[0];
    EXPECT_EQ(e.kind, SE_CUMULENE);
    EXPECT_EQ(e.focus, c);
    EXPECT_EQ(e.config, stereo == BS_WEDGE ? 2 : 1);
    // No coordinates, no configuration.
    d.g.atoms[size_t(m1)].y = kNoCoord;
    StereoCandidate cand = d.g.cumulene_candidates()[0];
    EXPECT_EQ(d.g.config_from_drawing(cand, e), 0);
  }
  // Without any wedge, hash or bold bond nothing is stored.
  DrawnStructure d;
  const int e0 = d.atom(6, -1, 0), c = d.atom(6, 0, 0), e1 = d.atom(6, 1, 0);
  d.bond(e0, d.atom(6, -1.5, -0.866));
  d.bond(e0, c, 2);
  d.bond(c, e1, 2);
  d.bond(e1, d.atom(6, 1.5, 0.866));
  d.g.perceive_stereo_elements_from_wedges();
  EXPECT_TRUE(d.g.stereo_elements.empty());
}

TEST(WedgeElementsTest, DropUnsupportedElements) {
  Biaryl bi;
  MoleculeGraph& g = bi.d.g;
  const int wa = bi.mark(bi.a[0], bi.a[5], BS_WEDGE);
  const int wb = bi.mark(bi.b[0], bi.b[5], BS_WEDGE);
  g.perceive_stereo_elements_from_wedges();
  ASSERT_EQ(g.stereo_elements.size(), 1u);
  g.bonds[size_t(wa)].stereo = BS_NONE;
  g.drop_unsupported_elements(-1);
  EXPECT_EQ(g.stereo_elements.size(), 1u);  // b0 still marks it
  g.bonds[size_t(wb)].stereo = BS_NONE;
  g.drop_unsupported_elements(bi.a[2]);  // not an end: untouched
  EXPECT_EQ(g.stereo_elements.size(), 1u);
  g.drop_unsupported_elements(bi.b[0]);
  EXPECT_TRUE(g.stereo_elements.empty());
}

TEST(WedgeElementsTest, WedgeEditUpdatesStoredElements) {
  Biaryl bi;
  MoleculeGraph& g = bi.d.g;
  const int w = bi.mark(bi.a[0], bi.a[5], BS_WEDGE);
  g.perceive_stereo_elements_from_wedges();
  ASSERT_EQ(g.stereo_elements.size(), 1u);
  ASSERT_EQ(g.stereo_elements[0].config, 1);
  g.bonds[size_t(w)].stereo = BS_HASH;
  g.reperceive_elements_at_wedge(w);
  EXPECT_EQ(g.stereo_elements[0].config, 2);
  // A plain bond or a wedge away from any element end changes nothing.
  g.bonds[size_t(w)].stereo = BS_NONE;
  g.reperceive_elements_at_wedge(w);
  EXPECT_EQ(g.stereo_elements[0].config, 2);
}

TEST(WedgeElementsTest, PerceiveMissingStereoKeepsStoredParities) {
  Biaryl bi;
  DrawnStructure& d = bi.d;
  bi.mark(bi.a[0], bi.a[5], BS_WEDGE);
  // Two drawn centres with the top neighbour wedged: parity 1 in neighbour order.
  auto centre = [&](double x) {
    const int c = d.atom(6, x, 10);
    const std::pair<double, double> at[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    std::vector<int> n;
    for (int i = 0; i < 4; ++i) {
      n.push_back(d.atom(i == 0 ? 8 : 6, x + at[i].first, 10 + at[i].second));
      d.bond(c, n.back(), 1, i == 0 ? uint8_t(BS_WEDGE) : uint8_t(BS_NONE));
    }
    return std::make_pair(c, n);
  };
  const auto [kept, kept_n] = centre(0);
  const auto [filled, filled_n] = centre(5);
  d.g.set_reference_order(kept, kept_n);
  d.g.atoms[size_t(kept)].chirality = 2;  // disagrees with the drawing on purpose
  d.g.perceive_missing_stereo();
  EXPECT_EQ(d.g.atoms[size_t(kept)].chirality, 2);
  EXPECT_EQ(d.g.atoms[size_t(filled)].chirality, 1);
  EXPECT_EQ(d.g.reference_order(filled), filled_n);
  ASSERT_EQ(d.g.stereo_elements.size(), 1u);
  EXPECT_EQ(d.g.stereo_elements[0].config, 1);
}

TEST(WedgeElementsTest, LongStructuresAreWalkedWithoutRecursion) {
  // A branched polyene of 1500 atoms with marks at both ends and z
  // values: every pass walks it with explicit queues, and the equivalence classes
  // of a long chain (half its length in refinement steps) stay cheap.
  DrawnStructure d;
  const int n = 1500;
  for (int i = 0; i < n; ++i) {
    d.atom(6, i, i % 2, 0.1 * (i % 3));
    if (i) d.bond(i - 1, i, i % 2 ? 2 : 1);
  }
  for (int i = 2; i < n; i += 4) d.bond(i, d.atom(6, i, 2, 0));
  d.set_mark(0, BS_WEDGE);
  d.set_mark(n - 2, BS_HASH);
  MoleculeGraph flat = d.g;
  flat.perceive_missing_stereo();
  flat.repair_stereo_elements(true, nullptr, true, true);
  d.g.perceive_stereo_from_3d();
  const auto classes = d.g.atom_equivalence_class_map();
  EXPECT_EQ(classes.size(), size_t(d.g.live_atom_count));
}
