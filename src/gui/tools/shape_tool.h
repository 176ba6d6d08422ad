// The shape tool's own record: the shape being drawn (the shape chosen is the
// editor's drawing choices).
#pragma once

#include "core/vec_pt.h"
#include "workspace/state/tool_records.h"

struct AppState;

// The shape tool's drag in sheet mm; a centred drag is a circle about an atom.
struct ShapeDrag {
  bool active = false;
  quorvane::VecPt start;
  quorvane::VecPt end;
  bool centred = false;
  quorvane::VecPt centre;
  float snap_radius = 0;
};

struct ShapeToolState : ToolRecord {
  ShapeDrag shape_drag;
};
ShapeToolState& shape_tool(const AppState& app);
