#include "layout2d/library_budget.h"

#include <algorithm>
#include <cstdlib>

// The sanitizers' leak checker, when the program has one.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

namespace quorvane {

namespace {

// The clock is first read after kClockFirst allocations (a drug-sized structure
// takes a few thousand in all), then after every kClockEvery: few, since the
// library's clash search scores for tens of milliseconds between allocations on
// large molecules.
constexpr uint32_t kClockFirst = 4096;
constexpr uint32_t kClockEvery = 64;

// The calling thread's run. Plain data with constant initialisation, so that
// operator new can read it on any thread at any time.
struct RunState {
  bool armed = false;
  bool exceeded = false;
  uint64_t allocations_left = 0;
  uint64_t bytes_left = 0;
  uint64_t allocations = 0;
  uint32_t until_clock = 0;
  LibraryAllowance::Clock::time_point deadline{};
  LibraryAllowance::Clock::time_point (*now)() = nullptr;
  uint64_t thread_allocations = 0;
};

constinit thread_local RunState t_run;

[[noreturn]] void refuse() {
  t_run.exceeded = true;
  throw LibraryBudgetExceeded();
}

[[gnu::noinline]] void charge(size_t bytes) {
  RunState& r = t_run;
  if (r.exceeded || r.allocations_left == 0 || bytes > r.bytes_left) refuse();
  --r.allocations_left;
  r.bytes_left -= bytes;
  ++r.allocations;
  ++r.thread_allocations;
  if (--r.until_clock == 0) {
    r.until_clock = kClockEvery;
    if (r.now() >= r.deadline) refuse();
  }
}

// Outside a run, one test of a thread-local flag more than malloc.
[[gnu::always_inline]] inline void* allocate(size_t bytes) {
  if (t_run.armed) [[unlikely]]
    charge(bytes);
  if (void* p = std::malloc(bytes ? bytes : 1)) [[likely]]
    return p;
  throw std::bad_alloc();
}

void* allocate_or_null(size_t bytes) noexcept {
  try {
    return allocate(bytes);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

LibraryAllowance library_allowance(size_t atoms) {
  LibraryAllowance a;
  a.allocations = 1'000'000 + 1'000 * uint64_t(atoms);
  a.bytes = (uint64_t(256) << 20) + (uint64_t(32) << 10) * atoms;
  a.time = std::min<LibraryAllowance::Clock::duration>(std::chrono::milliseconds(200 + 4 * int64_t(atoms)),
                                                       std::chrono::seconds(2));
  return a;
}

LibraryRun::LibraryRun(const LibraryAllowance& allowance) {
  RunState& r = t_run;
  r.exceeded = false;
  r.allocations_left = allowance.allocations;
  r.bytes_left = allowance.bytes;
  r.allocations = 0;
  r.until_clock = kClockFirst;
  r.now = allowance.now;
  const auto start = allowance.now();
  r.deadline = allowance.time >= LibraryAllowance::Clock::time_point::max() - start
                   ? LibraryAllowance::Clock::time_point::max()
                   : start + allowance.time;
  if (__lsan_disable) __lsan_disable();
  r.armed = true;
}

LibraryRun::~LibraryRun() {
  t_run.armed = false;
  if (__lsan_enable) __lsan_enable();
}

bool LibraryRun::exceeded() const { return t_run.exceeded; }

uint64_t LibraryRun::allocations() const { return t_run.allocations; }

uint64_t library_allocations_on_thread() { return t_run.thread_allocations; }

}  // namespace quorvane

// Every allocation of the program passes here; outside a library run it is
// malloc's. The deletes are replaced with them, as the language asks.
void* operator new(std::size_t bytes) { return quorvane::allocate(bytes); }
void* operator new[](std::size_t bytes) { return quorvane::allocate(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return quorvane::allocate_or_null(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return quorvane::allocate_or_null(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
