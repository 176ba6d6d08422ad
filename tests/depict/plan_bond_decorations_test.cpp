// The decorated bonds of a structure plan (wedge, hash, wavy, dotted, bold,
// crossed double, hollow wedge, dative and hydrogen bond): what each draws between
// two unlabelled atoms one bond apart (40 drawing units), and that huge ones stay
// a bounded number of pieces.
#include <gtest/gtest.h>

#include <cmath>

#include "chem/ring_cache.h"
#include "depict/bond_strokes.h"
#include "depict/mitered_bonds.h"
#include "depict/structure_plan.h"
#include "depict/structure_scene.h"
#include "support/structure_fixtures.h"

namespace quorvane {
namespace {

// The shapes the plan draws for the one bond from (0, 0) to (length, 0) graph units.
std::vector<SceneItem> bond_shapes(int stereo, int bond_type, float length = 1, const Style& style = Style{}) {
  MoleculeGraph g;
  testing::add_fixture_atom(g, "C", 0, 0);
  testing::add_fixture_atom(g, "C", length, 0);
  g.add_bond(0, 1, 1, uint8_t(bond_type), uint8_t(stereo));
  RingCache rings;
  update_ring_cache(g, rings);
  PlanOptions options;
  options.graph_origin = true;
  const StructurePlan plan = build_structure_plan(g, rings, style, {}, {}, options);
  std::vector<SceneItem> out;
  for (size_t i = 0; i < plan.shapes.size(); ++i)
    if (plan.tags[i].part == PlanPart::kBond && plan.tags[i].bond == 0) out.push_back(plan.shapes[i]);
  return out;
}

int count(const std::vector<SceneItem>& shapes, uint32_t kind) {
  int n = 0;
  for (const SceneItem& s : shapes) n += s.kind == kind;
  return n;
}

float widest(const SceneItem& s) {
  float y = 0;
  for (VecPt p : s.points) y = std::max(y, std::fabs(p.y));
  return y;
}

// Style defaults: bond width w 2, wedge width W 6, inner bond gap 6.
TEST(PlanBondDecorations, EachKindDrawsItsShapes) {
  const struct {
    int stereo, type;
    int polygons, lines, circles;
  } table[] = {
      {0, 0, 1, 0, 0},  {4, 0, 1, 0, 0},   {7, 0, 1, 0, 0},                     // plain strokes
      {12, 0, 4, 0, 0},                                                      // the mixed mark's dashes
      {1, 0, 1, 0, 0},                                                       // wedge
      {11, 0, 1, 0, 0},                                                      // hollow wedge
      {9, 0, 0, 1, 0},                                                       // bold
      {10, 0, 0, 2, 0},                                                      // crossed double
      {8, 0, 0, 0, 7},                                                       // dotted: 40 / 6 dots apart
      {0, 4, 1, 1, 0},                                                       // dative: shaft and head
      {0, 5, 0, 1, 0},                                                       // hydrogen bond
  };
  for (const auto& c : table) {
    const std::vector<SceneItem> s = bond_shapes(c.stereo, c.type);
    EXPECT_EQ(count(s, kScenePolygon), c.polygons) << c.stereo << " " << c.type;
    EXPECT_EQ(count(s, kSceneLine), c.lines) << c.stereo << " " << c.type;
    EXPECT_EQ(count(s, kSceneCircle), c.circles) << c.stereo << " " << c.type;
  }
  // A dotted bond has three dots however short.
  EXPECT_EQ(count(bond_shapes(8, 0, 0.2f), kSceneCircle), 3);
}

TEST(PlanBondDecorations, WedgesHashesBoldCrossedAndDativeHeads) {
  const auto wedge = bond_shapes(1, 0);
  ASSERT_EQ(wedge.size(), 1u);
  EXPECT_FLOAT_EQ(widest(wedge[0]), 3);  // half the wedge width
  EXPECT_FALSE(wedge[0].fill.empty());
  const auto hollow = bond_shapes(11, 0);
  ASSERT_EQ(hollow.size(), 1u);
  EXPECT_TRUE(hollow[0].fill.empty());
  EXPECT_FLOAT_EQ(hollow[0].stroke_width, 1.6f);  // 0.8 w
  // Hashes every 0.83 W along the bond, more on a longer one.
  const int hashes = count(bond_shapes(2, 0), kScenePolygon);
  EXPECT_EQ(hashes, int(std::floor(40 / (0.83f * 6))) - 1);
  EXPECT_GT(count(bond_shapes(2, 0, 2), kScenePolygon), hashes);
  const auto bold = bond_shapes(9, 0);
  EXPECT_FLOAT_EQ(bold[0].stroke_width, 6);  // the wedge's width
  // The crossed lines run from one side to the other, half the inner gap away.
  const auto crossed = bond_shapes(10, 0);
  ASSERT_EQ(crossed.size(), 2u);
  EXPECT_FLOAT_EQ(crossed[0].points[0].y, 3);
  EXPECT_FLOAT_EQ(crossed[0].points[1].y, -3);
  // The dative's head at the second atom, 2.6 w long; its shaft dotted up to it.
  const auto dative = bond_shapes(0, 4);
  for (const SceneItem& s : dative) {
    if (s.kind == kScenePolygon) {
      EXPECT_FLOAT_EQ(s.points[0].x, 40);
      EXPECT_FLOAT_EQ(s.points[1].x, 40 - 5.2f);
    } else {
      EXPECT_FLOAT_EQ(s.points[1].x, 40 - 5.2f);
      EXPECT_TRUE(s.round_cap);
    }
  }
  // Dashed contacts: dashes of twice 1.6 w.
  Style dashed;
  dashed.noncovalent_dashed = true;
  const auto contact = bond_shapes(0, 5, 1, dashed);
  ASSERT_EQ(contact.size(), 1u);
  EXPECT_FLOAT_EQ(contact[0].dash, 6.4f);
  EXPECT_FALSE(contact[0].round_cap);
  // The wavy line ends on the second atom.
  const auto wavy = bond_shapes(3, 0);
  ASSERT_FALSE(wavy.empty());
  float last = 0;
  for (const SceneItem& s : wavy)
    if (s.kind == kSceneLine) last = std::max(last, s.points[1].x);
  EXPECT_FLOAT_EQ(last, 40);
}

TEST(PlanBondDecorations, HugeBondsAreCutIntoABoundedNumberOfPieces) {
  // At most ten points a piece (a wavy line's), each a line and a disc.
  for (int stereo : {2, 3, 8})
    EXPECT_LE(bond_shapes(stereo, 0, 1e36f).size(), 2 * (size_t(kMaxBondPieces) * 10 + 1)) << stereo;
  // The dashed second line of a mixed bond, and a bond to an atom at infinity.
  MoleculeGraph g;
  g.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0, 0);
  g.add_atom(6, 0, 0, 0, -1, 0, false, 3e37f, 0, 0);
  g.add_bond(0, 1, 2, 0, 13);
  const ScreenMap map = [](float x, float y) { return bondgeom::Pt{x, y}; };
  std::vector<BondPolygon> polys;
  compute_mitered_bond_geometry(g, {}, {}, {}, map, [](int) { return false; }, BondLabels{}, 0, {}, polys);
  EXPECT_LE(polys.size(), size_t(2 * kMaxBondPieces));
  EXPECT_EQ(bounded_piece_count(std::nan(""), 2, true), 2);
  EXPECT_EQ(bounded_piece_count(1e300, 2, true), kMaxBondPieces);
  EXPECT_EQ(bounded_piece_count(2.5, 2, true), 3);
  EXPECT_EQ(bounded_piece_count(2.5, 2, false), 2);
}

}  // namespace
}  // namespace quorvane
