#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <stdexcept>
#include <string>

#include "chem/smiles_reader.h"
#include "geom3d/etkdg_embed.h"
#include "geom3d/mmff_energy.h"
#include "geom3d/mmff_minimize.h"
#include "geom3d/mmff_params.h"
#include "geom3d/mmff_terms.h"
#include "geom3d/mmff_typing.h"
#include "support/permuted_graph.h"

using namespace quorvane;

namespace {

// MMFF types of the atoms of an element, heavy atoms by input order; hydrogens
// grouped by the input order of their parent.
std::vector<int> heavy_types(const std::string& smiles, int element) {
  const MoleculeGraph g = parse_smiles(smiles);
  const MMFFTyping t = mmff94s_type_atoms(g);
  std::vector<int32_t> ids;
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].elem == element) ids.push_back(a);
  std::sort(ids.begin(), ids.end(), [&](int a, int b) {
    return g.atoms[size_t(a)].input_index < g.atoms[size_t(b)].input_index;
  });
  std::vector<int> out;
  for (int32_t a : ids) out.push_back(t.atom_types[size_t(a)]);
  return out;
}

std::vector<int> hydrogen_types(const std::string& smiles) {
  const MMFFTyping t = mmff94s_type_atoms(parse_smiles(smiles));
  std::vector<int> out;
  for (int32_t a : t.graph.atom_slots())
    if (t.graph.atoms[size_t(a)].elem == 1) out.push_back(t.atom_types[size_t(a)]);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<double> formal_charges_of(const std::string& smiles, int element) {
  const MoleculeGraph g = parse_smiles(smiles);
  const MMFFTyping t = mmff94s_type_atoms(g);
  std::vector<double> out;
  for (int32_t a : t.graph.atom_slots())
    if (t.graph.atoms[size_t(a)].elem == element) out.push_back(t.formal_charges[size_t(a)]);
  return out;
}

std::vector<Vec3> scattered_coords(const MMFF94sTermLists& t, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1.6, 1.6);
  std::vector<Vec3> x;
  for (int32_t a : t.graph.atom_slots()) {
    (void)a;
    x.push_back({u(rng) * 1.5, u(rng) * 1.5, u(rng) * 1.5});
  }
  return x;
}

// The forces of the masked terms equal central differences of their energy with
// the given step, to 1e-4 relative.
void expect_forces_match_differences(const MMFF94sTermLists& t, const std::vector<Vec3>& x, int mask, double step,
                                     const std::string& what) {
  std::vector<Vec3> forces;
  mmff94s_energy_gradient(t, x, &forces, mask);
  for (size_t a = 0; a < x.size(); ++a)
    for (size_t d = 0; d < 3; ++d) {
      std::vector<Vec3> p = x, m = x;
      p[a][d] += step;
      m[a][d] -= step;
      const double fd =
          (mmff94s_energy_gradient(t, p, nullptr, mask) - mmff94s_energy_gradient(t, m, nullptr, mask)) / (2 * step);
      EXPECT_NEAR(-forces[a][d], fd, 1e-4 * std::max(1.0, std::fabs(fd))) << what << " atom " << a << " axis " << d;
    }
}

}  // namespace

