// The abbreviation brush's own record: its stroke and brush.
#pragma once

#include <cstdint>

#include "workspace/state/tool_records.h"

struct AppState;

struct AbbrevToolState : ToolRecord {
  int32_t abbrev_stroke = 0;
  float abbrev_radius = 26;
};
AbbrevToolState& abbrev_tool(const AppState& app);
