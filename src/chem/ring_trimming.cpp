/*
 * Finds small rings one connected component at a time over a single RingSearchState, so degrees
 * and ring marks carry on from step to step. A component is peeled by trimming low-degree
 * vertices; then rings are collected through chain nodes or, if there are none, through one vertex
 * of degree three, which is trimmed as well so that peeling can resume. The number found is held
 * against the cycle rank. A shortfall is made up through edges between ring vertices or ends in
 * RkAbort, and a surplus goes through remove_extra_rings.
 */
#include "chem/ring_trimming.h"

#include <algorithm>
#include <deque>
#include <set>

namespace quorvane {

namespace {

std::vector<std::vector<int32_t>> components_of(const RingGraph& g) {
  std::vector<std::vector<int32_t>> out;
  std::vector<char> seen(size_t(g.vertex_count), 0);
  for (int32_t start = 0; start < g.vertex_count; ++start) {
    if (seen[size_t(start)]) continue;
    std::vector<int32_t> comp{start};
    seen[size_t(start)] = 1;
    // comp serves as its own queue: it grows while head walks it, hence the index instead of an
    // iterator, which push_back could invalidate.
    for (size_t head = 0; head < comp.size(); ++head)
      for (const auto& [w, e] : g.adjacency[size_t(comp[head])]) {
        (void)e;
        if (!seen[size_t(w)]) {
          seen[size_t(w)] = 1;
          comp.push_back(w);
        }
      }
    std::sort(comp.begin(), comp.end());
    out.push_back(std::move(comp));
  }
  return out;
}

void search_component(RingSearchState& s, const std::vector<int32_t>& comp,
                      std::vector<VertexCycle>& rings, std::vector<VertexCycle>& extras) {
  const RingGraph& g = *s.graph;
  const int32_t n = int32_t(comp.size());
  if (n < 3) return;
  long degree_sum = 0;
  for (int32_t v : comp) degree_sum += s.degree[size_t(v)];
  // Cycle rank, edges minus vertices plus one. Naphthalene's ten ring vertices have a degree sum
  // of 22, which gives 11 - 10 + 1 = 2. Below one the component is a tree.
  const long expected = degree_sum / 2 - n + 1;
  if (expected < 1) return;

  std::deque<int32_t> changed;
  for (int32_t v : comp)
    if (s.degree[size_t(v)] < 2) changed.push_back(v);
  std::vector<char> done(size_t(g.vertex_count), 0);
  int32_t done_count = 0;
  std::vector<VertexCycle> found;

  for (;;) {
    while (!changed.empty()) {
      const int32_t v = changed.front();
      changed.pop_front();
      if (done[size_t(v)]) continue;
      done[size_t(v)] = 1;
      ++done_count;
      trim_vertex(s, v, &changed);
    }
    const std::vector<int32_t> chain = pick_chain_nodes(s, comp);
    if (!chain.empty()) {
      rings_from_chain_nodes(s, chain, found);
      for (int32_t v : chain) {
        done[size_t(v)] = 1;
        trim_vertex(s, v, &changed);
      }
      done_count += int32_t(chain.size());
    } else {
      // Fewer than three vertices remain, too few for another ring.
      if (done_count + 3 > n) break;
      int32_t branch = -1;
      for (int32_t v : comp)
        if (s.degree[size_t(v)] == 3) {
          branch = v;
          break;
        }
      if (branch < 0) break;
      rings_from_branch_node(s, branch, found);
      done[size_t(branch)] = 1;
      ++done_count;
      trim_vertex(s, branch, &changed);
    }
    if (done_count + 3 > n) break;
  }

  if (long(found.size()) < expected) {
    // Close the rings still missing through edges between ring vertices. Only
    // this component's edges are tried, so no ring of another one is counted here.
    std::vector<char> in_comp(size_t(g.vertex_count), 0);
    for (int32_t v : comp) in_comp[size_t(v)] = 1;
    std::vector<char> tried(size_t(g.edge_count), 0);
    for (;;) {
      int32_t pick = -1;
      for (int32_t e = 0; e < g.edge_count; ++e) {
        const auto [a, b] = g.edges[size_t(e)];
        if (s.ring_edge[size_t(e)] || tried[size_t(e)] || !in_comp[size_t(a)]) continue;
        if (s.ring_vertex[size_t(a)] && s.ring_vertex[size_t(b)]) {
          pick = e;
          break;
        }
      }
      if (pick < 0) break;
      const auto [a, b] = g.edges[size_t(pick)];
      if (std::optional<VertexCycle> ring = ring_through_edge(s, a, b)) {
        s.add_key(*ring);
        mark_ring(s, *ring);
        found.push_back(std::move(*ring));
      } else {
        // An edge without a ring is set aside, otherwise the scan would pick it again forever.
        tried[size_t(pick)] = 1;
      }
    }
    if (long(found.size()) < expected) throw RkAbort{};
  }
  if (long(found.size()) > expected) remove_extra_rings(g, found, extras);
  rings.insert(rings.end(), found.begin(), found.end());
}

}  // namespace

void remove_extra_rings(const RingGraph& graph, std::vector<VertexCycle>& rings,
                        std::vector<VertexCycle>& extras) {
  std::stable_sort(rings.begin(), rings.end(),
                   [](const VertexCycle& a, const VertexCycle& b) { return a.size() < b.size(); });
  const size_t count = rings.size();
  std::vector<std::vector<int32_t>> edges(count);
  for (size_t i = 0; i < count; ++i) {
    const VertexCycle& r = rings[i];
    for (size_t k = 0; k < r.size(); ++k) {
      // Stays -1 when two ring neighbours have no edge in the graph.
      int32_t e = -1;
      for (const auto& [w, idx] : graph.adjacency[size_t(r[k])])
        if (w == r[(k + 1) % r.size()]) {
          e = idx;
          break;
        }
      edges[i].push_back(e);
    }
  }
  std::vector<char> available(count, 1), kept(count, 0);
  std::set<int32_t> covered;
  auto all_covered = [&](size_t i) {
    for (int32_t e : edges[i])
      if (!covered.count(e)) return false;
    return true;
  };
  auto shared = [&](size_t i) {
    size_t n = 0;
    for (int32_t e : edges[i]) n += covered.count(e);
    return n;
  };
  for (size_t i = 0; i < count; ++i) {
    // A ring whose edges are all covered by kept rings adds nothing and ends among the extras. Of
    // cubane's six faces the first five kept cover 4, 7, 9, 11 and then all 12 edges, so the sixth
    // is surplus, matching the rank 12 - 8 + 1 = 5.
    if (available[i] && all_covered(i)) available[i] = 0;
    if (!available[i]) continue;
    covered.insert(edges[i].begin(), edges[i].end());
    kept[i] = 1;
    available[i] = 0;
    // Rings of the same length compete: the one sharing most with what is kept goes first.
    std::vector<size_t> considered;
    // The sort by length puts all competitors directly behind ring i, so the scan can stop at the
    // first longer ring.
    for (size_t j = i + 1; j < count && rings[j].size() == rings[i].size(); ++j)
      if (available[j]) considered.push_back(j);
    while (!considered.empty()) {
      size_t best = 0;
      // The strict comparison leaves ties to the earlier ring, which keeps the outcome dependent
      // on input order alone.
      for (size_t k = 1; k < considered.size(); ++k)
        if (shared(considered[k]) > shared(considered[best])) best = k;
      const size_t j = considered[best];
      considered.erase(considered.begin() + long(best));
      if (all_covered(j)) {
        available[j] = 0;
        continue;
      }
      kept[j] = 1;
      available[j] = 0;
      covered.insert(edges[j].begin(), edges[j].end());
    }
  }
  std::vector<VertexCycle> keep;
  // Rings are moved out here, so their sizes must not be read after this point.
  for (size_t i = 0; i < count; ++i) (kept[i] ? keep : extras).push_back(std::move(rings[i]));
  rings = std::move(keep);
}

void find_rings_by_trimming(const RingGraph& graph, std::vector<VertexCycle>& rings,
                            std::vector<VertexCycle>& extras) {
  RingSearchState state(graph);
  for (const std::vector<int32_t>& comp : components_of(graph))
    search_component(state, comp, rings, extras);
}

}  // namespace quorvane
