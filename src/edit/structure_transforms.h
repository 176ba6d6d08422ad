// Graph transforms behind the structure commands (add and remove explicit
// hydrogens, aromatize, dearomatize, set a stereo group) and the stereo-hydrogen
// step of document placement. Each works on the graph it is given and returns how
// many things it changed; the command side records the undo step.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chem/sssr.h"
#include "core/graph.h"

namespace quorvane {

// Bonds that join consecutive atoms of some SSSR ring (of the graph's, or of
// those given).
std::set<int32_t> ring_bond_set(const MoleculeGraph& graph);
std::set<int32_t> ring_bond_set(const MoleculeGraph& graph, const RingSet& rings);

// Hydrogens added (bond length L), on the listed atoms or all atoms.
int add_explicit_hydrogens(MoleculeGraph& graph, const std::vector<int32_t>& atoms,
                           float bond_length);
// Hydrogen atoms removed into hydrogen counts, on the listed atoms or all atoms.
int remove_explicit_hydrogens(MoleculeGraph& graph, const std::vector<int32_t>& atoms);
// Bonds whose aromatic flag changed.
int aromatize(MoleculeGraph& graph);
// Bonds given Kekulé orders.
int dearomatize(MoleculeGraph& graph);
// Regrouped centres plus the undefined centres that got a wavy bond; counts, when
// given, receives the two numbers.
int set_stereo_group_of_atoms(MoleculeGraph& graph, const std::vector<int32_t>& atoms,
                              uint8_t type, int number,
                              std::pair<int, int>* counts = nullptr);
// The bond to draw wavy at an undefined centre; -1 when none (or one is marked).
int32_t choose_wavy_bond(const MoleculeGraph& graph, int32_t atom,
                         const std::set<int32_t>& ring_bonds);
// Makes the hydrogen of ring-fusion stereocentres explicit; hydrogens added.
// Given, the rings are the graph's SSSR, not searched again.
int add_stereo_hydrogens(MoleculeGraph& graph);
int add_stereo_hydrogens(MoleculeGraph& graph, const RingSet& rings);
// "&1", "or2"; empty for type 0.
std::string stereo_group_label(uint32_t packed_entry);

}  // namespace quorvane
