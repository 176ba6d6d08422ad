// libFuzzer entry: any bytes parsed as a ".cds" style sheet without failing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gui/menus/style_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StyleSheet sheet;
  std::string error;
  parse_cds_style_sheet(std::string(reinterpret_cast<const char*>(data), size), sheet, &error);
  return 0;
}
