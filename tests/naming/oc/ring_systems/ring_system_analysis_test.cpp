// The analysis of a ring system (ring degrees, shared bonds, ring count and its
// classification), the walks inside its rings, and the descriptor and numberings
// of linear dispiro systems.
#include "naming/oc/ring_systems/ring_system_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "naming/oc/base/oc_unported.h"
#include "naming/oc/ring_systems/dispiro_descriptors.h"
#include "naming/oc/ring_systems/main_ring_numbering.h"
#include "naming/oc/ring_systems/ring_numberings.h"
#include "naming/oc/ring_systems/ring_paths.h"
#include "naming/oc/test_molecules.h"

namespace quorvane::naming::oc {
namespace {

using test::molecule_of;

// Hands all cyclic atoms of the molecule to the analysis as one ring system, so the SMILES must
// hold a single connected ring system; separate rings would be counted together.
RingSystemAnalysis analysed(const std::string& smiles) {
  const Molecule m = molecule_of(smiles);
  const std::set<int> atoms = m.cyclic_atoms();
  return analyse_ring_system(m, atoms, induced_ring_edges(m, atoms));
}

TEST(RingSystemAnalysis, ClassificationsOfTheShapes) {
  struct Case {
    const char* smiles;
    const char* classification;
    int rings;
    size_t spiro, branch, shared;
  };
  // The ring count follows from bonds − atoms + 1: norbornane has 8 − 7 + 1 = 2 and cubane 12 − 8
  // + 1 = 5. The shared count is taken over all simple cycles, not over the smallest rings.
  // Naphthalene therefore has 11 shared bonds: the fusion bond lies on both six-rings, and each of
  // the ten outer bonds lies on one six-ring and on the periphery. In a pure spiro system each
  // bond lies on one cycle, which gives 0.
  const Case cases[] = {
      {"C1CCCCC1", "monocycle", 1, 0, 0, 0},
      {"C1CCCC12CCCCC2", "monospiro", 2, 1, 0, 0},
      {"C1CC2CCC1C2", "bicyclic", 2, 0, 2,
       8},  // bicyclo[2.2.1]: every bond on two of the three cycles
      {"c1ccc2ccccc2c1", "bicyclic", 2, 0, 2, 11},  // each ring and the periphery
      {"C1CCC2CCCCC2C1", "bicyclic", 2, 0, 2, 11},
      {"c1ccc2cc3ccccc3cc2c1", "fused_or_mixed", 3, 0, 4, 16},
      {"C1CCC2(C1)CC1(CCCC1)C2", "linear_dispiro", 3, 2, 0, 0},
      {"C1CC12CC21CC12CC2", "complex_spiro", 4, 3, 0, 0},
      {"C1CCC2(C1)CC1CCC2C1", "monospiro", 3, 1, 2,
       8},  // a ring on a bicycle through one spiro atom
      {"C12C3C4C1C5C2C3C45", "fused_or_mixed", 5, 0, 8, 12},  // cubane
  };
  for (const Case& c : cases) {
    const RingSystemAnalysis r = analysed(c.smiles);
    EXPECT_EQ(r.classification, c.classification) << c.smiles;
    EXPECT_EQ(r.ring_count, c.rings) << c.smiles;
    EXPECT_EQ(r.spiro_atoms.size(), c.spiro) << c.smiles;
    EXPECT_EQ(r.branch_atoms.size(), c.branch) << c.smiles;
    EXPECT_EQ(r.shared_bonds.size(), c.shared) << c.smiles;
  }
  // Fewer ring edges than atoms: no ring at all.
  const Molecule chain = molecule_of("CCCC");
  const std::set<int> atoms = {0, 1, 2, 3};
  // Two edges over four atoms would give 2 − 4 + 1 = −1, yet the count must come out as 0. The
  // classification still reads "monocycle" here, so a caller has to look at ring_count to learn
  // whether there is a ring.
  const RingSystemAnalysis open = analyse_ring_system(chain, atoms, {{0, 1}, {1, 2}});
  EXPECT_EQ(open.ring_count, 0);
  EXPECT_EQ(open.classification, "monocycle");
}

TEST(RingSystemAnalysis, SimpleCyclesCanonicalAndEachOnce) {
  // The cycle is rotated to its smallest atom and then read in the direction whose second atom is
  // lower. From 1 the choices are 1,4,2,3 and 1,3,2,4, and 3 < 4 picks the second. Both directions
  // and all starting points of a cycle thus give one form, so duplicates can be recognised.
  EXPECT_EQ(canonical_cycle({3, 1, 4, 2}), (std::vector<int>{1, 3, 2, 4}));
  EXPECT_EQ(canonical_cycle({5, 2, 9}), (std::vector<int>{2, 5, 9}));
  EXPECT_TRUE(canonical_cycle({}).empty());
  // Bicyclo[2.2.1]heptane over atoms 0..6: three cycles, from their smallest atom.
  const std::set<int> atoms = {0, 1, 2, 3, 4, 5, 6};
  // Atoms 1 and 4 are the bridgeheads, joined by the branches 2-3, 0-5 and 6. Each pair of
  // branches closes one cycle, hence three cycles for a ring count of only two.
  const EdgeSet edges = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {0, 5}, {1, 6}, {4, 6}};
  const std::vector<std::vector<int>> cycles = all_simple_cycles(atoms, edges);
  ASSERT_EQ(cycles.size(), 3u);
  EXPECT_EQ(cycles[0], (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(cycles[1], (std::vector<int>{0, 1, 6, 4, 5}));
  EXPECT_EQ(cycles[2], (std::vector<int>{1, 2, 3, 4, 6}));
  EXPECT_TRUE(std::is_sorted(cycles.begin(), cycles.end()));
  // A shared budget ends the enumeration.
  SearchBudget budget{3};
  // Running out of budget must throw and not return the cycles found so far, because a partial
  // list would give wrong shared bonds without any sign of it.
  EXPECT_THROW(all_simple_cycles(atoms, edges, &budget), SearchLimitExceeded);
}

TEST(RingSystemAnalysis, AFullereneDeclinesWithinTheStepBudget) {
  const Molecule m = molecule_of(
      "C12C3C4C5C1C1C6C7C2C2C8C3C3C9C4C4C%10C5C5C1C1C6C6C%11C7C2C2C7C8C3C3C8C9C4C4C9C%"
      "10C5C5C1C1C6C6C%11C2C2C7C3C3C8C4"
      "C4C9C5C1C1C6C2C3C41");
  const std::set<int> atoms = m.cyclic_atoms();
  // Makes sure the SMILES was read as the whole 60-atom cage, so that the refusal below comes from
  // the size of the cycle search and not from a misread structure.
  ASSERT_EQ(atoms.size(), 60u);
  // The number of simple cycles in such a cage is far too large to enumerate. The analysis has to
  // give up with OcUnported, the same exception other unsupported structures raise.
  EXPECT_THROW(analyse_ring_system(m, atoms, induced_ring_edges(m, atoms)), OcUnported);
}

TEST(RingPaths, WalksInsideOneRing) {
  // Cyclohexane 1..6 bonded in order.
  const EdgeSet edges = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {1, 6}};
  const std::set<int> ring = {1, 2, 3, 4, 5, 6};
  const Adjacency adjacency = ring_adjacency(ring, edges);
  // The walk starts at the lower neighbour of the left-out atom 1, which is 2, and ends at the
  // other one, 6.
  EXPECT_EQ(ring_path_around({2, 3, 4, 5, 6}, 1, adjacency), (std::vector<int>{2, 3, 4, 5, 6}));
  // The atom to go around must not be in the set: with 1 still in it, the shortest way from 2 to 6
  // leads straight through 1.
  EXPECT_EQ(ring_path_around(ring, 1, adjacency), (std::vector<int>{2, 1, 6}));
  // Atoms 2 and 5 are opposite, so 2,3,4,5 and 2,1,6,5 are equally long. The fixed tie-break keeps
  // the result reproducible.
  EXPECT_EQ(shortest_path_within(2, 5, ring, adjacency), (std::vector<int>{2, 1, 6, 5}))
      << "equal lengths: the lower neighbour first";
  // An unreachable goal gives the start alone, not an empty path, so a caller must check that the
  // last atom is the goal.
  EXPECT_EQ(shortest_path_within(2, 5, {2, 3}, adjacency), (std::vector<int>{2}))
      << "goal outside the set";
  // The neighbours of 1 are 2 and 6, and neither is in the set. With no ends to walk between, the
  // atoms come back in ascending order.
  EXPECT_EQ(ring_path_around({3, 4, 5}, 1, adjacency), (std::vector<int>{3, 4, 5}))
      << "fewer than two neighbours";
  // The path runs from the neighbour of the first atom to the neighbour of the second: 3 is next
  // to 2, and 5 is next to 6. The two outer atoms themselves are not part of it.
  EXPECT_EQ(ring_path_between({3, 4, 5}, 2, 6, adjacency), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(ring_path_between({4, 5}, 1, 3, adjacency), (std::vector<int>{4, 5}))
      << "a has no neighbour in the ring";
  EXPECT_TRUE(ring_path_between({}, 1, 3, adjacency).empty());
  // Atom 7 has no entry in the adjacency, which is an error, unlike a goal that merely lies
  // outside the allowed set.
  EXPECT_THROW(shortest_path_within(7, 1, ring, adjacency), std::out_of_range);
}

TEST(DispiroDescriptors, LinearDispiroSystemsAndRefusals) {
  struct Case {
    const char* smiles;
    const char* descriptor;
  };
  const Case cases[] = {
      {"C1CCC2(C1)CC1(CCCC1)C2", "dispiro[4.1.4.1]"},
      {"C1CCC2(C1)C1(CCCC1)CC2", "dispiro[4.0.4.2]"},    // the spiro atoms bonded: second number 0
      {"C1CC2(C1)CC1(CCCCC1)C2", "dispiro[5.1.3.1]"},    // the larger terminal ring first
      {"C1CCCC2(C1)CCC1(CCCC1)C2", "dispiro[5.2.4.1]"},  // central paths of two atoms and one
      {"C1OC12CC1(CCCCC1)C2", "dispiro[2.1.5.1]"},       // a heteroatom ring first, though smaller
  };
  for (const Case& c : cases) {
    const Molecule m = molecule_of(c.smiles);
    const std::set<int> atoms = m.cyclic_atoms();
    std::string descriptor;
    std::vector<std::vector<int>> paths;
    ASSERT_TRUE(
        get_dispiro_descriptor_and_paths(m, atoms, induced_ring_edges(m, atoms), descriptor, paths))
        << c.smiles;
    EXPECT_EQ(descriptor, c.descriptor) << c.smiles;
    EXPECT_FALSE(paths.empty());
    EXPECT_LE(paths.size(), 4u);
    // Candidate numberings differ in their order, so each is compared as a set: it must cover the
    // whole ring system and nothing outside it.
    for (const std::vector<int>& p : paths)
      EXPECT_EQ(std::set<int>(p.begin(), p.end()), atoms) << c.smiles;
  }
  // One spiro atom, three spiro atoms, and a fused system with none: a dispiro descriptor needs
  // exactly two.
  for (const char* smiles : {"C1CCCC12CCCCC2", "C1CC12CC21CC12CC2", "c1ccc2ccccc2c1"}) {
    const Molecule m = molecule_of(smiles);
    const std::set<int> atoms = m.cyclic_atoms();
    // Both outputs start out filled, so the checks below show that a refusal clears them and
    // leaves no earlier result behind.
    std::string descriptor = "stale";
    std::vector<std::vector<int>> paths{{1}};
    EXPECT_FALSE(
        get_dispiro_descriptor_and_paths(m, atoms, induced_ring_edges(m, atoms), descriptor, paths))
        << smiles;
    EXPECT_TRUE(descriptor.empty());
    EXPECT_TRUE(paths.empty());
  }
  const Molecule oxirane = molecule_of("C1OC1");
  const int oxygen = test::atoms_with(oxirane, "O").front();
  const std::vector<int> carbons = test::atoms_with(oxirane, "C");
  EXPECT_TRUE(has_heteroatom(oxirane, {carbons[0], oxygen}));
  EXPECT_FALSE(has_heteroatom(oxirane, {carbons[0], carbons[1]}));
  // The molecule has three atoms, so this index cannot exist; it must throw and not count as "no
  // heteroatom".
  EXPECT_THROW(has_heteroatom(oxirane, {oxygen + 10}), std::out_of_range);
}

}  // namespace
}  // namespace quorvane::naming::oc

namespace quorvane::naming::oc {
namespace {

// One candidate per ring of a spiro assembly, in the order of the rings' atoms.
std::vector<RingParentCandidate> ring_candidates_of(const Molecule& m) {
  const std::set<int> atoms = m.cyclic_atoms();
  std::vector<RingParentCandidate> out;
  // In a pure spiro assembly the rings share single atoms only, so the simple cycles are exactly
  // the rings. A fused system would also yield its periphery as a candidate.
  for (const std::vector<int>& cycle : all_simple_cycles(atoms, induced_ring_edges(m, atoms))) {
    RingParentCandidate c;
    c.atoms = {cycle.begin(), cycle.end()};
    out.push_back(c);
  }
  return out;
}

TEST(SpiroAssemblies, MergedWhenADispiroOrPolyspiroDescriptorFits) {
  const Molecule row = test::molecule_of("C1CCC2(C1)CC1(CCCC1)C2");
  const std::vector<RingParentCandidate> rings = ring_candidates_of(row);
  ASSERT_EQ(rings.size(), 3u);
  // The three one-ring candidates are replaced by a single one covering all ring atoms, with
  // descriptor, parent and numberings filled in together.
  const std::vector<RingParentCandidate> merged = merge_spiro_assemblies(rings, row);
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0].atoms, row.cyclic_atoms());
  EXPECT_TRUE(merged[0].polycyclic && merged[0].descriptor_numbered && merged[0].has_ring_parent);
  EXPECT_EQ(merged[0].descriptor, "dispiro[4.1.4.1]");
  EXPECT_EQ(merged[0].ring_parent.kind, "dispiro");
  EXPECT_FALSE(merged[0].numbering_paths.empty());

