#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

#include "core/graph.h"
#include "support/drawn_structure.h"

using namespace quorvane;
using quorvane::testing::Biaryl;
using quorvane::testing::DrawnStructure;

namespace {

// Stores the fixture's axis with the given config; returns its index.
int store_axis(Biaryl& bi, uint8_t config) {
  StereoElement e;
  EXPECT_TRUE(bi.d.g.element_from_candidate(bi.candidate(), e));
  e.config = config;
  return bi.d.g.add_stereo_element(e);
}

int drawn_config(Biaryl& bi) {
  return bi.d.g.config_from_drawing(bi.candidate(), bi.d.g.stereo_elements[0]);
}

// Marks of the biaryl fixture: a0->a5 up shows config 1, a0->a1 up config 2, and a
// bold a1-a2 shows config 2 (a1 nearest the raised face), a bold a4-a5 config 1.

}  // namespace

TEST(StereoRepairTest, WrongWedgeBecomesAHash) {
  Biaryl bi;
  const int w = bi.mark(bi.a[0], bi.a[5], BS_WEDGE);
  store_axis(bi, 2);
  EXPECT_EQ(bi.d.g.repair_stereo_elements(true, nullptr, false, false), 1);
  EXPECT_EQ(bi.d.g.bonds[size_t(w)].stereo, BS_HASH);
  EXPECT_EQ(drawn_config(bi), 2);
  EXPECT_EQ(bi.d.g.repair_stereo_elements(true, nullptr, false, false), 0);
  // Without check a direct mark is left alone even when it is wrong.
  bi.d.g.set_stereo_element_config(0, 1);
  EXPECT_EQ(bi.d.g.repair_stereo_elements(false, nullptr, false, false), 0);
  EXPECT_EQ(bi.d.g.bonds[size_t(w)].stereo, BS_HASH);
}

TEST(StereoRepairTest, PlacesAWedgeOrHashWhereNothingIsDrawn) {
  for (uint8_t config : {1, 2}) {
    Biaryl bi;
    store_axis(bi, config);
    EXPECT_EQ(bi.d.g.repair_stereo_elements(true, nullptr, false, false), 1);
    // The single ring bond at end 0 (score 10) beats the one at end 1 (11); it is
    // turned so that a0 is its narrow end.
    const BondRecord& b = bi.d.g.bonds[size_t(bi.d.g.bond_between(bi.a[0], bi.a[5]))];
    EXPECT_EQ(b.atom1, bi.a[0]);
    EXPECT_EQ(b.stereo, config == 1 ? BS_WEDGE : BS_HASH);
    EXPECT_EQ(drawn_config(bi), config);
    EXPECT_EQ(bi.d.g.repair_stereo_elements(true, nullptr, false, false), 0);
  }
}

TEST(StereoRepairTest, SkippedBondsAreNeverMarked) {
  Biaryl bi;
  store_axis(bi, 1);
  const std::unordered_set<int32_t> skip = {bi.d.g.bond_between(bi.a[0], bi.a[5]),
                                            bi.d.g.bond_between(bi.b[0], bi.b[5])};
  EXPECT_EQ(bi.d.g.repair_stereo_elements(true, &skip, true, false), 0);
  for (int32_t b : bi.d.g.bond_slots()) EXPECT_EQ(bi.d.g.bonds[size_t(b)].stereo, BS_NONE);
  // Only one skipped: the other end takes the wedge.
  const std::unordered_set<int32_t> one = {bi.d.g.bond_between(bi.a[0], bi.a[5])};
  EXPECT_EQ(bi.d.g.repair_stereo_elements(true, &one, false, false), 1);
  EXPECT_NE(bi.d.g.bonds[size_t(bi.d.g.bond_between(bi.b[0], bi.b[5]))].stereo, BS_NONE);
  EXPECT_EQ(drawn_config(bi), 1);
}

TEST(StereoRepairTest, ForceMarksAConfigurationShownOnlyByTheRingFace) {
  Biaryl bi;
  bi.d.set_mark(bi.d.g.bond_between(bi.a[1], bi.a[2]), BS_BOLD);
  store_axis(bi, 2);
  ASSERT_EQ(drawn_config(bi), 2);
  EXPECT_EQ(bi.d.g.repair_stereo_elements(true, nullptr, false, false), 0);
  EXPECT_EQ(bi.d.g.repair_stereo_elements(true, nullptr, true, false), 1);
  EXPECT_EQ(bi.d.g.bonds[size_t(bi.d.g.bond_between(bi.a[0], bi.a[5]))].stereo, BS_HASH);
  EXPECT_EQ(drawn_config(bi), 2);
}

