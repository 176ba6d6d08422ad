// What every step of the canonical ranking reads: the atoms being ranked, by
// position, and their bonds to one another, with the colour refinement on them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "chem/partition_refinement.h"
#include "core/graph.h"

namespace quorvane::canonical {

using RankInvariants = std::vector<std::vector<int64_t>>;

// The class a bond has for the ranking: its order, or 4 when aromatic.
inline int64_t bond_class(const BondRecord& b) {
  return is_aromatic_bond(b) ? 4 : int64_t(b.order);
}

// Live bonds at the atom other than hydrogen bonds (incident_bonds(atom).size()).
int64_t connection_degree(const MoleculeGraph& g, int32_t atom);

// The number of distinct values.
int count_distinct(const std::vector<int>& ranks);

// Storage a RankContext can borrow (see RankContext's `reuse`).
struct RankLists {
  std::vector<std::pair<int64_t, int32_t>> arcs;
  std::vector<int32_t> arcs_at;
  RefineGraph refine;
  std::vector<int32_t> pos;
};

// One part of a graph of many, ranked on its own: positions by atom slot from
// tables the caller keeps for all parts at once (the part of each atom, and
// its position within that part), so that a part costs what it holds.
struct PartPositions {
  const std::vector<int32_t>* part_of = nullptr;
  const std::vector<int32_t>* position = nullptr;
  int32_t part = -1;
  // Whether a bond of the whole graph differs from the original's (-1 not
  // yet known): found once for all parts.
  int* original_bonds_differ = nullptr;
};

struct RankContext {
  const MoleculeGraph& g;
  const std::vector<int32_t>& atoms;
  int n = 0;
  // Per position: (bond class, far position) for every bond to a listed atom, in
  // compressed rows.
  std::vector<std::pair<int64_t, int32_t>> arcs;
  std::vector<int32_t> arcs_at;
  size_t width = 2;
  // The same neighbours for the partition refinement.
  RefineGraph refine;
  // Position per atom slot, -1 for atoms not listed.
  std::vector<int32_t> pos;
  PartPositions shared;

  struct Row {
    const std::pair<int64_t, int32_t>* b;
    const std::pair<int64_t, int32_t>* e;
    const std::pair<int64_t, int32_t>* begin() const { return b; }
    const std::pair<int64_t, int32_t>* end() const { return e; }
    size_t size() const { return size_t(e - b); }
    const std::pair<int64_t, int32_t>& operator[](size_t i) const { return b[i]; }
  };
  Row neigh(int p) const {
    return {arcs.data() + arcs_at[size_t(p)], arcs.data() + arcs_at[size_t(p) + 1]};
  }
  int32_t position(int32_t atom) const {
    if (shared.part_of)
      return atom >= 0 && size_t(atom) < shared.part_of->size() && (*shared.part_of)[size_t(atom)] == shared.part
                 ? (*shared.position)[size_t(atom)]
                 : -1;
    return atom >= 0 && size_t(atom) < pos.size() ? pos[size_t(atom)] : -1;
  }
  // Whether the listed atoms are all the live atoms of the graph.
  bool whole_graph() const { return n == g.live_atom_count; }

  // Positions from the list itself (every listed atom live), or from `part`'s
  // tables when given. With `reuse`, the context's lists take over its storage
  // and hand it back when the context ends.
  RankContext(const MoleculeGraph& graph, const std::vector<int32_t>& atom_list,
              RankLists* reuse = nullptr, PartPositions part = {});
  ~RankContext() {
    if (reuse_) swap_lists(*reuse_);
  }
  RankContext(const RankContext&) = delete;
  RankContext& operator=(const RankContext&) = delete;

 private:
  RankLists* reuse_ = nullptr;
  void swap_lists(RankLists& o) {
    arcs.swap(o.arcs);
    arcs_at.swap(o.arcs_at);
    refine.offsets.swap(o.refine.offsets);
    refine.arcs.swap(o.refine.arcs);
    pos.swap(o.pos);
  }
};

// Colour refinement by (bond class, neighbour rank) keys until no class splits;
// the input comes back unchanged when nothing splits.
inline std::vector<int> refine_from(const RankContext& c, std::vector<int> ranks) {
  refine_ordered_partition(c.refine, RefineKey::CodeThenClass, ranks);
  return ranks;
}

}  // namespace quorvane::canonical
