// Reading molfile-family text record by record: SD files (records ended by
// "$$$$", each with its data items), single molfiles and RGfiles.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "formats/molfile/molfile_records.h"

namespace quorvane {

// Every record that could be read, in file order; *skipped (when given) counts the
// records that were refused. Records of blank lines only give nothing. *refusal
// (when given) says why the first refused record was: "line N: " and why, N in the
// whole text ("line 15: inf is not a finite number", "line 5 holds a NUL byte (a
// damaged file)"), or "record at line N: " and why where the fault has no line of
// its own; "" when none was.
std::vector<MolfileRecord> read_sdf(std::string_view text, int* skipped, std::string* refusal = nullptr);

// The per-record step of read_sdf: lines [first, last) of `lines`.
void read_molfile(MolfileLines lines, size_t first, size_t last,
                  std::vector<MolfileRecord>& records, int* skipped, std::string* refusal = nullptr);

// Reads an RGfile whose "$MDL" line is lines[0]; next_line is the line after
// "$END MOL" (or the number of lines). Throws BadRecord.
void read_rgfile(MolfileRecord& out, MolfileLines lines, size_t& next_line);
// The connection table after the "$CTAB" line at `line`, with the three header
// lines in front; on return `line` is the index of its "$END CTAB". Throws BadRecord.
MolfileRecord read_rgfile_ctab_block(MolfileLines lines, size_t& line,
                                     const std::string header[3]);

}  // namespace quorvane
