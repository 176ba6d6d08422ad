// The hand tool's own record: its pan.
#pragma once

#include "core/vec_pt.h"
#include "workspace/state/tool_records.h"

struct AppState;

// The hand tool's pan: the last mouse position in screen pixels.
struct HandDrag {
  bool active = false;
  quorvane::VecPt last;
};

struct HandToolState : ToolRecord {
  HandDrag hand_drag;
};
HandToolState& hand_tool(const AppState& app);
