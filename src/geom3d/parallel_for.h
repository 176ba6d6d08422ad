// Runs job(i) for i in 0 .. n-1 on up to parallel_thread_count() threads, the
// calling thread included; every started thread is joined before it returns.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace quorvane {

// QUORVANE_THREADS when it is a positive integer, else the hardware concurrency,
// else 1; read once per process.
unsigned parallel_thread_count();

namespace detail {
// Tests make thread creation fail at the k-th start (0-based) with this hook; it
// is empty otherwise.
extern std::function<void(size_t)> parallel_thread_start_hook;
// Tests run a call with a given thread count instead of the process-wide one (0: none).
extern std::atomic<unsigned> parallel_thread_override;
}  // namespace detail

template <class Job>
struct ParallelForState {
  std::atomic<size_t> next{0};
  size_t count = 0;
  Job& job;
  std::mutex mutex;
  std::exception_ptr first_exception;
  explicit ParallelForState(Job& j) : job(j) {}
};

template <class Job>
void parallel_for_worker(ParallelForState<Job>& state) {
  for (;;) {
    const size_t i = state.next.fetch_add(1);
    if (i >= state.count) return;
    try {
      state.job(i);
    } catch (...) {
      std::lock_guard<std::mutex> lock(state.mutex);
      if (!state.first_exception) state.first_exception = std::current_exception();
      return;
    }
  }
}

template <class Job>
void parallel_for(size_t n, Job&& job) {
  if (n == 0) return;
  const unsigned forced = detail::parallel_thread_override.load();
  const size_t k = std::min<size_t>(forced ? forced : parallel_thread_count(), n);
  if (k <= 1) {
    for (size_t i = 0; i < n; ++i) job(i);
    return;
  }
  ParallelForState<std::remove_reference_t<Job>> state(job);
  state.count = n;
  std::vector<std::thread> threads;
  threads.reserve(k - 1);
  try {
    for (size_t t = 0; t + 1 < k; ++t) {
      if (detail::parallel_thread_start_hook) detail::parallel_thread_start_hook(t);
      threads.emplace_back([&state] { parallel_for_worker(state); });
    }
  } catch (...) {
    // The threads already running finish the indices they take; none is left
    // unjoined when the error leaves.
    state.next.store(n);
    for (std::thread& th : threads) th.join();
    throw;
  }
  parallel_for_worker(state);
  for (std::thread& th : threads) th.join();
  if (state.first_exception) std::rethrow_exception(state.first_exception);
}

}  // namespace quorvane
