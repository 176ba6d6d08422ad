// Painting a structure without any editing decoration (no hover, selection,
// warnings, stereo or pKa read-outs): the placed structures that are not being
// edited, the parts of the working structure that carry another look, and template
// thumbnails. Everything is drawn from the model in one call per frame.
#pragma once

#include <imgui.h>

#include "app/face_ladder.h"
#include "core/document_records.h"
#include "core/graph.h"
#include "core/style.h"
#include "depict/vector_scene.h"
#include "gui/canvas/structure_painters.h"

struct AppState;

// scale: screen pixels per graph unit; to_screen maps atom (x, y) to the screen.
// A graph with no live atom paints nothing.
void draw_graph_readonly(AppState& app, ImDrawList* list, const quorvane::MoleculeGraph& graph,
                         const quorvane::Style& style, float scale, const quorvane::GraphToScreen& to_screen);
// A placed structure at the view of app; with selected, its frame too.
void draw_fragment_readonly(AppState& app, ImDrawList* list, ImVec2 origin, const quorvane::PlacedFragment& fragment,
                            bool selected);
// The circles, polygons, polylines and lines of a scene already in screen pixels.
void draw_scene_shapes(ImDrawList* list, const quorvane::VectorScene& scene);

namespace quorvane {

// Pixel sizes of a structure drawn at scale pixels per graph unit.
struct StructurePixelSizes {
  float k = 1;       // pixels per Style unit
  float w = 1;       // stroke
  float cap = 0;     // largest label size
  float font = 6;    // label size F
  float margin = 0;  // label margin
  float wedge = 1.5f, inner_gap = 1.5f, triple_gap = 1.5f;
};
StructurePixelSizes structure_pixel_sizes(const Style& style, float scale, float ladder_top, bool capture_frame);

// Largest loaded face size of a ladder; the interface font's size for an empty one.
float ladder_top_size(const FaceLadder* ladder);

}  // namespace quorvane
