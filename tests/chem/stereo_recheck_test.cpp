// Stored parities brought back in line with the drawing after edits, and the hash
// that lets callers skip the re-check.
#include "chem/stereo_recheck.h"

#include <gtest/gtest.h>

#include "support/drawn_structure.h"

namespace quorvane {
namespace {

using quorvane::testing::DrawnStructure;

// A carbon at the origin with four drawn neighbours (F, Cl, Br, C); the first bond
// carries the mark, narrow end at the centre.
struct WedgedCentre {
  DrawnStructure d;
  int c = -1;
  std::vector<int> n, b;
  explicit WedgedCentre(uint8_t mark, int neighbours = 4) {
    const double at[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const int elems[4] = {9, 17, 35, 6};
    c = d.atom(6, 0, 0);
    for (int i = 0; i < neighbours; ++i) {
      n.push_back(d.atom(elems[i], at[i][0], at[i][1]));
      b.push_back(d.bond(c, n.back(), 1, i == 0 ? mark : uint8_t(BS_NONE)));
    }
  }
};

bool has_change(const std::vector<StereoChange>& report, int atom, uint8_t kind) {
  for (const StereoChange& s : report)
    if (s.atom == atom && s.kind == kind) return true;
  return false;
}

TEST(StereoRecheckTest, WithoutStereoBondsNothingIsChecked) {
  WedgedCentre w(BS_NONE);
  MoleculeGraph& g = w.d.g;
  g.atoms[size_t(w.c)].chirality = 1;
  g.set_reference_order(w.c, w.n);
  EXPECT_FALSE(has_stereo_bonds(g));
  std::vector<StereoChange> report;
  EXPECT_EQ(recheck_stereo(g, &report), 0);
  EXPECT_TRUE(report.empty());
  EXPECT_TRUE(preview_stereo_recheck(g).empty());
  EXPECT_EQ(g.atoms[size_t(w.c)].chirality, 1);
}

TEST(StereoRecheckTest, ReportKinds) {
  // A new wedge at a centre without a parity: gained.
  WedgedCentre w(BS_WEDGE);
  MoleculeGraph& g = w.d.g;
  const std::vector<StereoChange> preview = preview_stereo_recheck(g);
  EXPECT_TRUE(has_change(preview, w.c, 0));
  EXPECT_EQ(g.atoms[size_t(w.c)].chirality, 0);  // the preview changes nothing
  std::vector<StereoChange> report;
  EXPECT_EQ(recheck_stereo(g, &report), 1);
  EXPECT_TRUE(has_change(report, w.c, 0));
  const uint8_t parity = g.atoms[size_t(w.c)].chirality;
  ASSERT_NE(parity, 0);
  EXPECT_EQ(recheck_stereo(g, nullptr), 0);

  // Two substituents swap places in the drawing: inverted, stereo group kept.
  g.set_stereo_group(w.c, pack_stereo_group(1, 3));
  std::swap(g.atoms[size_t(w.n[1])].x, g.atoms[size_t(w.n[3])].x);
  report.clear();
  EXPECT_EQ(recheck_stereo(g, &report), 1);
  EXPECT_TRUE(has_change(report, w.c, 1));
  EXPECT_EQ(g.atoms[size_t(w.c)].chirality, 3 - parity);
  EXPECT_EQ(g.stereo_group(w.c), pack_stereo_group(1, 3));

  // The only wedge removed: the stored parity stays; a wavy bond instead: lost.
  w.d.set_mark(w.b[0], BS_NONE);
  EXPECT_EQ(recheck_stereo(g, nullptr), 0);
  EXPECT_EQ(g.atoms[size_t(w.c)].chirality, 3 - parity);
  w.d.set_mark(w.b[0], BS_WAVY);
  report.clear();
  EXPECT_EQ(recheck_stereo(g, &report), 1);
  EXPECT_TRUE(has_change(report, w.c, 3));
  EXPECT_EQ(g.atoms[size_t(w.c)].chirality, 0);
}

TEST(StereoRecheckTest, NewNeighbourReplacesTheReferenceOrder) {
  WedgedCentre w(BS_WEDGE, 3);
  MoleculeGraph& g = w.d.g;
  ASSERT_EQ(recheck_stereo(g, nullptr), 1);
  ASSERT_EQ(g.reference_order(w.c).size(), 3u);
  g.set_stereo_group(w.c, pack_stereo_group(2, 1));
  const int extra = w.d.atom(6, -1, 0);
  w.d.bond(w.c, extra);
  std::vector<StereoChange> report;
  EXPECT_EQ(recheck_stereo(g, &report), 1);
  EXPECT_TRUE(has_change(report, w.c, 2));
  EXPECT_EQ(g.reference_order(w.c).size(), 4u);
  EXPECT_EQ(g.stereo_group(w.c), pack_stereo_group(2, 1));
}

TEST(StereoRecheckTest, GeometryHash) {
  EXPECT_EQ(stereo_geometry_hash(MoleculeGraph{}), 0x14650fb0739d0383ULL);
  WedgedCentre w(BS_WEDGE);
  MoleculeGraph& g = w.d.g;
  const uint64_t h = stereo_geometry_hash(g);
  EXPECT_EQ(stereo_geometry_hash(g), h);
  g.atoms[size_t(w.n[2])].x += 1e-3f;
  const uint64_t moved = stereo_geometry_hash(g);
  EXPECT_NE(moved, h);
  w.d.set_mark(w.b[0], BS_HASH);
  EXPECT_NE(stereo_geometry_hash(g), moved);
  // Display records do not enter it.
  const uint64_t before = stereo_geometry_hash(g);
  g.atoms[size_t(w.c)].color = 0xff0000;
  g.atom_numbers[w.c] = "1";
  EXPECT_EQ(stereo_geometry_hash(g), before);
}

}  // namespace
}  // namespace quorvane
