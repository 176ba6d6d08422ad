// The calling thread's stack, for code that recurses on input it does not bound
// (the naming of nested substituents) and must decline before the stack runs out.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvane {

// The lowest and one past the highest address of the calling thread's stack; false
// when the system does not say.
bool current_thread_stack_bounds(uintptr_t& low, uintptr_t& high);

// Bytes between `frame` (an address in the current frame) and the stack's low
// limit; 0 when the frame lies at or below the limit. SIZE_MAX when the bounds
// are unknown.
size_t stack_bytes_left(const void* frame);

}  // namespace quorvane
