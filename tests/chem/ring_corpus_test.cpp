// Ring sets and aromaticity of a few thousand reference structures, each given
// both in Kekulé form and in aromatic form.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "chem/aromaticity.h"
#include "chem/canonical_renumber.h"
#include "chem/ring_cache.h"
#include "chem/smiles_reader.h"
#include "chem/kekule_patterns.h"
#include "chem/ring_sets.h"
#include "support/ring_corpus.h"

using namespace quorvane;

namespace {

const std::vector<test::CorpusEntry>& corpus() { return test::shipped_ring_corpus(); }

int count_aromatic_atoms(const MoleculeGraph& g) {
  int n = 0;
  for (int32_t a : g.atom_slots()) n += g.atoms[size_t(a)].aromatic;
  return n;
}

int count_aromatic_bonds(const MoleculeGraph& g) {
  int n = 0;
  for (int32_t b : g.bond_slots()) n += g.bonds[size_t(b)].aromatic;
  return n;
}

}  // namespace

TEST(RingCorpusTest, RingSetsMatchTheReference) {
  ASSERT_GE(corpus().size(), 1000u);
  size_t line = 0;
  for (const test::CorpusEntry& e : corpus()) {
    ++line;
    const RingSet rings = find_sssr(e.kekule);
    std::vector<size_t> sizes;
    for (const Ring& r : rings) sizes.push_back(r.size());
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, e.ring_sizes) << "structure " << line;
    EXPECT_EQ(extended_ring_set(e.kekule, rings).size(), e.symmetric_rings) << "structure " << line;
  }
}

// The rings as a set: each ring's atoms sorted, the rings sorted.
std::vector<Ring> ring_set(RingSet rings) {
  for (Ring& r : rings) std::sort(r.begin(), r.end());
  std::sort(rings.begin(), rings.end());
  return rings;
}

TEST(RingCorpusTest, RingsInAnyOrderAreTheSssr) {
  size_t line = 0;
  for (const test::CorpusEntry& e : corpus()) {
    ++line;
    const RingSet any = sssr_in_any_order(e.kekule);
    EXPECT_EQ(ring_set(any), ring_set(find_sssr(e.kekule))) << "structure " << line;
    // Each ring is listed as a walk around it.
    for (const Ring& r : any) EXPECT_EQ(ring_bonds(e.kekule, r).size(), r.size()) << "structure " << line;
  }
}

TEST(RingCorpusTest, AromaticityFromKekuleInput) {
  size_t line = 0;
  for (const test::CorpusEntry& e : corpus()) {
    ++line;
    MoleculeGraph g = e.kekule;
    perceive_aromaticity(g, {});
    EXPECT_EQ(count_aromatic_atoms(g), e.aromatic_atoms) << "structure " << line;
    EXPECT_EQ(count_aromatic_bonds(g), e.aromatic_bonds) << "structure " << line;
  }
}

TEST(RingCorpusTest, AromaticityFromAromaticInput) {
  size_t line = 0;
  for (const test::CorpusEntry& e : corpus()) {
    ++line;
    MoleculeGraph g = e.aromatic_form;
    perceive_aromaticity(g, {});
    EXPECT_EQ(count_aromatic_atoms(g), e.aromatic_atoms) << "structure " << line;
    EXPECT_EQ(count_aromatic_bonds(g), e.aromatic_bonds) << "structure " << line;
  }
}

TEST(RingCorpusTest, DrawingOrdersGiveEachAtomOneDoubleBond) {
  size_t line = 0;
  for (const test::CorpusEntry& e : corpus()) {
    ++line;
    const MoleculeGraph& g = e.aromatic_form;
    const std::map<int32_t, int> orders = compute_kekule_orders(g, find_sssr(g));
    std::map<int32_t, int> doubles;
    for (const auto& [b, order] : orders)
      if (order == 2) {
        ++doubles[g.bonds[size_t(b)].atom1];
        ++doubles[g.bonds[size_t(b)].atom2];
      }
    for (auto& [atom, n] : doubles) {
      for (int32_t b : g.incident_bonds(atom))
        if (!orders.count(b) && !g.bonds[size_t(b)].aromatic && g.bonds[size_t(b)].order >= 2) ++n;
      EXPECT_EQ(n, 1) << "structure " << line << " atom " << atom;
    }
  }
}

