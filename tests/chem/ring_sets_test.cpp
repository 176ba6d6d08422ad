#include "chem/ring_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "chem/ring_graph.h"
#include "chem/ring_trimming.h"
#include "fixtures.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

std::set<std::vector<int32_t>> keys_of(const std::vector<std::vector<int32_t>>& rings) {
  std::set<std::vector<int32_t>> out;
  for (const auto& r : rings) out.insert(ring_key(r));
  return out;
}

}  // namespace

TEST(ExtendedRingSetTest, SymmetricSystemsGetAllEquivalentRings) {
  struct Case {
    const char* name;
    MoleculeGraph graph;
    size_t sssr, extended, ring_size;
  } cases[] = {
      {"benzene", benzene_aromatic(), 1, 1, 6},
      {"naphthalene", naphthalene_aromatic(), 2, 2, 6},
      {"cubane", cubane(), 5, 6, 4},
      {"adamantane", adamantane(), 3, 4, 6},
      {"bicyclo[2.2.2]octane", build_graph(repeat_atoms("C", 8), "0-2-3-1 0-4-5-1 0-6-7-1"), 2, 3, 6},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RingSet sssr = find_sssr(c.graph);
    ASSERT_EQ(sssr.size(), c.sssr);
    const RingSet ext = extended_ring_set(c.graph, sssr);
    EXPECT_EQ(ext.size(), c.extended);
    EXPECT_EQ(keys_of(ext).size(), ext.size()) << "a ring is listed twice";
    for (const Ring& r : ext) {
      EXPECT_EQ(r.size(), c.ring_size);
      EXPECT_EQ(ring_bonds(c.graph, r).size(), r.size());
    }
    // The smallest rings are all among the extended set.
    const auto all = keys_of(ext);
    for (const Ring& r : sssr) EXPECT_TRUE(all.count(ring_key(r)));
  }
}

TEST(ExtendedRingSetTest, TwoRingSystemsAndAChain) {
  // Benzene and cyclohexane joined by a three-atom chain: the chain is trimmed away.
  const MoleculeGraph g =
      build_graph(repeat_atoms("C", 15), "0-1-2-3-4-5-0 6-7-8-9-10-11-6 5-12-13-14-6");
  const RingSet ext = extended_ring_set(g, find_sssr(g));
  EXPECT_EQ(keys_of(ext), (std::set<std::vector<int32_t>>{{0, 1, 2, 3, 4, 5}, {6, 7, 8, 9, 10, 11}}));
}

TEST(ExtendedRingSetTest, AbandonedSearchReturnsTheGivenRings) {
  // K5 has no vertex of degree 2 or 3 to start from: the search gives up.
  const MoleculeGraph k5 =
      build_graph(repeat_atoms("C", 5), "0-1-2-3-4-0 0-2-4-1-3-0");
  const RingSet sssr = find_sssr(k5);
  ASSERT_EQ(sssr.size(), 6u);
  EXPECT_EQ(extended_ring_set(k5, sssr), sssr);
  std::vector<VertexCycle> rings, extras;
  EXPECT_THROW(find_rings_by_trimming(build_ring_graph(k5), rings, extras), RkAbort);
}

TEST(ExtendedRingSetTest, QueueBoundAbandonsTheSearch) {
  // Two hubs joined through 200000 two-bonded atoms: the first breadth-first search
  // from one of them reaches the 200000-entry bound. The ring list handed in is
  // only a stand-in (the real one would take long to compute) and comes back as is.
  MoleculeGraph g;
  const int32_t hub = g.add_atom(6), sink = g.add_atom(6);
  for (int i = 0; i < 200000; ++i) {
    const int32_t mid = g.add_atom(6);
    g.add_bond(hub, mid);
    g.add_bond(mid, sink);
  }
  const RingSet given{{0, 2, 1, 3}, {0, 3, 1, 4}};
  EXPECT_EQ(extended_ring_set(g, given), given);
}

TEST(RingGraphTest, SmallestRingsThroughStopsAtItsBound) {
  // A root fanned out to n vertices that all meet again at one sink.
  auto fan = [](int n) {
    RingGraph g;
    g.vertex_count = n + 2;
    g.adjacency.resize(size_t(n) + 2);
    for (int i = 0; i < n; ++i) {
      const int32_t mid = 2 + i;
      for (int32_t end : {0, 1}) {
        const int32_t e = int32_t(g.edges.size());
        g.edges.emplace_back(end, mid);
        g.adjacency[size_t(end)].emplace_back(mid, e);
        g.adjacency[size_t(mid)].emplace_back(end, e);
      }
    }
    g.edge_count = int32_t(g.edges.size());
    return g;
  };
  const RingGraph below = fan(199999);
  std::vector<char> active(size_t(below.edge_count), 1);
  RingBfsScratch scratch;
  // Root 0 queues all its 199999 neighbours and then still finds the four-rings.
  EXPECT_FALSE(smallest_rings_through(below, 0, active, nullptr, scratch).empty());
  const RingGraph at = fan(200000);
  active.assign(size_t(at.edge_count), 1);
  EXPECT_THROW(smallest_rings_through(at, 0, active, nullptr, scratch), RkAbort);
}

