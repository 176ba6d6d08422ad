// Canonical ranks and canonical renumbering must not depend on the atom ids a
// structure arrives with: every structure here is shuffled several times.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "chem/canonical_ranking.h"
#include "chem/canonical_renumber.h"
#include "chem/double_bond_marks.h"
#include "chem/stereo_perception.h"
#include "support/fixture_graph.h"

using namespace quorvane;
using quorvane::testing::fixture_graph;
using quorvane::testing::random_structure;
using quorvane::testing::shuffled_graph;

namespace {

// Symmetric, stereo and otherwise tricky structures.
const char* const kCurated[] = {
    "c1ccccc1", "C1CCCCC1", "C12C3C4C1C5C2C3C45", "C1C2CC3CC1CC(C2)C3", "CC(C)(C)C",
    "C(c1ccccc1)(c1ccccc1)(c1ccccc1)c1ccccc1", "O.O.O.O.O.[Na+].[Cl-]", "C1CC12CC2",
    "C[C@H](O)[C@@H](C)O", "C[C@H](O)[C@H](C)O", "C[C@@H](O)[C@@H](C)O",
    "OC(=O)[C@H](O)[C@H](O)[C@@H](O)C(O)=O", "OC(=O)[C@H](O)[C@@H](O)[C@@H](O)C(O)=O",
    "OC(=O)[C@H](O)[C@H](O)[C@H](O)C(O)=O", "C[C@H]1CC[C@@H](C)CC1", "C[C@H]1CC[C@H](C)CC1",
    "O[C@H]1[C@H](O)[C@@H](O)[C@H](O)[C@@H](O)[C@@H]1O", "F/C=C/F", "F/C=C\\F", "C/C=C/C=C/C",
    "C/C=C\\C=C/C", "F/C(Cl)=C(/F)Cl", "CC(C)=C(C)C", "N[C@@H](C)C(=O)O", "N[C@H](C)C(=O)O",
    "C1CC2CCC1CC2", "c1ccc2ccccc2c1", "C1CCC2CCCCC2C1", "[C@H]1(F)CCC1F", "C1=CC=CC=C1",
    "OC(=O)C(O)C(O)C(=O)O", "[13CH3]CC", "C[N+](C)(C)C", "C1CCC(CC1)C1CCCCC1",
    "ClC(Cl)(Cl)C(Cl)(Cl)Cl", "C1CC2(C1)CCC2", "c1cc2ccc3cccc4ccc(c1)c2c34",
    "F[C@](Cl)(Br)I", "F[C@@](Cl)(Br)I", "C[C@@]12CCC[C@H]1CCC2", "C/C=C/[C@H](C)/C=C/C",
    "C/C=C/[C@H](C)/C=C\\C", "CC(=O)O[C@@H]1C[C@H](O)C1", "N1C=CC=C1", "c1ccncc1.c1ccncc1",
    // Symmetric trees several levels deep, alone and as like components.
    "OCC(CO)(CO)CO", "CC(C)C(C(C)C)(C(C)C)C(C)C", "NC(CC(N)C)CC(N)C",
    "C[N+](C)(C)CC[N+](C)(C)C.[Cl-].[Cl-]", "CC(C)OC(C)C.CC(C)OC(C)C",
    // Symmetric trees whose bracket atoms state hydrogen counts the ranking's
    // copy drops, like and unlike within a class.
    "NC(N)=[O+][Al+3]([O+]=C(N)N)([O+]=C(N)N)([O+]=C(N)N)([O+]=C(N)N)[O+]=C(N)N",
    "[O-][N+](=O)C([N+](=O)[O-])([N+](=O)[O-])[N+](=O)[O-]", "C[CH2]C(C)(CC)[CH2]C",
    // Refinement leaves one class that is no orbit: the Frucht graph (cubic, no
    // symmetry at all); and rings each of which flips on its own, one level of
    // the search each.
    "C12C3C1C1C4C1C1C5C1C3C2C54", "c1ccc(cc1)-c1ccc(cc1)-c1ccc(cc1)-c1ccc(cc1)-c1ccccc1",
    // C60, where every atom could go anywhere and a map grown from one pair
    // guesses wrong, aromatic and with one drawn Kekule form.
    "c12c3c4c5c1c1c6c7c2c2c8c3c3c9c4c4c%10c5c5c1c1c6c6c%11c7c2c2c7c8c3c3c8c9c4c4c9c%10c5c5c1c1c6c6"
    "c%11c2c2c7c3c3c8c4c4c9c5c1c1c6c2c3c41",
    "C12=C3C4=C5C6=C1C1=C7C8=C2C2=C3C3=C9C%10=C2C2=C8C8=C7C7=C%11C1=C6C1=C6C%11=C%11C7=C7C8=C8C2=C%10"
    "C2=C%10C8=C7C7=C%11C8=C%11C%12=C%13C%14=C(C4=C3C3=C%14C%12=C(C2=C93)C%10=C%117)C5=C1C%13=C68",
};

// The chemistry of a graph with dense ids, as text; parities are stated against
// ascending neighbour ids so that equal configurations compare equal.
std::string describe(const MoleculeGraph& g) {
  std::ostringstream os;
  for (int32_t a : g.atom_slots()) {
    const AtomRecord& r = g.atoms[size_t(a)];
    os << a << ':' << r.elem << ',' << r.iso << ',' << int(r.charge) << ',' << int(r.radical) << ','
       << int(r.explicit_h) << ',' << int(r.aromatic) << ',' << r.atom_map << ",sc"
       << int(r.stereocentre);
    if (r.chirality) {
      std::vector<int32_t> ref = g.reference_order(a);
      bool odd = false;
      for (size_t i = 0; i < ref.size(); ++i)
        for (size_t j = i + 1; j < ref.size(); ++j)
          if (ref[i] > ref[j]) odd = !odd;
      std::sort(ref.begin(), ref.end());
      os << ",p" << (odd ? 3 - r.chirality : r.chirality) << '[';
      for (int32_t x : ref) os << x << ' ';
      os << ']';
    }
    if (stereo_group_type(g.stereo_group(a))) os << ",g" << g.stereo_group(a);
    os << '\n';
  }
  std::vector<std::string> bonds;
  for (int32_t b : g.bond_slots()) {
    const BondRecord& br = g.bonds[size_t(b)];
    std::ostringstream bs;
    bs << br.atom1 << '-' << br.atom2 << ':' << int(br.order) << ',' << int(br.bond_type) << ','
       << int(br.stereo) << ',' << int(br.aromatic);
    bonds.push_back(bs.str());
  }
  for (const auto& s : bonds) os << s << '\n';
  return os.str();
}

struct Checked {
  std::string text;
  RankMap ranks;
};

// Perception, ranking and renumbering of one input. A parity that cannot mean
// anything (two equivalent neighbours) is dropped first, as the writers drop it:
// nothing can place it consistently.
Checked run(MoleculeGraph g) {
  perceive_stereo(g);
  for (int32_t a : non_stereogenic_centres(g)) g.clear_atom_stereo(a);
  Checked c;
  c.ranks = canonical_atom_ranks(g);
  MoleculeGraph out = canonical_renumber(g);
  mark_stereocentres(out);
  c.text = describe(out);
  return c;
}

void check_invariance(const MoleculeGraph& original, std::mt19937& rng, const std::string& what) {
  const Checked base = run(original);
  // Atoms whose symmetry class no other atom shares are fixed by every symmetry,
  // so their rank must not move at all.
  const std::vector<uint64_t> cls = atom_symmetry_classes(original);
  std::vector<int32_t> unique;
  for (int32_t a : original.atom_slots()) {
    int same = 0;
    for (int32_t b : original.atom_slots())
      if (cls[size_t(a)] == cls[size_t(b)]) ++same;
    if (same == 1) unique.push_back(a);
  }
  for (int k = 0; k < 4; ++k) {
    std::unordered_map<int32_t, int32_t> map;
    const MoleculeGraph s = shuffled_graph(original, rng, &map);
    const Checked c = run(s);
    ASSERT_EQ(c.text, base.text) << what << " shuffle " << k;
    ASSERT_EQ(c.ranks.size(), base.ranks.size()) << what;
    for (int32_t a : unique) {
      auto x = base.ranks.find(a);
      auto y = c.ranks.find(map[a]);
      if (x == base.ranks.end()) continue;
      ASSERT_NE(y, c.ranks.end()) << what;
      EXPECT_EQ(x->second, y->second) << what << " atom " << a;
    }
  }
}

}  // namespace

