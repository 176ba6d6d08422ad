// Helicene candidates and their helicity from drawings and from 3D coordinates.
#include "chem/helicene.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "chem/smiles_reader.h"
#include "chem/sssr.h"
#include "chem/stereo_descriptors.h"

namespace quorvane {
namespace {

// Fused benzene rings on the honeycomb lattice: ring k+1's centre lies one lattice
// step from ring k's, the step direction turning by 60 degrees times turns[k]
// (+1 anticlockwise, -1 clockwise, 0 straight on: a linear fusion). Coordinates
// are y-up model coordinates; the drawing stores y pointing down the page.
struct FusedRings {
  MoleculeGraph g;
  std::vector<std::array<double, 2>> centres;
  std::vector<std::vector<int32_t>> rings;

  explicit FusedRings(const std::vector<int>& turns, double x0 = 0.0, double mirror = 1.0) {
    std::map<std::pair<long, long>, int32_t> atoms;
    auto atom_at = [&](double x, double y) {
      const auto key = std::make_pair(std::lround(x * 1000), std::lround(y * 1000));
      const auto it = atoms.find(key);
      if (it != atoms.end()) return it->second;
      const int32_t a = g.add_atom(6, 0, 0, 0, -1, 0, true, float(mirror * x), float(-y));
      atoms[key] = a;
      return a;
    };
    double cx = x0, cy = 0, dir = 0;
    for (size_t k = 0; k <= turns.size(); ++k) {
      centres.push_back({cx, cy});
      std::vector<int32_t> ring;
      for (int i = 0; i < 6; ++i) {
        const double a = (30.0 + 60.0 * i) * M_PI / 180.0;
        ring.push_back(atom_at(cx + std::cos(a), cy + std::sin(a)));
      }
      for (int i = 0; i < 6; ++i) {
        const int32_t p = ring[size_t(i)], q = ring[size_t((i + 1) % 6)];
        if (g.bond_between(p, q) < 0) g.add_bond(p, q, 1, BT_AROMATIC, BS_NONE, true);
      }
      rings.push_back(ring);
      if (k == turns.size()) break;
      if (k > 0) dir += 60.0 * turns[k - 1];
      cx += std::sqrt(3.0) * std::cos(dir * M_PI / 180.0);
      cy += std::sqrt(3.0) * std::sin(dir * M_PI / 180.0);
    }
  }

  // Puts the bonds of one ring (0 = first, -1 = last) in front.
  void bring_forward(int which) {
    const auto& ring = which < 0 ? rings.back() : rings[size_t(which)];
    for (size_t i = 0; i < ring.size(); ++i)
      g.bonds[size_t(g.bond_between(ring[i], ring[(i + 1) % ring.size()]))].depth = 1;
  }
};

TEST(HeliceneTest, CandidatesNeedFiveAngularRingsTurningOneWay) {
  EXPECT_TRUE(find_helicene_candidates(FusedRings({1, 1}).g, 5).empty());
  EXPECT_TRUE(find_helicene_candidates(FusedRings({1, 1, 1}).g, 5).empty());  // [4]helicene
  const FusedRings five({1, 1, 1, 1});
  const auto found = find_helicene_candidates(five.g, 5);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].rings.size(), 5u);
  EXPECT_EQ(found[0].rim.size(), 6u);
  EXPECT_LT(found[0].rim.front(), found[0].rim.back());
  // The rim runs along the inner edge: consecutive rim atoms are bonded, its ends are not.
  for (size_t i = 1; i < found[0].rim.size(); ++i)
    EXPECT_TRUE(atoms_bonded(five.g, found[0].rim[i - 1], found[0].rim[i]));
  EXPECT_FALSE(atoms_bonded(five.g, found[0].rim.front(), found[0].rim.back()));
  // A linear (anthracene) fusion or alternating turns (picene) break the helix.
  EXPECT_TRUE(find_helicene_candidates(FusedRings({0, 1, 1, 1}).g, 5).empty());
  EXPECT_TRUE(find_helicene_candidates(FusedRings({1, -1, 1, -1}).g, 5).empty());
  // The same read from SMILES: [5]helicene and benzo[c]phenanthrene ([4]helicene).
  EXPECT_EQ(find_helicene_candidates(parse_smiles("c1ccc2c(c1)ccc1ccc3ccc4ccccc4c3c21"), 5).size(),
            1u);
  EXPECT_TRUE(find_helicene_candidates(parse_smiles("c1ccc2c(c1)ccc1ccc3ccccc3c21"), 5).empty());
  // Two separate helicenes give two candidates.
  MoleculeGraph two = FusedRings({1, 1, 1, 1}).g;
  MergeOptions shift;
  shift.dx = 20.0f;
  two.merge_from(FusedRings({-1, -1, -1, -1}).g, shift);
  EXPECT_EQ(find_helicene_candidates(two, 5).size(), 2u);
}

// Strips of fused rings, straight (an acene) or angular in turns both ways (no
// helix): only rings that share atoms are compared, and the walk along a
// strip costs its rings, so a strip four times as long costs about four times
// as much.
TEST(HeliceneTest, LongStripsAreSearchedInStepsThatGrowWithTheirRings) {
  for (const int turn : {0, 1}) {
    uint64_t steps[2];
    for (const int rings : {300, 1200}) {
      std::vector<int> turns(size_t(rings - 1), 0);
      for (size_t k = 0; k < turns.size(); ++k) turns[k] = k % 2 ? -turn : turn;
      const FusedRings strip(turns);
      const uint64_t before = helicene_search_steps();
      EXPECT_TRUE(find_helicene_candidates(strip.g, strip.rings, 5).empty()) << rings;
      steps[rings == 1200] = helicene_search_steps() - before;
    }
    EXPECT_GT(steps[0], 0u) << turn;
    EXPECT_LE(steps[1], 5 * steps[0]) << turn;
  }
}

