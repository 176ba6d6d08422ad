#include "core/stereo_candidates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "core/graph.h"
#include "support/drawn_structure.h"

using namespace quorvane;
using quorvane::testing::Biaryl;
using quorvane::testing::DrawnStructure;

namespace {

// Penta-2,3-diene drawn in a line: m0-e0=c=e1-m1, each end with one hydrogen.
struct Allene {
  DrawnStructure d;
  int m0, e0, c, e1, m1;
  Allene() {
    m0 = d.atom(6, -1.5, -0.866);
    e0 = d.atom(6, -1, 0);
    c = d.atom(6, 0, 0);
    e1 = d.atom(6, 1, 0);
    m1 = d.atom(6, 1.5, 0.866);
    d.bond(e0, m0);
    d.bond(e0, c, 2);
    d.bond(c, e1, 2);
    d.bond(e1, m1);
  }
};

// The refinement done the plain way, every pass over every atom, numbering the
// invariants by first appearance, until a pass no longer adds a class.
std::vector<int> reference_classes(const MoleculeGraph& g, const std::vector<int32_t>& ids) {
  const size_t n = ids.size();
  std::map<int32_t, size_t> index;
  for (size_t i = 0; i < n; ++i) index.emplace(ids[i], i);
  std::vector<int> cls(n, 0);
  size_t previous = 0;
  for (size_t pass = 0; pass < n; ++pass) {
    std::map<std::vector<int64_t>, int> numbers;
    std::vector<int> next(n);
    for (size_t i = 0; i < n; ++i) {
      std::vector<int64_t> v;
      const std::vector<int32_t> inc = g.incident_bonds(ids[i]);
      if (pass == 0) {
        int64_t sum = 0;
        for (int32_t b : inc) sum += g.bonds[size_t(b)].order;
        const AtomRecord& a = g.atoms[size_t(ids[i])];
        v = {a.elem, int64_t(inc.size()), a.charge, a.aromatic, sum};
      } else {
        std::vector<int64_t> codes;
        for (int32_t b : inc) {
          const BondRecord& r = g.bonds[size_t(b)];
          auto it = index.find(r.atom1 == ids[i] ? r.atom2 : r.atom1);
          if (it == index.end()) continue;
          codes.push_back(16 * cls[it->second] + is_aromatic_bond(r) +
                          2 * r.order);
        }
        std::sort(codes.begin(), codes.end());
        v.push_back(cls[i]);
        v.insert(v.end(), codes.begin(), codes.end());
      }
      next[i] = numbers.emplace(v, int(numbers.size())).first->second;
    }
    cls = next;
    if (numbers.size() == previous) break;
    previous = numbers.size();
  }
  return cls;
}

std::vector<int32_t> live_ids(const MoleculeGraph& g) {
  std::vector<int32_t> ids;
  for (int32_t a : g.atom_slots()) ids.push_back(a);
  return ids;
}

}  // namespace

TEST(StereoCandidatesTest, ConjugatedSingleBonds) {
  Biaryl bi;
  MoleculeGraph& g = bi.d.g;
  EXPECT_TRUE(g.is_conjugated_single_bond(bi.a[0], bi.b[0]));
  EXPECT_FALSE(g.is_conjugated_single_bond(bi.a[5], bi.a[0]));  // in a six-ring
  EXPECT_FALSE(g.is_conjugated_single_bond(bi.a[0], bi.a[1]));  // double

  // Ethane-like single bond between two saturated carbons.
  DrawnStructure e;
  std::vector<int> c;
  for (int i = 0; i < 4; ++i) c.push_back(e.atom(6, i, 0));
  for (int i = 0; i < 3; ++i) e.bond(c[size_t(i)], c[size_t(i + 1)]);
  EXPECT_FALSE(e.g.is_conjugated_single_bond(c[1], c[2]));

  // N-methylaniline: the nitrogen conjugates through its aryl neighbour.
  DrawnStructure n;
  const std::vector<int> ring = n.hexagon(0, 0, 0);
  const int N = n.atom(7, 2, 0);
  const int me = n.atom(6, 3, 0);
  n.bond(ring[0], N);
  n.bond(N, me);
  EXPECT_TRUE(n.g.is_conjugable_atom(N));
  EXPECT_TRUE(n.g.is_conjugated_single_bond(ring[0], N));
  EXPECT_FALSE(n.g.is_conjugated_single_bond(N, me));  // methyl has one neighbour
  // The nitrogen made ammonium-like (four connections) is no longer conjugable.
  n.g.atoms[size_t(N)].explicit_h = 2;
  EXPECT_FALSE(n.g.is_conjugable_atom(N));

  // Dead or unknown atoms.
  EXPECT_FALSE(g.atom_has_pi_bond(-1));
  EXPECT_FALSE(g.is_conjugable_atom(999));
}

