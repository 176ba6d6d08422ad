/*
 * Asks the C library's allocator for a block's usable size.
 */
#include "platform/heap_blocks.h"

#include <malloc.h>

namespace quorvane {

size_t heap_block_size(void* block) { return block ? malloc_usable_size(block) : 0; }

}  // namespace quorvane
