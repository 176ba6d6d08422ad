#include "chem/ring_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "chem/aromaticity.h"
#include "chem/kekule_patterns.h"
#include "chem/smiles_reader.h"
#include "support/graph_builder.h"

using namespace quorvane;

namespace {

// Rings perceived by update_ring_cache while it runs.
uint64_t perceptions_of(const std::function<void()>& step) {
  const uint64_t before = sssr_perception_count();
  step();
  return sssr_perception_count() - before;
}

TEST(RingCache, FilledAsFindSssrAndKekuleOrdersGiveIt) {
  const MoleculeGraph g = parse_smiles("c1ccc2ccccc2c1");
  RingCache cache;
  EXPECT_EQ(cache.hash, 0u);
  update_ring_cache(g, cache);
  EXPECT_EQ(cache.rings, find_sssr(g));
  EXPECT_EQ(cache.kekule, compute_kekule_orders(g, cache.rings));
  EXPECT_EQ(cache.hash, g.topology_hash());
  // The fused bond lies in both rings: the later one is recorded.
  int shared = 0, ring_bonds = 0;
  ASSERT_EQ(cache.bond_ring.size(), size_t(g.bond_slot_count));
  for (int32_t bond = 0; bond < g.bond_slot_count; ++bond) {
    const int32_t ring = cache.bond_ring[size_t(bond)];
    if (ring < 0) continue;
    ++ring_bonds;
    const BondRecord& b = g.bonds[size_t(bond)];
    auto in = [&](size_t r, int32_t a) {
      return std::find(cache.rings[r].begin(), cache.rings[r].end(), a) != cache.rings[r].end();
    };
    if (in(0, b.atom1) && in(0, b.atom2) && in(1, b.atom1) && in(1, b.atom2)) {
      EXPECT_EQ(ring, 1);
      ++shared;
    }
  }
  EXPECT_EQ(shared, 1);
  EXPECT_EQ(ring_bonds, 11);
}

// Changes the ring search does not read keep the rings; others perceive again.
TEST(RingCache, RingsKeptUntilWhatTheSearchReadsChanges) {
  struct Case {
    const char* what;
    std::function<void(MoleculeGraph&)> change;
    uint64_t perceptions;  // on the next update
    bool kekule_recomputed;
  };
  const Case cases[] = {
      {"nothing", [](MoleculeGraph&) {}, 0, false},
      {"coordinates", [](MoleculeGraph& g) { g.atoms[0].x += 3.0f; }, 0, false},
      {"chain bond turned round",
       [](MoleculeGraph& g) {
         BondRecord& b = g.bonds[size_t(g.bond_between(6, 7))];
         std::swap(b.atom1, b.atom2);
       },
       0, true},
      {"wedge on the chain bond", [](MoleculeGraph& g) { g.bonds[size_t(g.bond_between(6, 7))].stereo = BS_UP; }, 0,
       true},
      {"ring bond turned round",
       [](MoleculeGraph& g) {
         BondRecord& b = g.bonds[size_t(g.bond_between(0, 1))];
         std::swap(b.atom1, b.atom2);
       },
       1, true},
      {"element", [](MoleculeGraph& g) { g.atoms[2].elem = 7; }, 1, true},
      {"charge", [](MoleculeGraph& g) { g.atoms[7].charge = 1; }, 1, true},
      {"bond removed", [](MoleculeGraph& g) { g.remove_bond(g.bond_between(6, 7)); }, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Toluene with a drawn ring: atoms 0-5 the ring, 6 the methyl, 7 an OH on it.
    MoleculeGraph g;
    for (int i = 0; i < 6; ++i) g.add_atom(6, 0, 0, 0, -1, 0, true, float(i), 0.0f);
    for (int i = 0; i < 6; ++i) g.add_bond(i, (i + 1) % 6, 1, BT_AROMATIC, BS_NONE, true);
    g.add_atom(6);
    g.add_atom(8);
    g.add_bond(0, 6);
    g.add_bond(6, 7);
    RingCache cache;
    update_ring_cache(g, cache);
    const uint64_t hash = cache.hash;
    c.change(g);
    EXPECT_EQ(ring_record_matches(g, cache), c.perceptions == 0);
    EXPECT_EQ(perceptions_of([&] { update_ring_cache(g, cache); }), c.perceptions);
    EXPECT_EQ(cache.hash != hash, c.kekule_recomputed);
    EXPECT_EQ(cache.rings, find_sssr(g));
    EXPECT_EQ(cache.kekule, compute_kekule_orders(g, cache.rings));
  }
}

TEST(RingCache, RecordFromThePerceptionOfTheCaller) {
  MoleculeGraph g = parse_smiles("C1CC2CCC1CC2");
  RingCache cache;
  perceive_aromaticity(g, cache);
  EXPECT_TRUE(ring_record_matches(g, cache));
  RingCache copy = cache;
  EXPECT_EQ(perceptions_of([&] { cached_sssr(g, copy); }), 0u);
}

// The canvas frame makes its record current every frame: a structure whose rings
// cannot be perceived (three bonds between one pair of atoms) gives a record
// without rings and the reason, and the record recovers once the structure does.
TEST(RingCache, UnperceivableStructureGivesAnEmptyRecordAndTheReason) {
  MoleculeGraph g = test::build_graph("c c c", "0:1:2 0:1 0:1 1:2");
  RingCache cache;
  ASSERT_NO_THROW(update_ring_cache(g, cache));
  EXPECT_TRUE(cache.rings.empty());
  EXPECT_TRUE(cache.kekule.empty());
  EXPECT_NE(cache.perception_error.find("SSSR"), std::string::npos) << cache.perception_error;
  EXPECT_FALSE(ring_record_matches(g, cache));
  g.remove_bond(2);  // the two extra bonds between atoms 0 and 1
  g.remove_bond(3);
  update_ring_cache(g, cache);
  EXPECT_EQ(cache.perception_error, "");
  EXPECT_EQ(cache.rings, find_sssr(g));
}

// A periodic cubic grid: n^3 atoms, each bonded to its six neighbours.
MoleculeGraph periodic_grid(int n) {
  MoleculeGraph g;
  for (int i = 0; i < n * n * n; ++i) g.add_atom(6);
  auto at = [n](int x, int y, int z) { return ((x % n) * n + (y % n)) * n + (z % n); };
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y)
      for (int z = 0; z < n; ++z) {
        g.add_bond(at(x, y, z), at(x + 1, y, z));
        g.add_bond(at(x, y, z), at(x, y + 1, z));
        g.add_bond(at(x, y, z), at(x, y, z + 1));
      }
  return g;
}

// Every pair of lattice points closer than `reach` lattice steps is bonded: the
// graph an XYZ frame of atoms half an angstrom apart gives.
MoleculeGraph dense_cluster(int n, double reach) {
  MoleculeGraph g;
  for (int i = 0; i < n * n * n; ++i) g.add_atom(6);
  for (int a = 0; a < n * n * n; ++a)
    for (int b = a + 1; b < n * n * n; ++b) {
      const int dx = a / (n * n) - b / (n * n), dy = a / n % n - b / n % n, dz = a % n - b % n;
      if (dx * dx + dy * dy + dz * dz < reach * reach) g.add_bond(a, b);
    }
  return g;
}

// A failed perception is remembered: frames that make the record current again
// do not perceive the same structure again. A network beyond the perception's
// budget fails at once with a reason that says so; one within it is perceived.
TEST(RingCache, FailuresAreKeptAndLargeNetworksHaveABudget) {
  MoleculeGraph bad = test::build_graph("c c c", "0:1:2 0:1 0:1 1:2");
  RingCache cache;
  EXPECT_EQ(perceptions_of([&] { update_ring_cache(bad, cache); }), 1u);
  EXPECT_EQ(perceptions_of([&] {
              for (int frame = 0; frame < 5; ++frame) update_ring_cache(bad, cache);
            }),
            0u);
  EXPECT_NE(cache.perception_error.find("SSSR"), std::string::npos);
  EXPECT_THROW(cached_sssr(bad, cache), std::runtime_error);

  const MoleculeGraph big = periodic_grid(12);  // 1728 atoms, 5184 bonds
  RingCache big_cache;
  update_ring_cache(big, big_cache);
  EXPECT_TRUE(big_cache.rings.empty());
  EXPECT_NE(big_cache.perception_error.find("ring perception stopped: 1728 atoms and 5184 bonds"),
            std::string::npos)
      << big_cache.perception_error;
  // Few atoms but thousands of bonds: choosing among the candidate rings would
  // take a minute, so this too is beyond the budget.
  const MoleculeGraph dense = dense_cluster(6, 3.45);
  RingCache dense_cache;
  update_ring_cache(dense, dense_cache);
  EXPECT_NE(dense_cache.perception_error.find("ring perception stopped: 216 atoms and 8852 bonds"),
            std::string::npos)
      << dense_cache.perception_error;
  const MoleculeGraph grid = periodic_grid(8);  // 512 atoms: within the budget
  EXPECT_EQ(find_sssr(grid).size(), 1025u);
}

}  // namespace
