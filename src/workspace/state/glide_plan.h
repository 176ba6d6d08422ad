// The glides that animate a clean-up or an arrangement (AppState::glide,
// AppState::object_glides): what moved, from where to where.
#pragma once

#include <cstdint>
#include <vector>

#include "core/vec_pt.h"
#include "depict/object_bounds.h"

// The atoms a clean-up or arrangement moved, gliding from start to end.
struct GlidePlan {
  std::vector<int32_t> atoms;
  std::vector<quorvane::VecPt> start;
  std::vector<quorvane::VecPt> end;
  double start_time = 0;  // user-interface clock, seconds
};

// One sheet object gliding into place: the whole move just applied and its box after it.
struct ObjectGlide {
  int32_t id = 0;
  float dx = 0, dy = 0;
  quorvane::ObjectBounds bounds;
};
