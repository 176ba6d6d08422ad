// The 2D layout driver around the coordinate library. MoleculeGraph::layout_2d
// and MoleculeGraph::run_coordgen_layout are declared in core/graph.h and
// defined in coordgen_layout.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// Aromatic flags and bond fields as they were before layout_2d perceived
// aromaticity, written back at its end.
struct LayoutFlagSnapshot {
  std::vector<uint8_t> atom_aromatic;  // indexed by atom id
  std::vector<int32_t> bond_ids;       // live bonds, ascending
  std::vector<uint8_t> bond_order;
  std::vector<uint8_t> bond_type;
  std::vector<uint8_t> bond_aromatic;

  static LayoutFlagSnapshot take(const MoleculeGraph& graph);
  void restore(MoleculeGraph& graph) const;
};

// Every live atom without a finite x or y goes onto a golden-angle spiral around
// the centroid of the placed atoms.
void spiral_place_unpositioned_atoms(MoleculeGraph& graph, float bond_length);

}  // namespace quorvane
