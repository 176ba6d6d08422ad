#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "chem/aromaticity.h"
#include "chem/smiles_reader.h"
#include "chem/sssr.h"
#include "geom3d/bounds_matrix.h"
#include "geom3d/etkdg_embed.h"
#include "geom3d/etkdg_refine.h"
#include "geom3d/etkdg_terms.h"
#include "geom3d/metric_embedding.h"
#include "geom3d/parallel_for.h"
#include "geom3d/torsion_preferences.h"
#include "geom3d/vec3_ops.h"
#include "layout2d/oxidation_vsepr.h"

using namespace quorvane;

namespace {

MoleculeGraph aromatised(const std::string& smiles) {
  MoleculeGraph g = parse_smiles(smiles);
  perceive_aromaticity(g, find_sssr(g));
  return g;
}

// The angle a-b-c in degrees.
double angle_deg(const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 u = v3::sub(a, b), w = v3::sub(c, b);
  return std::acos(std::clamp(v3::dot(u, w) / (v3::norm(u) * v3::norm(w)), -1.0, 1.0)) * 180.0 / M_PI;
}

std::vector<int> live_atoms(const MoleculeGraph& g) {
  std::vector<int> out;
  for (int32_t a : g.atom_slots()) out.push_back(a);
  return out;
}

struct ThreadCount {
  explicit ThreadCount(unsigned n) { detail::parallel_thread_override = n; }
  ~ThreadCount() { detail::parallel_thread_override = 0; }
};

}  // namespace

TEST(BoundsMatrix, BondsAnglesFragmentsAndSmallRings) {
  MoleculeGraph two;
  two.add_atom(6);
  two.add_atom(8);
  two.add_bond(0, 1);
  BoundsMatrix b;
  ASSERT_TRUE(build_bounds_matrix(two, b, false, false, nullptr));
  EXPECT_NEAR(b.up(0, 1) - b.lo(0, 1), 0.02, 1e-5);

  // A tetrahedral centre between two 1.54 A bonds: 102.47 to 116.47 degrees.
  MoleculeGraph propane = aromatised("CCC");
  int32_t end1 = -1, end2 = -1;
  for (int32_t a : propane.atom_slots())
    if (propane.neighbors(a).size() == 1) (end1 < 0 ? end1 : end2) = a;
  ASSERT_TRUE(build_bounds_matrix(propane, b, false, false, nullptr));
  EXPECT_NEAR(b.lo(end1, end2), 2.4016, 5e-4);
  EXPECT_NEAR(b.up(end1, end2), 2.6187, 5e-4);

  MoleculeGraph apart = aromatised("CC.CC");
  ASSERT_TRUE(build_bounds_matrix(apart, b, false, false, nullptr));
  int far = 0;
  for (int i = 0; i < b.n; ++i)
    for (int j = i + 1; j < b.n; ++j) far += b.up(i, j) >= 100.0f;
  EXPECT_EQ(far, 4);

  MoleculeGraph cyclopropane = aromatised("C1CC1");
  ASSERT_TRUE(build_bounds_matrix(cyclopropane, b, false, false, nullptr));
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) EXPECT_NEAR(b.up(i, j) - b.lo(i, j), 0.02, 1e-5);

  EXPECT_EQ(b.count_violations({{0, 0, 0}}, 0.05), -1);
  MoleculeGraph empty;
  ASSERT_TRUE(build_bounds_matrix(empty, b, false, false, nullptr));
  EXPECT_EQ(b.n, 0);
  EXPECT_EQ(b.count_violations({}, 0.05), 0);
}

