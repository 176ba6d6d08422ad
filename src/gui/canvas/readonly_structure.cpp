/*
 * Paints structures that are shown but not edited, using drawing plans held in the app's plan
 * cache. The public draw functions all end in paint_readonly, which either projects a 3D model or
 * asks screen_plan for a plan, paints it and adds the query annotations. screen_plan adjusts the
 * style to the zoom with screen_style and ties the plan to the loaded fonts. The scale given to
 * the draw functions must match their to_screen map, because strokes and labels are sized from one
 * and positioned with the other.
 */
#include "gui/canvas/readonly_structure.h"

#include <algorithm>
#include <cmath>

#include "app/font_registry.h"
#include "chem/ring_cache.h"
#include "core/checksums.h"
#include "depict/plan_cache.h"
#include "export/model3d_scene.h"
#include "app/label_glyph_ink.h"
#include "gui/canvas/query_annotations.h"
#include "gui/canvas/rich_label.h"
#include "workspace/sheets/structure_upkeep.h"
#include "layout2d/coordination.h"
#include "workspace/state/app_state.h"

using namespace quorvane;

namespace quorvane {

float ladder_top_size(const FaceLadder* ladder) {
  // An empty ladder draws with the interface font (FaceLadder::nearest_face), so it
  // caps sizes at that font's size rather than at 0, which would hide every label.
  if (!ladder || ladder->empty()) return ImGui::GetCurrentContext() ? ImGui::GetFontSize() : 0.0f;
  float top = 0;
  for (int i = 0; i < ladder->count && i < FaceLadder::kMaxFaces; ++i) top = std::max(top, ladder->sizes[i]);
  return top;
}

// The upper limit is applied last, so a top below 6 pixels wins over the lower limit. For example
// k = 0.5 with font_size 10 gives 5 pixels, which is raised to 6 and stored as font_size 12.
Style screen_style(const Style& style, float k, float top, bool thin_floor) {
  Style s = style;
  // Far out or far in the view's own limits hold; a field changes only where a
  // limit is reached, so a plan outlives zooming within them.
  if (!(k >= 1e-4f && k <= 1e4f)) return s;
  auto at_least = [k](float& v, float px) {
    if (k * v < px) v = px / k;
  };
  const float label = std::min(top, std::max(k * s.font_size, 6.0f));
  // Without this test the round trip through k could change the last bits of font_size at each
  // zoom step, and the style would differ for no visible reason.
  if (label != k * s.font_size) s.font_size = label / k;
  if (thin_floor) {
    at_least(s.bond_width, 0.7f);
    at_least(s.wedge_width, 1.5f);
    at_least(s.inner_bond_gap, 1.5f);
    at_least(s.triple_bond_gap, 1.5f);
  }
  return s;
}

const StructurePlan& screen_plan(AppState& app, int64_t slot, const MoleculeGraph& graph, const RingCache& rings,
                                 const Style& style, float k, float top, bool thin_floor, PlanOptions options,
                                 const uint64_t* graph_key) {
  const int family = font_family_index(style.font_family);
  const FaceLadder* ladder = label_face_for_family(family);
  // Labels are measured with the face picked for their size, so the plan's label extents depend on
  // the ladder as well as on the style.
  const TextMeasure measure = [ladder](const std::string& text, float size) {
    const ImVec2 s = face_text_size(ladder_face(ladder, size), size, text.c_str());
    return VecPt{s.x, s.y};
  };
  LabelGlyphInkSource source;
  source.rich_labels = options.chemical_text;
  source.ladder = ladder;
  source.family = family;
  // The fingerprint takes in the addresses and sizes of the faces. When the ladder or the
  // interface font changes it differs, so a plan measured with other faces is not taken for a
  // current one.
  Fnv1a64 fonts;
  fonts.word(uint64_t(reinterpret_cast<uintptr_t>(ladder)));
  fonts.word(uint64_t(reinterpret_cast<uintptr_t>(ImGui::GetCurrentContext() ? ImGui::GetFont() : nullptr)));
  if (ladder)
    for (int i = 0; i < ladder->count && i < FaceLadder::kMaxFaces; ++i) {
      fonts.word(uint64_t(reinterpret_cast<uintptr_t>(ladder->faces[i])));
      fonts.f32(ladder->sizes[i]);
    }
  // paint_readonly relies on this: it places the plan by mapping graph point (0, 0) to the screen.
  // options is passed by value, so the caller's copy stays as it was.
  options.graph_origin = true;
  // The hapto groups come from the coordination record, a cache kept inside the graph.
  if (!graph_key) perceive_coordination(const_cast<MoleculeGraph&>(graph));
  return cached_structure_plan(app.caches.plan_cache, slot, graph, rings, screen_style(style, k, top, thin_floor), measure,
                               make_label_glyph_ink(source), options, fonts.value, graph_key);
}

}  // namespace quorvane

