// The mean drawn length of a graph's live bonds: the unit of drawings that scale
// with the structure (orbitals, templates, added hydrogens). Callers differ on
// purpose in what they leave out and fall back to, so those are named settings.
#pragma once

#include "core/graph.h"

namespace quorvane {

struct BondLengthMean {
  double shortest = 1e-6;   // bonds of this length or less are left out
  bool finite_only = true;  // infinite lengths are left out as well
  // In space where both ends have a z (the root of the squared sum, also for
  // bonds in the page); otherwise in the page (x, y) by hypot.
  bool in_space = false;
  double if_none = 1.0;     // the result when no bond counts
};

double mean_bond_length(const MoleculeGraph& graph, const BondLengthMean& how);

}  // namespace quorvane