TEST(BoundsMatrix, TorsionWindowsAcrossSingleAndDoubleBonds) {
  // Butane's terminal carbons: the distances at 60 and 180 degrees.
  MoleculeGraph butane = aromatised("CCCC");
  BoundsMatrix b;
  ASSERT_TRUE(build_bounds_matrix(butane, b, false, false, nullptr));
  int32_t ends[2] = {-1, -1};
  for (int32_t a : butane.atom_slots())
    if (butane.neighbors(a).size() == 1) (ends[0] < 0 ? ends[0] : ends[1]) = a;
  const double t = std::acos(-1.0 / 3.0);
  EXPECT_NEAR(b.lo(ends[0], ends[1]), torsion_distance(1.54, 1.54, 1.54, t, t, M_PI / 3), 0.02);
  EXPECT_NEAR(b.up(ends[0], ends[1]), torsion_distance(1.54, 1.54, 1.54, t, t, M_PI), 0.02);

  // Methyl acetate's ester bond (trigonal carbon, tetrahedral oxygen) may lie flat:
  // the carbonyl oxygen and the methyl carbon reach down to their cis distance.
  MoleculeGraph ester = aromatised("CC(=O)OC");
  ASSERT_TRUE(build_bounds_matrix(ester, b, false, false, nullptr));
  int32_t carbonyl_o = -1, ether_o = -1, methyl = -1, c = -1;
  for (int32_t a : ester.atom_slots())
    if (ester.atoms[size_t(a)].elem == 8) (ester.neighbors(a).size() == 2 ? ether_o : carbonyl_o) = a;
  c = ester.neighbors(carbonyl_o)[0];
  for (int32_t n : ester.neighbors(ether_o))
    if (n != c) methyl = n;
  auto length = [&](int i, int j) { return 0.5 * (b.lo(i, j) + b.up(i, j)); };
  const double flat = torsion_distance(length(carbonyl_o, c), length(c, ether_o), length(ether_o, methyl),
                                       2 * M_PI / 3, t, 0.0);
  EXPECT_LT(b.lo(carbonyl_o, methyl), flat + 0.05);

  // Trans-2-butene: the reference neighbours between 170 and 180 degrees.
  MoleculeGraph butene = aromatised("C/C=C/C");
  ASSERT_TRUE(build_bounds_matrix(butene, b, false, false, nullptr));
  const double far = b.up(ends[0], ends[1]);
  EXPECT_GT(b.lo(ends[0], ends[1]), 3.6);
  EXPECT_LT(far - b.lo(ends[0], ends[1]), 0.1);
}

TEST(TorsionPreferences, TableWindowsEnergiesAndMatching) {
  EXPECT_EQ(standard_torsion_pattern_count(), 375);
  const auto& w = etkdg_torsion_windows();
  ASSERT_EQ(w.size(), 742u);
  EXPECT_EQ(w[0], std::make_pair(0.0, 9.0));
  EXPECT_EQ(w[4], std::make_pair(38.0, 142.0));
  EXPECT_EQ(w[373], std::make_pair(78.75, 101.25));
  EXPECT_EQ(w[374], std::make_pair(0.0, 180.0));
  EXPECT_EQ(w[599], std::make_pair(156.25, 180.0));
  EXPECT_NEAR(torsion_pattern_energy(373, 90.0), 0.0, 1e-5);
  EXPECT_NEAR(torsion_pattern_energy(373, 0.0), 25.8, 1e-5);
  EXPECT_EQ(torsion_pattern_energy(742, 10.0), 0.0);
  EXPECT_EQ(torsion_pattern_slope(-1, 0.3), 0.0);
  EXPECT_EQ(etkdg_torsion_table().size(), 375u);

  // A ring double bond takes the last standard row; a ring single bond no row.
  const MoleculeGraph cyclohexene = parse_smiles("C1=CCCCC1");
  const TorsionMatches m = match_torsion_preferences(cyclohexene, true);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].pattern, 374);
  EXPECT_EQ(cyclohexene.bonds[size_t(m[0].bond)].order, 2);

  // A bond of a twelve-membered lactam takes a macrocycle row.
  bool macro = false;
  for (const TorsionMatch& x : match_torsion_preferences(parse_smiles("O=C1NCCCCCCCCCC1"), true))
    macro = macro || x.pattern >= 375;
  EXPECT_TRUE(macro);
  for (const TorsionMatch& x : match_torsion_preferences(parse_smiles("O=C1NCCCCCCCCCC1"), false))
    EXPECT_LT(x.pattern, 375);
}

