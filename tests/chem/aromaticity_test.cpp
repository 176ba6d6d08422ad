#include "chem/aromaticity.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "fixtures.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

int aromatic_atom_count(const MoleculeGraph& g) {
  int n = 0;
  for (int32_t a : g.atom_slots()) n += g.atoms[size_t(a)].aromatic ? 1 : 0;
  return n;
}

int aromatic_bond_count(const MoleculeGraph& g) {
  int n = 0;
  for (int32_t b : g.bond_slots()) n += g.bonds[size_t(b)].aromatic ? 1 : 0;
  return n;
}

// Aromatic bonds are written as order 1 of the aromatic type; all others are plain.
void expect_consistent_bonds(const MoleculeGraph& g) {
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (r.aromatic) {
      EXPECT_EQ(r.bond_type, BT_AROMATIC);
      EXPECT_EQ(r.order, 1);
    } else {
      EXPECT_NE(r.bond_type, BT_AROMATIC);
    }
  }
}

MoleculeGraph perceived(MoleculeGraph g) {
  perceive_aromaticity(g, {});
  return g;
}

}  // namespace

TEST(AromaticityTest, RingsByHueckelCount) {
  struct Case {
    const char* name;
    const char* atoms;
    const char* bonds;
    int aromatic_atoms, aromatic_bonds;
  } cases[] = {
      {"benzene, alternating", "C C C C C C", "0=1-2=3-4=5-0", 6, 6},
      {"benzene, aromatic", "c c c c c c", "0:1:2:3:4:5:0", 6, 6},
      {"pyridine", "n c c c c c", "0:1:2:3:4:5:0", 6, 6},
      {"pyridinium", "N+ C C C C C", "0=1-2=3-4=5-0", 6, 6},
      {"pyrrole", "N C C C C", "0-1=2-3=4-0", 5, 5},
      {"furan", "O C C C C", "0-1=2-3=4-0", 5, 5},
      {"thiophene", "S C C C C", "0-1=2-3=4-0", 5, 5},
      {"imidazole", "N C N C C", "0-1=2-3=4-0", 5, 5},
      {"thiazole", "S C N C C", "0-1=2-3=4-0", 5, 5},
      {"oxazole", "O C N C C", "0-1=2-3=4-0", 5, 5},
      {"1,2,4-triazole", "N N C N C", "0-1=2-3=4-0", 5, 5},
      {"tetrazole", "N N N N C", "0-1=2-3=4-0", 5, 5},
      {"cyclopentadiene", "C C C C C", "0=1-2=3-4-0", 0, 0},
      {"cyclopentadienyl anion", "C C C C C-", "0=1-2=3-4-0", 5, 5},
      {"cyclopropenyl cation", "C C C+", "0=1-2-0", 3, 3},
      {"tropylium", "C C C C C C C+", "0=1-2=3-4=5-6-0", 7, 7},
      {"cyclooctatetraene", "C C C C C C C C", "0=1-2=3-4=5-6=7-0", 0, 0},
      {"2-pyridone", "N C C C C C O", "0-1-2=3-4=5-0 1=6", 6, 6},
      {"p-benzoquinone", "C C C C C C O O", "0=1-2-3=4-5-0 2=6 5=7", 0, 0},
      {"fulvene", "C C C C C C", "0=1-2=3-4-0 4=5", 0, 0},
      {"naphthalene", "C C C C C C C C C C", "0=1-2=3-4=5-0 4-6=7-8=9-5", 10, 11},
      {"quinoline", "N C C C C C C C C C", "0=1-2=3-4=5-0 4-6=7-8=9-5", 10, 11},
      {"indole", "C C C C C C N C C", "0=1-2=3-4=5-0 5-6-7=8-4", 9, 10},
      {"indole, aromatic", "c c c c c c nH c c", "0:1:2:3:4:5:0 5:6:7:8:4", 9, 10},
      {"benzofuran", "C C C C C C O C C", "0=1-2=3-4=5-0 5-6-7=8-4", 9, 10},
      {"benzothiophene", "C C C C C C S C C", "0=1-2=3-4=5-0 5-6-7=8-4", 9, 10},
      {"purine", "N C N C C C N C N", "0=1-2=3-4=5-0 3-8-7=6-4", 9, 10},
      {"purine, aromatic", "n c n c c c n c nH", "0:1:2:3:4:5:0 3:8:7:6:4", 9, 10},
      // Neither ring alone passes (5 and 7); together they count 10. The shared
      // bond lies in both chosen rings and keeps its Kekulé order.
      {"azulene", "C C C C C C C C C C", "0=1-2=3-4=5-6-0 6=7-8=9-0", 10, 10},
      {"biphenylene", "C C C C C C C C C C C C", "0=1-2=3-4=5-0 6=7-8=9-10=11-6 0-6 5-11", 12, 12},
      // One unspecified atom may give one or two electrons; two make the ring fail.
      {"one unspecified atom", "* C C C C", "0-1=2-3=4-0", 5, 5},
      {"two unspecified atoms", "* C C C C *", "0-1=2-3=4-5-0", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoleculeGraph g = build_graph(c.atoms, c.bonds);
    perceive_aromaticity(g, {});
    EXPECT_EQ(aromatic_atom_count(g), c.aromatic_atoms);
    EXPECT_EQ(aromatic_bond_count(g), c.aromatic_bonds);
    expect_consistent_bonds(g);
    // Perceiving the perceived form changes nothing (except for the unspecified
    // atom: once aromatic, the matching search demands a double bond of it and the
    // odd ring has no Kekulé form any more).
    if (g.atoms[0].elem == 0) continue;
    const MoleculeGraph again = perceived(g);
    for (int32_t b : g.bond_slots()) {
      EXPECT_EQ(again.bonds[size_t(b)].aromatic, g.bonds[size_t(b)].aromatic) << "bond " << b;
      EXPECT_EQ(again.bonds[size_t(b)].order, g.bonds[size_t(b)].order) << "bond " << b;
    }
  }
}

TEST(AromaticityTest, AzuleneSharedBondKeepsItsOrder) {
  MoleculeGraph g = azulene_kekule();
  perceive_aromaticity(g, {});
  const BondRecord& shared = g.bonds[size_t(g.bond_between(0, 6))];
  EXPECT_FALSE(shared.aromatic);
  EXPECT_EQ(shared.bond_type, BT_SINGLE);
}

TEST(AromaticityTest, PyrroleNitrogenKeepsItsHydrogen) {
  // Read with aromatic bonds and no hydrogen count: the count is stored on N.
  MoleculeGraph g = build_graph("n c c c c", "0:1:2:3:4:0");
  perceive_aromaticity(g, {});
  EXPECT_TRUE(g.atoms[0].aromatic);
  EXPECT_EQ(g.atoms[0].explicit_h, 1);
  EXPECT_EQ(g.implicit_hydrogens(0), 1);
  // Pyridine's nitrogen gets none.
  MoleculeGraph p = build_graph("n c c c c c", "0:1:2:3:4:5:0");
  perceive_aromaticity(p, {});
  EXPECT_EQ(p.atoms[0].explicit_h, -1);
  EXPECT_EQ(p.implicit_hydrogens(0), 0);
}

TEST(AromaticityTest, UnservableAromaticInputBecomesSingleBonds) {
  // Cyclopentadiene written with five aromatic carbons: no Kekulé form exists.
  MoleculeGraph g = build_graph("c c c c c", "0:1:2:3:4:0");
  perceive_aromaticity(g, {});
  EXPECT_EQ(aromatic_atom_count(g), 0);
  for (int32_t b : g.bond_slots()) EXPECT_EQ(g.bonds[size_t(b)].order, 1);
}

TEST(AromaticityTest, LargeRingIsTestedAlone) {
  // A 26-ring fused to benzene: too large to fuse, but 26 electrons on its own.
  // Benzene 0-5 (fusion bond 4-5); the large ring runs 4, 5, 6, ..., 29 and back to 4.
  std::string bonds = "0=1-2=3-4=5-0 5-6";
  for (int i = 6; i < 29; ++i) bonds += std::string(i % 2 == 0 ? "=" : "-") + std::to_string(i + 1);
  bonds += " 29-4";
  MoleculeGraph g = build_graph(repeat_atoms("C", 30), bonds);
  const RingSet rings = find_sssr(g);
  ASSERT_EQ(rings.size(), 2u);
  perceive_aromaticity(g, rings);
  EXPECT_EQ(aromatic_atom_count(g), 30);
  EXPECT_EQ(aromatic_bond_count(g), 31);
}

TEST(AromaticityTest, RingErrorLeavesTheGraphUnchanged) {
  MoleculeGraph g = build_graph("c c", "0:1");
  g.add_bond(0, 1, 1, BT_AROMATIC, 0, true);
  g.add_bond(0, 1, 1, BT_AROMATIC, 0, true);
  const MoleculeGraph before = g;
  EXPECT_THROW(perceive_aromaticity(g, {}), std::runtime_error);
  EXPECT_EQ(g.topology_hash(), before.topology_hash());
}

TEST(AromaticityTest, AtomHelpers) {
  const MoleculeGraph g = build_graph("C C C C C C O", "0=1-2=3-4-5-0 5=6");
  const RingSet rings = find_sssr(g);
  std::vector<char> ring_bond(size_t(g.bond_slot_count), 0);
  for (int32_t b : ring_bonds(g, rings[0])) ring_bond[size_t(b)] = 1;
  EXPECT_EQ(exocyclic_multiple_partner(g, 5, ring_bond), 6);
  EXPECT_EQ(exocyclic_multiple_partner(g, 0, ring_bond), -1);
  EXPECT_TRUE(has_ring_multiple_bond(g, 0, ring_bond));
  EXPECT_FALSE(has_ring_multiple_bond(g, 5, ring_bond));
  EXPECT_TRUE(has_multiple_bond(g, 5));
  EXPECT_FALSE(has_multiple_bond(g, 4));
  EXPECT_DOUBLE_EQ(bond_valence_total(g, 5), 4.0);
  // Aromatic carbon with one hydrogen: 1 + two ring bonds + its double bond.
  const MoleculeGraph b = benzene_aromatic();
  EXPECT_EQ(expected_valence(b, 0, 1), 4);
  // Pyrrole N-H keeps its lone pair: no extra bond.
  const MoleculeGraph p = build_graph("nH c c c c", "0:1:2:3:4:0");
  EXPECT_EQ(expected_valence(p, 0, 1), 3);
  EXPECT_DOUBLE_EQ(pauling_electronegativity(8), 3.44);
  EXPECT_DOUBLE_EQ(pauling_electronegativity(26), 0.0);
}
