// MMFF94s energy (kcal/mol) of coordinates in angstrom over the term lists, and
// the forces (the negated gradient).
#pragma once

#include <vector>

#include "core/vec_pt.h"
#include "geom3d/mmff_terms.h"

namespace quorvane {

// Bits of the term mask.
enum : int {
  MMFF_BONDS = 1,
  MMFF_ANGLES = 2,
  MMFF_STRETCH_BENDS = 4,
  MMFF_TORSIONS = 8,
  MMFF_OUT_OF_PLANE = 16,
  MMFF_VDW = 32,
  MMFF_ELECTROSTATICS = 64,
  MMFF_ALL_TERMS = 127,
};

// Sums the selected terms; when forces is not null it receives -dE/dr per coordinate.
double mmff94s_energy_gradient(const MMFF94sTermLists& terms, const std::vector<Vec3>& coords,
                               std::vector<Vec3>* forces, int mask);
double mmff94s_energy(const MMFF94sTermLists& terms, const std::vector<Vec3>& coords);

}  // namespace quorvane
