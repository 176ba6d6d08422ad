/*
 * Indexes rings by bond and by atom, and widens a smallest-ring set by equivalent rings.
 * extended_ring_set uses its sssr argument only as a size test and a fallback: the rings it
 * otherwise returns come from a new trimming search, basis first and admitted extras after. Cycles
 * keep ring-graph numbering for key and edge comparisons and become atom indices on output.
 */
#include "chem/ring_sets.h"

#include <algorithm>
#include <set>

#include "chem/ring_graph.h"
#include "chem/ring_trimming.h"

namespace quorvane {

RingMembership bond_ring_membership(const MoleculeGraph& graph, const RingSet& rings) {
  RingMembership out;
  for (size_t i = 0; i < rings.size(); ++i)
    for (int32_t b : ring_bonds(graph, rings[i])) out[b].push_back(int32_t(i));
  return out;
}

RingMembership atom_ring_membership(const RingSet& rings) {
  RingMembership out;
  for (size_t i = 0; i < rings.size(); ++i)
    for (int32_t a : rings[i]) out[a].push_back(int32_t(i));
  return out;
}

RingSet extended_ring_set(const MoleculeGraph& graph, const RingSet& sssr) {
  if (sssr.size() <= 1) return sssr;
  const RingGraph rg = build_ring_graph(graph);
  std::vector<VertexCycle> basis, extras;
  try {
    find_rings_by_trimming(rg, basis, extras);
  } catch (const RkAbort&) {
    return sssr;
  }
  auto to_atoms = [&](const VertexCycle& c) {
    Ring r;
    r.reserve(c.size());
    for (int32_t v : c) r.push_back(rg.vertex_to_atom.at(size_t(v)));
    return r;
  };
  RingSet result;
  std::set<std::vector<int32_t>> keys;
  std::vector<int32_t> use(size_t(rg.edge_count), 0);
  std::vector<std::vector<int32_t>> basis_edges;
  for (const VertexCycle& c : basis) {
    result.push_back(to_atoms(c));
    keys.insert(ring_key(c));
    basis_edges.push_back(ring_edges(rg, c));
    for (int32_t e : basis_edges.back())
      if (e >= 0) ++use[size_t(e)];
  }
  for (const VertexCycle& extra : extras) {
    if (keys.count(ring_key(extra))) continue;
    const std::vector<int32_t> edges = ring_edges(rg, extra);
    auto in_extra = [&](int32_t e) { return std::find(edges.begin(), edges.end(), e) != edges.end(); };
    // An extra is admitted when some basis ring of its length shares an edge with it and has every
    // edge outside the extra covered by another basis ring. In cubane the sixth face meets a
    // neighbouring face in one edge, and that face's other three edges have use 2.
    for (const std::vector<int32_t>& be : basis_edges) {
      if (be.size() != edges.size() || be.empty()) continue;
      bool shared = false, replaceable = true;
      for (int32_t e : be) {
        if (in_extra(e)) {
          shared = true;
        } else if (e < 0 || use[size_t(e)] == 1) {
          replaceable = false;
        }
      }
      if (shared && replaceable) {
        result.push_back(to_atoms(extra));
        keys.insert(ring_key(extra));
        break;
      }
    }
  }
  return result;
}

}  // namespace quorvane
