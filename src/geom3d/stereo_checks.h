// Whether 3D coordinates reproduce a graph's stored stereochemistry: tetrahedral
// centres, stereo elements and configured double bonds, with the mirror rule and
// the repair of free double bonds. Coordinates are parallel to an atom-id list.
#pragma once

#include <vector>

#include "chem/double_bond_constraints.h"
#include "core/graph.h"

namespace quorvane {

// A configured double bond with the first reference neighbour of each end
// (smiles_neighbor_order), cis for mark 6, acyclic (rotatable) when no other path
// joins the ends.
using StereoDoubleBond = DoubleBondConstraint;
std::vector<StereoDoubleBond> list_stereo_double_bonds(const MoleculeGraph& graph);
// The signed dihedral ref1-atom1-atom2-ref2 in degrees; NaN when not measurable.
double torsion_degrees(const StereoDoubleBond& bond, const std::vector<int>& atoms,
                       const std::vector<Vec3>& coords);
bool geometry_matches(const StereoDoubleBond& bond, const std::vector<int>& atoms,
                      const std::vector<Vec3>& coords);

std::vector<int> find_tetrahedral_violations(const MoleculeGraph& graph, const std::vector<int>& atoms,
                                             const std::vector<Vec3>& coords);
int count_stereo_element_violations(const MoleculeGraph& graph, const std::vector<int>& atoms,
                                    const std::vector<Vec3>& coords, int* checked);
int stereo_element_violations(const MoleculeGraph& graph, const std::vector<int>& atoms,
                              const std::vector<Vec3>& coords);
// True when nothing is violated, possibly after reflecting the coordinates
// through the xy plane (when everything checked came out inverted).
bool check_chirality_3d(const MoleculeGraph& graph, const std::vector<int>& atoms, std::vector<Vec3>& coords);
int chirality_violation_count_3d(const MoleculeGraph& graph, const std::vector<int>& atoms,
                                 std::vector<Vec3>& coords);
// Turns the far side of free double bonds onto their targets; the number still wrong.
int fix_double_bond_geometry(const MoleculeGraph& graph, const std::vector<StereoDoubleBond>& bonds,
                             const std::vector<int>& atoms, std::vector<Vec3>& coords);

struct StereoMismatches3D {
  std::vector<int> centres;
  std::vector<int> double_bonds;
  int elements = 0;
  bool none() const { return centres.empty() && double_bonds.empty() && elements == 0; }
};
StereoMismatches3D find_stereo_mismatches_3d(const MoleculeGraph& graph, const std::vector<int>& atoms,
                                             const std::vector<Vec3>& coords);

}  // namespace quorvane