TEST(MmffTyping, TypesOfTheTellingStructures) {
  struct Case {
    const char* smiles;
    int element;
    std::vector<int> types;
  };
  const Case cases[] = {
      {"c1ccccc1", 6, {37, 37, 37, 37, 37, 37}},
      {"c1ccncc1", 7, {38}},
      {"[O-][n+]1ccccc1", 7, {69}},
      {"c1cc[nH+]cc1", 7, {58}},
      {"c1cc[nH]c1", 7, {39}},
      {"c1cc[nH]c1", 6, {64, 64, 63, 63}},
      {"c1ccoc1", 8, {59}},
      {"c1ccsc1", 16, {44}},
      {"C[n+]1cc[nH]c1", 6, {1, 78, 78, 80}},
      {"C[n+]1cc[nH]c1", 7, {81, 81}},
      {"c1nn[n-]n1", 7, {76, 76, 76, 76}},
      {"CC(=O)N", 6, {1, 3}},
      {"CC(=O)N", 8, {7}},
      {"CC(=O)N", 7, {10}},
      {"Nc1ccccc1", 7, {40}},
      {"CC(=O)[O-]", 8, {32, 32}},
      {"CC(=O)[O-]", 6, {1, 41}},
      {"C[N+](=O)[O-]", 7, {45}},
      {"C[N+](=O)[O-]", 8, {32, 32}},
      {"NC(N)=[NH2+]", 6, {57}},
      {"NC(N)=[NH2+]", 7, {56, 56, 56}},
      {"O", 8, {70}},
      {"C[Se]C", 34, {15}},
      {"C1CC1", 6, {22, 22, 22}},
      {"C1CCC1", 6, {20, 20, 20, 20}},
      {"C1=CCC1", 6, {30, 30, 20, 20}},
  };
  for (const Case& c : cases) EXPECT_EQ(heavy_types(c.smiles, c.element), c.types) << c.smiles;

  EXPECT_EQ(hydrogen_types("c1ccccc1"), std::vector<int>{5});
  EXPECT_EQ(hydrogen_types("CC(=O)N"), (std::vector<int>{5, 28}));
  EXPECT_EQ(hydrogen_types("CC(=O)O"), (std::vector<int>{5, 24}));
  EXPECT_EQ(hydrogen_types("Oc1ccccc1"), (std::vector<int>{5, 29}));
  EXPECT_EQ(hydrogen_types("O"), std::vector<int>{31});
}

// Types and charges belong to the structure, not to its atom numbering: amidine,
// aminopyridinium and guanidine nitrogens look at every carbon neighbour.
TEST(MmffTyping, IndependentOfAtomOrder) {
  std::mt19937 rng(5);
  for (const char* smiles : {"CC(C)NC(=N)C(=N)NC(C)C", "NNC(=O)C[N+]1=C(N)C(=CC=C1N)N=NC2=CC=CC=C2",
                             "CC1(C)NC(=N)NC(=N)N1C2=CC=C(Cl)C=C2", "NC(N)=[NH2+]", "Nc1cccc[n+]1C",
                             "O=C(N)c1ccc[nH]1", "CC(=O)Nc1ccc(O)cc1"}) {
    const MoleculeGraph g = parse_smiles(smiles);
    const MMFFTyping ref = mmff94s_type_atoms(g);
    for (int k = 0; k < 6; ++k) {
      const MoleculeGraph p = test::permuted_graph(g, rng);
      const MMFFTyping t = mmff94s_type_atoms(p);
      std::vector<std::pair<int, long>> a, b;
      for (int32_t x : ref.graph.atom_slots())
        a.push_back({ref.atom_types[size_t(x)], std::lround(ref.partial_charges[size_t(x)] * 1e6)});
      for (int32_t x : t.graph.atom_slots())
        b.push_back({t.atom_types[size_t(x)], std::lround(t.partial_charges[size_t(x)] * 1e6)});
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      EXPECT_EQ(a, b) << smiles;
    }
  }
}

TEST(MmffTyping, UntypedAtomsAndSubstitutedChalcogens) {
  const MMFFTyping borane = mmff94s_type_atoms(parse_smiles("CB(C)C"));
  EXPECT_FALSE(borane.typed);
  for (double q : borane.partial_charges) EXPECT_EQ(q, 0.0);

  const MoleculeGraph selenide = parse_smiles("C[Se]C");
  const MMFFTyping t = mmff94s_type_atoms(selenide);
  EXPECT_TRUE(t.typed);
  EXPECT_TRUE(t.chalcogens_substituted);
  int recorded = 0;
  for (int e : t.substituted_elements) recorded += e == 34;
  EXPECT_EQ(recorded, 1);
}

TEST(MmffCharges, SharedFormalCharges) {
  struct Case {
    const char* smiles;
    int element;
    double each;
  };
  const Case cases[] = {
      {"CC(=O)[O-]", 8, -0.5},      {"CS(=O)(=O)[O-]", 8, -1.0 / 3},
      {"[O-]P(=O)([O-])[O-]", 8, -0.75}, {"[O-][N+](=O)[O-]", 8, -1.0 / 3},
      {"C[N+](=O)[O-]", 8, 0.0},    {"NC(N)=[NH2+]", 7, 1.0 / 3},
      {"c1nn[n-]n1", 7, -0.25},
  };
  for (const Case& c : cases)
    for (double q : formal_charges_of(c.smiles, c.element)) EXPECT_NEAR(q, c.each, 1e-12) << c.smiles;

  // A saturated hydrocarbon has no charges; methanol's increments add up to zero.
  const MMFFTyping hexane = mmff94s_type_atoms(parse_smiles("CCCCCC"));
  for (double q : hexane.partial_charges) EXPECT_EQ(q, 0.0);
  const MMFFTyping methanol = mmff94s_type_atoms(parse_smiles("CO"));
  double sum = 0.0;
  for (int32_t a : methanol.graph.atom_slots()) sum += methanol.partial_charges[size_t(a)];
  EXPECT_NEAR(sum, 0.0, 1e-12);
}

