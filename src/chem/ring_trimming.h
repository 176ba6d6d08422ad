// Second smallest-ring search: strips dangling atoms and chains by degree,
// collects rings around chain and branch vertices, closes missing rings by a
// path search, and reduces a surplus to a basis, handing the rest back as extras.
#pragma once

#include <vector>

#include "chem/ring_graph.h"

namespace quorvane {

// Fills rings (component after component) and appends the rings found but not
// kept to extras. Throws RkAbort; the lists then hold partial data.
void find_rings_by_trimming(const RingGraph& graph, std::vector<VertexCycle>& rings,
                            std::vector<VertexCycle>& extras);

// Sorts a component's rings by length (stable) and keeps a greedy basis of them;
// the others go to extras in sorted order.
void remove_extra_rings(const RingGraph& graph, std::vector<VertexCycle>& rings,
                        std::vector<VertexCycle>& extras);

}  // namespace quorvane
