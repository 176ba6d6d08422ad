// A last pass over a library drawing that evens bond lengths and pushes apart
// atoms drawn on top of each other. The library's own minimiser leaves a few
// percent of real structures with squeezed bonds (crowded polyaryl centres,
// per-acylated sugars, gem-dimethyl bridges); a short minimisation from its
// drawing, which leans only lightly on the bond angles it chose, mends them.
#pragma once

#include "core/graph.h"

namespace quorvane {

// Worst fault of a drawing in bond lengths: the largest relative deviation of a
// bond between non-metals from bond_length, plus, for every pair of unbonded
// atoms closer than 0.3 bond lengths, one.
double layout_unevenness(const MoleculeGraph& graph, float bond_length);

// Evens the drawing when a bond between non-metals is more than 3% off
// bond_length or two unbonded atoms are closer than 0.35 bond lengths; keeps the
// result only when it is better by layout_unevenness and crosses no more bonds
// than the drawing did. True when atoms moved.
// Structures above 600 atoms are left as they are.
bool even_layout(MoleculeGraph& graph, float bond_length);

}  // namespace quorvane
