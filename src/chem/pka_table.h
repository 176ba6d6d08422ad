// The pKa reference table: reference compounds with measured C-H acidities in
// DMSO, one acidic site per row marked by atom-map number 1 in its SMILES, read
// from a tab-separated file (data/pka/tavel_quimsley_dmso.tsv, or the file named
// by QUORVANE_PKA_FILE) into one process-wide copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct PkaReference {
  std::string smiles;  // as written in the file
  std::string label;   // the reference compound, shown to the user
  std::string section;
  std::string source;  // the data source, shown to the user
  float pka = 0.0f;
  MoleculeGraph graph;  // parsed SMILES, atom maps as written
  int32_t site = -1;    // lowest live atom with atom map 1
  std::string canonical;  // SMILES of the graph with all atom maps cleared
  std::vector<uint64_t> shells;         // 7 hashes, radii 0 to 6
  std::vector<uint64_t> neighbourhood;  // sorted
  std::string group;  // the site's C-H group label; "X-H" for a site that is not carbon
};

using PkaTable = std::vector<PkaReference>;

inline constexpr const char* kPkaTableDataPath = "data/pka/tavel_quimsley_dmso.tsv";

// Reads the table at path: an empty table when the file cannot be opened or its
// header lacks "smiles" or "pka". Unreadable rows are skipped; when rejected_rows
// is given it receives their number.
PkaTable parse_pka_table(const std::filesystem::path& path, size_t* rejected_rows = nullptr);

// The fields of one line split at every tab, carriage returns dropped.
std::vector<std::string> split_tab_fields(std::string_view line);

// The file the loader reads: QUORVANE_PKA_FILE when set and not empty (used as
// given), else the data-folder lookup of the shipped table; empty when neither.
std::filesystem::path pka_table_path();

// Replaces the process-wide table by the table at pka_table_path(). Callers go
// through process_pka_table(), which runs it once.
void load_pka_table();

// The process-wide table, loaded on the first call. A load that throws is tried
// again by the next call; a completed load (even an empty table) is final.
const PkaTable& process_pka_table();

}  // namespace quorvane
