// Folding explicit hydrogen atoms into hydrogen counts, and the end of a bond
// from which its direction mark is read.
#pragma once

#include <cstdint>

#include "core/graph.h"

namespace quorvane {

// The end from which the bond's "/" or "\" mark reads: the lower-numbered end,
// unless the bond is not the lowest-numbered bond at its higher-numbered end (a
// ring-closure bond), in which case the higher-numbered end.
int32_t bond_reference_end(const MoleculeGraph& graph, int32_t bond);

}  // namespace quorvane
