// Linked into every test program: before each test, the process-wide state that
// its owners registered goes back to how a fresh process has it, so that each
// test program passes whole, in any order, as each test alone passes.
#include <gtest/gtest.h>

#include "platform/process_state.h"

namespace {

class FreshProcessState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { quorvane::reset_process_state(); }
  // And after the last: nothing a test started runs on while the process ends.
  void OnTestProgramEnd(const ::testing::UnitTest&) override { quorvane::reset_process_state(); }
};

const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
  return true;
}();

}  // namespace
