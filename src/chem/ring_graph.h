// The compact ring graph and the bounded search primitives behind the second
// smallest-ring search (ring_trimming.h), whose rings the extended ring set
// widens. Rings here are cycles of vertex numbers, not atom ids.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// Thrown to abandon the whole trimming search: a breadth-first queue reached its
// bound or the search met a case it cannot resolve. Carries nothing.
struct RkAbort {};

// Entries a breadth-first queue of the search may hold before it gives up.
inline constexpr size_t kRingSearchQueueLimit = 200000;

using VertexCycle = std::vector<int32_t>;

struct RingGraph {
  int32_t vertex_count = 0;
  int32_t edge_count = 0;
  // Per vertex: (neighbour vertex, edge index) in the atom's incident-bond order.
  std::vector<std::vector<std::pair<int32_t, int32_t>>> adjacency;
  // Per edge: (lower vertex, higher vertex) as first met.
  std::vector<std::pair<int32_t, int32_t>> edges;
  std::vector<int32_t> vertex_to_atom;
  std::unordered_map<int32_t, int32_t> atom_to_vertex;
};

// Per-vertex arrays of the breadth-first ring search, kept between searches so
// that each search costs what it visits rather than the size of the graph. All
// entries are back at their rest values between searches.
struct RingBfsScratch {
  std::vector<char> colour;
  std::vector<int32_t> parent, depth, branch;
  std::vector<int32_t> queued;  // per branch vertex: vertices of its branch still queued
  std::vector<int32_t> queue;
};

// State of one search over a whole ring graph.
struct RingSearchState {
  const RingGraph* graph = nullptr;
  std::vector<char> active;       // per edge
  std::vector<int32_t> degree;    // per vertex: active edges
  std::vector<char> ring_edge;    // per edge
  std::vector<char> ring_vertex;  // per vertex
  std::set<std::vector<int32_t>> keys;  // sorted vertex lists of the rings found
  RingBfsScratch scratch;

  explicit RingSearchState(const RingGraph& g);
  // True (and the key inserted) when no ring over the same vertices was found yet.
  bool add_key(const VertexCycle& ring);
  bool has_key(const VertexCycle& ring) const;
};

std::vector<int32_t> ring_key(const VertexCycle& ring);

RingGraph build_ring_graph(const MoleculeGraph& graph);

// Deactivates the vertex's active edges; neighbours left with degree <= 2 before
// the cut join the queue when one is given.
void trim_vertex(const RingGraph& graph, std::vector<char>& active,
                 std::vector<int32_t>& degree, int32_t v, std::deque<int32_t>* queue);
inline void trim_vertex(RingSearchState& s, int32_t v, std::deque<int32_t>* queue) {
  trim_vertex(*s.graph, s.active, s.degree, v, queue);
}

void mark_ring(RingSearchState& s, const VertexCycle& ring);

// Forbids every degree-2 vertex reachable from v through degree-2 vertices over
// active edges (iterative: chains can be as long as the input).
void mark_chain_nodes(const RingSearchState& s, int32_t v, std::vector<char>& forbidden);
// One vertex of every chain of degree-2 vertices of the component, in the order picked.
std::vector<int32_t> pick_chain_nodes(const RingSearchState& s,
                                      const std::vector<int32_t>& component);

// All smallest rings through root over the active edges, each reading root ...
// child of root; forbidden vertices are never entered; scratch holds the caller's
// search arrays. Throws RkAbort.
std::vector<VertexCycle> smallest_rings_through(const RingGraph& graph, int32_t root,
                                                const std::vector<char>& active,
                                                const std::vector<int32_t>* forbidden,
                                                RingBfsScratch& scratch);

void rings_from_chain_nodes(RingSearchState& s, const std::vector<int32_t>& chain,
                            std::vector<VertexCycle>& rings);
void rings_from_branch_node(RingSearchState& s, int32_t v, std::vector<VertexCycle>& rings);

// A ring u ... o, v over ring vertices whose key is new; nothing when none. The
// caller adds the key. Throws RkAbort.
std::optional<VertexCycle> ring_through_edge(const RingSearchState& s, int32_t u, int32_t v);

// One edge per ring position (vertex i to vertex i+1), -1 where none joins them.
std::vector<int32_t> ring_edges(const RingGraph& graph, const VertexCycle& ring);

}  // namespace quorvane
