// Ring-closure bonds: walking the atoms in ascending id order, a bond that is not
// the one through which its higher-numbered end is first reached closes a ring.
#pragma once

#include <cstdint>

#include "core/graph.h"

namespace quorvane {

bool is_ring_closure_bond(const MoleculeGraph& graph, int32_t bond);

}  // namespace quorvane
