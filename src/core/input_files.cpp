/*
 * Words the reason an input file is refused, with sizes in readable units; an empty text means the
 * file passes. The kind of the file picks the message, and its size is compared with the limit
 * only for a regular file.
 */
#include "core/input_files.h"

#include <cstdio>

namespace quorvane {

std::string byte_size_text(uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  static constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB"};
  double v = double(bytes) / 1024;
  int unit = 0;
  while (v >= 1024 && unit < 3) v /= 1024, ++unit;
  char text[32];
  // Whole values and those from 100 up get no decimals, those from 10 up get one, and smaller ones
  // two significant digits: 1536 bytes reads "1.5 KiB".
  std::snprintf(text, sizeof text, v >= 100 || v == double(uint64_t(v)) ? "%.0f %s" : v >= 10 ? "%.1f %s" : "%.2g %s",
                v, kUnits[unit]);
  return text;
}

std::string with_thousands(uint64_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 12345 gets it before the 3.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

namespace {

// The size a refusal names: rounded, unless the rounding would read as the limit
// itself ("256 MiB, more than the 256 MiB"), when the bytes are counted.
std::string over_limit_size(uint64_t size, uint64_t limit) {
  const std::string rounded = byte_size_text(size);
  return rounded == byte_size_text(limit) ? with_thousands(size) + " bytes" : rounded;
}

}  // namespace

std::string input_file_problem(const InputFile& file, uint64_t limit) {
  switch (file.kind) {
    case InputFile::regular:
      if (limit == 0 || file.size <= limit) return {};
      // A regular file over the limit gets the same message as one already marked too large.
      [[fallthrough]];
    case InputFile::too_large:
      return over_limit_size(file.size, limit) + ", more than the " + byte_size_text(limit) + " such files may have";
    case InputFile::missing: return "no such file";
    case InputFile::folder: return "a folder, not a file";
    case InputFile::special: return "a pipe, socket or device, not a file";
    case InputFile::unreadable: break;
  }
  const std::string cause = platform::write_error_text(file.error);
  return cause.empty() ? "not readable" : "not readable: " + cause;
}

}  // namespace quorvane
