/*
 * Paints the overlays of the drawing tools, and placed graphics, onto ImGui draw lists, keeping no
 * state between calls. Ring previews and handles issue draw-list calls directly, while arrows and
 * graphics go through a DrawListPainter made for the call. Ring atoms are placed with graph_scale
 * and graph_offset, graphics with view_zoom and view_pan. Later shapes cover earlier ones, so
 * drawing order matters.
 */
#include "gui/canvas/tool_previews.h"

#include <algorithm>
#include <cmath>

#include "depict/arrows.h"
#include "depict/graphics.h"
#include "gui/canvas/draw_list_painter.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/canvas/arrow_handles.h"
#include "depict/arrow_presets.h"
#include "workspace/sheets/arrow_drop.h"
#include "workspace/state/app_state.h"

using namespace quorvane;

namespace {

constexpr ImU32 kHandleFill = 0xF0FFFFFF;
constexpr ImU32 kHandleRing = 0xFFD9904A;

// Exchanges the lowest and third bytes and keeps green and alpha: 0xFFD9904A becomes 0xFF4A90D9.
// Arrow colours pass through it once on their way to the painter.
uint32_t swap_rb(ImU32 c) { return (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16); }

void round_handle(ImDrawList* list, ImVec2 p, float r) {
  list->AddCircleFilled(p, r, kHandleFill, 16);
  list->AddCircle(p, r, kHandleRing, 16, 1.6f);
}

}  // namespace

void draw_ring_preview(AppState& app, ImVec2 origin, const RingPlan& plan) {
  ImDrawList* list = ImGui::GetWindowDrawList();
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  if (!plan.ok) {
    list->AddText(ImVec2(mouse.x + 14, mouse.y + 10), 0xFF1E1EC8, plan.error.c_str());
    return;
  }
  const MoleculeGraph& g = app.editor.graph;
  const float s = app.view.graph_scale;
  auto map = [&](float x, float y) {
    return ImVec2(s * x + origin.x + app.view.graph_offset.x, s * y + origin.y + app.view.graph_offset.y);
  };
  auto atom_point = [&](int a) { return map(g.atoms[size_t(a)].x, g.atoms[size_t(a)].y); };
  std::vector<ImVec2> q;
  for (const VecPt& p : plan.points) q.push_back(map(p.x, p.y));
  const ImU32 grey = 0x963C3C3C;
  const float w = app.editor.style.bond_width;
  // The outline runs atom1, points, atom2, so the points must be ordered from the atom1 end or the
  // lines cross. Four points add 1 + 3 + 1 = 5 lines, the bond being the sixth side. A bond that
  // is no longer live falls through to the free-standing ring below.
  if (plan.anchor_kind == 2 && g.is_bond_live(plan.anchor_bond)) {
    const BondRecord& b = g.bonds[size_t(plan.anchor_bond)];
    const ImVec2 a1 = atom_point(b.atom1), a2 = atom_point(b.atom2);
    list->AddLine(a1, a2, 0x3CD9904A, 10);
    list->AddLine(a1, a2, 0xDCD9904A, 3);
    if (!q.empty()) {
      list->AddLine(a1, q.front(), grey, w);
      for (size_t i = 0; i + 1 < q.size(); ++i) list->AddLine(q[i], q[i + 1], grey, w);
      list->AddLine(q.back(), a2, grey, w);
    }
  } else if (plan.anchor_kind == 1 && g.is_atom_live(plan.anchor_atom)) {
    const ImVec2 a = atom_point(plan.anchor_atom);
    list->AddCircle(a, 18, 0xDCD9904A, 20, 2.5f);
    if (!q.empty()) {
      list->AddLine(a, q.front(), grey, w);
      for (size_t i = 0; i + 1 < q.size(); ++i) list->AddLine(q[i], q[i + 1], grey, w);
      list->AddLine(q.back(), a, grey, w);
    }
  } else {
    // The modulo joins the last point to the first; with no points the loop body never divides by
    // zero.
    for (size_t i = 0; i < q.size(); ++i) list->AddLine(q[i], q[(i + 1) % q.size()], grey, w);
  }
  for (const ImVec2& p : q) list->AddCircleFilled(p, 2.5f, grey, 12);
  if (plan.aromatic && !q.empty()) {
    ImVec2 c(0, 0);
    for (const ImVec2& p : q) c = ImVec2(c.x + p.x, c.y + p.y);
    c = ImVec2(c.x / float(q.size()), c.y / float(q.size()));
    list->AddCircle(c, 0.22f * s, grey, 24, 1.2f);
  }
}