TEST(StereoCandidatesTest, CandidateListsFollowTheDrawing) {
  Biaryl bi;
  Allene al;
  // Put both in one graph: the allene atoms after the biaryl.
  MoleculeGraph g = bi.d.g;
  const int off = g.atom_slot_count;
  for (int32_t a : al.d.g.atom_slots()) {
    const AtomRecord& r = al.d.g.atoms[size_t(a)];
    g.add_atom(r.elem, 0, 0, 0, -1, 0, false, r.x + 10, r.y, r.z);
  }
  for (int32_t b : al.d.g.bond_slots()) {
    const BondRecord& r = al.d.g.bonds[size_t(b)];
    g.add_bond(r.atom1 + off, r.atom2 + off, r.order);
  }
  std::vector<StereoCandidate> list = g.stereo_element_candidates();
  ASSERT_EQ(list.size(), 1u);  // no marks: cumulenes only
  EXPECT_EQ(list[0].kind, SE_CUMULENE);
  EXPECT_EQ(list[0].centre, al.c + off);
  EXPECT_EQ(list[0].end0, al.e0 + off);
  EXPECT_EQ(list[0].end1, al.e1 + off);
  EXPECT_EQ(list[0].inner0, al.c + off);
  EXPECT_EQ(list[0].inner1, al.c + off);

  // One bold bond anywhere brings in every axis between atoms without parity.
  g.bonds[size_t(g.bond_between(al.m0 + off, al.e0 + off))].stereo = BS_BOLD;
  list = g.stereo_element_candidates();
  ASSERT_EQ(list.size(), 2u);
  const StereoCandidate axis{SE_AXIS, -1, bi.a[0], bi.b[0], bi.b[0], bi.a[0]};
  EXPECT_EQ(list[1], axis);
  // A stored parity at an axis atom takes the axis out; code 10 marks nothing.
  g.atoms[size_t(bi.a[0])].chirality = 1;
  EXPECT_EQ(g.stereo_element_candidates().size(), 1u);
  g.atoms[size_t(bi.a[0])].chirality = 0;
  g.bonds[size_t(g.bond_between(al.m0 + off, al.e0 + off))].stereo = BS_CROSSED;
  EXPECT_EQ(g.stereo_element_candidates().size(), 1u);

  // axis_candidates_at lists each axis once and leaves the skipped bond out.
  std::vector<StereoCandidate> at;
  g.axis_candidates_at(bi.a[0], -1, at);
  g.axis_candidates_at(bi.b[0], -1, at);
  EXPECT_EQ(at.size(), 1u);
  at.clear();
  g.axis_candidates_at(bi.a[0], bi.axis, at);
  EXPECT_TRUE(at.empty());
}

TEST(StereoCandidatesTest, BondMarksElementEnd) {
  Biaryl bi;
  MoleculeGraph& g = bi.d.g;
  // A ring bond at an axis end: the atom ends another candidate axis.
  EXPECT_TRUE(g.bond_marks_element_end(bi.a[0], g.bond_between(bi.a[0], bi.a[5])));
  // The axis bond itself: no other axis at a0.
  EXPECT_FALSE(g.bond_marks_element_end(bi.a[0], bi.axis));
  EXPECT_FALSE(g.bond_marks_element_end(bi.a[2], g.bond_between(bi.a[2], bi.a[3])));
  Allene al;
  const int sub = al.d.g.bond_between(al.e0, al.m0);
  EXPECT_TRUE(al.d.g.bond_marks_element_end(al.e0, sub));
  EXPECT_FALSE(al.d.g.bond_marks_element_end(al.e0, al.d.g.bond_between(al.e0, al.c)));
  EXPECT_FALSE(al.d.g.bond_marks_element_end(al.m0, sub));
}

