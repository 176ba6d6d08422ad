// The eraser's own record: its stroke and brush.
#pragma once

#include "workspace/state/tool_records.h"

struct AppState;

struct EraserToolState : ToolRecord {
  bool eraser_active = false;
  bool eraser_recorded = false;  // the stroke has recorded its undo step
  float eraser_radius = 13;
  bool gesture_under_way() const override { return eraser_active; }
};
EraserToolState& eraser_tool(const AppState& app);
