#include "core/stereo_from_3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/graph.h"
#include "support/drawn_structure.h"

using namespace quorvane;
using quorvane::testing::DrawnStructure;

namespace {

// Ideal tetrahedron around the origin: one neighbour on +z, three below at
// 0, 120 and 240 degrees. Seen from the top neighbour the other three run
// anticlockwise, so the order (top, 0, 120, 240) has a negative volume (parity 2).
const Vec3 kTop = {0, 0, 1};
const Vec3 kLow[3] = {{0.943, 0, -0.333}, {-0.471, 0.816, -0.333}, {-0.471, -0.816, -0.333}};

struct Centre3d {
  DrawnStructure d;
  int c;
  std::vector<int> n;
  // elems: neighbours in bond order; the first goes on top unless three are given.
  explicit Centre3d(const std::vector<int>& elems) {
    c = d.atom(6, 0, 0, 0);
    const size_t k = elems.size();
    for (size_t i = 0; i < k; ++i) {
      const Vec3 p = k == 4 ? (i == 0 ? kTop : kLow[i - 1]) : kLow[i];
      n.push_back(d.atom(elems[i], p[0], p[1], p[2]));
      d.bond(c, n.back());
    }
  }
};

std::vector<int32_t> ids_of(const MoleculeGraph& g) {
  std::vector<int32_t> ids;
  for (int32_t a : g.atom_slots()) ids.push_back(a);
  return ids;
}
std::vector<Vec3> positions_of(const MoleculeGraph& g) {
  std::vector<Vec3> p;
  for (int32_t a : g.atom_slots())
    p.push_back({g.atoms[size_t(a)].x, g.atoms[size_t(a)].y, g.atoms[size_t(a)].z});
  return p;
}

}  // namespace

