// Any file reads as a pKa reference table: rows that do not read are rejected one
// by one, never the process.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "chem/pka_table.h"
#include "scratch_program_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The table reader takes a file: one in the run's scratch folder.
  static const std::string path = scratch_folder("pka_table") + "/table.tsv";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  size_t rejected = 0;
  (void)quorvane::parse_pka_table(path, &rejected);
  return 0;
}
