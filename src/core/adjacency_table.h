// The live bonds of every atom, read once into flat arrays: for algorithms that
// walk the same graph many times and would otherwise look up the adjacency map
// and build a neighbour list at every step. Order and filtering are those of
// MoleculeGraph::incident_bonds and neighbors. The table is a snapshot: it does
// not follow later changes to the graph.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct AdjacentBond {
  int32_t bond = -1;
  int32_t other = -1;
};

class AdjacencyTable {
 public:
  AdjacencyTable() = default;
  explicit AdjacencyTable(const MoleculeGraph& graph, bool include_hydrogen_bonds = false) {
    build(graph, include_hydrogen_bonds);
  }

  void build(const MoleculeGraph& graph, bool include_hydrogen_bonds = false) {
    const size_t slots = size_t(graph.atom_slot_count);
    offsets_.assign(slots + 1, 0);
    arcs_.clear();
    arcs_.reserve(size_t(graph.live_bond_count) * 2);
    for (size_t a = 0; a < slots; ++a) {
      offsets_[a] = int32_t(arcs_.size());
      if (!graph.atom_live[a]) continue;
      auto it = graph.adjacency.find(int32_t(a));
      if (it == graph.adjacency.end()) continue;
      for (const auto& [bond, other] : it->second) {
        if (!graph.is_bond_live(bond)) continue;
        if (!include_hydrogen_bonds && graph.bonds[size_t(bond)].bond_type == BT_HYDROGEN) continue;
        arcs_.push_back({bond, other});
      }
    }
    offsets_[slots] = int32_t(arcs_.size());
  }

  const AdjacentBond* begin(int32_t atom) const { return arcs_.data() + offsets_[size_t(atom)]; }
  const AdjacentBond* end(int32_t atom) const { return arcs_.data() + offsets_[size_t(atom) + 1]; }
  int32_t degree(int32_t atom) const {
    return offsets_[size_t(atom) + 1] - offsets_[size_t(atom)];
  }

  struct Range {
    const AdjacentBond* b;
    const AdjacentBond* e;
    const AdjacentBond* begin() const { return b; }
    const AdjacentBond* end() const { return e; }
    size_t size() const { return size_t(e - b); }
  };
  Range operator[](int32_t atom) const { return {begin(atom), end(atom)}; }

 private:
  std::vector<int32_t> offsets_;
  std::vector<AdjacentBond> arcs_;
};

}  // namespace quorvane
