// A bound on the work of one run of the coordinate library.
//
// On some shapes the library takes time and memory without limit (chains of many
// ring systems take gigabytes while it sets up the molecule; fused macrocycles take
// tens of seconds in the clash search over their opened rings), and it offers no
// way to stop it. Everything it builds comes from operator new, so a run is
// stopped by refusing its allocations: once the run has made more of them than
// its allowance, or would hold more bytes of the heap, or its time is up, every
// allocation on its thread throws LibraryBudgetExceeded (a std::bad_alloc) until
// the run ends, and the caller draws the part another way. Other threads, and the
// run's thread outside a run, are never limited.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <new>

namespace quorvane {

struct LibraryAllowance {
  using Clock = std::chrono::steady_clock;
  uint64_t allocations = UINT64_MAX;
  uint64_t bytes = UINT64_MAX;  // held at once: allocated during the run and not freed
  Clock::duration time = Clock::duration::max();
  // Read every few hundred allocations; tests give a clock of their own.
  Clock::time_point (*now)() = &Clock::now;
};

// The allowance of one run over a part of `atoms` atoms: about a second of the
// library's work on the slowest shapes of a few hundred atoms; 30 times the
// allocations, 90 times the memory and 10 times the time of the largest run over
// the NCI sample (a 122-atom structure: 37,706 allocations, 2.8 MB, 63 ms); and
// up to 10,000 atoms four times what it needs for peptides and chains.
LibraryAllowance library_allowance(size_t atoms);

struct LibraryBudgetExceeded : std::bad_alloc {
  const char* what() const noexcept override { return "layout library past its allowance"; }
};

// Arms an allowance on the calling thread for its lifetime (runs do not nest).
// While armed, allocations of the thread are also kept out of the leak checker
// of sanitized builds: a refused run leaves the library's half-built records
// behind (a few kilobytes).
class LibraryRun {
 public:
  explicit LibraryRun(const LibraryAllowance& allowance);
  ~LibraryRun();
  LibraryRun(const LibraryRun&) = delete;
  LibraryRun& operator=(const LibraryRun&) = delete;

  // True once an allocation was refused (read by tests; a run learns it from the
  // LibraryBudgetExceeded it gets).
  bool exceeded() const;
  // Allocations made so far in this run (read by tests).
  uint64_t allocations() const;
};

// Allocations made inside library runs on the calling thread since it started:
// the measure of the library's work that tests assert bounds on.
uint64_t library_allocations_on_thread();

}  // namespace quorvane
