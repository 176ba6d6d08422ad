// Marked-up drawings turned into explicit chemistry: one compound of an R-group
// table built from the skeleton and a row of values, and the selected atoms made
// the repeat unit of a polymer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/graph_with_style.h"

namespace quorvane {

// The skeleton with every numbered R-site replaced by the row's value; on failure
// out is untouched and error receives "compound <name>: <message>".
bool apply_rgroup_row(const MoleculeGraph& skeleton, const RGroupRow& row, MoleculeGraph& out,
                      std::string* error);
// A polymer S-group (SRU) over the live listed atoms; bare terminal carbons just
// outside become open chain ends.
bool bracket_repeat_unit(GraphWithStyle& ed, const std::vector<int32_t>& atoms,
                         const std::string& label, int connect, std::string* error);

}  // namespace quorvane