  const Molecule trispiro = test::molecule_of("C1CC12CC21CC12CC2");
  const std::vector<RingParentCandidate> four =
      merge_spiro_assemblies(ring_candidates_of(trispiro), trispiro);
  ASSERT_EQ(four.size(), 1u);
  EXPECT_EQ(four[0].ring_parent.kind, "dispiro") << "a polyspiro result takes the same kind";
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test; the numbers in the bracket are left open.
  EXPECT_EQ(four[0].descriptor.rfind("trispiro[", 0), 0u) << four[0].descriptor;

  // Two rings at one spiro atom stay apart; a group that is not merged comes out
  // together at its first member's place.
  const Molecule spiro = test::molecule_of("C1CCCC12CCCCC2.C1CC1");
  // The cyclic atoms span both fragments of the SMILES, so the separate cyclopropane is listed
  // next to the two spiro rings.
  const std::vector<RingParentCandidate> three = ring_candidates_of(spiro);
  ASSERT_EQ(three.size(), 3u);
  // The ring sizes 5, 6 and 3 are all different, so size alone identifies a ring whatever order
  // the enumeration gives.
  const auto of_size = [&](size_t n) {
    for (const RingParentCandidate& c : three)
      if (c.atoms.size() == n) return c;
    return RingParentCandidate{};
  };
  const RingParentCandidate r5 = of_size(5), r6 = of_size(6), r3 = of_size(3);
  // The cyclopropane is put between the two spiro partners on purpose: r5, r3, r6 must come out as
  // r5, r6, r3.
  const std::vector<RingParentCandidate> kept = merge_spiro_assemblies({r5, r3, r6}, spiro);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].atoms, r5.atoms);
  EXPECT_EQ(kept[1].atoms, r6.atoms);
  EXPECT_EQ(kept[2].atoms, r3.atoms);
  EXPECT_FALSE(kept[0].has_ring_parent);
  EXPECT_EQ(merge_spiro_assemblies({three[0]}, spiro).size(), 1u);
}

}  // namespace
}  // namespace quorvane::naming::oc

