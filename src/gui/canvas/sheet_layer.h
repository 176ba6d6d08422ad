// Layers of the canvas: the two sheet layers around the working structure
// (pass 0 its background, the page and the sheet objects under the structure,
// pass 1 the objects over it) and the working structure's looks. A large layer is kept as a picture and shown again while what
// it shows stays the same, so that an idle sheet of many structures costs
// neither their drawing nor its rasterising every frame.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/style.h"
#include "workspace/state/canvas_caches.h"

struct AppState;

// Paints the layer on `list` (the canvas's clip pushed), or shows its kept picture.
void paint_sheet_layer(AppState& app, ImDrawList* list, ImVec2 origin, ImVec2 size, int pass);
// The looks' parts of the working structure with their styles, painted by `paint`.
void paint_look_layer(AppState& app, ImDrawList* list, ImVec2 origin, ImVec2 size, const std::vector<LookPart>& parts,
                      const std::vector<const quorvane::Style*>& styles, const std::function<void(ImDrawList*)>& paint);
// Counts the pictures the layer has made: a frame showing a remade picture is
// not the frame before it, though its draw lists are the same.
uint64_t sheet_layer_generation();
// Whether the last frame showed a layer's kept picture (0 and 1 the passes, 2
// the looks; for the window tests).
bool sheet_layer_shown_kept(int layer);
// Lets the picture go while the graphics context lives (session end).
void release_sheet_layer();