TEST(StereoFrom3dTest, GeometryHelpers) {
  EXPECT_EQ(unit_or_zero({0, 0, 1e-13}), (Vec3{0, 0, 0}));
  const Vec3 u = unit_or_zero({3, 0, 4});
  EXPECT_NEAR(u[0], 0.6, 1e-12);
  EXPECT_NEAR(u[2], 0.8, 1e-12);
  // Opposite the three given bonds, at the given length.
  const Vec3 h = implicit_fourth_position({0, 0, 0}, kLow[0], kLow[1], kLow[2], 1.09);
  EXPECT_NEAR(h[0], 0, 1e-3);
  EXPECT_NEAR(h[1], 0, 1e-3);
  EXPECT_NEAR(h[2], 1.09, 1e-3);
  // Planar at 120 degrees: on the normal of the first two bonds.
  const double r3 = std::sqrt(3.0) / 2;
  const Vec3 f = implicit_fourth_position({0, 0, 0}, {1, 0, 0}, {-0.5, r3, 0}, {-0.5, -r3, 0}, 2);
  EXPECT_NEAR(f[2], 2, 1e-9);
  // Fully degenerate: straight up from the centre.
  const Vec3 z = implicit_fourth_position({1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, 1);
  EXPECT_EQ(z, (Vec3{1, 1, 2}));
}

TEST(StereoFrom3dTest, CentreAndItsMirrorImage) {
  // Bromochlorofluoromethane with explicit hydrogen: four different neighbours.
  Centre3d m({35, 17, 9, 1});
  m.d.g.perceive_stereo_from_3d();
  EXPECT_EQ(m.d.g.atoms[size_t(m.c)].chirality, 2);
  EXPECT_EQ(m.d.g.reference_order(m.c), m.n);
  const double v = m.d.g.reference_signed_volume(ids_of(m.d.g), positions_of(m.d.g), m.c);
  EXPECT_LT(v, 0);

  Centre3d mirror({35, 17, 9, 1});
  mirror.d.mirror_z();
  mirror.d.g.perceive_stereo_from_3d();
  EXPECT_EQ(mirror.d.g.atoms[size_t(mirror.c)].chirality, 1);
}

TEST(StereoFrom3dTest, ThreeHeavyNeighboursUseTheImplicitHydrogen) {
  // CHFClBr with the hydrogen implicit: it is placed 1.09 above the centre, so the
  // order (F, H, Cl, Br) reads as (H, F, Cl, Br) with one swap: parity 1.
  Centre3d m({9, 17, 35});
  m.d.g.perceive_stereo_from_3d();
  EXPECT_EQ(m.d.g.atoms[size_t(m.c)].chirality, 1);
  const std::vector<int32_t> ids = ids_of(m.d.g);
  const std::vector<Vec3> pos = positions_of(m.d.g);
  EXPECT_GT(m.d.g.reference_signed_volume(ids, pos, m.c), 0);
  // With the centre standing in for the hydrogen the sign is the same.
  EXPECT_GT(m.d.g.reference_volume_with_centre(ids, pos, m.c), 0);
  // A missing position gives 0.
  std::vector<Vec3> part(pos.begin(), pos.begin() + 2);
  EXPECT_EQ(m.d.g.reference_volume_with_centre(ids, part, m.c), 0.0);
  EXPECT_EQ(m.d.g.reference_signed_volume(ids, part, m.c), 0.0);
}

TEST(StereoFrom3dTest, CentresThatGetNothing) {
  // Flat: every atom at one z value, volume 0; the trial order is erased again.
  {
    DrawnStructure d;
    const int c = d.atom(6, 0, 0, 0.5);
    const double at[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const int elems[4] = {35, 17, 9, 1};
    for (int i = 0; i < 4; ++i) d.bond(c, d.atom(elems[i], at[i][0], at[i][1], 0.5));
    d.g.perceive_stereo_from_3d();
    EXPECT_EQ(d.g.atoms[size_t(c)].chirality, 0);
    EXPECT_TRUE(d.g.reference_order(c).empty());
  }
  // Two methyl groups alike.
  {
    Centre3d m({6, 6, 9, 1});
    m.d.g.perceive_stereo_from_3d();
    EXPECT_EQ(m.d.g.atoms[size_t(m.c)].chirality, 0);
  }
  // A nitrogen with three neighbours is left to the wedged-centre step.
  {
    Centre3d m({6, 6, 8});
    m.d.g.atoms[size_t(m.c)].elem = 7;
    const int extra = m.d.atom(6, 0.943 * 2, 0, -0.7);
    m.d.bond(m.n[0], extra);  // the neighbours now differ
    MoleculeGraph plain = m.d.g;
    plain.perceive_stereo_from_3d();
    EXPECT_EQ(plain.atoms[size_t(m.c)].chirality, 0);
    m.d.g.bonds[0].stereo = BS_HASH;  // the mark's direction does not matter
    m.d.g.perceive_stereo_from_3d();
    EXPECT_NE(m.d.g.atoms[size_t(m.c)].chirality, 0);
    EXPECT_EQ(m.d.g.reference_order(m.c), m.n);
  }
  // Missing z coordinates.
  {
    Centre3d m({35, 17, 9, 1});
    m.d.g.atoms[size_t(m.n[2])].z = kNoCoord;
    m.d.g.perceive_stereo_from_3d();
    EXPECT_EQ(m.d.g.atoms[size_t(m.c)].chirality, 0);
    EXPECT_TRUE(m.d.g.reference_order(m.c).empty());
  }
  // An atom that already has a parity is not touched.
  {
    Centre3d m({35, 17, 9, 1});
    m.d.g.atoms[size_t(m.c)].chirality = 1;
    m.d.g.perceive_stereo_from_3d();
    EXPECT_EQ(m.d.g.atoms[size_t(m.c)].chirality, 1);
    EXPECT_TRUE(m.d.g.reference_order(m.c).empty());
  }
}

// Nitrogen and phosphorus centres need four neighbours: pyramidal amines and
// phosphines (with or without a proton, the proton implicit) give nothing, their
// quaternary ions a parity. The neighbours are methyl, ethyl, propyl and butyl,
// so they always differ.
TEST(StereoFrom3dTest, NitrogenAndPhosphorusNeedFourNeighbours) {
  const struct {
    int elem, charge, neighbours;
    bool centre;
  } cases[] = {
      {7, 0, 3, false},  // tertiary amine
      {15, 0, 3, false}, // tertiary phosphine
      {7, 1, 3, false},  // protonated amine: three neighbours and an implicit hydrogen
      {15, 1, 3, false}, // protonated phosphine
      {7, 1, 4, true},   // quaternary ammonium
      {15, 1, 4, true},  // phosphonium
  };
  for (const auto& c : cases) {
    Centre3d m(std::vector<int>(size_t(c.neighbours), 6));
    m.d.g.atoms[size_t(m.c)].elem = int16_t(c.elem);
    m.d.g.atoms[size_t(m.c)].charge = int8_t(c.charge);
    for (size_t i = 0; i < m.n.size(); ++i) {  // a chain of i more carbons, outward
      const AtomRecord first = m.d.g.atoms[size_t(m.n[i])];
      int last = m.n[i];
      for (size_t k = 1; k <= i; ++k) {
        const double f = 1.0 + double(k);
        const int next = m.d.atom(6, first.x * f, first.y * f, first.z * f + 0.3 * double(k));
        m.d.bond(last, next);
        last = next;
      }
    }
    for (bool mirrored : {false, true}) {
      MoleculeGraph g = m.d.g;
      if (mirrored)
        for (int32_t a : g.atom_slots()) g.atoms[size_t(a)].z = -g.atoms[size_t(a)].z;
      g.perceive_stereo_from_3d();
      const uint8_t parity = g.atoms[size_t(m.c)].chirality;
      EXPECT_EQ(parity != 0, c.centre) << "element " << c.elem << " charge " << c.charge << " with "
                                       << c.neighbours << " neighbours";
      if (c.centre) EXPECT_EQ(parity, mirrored ? 1 : 2) << "element " << c.elem;
      if (!c.centre) EXPECT_TRUE(g.reference_order(m.c).empty());
    }
  }
}

namespace {

// A 3D biaryl: ring a in the xy plane with a0 at the origin and a1 at +y; ring b
// beyond b0 = (1.5, 0, 0), its plane turned by `twist` degrees about the x axis,
// b1 at the (-y) side before turning. Torsion a1-a0-b0-b1 = 180 - twist.
struct Biaryl3d {
  DrawnStructure d;
  std::vector<int> a, b;
  int axis;
  explicit Biaryl3d(double twist) {
    const double t = twist * M_PI / 180;
    a = d.hexagon_3d({-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0);
    b = d.hexagon_3d({2.5, 0, 0}, {1, 0, 0}, {0, std::cos(t), std::sin(t)}, 180);
    axis = d.bond(a[0], b[0]);
  }
};

}  // namespace

TEST(StereoFrom3dTest, AxisConfigurationFromTheTorsion) {
  struct Case {
    double twist;
    bool wedge;
    int config;  // 0: nothing stored
  };
  // b1 starts at angle 240 of its ring: (y, z) = (-0.866 cos t, -0.866 sin t).
  // Twist 60: b1 at -120 degrees from +y about +x, torsion -120, config 2.
  const Case cases[] = {
      {60, true, 2}, {-60, true, 1}, {120, true, 2}, {60, false, 0}, {2, true, 0}, {-2, true, 0},
  };
  for (const Case& k : cases) {
    Biaryl3d bi(k.twist);
    if (k.wedge) {
      // The wedge is drawn as a hash toward a1: the geometry decides, not the mark.
      const int w = bi.d.g.bond_between(bi.a[0], bi.a[1]);
      bi.d.set_mark(w, BS_HASH);
    }
    bi.d.g.perceive_stereo_from_3d();
    if (k.config == 0) {
      EXPECT_TRUE(bi.d.g.stereo_elements.empty()) << k.twist;
      continue;
    }
    ASSERT_EQ(bi.d.g.stereo_elements.size(), 1u) << k.twist;
    EXPECT_EQ(bi.d.g.stereo_elements[0].config, k.config) << k.twist;
    EXPECT_EQ(bi.d.g.stereo_elements[0].end0, bi.a[0]);
  }
}

TEST(StereoFrom3dTest, AlleneFromCoordinates) {
  // m0-e0=c=e1-m1 with the two end planes at right angles.
  auto build = [](double z_sign, int m1_elem) {
    DrawnStructure d;
    const int m0 = d.atom(6, -1.5, 0, 0.866 * z_sign), e0 = d.atom(6, -1, 0, 0);
    const int c = d.atom(6, 0, 0, 0), e1 = d.atom(6, 1, 0, 0);
    const int m1 = d.atom(m1_elem, 1.5, -0.866, 0);
    d.bond(e0, m0);
    d.bond(e0, c, 2);
    d.bond(c, e1, 2);
    d.bond(e1, m1);
    d.g.perceive_stereo_from_3d();
    return d;
  };
  DrawnStructure up = build(1, 6);
  ASSERT_EQ(up.g.stereo_elements.size(), 1u);
  EXPECT_EQ(up.g.stereo_elements[0].config, 2);  // V = -9 by hand
  DrawnStructure down = build(-1, 6);
  ASSERT_EQ(down.g.stereo_elements.size(), 1u);
  EXPECT_EQ(down.g.stereo_elements[0].config, 1);
  // An end with two equal substituents gets nothing.
  DrawnStructure sym = [] {
    DrawnStructure d;
    const int e0 = d.atom(6, -1, 0, 0), c = d.atom(6, 0, 0, 0), e1 = d.atom(6, 1, 0, 0);
    d.bond(e0, d.atom(6, -1.5, 0, 0.866));
    d.bond(e0, d.atom(6, -1.5, 0, -0.866));
    d.bond(e0, c, 2);
    d.bond(c, e1, 2);
    d.bond(e1, d.atom(6, 1.5, -0.866, 0));
    d.g.perceive_stereo_from_3d();
    return d;
  }();
  EXPECT_TRUE(sym.g.stereo_elements.empty());
}
