// Any text given to the name parser must give a structure or an error, never a
// crash, and within a second: the parser runs on the user-interface thread. The
// second is processor time, which a loaded machine does not stretch as it does
// the wall clock.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string_view>

#include "naming/n2s/pipeline/name_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::clock_t start = std::clock();
  try {
    (void)quorvane::naming::parse_name(text);
  } catch (const std::exception&) {
    // refused names are the normal outcome
  }
  const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
  if (seconds > 1.0) {
    std::fprintf(stderr, "name parser took %.2f s on this input\n", seconds);
    std::abort();
  }
  return 0;
}
