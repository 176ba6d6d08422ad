// Which smallest rings of a structure contain a point: a click inside a ring
// picks the structure that drew it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// True when (x, y), in the graph's own coordinates, lies inside a ring of
// find_sssr by the even-odd rule. With `rings` every such ring is appended (its
// atoms in ring order); without, the first hit answers. False for fewer than
// three live atoms or rings that cannot be perceived.
bool rings_at_point(const MoleculeGraph& graph, float x, float y,
                    std::vector<std::vector<int32_t>>* rings = nullptr);

}  // namespace quorvane