TEST(EtkdgTerms, PlanarityRingsOlefinsCumulenesChirality) {
  ETKDGForceTerms t;
  const MoleculeGraph benzene = aromatised("c1ccccc1");
  build_etkdg_force_terms(t, benzene, live_atoms(benzene), false, nullptr);
  EXPECT_TRUE(t.planarity.empty());
  EXPECT_EQ(t.ring_torsions.size(), 6u);

  const MoleculeGraph allene = aromatised("CC(C)=C=C(C)C");
  build_etkdg_force_terms(t, allene, live_atoms(allene), false, nullptr);
  EXPECT_EQ(t.cumulene.size(), 4u);
  EXPECT_TRUE(t.olefin.empty());

  const MoleculeGraph cyclohexane = aromatised("C1CCCCC1");
  build_etkdg_force_terms(t, cyclohexane, live_atoms(cyclohexane), false, nullptr);
  EXPECT_TRUE(t.ring_torsions.empty());

  const MoleculeGraph butanol = aromatised("C[C@H](O)CC");
  build_etkdg_force_terms(t, butanol, live_atoms(butanol), false, nullptr);
  ASSERT_EQ(t.chiral.size(), 1u);
  EXPECT_GE(t.chiral[0].ref0, 0);
  EXPECT_EQ(t.chiral[0].hydrogen, -1);
  EXPECT_EQ(std::fabs(t.chiral[0].sign), 1.0f);
}

TEST(EtkdgRefine, SizeChecksRunsAndChiralTerm) {
  const MoleculeGraph g = aromatised("CCO");
  BoundsMatrix b;
  ASSERT_TRUE(build_bounds_matrix(const_cast<MoleculeGraph&>(g), b, false, false, nullptr));
  ETKDGForceTerms t;
  std::vector<Vec3> x = {{0, 0, 0}, {1.5, 0, 0}};
  ETKDGRefineTuning tuning;
  EXPECT_EQ(refine_with_forces(g, live_atoms(g), b, t, x, 100, nullptr, 0, tuning, nullptr), -1);
  x = {{0, 0, 0}, {1.53, 0, 0}, {2.0, 1.4, 0}};
  tuning.runs = 0;
  double e = 9;
  const std::vector<Vec3> before = x;
  const int v = refine_with_forces(g, live_atoms(g), b, t, x, 100, nullptr, 0, tuning, &e);
  EXPECT_EQ(x, before);
  EXPECT_EQ(e, 0.0);
  EXPECT_EQ(v, b.count_violations(x, 0.05));

  // A chiral volume of the right hand above its target costs nothing; its mirror
  // image costs (target + |V|)^2.
  const Vec3 p0{0, 0, 0}, p1{3, 0, 0}, p2{0, 3, 0}, p3{0, 0, 3};
  EXPECT_EQ(chiral_volume_term(p0, p1, p2, p3, 5.0, 1.0, 1.0, nullptr, nullptr, nullptr, nullptr), 0.0);
  EXPECT_DOUBLE_EQ(chiral_volume_term(p0, p1, p2, p3, 5.0, -1.0, 1.0, nullptr, nullptr, nullptr, nullptr),
                   (5.0 + 27.0) * (5.0 + 27.0));

  // The analytic torsion derivative is that of the angle it returns.
  const Vec3 a{0.3, 1.1, -0.2}, bb{0, 0, 0}, c{1.5, 0.1, 0.0}, d{2.1, -0.4, 1.2};
  double phi = 0;
  Vec3 grad[4];
  ASSERT_TRUE(torsion_angle_gradient(a, bb, c, d, phi, grad));
  Vec3 pts[4] = {a, bb, c, d};
  for (int k = 0; k < 4; ++k)
    for (size_t dim = 0; dim < 3; ++dim) {
      Vec3 p[4] = {pts[0], pts[1], pts[2], pts[3]}, m[4] = {pts[0], pts[1], pts[2], pts[3]};
      p[k][dim] += 1e-6;
      m[k][dim] -= 1e-6;
      double fp = 0, fm = 0;
      Vec3 unused[4];
      torsion_angle_gradient(p[0], p[1], p[2], p[3], fp, unused);
      torsion_angle_gradient(m[0], m[1], m[2], m[3], fm, unused);
      EXPECT_NEAR(grad[k][dim], (fp - fm) / 2e-6, 1e-6);
    }
}

