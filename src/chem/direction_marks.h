// Direction marks ("/" 4 and "\" 5) on the single bonds around configured
// double bonds (stereo 6 or 7), so that SMILES output can state every stored
// configuration.
#pragma once

#include <cstdint>

#include "core/graph.h"

namespace quorvane {

// The bond at `atom` (other than the double bond) whose mark states that end:
// the first marked non-ring-closure bond, else the first marked bond; -1 when none.
int32_t direction_bond_at(const MoleculeGraph& graph, int32_t double_bond, int32_t atom);
// True when some configured double bond has an end without a direction bond.
bool needs_direction_marks(const MoleculeGraph& graph);
// Gives single bonds the marks that read back as every configured double bond's
// stored 6 or 7, sharing marks along conjugated chains.
void assign_direction_marks(MoleculeGraph& graph);

}  // namespace quorvane
