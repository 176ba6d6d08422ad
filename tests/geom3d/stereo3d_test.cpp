#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "core/graph_transfer.h"
#include "geom3d/etkdg_embed.h"
#include "geom3d/mmff_minimize.h"
#include "geom3d/stereo_checks.h"
#include "geom3d/stereo_feasibility.h"
#include "geom3d/stereo_from_3d.h"
#include "geom3d/stereo_symmetry.h"

using namespace quorvane;

namespace {

// The pass as the crystal import runs it (with reset), on a ring record of its own.
Stereo3dReport perceive_3d(MoleculeGraph& g) {
  RingCache rings;
  return perceive_stereo_from_3d(g, true, rings);
}

// The first atom of the element with the given number of heavy neighbours.
int32_t atom_with(const MoleculeGraph& g, int element, size_t heavy_neighbours) {
  for (int32_t a : g.atom_slots()) {
    if (g.atoms[size_t(a)].elem != element) continue;
    size_t heavy = 0;
    for (int32_t n : g.neighbors(a)) heavy += g.atoms[size_t(n)].elem != 1;
    if (heavy == heavy_neighbours) return a;
  }
  return -1;
}

MoleculeGraph inverted_at(const MoleculeGraph& g, int32_t atom) {
  MoleculeGraph v = g.copy_structure();
  v.atoms[size_t(atom)].chirality = v.atoms[size_t(atom)].chirality == 1 ? 2 : 1;
  return v;
}

// The molecule with explicit hydrogens at MMFF94s-minimised 3D coordinates, as a
// structure cut from a crystal arrives.
MoleculeGraph molecule_in_3d(const std::string& smiles) {
  const MoleculeGraph g = parse_smiles(smiles);
  EtkdgParams p;
  p.attempts = 1;
  const std::vector<Conformer> cs = etkdg_embed(g, p, nullptr);
  if (cs.empty()) return {};
  const MMFF94sTermLists t = build_mmff94s_terms(g);
  std::vector<int> ids;
  for (int32_t a : g.atom_slots()) ids.push_back(a);
  std::vector<Vec3> x = mmff94s_lift_coords(t, ids, cs[0].coords);
  mmff94s_minimize(t, x, 2000, 1e-3);
  MoleculeGraph out = parse_smiles(smiles);
  for (int32_t a : t.graph.atom_slots())
    if (!out.is_atom_live(a)) {
      const int32_t h = out.add_atom(1);
      out.add_bond(t.graph.neighbors(a)[0], h);
    }
  size_t k = 0;
  for (int32_t a : out.atom_slots()) {
    AtomRecord& r = out.atoms[size_t(a)];
    r.x = float(x[k][0]);
    r.y = float(x[k][1]);
    r.z = float(x[k][2]);
    r.explicit_h = 0;
    r.chirality = 0;
    out.set_reference_order(a, {});
    ++k;
  }
  for (int32_t b : out.bond_slots()) out.bonds[size_t(b)].stereo = 0;
  return out;
}

int parities(const MoleculeGraph& g) {
  int n = 0;
  for (int32_t a : g.atom_slots()) n += g.atoms[size_t(a)].chirality != 0;
  return n;
}

}  // namespace

