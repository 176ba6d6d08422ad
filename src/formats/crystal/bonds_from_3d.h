// Bonds from 3D coordinates: the covalent-radius rule that decides which atoms
// of an XYZ frame or a crystal are bonded, and the graph built from a frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/graph.h"
#include "formats/crystal/xyz_file.h"

namespace quorvane {

// Covalent radius of the distance rule (ångström).
float xyz_covalent_radius(int element);
// Extra distance allowed for bonds to metals (ångström).
double xyz_metal_tolerance();
// Two atoms closer than this are bonded: radius sum + the metal tolerance when
// either is a metal, else 1.25 x the radius sum.
double bond_cutoff_3d(int element_a, int element_b);
// The largest cutoff between any two of the elements (repeats allowed): no
// bond of the 3D rule is longer, so it sizes the neighbour search.
double longest_bond_cutoff(std::vector<int> elements);
struct Bonds3dReport {
  // Atoms within 0.5 A of another (all atoms at one point, as a file written
  // without 3D coordinates has them): such pairs are never bonded.
  int too_close_atoms = 0;
};
// One atom per frame atom; bonds from the frame's connection lists when any atom
// has one, else from distances (with bond orders estimated when guess_orders).
MoleculeGraph perceive_bonds_from_3d(const XyzFrame& frame, Bonds3dReport* report = nullptr);
// What an import report adds about atoms too close together ("" for none).
std::string coordinates_note(const Bonds3dReport& report);

// The most independent rings one connected structure read from 3D coordinates
// may hold: ring perception of a larger ring network (a lattice of thousands of
// atoms) runs past its budget only after seconds, so such a structure is refused
// before it. Cages, frameworks and grids of some hundred atoms stay well within.
inline constexpr int64_t kMaxRingNetworkRings = 2000;
// "" when every connected part of the graph holds at most kMaxRingNetworkRings
// rings (bonds - atoms + 1), else "a ring network of 37744 rings (at most 2000
// are perceived in one structure)".
std::string ring_network_refusal(const MoleculeGraph& graph);

}  // namespace quorvane
