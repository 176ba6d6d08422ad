// CIF text read and one of its blocks built and perceived, as the CIF import and
// the crystal bar build one; shared by the crystal tests and benchmarks.
#pragma once

#include <string>
#include <vector>

#include "formats/crystal/cif_reader.h"
#include "formats/crystal/crystal_import.h"

namespace quorvane::test {

struct CrystalRead {
  std::vector<CifBlock> blocks;
  CrystalBlockLoad load;  // not ok, its report "ERROR: " + the reason, when unread
};

inline CrystalRead read_crystal_block(const std::string& text, int index = 0, int cells = 1) {
  CrystalRead r;
  std::string error;
  if (!read_cif_file(text, r.blocks, error)) {
    r.load.report = "ERROR: " + error;
    return r;
  }
  r.load = build_crystal_block(r.blocks, index, cells);
  if (r.load.ok) perceive_crystal_block(r.load);
  return r;
}

}  // namespace quorvane::test
