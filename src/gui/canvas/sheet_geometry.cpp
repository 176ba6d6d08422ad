/*
 * Maps the active sheet's objects to the canvas and back: hit tests, screen rectangles, moves by
 * pixels and outline quads. Sheet positions are scaled by view_zoom and shifted by view_pan. A hit
 * test first refreshes the object index, asks it for nearby ids and then measures each candidate
 * in canvas pixels. Staleness is judged with sheet_object_generation, so code that changes an
 * object must raise that counter, as the move here does.
 */
#include "gui/canvas/sheet_geometry.h"

#include <algorithm>
#include <cmath>

#include "gui/canvas/text_display.h"
#include "workspace/state/app_state.h"

using namespace quorvane;

namespace {

// Projects the point on the segment and clamps to its ends: for (0, 0) to (10, 0) and the point
// (13, 4), t is 1.3, becomes 1, and the distance is 5. A segment too short to divide by counts as
// its first end.
float point_segment_distance(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float l2 = dx * dx + dy * dy;
  if (l2 <= 1e-6f) return std::hypot(px - ax, py - ay);
  const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0f, 1.0f);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

bool in_box(float x, float y, ImVec2 a, ImVec2 b) {
  return x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x) && y >= std::min(a.y, b.y) && y <= std::max(a.y, b.y);
}

// Canvas-local point of a sheet point.
ImVec2 canvas_point(const AppState& app, float x, float y) {
  return ImVec2(app.view.view_pan.x + app.view.view_zoom * x, app.view.view_pan.y + app.view.view_zoom * y);
}

}  // namespace

void refresh_sheet_object_index(AppState& app) {
  SheetObjectGrid& index = app.sheet_object_index;
  const Sheet* sheet = app.document.current_sheet();
  if (!sheet) {
    index = SheetObjectGrid{};
    return;
  }
  if (index.is_stale(*sheet, app.sheet_object_generation))
    index.rebuild(*sheet, &app.editor.graph, app.edited_fragment_id, app.sheet_object_generation, app.text_measurer);
}

// Half the larger side, with 1.6 standing in for symbols of almost no size: 4 by 2 gives 2, while
// 0.4 by 0.4 gives 0.2 and so 1.6.
float symbol_half_size(const PlacedGraphic& g) {
  const float m = std::max(std::fabs(g.w), std::fabs(g.h)) / 2;
  return m > 0.3f ? m : 1.6f;
}

// Works in canvas-local pixels, so the origin is not needed. Transformed graphics and kind 4 are
// tested along their real outline, unfilled shapes along their strokes, and the rest by a box.
bool graphic_hit_test(AppState& app, ImVec2 /*origin*/, const PlacedGraphic& g, float px, float py) {
  const float z = app.view.view_zoom;
  float s = z * std::max(g.stroke, 0.05f) * 0.21166667f * 0.5f;
  if (g.gflags & 2) s *= 2;
  // Half the stroke on screen plus 6 px of reach: a stroke of 2 at zoom 10 gives s of about 2.1
  // and T of about 8.1, or 10.2 when flag 2 doubles s.
  const float T = s + 6;
  const bool filled = (g.kind == 1 || g.kind == 2) && (g.gflags & (0x08 | 0x10 | 0x80));
  const bool area = g.kind == 3 || (g.kind >= 8 && g.kind <= 26) || filled;
  if (g.is_transformed() || g.kind == 4) {
    std::vector<VecPt> outline;
    bool closed = false;
    g.outline_on_sheet(outline, closed);
    if (outline.size() < 2) return false;
    std::vector<ImVec2> pts;
    pts.reserve(outline.size());
    for (VecPt p : outline) pts.push_back(canvas_point(app, p.x, p.y));
    const size_t n = pts.size();
    const size_t edges = closed ? n : n - 1;
    for (size_t i = 0; i < edges; ++i) {
      const ImVec2 a = pts[i], b = pts[(i + 1) % n];
      if (point_segment_distance(px, py, a.x, a.y, b.x, b.y) <= T) return true;
    }
    if (closed && filled) {
      // Even-odd test: each edge that crosses the horizontal line through the point, to its right,
      // flips the result, so an odd number of crossings means inside. Points near an edge were
      // already accepted above.
      bool in = false;
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const ImVec2 a = pts[i], b = pts[j];
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y + 1e-12f) + a.x) in = !in;
      }
      return in;
    }
    return false;
  }
  const ImVec2 a = canvas_point(app, g.x, g.y), b = canvas_point(app, g.x + g.w, g.y + g.h);
  const ImVec2 lo(std::min(a.x, b.x), std::min(a.y, b.y)), hi(std::max(a.x, b.x), std::max(a.y, b.y));
  if (!area && g.rot == 0) {
    switch (g.kind) {
      // Uses a and b rather than lo and hi, which would lose the slope of a line drawn from lower
      // left to upper right.
      case 0: return point_segment_distance(px, py, a.x, a.y, b.x, b.y) <= T;
      case 1: {
        const float d = std::min({point_segment_distance(px, py, lo.x, lo.y, hi.x, lo.y),
                                  point_segment_distance(px, py, hi.x, lo.y, hi.x, hi.y),
                                  point_segment_distance(px, py, hi.x, hi.y, lo.x, hi.y),
                                  point_segment_distance(px, py, lo.x, hi.y, lo.x, lo.y)});
        return d <= T;
      }
      case 2: {
        const float ea = (hi.x - lo.x) / 2, eb = (hi.y - lo.y) / 2;
        if (ea >= 1 && eb >= 1) {
          const float cx = (lo.x + hi.x) / 2, cy = (lo.y + hi.y) / 2;
          // r is 1 on the ellipse. Scaling its error by the smaller half axis gives at most the
          // true distance: with half axes 50 and 20, a point 5 px beyond the long end has r of 1.1
          // and counts as 2 px away.
          const float r = std::sqrt(((px - cx) / ea) * ((px - cx) / ea) + ((py - cy) / eb) * ((py - cy) / eb));
          return std::fabs(r - 1) * std::min(ea, eb) <= T;
        }
        return point_segment_distance(px, py, lo.x, lo.y, hi.x, hi.y) <= T;
      }
      default: {
        const float L = std::hypot(g.w, g.h);
        // Extra reach in sheet units beside the straight line from a to b. At a length of 40, kind
        // 6 gets 1.8 and kind 7 gets 2.8; at 100, kind 6 stops at 4 while kind 7 reaches 7.
        float allowance = 1.2f;
        if (g.kind == 6) allowance = std::min(std::max(0.045f * L, 1.2f), 4.0f);
        if (g.kind == 7) allowance = std::max(0.07f * L, 1.2f);
        return point_segment_distance(px, py, a.x, a.y, b.x, b.y) <= allowance * z + T;
      }
    }
  }
  if (is_symbol_kind(g.kind)) {
    const float cx = (lo.x + hi.x) / 2, cy = (lo.y + hi.y) / 2, r = symbol_half_size(g) * z + 6;
    return std::fabs(px - cx) <= r && std::fabs(py - cy) <= r;
  }
  return px >= lo.x - 5 && px <= hi.x + 5 && py >= lo.y - 5 && py <= hi.y + 5;
}

