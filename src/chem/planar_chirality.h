// Planar chirality of bridged benzene rings (cyclophanes): a six-membered
// aromatic or Kekulé ring spanned by a bridge between meta or para positions
// has two different faces. The sense is stored as a planar stereo element
// (kind 3) built from CIP comparisons, derived from bold ring edges (stereo 9,
// the edge nearer the viewer) or from 3D coordinates, and labelled "R" or "S"
// (planar_element_label).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct PlanarCandidate {
  std::vector<int32_t> ring;          // six atoms in cycle order, as the SSSR gives them
  std::vector<int32_t> bridgeheads;   // the one at the lower cycle position first
  std::vector<int32_t> bridge_atoms;  // the out-of-ring neighbour of each bridgehead
  int bridge_bonds = 0;               // bridge length in bonds, at most 11
};

std::vector<PlanarCandidate> collect_planar_candidates(const MoleculeGraph& graph,
                                                       bool require_asymmetry);
// The same on the graph's SSSR as the caller holds it (empty when perception failed).
std::vector<PlanarCandidate> collect_planar_candidates(const MoleculeGraph& graph,
                                                       const std::vector<std::vector<int32_t>>& sssr,
                                                       bool require_asymmetry);
// Rings whose faces differ (element-building callers).
std::vector<PlanarCandidate> find_planar_chirality_candidates(const MoleculeGraph& graph);
// Every bridged ring, symmetric or not (layout), on the graph's SSSR as the caller holds it.
std::vector<PlanarCandidate> find_cyclophane_rings(const MoleculeGraph& graph,
                                                   const std::vector<std::vector<int32_t>>& sssr);

// False when a needed CIP comparison ties or a needed atom is missing.
bool make_planar_element(const MoleculeGraph& graph, const PlanarCandidate& candidate,
                         StereoElement& element);
int planar_config_from_2d(const MoleculeGraph& graph, const PlanarCandidate& candidate,
                          const StereoElement& element);
int planar_config_from_3d(const MoleculeGraph& graph, const StereoElement& element);
int find_planar_candidate_for_element(const std::vector<PlanarCandidate>& candidates,
                                      const StereoElement& element);
// 'R' or 'S' for a valid planar element; 0 when its CIP comparison ties.
char planar_element_label(const MoleculeGraph& graph, const StereoElement& element);
// Adds planar elements for drawn candidates that have none; with prune, also
// drops elements the drawing no longer supports and updates changed senses.
// Returns how many elements changed.
int sync_planar_stereo_elements(MoleculeGraph& graph, bool prune);
// Stores planar elements for rings whose 3D coordinates decide their sense.
void perceive_planar_from_3d(MoleculeGraph& graph);
// Breadth-first bond distance from start to the first target reached, never
// entering a barred atom and expanding only atoms closer than max_depth; -1 when
// none is reached (0 when start is a target).
int bridge_path_length(const MoleculeGraph& graph, int32_t start,
                       const std::vector<int32_t>& targets, const std::vector<int32_t>& barred,
                       int max_depth);
// Topological symmetry classes of the live atoms; equal numbers mark equivalent atoms.
std::unordered_map<int32_t, int> symmetry_class_map(const MoleculeGraph& graph);

}  // namespace quorvane
