/*
 * Feeds straight horizontal bonds of known length to the decoration code and checks the shapes
 * that come back: how many, of which kind and where their points lie. The stereo code and bond
 * type select the decoration, while widths, spacing and scale set its size. The last test
 * stretches bonds to 3e37, where kMaxBondPieces has to cap the pieces.
 */
#include "depict/bond_decorations.h"

#include "depict/bond_strokes.h"
#include "depict/mitered_bonds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvane {
namespace {

std::vector<DecorationShape> shapes(VecPt a, VecPt b, DecorationInputs in, bool* decorated = nullptr) {
  std::vector<DecorationShape> out;
  const bool d = bond_decoration_shapes(a, b, in, out);
  if (decorated) *decorated = d;
  return out;
}

int count(const std::vector<DecorationShape>& s, DecorationShape::Kind k) {
  int n = 0;
  for (const DecorationShape& x : s) n += x.kind == k;
  return n;
}

TEST(BondDecorations, WhichBondsAreDecoratedAndShortOnesDrawNothing) {
  const struct {
    int stereo, type;
    bool decorated;
  } table[] = {{0, 0, false}, {4, 0, false}, {12, 0, false}, {13, 0, false}, {1, 0, true}, {3, 0, true},
               {8, 0, true},  {11, 0, true}, {0, 4, true},   {0, 5, true},   {7, 0, false}};
  for (const auto& c : table) {
    DecorationInputs in;
    in.stereo = c.stereo;
    in.bond_type = c.type;
    bool decorated = false;
    const auto s = shapes({0, 0}, {30, 0}, in, &decorated);
    EXPECT_EQ(decorated, c.decorated) << c.stereo << " " << c.type;
    EXPECT_EQ(s.empty(), !c.decorated);
    // Whether a bond counts as decorated doesn't depend on its length, so at 0.05 the flag keeps
    // its value although the shape list is empty.
    bool short_decorated = false;
    EXPECT_TRUE(shapes({0, 0}, {0.05f, 0}, in, &short_decorated).empty());
    EXPECT_EQ(short_decorated, c.decorated);
  }
}

TEST(BondDecorations, DotsDashesAndHeads) {
  DecorationInputs in;
  in.bond_width = 1;
  in.style_scale = 1;
  in.stereo = 8;  // dotted: at least three dots however short
  EXPECT_EQ(count(shapes({0, 0}, {5, 0}, in), DecorationShape::kDisc), 3);
  EXPECT_EQ(count(shapes({0, 0}, {60, 0}, in), DecorationShape::kDisc), 11);

  in.stereo = 0;
  in.bond_type = 4;  // dative: dots along the shaft and the head at atom 2
  const auto dative = shapes({0, 0}, {30, 0}, in);
  ASSERT_EQ(count(dative, DecorationShape::kFillConvex), 1);
  // The head comes last in the list, after the dots of the shaft. Its size is max(2.6, 4) = 4, so
  // its second point lies at 30 - 4 = 26.
  const DecorationShape& head = dative.back();
  EXPECT_FLOAT_EQ(head.points[0].x, 30);
  EXPECT_FLOAT_EQ(head.points[1].x, 26);  // head = max(2.6 w, 4 k)
  // A length of 3 is less than the head's 4, which leaves no shaft, so a dot may lie only at atom
  // 1.
  const auto short_dative = shapes({0, 0}, {3, 0}, in);  // shorter than its head
  for (const DecorationShape& s : short_dative)
    if (s.kind == DecorationShape::kDisc) {
      EXPECT_FLOAT_EQ(s.points[0].x, 0);
    }

  in.bond_type = 5;
  in.dashed_contacts = true;  // a hydrogen bond in dashes 0.55 periods long, the last cut at the end
  const auto dashes = shapes({0, 0}, {12, 0}, in);
  // The period is 5, so dashes of 2.75 start at 0, 5 and 10; the last would end at 12.75 and is
  // cut at 12.
  ASSERT_EQ(count(dashes, DecorationShape::kLine), 3);
  EXPECT_FLOAT_EQ(dashes[0].points[1].x, 2.75f);
  EXPECT_FLOAT_EQ(dashes[2].points[1].x, 12);
}

TEST(BondDecorations, WedgesHashesBoldAndCrossed) {
  DecorationInputs in;
  in.bond_width = 1;
  in.wedge_width = 6;
  in.stereo = 2;
  in.hash_spacing = 0;  // 0.83 x wedge width
  const auto hashes = shapes({0, 0}, {20, 0}, in);
  // The spacing is 0.83 x 6 = 4.98, which fits 4 times into 20, and one less gives 3 hashes.
  const int n = count(hashes, DecorationShape::kFillConvex);
  EXPECT_EQ(n, int(std::floor(20 / (0.83f * 6))) - 1);
  in.stereo = 1;
  const auto wedge = shapes({0, 0}, {20, 0}, in);
  ASSERT_EQ(wedge.size(), 1u);
  float wide = 0;
  for (VecPt p : wedge[0].points) wide = std::max(wide, std::fabs(p.y));
  EXPECT_FLOAT_EQ(wide, 3);
  in.stereo = 9;
  const auto bold = shapes({0, 0}, {20, 0}, in);
  ASSERT_EQ(bold.size(), 1u);
  EXPECT_FLOAT_EQ(std::fabs(bold[0].points[0].y), 3);
  in.stereo = 10;
  in.crossed_gap = 0;  // falls back to 2.5 w
  const auto crossed = shapes({0, 0}, {20, 0}, in);
  ASSERT_EQ(crossed.size(), 2u);
  // The gap of 2.5 is split around the axis, and the first line runs from +1.25 to -1.25, changing
  // sides on its way.
  EXPECT_FLOAT_EQ(crossed[0].points[0].y, 1.25f);
  EXPECT_FLOAT_EQ(crossed[0].points[1].y, -1.25f);
  in.stereo = 11;
  const auto hollow = shapes({0, 0}, {20, 0}, in);
  ASSERT_EQ(hollow.size(), 1u);
  EXPECT_EQ(hollow[0].kind, DecorationShape::kOutline);
  in.stereo = 3;
  const auto wavy = shapes({0, 0}, {20, 0}, in);
  ASSERT_EQ(wavy.size(), 1u);
  EXPECT_EQ(wavy[0].kind, DecorationShape::kPolyline);
  EXPECT_FLOAT_EQ(wavy[0].points.back().x, 20);
}

}  // namespace
}  // namespace quorvane

