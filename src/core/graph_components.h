// The one walk over a molecule of a graph: the live atoms connected to an atom
// (hydrogen bonds not followed), depth first, each atom's neighbours pushed last
// to first so the walk enters the first neighbour first. Canonical numbering and
// the crystal drawer keep walks of their own: their atom orders are part of
// what they write; the ring search counts molecules on its own adjacency table.
#pragma once

#include <cstdint>
#include <vector>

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

}  // namespace quorvane
