#include "chem/canonical_ranking.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "chem/canonical/canonical_search.h"
#include "chem/canonical/stereo_refinement.h"
#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "support/fixture_graph.h"

using namespace quorvane;
using quorvane::testing::fixture_graph;

namespace {

using canonical::count_tied_ranks;

std::vector<int> ranks_of(const RankMap& m) {
  std::vector<int> v;
  for (const auto& [a, r] : m) v.push_back(r);
  return v;
}

// Para-linked benzene rings in the Kekule form; ring `methyl` (if any) with a
// methyl group, `other` whether that ring is drawn with its double bonds on
// the other three bonds (a flip of the ring no longer makes up for it).
std::string kekule_ring_chain(int rings, int methyl = -1, bool other = false) {
  std::string s;
  for (int i = 0; i < rings; ++i)
    s += i != methyl ? "C1=CC=C(C=C1)" : other ? "C1C=CC(=CC=1C)" : "C1=CC=C(C=C1C)";
  return s;
}

// Atoms and bonds by id, as read.
std::vector<std::array<int, 4>> bond_rows(const MoleculeGraph& g) {
  std::vector<std::array<int, 4>> rows;
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    rows.push_back({r.atom1, r.atom2, r.order, r.aromatic});
  }
  return rows;
}

}  // namespace

TEST(CanonicalRankingTest, SmallCases) {
  EXPECT_TRUE(canonical_atom_ranks(MoleculeGraph()).empty());
  EXPECT_EQ(ranks_of(canonical_atom_ranks(fixture_graph("C"))), (std::vector<int>{0}));
  // Ethane: the two atoms tie; of the numberings the symmetry allows, the
  // current atom order is taken.
  EXPECT_EQ(prepared_rank_slots(fixture_graph("CC")), (std::vector<int>{0, 1}));
  // Ethanol from the invariants alone.
  EXPECT_EQ(prepared_rank_slots(fixture_graph("CCO")), (std::vector<int>{0, 1, 2}));
  // Atom maps and isotopes are invariants.
  EXPECT_EQ(prepared_rank_slots(fixture_graph("[CH3:1]C")), (std::vector<int>{1, 0}));
  EXPECT_EQ(prepared_rank_slots(fixture_graph("[13CH3]C")), (std::vector<int>{1, 0}));
}

TEST(CanonicalRankingTest, RankedGraphHasNoTies) {
  EXPECT_EQ(count_tied_ranks({0, 0, 1, 2, 2, 2}), 5);
  EXPECT_EQ(count_tied_ranks({0, 1, 2}), 0);
  for (const char* s : {"c1ccccc1", "C(C)(C)C", "C1CC2CCC1CC2", "C12C3C4C1C5C2C3C45"}) {
    EXPECT_EQ(count_tied_ranks(prepared_rank_slots(fixture_graph(s))), 0) << s;
  }
}

TEST(CanonicalRankingTest, MeaninglessParitiesAreFound) {
  // Two methyls on the centre: the parity means nothing and is dropped.
  MoleculeGraph twin = fixture_graph("C[C@](C)(F)Cl");
  EXPECT_EQ(non_stereogenic_centres(twin), (std::vector<int32_t>{1}));
  EXPECT_TRUE(non_stereogenic_centres(fixture_graph("C[C@](CC)(F)Cl")).empty());
  MoleculeGraph a = fixture_graph("C[C@](C)(F)Cl"), b = fixture_graph("C[C@@](C)(F)Cl");
  EXPECT_EQ(canonical_atom_ranks(a), canonical_atom_ranks(b));

  // 1,4-Dimethylcyclohexane: both ring centres have equivalent ring neighbours,
  // but they pair up as cis/trans partners.
  for (const char* s : {"C[C@H]1CC[C@@H](C)CC1", "C[C@H]1CC[C@H](C)CC1"}) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    EXPECT_TRUE(non_stereogenic_centres(fixture_graph(s), &pairs).empty()) << s;
    EXPECT_EQ(pairs, (std::vector<std::pair<int32_t, int32_t>>{{1, 4}})) << s;
  }
  // Methylcyclohexane: a lone ring centre has no partner.
  EXPECT_EQ(non_stereogenic_centres(fixture_graph("C[C@H]1CCCCC1")), (std::vector<int32_t>{1}));
}