int object_at_screen_point(AppState& app, ImVec2 origin, float lx, float ly) {
  Sheet* sheet = app.document.current_sheet();
  if (!sheet) return -1;
  refresh_sheet_object_index(app);
  const float z = app.view.view_zoom;
  const float zs = std::max(z, 1e-6f);
  std::vector<int32_t> ids;
  // The search radius matches the 14 px atom reach below, turned into sheet units: 7 at zoom 2.
  app.sheet_object_index.query_radius((lx - app.view.view_pan.x) / zs, (ly - app.view.view_pan.y) / zs, z > 0 ? 14 / z : 14,
                                      ids);
  // Graphics, images and figures are kept here as a fallback, the first one found winning. A
  // structure, text or table returns at once and so takes precedence even over a graphic met
  // earlier.
  int hit = -1;
  for (int32_t id : ids) {
    if (id == app.edited_fragment_id) continue;
    const SheetObject* o = app.sheet_object_index.object_of(*sheet, id);
    if (!o) continue;
    switch (o->kind()) {
      case SheetObject::FRAGMENT: {
        const PlacedFragment& f = o->get<PlacedFragment>();
        auto sp = [&](int a) {
          const AtomRecord& r = f.graph.atoms[size_t(a)];
          return canvas_point(app, f.x + f.scale * r.x, f.y + f.scale * r.y);
        };
        for (int32_t a : f.graph.atom_slots()) {
          const ImVec2 p = sp(a);
          if (std::hypot(p.x - lx, p.y - ly) < 14) return id;
        }
        for (int32_t b : f.graph.bond_slots()) {
          const BondRecord& r = f.graph.bonds[size_t(b)];
          const ImVec2 p = sp(r.atom1), q = sp(r.atom2);
          const float dx = q.x - p.x, dy = q.y - p.y;
          // Written as a negated test so that NaN lengths are skipped along with bonds shorter
          // than 0.1 px.
          if (!(dx * dx + dy * dy >= 0.01f)) continue;
          if (point_segment_distance(lx, ly, p.x, p.y, q.x, q.y) < 8) return id;
        }
        break;
      }
      case SheetObject::TEXT: {
        ImVec2 a, b;
        // A zero origin gives the rectangle in canvas-local points, the space of lx and ly.
        text_object_screen_rect(app, ImVec2(0, 0), o->get<PlacedText>(), a, b);
        if (lx >= a.x - 4 && lx <= b.x + 4 && ly >= a.y - 4 && ly <= b.y + 4) return id;
        break;
      }
      case SheetObject::GRAPHIC:
        if (hit <= 0 && graphic_hit_test(app, origin, o->get<PlacedGraphic>(), lx, ly)) hit = id;
        break;
      case SheetObject::IMAGE: {
        const PlacedImage& i = o->get<PlacedImage>();
        if (hit <= 0 && in_box(lx, ly, canvas_point(app, i.x, i.y), canvas_point(app, i.x + i.w, i.y + i.h))) hit = id;
        break;
      }
      case SheetObject::FIGURE: {
        const PlacedFigure& f = o->get<PlacedFigure>();
        if (hit <= 0 && in_box(lx, ly, canvas_point(app, f.x, f.y), canvas_point(app, f.x + f.w, f.y + f.h))) hit = id;
        break;
      }
      case SheetObject::STOICH_TABLE: {
        const PlacedStoichTable& t = o->get<PlacedStoichTable>();
        if (in_box(lx, ly, canvas_point(app, t.x, t.y), canvas_point(app, t.x + t.w, t.y + t.h))) return id;
        break;
      }
      default: break;
    }
  }
  return hit;
}

