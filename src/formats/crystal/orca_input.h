// ORCA input files: comment lines, the method line, the parallel block and the
// Cartesian coordinates with the total charge and a multiplicity guessed from
// the parity of the electron count.
#pragma once

#include <string>

#include "core/graph.h"

namespace quorvane {

int formal_charge_sum(const MoleculeGraph& graph);
// The file's text; empty when the graph has no live atoms or the conformer's size
// differs from their number. `processes` 0 asks the system (8 when it reports none).
std::string orca_input_text(const MoleculeGraph& graph, const Conformer& conformer,
                            const std::string& comment, const std::string& method_line,
                            unsigned processes = 0);
// Writes the file atomically; false when nothing was written.
bool write_orca_input(const MoleculeGraph& graph, const Conformer& conformer, const std::string& path,
                      const std::string& comment, const std::string& method_line);

}  // namespace quorvane
