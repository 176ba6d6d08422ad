// Stereochemistry read from real 3D coordinates (molecules cut from a crystal):
// potential centres, parities from signed volumes, double-bond marks, and the
// pruning of centres whose inversion is the same molecule or cannot exist.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct Stereo3dReport {
  int centres = 0;       // tetrahedral centres flagged and kept
  int double_bonds = 0;  // double-bond marks set
  int degenerate = 0;    // potential centres too flat to decide
  int phantom = 0;       // flagged centres cleared again by the pruning
  int untested = 0;      // centres kept untested: their fragment exceeds the embedding bound
  int undecided = 0;     // centres kept: the feasibility test ran out of time
  bool ran = false;
};

Stereo3dReport perceive_stereo_from_3d(MoleculeGraph& graph, bool reset);
std::vector<int32_t> potential_stereocentres(const MoleculeGraph& graph);
// One key per atom slot; equal keys for atoms of the same extended environment.
std::vector<uint64_t> atom_environment_keys(const MoleculeGraph& graph);

}  // namespace quorvane
