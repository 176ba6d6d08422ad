// MMFF94s interaction terms of one molecule, with the hydrogen-expanded graph
// they refer to. Atom fields of the term records are dense indices: positions
// among the live atoms of `graph` in ascending id order.
#pragma once

#include <vector>

#include "core/graph.h"

namespace quorvane {

struct MMFFBondTerm {
  int i, j;
  double r0, kb;
};
struct MMFFAngleTerm {
  int i, j, k;
  double theta0, ka;
  bool linear;
};
struct MMFFStretchBendTerm {
  int i, j, k;
  double r0_ij, r0_kj, theta0, kba_ijk, kba_kji;
};
struct MMFFTorsionTerm {
  int i, j, k, l;
  double v1, v2, v3;
};
struct MMFFOopTerm {
  int i, j, k, l;  // j the centre, l the atom measured against the plane i-j-k
  double koop;
};
struct MMFFVdwPair {
  int i, j;
  double r_star, epsilon;
};
struct MMFFElePair {
  int i, j;
  double charge_product;
  bool is_1_4;
};

struct MMFF94sTermLists {
  bool ok = false;  // every atom typed, every bond and angle parameterised
  MoleculeGraph graph;
  std::vector<int> atom_types;         // per atom id of graph
  std::vector<double> partial_charges;  // per atom id of graph
  std::vector<MMFFBondTerm> bonds;
  std::vector<MMFFAngleTerm> angles;
  std::vector<MMFFStretchBendTerm> stretch_bends;
  std::vector<MMFFTorsionTerm> torsions;
  std::vector<MMFFTorsionTerm> extra_torsions;  // cumulene twists
  std::vector<MMFFOopTerm> out_of_plane;
  std::vector<MMFFVdwPair> vdw_pairs;
  std::vector<MMFFElePair> electrostatic_pairs;
};

MMFF94sTermLists build_mmff94s_terms(const MoleculeGraph& molecule);

}  // namespace quorvane
