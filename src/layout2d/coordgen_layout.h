// The 2D layout driver around the coordinate library.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct RingCache;  // chem/ring_cache.h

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

// Structures of up to this many atoms are laid out at the library's standard
// precision (1); larger ones at layout_precision, so that the work stays
// bounded (a chain of 1000 carbons took two minutes at full precision).
inline constexpr int kFullPrecisionAtoms = 100;
inline constexpr float kLeastLayoutPrecision = 0.01f;
// The library's precision for a structure of this many atoms: 1 up to
// kFullPrecisionAtoms, then (kFullPrecisionAtoms / atoms)^3, at least
// kLeastLayoutPrecision.
float layout_precision(int atoms);

// Lays out the whole graph; false when the spiral fallback was used or a step
// failed. A structure whose rings cannot be perceived is still laid out (by the
// library, or on the spiral when that fails too) without the passes that need
// the rings.
bool layout_2d(MoleculeGraph& graph, float bond_length);
// The same reusing a ring record of the graph, which ends current for it (the
// layout changes coordinates and wedges, nothing rings depend on). The record's
// perception_error says why the rings could not be perceived; empty when they
// were.
bool layout_2d(MoleculeGraph& graph, float bond_length, RingCache& cache);
// Fresh library coordinates scaled to bond_length and centred on the origin.
bool run_coordgen_layout(MoleculeGraph& graph, float bond_length);

// Every live atom without a finite x or y goes onto a golden-angle spiral around
// the centroid of the placed atoms.
void spiral_place_unpositioned_atoms(MoleculeGraph& graph, float bond_length);

}  // namespace quorvane
