// Any file reads as a pKa reference table: rows that do not read are rejected one
// by one, never the process.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "chem/pka_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The table reader takes a file: one scratch file per fuzzing process, removed at exit.
  static const std::string path = "/tmp/qv_fuzz_pka_" + std::to_string(getpid()) + ".tsv";
  static const struct Remove {
    ~Remove() { unlink(path.c_str()); }
  } remove_at_exit;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  size_t rejected = 0;
  (void)quorvane::parse_pka_table(path, &rejected);
  return 0;
}
