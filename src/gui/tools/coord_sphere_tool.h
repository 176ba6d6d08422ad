// The coordination-sphere tool's own record: its plan for the pointer (the sphere
// chosen is the editor's drawing choices).
#pragma once

#include "edit/coordination_sphere.h"
#include "workspace/state/tool_records.h"

struct AppState;

struct CoordSphereToolState : ToolRecord {
  quorvane::CoordSpherePlan coord_sphere_plan;
};
CoordSphereToolState& coord_sphere_tool(const AppState& app);