TEST(StereoRepairTest, WedgeChoice) {
  // An end that could itself be a stereocentre (a nitrogen with three single
  // bonds) never takes the wedge, even though its chain bonds score lower.
  {
    DrawnStructure d;
    const std::vector<int> r = d.hexagon(-1, 0, 0);
    const int n = d.atom(7, 1, 0);
    const int me = d.atom(6, 1.5, -0.866), et = d.atom(6, 1.5, 0.866);
    d.bond(r[0], n);
    d.bond(n, me);
    d.bond(n, et);
    d.bond(et, d.atom(6, 2.5, 0.866));
    ASSERT_TRUE(d.g.can_be_stereocentre(n));
    StereoCandidate c{SE_AXIS, -1, r[0], n, n, r[0]};
    StereoElement e;
    ASSERT_TRUE(d.g.element_from_candidate(c, e));
    d.g.add_stereo_element(e);
    EXPECT_EQ(d.g.repair_stereo_elements(false, nullptr, false, false), 1);
    EXPECT_EQ(d.g.bonds[size_t(d.g.bond_between(n, me))].stereo, BS_NONE);
    EXPECT_EQ(d.g.bonds[size_t(d.g.bond_between(n, et))].stereo, BS_NONE);
    EXPECT_EQ(d.g.bonds[size_t(d.g.bond_between(r[0], r[5]))].stereo, BS_WEDGE);
  }
  // A chain bond (score 1 at end 1) beats a ring bond (10 at end 0).
  {
    DrawnStructure d;
    const std::vector<int> r = d.hexagon(-1, 0, 0);
    const int x = d.atom(6, 1, 0);
    const int ch2 = d.atom(6, 1.5, -0.866), ch3 = d.atom(6, 1.5, 0.866);
    d.bond(r[0], x);
    d.bond(x, ch2, 2);
    const int chain = d.bond(x, ch3);
    StereoCandidate c{SE_AXIS, -1, r[0], x, x, r[0]};
    StereoElement e;
    ASSERT_TRUE(d.g.element_from_candidate(c, e));
    d.g.add_stereo_element(e);
    EXPECT_EQ(d.g.repair_stereo_elements(false, nullptr, false, false), 1);
    EXPECT_EQ(d.g.bonds[size_t(chain)].stereo, BS_WEDGE);
    EXPECT_EQ(d.g.bonds[size_t(chain)].atom1, x);
  }
  // Aromatic rings: both ring bonds at a0 score 10 and the first one found wins;
  // a bold one scores 5 more and loses.
  for (bool bold : {false, true}) {
    Biaryl bi(true);
    store_axis(bi, 1);
    const int first = bi.d.g.bond_between(bi.a[0], bi.a[1]);
    const int second = bi.d.g.bond_between(bi.a[0], bi.a[5]);
    if (bold) bi.d.set_mark(first, BS_BOLD);
    EXPECT_EQ(bi.d.g.repair_stereo_elements(false, nullptr, false, false), 1);
    EXPECT_EQ(bi.d.g.bonds[size_t(first)].stereo, bold ? BS_BOLD : BS_WEDGE);
    EXPECT_EQ(bi.d.g.bonds[size_t(second)].stereo, bold ? BS_WEDGE : BS_NONE);
  }
}

TEST(StereoRepairTest, BoldRingBondOnRetry) {
  // config 2 is shown by a bold a1-a2, config 1 by a bold a4-a5 (the first fails).
  for (uint8_t config : {2, 1}) {
    Biaryl bi;
    store_axis(bi, config);
    EXPECT_EQ(bi.d.g.repair_stereo_elements(true, nullptr, false, true), 1);
    const int b12 = bi.d.g.bond_between(bi.a[1], bi.a[2]);
    const int b45 = bi.d.g.bond_between(bi.a[4], bi.a[5]);
    EXPECT_EQ(bi.d.g.bonds[size_t(b12)].stereo, config == 2 ? BS_BOLD : BS_NONE);
    EXPECT_EQ(bi.d.g.bonds[size_t(b45)].stereo, config == 1 ? BS_BOLD : BS_NONE);
    EXPECT_EQ(drawn_config(bi), config);
    for (int32_t b : bi.d.g.bond_slots()) {
      const uint8_t s = bi.d.g.bonds[size_t(b)].stereo;
      EXPECT_TRUE(s == BS_NONE || s == BS_BOLD);
    }
  }
}

