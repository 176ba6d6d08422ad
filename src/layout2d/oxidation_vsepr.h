// Electron bookkeeping of atoms: formal oxidation states of metals from their
// drawn ligands (X, L and Z types) and VSEPR counts with the ideal bond angle.
// The oxidation-state and ligand-type members of MoleculeGraph are declared in
// core/graph.h and defined here.
#pragma once

#include <cstdint>

#include "core/graph.h"

namespace quorvane {

struct VseprCounts {
  int neighbours = 0;
  int hydrogens = 0;
  int lone_pairs = 0;
  int steric_override = -1;

  int steric_number() const {
    return steric_override >= 0 ? steric_override : neighbours + hydrogens + lone_pairs;
  }
};

VseprCounts vsepr_counts(const MoleculeGraph& graph, int32_t atom);
// The override when set, otherwise the steric number limited to 2..6.
int clamped_steric_number(const MoleculeGraph& graph, int32_t atom);
// Radians.
float ideal_bond_angle(const MoleculeGraph& graph, int32_t atom);

}  // namespace quorvane
