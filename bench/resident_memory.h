// The process's resident memory as the kernel counts it, for benchmarks that
// report the peak a piece of work reached: the high-water mark is reset to what
// is resident now, and read back after the work.
#pragma once

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace qvbench {

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:").
inline int64_t status_kb(const char* key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + std::strlen(key));
  return 0;
}

// Gives freed memory back and starts a new peak from what is resident now;
// returns that, in kB.
inline int64_t reset_resident_peak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  return status_kb("VmRSS:");
}

// The peak since reset_resident_peak, in MB above what it returned.
inline double resident_peak_mb(int64_t base_kb) { return double(status_kb("VmHWM:") - base_kb) / 1024; }

}  // namespace qvbench
