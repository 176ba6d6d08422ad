// After new coordinates, every stereocentre with a stored parity gets one wedge
// or hash that expresses that parity in the new drawing; the parities themselves
// never change.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// Re-chooses the marks of the parity centres, then repairs the stored axis,
// cumulene, planar and helical elements against the new geometry.
void restore_stereo_after_layout(MoleculeGraph& graph);
// The same with sssr = find_sssr(graph) already known.
void restore_stereo_after_layout(MoleculeGraph& graph, const std::vector<std::vector<int32_t>>& sssr);

// The ring neighbour of the centre whose bond points most nearly along the
// outward vector; strict mode leaves out fusion bonds (ring count above 1).
// -1 when no candidate qualifies.
int32_t pick_ring_wedge_neighbor(const std::vector<int32_t>& candidates,
                                 const MoleculeGraph& graph, int32_t centre,
                                 const std::map<int32_t, int>& ring_bond_counts, float cx,
                                 float cy, float out_x, float out_y, float out_length,
                                 bool strict);

}  // namespace quorvane
