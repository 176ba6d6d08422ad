// Large rings placed by the program itself. The coordinate library searches
// lattice shapes for every macrocycle, in time that grows steeply with the ring
// size (seconds at 33 atoms, minutes past 37); rings from kLargeRingSize atoms
// on are drawn as regular polygons with their substituents laid out branch by
// branch, or, where a polygon cannot show them, by the library's open-chain
// method.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph.h"

namespace quorvane {

inline constexpr size_t kLargeRingSize = 25;

enum class LargeRingPlan {
  none,        // no ring of kLargeRingSize atoms: the library's own method
  polygon,     // a large ring without configured ring double bonds
  open_chain,  // large rings whose double-bond configurations a polygon cannot show
};

// What to do with the graph's large rings; rings = its SSSR. polygon_ring gets
// the atoms, in ring order, of the ring to draw as a polygon.
LargeRingPlan plan_large_rings(const MoleculeGraph& graph, const std::vector<std::vector<int32_t>>& rings,
                               std::vector<int32_t>* polygon_ring = nullptr);

// Lays the graph out around the ring as a regular polygon centred on the origin
// (bonds bond_length long): each part hanging off the ring (substituents, fused
// and spiro rings) by its own layout fitted onto the ring atoms it is bonded to,
// atoms not connected to the ring by their own layout beside it. False, with no
// coordinate changed, when a part cannot be laid out or fitted.
bool layout_around_polygon(MoleculeGraph& graph, const std::vector<int32_t>& ring, float bond_length);

}  // namespace quorvane
