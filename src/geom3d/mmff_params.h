// MMFF94s parameters: table look-ups with the equivalence step-down and the
// empirical rules of MMFF94 where a table has no row. Atoms are ids of the
// hydrogen-expanded graph; `types` holds the MMFF type per atom id.
#pragma once

#include <vector>

#include "core/graph.h"
#include "geom3d/mmff_tables.h"

namespace quorvane {

using MmffTypes = std::vector<int>;

const MmffPropRow* mmff_prop_entry(int type);
const MmffDefRow* mmff_def_entry(int type);
const MmffPbciRow* mmff_pbci_entry(int type);
// The bond charge increment row of (bond type, i, j) with i < j, or null.
const MmffChgRow* mmff_chg_entry(int bond_type, int i, int j);
// The type at equivalence level 0..3 (the type itself without an MMFFDEF row).
int mmff_equivalent_type(int type, int level);

// 1 for a single bond (bond type 0) between two sbmb or two aromatic types, else 0.
int mmff_bond_type(const MoleculeGraph& g, const MmffTypes& types, int i, int j);
int angle_ring_size(const MoleculeGraph& g, int i, int j, int k);
int mmff_angle_type(const MoleculeGraph& g, const MmffTypes& types, int i, int j, int k);
int torsion_ring_size(const MoleculeGraph& g, int i, int j, int k, int l);

bool mmff_bond_params(const MoleculeGraph& g, const MmffTypes& types, int i, int j, double& r0,
                      double& kb);
bool mmff_angle_params(const MoleculeGraph& g, const MmffTypes& types, int i, int j, int k,
                       double& theta0, double& ka);
bool mmff_stretch_bend_params(const MoleculeGraph& g, const MmffTypes& types, int i, int j, int k,
                              double& kba_ijk, double& kba_kji);
void mmff_torsion_type(const MoleculeGraph& g, const MmffTypes& types, int i, int j, int k, int l,
                       int& torsion_type, int& fallback);
const MmffTorRow* mmff_torsion_lookup(int torsion_type, int fallback, int ti, int tj, int tk,
                                      int tl);
void mmff_empirical_torsion(const MoleculeGraph& g, const MmffTypes& types, int j, int k,
                            double& v1, double& v2, double& v3);
bool mmff_oop_params(const MmffTypes& types, int centre, int p1, int p2, int p3, double& koop);
bool mmff_vdw_pair(int type_i, int type_j, double& r_star, double& epsilon);

// 0 for H and He, 1 for Li to Ne, 2 Na to Ar, 3 K to Kr, 4 Rb to Xe, 0 beyond.
int periodic_row(int element);
// The linear property of a type (MMFFPROP lin).
bool mmff_type_linear(int type);

}  // namespace quorvane
