// The Ring tool's own record: the ring it places and its plan for the pointer.
#pragma once

#include <cstdint>

#include "edit/ring_builder.h"
#include "workspace/state/tool_records.h"

struct AppState;

struct RingToolState : ToolRecord {
  int32_t ring_size = 6;
  bool ring_aromatic = false;
  quorvane::RingPlan ring_plan;
};
RingToolState& ring_tool(const AppState& app);
