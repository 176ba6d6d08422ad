// Keeping stored parities in line with the wedges, hashes and wavy bonds of the
// drawing after an edit, and a hash of what that re-check depends on.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct StereoChange {
  // Kinds: 0 gained a parity, 1 parity inverted (same reference order),
  // 2 reference order replaced, 3 lost its parity.
  int atom = -1;
  uint8_t kind = 0;
};

// Some live bond is a wedge, hash or wavy bond (stereo 1, 2 or 3).
bool has_stereo_bonds(const MoleculeGraph& graph);
// Re-perceives stored parities from the drawing; returns the number of atoms
// changed and, when report is given, appends one entry per changed atom. A changed
// atom keeps its stereo-group entry.
int recheck_stereo(MoleculeGraph& graph, std::vector<StereoChange>* report);
// The report recheck_stereo would give, without changing the graph.
std::vector<StereoChange> preview_stereo_recheck(const MoleculeGraph& graph);
// Hash of coordinates, parities, elements and bond marks of the live atoms and bonds.
uint64_t stereo_geometry_hash(const MoleculeGraph& graph);

}  // namespace quorvane
