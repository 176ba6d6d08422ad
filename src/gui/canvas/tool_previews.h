// What a click would create, painted while a tool is armed: the ring of the Ring
// tool, the arrow of a preset, the shape being dragged out; and the handles of a
// selected arrow. Colours in the draw list's packed order.
#pragma once

#include <imgui.h>

#include <vector>

#include "core/document_records.h"
#include "edit/ring_builder.h"

struct AppState;

// The Ring tool's plan of this frame (the tool hands it over): its message beside
// the mouse when no ring can go there, else the target marks and the new ring.
void draw_ring_preview(AppState& app, ImVec2 origin, const quorvane::RingPlan& plan);
// One of the twelve arrow presets around centre at scale pixels per mm.
void draw_arrow_preview(ImDrawList* list, ImVec2 centre, float scale, int preset, int kind, float width,
                        ImU32 colour);
// An arrow of the kind along a screen polyline.
void draw_arrow_path(ImDrawList* list, const std::vector<ImVec2>& points, int kind, float width, ImU32 colour);
// The start, end, bend, width, node and tail handles and the rotation knob.
void draw_arrow_handles(AppState& app, ImVec2 origin, const quorvane::PlacedArrow& arrow);
// A graphic at the view's zoom and pan on the current window's draw list.
void draw_graphic_on_canvas(AppState& app, ImVec2 origin, const quorvane::PlacedGraphic& graphic);
// The middle of a box's top edge, 26 px above it.
ImVec2 rotation_knob_anchor(ImVec2 top_left, float right_x);
// The rotation knob drawn at its centre (k: the ring and arrow colour).
void draw_rotation_knob(ImDrawList* list, ImVec2 centre, ImU32 k);