TEST(StereoRepairTest, BoldThatWouldDrawAnotherAxisIsNotKept) {
  // Rings c and d hang on the far sides of rings a and b, so every bold bond next
  // to the stored axis would also give the unstored axes a3-c0 and b3-d0 a
  // configuration. The old bold a1-a2 (showing config 2) is restored and a wedge
  // shows the stored config 1.
  Biaryl bi;
  DrawnStructure& d = bi.d;
  const std::vector<int> c = d.hexagon(-4, 0, 0);
  d.bond(bi.a[3], c[0]);
  const std::vector<int> dd = d.hexagon(5, 0, 180);
  d.bond(bi.b[3], dd[0]);
  const int old_bold = d.g.bond_between(bi.a[1], bi.a[2]);
  d.set_mark(old_bold, BS_BOLD);
  store_axis(bi, 1);
  EXPECT_EQ(d.g.repair_stereo_elements(true, nullptr, false, true), 1);
  EXPECT_EQ(d.g.bonds[size_t(old_bold)].stereo, BS_BOLD);
  const BondRecord& w = d.g.bonds[size_t(d.g.bond_between(bi.a[0], bi.a[5]))];
  EXPECT_EQ(w.atom1, bi.a[0]);
  EXPECT_EQ(w.stereo, BS_WEDGE);
  EXPECT_EQ(drawn_config(bi), 1);
  int bold_count = 0;
  for (int32_t b : d.g.bond_slots()) bold_count += d.g.bonds[size_t(b)].stereo == BS_BOLD;
  EXPECT_EQ(bold_count, 1);
}

TEST(StereoRepairTest, CumuleneGetsAHashWhenTheWedgeShowsTheOtherConfig) {
  DrawnStructure d;
  const int m0 = d.atom(6, -1.5, -0.866), e0 = d.atom(6, -1, 0), c = d.atom(6, 0, 0);
  const int e1 = d.atom(6, 1, 0), m1 = d.atom(6, 1.5, 0.866);
  const int sub = d.bond(m0, e0);  // drawn from the substituent: turned on placement
  d.bond(e0, c, 2);
  d.bond(c, e1, 2);
  d.bond(e1, m1);
  StereoElement e;
  ASSERT_TRUE(d.g.element_from_candidate(d.g.cumulene_candidates()[0], e));
  e.config = 1;  // m0 up shows config 2
  d.g.add_stereo_element(e);
  EXPECT_EQ(d.g.repair_stereo_elements(true, nullptr, false, false), 1);
  EXPECT_EQ(d.g.bonds[size_t(sub)].atom1, e0);
  EXPECT_EQ(d.g.bonds[size_t(sub)].stereo, BS_HASH);
  EXPECT_EQ(d.g.config_from_drawing(d.g.cumulene_candidates()[0], e), 1);
}

TEST(StereoRepairTest, ElementsRepairDoesNotHandleAreSkipped) {
  Biaryl bi;
  StereoElement planar;
  planar.kind = SE_PLANAR;
  planar.config = 1;
  planar.ref0 = bi.a[0], planar.ref1 = bi.a[1], planar.ref2 = bi.a[2], planar.ref3 = bi.a[3];
  bi.d.g.add_stereo_element(planar);
  // A stale axis whose bond was made double is invalid and skipped too.
  StereoElement axis;
  ASSERT_TRUE(bi.d.g.element_from_candidate(bi.candidate(), axis));
  bi.d.g.stereo_elements.push_back(axis);
  bi.d.g.bonds[size_t(bi.axis)].order = 2;
  EXPECT_EQ(bi.d.g.repair_stereo_elements(true, nullptr, true, true), 0);
  for (int32_t b : bi.d.g.bond_slots()) EXPECT_EQ(bi.d.g.bonds[size_t(b)].stereo, BS_NONE);
}
