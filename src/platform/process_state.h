// Process-wide state beside the editor's own record: hooks that start-up
// installs, answers, clocks and limits that a run injects. Each piece registers
// how a fresh process has it, and reset_process_state puts every piece back, so
// that one run (a test) never sees what another left.
#pragma once

namespace quorvane {

// Registers `reset` (at static initialisation: a namespace-scope object in the
// file that owns the state).
struct ProcessStateReset {
  explicit ProcessStateReset(void (*reset)());
};

// Runs every registered reset, in the order they were registered.
void reset_process_state();

}  // namespace quorvane
