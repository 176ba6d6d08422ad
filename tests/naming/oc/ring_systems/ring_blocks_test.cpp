// Ring systems of a component: cycles, blocks of rings that share bonds, spiro
// merging, the monocycle walk, the ring-parent constructors and the step budget.
#include "naming/oc/ring_systems/ring_blocks.h"

#include <string>

#include <gtest/gtest.h>

#include "naming/oc/base/oc_unported.h"
#include "naming/oc/test_molecules.h"

namespace quorvane::naming::oc {
namespace {

using test::molecule_of;

std::vector<size_t> block_sizes(const std::string& smiles, std::set<int> excluded = {}) {
  std::vector<size_t> sizes;
  for (const RingBlock& b : ring_blocks(molecule_of(smiles), excluded).second)
    sizes.push_back(b.atoms.size());
  return sizes;
}

TEST(RingBlocks, RingSystemsOfAComponent) {
  const std::pair<const char*, std::vector<size_t>> cases[] = {
      {"CCCCO", {}},
      {"C1CCCCC1", {6}},
      {"C1CCCC12CCCCC2", {10}},          // spiro-joined monocycles merge
      {"C1CCC2CCCCC2C1", {10}},          // decalin: rings that share a bond
      {"C1CCC2(C1)CC1(CCCC1)C2", {12}},  // three monocycles in a row
      {"C1CCC2(CC1)CC1CCC2C1", {6, 7}},  // a bicycle and a ring at one atom stay apart
      {"c1ccc(cc1)-c1ccccc1", {6, 6}},   // joined by a bond
  };
  for (const auto& [smiles, sizes] : cases) EXPECT_EQ(block_sizes(smiles), sizes) << smiles;
  const Molecule m = molecule_of("C1CCCC12CCCCC2");
  const auto [cycles, blocks] = ring_blocks(m, {});
  EXPECT_EQ(cycles.size(), 22u) << "each of two rings once per member atom and direction";
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].bonds.size(), 11u);
  EXPECT_FALSE(blocks[0].single_ring);
  // Every ring holding an excluded atom is gone.
  const Molecule methyl = molecule_of("CC1CCCCC1");
  std::set<int> one_ring_atom;
  for (const int a : methyl.atom_indices)
    if (methyl.degree(a) == 3) one_ring_atom.insert(a);
  EXPECT_TRUE(ring_blocks(methyl, one_ring_atom).second.empty());
  EXPECT_FALSE(has_two_quaternary_ring_atoms(blocks[0].atoms, blocks[0].bonds)) << "one spiro atom";
  EXPECT_THROW(has_two_quaternary_ring_atoms({1, 2}, {{1, 3}}), std::out_of_range);
}

// Single rings, alone or spiro-joined, are read off the rings themselves: the same
// cycles in the same order as the walk lists them, whatever the ring size (a walk
// over a ring of 600 atoms ran out of its step budget).
TEST(RingBlocks, SingleRingsAsTheWalkListsThem) {
  for (const char* smiles : {"C1CCCC12CCCCC2", "C1CC2(C1)CCC1(CC1)C2", "C1CCC(CC1)CC1CCCC1", "OC1CCC2(CC1)CCCC2"}) {
    const Molecule m = molecule_of(smiles);
    const std::set<int> cyclic = m.cyclic_atoms();
    std::vector<std::vector<int>> walked;
    for (const int a : cyclic) enumerate_cycles(m, a, cyclic, walked);
    EXPECT_EQ(ring_blocks(m, {}).first, walked) << smiles;
  }
  std::string big = "C1";
  for (int i = 1; i < 600; ++i) big += "C";
  const auto [cycles, blocks] = ring_blocks(molecule_of(big + "1"), {});
  EXPECT_EQ(cycles.size(), 1200u);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_TRUE(blocks[0].single_ring);
  EXPECT_EQ(blocks[0].atoms.size(), 600u);
  // Cyclic atoms: those on a ring, not the chain between two rings or a branch.
  const Molecule linked = molecule_of("C1CCC(CC1)CCC1CCCC1C");
  EXPECT_EQ(linked.cyclic_atoms().size(), 11u);
}

