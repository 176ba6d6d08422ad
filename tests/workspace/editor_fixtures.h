// Small editor states for the tests of the operations on the open editor.
#pragma once

#include "document/document_fixtures.h"
#include "support/test_app.h"

namespace quorvane::testing {

// Advances the user interface's clock by one frame.
inline void next_frame(qvtest::TestApp& app, double seconds = 1.0 / 60) {
  ++app.frame_count;
  app.frame_time += seconds;
}

// A carbon with fluorine, chlorine and bromine around it, the fluorine bond a
// wedge and no stored parity: a re-check gives it one.
MoleculeGraph wedged_centre();

}  // namespace quorvane::testing