TEST(StereoSymmetry, SameStereoisomerUnderTheGraphsSymmetry) {
  struct Case {
    const char* smiles;
    bool same;
  };
  // The ring carbon of methylcyclohexane is no stereocentre; the others are.
  const Case cases[] = {
      {"C[C@H]1CCCCC1", true},
      {"F[C@H](Cl)Br", false},
      {"C[C@H](O)CC", false},
      {"C[C@H]1C[C@@H](C)CCC1", false},
  };
  for (const Case& c : cases) {
    const MoleculeGraph g = parse_smiles(c.smiles);
    int32_t centre = -1;
    for (int32_t a : g.atom_slots())
      if (g.atoms[size_t(a)].chirality) {
        centre = a;
        break;
      }
    ASSERT_GE(centre, 0) << c.smiles;
    EXPECT_EQ(stereo_symmetry_check(g, inverted_at(g, centre)), c.same) << c.smiles;
  }
  // Configured in one graph only: false; no configuration at all: true.
  const MoleculeGraph chiral = parse_smiles("F[C@H](Cl)Br");
  MoleculeGraph plain = chiral.copy_structure();
  for (int32_t a : plain.atom_slots()) plain.atoms[size_t(a)].chirality = 0;
  EXPECT_FALSE(stereo_symmetry_check(chiral, plain));
  EXPECT_TRUE(stereo_symmetry_check(plain, plain));

  const MoleculeGraph cyclohexane = parse_smiles("C1CCCCC1");
  std::vector<uint64_t> same_class(size_t(cyclohexane.atom_slot_count), 1);
  EXPECT_EQ(automorphisms(cyclohexane, same_class, 20000).size(), 12u);
  EXPECT_EQ(automorphisms(cyclohexane, same_class, 1).size(), 1u);
  const MoleculeGraph diatomic = parse_smiles("N#N");
  EXPECT_EQ(automorphisms(diatomic, std::vector<uint64_t>(2, 1), 20000).size(), 1u);
  EXPECT_EQ(neighbour_permutation_parity({1, 2, 3}, {2, 1, 3}), 1);
  EXPECT_EQ(neighbour_permutation_parity({1, 2, 3}, {2, 3, 1}), 0);
  EXPECT_EQ(neighbour_permutation_parity({1, 2, 4}, {2, 3, 1}), -1);
}

TEST(StereoFeasibility, InversionsThatCanAndCannotExist) {
  // A clock that stands still: a loaded machine must not turn an answer into
  // "undecided" (the limit itself is tested below).
  const SecondsClock still = [] { return 0.0; };
  // Inverting one centre of cis-1,3-dimethylcyclohexane gives the trans isomer.
  const MoleculeGraph cis = parse_smiles("C[C@H]1C[C@@H](C)CCC1");
  int32_t centre = -1;
  for (int32_t a : cis.atom_slots())
    if (cis.atoms[size_t(a)].chirality) centre = a;
  EXPECT_TRUE(stereo_variant_feasible_3d(inverted_at(cis, centre), cis, 0.4, 40.0, still));

  // A trans double bond in cyclohexene cannot be built.
  MoleculeGraph trans = parse_smiles("C1=CCCCC1");
  for (int32_t b : trans.bond_slots())
    if (trans.bonds[size_t(b)].order == 2) trans.bonds[size_t(b)].stereo = BS_DB_CONF2;
  MoleculeGraph cis_ring = trans.copy_structure();
  for (int32_t b : cis_ring.bond_slots())
    if (cis_ring.bonds[size_t(b)].order == 2) cis_ring.bonds[size_t(b)].stereo = BS_DB_CONF1;
  EXPECT_FALSE(stereo_variant_feasible_3d(trans, cis_ring, 0.4, 40.0, still));
  EXPECT_TRUE(stereo_variant_feasible_3d(cis_ring, trans, 0.4, 40.0, still));

  // Without MMFF94s types (boron) the embedding alone decides.
  const MoleculeGraph boronic = parse_smiles("C[C@H](B(O)O)CC");
  int32_t b_centre = -1;
  for (int32_t a : boronic.atom_slots())
    if (boronic.atoms[size_t(a)].chirality) b_centre = a;
  EXPECT_TRUE(stereo_variant_feasible_3d(inverted_at(boronic, b_centre), boronic, 0.4, 40.0, still));
  EXPECT_FALSE(build_mmff94s_terms(boronic).ok);
}

