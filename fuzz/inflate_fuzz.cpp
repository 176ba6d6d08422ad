// libFuzzer entry: any bytes as a raw DEFLATE stream and as a zlib stream must
// decode or fail cleanly within the cap; any bytes compressed must inflate back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/office/deflate.h"
#include "formats/office/inflate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvane;
  std::string out;
  // The first byte, when present, picks a small expected size.
  const size_t expected = size > 0 ? data[0] * 17u : 0;
  inflate_raw(data, size, out, 0);
  inflate_raw(data, size, out, expected);
  zlib_uncompress(reinterpret_cast<const char*>(data), size, out, 0);

  const std::string packed = deflate_raw(data, size);
  if (!inflate_raw(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), out, size) ||
      out != std::string(reinterpret_cast<const char*>(data), size))
    __builtin_trap();
  return 0;
}