bool sheet_object_screen_rect(AppState& app, ImVec2 origin, int id, ImVec2& min, ImVec2& max) {
  const Sheet* sheet = app.document.current_sheet();
  const SheetObject* o = sheet ? sheet->object_by_id(id) : nullptr;
  if (!o) return false;
  auto box = [&](float x, float y, float w, float h) {
    const ImVec2 a = sheet_to_screen(app, origin, x, y), b = sheet_to_screen(app, origin, x + w, y + h);
    min = ImVec2(std::min(a.x, b.x), std::min(a.y, b.y));
    max = ImVec2(std::max(a.x, b.x), std::max(a.y, b.y));
    return true;
  };
  switch (o->kind()) {
    case SheetObject::FRAGMENT: {
      const PlacedFragment& f = o->get<PlacedFragment>();
      if (f.graph.live_atom_count <= 0) return false;
      ImVec2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
      for (int32_t a : f.graph.atom_slots()) {
        const AtomRecord& r = f.graph.atoms[size_t(a)];
        const ImVec2 p = sheet_to_screen(app, origin, f.x + f.scale * r.x, f.y + f.scale * r.y);
        lo = ImVec2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = ImVec2(std::max(hi.x, p.x), std::max(hi.y, p.y));
      }
      min = lo;
      max = hi;
      return true;
    }
    case SheetObject::TEXT: text_object_screen_rect(app, origin, o->get<PlacedText>(), min, max); return true;
    case SheetObject::GRAPHIC: {
      const PlacedGraphic& g = o->get<PlacedGraphic>();
      return box(g.x, g.y, g.w, g.h);
    }
    case SheetObject::STOICH_TABLE: {
      const PlacedStoichTable& t = o->get<PlacedStoichTable>();
      return box(t.x, t.y, t.w, t.h);
    }
    default: return false;
  }
}

bool sheet_object_screen_rect_padded(AppState& app, ImVec2 origin, int id, ImVec2& min, ImVec2& max) {
  if (!sheet_object_screen_rect(app, origin, id, min, max)) return false;
  const SheetObject* o = app.document.current_sheet()->object_by_id(id);
  const float p = o->kind() == SheetObject::FRAGMENT ? 10.0f : o->kind() == SheetObject::TEXT ? 3.0f : 6.0f;
  min = ImVec2(min.x - p, min.y - p);
  max = ImVec2(max.x + p, max.y + p);
  return true;
}

void move_sheet_object_by_screen_delta(AppState& app, int id, float dx, float dy) {
  // Also turns away a NaN zoom. The delta is divided by the zoom, so 30 px at zoom 3 moves the
  // object by 10.
  if (!(app.view.view_zoom > 0)) return;
  Sheet* sheet = app.document.current_sheet();
  SheetObject* o = sheet ? sheet->object_by_id(id) : nullptr;
  if (!o) return;
  translate_sheet_object(*o, dx / app.view.view_zoom, dy / app.view.view_zoom);
  ++app.sheet_object_generation;
}

void graphic_outline_quad(const AppState& app, const PlacedGraphic& g, float margin_px, SheetQuad& out) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!g.outline_bounds(x0, y0, x1, y1)) x0 = y0 = x1 = y1 = 0;
  const Mat2 m = g.linear_map();
  // The margin is converted to sheet units and divided by how much the linear map stretches each
  // axis, so it comes out even on screen: 6 px at zoom 3 is 2, a stretch of 2 along x makes mx 1,
  // and the map brings it back to 2. The 0.2 floor keeps a nearly collapsed axis from blowing it
  // up.
  const float mm = margin_px / std::max(app.view.view_zoom, 0.0001f);
  const float mx = mm / std::max(std::hypot(m.m00, m.m10), 0.2f);
  const float my = mm / std::max(std::hypot(m.m01, m.m11), 0.2f);
  x0 -= mx, x1 += mx, y0 -= my, y1 += my;
  const VecPt c = g.centre();
  const VecPt corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  for (int i = 0; i < 4; ++i)
    out[size_t(i)] = {m.m00 * corners[i].x + m.m01 * corners[i].y + c.x, m.m10 * corners[i].x + m.m11 * corners[i].y + c.y};
}