TEST(MetricEmbedding, SmallCasesAndSeeds) {
  BoundsMatrix one;
  one.n = 1;
  one.lower = one.upper = {0.0f};
  Conformer c;
  ASSERT_TRUE(one.embed(7, c, nullptr, nullptr));
  EXPECT_EQ(c.coords, std::vector<Vec3>(1, Vec3{0, 0, 0}));

  BoundsMatrix two;
  two.n = 2;
  two.lower = two.upper = {0.0f, 1.5f, 1.5f, 0.0f};
  for (uint32_t seed : {1u, 99u}) {
    ASSERT_TRUE(two.embed(seed, c, nullptr, nullptr));
    EXPECT_EQ(c.coords[1], (Vec3{1.5, 0, 0}));
  }
  // Lower above upper: the lower bound is drawn.
  two.upper = {0.0f, 1.0f, 1.0f, 0.0f};
  ASSERT_TRUE(two.embed(3, c, nullptr, nullptr));
  EXPECT_DOUBLE_EQ(c.coords[1][0], 1.5);

  // The same seed, the same coordinates; another seed, others.
  MoleculeGraph g = aromatised("CC(C)CCO");
  BoundsMatrix b;
  ASSERT_TRUE(build_bounds_matrix(g, b, false, false, nullptr));
  Conformer x, y, z;
  ASSERT_TRUE(embed_random_coords_3d(g, b, 12345, x));
  ASSERT_TRUE(embed_random_coords_3d(g, b, 12345, y));
  ASSERT_TRUE(embed_random_coords_3d(g, b, 54321, z));
  EXPECT_EQ(x.coords, y.coords);
  EXPECT_NE(x.coords, z.coords);
}

TEST(StereoChecks, MirrorRuleAndDoubleBondRepair) {
  const MoleculeGraph g = aromatised("C[C@H](O)[C@@H](F)C");
  EtkdgParams p;
  p.attempts = 1;
  const std::vector<Conformer> cs = etkdg_embed(g, p, nullptr);
  ASSERT_EQ(cs.size(), 1u);
  const std::vector<int> atoms = live_atoms(g);
  std::vector<Vec3> x = cs[0].coords;
  EXPECT_TRUE(find_tetrahedral_violations(g, atoms, x).empty());
  std::vector<Vec3> mirror = x;
  for (Vec3& q : mirror) q[0] = -q[0];
  std::vector<Vec3> checked = mirror;
  EXPECT_TRUE(check_chirality_3d(g, atoms, checked));
  for (size_t i = 0; i < x.size(); ++i) EXPECT_DOUBLE_EQ(checked[i][2], -mirror[i][2]);

  // Only one of the two centres inverted: no reflection, one violation.
  MoleculeGraph one = g.copy_structure();
  for (int32_t a : one.atom_slots())
    if (one.atoms[size_t(a)].chirality) {
      one.atoms[size_t(a)].chirality = one.atoms[size_t(a)].chirality == 1 ? 2 : 1;
      break;
    }
  std::vector<Vec3> y = x;
  EXPECT_FALSE(check_chirality_3d(one, atoms, y));
  EXPECT_EQ(y, x);
  EXPECT_EQ(chirality_violation_count_3d(one, atoms, y), 1);

  // A free trans double bond measured at 10 degrees is turned onto 180.
  const MoleculeGraph butene = aromatised("C/C=C/C");
  const std::vector<StereoDoubleBond> bonds = list_stereo_double_bonds(butene);
  ASSERT_EQ(bonds.size(), 1u);
  const StereoDoubleBond& sb = bonds[0];
  const std::vector<int> ba = live_atoms(butene);
  std::vector<Vec3> bx(4);
  auto at = [&](int id) -> Vec3& { return bx[size_t(std::find(ba.begin(), ba.end(), id) - ba.begin())]; };
  at(sb.atom1) = {0, 0, 0};
  at(sb.atom2) = {1.33, 0, 0};
  at(sb.ref1) = {-0.7, 1.2, 0};
  const double r = 10 * M_PI / 180;
  at(sb.ref2) = {2.03, 1.2 * std::cos(r), 1.2 * std::sin(r)};
  EXPECT_NEAR(std::fabs(torsion_degrees(sb, ba, bx)), 10.0, 1e-9);
  EXPECT_EQ(fix_double_bond_geometry(butene, bonds, ba, bx), 0);
  EXPECT_NEAR(std::fabs(torsion_degrees(sb, ba, bx)), 180.0, 1e-9);
}