TEST(StereoCandidatesTest, ElementsFromCandidates) {
  Allene al;
  StereoElement e;
  const std::vector<StereoCandidate> cum = al.d.g.cumulene_candidates();
  ASSERT_EQ(cum.size(), 1u);
  ASSERT_TRUE(al.d.g.element_from_candidate(cum[0], e));
  EXPECT_EQ(e.kind, SE_CUMULENE);
  EXPECT_EQ(e.focus, al.c);
  // One substituent and one implicit hydrogen: (substituent, end).
  EXPECT_EQ(e.ref0, al.m0);
  EXPECT_EQ(e.ref1, al.e0);
  EXPECT_EQ(e.ref2, al.m1);
  EXPECT_EQ(e.ref3, al.e1);
  EXPECT_EQ(e.config, 1);
  // An end with two implicit hydrogens cannot be built.
  Allene bare;
  bare.d.g.remove_atom(bare.m0);
  ASSERT_EQ(bare.d.g.cumulene_candidates().size(), 1u);
  EXPECT_FALSE(bare.d.g.element_from_candidate(bare.d.g.cumulene_candidates()[0], e));

  Biaryl bi;
  ASSERT_TRUE(bi.d.g.element_from_candidate(bi.candidate(), e));
  EXPECT_EQ(e.kind, SE_AXIS);
  EXPECT_EQ(e.focus, -1);
  EXPECT_EQ(e.ref0, bi.a[1]);  // the smaller of a1 and a5
  EXPECT_EQ(e.ref1, bi.a[0]);
  EXPECT_EQ(e.ref2, bi.b[0]);
  EXPECT_EQ(e.ref3, bi.b[1]);
  // An end with three substituents cannot be built.
  const int extra = bi.d.atom(6, 0, -1);
  bi.d.bond(bi.a[0], extra);
  EXPECT_FALSE(bi.d.g.element_from_candidate(bi.candidate(), e));
}

TEST(StereoCandidatesTest, EquivalenceClassesAndStereogenicAxes) {
  // Propane: both ends alike, the middle different.
  DrawnStructure p;
  const int c0 = p.atom(6, 0, 0), c1 = p.atom(6, 1, 0), c2 = p.atom(6, 2, 0);
  p.bond(c0, c1);
  p.bond(c1, c2);
  const std::vector<int> cls = p.g.atom_equivalence_classes({c0, c1, c2});
  EXPECT_EQ(cls[0], cls[2]);
  EXPECT_NE(cls[0], cls[1]);
  // Only listed atoms count as neighbours: listing the ends alone, they tie.
  EXPECT_EQ(p.g.atom_equivalence_classes({c0, c2}), (std::vector<int>{0, 0}));
  EXPECT_TRUE(p.g.atom_equivalence_classes({}).empty());

  // Butane's two ends differ from 1-position chlorobutane's ends after refinement.
  DrawnStructure b;
  std::vector<int> c;
  for (int i = 0; i < 4; ++i) c.push_back(b.atom(6, i, 0));
  for (int i = 0; i < 3; ++i) b.bond(c[size_t(i)], c[size_t(i + 1)]);
  const int cl = b.atom(17, -1, 0);
  b.bond(cl, c[0]);
  const auto map = b.g.atom_equivalence_class_map();
  EXPECT_NE(map.at(c[0]), map.at(c[3]));
  EXPECT_NE(map.at(c[1]), map.at(c[2]));  // told apart only by the second pass

  // A biaryl whose rings carry no substituents is not a stereogenic axis; with
  // different ortho substituents on both rings it is. (The rings are flagged
  // aromatic: in a Kekule ring the two ortho atoms differ by their bond orders.)
  Biaryl bi(true);
  EXPECT_TRUE(bi.d.g.stereogenic_axes().empty());
  EXPECT_TRUE(bi.d.g.possible_stereo_elements().empty());
  const int me = bi.d.atom(6, -1, 1.7);
  bi.d.bond(bi.a[1], me);
  EXPECT_TRUE(bi.d.g.stereogenic_axes().empty());  // ring b still symmetric
  const int chl = bi.d.atom(17, 2, -1.7);
  bi.d.bond(bi.b[1], chl);
  const auto axes = bi.d.g.stereogenic_axes();
  ASSERT_EQ(axes.size(), 1u);
  EXPECT_EQ(axes[0], std::make_pair(bi.a[0], bi.b[0]));
  const auto possible = bi.d.g.possible_stereo_elements();
  ASSERT_EQ(possible.size(), 1u);
  EXPECT_EQ(possible[0].kind, SE_AXIS);
  EXPECT_EQ(possible[0].config, 1);
}

