#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "depict/bond_strokes.h"
#include "depict/mitered_bonds.h"
#include "support/structure_fixtures.h"

namespace quorvane {
namespace {

using testing::add_fixture_atom;

TEST(BondStrokes, HeadMetricsAndHalfWidths) {
  EXPECT_FLOAT_EQ(bond_head_metrics(2, 6, 0).hash_spacing, 4.98f);
  EXPECT_FLOAT_EQ(bond_head_metrics(2, 6, 1).hash_spacing, 4);
  const BondHeadMetrics m = bond_head_metrics(2, 6, 0);
  EXPECT_FLOAT_EQ(m.narrow_half, 0.7f);
  EXPECT_FLOAT_EQ(m.wide_half, 3);
  float a, b, c, d;
  bond_end_half_widths(1, 2, 6, a, b, c, d);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(c, 0.7f);
  EXPECT_FLOAT_EQ(d, 3);
  bond_end_half_widths(9, 2, 1, a, b, c, d);
  EXPECT_FLOAT_EQ(a, 2);
  EXPECT_FLOAT_EQ(d, 2);
}

TEST(BondStrokes, WedgesAndHashes) {
  const BondHeadMetrics m = bond_head_metrics(1, 6, 2);
  std::vector<std::vector<VecPt>> out;
  bond_decoration_geometry({0, 0}, {0.4f, 0}, 1, m, nullptr, out, 0, 0, false);
  EXPECT_TRUE(out.empty());
  bond_decoration_geometry({0, 0}, {0.5f, 0}, 1, m, nullptr, out, 0, 0, false);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].size(), 4u);