namespace quorvane {
namespace {

TEST(BondDecorations, HugeBondsAreCutIntoABoundedNumberOfPieces) {
  const VecPt far{3e37f, 0};
  DecorationInputs in;
  for (int stereo : {2, 3, 8}) {
    in.stereo = stereo;
    size_t points = 0;
    // Points are summed rather than shapes, because a wavy bond is one polyline and a shape count
    // would not show its growth.
    for (const DecorationShape& s : shapes({0, 0}, far, in)) points += s.points.size();
    EXPECT_LE(points, size_t(kMaxBondPieces) * 10 + 1) << stereo;
  }
  in.stereo = 0;
  in.bond_type = 5;
  for (bool dashed : {false, true}) {
    in.dashed_contacts = dashed;
    EXPECT_LE(shapes({0, 0}, far, in).size(), size_t(kMaxBondPieces) + 1);
  }
  // The dashed second line of a mixed bond, and a bond to an atom at infinity.
  MoleculeGraph g;
  g.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0, 0);
  g.add_atom(6, 0, 0, 0, -1, 0, false, 3e37f, 0, 0);
  // Stereo code 13 is undecorated in the table above, so its dashes come from the mitred geometry,
  // which needs a cap of its own.
  g.add_bond(0, 1, 2, 0, 13);
  const ScreenMap map = [](float x, float y) { return bondgeom::Pt{x, y}; };
  std::vector<BondPolygon> polys;
  compute_mitered_bond_geometry(g, {}, {}, {}, map, [](int) { return false; }, BondLabels{}, 0, {}, polys);
  EXPECT_LE(polys.size(), size_t(2 * kMaxBondPieces));
  // Converting NaN or 1e300 to an int is undefined, so the count must be bounded first: NaN gives
  // the minimum of 2, 1e300 the maximum. The last argument takes 2.5 up to 3 when true and down to
  // 2 when false.
  EXPECT_EQ(bounded_piece_count(std::nan(""), 2, true), 2);
  EXPECT_EQ(bounded_piece_count(1e300, 2, true), kMaxBondPieces);
  EXPECT_EQ(bounded_piece_count(2.5, 2, true), 3);
  EXPECT_EQ(bounded_piece_count(2.5, 2, false), 2);
}

}  // namespace
}  // namespace quorvane
