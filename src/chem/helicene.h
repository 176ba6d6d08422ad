// Helicenes: chains of angularly ortho-fused six-membered rings that coil into a
// helix. Their sense is stored as a helical stereo element (kind 4; config 1
// reads "P", 2 reads "M"), derived from which terminal ring a drawing puts in
// front and which way the chain turns, or from 3D coordinates.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct HeliceneCandidate {
  std::vector<std::vector<int32_t>> rings;  // in helix order, atom cycles as the SSSR gives them
  std::vector<int32_t> rim;                 // inner-rim path, one atom more than rings
};

// Helicenes of at least min_rings rings (callers pass 5).
std::vector<HeliceneCandidate> find_helicene_candidates(const MoleculeGraph& graph,
                                                        int min_rings);
// The same on the graph's SSSR as the caller holds it (empty when perception failed).
std::vector<HeliceneCandidate> find_helicene_candidates(const MoleculeGraph& graph,
                                                        const std::vector<std::vector<int32_t>>& sssr,
                                                        int min_rings);
// Ring pairs compared and path steps taken by find_helicene_candidates so far
// on the calling thread: tests watch it grow with the rings, not their square.
uint64_t helicene_search_steps();
// The helical element of a candidate, config 1 until the caller sets it.
StereoElement make_helical_element(const HeliceneCandidate& candidate);
// 1, 2, or 0 when the drawing (bond depths and ring centroids) does not decide.
int helical_config_from_2d(const MoleculeGraph& graph, const HeliceneCandidate& candidate);
// 1, 2, or 0 when the coordinates do not decide.
int helical_config_from_3d(const MoleculeGraph& graph, const HeliceneCandidate& candidate);
// Stores a helical element for every candidate that has none and whose 3D
// coordinates decide its configuration. rings: the graph's smallest rings as
// sssr_in_any_order gives them; a graph that holds a helicene is never one
// that call serves without the search, so they come in the search's order.
void perceive_helicenes_from_3d(MoleculeGraph& graph, const std::vector<std::vector<int32_t>>& rings);
// Adds or updates helical elements from the drawing; returns how many changed.
int update_helicenes_from_drawing(MoleculeGraph& graph);
// Index of the candidate whose rim holds the element's four references; -1 when none.
int find_helicene_for_element(const std::vector<HeliceneCandidate>& candidates,
                              const StereoElement& element);

// a is live and bonded to b (hydrogen bonds left out).
bool atoms_bonded(const MoleculeGraph& graph, int32_t a, int32_t b);

// Atoms of ring a that also lie in ring b, in the order of a.
std::vector<int32_t> ring_shared_atoms(const std::vector<int32_t>& a,
                                       const std::vector<int32_t>& b);
// Largest drawing depth among the ring's bonds; -1000 for an empty ring.
int ring_max_bond_depth(const MoleculeGraph& graph, const std::vector<int32_t>& ring);

}  // namespace quorvane
