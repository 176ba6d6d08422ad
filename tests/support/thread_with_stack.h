// Runs a function on a new thread whose stack has the given size and waits for it:
// tests of code that checks its remaining stack. The stack is the test's own, so
// that the C library cannot hand the thread a larger one it kept from an earlier
// thread.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>

namespace quorvane::test {

inline void run_with_stack(size_t bytes, const std::function<void()>& body) {
  const size_t page = 4096;
  bytes = (bytes + page - 1) / page * page;
  std::unique_ptr<void, decltype(&std::free)> stack(std::aligned_alloc(page, bytes), &std::free);
  if (!stack) throw std::runtime_error("cannot allocate a thread stack");
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstack(&attr, stack.get(), bytes);
  pthread_t thread;
  auto trampoline = [](void* arg) -> void* {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
  };
  const int rc = pthread_create(&thread, &attr, trampoline, const_cast<std::function<void()>*>(&body));
  pthread_attr_destroy(&attr);
  if (rc != 0) throw std::runtime_error("cannot start a thread");
  pthread_join(thread, nullptr);
}

}  // namespace quorvane::test
