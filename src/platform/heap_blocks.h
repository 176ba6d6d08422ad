// The size of a block of the C library's heap, for code that measures how much
// memory it holds.
#pragma once

#include <cstddef>

namespace quorvane {

// The bytes the heap gave `block` (from malloc; at least what was asked for); 0
// for a null pointer.
size_t heap_block_size(void* block);

}  // namespace quorvane
