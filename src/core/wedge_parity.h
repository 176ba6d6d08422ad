// Tetrahedral parity from the wedge and hash bonds of a drawing. The perception,
// storing and re-perception operations are MoleculeGraph members (core/graph.h);
// these are the free helpers they share.
#pragma once

#include <cstdint>
#include <vector>

#include "core/stereo_types.h"

namespace quorvane {

// a . (b x c)
double triple_product(const Vec3& a, const Vec3& b, const Vec3& c);

// Signed volume (P1 - P0) . ((P2 - P0) x (P3 - P0)).
double signed_volume(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3);

// 0 when b is an even permutation of a, 1 when odd, -1 when the lists differ in
// length, are not 3 or 4 long, or are not permutations of each other. Lists of
// three are read with a placeholder at index 1 (the implicit neighbour).
int permutation_parity(const std::vector<int32_t>& a, const std::vector<int32_t>& b);

}  // namespace quorvane