namespace quorvane::naming::oc {
namespace {

TEST(MainRingNumbering, NorbornaneAndAChordOfTheMainRing) {
  const std::set<int> atoms = {1, 2, 3, 4, 5, 6, 7};
  EdgeSet bonds = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {1, 6}, {1, 7}, {4, 7}};
  const std::vector<int> main_ring = {1, 2, 3, 4, 5, 6};
  std::string descriptor;
  std::vector<int> path;
  // A bridge is given by its atoms, its two ends and its atom count. Atoms 1 and 4 split the main
  // ring into 2-3 and 5-6, and atom 7 is the main bridge, hence [2.2.1]. The path lists the main
  // ring first and then the bridge.
  number_main_ring_polycycle(ring_adjacency(atoms, bonds), atoms, main_ring, {{{7}, 1, 4, 1}},
                             descriptor, path);
  EXPECT_EQ(descriptor, "bicyclo[2.2.1]");
  EXPECT_EQ(path, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  // Nortricyclene: the chord 2-6 is a secondary bridge of no atoms.
  bonds.insert({2, 6});
  // The chord adds a ring but no atom, so the path stays the same and only the descriptor grows.
  number_main_ring_polycycle(ring_adjacency(atoms, bonds), atoms, main_ring,
                             {{{7}, 1, 4, 1}, {{}, 2, 6, 0}}, descriptor, path);
  EXPECT_EQ(descriptor, "tricyclo[2.2.1.0^{2,6}]");
  EXPECT_EQ(path, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  // Started from the other bridgehead the chord would be 0^{3,5}.
  std::vector<int> locants;
  // In this numbering atom 2 stands at position 3 and atom 6 at position 5. The locants 2,6 are
  // lower than 3,5, which is why the numbering above starts at atom 1.
  EXPECT_EQ(bridge_descriptor_text({{{7}, 1, 4, 1}, {{}, 2, 6, 0}}, {2, 2, 1},
                                   {4, 3, 2, 1, 6, 5, 7}, locants),
            "[2.2.1.0^{3,5}]");
  EXPECT_EQ(locants, (std::vector<int>{3, 5}));
  // Larger secondary bridges first; among equal ones the higher upper locant.
  EXPECT_EQ(bridge_descriptor_text({{{9}, 1, 5, 1}, {{}, 2, 4, 0}, {{8}, 2, 6, 1}, {{}, 3, 7, 0}},
                                   {3, 2, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, locants),
            "[3.2.1.1^{2,6}.0^{3,7}.0^{2,4}]");
  // The locants follow the order of the text, and those of the previous call are replaced.
  EXPECT_EQ(locants, (std::vector<int>{2, 6, 3, 7, 2, 4}));
  // Atoms no bridge reaches come last, ascending.
  EXPECT_EQ(extend_with_secondary_bridges({{{7}, 1, 4, 1}, {{9, 8}, 2, 5, 2}},
                                          ring_adjacency({1, 2, 5, 8, 9}, {{2, 9}, {8, 9}, {5, 8}}),
                                          {1, 2, 5, 8, 9, 10}, {1, 2, 5}),
            (std::vector<int>{1, 2, 5, 9, 8, 10}));
  // An atom without bonds keeps an empty entry, so looking it up finds no neighbours and does not
  // throw.
  const Adjacency lone = ring_adjacency({1, 2, 3}, {{1, 2}});
  EXPECT_TRUE(lone.at(3).empty());
}

TEST(MainRingNumbering, BulkAuditsKeepThePassingNumberingsOnce) {
  const Molecule m = test::molecule_of("C1CC2CCC1C2");
  const std::set<int> atoms = m.cyclic_atoms();
  const EdgeSet bonds = induced_ring_edges(m, atoms);
  BicyclicNumbering b;
  ASSERT_TRUE(find_bicyclic_numberings(atoms, bonds, b));
  std::vector<std::vector<int>> paths = b.candidates;
  paths.push_back(b.candidates.front());                          // a repeat
  paths.push_back(std::vector<int>(atoms.begin(), atoms.end()));  // no von Baeyer order
  const std::vector<NumberingCandidate> kept =
      audited_descriptor_candidates(m, "bicyclo", b.numbers, paths, bonds);
  // Either bridgehead can be locant 1 and either two-atom branch can come first, 2 × 2 = 4. The
  // repeat is dropped, and the ascending atom order fails because it does not begin at a
  // bridgehead.
  EXPECT_EQ(kept.size(), 4u) << "bicyclo[2.2.1]heptane's four numberings";
  EXPECT_TRUE(audited_descriptor_candidates(m, "bicyclo", b.numbers, {}, bonds).empty());
  const std::vector<NumberingCandidate> poly =
      audited_polycycle_candidates(m, "tricyclo[2.2.1.0^{2,6}]", paths, bonds);
  EXPECT_TRUE(poly.empty()) << "the descriptor names a bond the structure lacks";
  const Molecule nortricyclene = test::molecule_of("C1C2CC3C1C3C2");
  const std::set<int> ring = nortricyclene.cyclic_atoms();
  const EdgeSet ring_bonds = induced_ring_edges(nortricyclene, ring);
  const std::vector<VonBaeyerCandidate> found =
      von_baeyer_polycycle_candidates(nortricyclene, ring, ring_bonds);
  ASSERT_FALSE(found.empty());
  // Text and numbering come from the same candidate, since the audit checks the bonds the text
  // implies against the real ones. The doubled numbering must survive once, and the empty one must
  // be rejected without failing.
  const std::vector<NumberingCandidate> audited = audited_polycycle_candidates(
      nortricyclene, found[0].text, {found[0].numbering, found[0].numbering, {}}, ring_bonds);
  ASSERT_EQ(audited.size(), 1u) << found[0].text;
  EXPECT_EQ(audited[0].numbering, found[0].numbering);
}

}  // namespace
}  // namespace quorvane::naming::oc
