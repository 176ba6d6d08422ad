// Stereochemistry read from real 3D coordinates (molecules cut from a crystal):
// potential centres, parities from signed volumes, double-bond marks, and the
// pruning of centres whose inversion is the same molecule or cannot exist.
#pragma once

#include <cstdint>
#include <vector>

#include "chem/ring_cache.h"
#include "chem/sssr.h"
#include "core/graph.h"

namespace quorvane {

struct Stereo3dReport {
  int centres = 0;       // tetrahedral centres flagged and kept
  int double_bonds = 0;  // double-bond marks set
  int degenerate = 0;    // potential centres too flat to decide
  int phantom = 0;       // flagged centres cleared again by the pruning
  int untested = 0;      // centres kept untested: their fragment exceeds the embedding bound
  int undecided = 0;     // centres kept: the feasibility test ran out of time
  bool ran = false;
};

// rings is the graph's ring record (empty, or perceived by the caller): its
// aromaticity and its ring centres take the rings from it, which is left current
// for the graph. The parts cut out for the embedding checks are searched apart.
Stereo3dReport perceive_stereo_from_3d(MoleculeGraph& graph, bool reset, RingCache& rings);
std::vector<int32_t> potential_stereocentres(const MoleculeGraph& graph, RingCache& rings);
// Ring centres of an aromatised graph with its smallest set of smallest rings: an
// atom not taken (flag per slot) whose two ring neighbours are alike while its two
// other substituents differ (C1 and C4 of a 1,4-disubstituted cyclohexane), in
// each ring that holds two or more of them or of the taken atoms; their cis/trans
// is stereo although neither is a stereocentre on its own.
std::vector<int32_t> ring_stereocentres(const MoleculeGraph& graph, const RingSet& rings,
                                        const std::vector<uint8_t>& taken);
// Parities of the ring centres (the atoms with a parity counting as taken) from
// the atoms' 3D coordinates, as MoleculeGraph::perceive_stereo_from_3d gives
// stereocentres theirs; returns how many were set.
int perceive_ring_stereo_from_3d(MoleculeGraph& graph, const RingSet& rings);
// One key per atom slot; equal keys for atoms of the same extended environment.
std::vector<uint64_t> atom_environment_keys(const MoleculeGraph& graph);

}  // namespace quorvane
