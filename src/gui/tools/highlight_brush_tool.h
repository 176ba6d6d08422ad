// The highlight brush's own record: its size and the stroke under way (the
// highlight's look is the editor's drawing choices).
#pragma once

#include <cstdint>
#include <vector>

#include "workspace/state/tool_records.h"

struct AppState;

struct HighlightToolState : ToolRecord {
  float highlight_radius = 18;
  int32_t highlight_stroke = 0;
  std::vector<int32_t> highlight_stroke_atoms;
  std::vector<int32_t> highlight_stroke_bonds;
};
HighlightToolState& highlight_tool(const AppState& app);
