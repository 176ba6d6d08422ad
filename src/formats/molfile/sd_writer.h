// The multi-structure MDL outputs: R-group queries as RGfiles (or one V3000
// molfile with RGROUP blocks), SD files with data items, and the conformers of one
// structure as an SD file with their energies and populations.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/graph.h"
#include "core/stereo_types.h"
#include "formats/molfile/molfile_records.h"
#include "formats/molfile/molfile_v3000_writer.h"

namespace quorvane {

struct SdRecord {
  const MoleculeGraph* graph = nullptr;  // null: the record is skipped
  std::string name;
  bool two_d = true;
  std::vector<Vec3> coords;  // empty = the structure's own coordinates
  std::vector<SdDataItem> items;
  int version = 0;  // 0 automatic, 1 V2000, 2 V3000
};

// version 0 picks V3000 when the root or any member needs it.
void write_rgfile(const RGroupQuery& query, std::ostream& out, const std::string& name, int version);
void write_sdf(const std::vector<SdRecord>& records, std::ostream& out);
// One record per conformer whose coordinates match the structure's atom count.
void write_conformer_sdf(const MoleculeGraph& graph, const std::vector<Conformer>& conformers,
                         std::ostream& out, const std::string& title);

}  // namespace quorvane