TEST(RingGraphTest, BuildAndSearchPrimitives) {
  const MoleculeGraph benzene = benzene_aromatic();
  const RingGraph rg = build_ring_graph(benzene);
  EXPECT_EQ(rg.vertex_count, 6);
  EXPECT_EQ(rg.edge_count, 6);
  EXPECT_EQ(rg.edges[0], (std::pair<int32_t, int32_t>{0, 1}));
  std::vector<char> active(size_t(rg.edge_count), 1);
  RingBfsScratch scratch;
  const auto rings = smallest_rings_through(rg, 0, active, nullptr, scratch);
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_EQ(rings[0].size(), 6u);
  EXPECT_EQ(rings[0][0], 0);
  EXPECT_EQ(ring_edges(rg, rings[0]).size(), 6u);
  EXPECT_EQ(ring_edges(rg, VertexCycle{0, 2})[0], -1);

  // A vertex of the chain between two rings lies on no ring.
  const MoleculeGraph linked =
      build_graph(repeat_atoms("C", 13), "0-1-2-3-4-5-0 7-8-9-10-11-12-7 5-6-7");
  const RingGraph lg = build_ring_graph(linked);
  std::vector<char> all(size_t(lg.edge_count), 1);
  EXPECT_TRUE(smallest_rings_through(lg, lg.atom_to_vertex.at(6), all, nullptr, scratch).empty());

  // Naphthalene: one chain node for each ring's run of four degree-2 vertices.
  const RingGraph ng = build_ring_graph(naphthalene_aromatic());
  RingSearchState ns(ng);
  std::vector<int32_t> comp(10);
  for (int i = 0; i < 10; ++i) comp[size_t(i)] = i;
  EXPECT_EQ(pick_chain_nodes(ns, comp).size(), 2u);

  // Cubane corner: three faces and nothing more.
  const RingGraph cg = build_ring_graph(cubane());
  RingSearchState cs(cg);
  std::vector<VertexCycle> found;
  rings_from_branch_node(cs, 0, found);
  EXPECT_EQ(found.size(), 3u);
  for (const auto& r : found) EXPECT_EQ(r.size(), 4u);
}

TEST(RingGraphTest, RingThroughEdgeOnlyGivesNewRings) {
  const RingGraph rg = build_ring_graph(benzene_aromatic());
  RingSearchState s(rg);
  const VertexCycle ring{0, 1, 2, 3, 4, 5};
  mark_ring(s, ring);
  const auto first = ring_through_edge(s, 0, 5);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->size(), 6u);
  EXPECT_TRUE(s.add_key(*first));
  EXPECT_FALSE(ring_through_edge(s, 0, 5).has_value());
}

TEST(RingTrimmingTest, CubaneKeepsFiveFacesAndHandsBackTheOpposite) {
  const RingGraph rg = build_ring_graph(cubane());
  std::vector<VertexCycle> rings, extras;
  find_rings_by_trimming(rg, rings, extras);
  EXPECT_EQ(rings.size(), 5u);
  ASSERT_EQ(extras.size(), 1u);
  // Corner 0 (the first branch node) is not on the face handed back.
  EXPECT_EQ(ring_key(extras[0]), (std::vector<int32_t>{4, 5, 6, 7}));
}

TEST(RingTrimmingTest, TreesAndSeparateSystems) {
  std::vector<VertexCycle> rings, extras;
  find_rings_by_trimming(build_ring_graph(build_graph("C C C C", "0-1-2 1-3")), rings, extras);
  EXPECT_TRUE(rings.empty());
  EXPECT_TRUE(extras.empty());
  const MoleculeGraph two = build_graph(repeat_atoms("C", 11), "0-1-2-3-4-5-0 6-7-8-9-10-6");
  find_rings_by_trimming(build_ring_graph(two), rings, extras);
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_EQ(rings[0].size(), 6u);
  EXPECT_EQ(rings[1].size(), 5u);
}

TEST(RingMembershipTest, IndexesByBondAndAtom) {
  const MoleculeGraph g = build_graph(repeat_atoms("C", 11), "0-1-2-3-4-5-0 4-6-7-8-9-5 9-10");
  const RingSet rings = find_sssr(g);
  const RingMembership bonds = bond_ring_membership(g, rings);
  EXPECT_EQ(bonds.at(g.bond_between(4, 5)), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(bonds.at(g.bond_between(0, 1)).size(), 1u);
  EXPECT_EQ(bonds.count(g.bond_between(9, 10)), 0u);
  EXPECT_EQ(bonds.size(), 11u);
  const RingMembership atoms = atom_ring_membership(rings);
  EXPECT_EQ(atoms.at(4), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(atoms.count(10), 0u);
}
