// Where gliding atoms are shown in one frame of a clean-up or arrangement glide.
#pragma once

#include <vector>

#include "workspace/app_state.h"

namespace quorvane {
// 0 at or below 0, 1 at or above 1, else 1 - (1 - t)^3.
float ease_out_cubic(float t);
}  // namespace quorvane
// The moving atoms' positions at eased progress e; false when a bond would show
// shorter than a quarter of its length (the atoms are then shown where they end).
bool glide_frame_positions(const GlidePlan& plan, const AppState& app, float eased,
                           std::vector<quorvane::VecPt>& out);
