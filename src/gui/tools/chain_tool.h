// The chain tool's own record: its drag.
#pragma once

#include <cstdint>

#include "core/vec_pt.h"
#include "workspace/state/tool_records.h"

struct AppState;

// The chain tool's drag, in working-structure units.
struct ChainDrag {
  bool active = false;
  bool zigzag = true;
  int32_t start_atom = -1;  // -1: started on empty canvas
  quorvane::VecPt start;
  quorvane::VecPt end;
};

struct ChainToolState : ToolRecord {
  ChainDrag chain_drag;
};
ChainToolState& chain_tool(const AppState& app);