TEST(MmffParams, TableRowsStepDownAndEmpiricalRules) {
  const MMFFTyping ethane = mmff94s_type_atoms(parse_smiles("CC"));
  double r0 = 0, kb = 0;
  ASSERT_TRUE(mmff_bond_params(ethane.graph, ethane.atom_types, 0, 1, r0, kb));
  EXPECT_DOUBLE_EQ(r0, 1.508);
  EXPECT_DOUBLE_EQ(kb, 4.258);

  // No bond row for B-C and no radius for boron: the bond fails.
  MoleculeGraph bc;
  bc.add_atom(5);
  bc.add_atom(6);
  bc.add_bond(0, 1);
  EXPECT_FALSE(mmff_bond_params(bc, {0, 1}, 0, 1, r0, kb));

  // No row for N+(sp3)-C(=O): the radius rule gives r0 and the reference bonds kb.
  const MMFFTyping amide = mmff94s_type_atoms(parse_smiles("C[N+](C)(C)C(C)=O"));
  int32_t n = -1, c = -1;
  for (int32_t a : amide.graph.atom_slots()) {
    if (amide.atom_types[size_t(a)] == 34) n = a;
    if (amide.atom_types[size_t(a)] == 3) c = a;
  }
  ASSERT_TRUE(mmff_bond_params(amide.graph, amide.atom_types, n, c, r0, kb));
  EXPECT_NEAR(r0, 0.73 + 0.77 - 0.085 * std::pow(3.07 - 2.50, 1.4), 1e-12);

  // Around an O-O single bond between two sp3 oxygens: V2 = -2.
  const MMFFTyping peroxide = mmff94s_type_atoms(parse_smiles("OO"));
  double v1 = 1, v2 = 1, v3 = 1;
  mmff_empirical_torsion(peroxide.graph, peroxide.atom_types, 0, 1, v1, v2, v3);
  EXPECT_EQ(v1, 0.0);
  EXPECT_DOUBLE_EQ(v2, -2.0);
  EXPECT_EQ(v3, 0.0);

  // Donor-acceptor van der Waals pairs (water H and water O): epsilon halved, r* scaled.
  double rs = 0, eps = 0;
  ASSERT_TRUE(mmff_vdw_pair(31, 70, rs, eps));
  double rs_plain = 0, eps_plain = 0;
  ASSERT_TRUE(mmff_vdw_pair(1, 70, rs_plain, eps_plain));
  EXPECT_GT(rs, 0.0);
  EXPECT_LT(rs, rs_plain);
}

