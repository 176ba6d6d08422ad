#include "chem/ring_inputs.h"

namespace quorvane {

AtomRings sssr_rings(const MoleculeGraph& graph) {
  (void)graph;
  return {};
}

AtomRings extended_rings(const MoleculeGraph& graph) {
  (void)graph;
  return {};
}

void perceive_aromaticity_quietly(MoleculeGraph& graph) { (void)graph; }

}  // namespace quorvane