// The time limit covers the embeddings and the minimisations after them, read on
// the clock the caller gives: each read of this one advances it by a step.
TEST(StereoFeasibility, TimeLimitCoversTheWholeCheck) {
  const MoleculeGraph cis = parse_smiles("C[C@H]1C[C@@H](C)CCC1");
  int32_t centre = -1;
  for (int32_t a : cis.atom_slots())
    if (cis.atoms[size_t(a)].chirality) centre = a;
  const MoleculeGraph trans = inverted_at(cis, centre);
  auto stepping = [](double step) {
    auto reads = std::make_shared<std::atomic<int64_t>>(0);
    return SecondsClock([reads, step] { return step * double((*reads)++); });
  };
  // A clock that stands still: decided as on the steady clock.
  EXPECT_TRUE(stereo_variant_feasible_3d(trans, cis, 0.4, 40.0, [] { return 5.0; }));
  // 1 ms a read: the embedding (a read per try) finishes, the minimisations (a
  // read per iteration) do not: neither answer is known.
  EXPECT_THROW(stereo_variant_feasible_3d(trans, cis, 0.4, 40.0, stepping(0.001)), FeasibilityUndecided);
  // The limit used up before the first try: the variant never embeds, which the
  // check calls infeasible.
  EXPECT_FALSE(stereo_variant_feasible_3d(trans, cis, 0.4, 40.0, stepping(1.0)));
  // embed_minimized_energy says when it ran out (at 3 ms a read, within its
  // minimisations: the whole call takes some 320 reads); without a limit it never does.
  const MMFF94sTermLists terms = build_mmff94s_terms(trans);
  std::vector<int> atoms;
  for (int32_t a : trans.atom_slots()) atoms.push_back(a);
  bool ok = false, ran_out = false;
  embed_minimized_energy(trans, terms, atoms, 0.4, &ok, stepping(0.003), &ran_out);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(ran_out);
  EXPECT_TRUE(std::isfinite(embed_minimized_energy(trans, terms, atoms, 0.0, &ok, stepping(1.0), &ran_out)));
  EXPECT_FALSE(ran_out);
}

TEST(StereoFrom3d, StagesOnRealCoordinates) {
  // A flat drawing or a missing coordinate: nothing runs, nothing changes.
  MoleculeGraph flat = parse_smiles("C[C@H](O)CC");
  for (int32_t a : flat.atom_slots()) {
    flat.atoms[size_t(a)].x = float(a);
    flat.atoms[size_t(a)].y = 0;
    flat.atoms[size_t(a)].z = 0;
  }
  const MoleculeGraph before = flat;
  EXPECT_FALSE(perceive_3d(flat).ran);
  EXPECT_EQ(parities(flat), parities(before));

  // cis- and trans-1,4-dimethylcyclohexane: C1 and C4 keep their parities.
  for (const char* smiles : {"C[C@H]1CC[C@@H](C)CC1", "C[C@H]1CC[C@H](C)CC1"}) {
    MoleculeGraph g = molecule_in_3d(smiles);
    ASSERT_GT(g.live_atom_count, 0) << smiles;
    const Stereo3dReport r = perceive_3d(g);
    EXPECT_TRUE(r.ran);
    EXPECT_EQ(r.centres, 2) << smiles;
    EXPECT_EQ(r.phantom, 0) << smiles;
    EXPECT_EQ(parities(g), 2) << smiles;
  }

  // 1,3,5-Trimethylcyclohexane: every centre of the all-cis isomer is real. In the
  // other isomer the odd centre is pseudo-asymmetric (it has a CIP letter and stays)
  // and inverting either of the two centres on one face gives the same molecule:
  // the first is cleared, after which the second has a letter of its own and the
  // two remaining parities still describe the isomer.
  std::vector<std::pair<int, int>> seen;
  for (const char* smiles : {"C[C@H]1C[C@@H](C)C[C@@H](C)C1", "C[C@H]1C[C@@H](C)C[C@H](C)C1"}) {
    MoleculeGraph g = molecule_in_3d(smiles);
    ASSERT_GT(g.live_atom_count, 0) << smiles;
    const Stereo3dReport r = perceive_3d(g);
    seen.push_back({r.phantom, parities(g)});
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 3}, {1, 2}}));

  // With reset, wrong parities that arrive are replaced by the geometry's.
  MoleculeGraph butanol = molecule_in_3d("C[C@H](O)CC");
  MoleculeGraph wrong = butanol;
  const int32_t c = atom_with(wrong, 6, 3);
  ASSERT_GE(c, 0);
  perceive_3d(butanol);
  wrong.atoms[size_t(c)].chirality = 1;
  wrong.set_reference_order(c, wrong.neighbors(c));
  wrong.atoms[size_t(c)].chirality = butanol.atoms[size_t(c)].chirality == 0 ? 1 : 3 - butanol.atoms[size_t(c)].chirality;
  perceive_3d(wrong);
  EXPECT_EQ(wrong.atoms[size_t(c)].chirality, butanol.atoms[size_t(c)].chirality);
  EXPECT_EQ(wrong.reference_order(c), butanol.reference_order(c));
}

