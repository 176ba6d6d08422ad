// DEFLATE compression: greedy LZ77 over hash chains with a one-position look-ahead,
// coded as one final block with the fixed Huffman codes. No levels, no options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvane {

// The bare DEFLATE stream of the input.
std::string deflate_raw(const uint8_t* data, size_t size);
// The same stream between the zlib header 78 9C and the big-endian Adler-32.
std::string zlib_compress(const uint8_t* data, size_t size);

}  // namespace quorvane
