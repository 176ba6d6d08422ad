// Small editor states for the tests of the document operations.
#pragma once

#include "app/app_state.h"

namespace quorvane::testing {

// A chain of n carbons along x (one bond length apart), starting at x0.
MoleculeGraph carbon_chain(int n, float x0 = 0, float y = 0);
// A placed structure with the given id and graph at (x, y), scale 5.08.
PlacedFragment placed(int32_t id, MoleculeGraph graph, float x = 60, float y = 60);
// Advances the user interface's clock by one frame.
inline void next_frame(AppState& app, double seconds = 1.0 / 60) {
  ++app.frame_count;
  app.frame_time += seconds;
}

}  // namespace quorvane::testing
