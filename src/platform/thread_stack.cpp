/*
 * Asks pthreads for the calling thread's stack, once per thread for stack_bytes_left, which
 * measures from its low end.
 */
#include "platform/thread_stack.h"

#include <pthread.h>

namespace quorvane {

bool current_thread_stack_bounds(uintptr_t& low, uintptr_t& high) {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return false;
  void* base = nullptr;
  size_t size = 0;
  const bool ok = pthread_attr_getstack(&attr, &base, &size) == 0;
  pthread_attr_destroy(&attr);
  if (!ok) return false;
  low = reinterpret_cast<uintptr_t>(base);
  high = low + size;
  return true;
}

size_t stack_bytes_left(const void* frame) {
  // The bounds do not change for the life of a thread.
  thread_local uintptr_t low = 0, high = 0;
  thread_local const bool known = current_thread_stack_bounds(low, high);
  if (!known) return SIZE_MAX;
  const uintptr_t at = reinterpret_cast<uintptr_t>(frame);
  // The stack grows downwards, so the room left is below the frame; the test keeps the unsigned
  // subtraction from wrapping.
  return at > low ? size_t(at - low) : 0;
}

}  // namespace quorvane