TEST(MmffTerms, CountsOfSmallMolecules) {
  struct Case {
    const char* smiles;
    size_t atoms, bonds, angles, stretch_bends, torsions, extra, oop, vdw, ele;
  };
  // Allene's centre is linear (no stretch-bend) and its substituent planes get four
  // twist terms; butatriene's sp centres carry no torsion.
  const Case cases[] = {
      {"C", 5, 4, 6, 6, 0, 0, 0, 0, 0},
      {"CC", 8, 7, 12, 12, 9, 0, 0, 9, 0},
      {"C=C=C", 7, 6, 7, 6, 0, 4, 6, 8, 8},
      {"C=C=C=C", 8, 7, 8, 6, 0, 0, 6, 13, 13},
      {"C#C", 4, 3, 2, 0, 0, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    const MMFF94sTermLists t = build_mmff94s_terms(parse_smiles(c.smiles));
    ASSERT_TRUE(t.ok) << c.smiles;
    EXPECT_EQ(size_t(t.graph.live_atom_count), c.atoms) << c.smiles;
    EXPECT_EQ(t.bonds.size(), c.bonds) << c.smiles;
    EXPECT_EQ(t.angles.size(), c.angles) << c.smiles;
    EXPECT_EQ(t.stretch_bends.size(), c.stretch_bends) << c.smiles;
    EXPECT_EQ(t.torsions.size(), c.torsions) << c.smiles;
    EXPECT_EQ(t.extra_torsions.size(), c.extra) << c.smiles;
    EXPECT_EQ(t.out_of_plane.size(), c.oop) << c.smiles;
    EXPECT_EQ(t.vdw_pairs.size(), c.vdw) << c.smiles;
    EXPECT_EQ(t.electrostatic_pairs.size(), c.ele) << c.smiles;
  }
}

TEST(MmffTerms, PairsFailuresSeleniumAndDenseIndices) {
  // Acetic acid: the hydroxyl H and the carbonyl O are a 1-4 pair of both kinds.
  const MMFF94sTermLists acid = build_mmff94s_terms(parse_smiles("CC(=O)O"));
  int hoco = -1, carbonyl = -1, k = 0;
  for (int32_t a : acid.graph.atom_slots()) {
    if (acid.atom_types[size_t(a)] == 24) hoco = k;
    if (acid.atom_types[size_t(a)] == 7) carbonyl = k;
    ++k;
  }
  const auto has_pair = [&](const auto& list) {
    for (const auto& p : list)
      if (std::min(p.i, p.j) == std::min(hoco, carbonyl) && std::max(p.i, p.j) == std::max(hoco, carbonyl))
        return true;
    return false;
  };
  EXPECT_TRUE(has_pair(acid.vdw_pairs));
  ASSERT_TRUE(has_pair(acid.electrostatic_pairs));
  for (const MMFFElePair& p : acid.electrostatic_pairs) {
    if (std::min(p.i, p.j) == std::min(hoco, carbonyl) && std::max(p.i, p.j) == std::max(hoco, carbonyl)) {
      EXPECT_TRUE(p.is_1_4);
    }
  }

  // Two ions: no pair between them.
  const MMFF94sTermLists salt = build_mmff94s_terms(parse_smiles("[Na+].[Cl-]"));
  ASSERT_TRUE(salt.ok);
  EXPECT_TRUE(salt.vdw_pairs.empty());
  EXPECT_TRUE(salt.electrostatic_pairs.empty());

  const MMFF94sTermLists borane = build_mmff94s_terms(parse_smiles("CB(C)C"));
  EXPECT_FALSE(borane.ok);
  EXPECT_TRUE(borane.bonds.empty());
  EXPECT_TRUE(borane.vdw_pairs.empty());

  const MMFF94sTermLists selenide = build_mmff94s_terms(parse_smiles("C[Se]C"));
  ASSERT_TRUE(selenide.ok);
  int se = -1;
  for (int32_t a : selenide.graph.atom_slots())
    if (selenide.graph.atoms[size_t(a)].elem == 34) se = a;
  ASSERT_GE(se, 0);
  bool se_bond = false;
  for (const MMFFBondTerm& b : selenide.bonds)
    if (b.i == se || b.j == se) {
      se_bond = true;
      EXPECT_GT(b.r0, 1.85);  // the selenium-carbon length, not sulfur's 1.8
    }
  EXPECT_TRUE(se_bond);

  // A dead slot: term indices are dense, types stay per slot.
  MoleculeGraph g = parse_smiles("CCO");
  g.remove_atom(0);
  const MMFF94sTermLists t = build_mmff94s_terms(g);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.atom_types.size(), size_t(t.graph.atom_slot_count));
  for (const MMFFBondTerm& b : t.bonds) {
    EXPECT_LT(b.i, t.graph.live_atom_count);
    EXPECT_LT(b.j, t.graph.live_atom_count);
  }
}