TEST(ParallelFor, CountsOrderAndExceptions) {
  int calls = 0;
  parallel_for(0, [&](size_t) { ++calls; });
  EXPECT_EQ(calls, 0);

  const std::thread::id me = std::this_thread::get_id();
  std::thread::id ran_on;
  parallel_for(1, [&](size_t) { ran_on = std::this_thread::get_id(); });
  EXPECT_EQ(ran_on, me);
  {
    ThreadCount one(1);
    std::vector<size_t> order;
    parallel_for(5, [&](size_t i) { order.push_back(i); });
    EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4}));
  }

  // Two jobs throw: one exception comes out, every other index has run.
  ThreadCount four(4);
  std::vector<std::atomic<int>> seen(40);
  EXPECT_THROW(parallel_for(40,
                            [&](size_t i) {
                              seen[i]++;
                              if (i == 3 || i == 17) throw std::runtime_error("job");
                            }),
               std::runtime_error);
  int ran = 0;
  for (auto& s : seen) ran += s.load();
  EXPECT_GE(ran, 38);

  // A thread that cannot be started: the ones already running are joined first.
  detail::parallel_thread_start_hook = [](size_t k) {
    if (k == 2) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
  std::atomic<int> done{0};
  EXPECT_THROW(parallel_for(100, [&](size_t) { done++; }), std::system_error);
  detail::parallel_thread_start_hook = nullptr;
  EXPECT_LE(done.load(), 100);
}

TEST(EtkdgEmbed, DriverContract) {
  const MoleculeGraph g = parse_smiles("CC[C@H](O)c1ccccc1");
  EtkdgParams p;
  p.attempts = 0;
  EtkdgResult best;
  best.violations = 77;
  EXPECT_TRUE(etkdg_embed(g, p, &best).empty());
  EXPECT_EQ(best.violations, 77);
  EXPECT_TRUE(etkdg_embed(MoleculeGraph{}, EtkdgParams{}, &best).empty());

  // Seeds of tries depend only on seed, attempt and try.
  EXPECT_EQ(etkdg_try_seed(42, 0, 0), etkdg_try_seed(42, 0, 0));
  EXPECT_NE(etkdg_try_seed(42, 0, 0), etkdg_try_seed(42, 1, 0));
  EXPECT_EQ(etkdg_try_count(10, 30), 15);
  EXPECT_EQ(etkdg_try_count(10, 400), 120);
  EXPECT_EQ(etkdg_try_count(10, 6), 10);

  p.attempts = 6;
  p.rms_threshold = -2.0;  // keep every accepted conformer
  std::vector<Conformer> one_thread, eight;
  {
    ThreadCount t(1);
    one_thread = etkdg_embed(g, p, &best);
  }
  {
    ThreadCount t(8);
    eight = etkdg_embed(g, p, nullptr);
  }
  ASSERT_EQ(one_thread.size(), 6u);
  ASSERT_EQ(eight.size(), one_thread.size());
  for (size_t i = 0; i < eight.size(); ++i) EXPECT_EQ(eight[i].coords, one_thread[i].coords);
  EXPECT_TRUE(best.passed);

  // Duplicates by heavy-atom RMSD: a threshold above every distance keeps one.
  p.rms_threshold = 1e6;
  EXPECT_EQ(etkdg_embed(g, p, nullptr).size(), 1u);

  // A set cancel flag stops every attempt before its first try.
  p.cancel = std::make_shared<uint8_t>(1);
  EXPECT_TRUE(etkdg_embed(g, p, nullptr).empty());
}

TEST(EtkdgEmbed, SizeBoundHasAClearMessage) {
  std::string chain(kMaxEmbeddingAtoms + 1, 'C');
  const MoleculeGraph g = parse_smiles(chain);
  try {
    etkdg_embed(g, EtkdgParams{}, nullptr);
    FAIL() << "no size error";
  } catch (const std::length_error& e) {
    EXPECT_EQ(std::string(e.what()), embedding_size_message(kMaxEmbeddingAtoms + 1));
  }
}