namespace {

void paint_readonly(AppState& app, ImDrawList* list, const MoleculeGraph& graph, const RingCache* rings,
                    const uint64_t* graph_key, const Style& style, float scale, const GraphToScreen& to_screen,
                    int64_t slot) {
  if (!list || graph.live_atom_count <= 0) return;
  // A 3D depiction is projected straight into a scene and returns here, so it uses neither the
  // plan cache nor the query annotations.
  if (style.depiction != 0) {
    VectorScene scene;
    const auto project = [&to_screen](float x, float y) {
      const ImVec2 p = to_screen(x, y);
      return VecPt{p.x, p.y};
    };
    if (draw_3d_model(scene, graph, style.depiction, project, scale, true))
      paint_scene_items(list, scene.items, 1, ImVec2(0, 0));
    return;
  }
  const FaceLadder* ladder = label_face_for_family(font_family_index(style.font_family));
  // scale is pixels per graph unit, and one graph unit stands for bond_length style units: scale
  // 40 with bond_length 20 gives k = 2. The floor of 1 prevents a division by zero.
  const float k = scale / std::max(style.bond_length, 1.0f);
  // During a sheet export the label size is in effect not capped by the largest loaded face.
  const float top = app.export_frame.sheet_export_state == kSheetExportFrame ? 1e6f : ladder_top_size(ladder);
  PlanOptions options;
  options.chemical_text = app.interpret_text_chemically;
  const StructurePlan& plan = screen_plan(app, slot, graph, rings ? *rings : placed_ring_cache(app, graph), style, k,
                                          top, true, options, graph_key);
  PlanView view;
  // The plan has its own scale, which need not be the current zoom, so painting converts from plan
  // units to pixels here.
  view.k = scale / std::max(plan.map.scale, 1e-6f);
  view.offset = to_screen(0, 0);
  view.ladder = ladder;
  paint_plan(list, plan, view, 0, plan.shapes.size());
  // An R-group member placed beside the core shows its "R1 =" and attachment marks
  // whichever structure is being edited.
  draw_query_annotations(list, graph, to_screen, scale, IM_COL32(0x1A, 0x1A, 0x1A, 0xFF), app.settings.ap_mark_style);
}

}  // namespace

void draw_graph_readonly(AppState& app, ImDrawList* list, const MoleculeGraph& graph, const Style& style, float scale,
                         const GraphToScreen& to_screen, int64_t slot) {
  // The two null arguments mean that the ring record is looked up and the coordination perceived
  // on each call.
  paint_readonly(app, list, graph, nullptr, nullptr, style, scale, to_screen, slot);
}

void draw_kept_graph_readonly(AppState& app, ImDrawList* list, const MoleculeGraph& graph, const RingCache& rings,
                              uint64_t graph_key, const Style& style, float scale, const GraphToScreen& to_screen,
                              int64_t slot) {
  paint_readonly(app, list, graph, &rings, &graph_key, style, scale, to_screen, slot);
}

void draw_fragment_readonly(AppState& app, ImDrawList* list, ImVec2 origin, const PlacedFragment& f, bool selected) {
  if (f.graph.live_atom_count <= 0) return;
  const float zoom = app.view.view_zoom;
  const float s = f.scale;
  const ImVec2 o(origin.x + app.view.view_pan.x, origin.y + app.view.view_pan.y);
  // Takes a graph point to sheet position, then to the screen. With s = 20, f.x = 10, zoom = 2 and
  // o.x = 100, x = 1 lands at (20 + 10) * 2 + 100 = 160. One graph unit is thus zoom * s pixels,
  // the scale passed on below.
  const GraphToScreen map = [&](float x, float y) {
    return ImVec2((s * x + f.x) * zoom + o.x, (s * y + f.y) * zoom + o.y);
  };
  draw_graph_readonly(app, list, f.graph, f.style, zoom * s, map, f.id);
  if (!selected) return;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int32_t a : f.graph.atom_slots()) {
    if (f.graph.atom_hidden_by_contraction(a)) continue;
    const ImVec2 p = map(f.graph.atoms[size_t(a)].x, f.graph.atoms[size_t(a)].y);
    // One infinite coordinate would stretch the frame without limit.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // False when no atom contributed, because the start values are still inverted.
  if (x0 <= x1)
    list->AddRect(ImVec2(x0 - 10, y0 - 10), ImVec2(x1 + 10, y1 + 10), IM_COL32(0x4A, 0x90, 0xD9, 0xE1), 4, 0, 1.4f);
}
