// Refinement passes after a library layout: helicenes redrawn as flat helices on
// a logarithmic spiral, two-deck cyclophanes as stacked hexagons joined by
// vertical bridges, each in the sense of its stored stereo element. The library
// draws both classes flat and without overlap, which hides the very shape that
// makes them chiral.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// New positions of core atoms, by atom id. Only apply_core_positions writes
// them into a graph.
using PositionMap = std::unordered_map<int32_t, PlanarPt>;

// A substituent branch of a core: the core atom it hangs from and its atoms in
// breadth-first order, starting with the atom bonded to the root.
struct CoreBranch {
  int32_t root = -1;
  std::vector<int32_t> atoms;
};

struct RotationFit {
  double angle = 0.0;
  double residual = 0.0;
};

// Two decks joined by two para bridges, as the cyclophane pass found them.
struct CyclophaneSetup {
  std::array<std::vector<int32_t>, 2> decks;    // six ring atoms each, in cycle order
  std::array<int32_t, 2> anchors{-1, -1};       // the atom drawn at x = +1 on each deck
  std::array<std::vector<int32_t>, 2> bridges;  // atoms from the deck 0 end; bridge 0 at x > 0
  std::array<double, 2> heights{0.0, 2.6};      // in bond lengths, upwards on the screen
  std::array<int, 2> signs{1, 1};               // +1 or -1: which way round each deck runs
  float bond_length = 1.0f;
};

// Helicenes of five or more rings become spiral helices, later rings in front.
// sssr is the graph's SSSR as the caller holds it (empty when perception failed).
void layout_helicenes(MoleculeGraph& graph, float bond_length, const std::vector<std::vector<int32_t>>& sssr);
// A molecule of exactly two para-bridged decks becomes two stacked hexagons.
void layout_cyclophanes(MoleculeGraph& graph, float bond_length, const std::vector<std::vector<int32_t>>& sssr);

// Writes the core positions and re-lays out every branch hanging off the core so
// that substituents follow it. False, with nothing written, when some branch
// touches the core at more than one bond.
bool apply_core_positions(MoleculeGraph& graph, const PositionMap& core, float bond_length,
                          std::vector<CoreBranch>* branches = nullptr);

// Least-squares rotation of the new positions (about new_centre, scaled by
// bond_length, y times mirror) onto the atoms' current coordinates about
// old_centre.
RotationFit fit_rotation(const std::vector<int32_t>& atoms, const PositionMap& positions,
                         PlanarPt new_centre, float bond_length, const MoleculeGraph& graph,
                         PlanarPt old_centre, double mirror);

// Positions of both decks and both bridges, in graph units.
void cyclophane_positions(const CyclophaneSetup& setup, PositionMap& out);

}  // namespace quorvane
