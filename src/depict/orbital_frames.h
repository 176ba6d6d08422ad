// Geometry frames of orbital drawings: an atom's bond directions, plane normal
// and lone-pair directions, the axis of its p orbitals, and the two-centre
// frame with Hückel coefficients of a pi or pi* record. Computed in 3D from the
// atom coordinates; a drawing with every atom in the page counts as flat.
#pragma once

#include <vector>

#include "core/graph.h"
#include "depict/orbital_model.h"

namespace quorvane {

struct Dir3 {
  double x = 0, y = 0, z = 0;
};

struct HybridFrame {
  Dir3 position;                 // a missing z counts as 0
  std::vector<Dir3> bond_dirs;   // toward each model neighbour, in order
  Dir3 normal{0, 0, 1};          // z >= 0
  std::vector<Dir3> free_dirs;   // hybrids without a bond
  bool flat = true;
};

struct PiBondFrame {
  HybridFrame frame_a, frame_b;
  Dir3 axis;
  double coef_a = 0, coef_b = 0;
};

HybridFrame hybrid_frame(const MoleculeGraph& graph, int atom, const AtomOrbitalModel& model);
Dir3 p_orbital_axis(const MoleculeGraph& graph, int atom, const AtomOrbitalModel& model, const HybridFrame& frame,
                    int index);
// False when the record cannot be drawn as a two-centre MO.
bool pi_bond_frame(const MoleculeGraph& graph, const OrbitalRecord& record, PiBondFrame& out);
double huckel_h(const MoleculeGraph& graph, int atom);
Dir3 any_perpendicular(Dir3 d);
Dir3 rotate_about_axis(Dir3 v, Dir3 k, double angle);

}  // namespace quorvane
