// Structures on the canvas from their plans (depict/structure_plan.h): the plan
// of a structure at the view's scale, kept in the app's plan cache and measured
// with the label faces of the font registry, and its painting without editing
// decoration (no hover, selection, warnings, stereo or pKa read-outs): the
// placed structures that are not being edited and the parts of the working
// structure that carry another look.
#pragma once

#include <imgui.h>

#include <cstdint>

#include "app/face_ladder.h"
#include "core/document_records.h"
#include "core/graph.h"
#include "core/style.h"
#include "depict/plan_cache.h"
#include "depict/structure_plan.h"
#include "gui/canvas/draw_list_painter.h"

struct AppState;

namespace quorvane {

struct RingCache;

// Slots of the plan cache besides the placed structures' object ids.
inline constexpr int64_t kWorkingPlanSlot = kWorkingStructurePlanSlot;
inline int64_t look_plan_slot(int look) { return -16 - int64_t(look); }

// The style a structure is planned with when drawn at k screen pixels per style
// unit: labels kept between 6 pixels and top, and with thin_floor strokes kept
// at least 0.7 pixels (wedges and gaps 1.5 pixels) wide.
Style screen_style(const Style& style, float k, float top, bool thin_floor);

// The plan of a structure drawn at k pixels per style unit, its graph's origin
// at the plan's origin, labels measured with the ladder of the style's family.
// A caller that keeps the graph unchanged between frames gives its depiction_key
// (graph_key) and has perceived its coordination (perceive_coordination) once.
const StructurePlan& screen_plan(AppState& app, int64_t slot, const MoleculeGraph& graph, const RingCache& rings,
                                 const Style& style, float k, float top, bool thin_floor, PlanOptions options,
                                 const uint64_t* graph_key = nullptr);

// Largest loaded face size of a ladder; the interface font's size for an empty one.
float ladder_top_size(const FaceLadder* ladder);

}  // namespace quorvane

// scale: screen pixels per graph unit; to_screen maps atom (x, y) to the screen
// (a scale and a shift). A graph with no live atom paints nothing.
void draw_graph_readonly(AppState& app, ImDrawList* list, const quorvane::MoleculeGraph& graph,
                         const quorvane::Style& style, float scale, const quorvane::GraphToScreen& to_screen,
                         int64_t slot);
// The same for a graph kept unchanged between frames with its ring record and
// depiction_key (the working structure's look parts): nothing of it is hashed.
void draw_kept_graph_readonly(AppState& app, ImDrawList* list, const quorvane::MoleculeGraph& graph,
                              const quorvane::RingCache& rings, uint64_t graph_key, const quorvane::Style& style,
                              float scale, const quorvane::GraphToScreen& to_screen, int64_t slot);
// A placed structure at the view of app; with selected, its frame too.
void draw_fragment_readonly(AppState& app, ImDrawList* list, ImVec2 origin, const quorvane::PlacedFragment& fragment,
                            bool selected);
