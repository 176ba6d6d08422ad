/*
 * Checks that a thread's reported stack bounds enclose a live local, and that the bytes left are
 * its distance down to the low bound.
 */
#include "platform/thread_stack.h"

#include <gtest/gtest.h>

#include "support/thread_with_stack.h"

namespace quorvane {
namespace {

TEST(ThreadStack, BoundsHoldTheCurrentFrame) {
  uintptr_t low = 0, high = 0;
  ASSERT_TRUE(current_thread_stack_bounds(low, high));
  int local = 0;
  const uintptr_t at = reinterpret_cast<uintptr_t>(&local);
  EXPECT_LT(low, at);
  EXPECT_LT(at, high);
  EXPECT_EQ(stack_bytes_left(&local), at - low);
  EXPECT_EQ(stack_bytes_left(reinterpret_cast<const void*>(low)), 0u) << "at the limit nothing is left";
}

TEST(ThreadStack, ASmallThreadStackIsMeasured) {
  size_t left = 0;
  test::run_with_stack(300 * 1024, [&] {
    int local = 0;
    left = stack_bytes_left(&local);
  });
  // Passes only if less than 100 of the requested 300 KiB count as used at the local.
  EXPECT_GT(left, 200u * 1024);
  EXPECT_LT(left, 300u * 1024);
}

}  // namespace
}  // namespace quorvane
