// The 2D layout driver around the coordinate library.
#pragma once

#include <cstddef>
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

// The library's precision for every layout: its coarse setting (its default where
// others call it). Finer settings search more fragment arrangements, at up to ten
// times the time on crowded structures, for the same share of clean drawings.
inline constexpr float kLayoutPrecision = 0.01f;
// Structures of more atoms can take long to lay out when the library's
// fragment-flip search has to run on them: callers lay them out off the frame.
inline constexpr int kLongLayoutAtoms = 100;
// A drawing of more atoms is made without the library's fragment-flip search,
// whose time grows with the square of the atoms (a dendrimer of 424 atoms 1.2 s,
// of 872 more than 5 s, in stretches too long for its allowance to stop between
// two allocations): the program's own flips clear what clashes they can in a
// bounded number of trials, and the drawing is kept with the rest.
inline constexpr int kFlipSearchAtoms = 500;
// ... and of more than this without the library's clash avoidance as well: its
// clash terms take memory for every atom pair (2 GB for a chain of 5,000).
inline constexpr int kClashAvoidanceAtoms = 2000;
// A graph of more molecules than this, or of more than kClashAvoidanceAtoms
// atoms in several molecules, is drawn one molecule at a time and the drawings
// set in rows: the library places molecules by tests of every pair of them
// (seconds at 5,000, and past 100,000 it recurses out of its stack).
inline constexpr int kSeparateMoleculesAbove = 64;

// Runs of the coordinate library on the calling thread, and the most atoms one
// run was given: the measure of its ring search's work, which grows with the
// square of a run's atoms (see sized_pieces.h); and the most atoms of a run
// given its clash avoidance, whose terms grow with the square too.
struct LibraryRunCounters {
  uint64_t runs = 0;
  size_t most_atoms = 0;
  size_t most_searched_atoms = 0;
};
LibraryRunCounters& library_run_counters();

// Lays out the whole graph; false when the spiral fallback was used or a step
// failed, and also when a ring system with no flat drawing (a cage or tube of
// more rings than the library draws) is drawn with its rings opened, its
// closing bonds long. A structure whose rings cannot be perceived is still laid out (by the
// library, or on the spiral when that fails too) without the passes that need
// the rings.
bool layout_2d(MoleculeGraph& graph, float bond_length);
// The same reusing a ring record of the graph, which ends current for it (the
// layout changes coordinates and wedges, nothing rings depend on). The record's
// perception_error says why the rings could not be perceived; empty when they
// were.
bool layout_2d(MoleculeGraph& graph, float bond_length, RingCache& cache);
// Fresh library coordinates scaled to bond_length and centred on the origin. The
// library first runs without its fragment-flip search; a drawing left with
// clashes that mirroring side branches (across bonds on no ring) cannot clear is
// made again with the search.
bool run_coordgen_layout(MoleculeGraph& graph, float bond_length);

// Every live atom without a finite x or y goes onto a golden-angle spiral around
// the centroid of the placed atoms.
void spiral_place_unpositioned_atoms(MoleculeGraph& graph, float bond_length);

}  // namespace quorvane