TEST(MmffEnergy, DegenerateGeometryAndTermForms) {
  MMFF94sTermLists t;
  std::vector<Vec3> x = {{0, 0, 0}, {1.5, 0, 0}, {1.5, 1.5, 0}, {3, 1.5, 0}};
  std::vector<Vec3> forces;
  EXPECT_EQ(mmff94s_energy_gradient(t, x, &forces, MMFF_ALL_TERMS), 0.0);
  ASSERT_EQ(forces.size(), 4u);
  EXPECT_EQ(forces[2][1], 0.0);

  t.bonds = {{0, 1, 1.5, 4.0}};
  EXPECT_EQ(mmff94s_energy_gradient(t, x, &forces, MMFF_BONDS), 0.0);
  EXPECT_EQ(forces[0][0], 0.0);
  const std::vector<Vec3> same = {{1, 1, 1}, {1, 1, 1}};
  EXPECT_NEAR(mmff94s_energy_gradient(t, same, &forces, MMFF_BONDS),
              71.96625 * 4.0 * 2.25 * (1 + 3.0 + 2.3333333333333335 * 2.25), 1e-9);
  EXPECT_DOUBLE_EQ(forces[0][0], -0.04);
  EXPECT_DOUBLE_EQ(forces[1][2], 0.04);
  t.bonds.clear();

  t.angles = {{0, 1, 1, 120.0, 1.0, false}};  // a zero-length arm
  EXPECT_EQ(mmff94s_energy_gradient(t, x, nullptr, MMFF_ANGLES), 0.0);
  t.angles = {{0, 1, 2, 0.0, 0.7, true}};
  const std::vector<Vec3> straight = {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}};
  EXPECT_NEAR(mmff94s_energy_gradient(t, straight, nullptr, MMFF_ANGLES), 0.0, 1e-12);
  t.angles.clear();

  // i, j and k on one line: 0.5 (V1 + 2 V2 + V3).
  t.torsions = {{0, 1, 2, 3, 1.0, 2.0, 3.0}};
  const std::vector<Vec3> collinear = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}};
  EXPECT_DOUBLE_EQ(mmff94s_energy_gradient(t, collinear, nullptr, MMFF_TORSIONS), 0.5 * (1 + 4 + 3));
  t.torsions.clear();
  t.extra_torsions = {{0, 1, 2, 3, 0.0, -11.5, 0.0}};
  const std::vector<Vec3> perpendicular = {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
  EXPECT_NEAR(mmff94s_energy_gradient(t, perpendicular, nullptr, MMFF_TORSIONS), 0.0, 1e-12);
  t.extra_torsions.clear();

  t.electrostatic_pairs = {{0, 3, 0.1, false}};
  const double plain = mmff94s_energy_gradient(t, x, nullptr, MMFF_ELECTROSTATICS);
  t.electrostatic_pairs[0].is_1_4 = true;
  EXPECT_DOUBLE_EQ(mmff94s_energy_gradient(t, x, nullptr, MMFF_ELECTROSTATICS), 0.75 * plain);
}

// Analytic forces equal central differences of the energy, term kind by term kind.
TEST(MmffEnergy, ForcesMatchFiniteDifferences) {
  for (const char* smiles : {"CC(=O)Nc1ccc(O)cc1", "C=C=CC(F)(Cl)C#N", "O=S(=O)(N)c1ccccc1[N+](=O)[O-]",
                             "C1CC1C(=O)OCC"}) {
    const MMFF94sTermLists t = build_mmff94s_terms(parse_smiles(smiles));
    ASSERT_TRUE(t.ok) << smiles;
    const std::vector<Vec3> x = scattered_coords(t, 3);
    for (int mask = 1; mask < 128; mask <<= 1)
      expect_forces_match_differences(t, x, mask, 1e-6, std::string(smiles) + " mask " + std::to_string(mask));
  }
}

// Near the geometries where a term's angle is undefined (a bend almost straight, a
// torsion whose first three atoms almost lie on a line, an out-of-plane centre
// almost straight or almost flat) the forces still equal central differences
// taken with steps far shorter than the distance to the singular point.
TEST(MmffEnergy, ForcesNearDegenerateGeometry) {
  const double a = 179.5 * M_PI / 180.0;  // the near-straight angle at atom 1
  const Vec3 bent = {1.5 * std::cos(a), 1.5 * std::sin(a), 0.0};
  MMFF94sTermLists t;
  t.angles = {{0, 1, 2, 109.5, 0.8, false}, {0, 1, 2, 180.0, 0.4, true}};
  t.stretch_bends = {{0, 1, 2, 1.4, 1.5, 109.5, 0.3, 0.2}};
  t.torsions = {{0, 1, 2, 3, 0.4, 1.2, -0.6}, {3, 2, 1, 0, 0.0, 2.0, 0.5}};
  t.out_of_plane = {{0, 1, 2, 3, 0.05}, {0, 1, 3, 2, 0.07}};
  const std::vector<std::vector<Vec3>> geometries = {
      {{1.4, 0, 0}, {0, 0, 0}, bent, {bent[0] - 0.3, bent[1] + 1.2, 0.8}},  // 0-1-2 at 179.5 degrees
      {{1.4, 0, 0}, {0, 0, 0}, {-0.5, 1.4, 0}, {-0.3, 0.7, 1e-3}},          // atom 3 just off the plane
      {{1.4, 0, 0}, {0, 0, 0}, bent, {-0.2, -1.0, 0.4}},
  };
  for (size_t c = 0; c < geometries.size(); ++c) {
    const std::vector<Vec3>& x = geometries[c];
    for (int mask : {MMFF_ANGLES, MMFF_STRETCH_BENDS, MMFF_TORSIONS, MMFF_OUT_OF_PLANE})
      expect_forces_match_differences(t, x, mask, 1e-7,
                                      "geometry " + std::to_string(c) + " mask " + std::to_string(mask));
  }
}

