// AtomBondGrid: the live atoms and bonds of one graph filed in square cells,
// so that picking under the pointer looks only at nearby candidates. Cells
// live in hash maps; only occupied cells cost memory.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct AtomBondGrid {
  struct AtomCell {
    int32_t cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    bool set = false;
  };
  struct BondCell {
    int32_t cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    int32_t mode = 0;  // 0 not filed, 1 filed in its cells, 2 oversized
  };

  std::vector<AtomCell> atom_cells;
  std::vector<BondCell> bond_cells;
  float cell_size = 1;
  bool built = false;
  uint64_t graph_hash = 0;
  std::unordered_map<uint64_t, std::vector<int32_t>> atom_cell_map;
  std::unordered_map<uint64_t, std::vector<int32_t>> bond_cell_map;
  std::vector<int32_t> oversized_bonds;
  std::vector<int32_t> stamps;
  int32_t stamp = 0;

  // A cell size of 0 or less picks the median bond length (1 without bonds).
  void build(const MoleculeGraph& graph, float cell);
  bool is_current(const MoleculeGraph& graph) const;
  // Candidates whose cells meet the square (x - r, y - r)-(x + r, y + r),
  // sorted and without repeats; callers measure true distances themselves.
  void query_atoms(float x, float y, float r, std::vector<int32_t>& out);
  void query_bonds(float x, float y, float r, std::vector<int32_t>& out);
  void query_cells(const std::unordered_map<uint64_t, std::vector<int32_t>>& map, float x0, float y0, float x1,
                   float y1, std::vector<int32_t>& out);
  void add_atom(const MoleculeGraph& graph, int32_t atom);
  void add_bond(const MoleculeGraph& graph, int32_t bond);

  // Column or row of a coordinate, clamped to the int32 range.
  int32_t cell_of(float v) const;
  static uint64_t cell_key(int32_t column, int32_t row) {
    return (uint64_t(uint32_t(column)) << 32) | uint64_t(uint32_t(row));
  }
};

}  // namespace quorvane
