// draw_canvas: the active sheet painted into the canvas window's drawing area once
// per frame: the page and its objects in two passes, the working structure with
// its labels, bonds, marks and read-outs, the sheet's arrows, and the interaction
// overlays. Nothing painted is kept; every frame paints everything from the model.
// It makes no edits: it writes only the view's derived mapping (and the fit of a
// sheet seen the first time), the hover marks and its caches.
#pragma once

#include <imgui.h>

#include <vector>

#include "core/vec_pt.h"
#include "workspace/state/editor_states.h"
#include "workspace/state/tool_records.h"

struct AppState;

// The drag engine's alignment guides (screen pixels): the drag engine
// (gui/tools/drag_engine.cpp) sets them, the canvas's overlays paint them.
struct DragGuideState : ToolRecord {
  bool guides_ready = false;
  quorvane::VecPt drag_anchor;
  quorvane::VecPt drag_applied;
  ScreenBox moving_box{};
  std::vector<ScreenBox> guide_targets;
  std::vector<AlignGuide> align_guides;
};
DragGuideState& drag_guides(const AppState& app);

void draw_canvas(AppState& app, ImVec2 origin, ImVec2 size);
// The status message, while it lasts, as a band across the top of the canvas in
// the colours of its tone (also in the 3D view, which paints nothing else).
void draw_status_band(AppState& app, ImVec2 origin, float width);
