#include "chem/ring_graph.h"

#include <algorithm>
#include <climits>
#include <map>

namespace quorvane {

namespace {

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

std::vector<int32_t> ring_key(const VertexCycle& ring) {
  std::vector<int32_t> key = ring;
  std::sort(key.begin(), key.end());
  return key;
}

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

RingGraph build_ring_graph(const MoleculeGraph& graph) {
  RingGraph g;
  for (int32_t a : graph.atom_slots()) {
    g.atom_to_vertex[a] = int32_t(g.vertex_to_atom.size());
    g.vertex_to_atom.push_back(a);
  }
  g.vertex_count = int32_t(g.vertex_to_atom.size());
  g.adjacency.resize(size_t(g.vertex_count));
  std::unordered_map<int32_t, int32_t> edge_of_bond;
  for (int32_t v = 0; v < g.vertex_count; ++v) {
    const int32_t atom = g.vertex_to_atom[size_t(v)];
    for (int32_t b : graph.incident_bonds(atom)) {
      const int32_t w = g.atom_to_vertex.at(graph.other_atom(b, atom));
      auto [it, fresh] = edge_of_bond.emplace(b, int32_t(g.edges.size()));
      if (fresh) g.edges.emplace_back(v, w);
      g.adjacency[size_t(v)].emplace_back(w, it->second);
    }
  }
  g.edge_count = int32_t(g.edges.size());
  return g;
}

void trim_vertex(const RingGraph& graph, std::vector<char>& active,
                 std::vector<int32_t>& degree, int32_t v, std::deque<int32_t>* queue) {
  for (const auto& [w, e] : graph.adjacency[size_t(v)]) {
    if (!active[size_t(e)]) continue;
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
      forbidden[size_t(w)] = 1;
      stack.push_back(w);
    }
  }
}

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

std::vector<VertexCycle> smallest_rings_through(const RingGraph& graph, int32_t root,
                                                const std::vector<char>& active,
                                                const std::vector<int32_t>* forbidden) {
  enum : char { kWhite, kGrey, kBlack };
  const size_t n = size_t(graph.vertex_count);
  std::vector<char> colour(n, kWhite);
  if (forbidden)
    for (int32_t v : *forbidden) colour[size_t(v)] = kBlack;
  std::vector<int32_t> parent(n, -1), depth(n, 0);
  std::deque<int32_t> queue{root};
  size_t current = SIZE_MAX;
  std::vector<VertexCycle> out;
  while (!queue.empty()) {
    if (queue.size() >= kRingSearchQueueLimit) throw RkAbort{};
    const int32_t f = queue.front();
    queue.pop_front();
    colour[size_t(f)] = kBlack;
    const size_t d = size_t(depth[size_t(f)]) + 1;
    if (d > current) break;
    for (const auto& [x, e] : graph.adjacency[size_t(f)]) {
      if (!active[size_t(e)]) continue;
      if (colour[size_t(x)] == kBlack || x == parent[size_t(f)]) continue;
      if (colour[size_t(x)] == kWhite) {
        parent[size_t(x)] = f;
        colour[size_t(x)] = kGrey;
        depth[size_t(x)] = int32_t(d);
        queue.push_back(x);
        continue;
      }
      // x is grey: the two tree paths close a ring unless they meet before the root.
      VertexCycle tail;
      for (int32_t y = x; y != root && y != -1; y = parent[size_t(y)]) tail.push_back(y);
      VertexCycle head;
      bool discard = false;
      for (int32_t y = f; y != -1; y = parent[size_t(y)]) {
        if (contains(tail, y)) {
          discard = true;
          break;
        }
        head.push_back(y);
        if (y == root) break;
      }
      if (discard) continue;
      std::reverse(head.begin(), head.end());
      head.insert(head.end(), tail.begin(), tail.end());
      if (head.size() > current) return out;
      current = head.size();
      out.push_back(std::move(head));
    }
  }
  return out;
}

void rings_from_chain_nodes(RingSearchState& s, const std::vector<int32_t>& chain,
                            std::vector<VertexCycle>& rings) {
  const RingGraph& g = *s.graph;
  std::map<std::vector<int32_t>, std::vector<int32_t>> candidates;
  std::unordered_map<int32_t, std::vector<int32_t>> partners;
  for (int32_t p : chain) {
    const std::vector<VertexCycle> found = smallest_rings_through(g, p, s.active, nullptr);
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
      std::vector<int32_t> degree = s.degree;
      std::vector<char> active = s.active;
      auto it = partners.find(c);
      if (it == partners.end() || it->second.empty()) throw RkAbort{};
      for (int32_t w : it->second) trim_vertex(g, active, degree, w, nullptr);
      for (VertexCycle& r : smallest_rings_through(g, c, active, nullptr)) {
        smallest = std::min(smallest, r.size());
        collected.push_back(std::move(r));
      }
    }
    for (const VertexCycle& r : collected)
      if (r.size() == smallest && s.add_key(r)) rings.push_back(r);
  }
}

void rings_from_branch_node(RingSearchState& s, int32_t v, std::vector<VertexCycle>& rings) {
  const RingGraph& g = *s.graph;
  const std::vector<VertexCycle> found = smallest_rings_through(g, v, s.active, nullptr);
  add_new(s, found, rings);
  const size_t count = found.size();
  if (count > 2) return;
  std::vector<int32_t> around;
  for (const auto& [w, e] : g.adjacency[size_t(v)])
    if (s.active[size_t(e)] && around.size() < 3) around.push_back(w);
  if (around.size() < 3) throw RkAbort{};
  if (count == 2) {
    for (int32_t w : around) {
      if (contains(found[0], w) && contains(found[1], w)) {
        const std::vector<int32_t> forbidden{w};
        add_new(s, smallest_rings_through(g, v, s.active, &forbidden), rings);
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
    for (auto it = in_ring.rbegin(); it != in_ring.rend(); ++it) {
      const std::vector<int32_t> forbidden{*it};
      add_new(s, smallest_rings_through(g, v, s.active, &forbidden), rings);
    }
  }
}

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
        if (o == u) continue;
        VertexCycle ring = path;
        ring.push_back(v);
        if (!s.has_key(ring)) return ring;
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
  for (size_t i = 0; i < n; ++i) out.push_back(first_edge_to(graph, ring[i], ring[(i + 1) % n]));
  return out;
}

}  // namespace quorvane
