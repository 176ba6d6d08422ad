// The stereo re-check that every edit ends with, seen from the editing code: the
// stored parities brought back in line with the wedges, and the atoms whose
// wedges now show the opposite of their stored parity.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// Some live bond is a wedge, hash or wavy bond.
bool has_stereo_marks(const MoleculeGraph& graph);
// Re-perceives the stored parities from the drawing (nothing without wedge, hash
// or wavy bonds); atoms that change keep their stereo-group entry. Returns the
// number of atoms changed.
int recheck_graph_stereo(MoleculeGraph& graph);
// Atoms, in id order, whose wedges would now invert their stored parity while the
// reference order stays (what the re-check would report as an inversion).
std::vector<int32_t> atoms_with_inverted_parity(const MoleculeGraph& graph);
// Matches the planar stereo elements with the bold bonds of the drawing.
void sync_planar_elements(MoleculeGraph& graph, bool prune);

}  // namespace quorvane
