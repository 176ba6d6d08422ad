// Which smallest rings of a structure contain a point: a click inside a ring
// picks the structure that drew it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct RingCache;  // chem/ring_cache.h

// True when (x, y), in the graph's own coordinates, lies inside a ring of
// find_sssr by the even-odd rule. With `rings` every such ring is appended (its
// atoms in ring order); without, the first hit answers. With `cache` the rings
// are the record's, made current for the graph. False for fewer than three live
// atoms or rings that cannot be perceived.
bool rings_at_point(const MoleculeGraph& graph, float x, float y, std::vector<std::vector<int32_t>>* rings = nullptr,
                    RingCache* cache = nullptr);

}  // namespace quorvane
