// The page of the active sheet and every sheet object that is not the structure
// being edited, in z order, in two passes around the working structure: pass 0
// paints the page and the objects below the edited structure, pass 1 the objects
// above it. Selected objects get their frames in the same pass. Arrows are painted
// by the canvas itself.
#pragma once

#include <imgui.h>

#include <functional>
#include <vector>

#include "core/document_records.h"
#include "depict/vector_scene.h"

struct AppState;

// Brings the sheet's generated objects (energy diagrams) up to date; first in a frame.
void sync_sheet_page(AppState& app);
// The objects a pass paints, in drawing order, each with whether it shows as
// selected: those whose bounds reach the canvas of `size`.
struct PaintedObject {
  quorvane::SheetObject* object = nullptr;
  bool selected = false;
};
std::vector<PaintedObject> sheet_pass_objects(AppState& app, ImVec2 size, int pass);
// The page with pass 0's objects, and the objects alone (pass 1), on `list`.
void draw_sheet_page(AppState& app, ImDrawList* list, ImVec2 origin, const std::vector<PaintedObject>& objects);
void draw_sheet_objects(AppState& app, ImDrawList* list, ImVec2 origin, const std::vector<PaintedObject>& objects);
// The items of a scene mapped to the screen; scale is pixels per scene unit.
void draw_scene_on_draw_list(ImDrawList* list, const quorvane::VectorScene& scene, float scale,
                             const std::function<ImVec2(float, float)>& to_screen);
