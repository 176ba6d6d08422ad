/*
 * Draws molecules as shaded spheres and sticks into a flat list of scene items and checks the list
 * by index. Its order is the painting order, back to front, so the indices hold only while the
 * number of bands per stick and discs per atom stay as they are. Atom positions pass through a
 * caller's projection, but sizes come from the separate scale argument, 30 throughout.
 */
#include "export/model3d_scene.h"

#include <gtest/gtest.h>

#include <cmath>


using namespace quorvane;

namespace {

// Atoms are element, x, y, z. Bonds are two atom indices and a kind: 4 means aromatic, stored with
// order 1, while other kinds are the order itself. The bond type is then kind - 1, which relies on
// the BT_ values following the order.
MoleculeGraph placed(std::initializer_list<std::array<float, 4>> atoms, std::initializer_list<std::array<int, 3>> bonds) {
  MoleculeGraph g;
  for (const auto& a : atoms) g.add_atom(int16_t(a[0]), 0, 0, 0, -1, 0, false, a[1], a[2], a[3]);
  for (const auto& b : bonds)
    g.add_bond(b[0], b[1], uint8_t(b[2] == 4 ? 1 : b[2]), uint8_t(b[2] == 4 ? BT_AROMATIC : b[2] - 1));
  return g;
}

const auto identity = [](float x, float y) { return VecPt{x, y}; };

size_t count(const VectorScene& s, uint32_t kind) {
  size_t n = 0;
  for (const SceneItem& it : s.items) n += it.kind == kind;
  return n;
}

MoleculeGraph benzene(bool aromatic) {
  MoleculeGraph g;
  for (int i = 0; i < 6; ++i)
    g.add_atom(6, 0, 0, 0, -1, 0, aromatic, float(1.4 * std::cos(i * M_PI / 3)), float(1.4 * std::sin(i * M_PI / 3)), 0.0f);
  for (int i = 0; i < 6; ++i) {
    if (aromatic) g.add_bond(i, (i + 1) % 6, 1, BT_AROMATIC, 0, true);
    else g.add_bond(i, (i + 1) % 6, uint8_t(i % 2 ? 1 : 2), uint8_t(i % 2 ? BT_SINGLE : BT_DOUBLE));
  }
  return g;
}

}  // namespace

TEST(Model3dScene, SpheresSticksAndTheirSizes) {
  VectorScene s;
  const MoleculeGraph ethene = placed({{6, 0, 0, 0}, {6, 1.33f, 0, 0}}, {{0, 1, 2}});
  ASSERT_TRUE(draw_3d_model(s, ethene, 1, identity, 30.0f, true));
  // Four bond halves of three bands each, then two spheres of thirteen discs.
  EXPECT_EQ(count(s, kScenePolygon), 12u);
  EXPECT_EQ(count(s, kSceneCircle), 26u);
  ASSERT_EQ(s.items.back().kind, uint32_t(kSceneCircle));
  // The twelve stick bands come first, so item 12 is the rim of the first sphere, with 0.27 * 30 =
  // 8.1 for carbon, and item 13 is its body.
  const SceneItem& rim = s.items[12];
  EXPECT_FLOAT_EQ(rim.radius, 8.1f);
  EXPECT_FLOAT_EQ(s.items[13].radius, 7.5f);
  // The outer band of a stick of radius 0.62 R = 1.395 at offset 1.1 x 1.395.
  float widest = 0;
  // The bond runs along x, so the y extent of a band is its width.
  for (size_t i = 0; i < 3; ++i) {
    float lo = 1e9f, hi = -1e9f;
    for (const VecPt& p : s.items[i].points) {
      lo = std::min(lo, p.y);
      hi = std::max(hi, p.y);
    }
    widest = std::max(widest, hi - lo);
  }
  EXPECT_NEAR(widest, 2 * 1.395f, 1e-3);

  VectorScene tubes;
  ASSERT_TRUE(draw_3d_model(tubes, ethene, 2, identity, 30.0f, true));
  // One stick of two halves with three bands: in this mode a double bond is not split in two.
  EXPECT_EQ(count(tubes, kScenePolygon), 6u);

  // Hydrogen's radius is clamped up to 0.55 of carbon's.
  VectorScene h;
  ASSERT_TRUE(draw_3d_model(h, placed({{1, 0, 0, 0}}, {}), 1, identity, 30.0f, true));
  EXPECT_FLOAT_EQ(h.items[0].radius, 0.55f * 0.27f * 30.0f);

  VectorScene none;
  EXPECT_FALSE(draw_3d_model(none, ethene, 0, identity, 30.0f, true));
  EXPECT_FALSE(draw_3d_model(none, MoleculeGraph{}, 1, identity, 30.0f, true));
  // A refused call must leave the scene untouched.
  EXPECT_TRUE(none.items.empty());
}

TEST(Model3dScene, AromaticDashesInsideTheRingAndPaintingOrder) {
  VectorScene s;
  const auto scaled = [](float x, float y) { return VecPt{30 * x, 30 * y}; };
  ASSERT_TRUE(draw_3d_model(s, benzene(true), 1, scaled, 30.0f, true));
  ASSERT_EQ(count(s, kSceneLine), 6u);
  // A flat ring: the dash lines (furthest back) come first, then bond halves, then atoms.
  for (size_t i = 0; i < 6; ++i) {
    ASSERT_EQ(s.items[i].kind, uint32_t(kSceneLine));
    const VecPt mid = (s.items[i].points[0] + s.items[i].points[1]) * 0.5f;
    // 30 * 1.4 * cos 30 degrees = 36.4 is the distance from the centre to the middle of a ring
    // side.
    EXPECT_LT(length(mid), 30 * 1.4f * std::cos(float(M_PI) / 6)) << "dash " << i << " outside the ring";
    EXPECT_GT(s.items[i].dash, 0.0f);
    EXPECT_FALSE(s.items[i].round_cap);
  }
  EXPECT_EQ(s.items[6].kind, uint32_t(kScenePolygon));
  EXPECT_EQ(s.items.back().kind, uint32_t(kSceneCircle));
  // No depth cue on a flat structure: every carbon body has the element colour.
  EXPECT_EQ(s.items[6 + 36 + 1].fill, "#6E6E6E");

  VectorScene kekule;
  ASSERT_TRUE(draw_3d_model(kekule, benzene(false), 1, scaled, 30.0f, true));
  EXPECT_EQ(count(kekule, kSceneLine), 0u);
  // Three pairs of a double and a single bond, two halves for either, with six bands for the
  // double and three for the single: 54.
  EXPECT_EQ(count(kekule, kScenePolygon), 3u * 2u * (3u * 2u + 3u));
}

TEST(Model3dScene, DepthCueLightensTheFarSide) {
  VectorScene s;
  const MoleculeGraph g = placed({{6, 0, 0, -1}, {6, 3, 0, 1}}, {});
  ASSERT_TRUE(draw_3d_model(s, g, 1, identity, 30.0f, true));
  // The far atom first, its body mixed 38 % toward white.
  EXPECT_EQ(s.items[1].fill, "#A5A5A5");
  // Thirteen discs of the far atom come first, so item 14 is the near atom's body. Larger z is
  // nearer. The far colour is 110 + 0.38 * (255 - 110) = 165, or A5 in hex.
  EXPECT_EQ(s.items[14].fill, "#6E6E6E");
  VectorScene plain;
  ASSERT_TRUE(draw_3d_model(plain, g, 1, identity, 30.0f, false));
  EXPECT_EQ(plain.items[1].fill, "#6E6E6E");
}