TEST(StereoFrom3d, EnvironmentKeysAndRingCentres) {
  const MoleculeGraph g = parse_smiles("CC1CCC(C)CC1");
  const std::vector<uint64_t> keys = atom_environment_keys(g);
  const int32_t c1 = atom_with(g, 6, 3);
  int methine = 0;
  for (int32_t a : g.atom_slots()) methine += g.neighbors(a).size() == 3;
  EXPECT_EQ(methine, 2);
  for (int32_t a : g.atom_slots()) {
    if (g.neighbors(a).size() == 3) {
      EXPECT_EQ(keys[size_t(a)], keys[size_t(c1)]);
    }
  }
  RingCache rings;
  const std::vector<int32_t> potential = potential_stereocentres(g, rings);
  EXPECT_EQ(potential.size(), 2u);
  RingCache other;
  EXPECT_TRUE(potential_stereocentres(parse_smiles("CC1CCCCC1"), other).empty());
}

TEST(StereoChecks, CoordinatesAgainstTheStoredStereo) {
  const MoleculeGraph g = parse_smiles("C[C@H](O)/C=C/C");
  EtkdgParams p;
  p.attempts = 1;
  const std::vector<Conformer> cs = etkdg_embed(g, p, nullptr);
  ASSERT_EQ(cs.size(), 1u);
  std::vector<int> ids;
  for (int32_t a : g.atom_slots()) ids.push_back(a);
  EXPECT_TRUE(find_stereo_mismatches_3d(g, ids, cs[0].coords).none());
  // The mirror image contradicts the centre but not the double bond.
  std::vector<Vec3> mirror = cs[0].coords;
  for (Vec3& x : mirror) x[2] = -x[2];
  const StereoMismatches3D c = find_stereo_mismatches_3d(g, ids, mirror);
  EXPECT_EQ(c.centres.size(), 1u);
  EXPECT_TRUE(c.double_bonds.empty());
  // The other mark on the double bond: the coordinates contradict it alone.
  MoleculeGraph cis = g;
  int32_t marked = -1;
  for (int32_t b : cis.bond_slots()) {
    uint8_t& st = cis.bonds[size_t(b)].stereo;
    if (st != BS_DB_CONF1 && st != BS_DB_CONF2) continue;
    st = st == BS_DB_CONF1 ? BS_DB_CONF2 : BS_DB_CONF1;
    marked = b;
  }
  ASSERT_GE(marked, 0);
  const StereoMismatches3D flipped = find_stereo_mismatches_3d(cis, ids, cs[0].coords);
  EXPECT_TRUE(flipped.centres.empty());
  EXPECT_EQ(flipped.double_bonds, std::vector<int>{marked});
}

// Coordinates of the heavy atoms alone, as PDB and XYZ files mostly bring them:
// centres with three neighbours and an implicit hydrogen are read and pruned as
// with the hydrogens there.
TEST(StereoFrom3d, HeavyAtomCoordinatesGiveTheSameStereo) {
  struct Case {
    const char* smiles;
    int centres, phantom;
  };
  const Case cases[] = {
      {"C[C@H]1CC[C@@H](C)CC1", 2, 0},
      {"C[C@H]1CC[C@H](C)CC1", 2, 0},
      {"C[C@H]1C[C@@H](C)C[C@@H](C)C1", 3, 0},
      {"C[C@H]1C[C@@H](C)C[C@H](C)C1", 2, 1},
      {"C[C@H](O)CC", 1, 0},
      {"O[C@H]1CC[C@@H](N)CC1", 2, 0},
  };
  for (const Case& c : cases) {
    MoleculeGraph full = molecule_in_3d(c.smiles);
    ASSERT_GT(full.live_atom_count, 0) << c.smiles;
    MoleculeGraph heavy = full.copy_structure();
    for (int32_t a : full.atom_slots())
      if (full.atoms[size_t(a)].elem == 1) heavy.remove_atom(a);
    for (int32_t a : heavy.atom_slots()) heavy.atoms[size_t(a)].explicit_h = -1;  // hydrogens from valence
    const Stereo3dReport r = perceive_3d(heavy);
    EXPECT_EQ(r.centres, c.centres) << c.smiles;
    EXPECT_EQ(r.phantom, c.phantom) << c.smiles;
    perceive_3d(full);
    EXPECT_EQ(write_smiles(heavy), write_smiles(full)) << c.smiles;
  }
}