// Structures that once failed or were accepted folded: a triazole with two
// centres whose distance draws rarely admit a metric embedding (random starts
// stand in), and a sulfoxide whose accepted conformer put atoms three bonds apart
// 1.4 A from each other. Every accepted conformer keeps heavy atoms three or more
// bonds apart at 2 A or more.
TEST(EtkdgEmbed, HardStartsAndFoldedConformers) {
  // far_heavy_pairs: in butane only the two ends are three bonds apart.
  const MoleculeGraph butane = parse_smiles("CCCC");
  const auto ends = far_heavy_pairs(butane, {0, 1, 2, 3});
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(butane.neighbors(ends[0].first).size(), 1u);
  EXPECT_EQ(butane.neighbors(ends[0].second).size(), 1u);
  EXPECT_TRUE(has_close_contact({{0, 1}}, {{0, 0, 0}, {1.9, 0, 0}}));
  EXPECT_FALSE(has_close_contact({{0, 1}}, {{0, 0, 0}, {2.1, 0, 0}}));

  for (const char* smiles : {"COc1ccc(Cn2c([C@@H](Cc3ccccc3)NC=O)nnc2[C@@H](Cc2c[nH]c3ccccc23)NC(=O)c2ccccn2)cc1",
                             "CC1(C)CCCC(COC(=O)c2ccccc2)=C1CS(=O)c1ccccc1"}) {
    const MoleculeGraph g = parse_smiles(smiles);
    std::vector<int> atoms;
    for (int32_t a : g.atom_slots()) atoms.push_back(a);
    EtkdgParams p;
    p.attempts = 4;
    p.rms_threshold = -1.0;
    const std::vector<Conformer> cs = etkdg_embed(g, p, nullptr);
    EXPECT_FALSE(cs.empty()) << smiles;
    const auto far = far_heavy_pairs(g, atoms);
    for (const Conformer& c : cs) EXPECT_FALSE(has_close_contact(far, c.coords)) << smiles;
  }
}

// Structures whose last refinement stage once bent a tetrahedral carbon or
// nitrogen to a straight line (the torsion preferences of its two bonds against
// frozen distances that gave way, and a flat ester or aryl bond held out of the
// plane by its 1-4 window): every tetrahedral centre stays bent, whatever the seed.
TEST(EtkdgEmbed, TetrahedralCentresStayBent) {
  for (const char* smiles : {"Oc1nc(nc(c1CC(OCCCCC(C)S(=O)(=O)C)=O)C)N", "[N+]([O-])(c1ccc(cc1)C[C@@H](C(O)=O)N)=O",
                             "CN1CCN(c2ccc(-c3nc4c(N[C@H]5[C@@H](C(N)=O)[C@@H]6C=C[C@H]5C6)ccnc4[nH]3)cc2)CC1"}) {
    const MoleculeGraph g = parse_smiles(smiles);
    std::vector<size_t> row(size_t(g.atom_slot_count), 0);
    size_t k = 0;
    for (int32_t a : g.atom_slots()) row[size_t(a)] = k++;
    for (uint64_t seed : {42u, 1u, 2u, 3u, 4u, 5u}) {
      EtkdgParams p;
      p.seed = seed;
      const std::vector<Conformer> cs = etkdg_embed(g, p, nullptr);
      ASSERT_EQ(cs.size(), 1u) << smiles << " seed " << seed;
      const std::vector<Vec3>& x = cs[0].coords;
      double widest = 0.0;
      for (int32_t j : g.atom_slots()) {
        if (std::fabs(ideal_bond_angle(g, j) - std::acos(-1.0 / 3.0)) > 0.06) continue;
        const std::vector<int32_t> nb = g.neighbors(j);
        for (size_t a = 0; a < nb.size(); ++a)
          for (size_t b = a + 1; b < nb.size(); ++b)
            widest = std::max(widest, angle_deg(x[row[size_t(nb[a])]], x[row[size_t(j)]], x[row[size_t(nb[b])]]));
      }
      EXPECT_LT(widest, 135.0) << smiles << " seed " << seed;
    }
  }
}