TEST(HeliceneTest, ElementFromACandidate) {
  const FusedRings five({1, 1, 1, 1});
  const HeliceneCandidate c = find_helicene_candidates(five.g, 5).at(0);
  const StereoElement e = make_helical_element(c);
  EXPECT_EQ(e.kind, SE_HELICAL);
  EXPECT_EQ(e.end0, c.rim[1]);
  EXPECT_EQ(e.end1, c.rim[4]);
  EXPECT_EQ(std::vector<int32_t>({e.ref0, e.ref1, e.ref2, e.ref3}),
            std::vector<int32_t>(c.rim.begin() + 1, c.rim.begin() + 5));
  EXPECT_EQ(e.atoms.size(), 22u);
  EXPECT_TRUE(std::is_sorted(e.atoms.begin(), e.atoms.end()));
  EXPECT_EQ(find_helicene_for_element({c}, e), 0);
  StereoElement other = e;
  other.kind = SE_PLANAR;
  EXPECT_EQ(find_helicene_for_element({c}, other), -1);
  EXPECT_EQ(e.helical_label(), 'P');
  other = e;
  other.config = 2;
  EXPECT_EQ(other.helical_label(), 'M');
}

TEST(HeliceneTest, HelicityFromTheDrawing) {
  auto config = [](FusedRings f, int front) {
    if (front != 99) f.bring_forward(front);
    return helical_config_from_2d(f.g, find_helicene_candidates(f.g, 5).at(0));
  };
  // Turning anticlockwise with the last ring in front reads "P".
  EXPECT_EQ(config(FusedRings({1, 1, 1, 1}), -1), 1);
  EXPECT_EQ(config(FusedRings({1, 1, 1, 1}), 0), 2);
  EXPECT_EQ(config(FusedRings({1, 1, 1, 1}, 0.0, -1.0), -1), 2);  // mirrored left to right
  EXPECT_EQ(config(FusedRings({1, 1, 1, 1}), 99), 0);              // nothing in front

  FusedRings f({1, 1, 1, 1});
  f.bring_forward(-1);
  EXPECT_EQ(update_helicenes_from_drawing(f.g), 1);
  ASSERT_EQ(f.g.stereo_elements.size(), 1u);
  EXPECT_EQ(f.g.stereo_elements[0].config, 1);
  EXPECT_EQ(stereo_element_label(f.g, f.g.stereo_elements[0], true), 'P');
  EXPECT_EQ(update_helicenes_from_drawing(f.g), 0);
  for (int32_t b : f.g.bond_slots()) f.g.bonds[size_t(b)].depth = 0;
  f.bring_forward(0);
  EXPECT_EQ(update_helicenes_from_drawing(f.g), 1);
  EXPECT_EQ(f.g.stereo_elements[0].config, 2);
  // Equal depths decide nothing: the stored element keeps its configuration.
  for (int32_t b : f.g.bond_slots()) f.g.bonds[size_t(b)].depth = 0;
  EXPECT_EQ(update_helicenes_from_drawing(f.g), 0);
  EXPECT_EQ(f.g.stereo_elements[0].config, 2);
}

TEST(HeliceneTest, HelicityFromCoordinates) {
  // Lift the drawing into a helix: height grows with the angle around the centre
  // of the coil, anticlockwise, so the last ring comes towards the viewer.
  auto lift = [](FusedRings& f, double pitch) {
    // The coil winds around the lattice point next to the first two ring centres.
    const double cx = f.centres[0][0] + std::sqrt(3.0) / 2, cy = f.centres[0][1] + 1.5;
    const double a0 = std::atan2(f.centres[0][1] - cy, f.centres[0][0] - cx);
    for (int32_t a : f.g.atom_slots()) {
      AtomRecord& r = f.g.atoms[size_t(a)];
      const double y = -double(r.y);
      double t = std::atan2(y - cy, r.x - cx) - a0;
      // Cut the angle in the gap between the two terminal rings.
      while (t < -M_PI / 3) t += 2 * M_PI;
      while (t >= 5 * M_PI / 3) t -= 2 * M_PI;
      r.y = float(y);  // 3D coordinates are y-up
      r.z = float(pitch * t);
    }
  };
  FusedRings right({1, 1, 1, 1});
  lift(right, 0.5);
  const HeliceneCandidate c = find_helicene_candidates(right.g, 5).at(0);
  EXPECT_EQ(helical_config_from_3d(right.g, c), 1);
  perceive_helicenes_from_3d(right.g, sssr_in_any_order(right.g, true));
  ASSERT_EQ(right.g.stereo_elements.size(), 1u);
  EXPECT_EQ(right.g.stereo_elements[0].config, 1);
  perceive_helicenes_from_3d(right.g, sssr_in_any_order(right.g, true));  // already stored
  EXPECT_EQ(right.g.stereo_elements.size(), 1u);

  FusedRings left({1, 1, 1, 1});
  lift(left, -0.5);
  EXPECT_EQ(helical_config_from_3d(left.g, find_helicene_candidates(left.g, 5).at(0)), 2);
  // Flat, or a reference without coordinates: undecided.
  FusedRings flat({1, 1, 1, 1});
  lift(flat, 0.0);
  EXPECT_EQ(helical_config_from_3d(flat.g, find_helicene_candidates(flat.g, 5).at(0)), 0);
  right.g.atoms[size_t(c.rim[2])].z = kNoCoord;
  EXPECT_EQ(helical_config_from_3d(right.g, c), 0);
}

}  // namespace
}  // namespace quorvane