TEST(MmffMinimize, LiftMinimiseProject) {
  const MoleculeGraph methane = parse_smiles("C");
  const MMFF94sTermLists t = build_mmff94s_terms(methane);
  ASSERT_TRUE(t.ok);
  EXPECT_THROW(
      {
        try {
          mmff94s_lift_coords(t, {0, 1, 2}, {{0, 0, 0}, {1, 0, 0}});
        } catch (const std::invalid_argument& e) {
          EXPECT_STREQ(e.what(), "mmff94s_lift_coords: caller_pos not parallel to caller_ids");
          throw;
        }
      },
      std::invalid_argument);
  EXPECT_THROW(mmff94s_lift_coords(t, {7}, {{0, 0, 0}}), std::out_of_range);

  // The four hydrogens go along spiral directions 0, 95, 49 and 43 at 1.09 A.
  const std::vector<Vec3> lifted = mmff94s_lift_coords(t, {0}, {{0, 0, 0}});
  ASSERT_EQ(lifted.size(), 5u);
  const auto spiral = [](int j) {
    const double z = 1.0 - (j + 0.5) * 2.0 / 96.0, rho = std::sqrt(1.0 - z * z), a = j * M_PI * (3.0 - std::sqrt(5.0));
    return Vec3{1.09 * rho * std::cos(a), 1.09 * rho * std::sin(a), 1.09 * z};
  };
  const int expected[] = {0, 95, 49, 43};
  for (int h = 0; h < 4; ++h)
    for (size_t d = 0; d < 3; ++d) EXPECT_NEAR(lifted[size_t(h + 1)][d], spiral(expected[h])[d], 1e-12);

  // A heavy atom left out of the caller's ids cannot be placed.
  const MMFF94sTermLists ethanol = build_mmff94s_terms(parse_smiles("CCO"));
  EXPECT_THROW(mmff94s_lift_coords(ethanol, {0, 1}, {{0, 0, 0}, {1.5, 0, 0}}), std::invalid_argument);

  const std::vector<int> ids = {0, 1, 2};
  const std::vector<Vec3> pos = {{0, 0, 0}, {1.5, 0, 0}, {2.0, 1.3, 0.2}};
  std::vector<Vec3> x = mmff94s_lift_coords(ethanol, ids, pos);
  EXPECT_EQ(mmff94s_project_to_caller(ethanol, ids, x), pos);
  const MMFFMinimizeReport r = mmff94s_minimize(ethanol, x, 1000, 0.001);
  EXPECT_LE(r.energy_after, r.energy_before);
  EXPECT_TRUE(r.converged);
  EXPECT_LT(r.max_force, 0.001);
  EXPECT_NEAR(r.energy_after, mmff94s_energy(ethanol, x), 1e-12);
  EXPECT_THROW(mmff94s_project_to_caller(ethanol, {99}, x), std::out_of_range);

  MMFF94sTermLists failed = build_mmff94s_terms(parse_smiles("CB(C)C"));
  std::vector<Vec3> y(4, Vec3{0, 0, 0});
  const MMFFMinimizeReport zero = mmff94s_minimize(failed, y, 100, 0.001);
  EXPECT_EQ(zero.iterations, 0);
  EXPECT_FALSE(zero.converged);
  EXPECT_EQ(zero.energy_before, 0.0);
}