TEST(StereoCandidatesTest, EquivalenceClassesMatchPlainRefinement) {
  // Random small graphs (fixed seed), a branched chain and a biaryl, on all
  // atoms and on a part of them.
  uint32_t seed = 12345;
  auto rnd = [&](uint32_t m) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % m;
  };
  std::vector<MoleculeGraph> graphs;
  for (int t = 0; t < 40; ++t) {
    MoleculeGraph g;
    const int n = 2 + int(rnd(25));
    const int16_t elems[] = {6, 6, 6, 7, 8};
    for (int i = 0; i < n; ++i) g.add_atom(elems[rnd(5)]);
    for (int i = 1; i < n; ++i) g.add_bond(int(rnd(uint32_t(i))), i, uint8_t(1 + rnd(2) * rnd(2)));
    for (int k = int(rnd(4)); k > 0; --k) {
      const int a = int(rnd(uint32_t(n))), b = int(rnd(uint32_t(n)));
      if (a != b && g.bond_between(a, b) < 0) g.add_bond(a, b, 1, BT_AROMATIC, BS_NONE, true);
    }
    graphs.push_back(g);
  }
  DrawnStructure chain;
  for (int i = 0; i < 60; ++i) {
    chain.atom(6, i, 0);
    if (i) chain.bond(i - 1, i, i % 2 ? 2 : 1);
  }
  for (int i = 2; i < 60; i += 4) chain.bond(i, chain.atom(i % 8 ? 6 : 8, i, 1));
  graphs.push_back(chain.g);
  graphs.push_back(Biaryl(true).d.g);
  for (const MoleculeGraph& g : graphs) {
    const std::vector<int32_t> all = live_ids(g);
    EXPECT_EQ(g.atom_equivalence_classes(all), reference_classes(g, all));
    std::vector<int32_t> part;
    for (size_t i = 0; i < all.size(); i += 2) part.push_back(all[i]);
    EXPECT_EQ(g.atom_equivalence_classes(part), reference_classes(g, part));
  }
}

TEST(StereoCandidatesTest, SignedMeasureOfAnAxisFollowsTheTorsion) {
  Biaryl bi;
  StereoElement e;
  ASSERT_TRUE(bi.d.g.element_from_candidate(bi.candidate(), e));
  const std::vector<int32_t> ids = live_ids(bi.d.g);
  // ref0 above the axis line (+y), ref3 turned by the torsion about +x.
  auto measure = [&](double torsion_deg, double* mag) {
    std::vector<Vec3> pos(ids.size(), Vec3{0, 0, 0});
    const double t = torsion_deg * M_PI / 180.0;
    pos[size_t(e.ref0)] = {-0.5, 1, 0};
    pos[size_t(e.ref1)] = {0, 0, 0};
    pos[size_t(e.ref2)] = {1.5, 0, 0};
    pos[size_t(e.ref3)] = {2, std::cos(t), std::sin(t)};
    return stereo_element_signed_measure(bi.d.g, e, ids, pos, mag);
  };
  double mag = -1;
  // With these points V = sin(torsion) * 1.5 by hand: (P1-P0) . ((P2-P0) x (P3-P0)).
  EXPECT_NEAR(measure(90, &mag), 1.5, 1e-12);
  EXPECT_GT(mag, 0);
  EXPECT_GT(measure(30, nullptr), 0);
  EXPECT_GT(measure(179, nullptr), 0);
  EXPECT_LT(measure(-30, nullptr), 0);
  EXPECT_LT(measure(-179, nullptr), 0);
  EXPECT_NEAR(measure(0, nullptr), 0, 1e-12);
  EXPECT_NEAR(measure(180, nullptr), 0, 1e-12);
  // A reference without a position gives 0 and magnitude 0.
  std::vector<Vec3> short_list(2, Vec3{0, 0, 0});
  EXPECT_EQ(stereo_element_signed_measure(bi.d.g, e, ids, short_list, &mag), 0.0);
  EXPECT_EQ(mag, 0.0);
}

TEST(StereoCandidatesTest, SignedMeasureOfACumuleneBuildsTheHydrogen) {
  Allene al;
  StereoElement e;
  ASSERT_TRUE(al.d.g.element_from_candidate(al.d.g.cumulene_candidates()[0], e));
  const std::vector<int32_t> ids = live_ids(al.d.g);
  // m0 up (+z) and m1 in the plane (-y): a quarter turn about the chain.
  std::vector<Vec3> pos = {{-1.5, 0, 0.866}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1.5, -0.866, 0}};
  // By hand: H0 = (-1.5, 0, -0.866), H1 = (1.5, 0.866, 0), V = -9.0.
  EXPECT_NEAR(stereo_element_signed_measure(al.d.g, e, ids, pos), -9.0, 1e-3);
  pos[0][2] = -0.866;
  EXPECT_NEAR(stereo_element_signed_measure(al.d.g, e, ids, pos), 9.0, 1e-3);
  // The hydrogen stand-in at an end with three neighbours cannot be placed.
  const int extra = al.d.atom(1, -1, 1);
  al.d.bond(al.e0, extra);
  std::vector<int32_t> ids2 = live_ids(al.d.g);
  pos.push_back({-1, 1, 0});
  EXPECT_EQ(stereo_element_signed_measure(al.d.g, e, ids2, pos), 0.0);
}