TEST(RingBlocks, CycleWalks) {
  const Molecule cyclopropane = molecule_of("C1CC1");
  const std::set<int> all(cyclopropane.atom_indices.begin(), cyclopropane.atom_indices.end());
  std::vector<std::vector<int>> cycles;
  enumerate_cycles(cyclopropane, cyclopropane.atom_indices.front(), all, cycles);
  EXPECT_EQ(cycles.size(), 2u) << "both directions";
  const Molecule pair = molecule_of("CC");
  cycles.clear();
  enumerate_cycles(pair, pair.atom_indices.front(),
                   {pair.atom_indices.begin(), pair.atom_indices.end()}, cycles);
  EXPECT_TRUE(cycles.empty());
  const Adjacency square = {{1, {2, 4}}, {2, {1, 3}}, {3, {2, 4}}, {4, {1, 3}}};
  enumerate_cycles_in_adjacency(square, 1, cycles);
  ASSERT_EQ(cycles.size(), 2u);
  EXPECT_EQ(cycles[0], (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(cycles[1], (std::vector<int>{1, 4, 3, 2}));
  const Adjacency broken = {{1, {2, 3}}, {2, {1, 3}}};
  EXPECT_THROW(enumerate_cycles_in_adjacency(broken, 1, cycles), std::out_of_range);
  SearchBudget budget{2};
  EXPECT_THROW(enumerate_cycles_in_adjacency(square, 1, cycles, &budget), SearchLimitExceeded);
}

TEST(RingBlocks, AFullereneDeclinesWithinTheStepBudget) {
  const Molecule m = molecule_of(
      "C12C3C4C5C1C1C6C7C2C2C8C3C3C9C4C4C%10C5C5C1C1C6C6C%11C7C2C2C7C8C3C3C8C9C4C4C9C%"
      "10C5C5C1C1C6C6C%11C2C2C7C3C3C8C4"
      "C4C9C5C1C1C6C2C3C41");
  EXPECT_THROW(ring_blocks(m, {}), OcUnported);
}

TEST(RingBlocks, TheMonocycleWalkAndTheRingParents) {
  RingBlock ring;
  ring.atoms = {3, 5, 9, 12, 20, 21};
  ring.bonds = {{3, 12}, {5, 12}, {5, 21}, {20, 21}, {9, 20}, {3, 9}};
  ring.single_ring = true;
  const RingParentCandidate c = monocycle_candidate(ring, ring_adjacency(ring.atoms, ring.bonds));
  ASSERT_EQ(c.numbering_paths.size(), 1u);
  EXPECT_EQ(c.numbering_paths[0], (std::vector<int>{3, 9, 20, 21, 5, 12}));
  EXPECT_TRUE(c.has_ring_parent);
  EXPECT_EQ(c.ring_parent.kind, "monocycle");
  EXPECT_FALSE(c.bicyclic || c.monospiro || c.polycyclic || c.ring_parent.von_baeyer);
  RingBlock open;  // the lowest atom's lower neighbour is a dead end
  open.atoms = {1, 2, 3, 4};
  open.bonds = {{1, 2}, {1, 3}, {3, 4}};
  EXPECT_THROW(monocycle_candidate(open, ring_adjacency(open.atoms, open.bonds)),
               std::runtime_error);

  EXPECT_THROW(make_ring_parent("polycycle", {1}, "tricyclo[3.3.1.1^{3,7}]decane", true, {}, {}),
               std::invalid_argument);
  EXPECT_NO_THROW(make_ring_parent("bicyclo", {1}, "bicyclo[2.2.1]", true, {}, {2, 2, 1}));
  EXPECT_NO_THROW(make_ring_parent("dispiro", {1}, "dispiro[4.1.4.1]", true, {}, {}))
      << "no von Baeyer text";
  EXPECT_NO_THROW(
      make_ring_parent("polycycle", {1}, "tricyclo[3.3.1.1^{3,7}]decane", false, {}, {}));
  NumberingCandidate a, b, again;
  a.numbering = {1, 2, 3};
  b.numbering = {3, 2, 1};
  again.numbering = {1, 2, 3};
  again.kind = "later";
  EXPECT_EQ(unique_numbering_candidates({a, b, again}).size(), 2u);
  const RingParent preferred = make_audited_ring_parent(
      "bicyclo", {1, 2, 3}, "bicyclo[1.1.0]", true, {1, 1, 0}, {a, b}, std::vector<int>{3, 2, 1});
  EXPECT_TRUE(preferred.has_selected);
  EXPECT_EQ(preferred.selected.numbering, b.numbering);
  EXPECT_EQ(preferred.numbering_paths.size(), 2u);
  const RingParent first =
      make_audited_ring_parent("bicyclo", {1, 2, 3}, "", true, {}, {a, b}, std::vector<int>{9});
  EXPECT_EQ(first.selected.numbering, a.numbering);
  EXPECT_FALSE(
      make_audited_ring_parent("bicyclo", {}, "", true, {}, {}, std::nullopt).has_selected);
}

}  // namespace
}  // namespace quorvane::naming::oc