  out.clear();
  bond_decoration_geometry({0, 0}, {10, 0}, 2, m, nullptr, out, 0, 0, false);
  ASSERT_EQ(out.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(0.5f * (out[size_t(i)][0].x + out[size_t(i)][1].x), 2.0f * (i + 1));
  EXPECT_FLOAT_EQ(out[3][0].y, m.wide_half);
  EXPECT_LT(out[0][0].y, out[3][0].y);

  BondHeadMetrics thick = bond_head_metrics(3, 6, 2);
  out.clear();
  bond_decoration_geometry({0, 0}, {2.9f, 0}, 2, thick, nullptr, out, 0, 0, false);
  EXPECT_TRUE(out.empty());  // shorter than the hash stroke
  bond_decoration_geometry({0, 0}, {3.1f, 0}, 2, thick, nullptr, out, 0, 0, false);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_FLOAT_EQ(0.5f * (out[0][0].x + out[0][1].x), 1.55f);

  // With a cut at the wide end the last hash sits at the end of the drawn segment.
  out.clear();
  bond_decoration_geometry({0, 0}, {10, 0}, 2, m, nullptr, out, 0, 3, false);
  EXPECT_FLOAT_EQ(out.back()[1].x, 10);
}

TEST(BondStrokes, WedgeBendsOntoTheContinuingBond) {
  const BondHeadMetrics m = bond_head_metrics(2, 8, 0);
  std::vector<std::vector<VecPt>> plain, bent;
  bond_decoration_geometry({0, 0}, {40, 0}, 1, m, nullptr, plain, 0, 0, false);
  const VecPt dir{0.5f, -0.8660254f};  // a bond leaving the wide end at 120 degrees
  bond_decoration_geometry({0, 0}, {40, 0}, 1, m, &dir, bent, 0, 0, false);
  ASSERT_EQ(bent.size(), 1u);
  EXPECT_NE(bent[0][1].x, plain[0][1].x);
  const VecPt parallel{1, 0};  // no crossing with the wedge's sides: corners stay plain
  std::vector<std::vector<VecPt>> same;
  bond_decoration_geometry({0, 0}, {40, 0}, 1, m, &parallel, same, 0, 0, false);
  EXPECT_FLOAT_EQ(same[0][1].x, plain[0][1].x);
}

TEST(BondStrokes, WavyAndMarks) {
  EXPECT_EQ(wavy_line_points({0, 0}, {0.00005f, 0}, 1, 2).size(), 2u);
  const auto wave = wavy_line_points({0, 0}, {20, 0}, 1, 2);
  ASSERT_EQ(wave.size(), 81u);
  EXPECT_FLOAT_EQ(wave.back().x, 20);
  float seg[2][4];
  int n = 0;
  reaction_center_segments({0, 0}, {10, 0}, 4, 3, seg, n);
  ASSERT_EQ(n, 1);
  EXPECT_FLOAT_EQ(seg[0][0], 5);
  EXPECT_FLOAT_EQ(seg[0][1], -3);
  EXPECT_EQ(reaction_center_color(4), 0xE65100u);
  reaction_center_segments({0, 0}, {10, 0}, 3, 3, seg, n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(reaction_center_color(3), 0x2E7D32u);
  EXPECT_EQ(reaction_center_color(2), 0xC62828u);
  float x0 = 0, y0 = 0, x1 = 10, y1 = 0;
  trim_mark_ends(x0, y0, x1, y1, true, false, 10);
  EXPECT_FLOAT_EQ(x0, 4);  // 0.4 of the length beats 0.62 x 10
  EXPECT_FLOAT_EQ(x1, 10);
}

TEST(BondStrokes, RayClearance) {
  const labelink::InkBox sq{-5, -5, 5, 5, false};
  EXPECT_FLOAT_EQ(ray_box_exit(0, 0, 1, 0, sq, 0, 100), 5);
  EXPECT_FLOAT_EQ(ray_box_exit(0, 0, 1, 0, sq, 1, 100), 6);
  EXPECT_FLOAT_EQ(ray_box_exit(20, 0, 1, 0, sq, 0, 100), -1e30f);
  EXPECT_FLOAT_EQ(ray_box_exit(-20, 0, 1, 0, sq, 0, 10), -1e30f);  // entered beyond the limit
  const labelink::InkBox round{-5, -5, 5, 5, true};
  EXPECT_FLOAT_EQ(ray_box_exit(0, 4.9f, 1, 0, sq, 0, 100), 5);
  EXPECT_LT(ray_box_exit(0, 4.9f, 1, 0, round, 0, 100), 1.5f);  // the ellipse is narrow there
  const std::vector<labelink::InkBox> boxes{sq};
  EXPECT_FLOAT_EQ(max_ray_clearance(0, 0, 1, 0, boxes, -3, 1, 100), 5);  // negative margin as 0
  EXPECT_FLOAT_EQ(max_ray_clearance(0, 0, 1, 0, boxes, 0, 1, 3), 3);
  EXPECT_FLOAT_EQ(max_ray_clearance(50, 50, 1, 0, boxes, 0, 1, 100), 0);
  // A wide stroke end is also tested with half the margin at its own width.
  EXPECT_FLOAT_EQ(label_clearance_along_bond({2, 100}, {0, 0}, {1, 0}, boxes, 1, 3), 7);
}

// The boxes passed over as out of reach never change the result: the clearance
// equals the largest exit of every box on every ray, bit for bit, for random
// glyph boxes near and far, round and square, with and without margin.
TEST(BondStrokes, RayClearanceMatchesEveryBoxTested) {
  std::mt19937 random(17);
  std::uniform_real_distribution<float> coord(-60, 60), size(0.5f, 14), unit(-1, 1);
  for (int trial = 0; trial < 3000; ++trial) {
    std::vector<labelink::InkBox> boxes;
    const int n = 1 + trial % 5;
    for (int i = 0; i < n; ++i) {
      const float x = coord(random) / (trial % 3 + 1), y = coord(random) / (trial % 3 + 1);
      boxes.push_back({x, y, x + size(random), y + size(random), (trial + i) % 3 == 0});
    }
    float dx = unit(random), dy = unit(random);
    const float l = std::sqrt(dx * dx + dy * dy);
    if (l < 1e-3f) continue;
    dx /= l, dy /= l;
    if (trial % 7 == 0) dx = 1, dy = 0;  // along an axis
    const float x = coord(random) / 4, y = coord(random) / 4;
    const float margin = float(trial % 4) * 1.7f, width = 2.5f, limit = 20 + float(trial % 40);
    float best = 0;
    for (int i = -2; i <= 2; ++i)
      for (const labelink::InkBox& b : boxes)
        best = std::max(best, ray_box_exit(x - float(i) * width / 2 * dy, y + float(i) * width / 2 * dx, dx, dy, b,
                                           margin, limit));
    ASSERT_EQ(max_ray_clearance(x, y, dx, dy, boxes, margin, width, limit), std::min(best, limit)) << trial;
  }
}

TEST(BondStrokes, InkBoxesFollowThePen) {
  const labelink::GlyphInkProvider ink = [](const ChemRun& r, float size, std::vector<labelink::GlyphInk>& out) {
    for (char c : r.text) out.push_back({size, c != ' ', 0.1f * size, 0.1f * size, 0.9f * size, 0.8f * size, c == 'O'});
  };
  const auto boxes = runs_ink_boxes({{"O H", 0, -1, -1, 0, "", 1}, {"2", -1, -1, -1, 0, "", 1}}, 10, 100, 50, ink);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_TRUE(boxes[0].is_round);
  EXPECT_FLOAT_EQ(boxes[1].x0, 121);                // third glyph: pen at 120
  EXPECT_FLOAT_EQ(boxes[2].x0, 130 + 0.62f);         // subscript at 6.2
  EXPECT_FLOAT_EQ(boxes[2].y0, 50 + 5.04f + 0.62f);  // moved down by the subscript offset
}

MoleculeGraph chain(std::initializer_list<VecPt> pts) {
  MoleculeGraph g;
  for (const VecPt& p : pts) add_fixture_atom(g, "C", p.x, p.y);
  for (int i = 0; i + 1 < int(pts.size()); ++i) g.add_bond(i, i + 1, 1);
  return g;
}

struct Geometry {
  std::vector<BondPolygon> polys;
};

Geometry mitered(const MoleculeGraph& g, const std::function<bool(int)>& labelled = {},
                 const std::map<int, std::vector<labelink::InkBox>>* ink = nullptr,
                 const std::map<int, VecPt>* half = nullptr, float crossing = 2.5f) {
  Geometry out;
  guirender::MiterStrokeParams p;
  p.bond_width = 2;
  p.inner_bond_gap = 6;
  p.wedge_width = 6;
  p.crossing_gap = crossing;
  const std::map<int, int> kek;
  const std::vector<int32_t> rings;
  // The label records by atom slot; atoms that have no slot are left out.
  BondLabels labels;
  labels.boxes = half != nullptr;
  const size_t n = size_t(std::max(g.atom_slot_count, 0));
  labels.has.assign(n, 0);
  labels.half_size.assign(n, VecPt{0, 0});
  labels.offset.assign(n, VecPt{0, 0});
  labels.ink.assign(n, nullptr);
  auto slot = [&](int a) { return a >= 0 && size_t(a) < n; };
  if (half)
    for (const auto& [a, hs] : *half)
      if (slot(a)) {
        labels.has[size_t(a)] |= BondLabels::kBox;
        labels.half_size[size_t(a)] = hs;
      }
  if (ink)
    for (const auto& [a, boxes] : *ink)
      if (slot(a)) {
        labels.has[size_t(a)] |= BondLabels::kInk;
        labels.ink[size_t(a)] = &boxes;
      }
  compute_mitered_bond_geometry(g, kek, rings, {}, [](float x, float y) { return VecPt{40 * x, 40 * y}; },
                                labelled, labels, 3, p, out.polys);
  return out;
}

TEST(MiteredBonds, ShortBondsAndFlatEnds) {
  EXPECT_TRUE(mitered(chain({{0, 0}, {0.002f, 0}})).polys.empty());
  const Geometry one = mitered(chain({{0, 0}, {1, 0}}));
  ASSERT_EQ(one.polys.size(), 1u);
  EXPECT_EQ(one.polys[0].points.size(), 4u);  // a single bond: flat ends
  EXPECT_FLOAT_EQ(one.polys[0].points[0].y, 1);
}

TEST(MiteredBonds, ChainCornersMeetOnTheBisector) {
  const Geometry g = mitered(chain({{0, 0}, {0.866f, 0.5f}, {1.732f, 0}}));
  ASSERT_EQ(g.polys.size(), 2u);
  // The joined end carries the atom position between its two corners.
  const auto& a = g.polys[0].points;
  ASSERT_EQ(a.size(), 5u);
  EXPECT_NEAR(a[3].x, 40 * 0.866f, 1e-3);
  EXPECT_NEAR(a[3].y, 20, 1e-3);
  // Both corners lie on the vertical bisector through the middle atom.
  EXPECT_NEAR(a[2].x, 40 * 0.866f, 1e-3);
  EXPECT_NEAR(a[4].x, 40 * 0.866f, 1e-3);
  // A labelled middle atom gets no miter.
  const Geometry l = mitered(chain({{0, 0}, {0.866f, 0.5f}, {1.732f, 0}}), [](int a) { return a == 1; });
  EXPECT_EQ(l.polys[0].points.size(), 4u);
}

TEST(MiteredBonds, DoubleBondPlacement) {
  // A ketone-like double bond (no hydrogens left) is centred: two offset lines.
  MoleculeGraph ketone;
  add_fixture_atom(ketone, "C", 0, 0);
  add_fixture_atom(ketone, "O", 1, 0);
  for (int k = 0; k < 3; ++k) add_fixture_atom(ketone, "C", -0.5f, k == 0 ? -0.866f : 0.866f);
  ketone.add_bond(0, 1, 2);
  ketone.add_bond(0, 2, 1);
  ketone.add_bond(0, 3, 1);
  const Geometry c = mitered(ketone, [](int a) { return a == 1; });
  auto has_rect = [](const Geometry& geo, float y0, float y1) {
    for (const BondPolygon& p : geo.polys)
      if (p.bond == 0 && p.points.size() == 4 && std::fabs(p.points[0].y - y0) < 1e-3f &&
          std::fabs(p.points[1].y - y1) < 1e-3f)
        return true;
    return false;
  };
  EXPECT_TRUE(has_rect(c, 4, 2));    // the line at +g/2
  EXPECT_TRUE(has_rect(c, -2, -4));  // the line at -g/2
  EXPECT_FALSE(has_rect(c, 1, -1));  // no axis line
  // dblpos 1: axis line plus a second line on side +1.
  ketone.bonds[0].dblpos = 1;
  const Geometry d = mitered(ketone, [](int a) { return a == 1; });
  bool plus_side = false;
  for (const BondPolygon& p : d.polys)
    if (p.bond == 0 && p.points[0].y > 5) plus_side = true;
  EXPECT_TRUE(plus_side);
}

TEST(MiteredBonds, InnerLineTrimmedOnTheBisector) {
  // A double bond whose neighbours leave at 120 degrees on the inner side.
  MoleculeGraph g;
  add_fixture_atom(g, "C", 0, 0);
  add_fixture_atom(g, "C", 1, 0);
  add_fixture_atom(g, "C", -0.5f, 0.866f);
  add_fixture_atom(g, "C", 1.5f, 0.866f);
  g.add_bond(0, 1, 2);
  g.add_bond(0, 2, 1);
  g.add_bond(1, 3, 1);
  g.bonds[0].dblpos = 1;  // the second line on the neighbours' side
  const Geometry geo = mitered(g);
  const BondPolygon* inner = nullptr;
  for (const BondPolygon& p : geo.polys)
    if (p.bond == 0 && p.points.size() == 4 && p.points[0].y > 5) inner = &p;
  ASSERT_NE(inner, nullptr);
  const float trim = 6 / std::tan(float(M_PI) / 3);
  EXPECT_NEAR(inner->points[0].x, trim, 1e-3);
  EXPECT_NEAR(inner->points[2].x, 40 - trim, 1e-3);
}

TEST(MiteredBonds, DashedSecondLine) {
  MoleculeGraph g = chain({{0, 0}, {2, 0}});
  g.bonds[0].stereo = BS_MIXED2;  // both lines dashed
  g.bonds[0].dblpos = 1;
  const Geometry geo = mitered(g);
  ASSERT_GE(geo.polys.size(), 4u);
  float min_x = 1e9f, max_x = -1e9f;
  for (const BondPolygon& p : geo.polys)
    for (const VecPt& q : p.points) {
      min_x = std::min(min_x, q.x);
      max_x = std::max(max_x, q.x);
    }
  EXPECT_FLOAT_EQ(min_x, 0);  // the first dash starts at the start
  EXPECT_FLOAT_EQ(max_x, 80);
}

// A mixed bond is a single bond drawn with two lines, one or both of them dashed.
TEST(MiteredBonds, MixedSingleBondsDrawTwoLines) {
  for (int mark : {BS_MIXED1, BS_MIXED2}) {
    MoleculeGraph g = chain({{0, 0}, {2, 0}});
    g.bonds[0].stereo = uint8_t(mark);
    g.bonds[0].dblpos = 3;  // both lines beside the axis
    bool above = false, below = false;
    for (const BondPolygon& p : mitered(g).polys)
      for (const VecPt& q : p.points) above |= q.y > 2, below |= q.y < -2;
    EXPECT_TRUE(above && below) << mark;
  }
}

TEST(MiteredBonds, LabelCutBacks) {
  const MoleculeGraph g = chain({{0, 0}, {1, 0}});
  const std::map<int, std::vector<labelink::InkBox>> ink{{1, {{35, -5, 45, 5, false}}}};
  const Geometry cut = mitered(g, [](int a) { return a == 1; }, &ink);
  EXPECT_FLOAT_EQ(cut.polys[0].points[3].x, 40 - 5 - 3);  // box edge and margin
  // Cuts that leave less than 1 unit of line are not applied.
  const std::map<int, std::vector<labelink::InkBox>> huge{{0, {{-100, -5, 100, 5, false}}},
                                                           {1, {{-100, -5, 100, 5, false}}}};
  const Geometry full = mitered(g, [](int) { return true; }, &huge);
  EXPECT_FLOAT_EQ(full.polys[0].points[3].x, 40);
  // Without ink the label boxes cut.
  const std::map<int, VecPt> half{{1, {6, 8}}};
  const Geometry box = mitered(g, [](int a) { return a == 1; }, nullptr, &half);
  EXPECT_FLOAT_EQ(box.polys[0].points[3].x, 40 - 3 - 6);
}

TEST(MiteredBonds, CrossingBondsLeaveAGap) {
  MoleculeGraph g;
  add_fixture_atom(g, "C", 0, 0);
  add_fixture_atom(g, "C", 2, 0);
  add_fixture_atom(g, "C", 1, -1);
  add_fixture_atom(g, "C", 1, 1);
  g.add_bond(0, 1, 1);
  g.add_bond(2, 3, 1);  // later rank: drawn over the first
  const Geometry geo = mitered(g);
  int pieces0 = 0, pieces1 = 0;
  for (const BondPolygon& p : geo.polys) (p.bond == 0 ? pieces0 : pieces1)++;
  EXPECT_EQ(pieces0, 2);
  EXPECT_EQ(pieces1, 1);
  EXPECT_EQ(mitered(g, {}, nullptr, nullptr, 0).polys.size(), 2u);  // no crossing gap: no interruptions
  g.coordination.edit().hidden_bonds.insert(1);  // a bond that is not drawn makes no gap
  EXPECT_EQ(mitered(g).polys.size(), 1u);
}

TEST(MiteredBonds, DecoratedMultipleBondGetsOnlyItsSecondLine) {
  MoleculeGraph g = chain({{0, 0}, {1, 0}, {2, 0.5f}});
  g.bonds[0].order = 2;
  g.bonds[0].bond_type = BT_DOUBLE;
  g.bonds[0].stereo = BS_WEDGE;
  const Geometry geo = mitered(g);
  int lines0 = 0;
  for (const BondPolygon& p : geo.polys) lines0 += p.bond == 0;
  EXPECT_EQ(lines0, 1);
}

// The outline lists are kept from one structure to the next: a large
// structure (its crossings found on a grid), a small one and the large one again
// give the outlines they give on their own.
TEST(MiteredBonds, OutlinesDoNotDependOnWhatWasDrawnBefore) {
  const MoleculeGraph big = testing::ring_chain_fixture(120);
  MoleculeGraph crossing = chain({{0, 0}, {2, 0}});
  add_fixture_atom(crossing, "C", 1, -1);
  add_fixture_atom(crossing, "C", 1, 1);
  crossing.add_bond(2, 3, 1);
  const std::map<int, VecPt> half{{0, {8, 8}}};
  auto same = [](const Geometry& a, const Geometry& b) {
    if (a.polys.size() != b.polys.size()) return false;
    for (size_t i = 0; i < a.polys.size(); ++i) {
      const auto& p = a.polys[i].points;
      const auto& q = b.polys[i].points;
      if (a.polys[i].bond != b.polys[i].bond || p.size() != q.size()) return false;
      for (size_t k = 0; k < p.size(); ++k)
        if (p[k].x != q[k].x || p[k].y != q[k].y) return false;
    }
    return true;
  };
  const Geometry big_first = mitered(big, {}, nullptr, &half);
  const Geometry small_first = mitered(crossing);
  EXPECT_TRUE(same(mitered(big, {}, nullptr, &half), big_first));
  EXPECT_TRUE(same(mitered(crossing), small_first));
  EXPECT_TRUE(same(mitered(big, {}, nullptr, &half), big_first));
  EXPECT_GT(big_first.polys.size(), 120u);
}

// A zigzag of 3,000 atoms on a slant spans more cells than a dense grid holds:
// its crossings are still found from the boxes near each line (a bond drawn
// over its last bond leaves a gap in it), not by testing every box.
TEST(MiteredBonds, CrossingsOnALongSlantedDrawingLookOnlyNearEachLine) {
  MoleculeGraph g;
  for (int i = 0; i < 3000; ++i) {
    add_fixture_atom(g, "C", 0.7f * float(i), 0.7f * float(i) + (i % 2 ? 0.5f : 0.0f));
    if (i > 0) g.add_bond(i - 1, i, 1);
  }
  // Across the middle of the last bond, from (2098.6, 2098.6) to (2099.3, 2099.8).
  const int a = add_fixture_atom(g, "C", 2099.38f, 2098.95f);
  const int b = add_fixture_atom(g, "C", 2098.52f, 2099.45f);
  g.add_bond(a, b, 1);
  const uint64_t before = mitered_boxes_looked_at();
  const Geometry geo = mitered(g);
  EXPECT_LT(mitered_boxes_looked_at() - before, 20u * 3000u);
  int pieces = 0;
  for (const BondPolygon& p : geo.polys) pieces += p.bond == 2998;
  EXPECT_EQ(pieces, 2);
}

// A pile of 400 crossing pairs of bonds drawn on one spot, their atoms labelled
// (a large tree laid out on a lattice piles atoms so): the lines there get no
// gaps, which the pile would hide, and cost a few box tests each rather than
// one per bond of the pile; a crossing apart from the pile keeps its gap, and
// outlines of some bonds only come out as the whole call gives them.
TEST(MiteredBonds, APileOfBondsOnOneSpotCostsLittleAndKeepsCrossingsElsewhere) {
  MoleculeGraph g;
  std::map<int, VecPt> half;
  const auto cross = [&](float x) {
    const int a = add_fixture_atom(g, "C", x, 0), b = add_fixture_atom(g, "C", x + 2, 0);
    const int c = add_fixture_atom(g, "N", x + 1, -1), d = add_fixture_atom(g, "N", x + 1, 1);
    g.add_bond(a, b, 1);
    g.add_bond(c, d, 1);
    half[c] = half[d] = {6, 8};
  };
  for (int i = 0; i < 400; ++i) cross(0);
  cross(100);
  const int apart = g.bond_slot_count - 2;  // the first bond of the last cross, drawn under its second
  const uint64_t before = mitered_boxes_looked_at();
  const Geometry whole = mitered(g, {}, nullptr, &half);
  EXPECT_LT(mitered_boxes_looked_at() - before, 20u * uint64_t(g.bond_slot_count));
  std::vector<int> pieces(size_t(g.bond_slot_count), 0);
  for (const BondPolygon& p : whole.polys) ++pieces[size_t(p.bond)];
  EXPECT_EQ(std::count(pieces.begin(), pieces.begin() + apart, 1), apart);
  EXPECT_EQ(pieces[size_t(apart)], 2);

  // Outlines of a bond of the pile and of the one apart, reading the lines of
  // the bonds that share their atoms (none).
  std::vector<uint8_t> emit(size_t(g.bond_slot_count), 0);
  emit[0] = emit[size_t(apart)] = 1;
  const BondSubset subset{&emit, &emit};
  guirender::MiterStrokeParams p;
  p.crossing_gap = 2.5f;
  BondLabels labels;
  labels.boxes = true;
  labels.has.assign(size_t(g.atom_slot_count), 0);
  labels.half_size.assign(size_t(g.atom_slot_count), VecPt{0, 0});
  labels.offset.assign(size_t(g.atom_slot_count), VecPt{0, 0});
  labels.ink.assign(size_t(g.atom_slot_count), nullptr);
  for (const auto& [a, hs] : half) {
    labels.has[size_t(a)] = BondLabels::kBox;
    labels.half_size[size_t(a)] = hs;
  }
  std::vector<BondPolygon> some;
  compute_mitered_bond_geometry(g, {}, {}, {}, [](float x, float y) { return VecPt{40 * x, 40 * y}; }, {}, labels,
                                3, p, some, &subset);
  std::vector<BondPolygon> want;
  for (const BondPolygon& q : whole.polys)
    if (emit[size_t(q.bond)]) want.push_back(q);
  ASSERT_EQ(some.size(), want.size());
  for (size_t i = 0; i < some.size(); ++i) {
    EXPECT_EQ(some[i].bond, want[i].bond);
    EXPECT_EQ(some[i].points.size(), want[i].points.size());
    for (size_t k = 0; k < some[i].points.size() && k < want[i].points.size(); ++k) {
      EXPECT_EQ(some[i].points[k].x, want[i].points[k].x);
      EXPECT_EQ(some[i].points[k].y, want[i].points[k].y);
    }
  }
}

TEST(WideJoins, BoldBondsMeetingAtAnAtom) {
  auto star = [](int n, float step) {
    MoleculeGraph g;
    add_fixture_atom(g, "C", 0, 0);
    for (int k = 0; k < n; ++k) {
      const float a = float(k) * step;
      add_fixture_atom(g, "C", std::cos(a), std::sin(a));
      g.add_bond(0, k + 1, 1, BT_SINGLE, 9);
    }
    return g;
  };
  auto joins = [](const MoleculeGraph& g) {
    std::vector<BondPolygon> out;
    compute_wide_join_geometry(g, [](float x, float y) { return VecPt{40 * x, 40 * y}; }, {}, 3, out);
    return out;
  };
  EXPECT_EQ(joins(star(3, float(2 * M_PI / 3))).size(), 3u);
  EXPECT_EQ(joins(star(2, float(M_PI))).size(), 0u);
  // Two wedges meeting with their narrow ends give no join.
  MoleculeGraph w;
  add_fixture_atom(w, "C", 0, 0);
  add_fixture_atom(w, "C", 1, 0);
  add_fixture_atom(w, "C", -0.5f, 0.866f);
  w.add_bond(0, 1, 1, BT_SINGLE, 1);
  w.add_bond(0, 2, 1, BT_SINGLE, 1);
  EXPECT_EQ(joins(w).size(), 0u);
}

}  // namespace
}  // namespace quorvane
