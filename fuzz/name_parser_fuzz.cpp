// Any text given to the name parser must give a structure or an error, never a
// crash or a hang (the smoke run allows one second per input).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "naming/n2s/name_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    (void)quorvane::naming::parse_name(text);
  } catch (const std::exception&) {
    // refused names are the normal outcome
  }
  return 0;
}
