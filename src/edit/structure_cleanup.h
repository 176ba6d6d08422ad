// Clean-up: each touched molecule gets a fresh 2D layout that is then turned (and
// mirrored when that fits clearly better) onto the old drawing, with substituents
// on ring-fusion atoms set straight; stereo survives through the stored parities.
// Flattening puts every atom into the drawing plane.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph_with_style.h"
#include "core/vec_pt.h"

namespace quorvane {

struct RigidFit {
  bool mirrored = false;
  float cos = 1.0f;
  float sin = 0.0f;
  VecPt new_centroid;
  VecPt old_centroid;
};

// Cleans the components of the listed atoms, or every component when null.
void clean_up_structure(GraphWithStyle& ed, const std::vector<int32_t>* atoms);
// The rotation (and mirror, when 1.02 times its residual is still lower) that
// lays the new points best onto the old ones.
RigidFit fit_rigid_2d(const std::vector<VecPt>& new_points, const std::vector<VecPt>& old_points);
// Points the single substituent of a ring-fusion atom along the continuation of
// the fusion bond, at the median bond length.
void place_angular_substituents(MoleculeGraph& graph);
void flatten_structure(GraphWithStyle& ed);

}  // namespace quorvane
