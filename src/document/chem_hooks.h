// Chemistry the document code runs on structures it reads, writes and installs,
// reached through function objects so that tests can replace or empty a step. The
// defaults call the stereo code of the chemistry library; an empty hook skips its step.
#pragma once

#include <functional>

#include "core/graph.h"

namespace quorvane {

struct DocumentChemistry {
  // Post-edit stereo re-check; returns the number of atoms changed.
  std::function<int(MoleculeGraph&)> recheck_stereo;
  // Re-derives E/Z marks of double bonds from 2D coordinates.
  std::function<void(MoleculeGraph&)> refresh_double_bond_marks_from_coordinates;
  // Matches planar stereo elements with the drawing (prune flag).
  std::function<void(MoleculeGraph&, bool)> sync_planar_stereo_elements;
};

// The process-wide hooks; install them before any thread reads documents.
DocumentChemistry& document_chemistry();

}  // namespace quorvane
