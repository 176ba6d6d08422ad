// Electron bookkeeping of atoms: formal oxidation states of metals from their
// drawn ligands (X, L and Z types) and VSEPR counts with the ideal bond angle.
#pragma once

#include <cstdint>

#include "core/graph.h"

namespace quorvane {

// Formal oxidation state of a metal from its drawn ligands.
int oxidation_state(const MoleculeGraph& graph, int32_t metal);
bool is_z_type_ligand(const MoleculeGraph& graph, int32_t atom);
bool is_neutral_donor(const MoleculeGraph& graph, int32_t atom);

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
