// The distance-geometry step: random distances within the bounds, the metric
// matrix about the centroid and coordinates from its largest eigenvalues.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "core/graph.h"
#include "geom3d/bounds_matrix.h"

namespace quorvane {

// A double in [0, 1) from two successive outputs.
double uniform01(std::mt19937& generator);
// Per atom index: bonded metals, which may sit at the centroid. Empty when none.
std::vector<char> embedding_exempt_atoms(const MoleculeGraph& graph, int n);
bool embed_random_coords_3d(const MoleculeGraph& graph, const BoundsMatrix& bounds, uint64_t seed,
                            Conformer& target);
bool embed_random_coords_4d(const MoleculeGraph& graph, const BoundsMatrix& bounds, uint64_t seed,
                            Conformer& target, std::vector<double>& fourth);

}  // namespace quorvane
