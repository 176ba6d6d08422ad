// What is chemically or graphically wrong with a drawing: over-valent atoms
// (Texas carbons among them), atoms bonded to nothing, stereocentres without a
// wedge, atoms drawn on top of each other and wedges drawn from a carbon of a
// double bond. Reads the graph only; the callers
// run mark_stereocentres (chem/stereo_perception.h) on their copy first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct StructureIssue {
  // 0 over-valent atom, 1 Texas carbon, 2 stereocentre without a wedge,
  // 3 atom not bonded to anything, 4 atoms on top of each other, 5 a wedge drawn
  // from a carbon of a double bond
  uint8_t kind = 0;
  int32_t atom = -1;
  int32_t second_atom = -1;
  std::string message;
};

std::vector<StructureIssue> check_structure(const MoleculeGraph& graph);

}  // namespace quorvane
