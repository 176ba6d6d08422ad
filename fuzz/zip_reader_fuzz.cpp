// libFuzzer entry: any bytes must read as a ZIP archive or fail cleanly, and an
// archive that reads must copy into a new one that reads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/office/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvane;
  std::vector<ZipEntry> entries;
  std::string error;
  if (!read_zip(std::string_view(reinterpret_cast<const char*>(data), size), entries, &error)) return 0;
  ZipWriter copy;
  for (const ZipEntry& e : entries) copy.add_copy(e);
  std::vector<ZipEntry> again;
  if (!read_zip(copy.finish(), again) || again.size() != entries.size()) __builtin_trap();
  for (size_t i = 0; i < again.size(); ++i)
    if (again[i].name != entries[i].name || again[i].data != entries[i].data) __builtin_trap();
  return 0;
}
