#include "layout2d/library_budget.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <thread>

using namespace quorvane;

namespace {

constexpr int kMost = 5000;

// Allocates up to `count` blocks of `bytes` each (kept in an array, so that
// nothing else is allocated); how many were given before the first refusal.
int allocations_given(int count, size_t bytes) {
  std::array<std::unique_ptr<char[]>, kMost> blocks;
  int given = 0;
  try {
    for (; given < count; ++given) blocks[size_t(given)].reset(new char[bytes]);
  } catch (const LibraryBudgetExceeded&) {
  }
  return given;
}

// A clock that moves a millisecond each time it is read.
LibraryAllowance::Clock::time_point ticking_clock() {
  static LibraryAllowance::Clock::time_point now{};
  return now += std::chrono::milliseconds(1);
}

}  // namespace

TEST(LibraryBudgetTest, RunStopsAtEachLimitAndStaysStopped) {
  struct Case {
    const char* what;
    LibraryAllowance allowance;
    size_t bytes;
    int given;
  };
  LibraryAllowance by_count, by_bytes, by_time;
  by_count.allocations = 100;
  by_bytes.bytes = 10 * 1000 + 500;  // ten blocks of 1000, each perhaps a little more
  by_time.time = std::chrono::milliseconds(10);
  by_time.now = &ticking_clock;
  const Case cases[] = {
      {"allocations", by_count, 8, 100},
      {"bytes", by_bytes, 1000, 10},
      // The clock is read at the start, at the 4096th allocation and then at
      // every 64th; the tenth reading after the start is 10 ms on, and its
      // allocation is refused.
      {"time", by_time, 8, 4096 + 64 * 9 - 1},
  };
  for (const Case& c : cases) {
    LibraryRun run(c.allowance);
    EXPECT_EQ(allocations_given(kMost, c.bytes), c.given) << c.what;
    EXPECT_TRUE(run.exceeded()) << c.what;
    // Refused once, refused until the run ends: the library may catch a refusal
    // and go on.
    EXPECT_EQ(allocations_given(10, 1), 0) << c.what;
  }
  // What is freed during a run is given back.
  {
    LibraryRun run(by_bytes);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(allocations_given(1, 1000), 1) << i;
    EXPECT_FALSE(run.exceeded());
  }
  // Outside a run, and in a run within its allowance, nothing is refused.
  EXPECT_EQ(allocations_given(kMost, 8), kMost);
  LibraryRun run(by_count);
  EXPECT_EQ(allocations_given(50, 8), 50);
  EXPECT_FALSE(run.exceeded());
  EXPECT_EQ(run.allocations(), 50u);
}

TEST(LibraryBudgetTest, OnlyTheRunningThreadIsLimitedAndCounted) {
  const uint64_t before = library_allocations_on_thread();
  LibraryAllowance small;
  small.allocations = 100;
  LibraryRun run(small);
  int other = 0;
  std::thread([&] { other = allocations_given(kMost, 8); }).join();
  EXPECT_EQ(other, kMost);
  const uint64_t used = run.allocations();  // starting the thread
  EXPECT_EQ(allocations_given(kMost, 8), int(100 - used));
  EXPECT_EQ(library_allocations_on_thread() - before, 100u);
}
