// The page of the active sheet and every sheet object that is not the structure
// being edited, in z order, in two passes around the working structure: pass 0
// paints the page and the objects below the edited structure, pass 1 the objects
// above it. Selected objects get their frames in the same pass. Arrows are painted
// by the canvas itself.
#pragma once

#include <imgui.h>

#include <functional>

#include "depict/vector_scene.h"

struct AppState;

void draw_sheet_page(AppState& app, ImVec2 origin, ImVec2 size, int pass);
void draw_sheet_object_list(AppState& app, ImVec2 origin, ImVec2 size, int pass);
// The items of a scene mapped to the screen; scale is pixels per scene unit.
void draw_scene_on_draw_list(ImDrawList* list, const quorvane::VectorScene& scene, float scale,
                             const std::function<ImVec2(float, float)>& to_screen);
