// The live bonds of every atom, read once into flat arrays: for algorithms that
// walk the same graph many times and would otherwise look up the adjacency map
// and build a neighbour list at every step. Order and filtering are those of
// MoleculeGraph::incident_bonds and neighbors. The table is a snapshot: it does
// not follow later changes to the graph.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// The bonds that incident_bonds(atom, include_hydrogen_bonds) lists, in the same
// order, as a range of AdjacentBond without building the list. Throws the same
// out-of-range error for an atom that is not live.
class BondsAt {
 public:
  using Entry = std::pair<int32_t, int32_t>;  // bond, other end

  class iterator {
   public:
    iterator(const BondsAt* view, const Entry* at) : view_(view), at_(at) { skip(); }
    std::pair<int32_t, int32_t> operator*() const { return *at_; }
    iterator& operator++() {
      ++at_;
      skip();
      return *this;
    }
    bool operator!=(const iterator& o) const { return at_ != o.at_; }
    bool operator==(const iterator& o) const { return at_ == o.at_; }

   private:
    void skip() {
      while (at_ != view_->end_ && !view_->keeps(*at_)) ++at_;
    }
    const BondsAt* view_;
    const Entry* at_;
  };

  BondsAt(const MoleculeGraph& graph, int32_t atom, bool include_hydrogen_bonds)
      : g_(&graph), include_h_(include_hydrogen_bonds) {
    if (!graph.is_atom_live(atom)) throw std::out_of_range("no live atom with id");
    auto it = graph.adjacency.find(atom);
    if (it != graph.adjacency.end() && !it->second.empty()) {
      begin_ = it->second.data();
      end_ = begin_ + it->second.size();
    }
  }
  iterator begin() const { return iterator(this, begin_); }
  iterator end() const { return iterator(this, end_); }
  // Number of bonds listed (a walk over the list).
  size_t count() const {
    size_t k = 0;
    for (const Entry* e = begin_; e != end_; ++e) k += keeps(*e) ? 1 : 0;
    return k;
  }

 private:
  bool keeps(const Entry& e) const {
    if (!g_->is_bond_live(e.first)) return false;
    return include_h_ || g_->bonds[size_t(e.first)].bond_type != BT_HYDROGEN;
  }
  const MoleculeGraph* g_;
  bool include_h_;
  const Entry* begin_ = nullptr;
  const Entry* end_ = nullptr;
};

inline BondsAt bonds_at(const MoleculeGraph& graph, int32_t atom,
                        bool include_hydrogen_bonds = false) {
  return BondsAt(graph, atom, include_hydrogen_bonds);
}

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
