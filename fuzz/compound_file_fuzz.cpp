// libFuzzer entry: any bytes must read as a compound file or fail cleanly, and
// the streams read must write and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/office/compound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvane;
  OleFile file;
  std::string error;
  if (!read_olecf(std::string_view(reinterpret_cast<const char*>(data), size), file, &error)) return 0;
  std::string bytes;
  if (!write_olecf(file, bytes, &error)) return 0;  // no streams, or names the writer refuses
  OleFile again;
  if (!read_olecf(bytes, again, &error) || again.streams.size() != file.streams.size()) __builtin_trap();
  for (size_t i = 0; i < again.streams.size(); ++i)
    if (again.streams[i].name != file.streams[i].name || again.streams[i].data != file.streams[i].data)
      __builtin_trap();
  return 0;
}
