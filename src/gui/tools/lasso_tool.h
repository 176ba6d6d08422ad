// The lasso's own record: its stroke.
#pragma once

#include <vector>

#include "core/vec_pt.h"
#include "workspace/state/tool_records.h"

struct AppState;

struct LassoToolState : ToolRecord {
  bool lasso_active = false;
  // The loop's corners in screen coordinates, in stroke order; the closing edge from last to first
  // is implied.
  std::vector<quorvane::VecPt> lasso_points;
  bool gesture_under_way() const override { return lasso_active; }
};
LassoToolState& lasso_tool(const AppState& app);
