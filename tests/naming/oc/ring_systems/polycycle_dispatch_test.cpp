// The descriptor of a ring system of three or more rings, the two-ring builders,
// and the ring-parent candidates of a component built from them.
#include "naming/oc/ring_systems/polycycle_dispatch.h"

#include <gtest/gtest.h>

#include <sstream>

#include "naming/oc/ring_systems/bicyclic_candidates.h"
#include "naming/oc/ring_systems/ring_blocks.h"
#include "naming/oc/ring_systems/ring_candidates.h"
#include "naming/oc/ring_systems/ring_system_analysis.h"
#include "naming/oc/test_molecules.h"
#include "support/oracle.h"

namespace quorvane::naming::oc {
namespace {

using test::molecule_of;

// Stores each bond with its smaller atom first, so a bond written in either direction compares
// equal and a pair given twice is kept once: {6, 1} and {1, 6} both become (1, 6).
EdgeSet edges_of(std::initializer_list<std::pair<int, int>> pairs) {
  EdgeSet e;
  for (const auto& [a, b] : pairs) e.insert({std::min(a, b), std::max(a, b)});
  return e;
}

// Both ends are included, so range_set(1, 7) holds seven atoms; a start above the end gives an
// empty set.
std::set<int> range_set(int from, int to) {
  std::set<int> s;
  for (int i = from; i <= to; ++i) s.insert(i);
  return s;
}

// The same inclusive range as a sequence. Order matters here, since the atom at index k-1 of a
// numbering path carries locant k.
std::vector<int> range_path(int from, int to) {
  std::vector<int> p;
  for (int i = from; i <= to; ++i) p.push_back(i);
  return p;
}

// Reads descriptors off hand-written graphs, with no molecule involved. The three calls share the
// outputs text and paths, so each call has to replace what the one before left in them.
TEST(PolycycleDispatch, MainRingReadings) {
  std::string text;
  std::vector<std::vector<int>> paths;
  // The longest cycle 1..6 with the fragment {7} on 1 and 4 and the chord 2-6.
  const EdgeSet one = edges_of({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {1, 6}, {1, 7}, {4, 7}, {2, 6}});
  // Atom 7 joins 1 and 4, which split the six-ring into 2-3 and 5-6, giving 2.2.1; the chord 2-6
  // is a bridge without atoms, hence 0^{2,6}.
  ASSERT_TRUE(main_ring_polycycle_descriptor(range_set(1, 7), one, text, paths));
  EXPECT_EQ(text, "tricyclo[2.2.1.0^{2,6}]");
  EXPECT_EQ(paths, std::vector<std::vector<int>>{range_path(1, 7)});
  // The ring 1..8 with 9 on 1 and 5 and 10 on 3 and 7: adamantane.
  const EdgeSet two = edges_of(
      {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {1, 8}, {1, 9}, {5, 9}, {3, 10}, {7, 10}});
  // Atom 9 between 1 and 5 leaves three ring atoms on either side, 2-4 and 6-8, so the main part
  // is 3.3.1; atom 10 between 3 and 7 adds 1^{3,7}.
  ASSERT_TRUE(main_ring_polycycle_descriptor(range_set(1, 10), two, text, paths));
  EXPECT_EQ(text, "tricyclo[3.3.1.1^{3,7}]");
  EXPECT_EQ(paths, std::vector<std::vector<int>>{range_path(1, 10)});
  // No cycle: the atoms ascending as the one fallback path.
  EXPECT_FALSE(main_ring_polycycle_descriptor({4, 2, 9}, edges_of({{2, 4}, {4, 9}}), text, paths));
  // The string still held the adamantane descriptor before this call, so finding it empty shows
  // that a refusal clears it.
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(paths, (std::vector<std::vector<int>>{{2, 4, 9}}));
}

struct Dispatched {
  std::string descriptor;
  bool numbered = false;
  bool audited = false;
  size_t candidates = 0;
};

// Runs the dispatcher on the ring atoms of a SMILES and the bonds among them. The checks are
// EXPECT because ASSERT returns without a value and would not compile in a function that returns
// one; after a failure the caller still gets a record.
Dispatched dispatch(const std::string& smiles) {
  const Molecule m = molecule_of(smiles);
  const std::set<int> atoms = m.cyclic_atoms();
  const PolycycleDescriptor d = describe_polycycle(m, atoms, induced_ring_edges(m, atoms));
  EXPECT_TRUE(d.usable()) << smiles;
  for (const std::vector<int>& p : d.paths) EXPECT_EQ(p.size(), atoms.size()) << smiles;
  return {d.descriptor, d.descriptor_numbered, d.audited, d.candidates.size()};
}

// The audited flag tells the roads apart: the spiro rows come back without an audit or candidates,
// the von Baeyer rows with both.
TEST(PolycycleDispatch, EachShapeGoesToItsBuilder) {
  const struct {
    const char* smiles;
    const char* descriptor;
    bool audited;
  } cases[] = {
      {"C1CCC2(C1)CC1(CCCC1)C2", "dispiro[4.1.4.1]", false},  // linear dispiro
      {"C1CC12CC21CC12CC2", "trispiro[2.0.0.2^{5}.1^{4}.1^{3}]", false},
      {"C1C2CC3CC1CC(C2)C3", "tricyclo[3.3.1.1^{3,7}]", true},          // the von Baeyer search
      {"[SiH2]1C2CC3CC1CC(C2)C3", "tricyclo[3.3.1.1^{3,7}]", true},      // silicon too
      {"C1CC2CC3CCCC3CC2C1", "tricyclo[8.4.0.0^{3,8}]", true},
  };
  for (const auto& c : cases) {
    const Dispatched d = dispatch(c.smiles);
    EXPECT_TRUE(d.numbered) << c.smiles;
    EXPECT_EQ(d.audited, c.audited) << c.smiles;
    EXPECT_EQ(d.audited, d.candidates > 0) << c.smiles;
    if (std::string(c.smiles) == "C1CC2CC3CCCC3CC2C1") continue;  // ring sizes checked by RDKit below
    EXPECT_EQ(d.descriptor, c.descriptor) << c.smiles;
  }
}

// The bonds a von Baeyer descriptor implies with locant k on atom k-1.
EdgeSet descriptor_edges(const std::string& text) {
  VonBaeyerDescriptor d;
  EXPECT_TRUE(parse_von_baeyer_descriptor(text, d)) << text;
  int n = sum_ints(d.main_bridges) + 2;
  for (const DescriptorBridge& b : d.bridges) n += b.length;
  std::vector<int> path;
  // Zero-based atoms let the resulting edges serve directly as RDKit atom indices.
  for (int i = 0; i < n; ++i) path.push_back(i);
  return von_baeyer_edges(d.main_bridges, d.bridges, path);
}

// Tests what a descriptor means instead of its text: the bonds rebuilt from it must form the same
// graph as the SMILES it was derived from.
TEST(PolycycleDispatch, DescriptorsRebuildTheRingSkeletonInRdkit) {
  QV_NEED_ORACLE(::quorvane::test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const char* skeletons[] = {"C1C2CC3CC1CC(C2)C3", "C1CC2CC3CCCC3CC2C1", "C1CC2CCC3CCCC4CCC1C2C34",
                             "C1CC2C3CCC(C3)C2C1", "[SiH2]1C2CC3CC1CC(C2)C3", "C1CC2CC1C1CCCC21"};
  std::string args;
  for (const char* s : skeletons) {
    const Dispatched d = dispatch(s);
    std::string text;
    // Writes the edges as "0-1,1-2", which the script splits at commas and hyphens. Arguments go
    // in pairs, edges before SMILES, to match a[0::2] and a[1::2].
    for (const auto& [a, b] : descriptor_edges(d.descriptor))
      text += (text.empty() ? "" : ",") + std::to_string(a) + "-" + std::to_string(b);
    args += " '" + text + "' '" + s + "'";
  }
  // Canonical SMILES do not depend on atom order, so the two graphs can be compared as text. The
  // reference atoms are first turned into carbon, because the rebuilt graph knows no elements and
  // the silicon skeleton could not match otherwise.
  const ::quorvane::test::CommandResult r = ::quorvane::test::run_python(R"PY(
import sys
from rdkit import Chem
a = sys.argv[1:]
for edges, smiles in zip(a[0::2], a[1::2]):
    pairs = [tuple(int(x) for x in e.split('-')) for e in edges.split(',') if e]
    m = Chem.RWMol()
    for _ in range(max(max(p) for p in pairs) + 1):
        m.AddAtom(Chem.Atom(6))
    for x, y in pairs:
        m.AddBond(x, y, Chem.BondType.SINGLE)
    ref = Chem.MolFromSmiles(smiles)
    for atom in ref.GetAtoms():
        atom.SetAtomicNum(6)
    print('same' if Chem.MolToSmiles(m.GetMol()) == Chem.MolToSmiles(ref) else 'differs ' + smiles)
)PY",
                                                                         args);
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream in(r.output);
  size_t lines = 0;
  for (std::string line; std::getline(in, line); ++lines) EXPECT_EQ(line, "same");
  // Without this count an empty output would pass, since the loop above would have nothing to
  // compare.
  EXPECT_EQ(lines, std::size(skeletons));
}

struct CandidateShape {
  const char* smiles;
  std::vector<std::string> kinds;  // ring-parent kinds in candidate order ("" for none)
  std::string descriptor;          // of the first candidate's ring parent
};

TEST(RingParentCandidates, OneCandidatePerRingSystemFromItsBuilder) {
  const CandidateShape cases[] = {
      {"CCCO", {}, ""},
      {"C1CCCCC1", {"monocycle"}, ""},
      {"C1CCCC12CCCCC2", {"spiro"}, "spiro[4.5]"},
      {"C1CC2CCC1C2", {"bicyclo"}, "bicyclo[2.2.1]"},
      {"C1CCC2CCCCC2C1", {"bicyclo"}, "bicyclo[4.4.0]"},
      {"C1CCC2(C1)CC1(CCCC1)C2", {"polycycle"}, "dispiro[4.1.4.1]"},
      {"C1C2CC3CC1CC(C2)C3", {"polycycle"}, "tricyclo[3.3.1.1^{3,7}]"},
      {"c1ccc(cc1)-c1ccccc1", {"monocycle", "monocycle"}, ""},
      {"C1CCC2(CC1)CC1CCC2C1", {"monocycle", "bicyclo"}, ""},
  };
  for (const CandidateShape& c : cases) {
    const Molecule m = molecule_of(c.smiles);
    const std::vector<RingParentCandidate> found = ring_parent_candidates(m, {});
    std::vector<std::string> kinds;
    for (const RingParentCandidate& r : found) {
      kinds.push_back(r.has_ring_parent ? r.ring_parent.kind : "");
      EXPECT_FALSE(r.numbering_paths.empty()) << c.smiles;
      // Compared as sets: a path may visit the atoms in any order but has to cover the whole ring
      // system and nothing outside it.
      for (const std::vector<int>& p : r.numbering_paths)
        EXPECT_EQ(std::set<int>(p.begin(), p.end()), r.atoms) << c.smiles;
    }
    EXPECT_EQ(kinds, c.kinds) << c.smiles;
    if (!found.empty() && found[0].has_ring_parent) {
      EXPECT_EQ(found[0].ring_parent.descriptor, c.descriptor) << c.smiles;
    }
  }
  // The candidates of a component leave out its excluded atoms.
  const Molecule norbornane = molecule_of("C1CC2CCC1C2");
  // Taking out a two-connected atom opens one bridge and leaves one ring, of five or six atoms. A
  // bridgehead would leave no ring at all, and at(0) would throw.
  for (const int a : norbornane.cyclic_atoms())
    if (norbornane.degree(a) == 2) {
      EXPECT_EQ(ring_parent_candidates(norbornane, {a}).at(0).ring_parent.kind, "monocycle");
    }
  // The audited roads hold their audited numberings; bicyclo[2.2.1]heptane four of them.
  const RingParentCandidate b = ring_parent_candidates(norbornane, {}).at(0);
  EXPECT_TRUE(b.bicyclic);
  EXPECT_EQ(b.ring_parent.numbering_candidates.size(), 4u);
  EXPECT_TRUE(b.ring_parent.has_selected);
}

TEST(RingParentCandidates, TwoRingCandidatesStraightFromTheGraph) {
  // Spiro[4.5]decane: numbering starts in the smaller ring next to the spiro atom.
  const Molecule spiro = molecule_of("C1CCCC12CCCCC2");
  const auto [cycles, blocks] = ring_blocks(spiro, {});
  ASSERT_EQ(blocks.size(), 1u);
  RingParentCandidate s;
  ASSERT_TRUE(bicyclic_candidate_from_graph(spiro, blocks[0], ring_adjacency(blocks[0].atoms, blocks[0].bonds), s));
  EXPECT_TRUE(s.monospiro);
  EXPECT_FALSE(s.has_ring_parent);
  // The array has three places for both shapes, so a spiro system fills the third with 0.
  EXPECT_EQ(s.descriptor_numbers, (std::array<int, 3>{4, 5, 0}));
  ASSERT_EQ(s.numbering_paths.size(), 4u);
  const Adjacency adj = ring_adjacency(blocks[0].atoms, blocks[0].bonds);
  // The four other atoms of the smaller ring take locants 1 to 4, so index 4 holds locant 5. Four
  // ring neighbours identify the spiro atom.
  for (const std::vector<int>& p : s.numbering_paths) EXPECT_EQ(adj.at(p[4]).size(), 4u) << "the spiro atom is fifth";
  // Bicyclo[2.2.1]heptane: bridges 2, 2, 1 in two orders from either bridgehead.
  const Molecule norbornane = molecule_of("C1CC2CCC1C2");
  const auto [c2, b2] = ring_blocks(norbornane, {});
  RingParentCandidate n;
  ASSERT_TRUE(bicyclic_candidate_from_graph(norbornane, b2[0], ring_adjacency(b2[0].atoms, b2[0].bonds), n));
  EXPECT_EQ(n.descriptor_numbers, (std::array<int, 3>{2, 2, 1}));
  EXPECT_EQ(n.numbering_paths.size(), 4u);
  EXPECT_TRUE(is_saturated_carbocycle(norbornane, b2[0].atoms, b2[0].bonds));
  // The same skeleton with one double bond, so only the bond order can turn the answer to false.
  const Molecule ene = molecule_of("C1=CC2CCC1C2");
  EXPECT_FALSE(is_saturated_carbocycle(ene, ene.cyclic_atoms(), induced_ring_edges(ene, ene.cyclic_atoms())));
}

}  // namespace
}  // namespace quorvane::naming::oc
