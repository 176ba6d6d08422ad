// Configured double bonds (stereo 6 or 7) as constraints on 3D coordinates: the
// embedding builds them once per structure and rejects attempts that violate
// them; the stereo check lists the bonds a conformer gets wrong.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph.h"
#include "core/stereo_types.h"

namespace quorvane {

struct DoubleBondConstraint {
  int bond = -1;
  int atom1 = -1;
  int atom2 = -1;
  int ref1 = -1;  // reference neighbour of atom1
  int ref2 = -1;  // reference neighbour of atom2
  bool cis = false;
  bool acyclic = false;  // the bond lies in no ring
};

std::vector<DoubleBondConstraint> double_bond_constraints(const MoleculeGraph& graph);
// True when target is reachable from start without crossing the bond.
bool connected_without_bond(const MoleculeGraph& graph, int start, int target, int bond);
// Coordinates are an id list and a parallel point list; an atom's point is the one
// at the first position of its id. The dihedral ref1-atom1-atom2-ref2 in degrees,
// NaN when it cannot be formed.
double constraint_dihedral(const DoubleBondConstraint& constraint, const std::vector<int32_t>& ids,
                           const std::vector<Vec3>& points);
// Undetermined geometry counts as satisfied.
bool constraint_satisfied(const DoubleBondConstraint& constraint, const std::vector<int32_t>& ids,
                          const std::vector<Vec3>& points);
// Bond ids of the constraints whose measured dihedral contradicts their mark.
std::vector<int> violated_double_bond_constraints(
    const MoleculeGraph& graph, const std::vector<DoubleBondConstraint>& constraints,
    const std::vector<int32_t>& ids, const std::vector<Vec3>& points);

}  // namespace quorvane