// A renumbering relabels atoms only: the ring search on the renumbered graph,
// given the classes carried from before, lists exactly the rings (order, start
// and direction of each) that a fresh search does. Both forms of every structure,
// and fused, caged and symmetric shapes where equal rings compete.
TEST(RingCorpusTest, ClassesCarriedThroughARenumberingGiveTheFreshRings) {
  std::vector<const MoleculeGraph*> graphs;
  for (const test::CorpusEntry& e : corpus()) graphs.insert(graphs.end(), {&e.kekule, &e.aromatic_form});
  std::vector<MoleculeGraph> stress;
  for (const char* s : {"C12C3C4C1C5C2C3C45", "C1C2CC3CC1CC(C2)C3", "c1cc2ccc3cccc4ccc(c1)c2c34",
                        "C1CC2CCC1CC2", "C1CCC2(CC1)CCCCC2", "C12C3C4C5C1C6C2C3C4C56",
                        "c1ccc2c(c1)c1ccccc1c1ccccc21", "C1CC2CC1C1CC2C2CCC1C2"})
    stress.push_back(parse_smiles(s));
  std::string chain;  // a hundred equal rings in a row
  for (int k = 0; k < 100; ++k) chain += k % 3 ? "c1ccc(O)cc1" : "C1=CC(N)=CC=C1";
  stress.push_back(parse_smiles(chain));
  for (const MoleculeGraph& g : stress) graphs.push_back(&g);
  size_t carried = 0;
  for (size_t i = 0; i < graphs.size(); ++i) {
    const MoleculeGraph& g = *graphs[i];
    RingCache cache;
    try {
      cached_sssr(g, cache);
    } catch (const std::exception&) {
      continue;
    }
    MoleculeGraph::IdMaps maps;
    const MoleculeGraph r = canonical_renumber_components(g, &maps);
    carry_ring_classes(g, r, maps.atoms, cache);
    carried += cache.class_key != 0;
    EXPECT_EQ(cached_sssr(r, cache), find_sssr(r)) << "graph " << i;
  }
  EXPECT_GT(carried, graphs.size() / 2);
}

// Perceiving again a graph that perception has just written changes none of the
// fields it writes (where aromaticity_current says so), so the canonical
// renumbering takes the flags as they are: its result is the one it gives when it
// perceives its copy itself. The copper complex is marked from its Kekule form
// only.
TEST(RingCorpusTest, PerceivedGraphsRenumberAsWhenPerceivedAgain) {
  std::vector<const MoleculeGraph*> forms;
  for (const test::CorpusEntry& e : corpus()) forms.insert(forms.end(), {&e.kekule, &e.aromatic_form});
  const MoleculeGraph complex = parse_smiles("[O-][N+]1=CC2=CC=C[O+]2[Cu]13[O+]4C=CC=C4C=[N+]3[O-]");
  forms.push_back(&complex);
  size_t reused = 0;
  for (size_t i = 0; i < forms.size(); ++i) {
    MoleculeGraph g = *forms[i];
    RingCache cache;
    try {
      perceive_aromaticity_noted(g, cache);
    } catch (const std::exception&) {
      continue;
    }
    if (!aromaticity_current(g)) continue;
    MoleculeGraph again = g.copy_structure();
    perceive_aromaticity(again, RingSet{});
    for (int32_t a : g.atom_slots()) {
      EXPECT_EQ(again.atoms[size_t(a)].aromatic, g.atoms[size_t(a)].aromatic) << "graph " << i;
      EXPECT_EQ(again.atoms[size_t(a)].explicit_h, g.atoms[size_t(a)].explicit_h) << "graph " << i;
    }
    for (int32_t b : g.bond_slots()) {
      const BondRecord &x = again.bonds[size_t(b)], &y = g.bonds[size_t(b)];
      EXPECT_TRUE(x.order == y.order && x.bond_type == y.bond_type && x.aromatic == y.aromatic)
          << "graph " << i << " bond " << b;
    }
    MoleculeGraph::IdMaps taken, perceived;
    const MoleculeGraph r1 = canonical_renumber_components(g, &taken);
    MoleculeGraph other = parse_smiles("c1ccccc1");
    RingCache other_cache;
    perceive_aromaticity_noted(other, other_cache);  // g is no longer the last graph perceived
    EXPECT_FALSE(aromaticity_current(g));
    const MoleculeGraph r2 = canonical_renumber_components(g, &perceived);
    EXPECT_EQ(taken.atoms, perceived.atoms) << "graph " << i;
    EXPECT_EQ(taken.bonds, perceived.bonds) << "graph " << i;
    EXPECT_EQ(canonical_order_key(r1), canonical_order_key(r2)) << "graph " << i;
    ++reused;
  }
  EXPECT_GT(reused, corpus().size());
}
