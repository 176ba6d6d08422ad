// Ring perception and aromaticity as the ranking and stereo code consume them:
// failures of perception end in an empty ring list or an unchanged graph.
#pragma once

#include "chem/stereo_perception.h"

namespace quorvane {

// The smallest set of smallest rings; empty when ring perception fails.
AtomRings sssr_rings(const MoleculeGraph& graph);
// The SSSR (sssr = sssr_rings(graph)) followed by the further rings of the
// extended ring set.
AtomRings extended_rings(const MoleculeGraph& graph, const AtomRings& sssr);
// Aromaticity perception on the graph; an error leaves the graph as it then is.
void perceive_aromaticity_quietly(MoleculeGraph& graph);
// The same with sssr = sssr_rings(graph) already known (empty: computed here).
void perceive_aromaticity_quietly(MoleculeGraph& graph, const AtomRings& sssr);

}  // namespace quorvane