TEST(CanonicalInvarianceTest, CuratedStructures) {
  std::mt19937 rng(12345);
  for (const char* s : kCurated) check_invariance(fixture_graph(s), rng, s);
}

TEST(CanonicalInvarianceTest, RandomStructures) {
  std::mt19937 rng(2024);
  for (int i = 0; i < 300; ++i) {
    const MoleculeGraph g = random_structure(rng);
    check_invariance(g, rng, "random #" + std::to_string(i) + "\n" + describe(g));
    if (HasFatalFailure()) return;
  }
}

TEST(CanonicalInvarianceTest, PerComponentRenumberingIsInvariant) {
  std::mt19937 rng(99);
  for (const char* s : {"c1ccccc1.O.CC", "C[C@H](O)[C@@H](C)O.O.O", "F/C=C/F.Cl.F/C=C\\F"}) {
    const MoleculeGraph g = fixture_graph(s);
    const std::string base = describe(canonical_renumber_components(g));
    for (int k = 0; k < 4; ++k) {
      MoleculeGraph::IdMaps maps;
      const MoleculeGraph out = canonical_renumber_components(shuffled_graph(g, rng), &maps);
      // Components come out in the order of their lowest old atom id, so only
      // their contents are compared.
      EXPECT_EQ(std::count_if(maps.atoms.begin(), maps.atoms.end(), [](int32_t n) { return n >= 0; }),
                g.live_atom_count);
      EXPECT_EQ(describe(canonical_renumber(out)), describe(canonical_renumber(g))) << s;
    }
    (void)base;
  }
}
