/*
 * Turns a molecule into a graph of consecutively numbered vertices and searches that graph for
 * rings. The searches share one RingSearchState: trimming switches edges off and keeps the degrees
 * in step, while the key set stops a ring over the same vertices from being added twice. Chain
 * nodes and branch nodes both go through the breadth-first smallest_rings_through, which borrows
 * the state's scratch arrays. ring_through_edge walks marked ring vertices instead, so it depends
 * on earlier mark_ring calls. A search that gives up throws RkAbort and leaves edges already
 * trimmed and keys already added as they are.
 */
#include "chem/ring_graph.h"

#include <algorithm>
#include <climits>
#include <map>

#include "core/adjacency_table.h"

namespace quorvane {

namespace {

// With parallel edges the one listed first wins, so repeated lookups of the same pair agree.
int32_t first_edge_to(const RingGraph& g, int32_t from, int32_t to) {
  for (const auto& [w, e] : g.adjacency[size_t(from)])
    if (w == to) return e;
  return -1;
}

bool contains(const VertexCycle& ring, int32_t v) {
  return std::find(ring.begin(), ring.end(), v) != ring.end();
}

// Appends each ring whose key is new to rings (without marking it).
void add_new(RingSearchState& s, const std::vector<VertexCycle>& found,
             std::vector<VertexCycle>& rings) {
  for (const VertexCycle& r : found)
    if (s.add_key(r)) rings.push_back(r);
}

}  // namespace

// Sorting makes the key independent of start and direction: {3,1,2} and {2,3,1} both give {1,2,3}.
// Two different cycles over the same vertex set also share a key and count as one ring.
std::vector<int32_t> ring_key(const VertexCycle& ring) {
  std::vector<int32_t> key = ring;
  std::sort(key.begin(), key.end());
  return key;
}

// Keeps a pointer to g, which must outlive the state. Every edge starts active, so each degree
// starts as the full length of the vertex's adjacency list.
RingSearchState::RingSearchState(const RingGraph& g)
    : graph(&g),
      active(size_t(g.edge_count), 1),
      degree(size_t(g.vertex_count), 0),
      ring_edge(size_t(g.edge_count), 0),
      ring_vertex(size_t(g.vertex_count), 0) {
  for (int32_t v = 0; v < g.vertex_count; ++v)
    degree[size_t(v)] = int32_t(g.adjacency[size_t(v)].size());
}

bool RingSearchState::add_key(const VertexCycle& ring) { return keys.insert(ring_key(ring)).second; }

bool RingSearchState::has_key(const VertexCycle& ring) const {
  return keys.count(ring_key(ring)) != 0;
}

// Vertices are numbered in the order atom_slots yields the atoms: atoms 2, 5 and 9 become vertices
// 0, 1 and 2. This closes the gaps left by dead slots, so per-vertex arrays stay dense.
RingGraph build_ring_graph(const MoleculeGraph& graph) {
  RingGraph g;
  std::vector<int32_t> vertex_of(size_t(graph.atom_slot_count), -1);
  g.atom_to_vertex.reserve(size_t(graph.live_atom_count));
  g.vertex_to_atom.reserve(size_t(graph.live_atom_count));
  for (int32_t a : graph.atom_slots()) {
    vertex_of[size_t(a)] = int32_t(g.vertex_to_atom.size());
    g.atom_to_vertex[a] = int32_t(g.vertex_to_atom.size());
    g.vertex_to_atom.push_back(a);
  }
  g.vertex_count = int32_t(g.vertex_to_atom.size());
  g.adjacency.resize(size_t(g.vertex_count));
  std::vector<int32_t> edge_of_bond(size_t(graph.bond_slot_count), -1);
  for (int32_t v = 0; v < g.vertex_count; ++v) {
    const int32_t atom = g.vertex_to_atom[size_t(v)];
    const BondsAt incident = bonds_at(graph, atom);
    g.adjacency[size_t(v)].reserve(incident.count());
    for (const auto [b, other] : incident) {
      const int32_t w = vertex_of[size_t(other)];
      // A bond is met once from each end. The first meeting creates the edge and the second reuses
      // its number, so both adjacency lists name the same edge and one active flag switches it off
      // for both ends.
      int32_t& e = edge_of_bond[size_t(b)];
      if (e < 0) {
        e = int32_t(g.edges.size());
        g.edges.emplace_back(v, w);
      }
      g.adjacency[size_t(v)].emplace_back(w, e);
    }
  }
  g.edge_count = int32_t(g.edges.size());
  return g;
}

// The active flags and degrees passed in must belong together, because both ends of each cut edge
// are counted down here. A second call on the same vertex finds no active edge and changes
// nothing.
void trim_vertex(const RingGraph& graph, std::vector<char>& active,
                 std::vector<int32_t>& degree, int32_t v, std::deque<int32_t>* queue) {
  for (const auto& [w, e] : graph.adjacency[size_t(v)]) {
    if (!active[size_t(e)]) continue;
    // Tested before the count drops: a neighbour at 2 falls to 1 and can no longer lie on a ring,
    // so it is queued; one at 3 keeps two edges and is left alone.
    if (degree[size_t(w)] <= 2 && queue) queue->push_back(w);
    active[size_t(e)] = 0;
    --degree[size_t(w)];
    --degree[size_t(v)];
  }
}

void mark_ring(RingSearchState& s, const VertexCycle& ring) {
  const size_t n = ring.size();
  if (n == 0) return;
  for (size_t i = 0; i + 1 < n; ++i) {
    const int32_t e = first_edge_to(*s.graph, ring[i], ring[i + 1]);
    if (e >= 0) s.ring_edge[size_t(e)] = 1;
  }
  // The loop above stops one pair short, so the edge joining the last vertex to the first is
  // looked up separately.
  const int32_t closing = first_edge_to(*s.graph, ring[0], ring[n - 1]);
  if (closing >= 0) s.ring_edge[size_t(closing)] = 1;
  for (int32_t v : ring) s.ring_vertex[size_t(v)] = 1;
}

void mark_chain_nodes(const RingSearchState& s, int32_t v, std::vector<char>& forbidden) {
  std::vector<int32_t> stack{v};
  while (!stack.empty()) {
    const int32_t x = stack.back();
    stack.pop_back();
    for (const auto& [w, e] : s.graph->adjacency[size_t(x)]) {
      if (!s.active[size_t(e)] || forbidden[size_t(w)] || s.degree[size_t(w)] != 2) continue;
      // Forbidding on push rather than on pop keeps a vertex from being stacked twice, which also
      // ends the walk on a chain that closes on itself.
      forbidden[size_t(w)] = 1;
      stack.push_back(w);
    }
  }
}

// A lone six-membered ring has only degree-2 vertices and yields one pick, the first in component
// order; the other five are forbidden by the walk from it.
std::vector<int32_t> pick_chain_nodes(const RingSearchState& s,
                                      const std::vector<int32_t>& component) {
  std::vector<char> forbidden(size_t(s.graph->vertex_count), 0);
  std::vector<int32_t> picked;
  // Vertices never regain degree 2, so one ascending scan sees what rescans would.
  for (int32_t v : component) {
    if (s.degree[size_t(v)] != 2 || forbidden[size_t(v)]) continue;
    picked.push_back(v);
    forbidden[size_t(v)] = 1;
    for (const auto& [w, e] : s.graph->adjacency[size_t(v)]) {
      if (!s.active[size_t(e)] || forbidden[size_t(w)] || s.degree[size_t(w)] != 2) continue;
      forbidden[size_t(w)] = 1;
      mark_chain_nodes(s, w, forbidden);
    }
  }
  return picked;
}

namespace {

// White is not yet reached, grey is queued, and black is already expanded or forbidden.
enum : char { kWhite, kGrey, kBlack };

// Puts back the rest values of what one search touched.
struct ScratchReset {
  RingBfsScratch& s;
  const std::vector<int32_t>* forbidden;
  // Being a destructor, this also runs on early returns and when RkAbort is thrown. The queue is
  // never shortened during a search, so it lists the root and every vertex reached, including the
  // branch vertices that index queued.
  ~ScratchReset() {
    for (int32_t v : s.queue) {
      if (!s.queued.empty()) s.queued[size_t(v)] = 0;
      s.colour[size_t(v)] = kWhite;
      s.parent[size_t(v)] = -1;
      s.depth[size_t(v)] = 0;
      s.branch[size_t(v)] = -1;
    }
    // Forbidden vertices are coloured without being queued, so the loop above misses them.
    if (forbidden)
      for (int32_t v : *forbidden) s.colour[size_t(v)] = kWhite;
    s.queue.clear();
  }
};

}  // namespace

std::vector<VertexCycle> smallest_rings_through(const RingGraph& graph, int32_t root,
                                                const std::vector<char>& active,
                                                const std::vector<int32_t>* forbidden,
                                                RingBfsScratch& scratch) {
  const size_t n = size_t(graph.vertex_count);
  if (scratch.colour.size() != n) {
    scratch.colour.assign(n, kWhite);
    scratch.parent.assign(n, -1);
    scratch.depth.assign(n, 0);
    scratch.branch.assign(n, -1);
    scratch.queue.clear();
  }
  std::vector<char>& colour = scratch.colour;
  std::vector<int32_t>& parent = scratch.parent;
  std::vector<int32_t>& depth = scratch.depth;
  // branch: the child of root whose subtree holds the vertex. Two tree paths meet
  // before the root exactly when their vertices share a branch.
  std::vector<int32_t>& branch = scratch.branch;
  std::vector<int32_t>& queue = scratch.queue;
  ScratchReset reset{scratch, forbidden};
  if (forbidden)
    for (int32_t v : *forbidden) colour[size_t(v)] = kBlack;
  queue.assign(1, root);
  size_t head = 0;
  size_t current = SIZE_MAX;
  std::vector<VertexCycle> out;
  // Queued vertices per branch. Once every vertex still queued lies in one branch,
  // every later meeting is inside that branch and closes no ring, so the search
  // may stop; only where the queue could still reach its limit (and throw) does
  // it run to the end.
  const bool may_stop_early = n < kRingSearchQueueLimit;
  std::vector<int32_t>& queued = scratch.queued;
  if (may_stop_early && queued.size() != n) queued.assign(n, 0);
  int32_t live_branches = 0;
  while (head < queue.size()) {
    if (queue.size() - head >= kRingSearchQueueLimit) throw RkAbort{};
    if (may_stop_early && head > 0 && live_branches <= 1) break;
    const int32_t f = queue[head++];
    // The root has branch -1 and is never counted, so it must not index queued. The children of f
    // are pushed further down, before live_branches is tested again, so a branch may drop to zero
    // here and revive.
    if (may_stop_early && f != root && --queued[size_t(branch[size_t(f)])] == 0) --live_branches;
    colour[size_t(f)] = kBlack;
    const size_t d = size_t(depth[size_t(f)]) + 1;
    if (d > current) break;
    for (const auto& [x, e] : graph.adjacency[size_t(f)]) {
      if (!active[size_t(e)]) continue;
      if (colour[size_t(x)] == kBlack || x == parent[size_t(f)]) continue;
      if (colour[size_t(x)] == kWhite) {
        parent[size_t(x)] = f;
        branch[size_t(x)] = f == root ? x : branch[size_t(f)];
        colour[size_t(x)] = kGrey;
        depth[size_t(x)] = int32_t(d);
        queue.push_back(x);
        if (may_stop_early && queued[size_t(branch[size_t(x)])]++ == 0) ++live_branches;
        continue;
      }
      // x is grey: the two tree paths close a ring unless they meet before the root.
      if (f != root && branch[size_t(f)] == branch[size_t(x)]) continue;
      // In a six-membered ring f at depth 2 meets x at depth 3, giving 2 + 3 + 1 = 6 vertices; the
      // 1 is the root.
      const size_t size = size_t(depth[size_t(f)]) + size_t(depth[size_t(x)]) + 1;
      if (size > current) return out;
      current = size;
      VertexCycle ring(size);
      size_t k = size_t(depth[size_t(f)]);
      // Fills backwards from position depth[f] so that the root lands at 0. The second loop then
      // appends x and its ancestors, stopping before the root so it is not repeated.
      for (int32_t y = f; y != -1; y = parent[size_t(y)]) ring[k--] = y;
      k = size_t(depth[size_t(f)]) + 1;
      for (int32_t y = x; y != root && y != -1; y = parent[size_t(y)]) ring[k++] = y;
      out.push_back(std::move(ring));
    }
  }
  return out;
}

// Chain nodes are handled in order, and trimming after a fruitless search affects the searches for
// later ones. A ring reached from both p and q is added once, for p, and makes the two partners of
// each other.
void rings_from_chain_nodes(RingSearchState& s, const std::vector<int32_t>& chain,
                            std::vector<VertexCycle>& rings) {
  const RingGraph& g = *s.graph;
  std::map<std::vector<int32_t>, std::vector<int32_t>> candidates;
  std::unordered_map<int32_t, std::vector<int32_t>> partners;
  for (int32_t p : chain) {
    const std::vector<VertexCycle> found = smallest_rings_through(g, p, s.active, nullptr, s.scratch);
    for (const VertexCycle& ring : found) {
      std::vector<int32_t>& list = candidates[ring_key(ring)];
      if (s.add_key(ring)) {
        rings.push_back(ring);
        mark_ring(s, ring);
      } else {
        for (int32_t w : list) {
          partners[w].push_back(p);
          partners[p].push_back(w);
        }
      }
      list.push_back(p);
    }
    if (found.empty()) {
      // A chain node on no ring: strip it and whatever hangs on it.
      std::deque<int32_t> cascade;
      // The cascade strips dangling vertices one after another and stops at neighbours that still
      // have two active edges.
      trim_vertex(s, p, &cascade);
      while (!cascade.empty()) {
        const int32_t v = cascade.front();
        cascade.pop_front();
        trim_vertex(s, v, &cascade);
      }
    }
  }
  // Rings found from several chain nodes: look again around each node with its
  // partners cut away, keeping the smallest rings that are new.
  for (const auto& [key, nodes] : candidates) {
    (void)key;
    if (nodes.size() < 2) continue;
    std::vector<VertexCycle> collected;
    size_t smallest = SIZE_MAX;
    for (int32_t c : nodes) {
      // The cuts are made on copies, so each node starts from the same state and the shared edges
      // stay active.
      std::vector<int32_t> degree = s.degree;
      std::vector<char> active = s.active;
      auto it = partners.find(c);
      if (it == partners.end() || it->second.empty()) throw RkAbort{};
      for (int32_t w : it->second) trim_vertex(g, active, degree, w, nullptr);
      for (VertexCycle& r : smallest_rings_through(g, c, active, nullptr, s.scratch)) {
        smallest = std::min(smallest, r.size());
        collected.push_back(std::move(r));
      }
    }
    for (const VertexCycle& r : collected)
      if (r.size() == smallest && s.add_key(r)) rings.push_back(r);
  }
}

// Works with the first three active neighbours of v. Each ring through v leaves by two of them, so
// the cases below try to reach pairs the first search did not use.
void rings_from_branch_node(RingSearchState& s, int32_t v, std::vector<VertexCycle>& rings) {
  const RingGraph& g = *s.graph;
  const std::vector<VertexCycle> found = smallest_rings_through(g, v, s.active, nullptr, s.scratch);
  add_new(s, found, rings);
  // Counts every ring found, including those whose key was already known.
  const size_t count = found.size();
  if (count > 2) return;
  std::vector<int32_t> around;
  for (const auto& [w, e] : g.adjacency[size_t(v)])
    if (s.active[size_t(e)] && around.size() < 3) around.push_back(w);
  if (around.size() < 3) throw RkAbort{};
  if (count == 2) {
    for (int32_t w : around) {
      // If the rings leave v by a-w and b-w, forbidding w forces the next search to try a-b.
      if (contains(found[0], w) && contains(found[1], w)) {
        const std::vector<int32_t> forbidden{w};
        add_new(s, smallest_rings_through(g, v, s.active, &forbidden, s.scratch), rings);
        return;
      }
    }
    throw RkAbort{};
  }
  if (count == 1) {
    std::vector<int32_t> in_ring;
    for (int32_t w : around)
      if (contains(found[0], w)) in_ring.push_back(w);
    if (in_ring.size() == 3) throw RkAbort{};
    // Forbidding one ring neighbour at a time pushes the search towards the third neighbour. The
    // reverse order decides the order in which new rings are appended.
    for (auto it = in_ring.rbegin(); it != in_ring.rend(); ++it) {
      const std::vector<int32_t> forbidden{*it};
      add_new(s, smallest_rings_through(g, v, s.active, &forbidden, s.scratch), rings);
    }
  }
}

// Extends whole paths breadth first, so shorter rings are tried before longer ones. Active flags
// are ignored, so trimmed edges can still be used. That u and v are joined is not checked here;
// the caller has to ensure it.
std::optional<VertexCycle> ring_through_edge(const RingSearchState& s, int32_t u, int32_t v) {
  const RingGraph& g = *s.graph;
  std::deque<VertexCycle> queue{VertexCycle{u}};
  while (!queue.empty()) {
    if (queue.size() >= kRingSearchQueueLimit) throw RkAbort{};
    VertexCycle path = std::move(queue.front());
    queue.pop_front();
    const int32_t o = path.back();
    for (const auto& [x, e] : g.adjacency[size_t(o)]) {
      (void)e;
      if (x == v) {
        // Stepping straight from u to v is the edge itself, not a way round.
        if (o == u) continue;
        VertexCycle ring = path;
        ring.push_back(v);
        if (!s.has_key(ring)) return ring;
        // A known ring does not end the search; other paths to v may still give a new key.
        continue;
      }
      if (s.ring_vertex[size_t(x)] && !contains(path, x)) {
        VertexCycle longer = path;
        longer.push_back(x);
        queue.push_back(std::move(longer));
      }
    }
  }
  return std::nullopt;
}

std::vector<int32_t> ring_edges(const RingGraph& graph, const VertexCycle& ring) {
  std::vector<int32_t> out;
  const size_t n = ring.size();
  out.reserve(n);
  // The modulo wraps the last position to the first: {4,7,9} gives the edges 4-7, 7-9 and 9-4. An
  // empty ring gives an empty list.
  for (size_t i = 0; i < n; ++i) out.push_back(first_edge_to(graph, ring[i], ring[(i + 1) % n]));
  return out;
}

}  // namespace quorvane