// Drug-sized structures from their embedded conformers: once stuck after 1 to 4
// iterations at 350 to 840 kcal/mol (one of them reported as converged). With the
// feasibility check's limits each converges, and a report says converged only
// when its largest force is below the tolerance.
TEST(MmffMinimize, EmbeddedStructuresConverge) {
  for (const char* smiles : {"Oc1nc(nc(c1CC(OCCCCC(C)S(=O)(=O)C)=O)C)N", "[N+]([O-])(c1ccc(cc1)C[C@@H](C(O)=O)N)=O",
                             "CN1CCN(c2ccc(-c3nc4c(N[C@H]5[C@@H](C(N)=O)[C@@H]6C=C[C@H]5C6)ccnc4[nH]3)cc2)CC1"}) {
    const MoleculeGraph g = parse_smiles(smiles);
    const MMFF94sTermLists t = build_mmff94s_terms(g);
    ASSERT_TRUE(t.ok) << smiles;
    std::vector<int> atoms;
    for (int32_t a : g.atom_slots()) atoms.push_back(a);
    const std::vector<Conformer> cs = etkdg_embed(g, EtkdgParams{}, nullptr);
    ASSERT_EQ(cs.size(), 1u) << smiles;
    const std::vector<Vec3> start = mmff94s_lift_coords(t, atoms, cs[0].coords);
    std::vector<Vec3> x = start;
    const MMFFMinimizeReport r = mmff94s_minimize(t, x, 1000, 0.001);
    EXPECT_TRUE(r.converged) << smiles;
    EXPECT_EQ(r.end, LbfgsEnd::gradient) << smiles;
    EXPECT_LT(r.max_force, 0.001) << smiles;
    EXPECT_LT(r.energy_after, 200.0) << smiles;
    EXPECT_GT(r.iterations, 10) << smiles;
    // Cut short, the same run is no convergence, whatever ended it.
    for (int limit : {5, 40}) {
      x = start;
      const MMFFMinimizeReport cut = mmff94s_minimize(t, x, limit, 0.001, kMMFFEnergyTolerance);
      EXPECT_EQ(cut.converged, cut.max_force < 0.001) << smiles << " limit " << limit;
      EXPECT_FALSE(cut.converged) << smiles << " limit " << limit;
      EXPECT_LE(cut.energy_after, cut.energy_before) << smiles;
    }
  }
}

// Flexible chains (esters, thioethers, ketones, an amino alcohol) embedded with
// their hydrogens, as the peer toolkit embeds them: each reaches a largest force
// below 0.01 kcal/mol/A within 200 iterations. Embedded without them and given
// hydrogens afterwards, none does (0.02 to 0.6 at the cap).
TEST(MmffMinimize, FlexibleChainsEmbeddedWithHydrogensMinimise) {
  EtkdgParams params;
  params.rms_threshold = -1.0;
  for (const char* smiles : {"OC1=C(CCC[CH]2CC[CH]3CCCC[CH]3C2)C(=O)C4=C(C=CC=C4)C1=O",
                             "O=C1C(=C(C2=CC=CC=C2)C(=C1C3=CC=CC=C3)C4=CC=CC=C4)C5=CC=CC=C5",
                             "CCN(CCO)[CH](C(=O)C1=CC=C(Cl)C=C1)C2=CC=C(Cl)C=C2",
                             "CC(C)C1=C(O)C=C(C)C(=C1)S(O)(=O)=O", "CCOC(=O)CSC[CH](C)C(=O)OC",
                             "CCCC(=O)CC(=O)C1=CC=CC=C1", "CC[CH](C)C1=CC=C(OC[CH](C)O)C=C1", "CCOC(=O)CSCCC#N"}) {
    const MMFF94sTermLists t = build_mmff94s_terms(parse_smiles(smiles));
    ASSERT_TRUE(t.ok) << smiles;
    const std::vector<Conformer> cs = etkdg_embed(t.graph, params, nullptr);
    ASSERT_EQ(cs.size(), 1u) << smiles;
    std::vector<Vec3> x = cs[0].coords;
    const MMFFMinimizeReport r = mmff94s_minimize(t, x, 200, 1e-4);
    EXPECT_LT(r.max_force, 0.01) << smiles << " after " << r.iterations << " iterations";
  }
}
