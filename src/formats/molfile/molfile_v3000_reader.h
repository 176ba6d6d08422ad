// The V3000 connection-table reader: ATOM, BOND, COLLECTION and SGROUP blocks of
// one CTAB and the member CTABs of its RGROUP blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/graph.h"
#include "formats/molfile/molfile_records.h"

namespace quorvane {

// Reads the molfile whose header is lines[0] and whose counts line is lines[3];
// `dimension` is the header's dimension code. On success next_line is the index
// after "M  END". Throws BadRecord.
void read_ctab_v3000(MolfileRecord& out, MolfileLines lines,
                     const std::string& dimension, size_t& next_line);

// -1 gives 3 (both points), 1 gives 1, 2 gives 2, anything else 0.
uint8_t attachment_bits(int attchpt);
// Query kind from bond types 5-8 and the ring (1) or chain (2) topology.
BondQuery bond_query_from_type(int type, int topology);

}  // namespace quorvane
