#include "layout2d/library_budget.h"

#include <algorithm>
#include <cstdlib>

#include "platform/heap_blocks.h"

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
  int64_t bytes_allowed = 0;
  int64_t bytes_held = 0;  // allocated during the run less freed; below 0 when it freed older blocks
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

// An allocation inside a run: counted, timed, and given only while the run holds
// no more than its bytes.
[[gnu::noinline]] void* charged_allocation(size_t bytes) {
  RunState& r = t_run;
  if (r.exceeded || r.allocations_left == 0 || int64_t(bytes) > r.bytes_allowed - r.bytes_held) refuse();
  --r.allocations_left;
  ++r.allocations;
  ++r.thread_allocations;
  if (--r.until_clock == 0) {
    r.until_clock = kClockEvery;
    if (r.now() >= r.deadline) refuse();
  }
  void* p = std::malloc(bytes ? bytes : 1);
  if (!p) throw std::bad_alloc();
  r.bytes_held += int64_t(heap_block_size(p));
  return p;
}

// Outside a run, one test of a thread-local flag more than malloc.
[[gnu::always_inline]] inline void* allocate(size_t bytes) {
  if (t_run.armed) [[unlikely]]
    return charged_allocation(bytes);
  if (void* p = std::malloc(bytes ? bytes : 1)) [[likely]]
    return p;
  throw std::bad_alloc();
}

[[gnu::always_inline]] inline void release(void* p) {
  if (t_run.armed) [[unlikely]]
    t_run.bytes_held -= int64_t(heap_block_size(p));
  std::free(p);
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
  // 4 ms an atom up to 500 (its flip search, which grows with the square of
  // the atoms, takes 1.2 s at 424), 1 ms an atom past that (a chain of 10,000
  // carbons takes it 2.3 s).
  const int64_t n = int64_t(atoms);
  a.time = std::chrono::milliseconds(200 + 4 * std::min<int64_t>(n, 500) + std::max<int64_t>(n - 500, 0));
  return a;
}

LibraryRun::LibraryRun(const LibraryAllowance& allowance) {
  RunState& r = t_run;
  r.exceeded = false;
  r.allocations_left = allowance.allocations;
  r.bytes_allowed = int64_t(std::min<uint64_t>(allowance.bytes, uint64_t(INT64_MAX)));
  r.bytes_held = 0;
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
// malloc's and free's. The deletes are replaced with the news, as the language
// asks, and inside a run they give the bytes back.
void* operator new(std::size_t bytes) { return quorvane::allocate(bytes); }
void* operator new[](std::size_t bytes) { return quorvane::allocate(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return quorvane::allocate_or_null(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return quorvane::allocate_or_null(bytes); }
void operator delete(void* p) noexcept { quorvane::release(p); }
void operator delete[](void* p) noexcept { quorvane::release(p); }
void operator delete(void* p, std::size_t) noexcept { quorvane::release(p); }
void operator delete[](void* p, std::size_t) noexcept { quorvane::release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { quorvane::release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { quorvane::release(p); }
