// The one walk over a molecule of a graph: the live atoms connected to an atom
// (hydrogen bonds not followed), depth first, each atom's neighbours pushed last
// to first so the walk enters the first neighbour first. Canonical numbering and
// the crystal drawer keep walks of their own: their atom orders are part of
// what they write; the ring search counts molecules on its own adjacency table.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/adjacency_table.h"
#include "core/graph.h"

namespace quorvane {

// Empty for an atom that is not live.
std::vector<int32_t> component_atoms(const MoleculeGraph& graph, int32_t atom);
// The same walk with one record of what was reached across calls: it marks each
// atom it takes in seen (grown to the graph's slots when shorter) and never
// enters a marked one, so a loop over every start atom visits each molecule
// once; empty for a marked or dead start.
std::vector<int32_t> component_atoms(const MoleculeGraph& graph, int32_t atom, std::vector<uint8_t>& seen);

// Every part of the drawing: the walk from each atom not yet reached, along every
// live bond (hydrogen bonds too, which join what the drawing shows joined), each
// part ascending, the parts in the order of their smallest atom. The look split,
// its painting and the clean-up take their parts from here.
std::vector<std::vector<int32_t>> drawn_parts(const MoleculeGraph& graph);

// Biconnected blocks of the connection graph (the table's bonds) by an iterative
// depth-first walk over bond ids, so a doubled bond is a block of two, not a
// bridge: the block of every connection bond (-1 for other slots) and the number
// of bonds in each block. A block of one bond is a bond on no cycle. The scratch
// keeps its storage from call to call.
struct BlockScratch {
  std::vector<int32_t> disc, low, via, edges;
  std::vector<std::pair<int32_t, int32_t>> stack;  // atom, next arc offset
};
void bond_blocks(const MoleculeGraph& graph, const AdjacencyTable& adj, std::vector<int32_t>& block,
                 std::vector<int32_t>& block_size, BlockScratch& scratch);
// The atoms of each block of three or more bonds into out (0 for smaller
// blocks), each atom counted once per block it lies in: a plain cycle has as
// many atoms as bonds.
void block_atom_counts(const MoleculeGraph& graph, const AdjacencyTable& adj, const std::vector<int32_t>& block,
                       const std::vector<int32_t>& block_size, std::vector<int32_t>& out);

// By bond slot, MoleculeGraph::bond_in_ring of each live bond's ends (1 when
// another path joins them, hydrogen bonds not followed), from one pass over the
// graph's blocks: a bond on a block of three atoms or more. For the callers
// that ask it of many bonds; hydrogen bonds and dead slots get 0.
std::vector<char> ring_bond_flags(const MoleculeGraph& graph);

}  // namespace quorvane