void draw_arrow_preview(ImDrawList* list, ImVec2 centre, float scale, int preset, int kind, float width,
                        ImU32 colour) {
  const PlacedArrow a = make_default_arrow(preset, kind, 0, 0, width, 1);
  const ViewTransform t{scale, centre.x, centre.y};
  const std::vector<VecPt> path = arrow_path_points(a, t);
  // Width 1 at scale 10 gives about 2.1 px; thinner results are raised to 1 px to stay visible.
  const float w = std::max(std::max(width, 0.05f) * 0.21166667f * scale, 1.0f);
  DrawListPainter painter(list);
  draw_arrow_object(painter, path, uint8_t(kind), w, swap_rb(colour));
  draw_arrow_tails(painter, a, t, w, swap_rb(colour));
}

// Points and width are already in pixels, hence no view transform and no lower limit on width.
void draw_arrow_path(ImDrawList* list, const std::vector<ImVec2>& points, int kind, float width, ImU32 colour) {
  std::vector<VecPt> path;
  path.reserve(points.size());
  for (const ImVec2& p : points) path.push_back({p.x, p.y});
  DrawListPainter painter(list);
  draw_arrow_object(painter, path, uint8_t(kind), width, swap_rb(colour));
}

ImVec2 rotation_knob_anchor(ImVec2 top_left, float right_x) {
  // Screen y grows downwards, so this lies 26 px above the edge; the knob's stem stops 4 px short
  // of it.
  return ImVec2(0.5f * (top_left.x + right_x), top_left.y - 26);
}

void draw_rotation_knob(ImDrawList* list, ImVec2 c, ImU32 k) {
  list->AddLine(ImVec2(c.x, c.y + 9.5f), ImVec2(c.x, c.y + 22), 0xAA787878, 1.2f);
  list->AddCircleFilled(c, 9.5f, 0xEBFFFFFF, 20);
  list->AddCircle(c, 9.5f, k, 20, 1.6f);
  auto polar = [&](float a, float r) { return ImVec2(c.x + r * std::cos(a), c.y + r * std::sin(a)); };
  // Twelve chords of 0.4 rad run clockwise from -0.4 to 4.4, leaving a gap of about 85 degrees.
  // The arrowhead's tip sits at 4.4, so a change of count or step must move the triangle too.
  for (int i = 0; i < 12; ++i) {
    const float a0 = -0.4f + 0.4f * float(i);
    list->AddLine(polar(a0, 5.5f), polar(a0 + 0.4f, 5.5f), k, 1.5f);
  }
  list->AddTriangleFilled(polar(4.4f, 5.5f), polar(3.95f, 8), polar(3.85f, 3), k);
}

void draw_arrow_handles(AppState& app, ImVec2 origin, const PlacedArrow& a) {
  ImDrawList* list = ImGui::GetWindowDrawList();
  ImVec2 start, end, middle, side;
  arrow_handle_points(app, origin, a, start, end, middle, side);
  list->AddLine(middle, side, 0x8CD9904A, 1);
  // Coordinates are flat x, y pairs, so eight numbers are the fewest that count as a spline. A
  // spline without nodes gets no end handles; one with nodes gets ends but no middle.
  const bool spline = a.spline.size() / 2 >= 4;
  if (!spline || !a.nodes.empty()) {
    round_handle(list, start, 5);
    round_handle(list, end, 5);
    if (!spline) round_handle(list, middle, 4);
  }
  for (size_t i = 0; i + 1 < a.tails.size(); i += 2)
    round_handle(list, sheet_to_screen(app, origin, a.tails[i], a.tails[i + 1]), 5);
  for (size_t i = 0; i + 1 < a.nodes.size(); i += 2) {
    const ImVec2 p = sheet_to_screen(app, origin, a.nodes[i], a.nodes[i + 1]);
    const ImVec2 d[4] = {ImVec2(p.x, p.y - 4.5f), ImVec2(p.x + 4.5f, p.y), ImVec2(p.x, p.y + 4.5f),
                         ImVec2(p.x - 4.5f, p.y)};
    list->AddConvexPolyFilled(d, 4, kHandleFill);
    list->AddPolyline(d, 4, kHandleRing, ImDrawFlags_Closed, 1.6f);
  }
  draw_rotation_knob(list, arrow_rotation_handle(app, origin, a), 0xDC787878);
  list->AddRectFilled(ImVec2(side.x - 4.5f, side.y - 4.5f), ImVec2(side.x + 4.5f, side.y + 4.5f), kHandleFill, 1.5f);
  list->AddRect(ImVec2(side.x - 4.5f, side.y - 4.5f), ImVec2(side.x + 4.5f, side.y + 4.5f), kHandleRing, 1.5f, 0,
                1.6f);
}

void draw_graphic_on_canvas(AppState& app, ImVec2 origin, const PlacedGraphic& graphic) {
  ViewTransform t;
  // A zoom of zero would collapse the graphic and a negative one mirror it, so both become 1.
  t.scale = app.view.view_zoom > 0 ? app.view.view_zoom : 1.0f;
  t.dx = origin.x + app.view.view_pan.x;
  t.dy = origin.y + app.view.view_pan.y;
  DrawListPainter painter(ImGui::GetWindowDrawList());
  draw_graphic_object(painter, graphic, t);
}
