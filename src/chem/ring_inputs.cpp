#include "chem/ring_inputs.h"

#include <exception>

#include "chem/aromaticity.h"
#include "chem/ring_sets.h"
#include "chem/sssr.h"

namespace quorvane {

AtomRings sssr_rings(const MoleculeGraph& graph) {
  try {
    return find_sssr(graph);
  } catch (const std::exception&) {
    // A ring set that does not reach the cycle rank is no ring set to reason on.
    return {};
  }
}

AtomRings extended_rings(const MoleculeGraph& graph, const AtomRings& sssr) {
  if (sssr.size() <= 1) return sssr;
  try {
    return extended_ring_set(graph, sssr);
  } catch (const std::exception&) {
    return sssr;
  }
}

void perceive_aromaticity_quietly(MoleculeGraph& graph) {
  perceive_aromaticity_quietly(graph, {});
}

void perceive_aromaticity_quietly(MoleculeGraph& graph, const AtomRings& sssr) {
  try {
    // An empty list makes perception find the rings itself (and fail as before
    // when that is what happened to the caller).
    perceive_aromaticity(graph, sssr);
  } catch (const std::exception&) {
    // Ranking goes on with the graph in whatever state perception left it.
  }
}

}  // namespace quorvane