TEST(CanonicalRankingTest, AlleneWithEqualEndSubstituentsIsNotStereogenic) {
  for (bool equal : {true, false}) {
    MoleculeGraph g = fixture_graph(equal ? "CC(C)=C=C(F)Cl" : "CC(F)=C=C(F)Cl");
    StereoElement e;
    e.kind = SE_CUMULENE;
    e.config = 1;
    e.focus = 3;
    e.end0 = 1;
    e.end1 = 4;
    e.ref0 = 0;
    e.ref1 = 2;
    e.ref2 = 5;
    e.ref3 = 6;
    ASSERT_TRUE(g.is_stereo_element_valid(e));
    g.add_stereo_element(e);
    StereoElement planar;
    planar.kind = SE_PLANAR;
    planar.config = 1;
    planar.ref0 = 0;
    planar.ref1 = 1;
    planar.ref2 = 2;
    planar.ref3 = 5;
    g.add_stereo_element(planar);
    EXPECT_EQ(non_stereogenic_elements(g), equal ? std::vector<int>{0} : std::vector<int>{});
  }
}

TEST(CanonicalRankingTest, FoldedHydrogensGetNoRankAndMarksChangeSides) {
  MoleculeGraph g = fixture_graph("[H]C(F)=CF");
  g.bonds[2].stereo = BS_DB_CONF1;  // C1=C3 relative to the hydrogen at C1
  const RankMap r = canonical_atom_ranks(g);
  EXPECT_EQ(r.count(0), 0u);
  EXPECT_EQ(r.size(), 4u);
  MoleculeGraph copy = g;
  fold_hydrogens_keeping_double_bond_marks(copy);
  EXPECT_FALSE(copy.is_atom_live(0));
  EXPECT_EQ(copy.bonds[2].stereo, 7);
}

TEST(CanonicalRankingTest, LongStructuresNeedNoDeepRecursion) {
  // Thirty para-linked rings: every ring flips on its own, so the descent goes
  // thirty levels deep.
  std::string s = "c1ccc(cc1)";
  for (int i = 0; i < 28; ++i) s += "-c1ccc(cc1)";
  s += "-c1ccccc1";
  const RankMap r = canonical_atom_ranks(fixture_graph(s));
  EXPECT_EQ(r.size(), 180u);
  EXPECT_EQ(count_tied_ranks(ranks_of(r)), 0);
}

TEST(CanonicalRankingTest, DescentPastTheBudgetIsTakenInPlace) {
  // 700 rings in the Kekule form (4,200 atoms): the drawn double bonds tell
  // apart the leaves that the ring flips map onto each other, so the search
  // runs out of its budget a few levels down and goes on to a leaf hundreds of
  // levels deeper. Those levels are taken on one partition, not as frames of
  // whole rank lists, and the read comes out as the frames make it.
  const std::string text = kekule_ring_chain(700);
  canonical::SearchCounters& counted = canonical::search_counters();
  counted = {};
  const MoleculeGraph read = parse_smiles(text);
  EXPECT_GT(counted.steps_in_place, 300);
  EXPECT_EQ(counted.frames_past_budget, 0);
  canonical::set_descent_in_place(false);
  const MoleculeGraph framed = parse_smiles(text);
  canonical::set_descent_in_place(true);
  EXPECT_GT(counted.frames_past_budget, 300);
  EXPECT_EQ(bond_rows(read), bond_rows(framed));
  EXPECT_EQ(write_smiles(read), write_smiles(framed));
}

// Poly-L-valine, two methyl twins in each residue, its stereocentres making the
// ranking search: finding the twins compares keys in a number that grows with
// the terminal atoms, not their square (a peptide of 100,000 atoms spent 0.3 s
// of its read on it).
TEST(CanonicalRankingTest, TwinsAreFoundInWorkThatGrowsWithTheTerminalAtoms) {
  int64_t keys[2];
  for (const int residues : {500, 2000}) {
    std::string s;
    for (int i = 0; i < residues; ++i) s += "N[C@@H](C(C)C)C(=O)";
    canonical::SearchCounters& counted = canonical::search_counters();
    counted = {};
    EXPECT_EQ(parse_smiles(s + "O").live_atom_count, 7 * residues + 1);
    keys[residues == 2000] = counted.twin_keys;
  }
  EXPECT_GT(keys[0], 0);
  EXPECT_LE(keys[1], 5 * keys[0]);
}

TEST(CanonicalRankingTest, LikePartsAreOrderedWithoutHashingTheirPaths) {
  // Two chains of 300 rings as two parts: their forms' paths agree entry by
  // entry, which the map between their answers shows, whether the parts are
  // drawn alike or not (their certificates then differ in the drawn bonds).
  for (const bool other : {false, true}) {
    canonical::SearchCounters& counted = canonical::search_counters();
    counted = {};
    const std::string text = kekule_ring_chain(300, 150) + "." + kekule_ring_chain(300, 150, other);
    const MoleculeGraph g = parse_smiles(text);
    EXPECT_EQ(g.live_atom_count, 3602) << other;
    EXPECT_EQ(counted.form_values, 0) << other;
  }
}
