// The Shape tool: lines, boxes, ellipses, arcs and bracket pairs dragged out on
// the active sheet (a box or circle started on an atom is centred on it), and
// symbols dropped by a click.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/graphic_shapes.h"
#include "gui/canvas/picking.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/canvas/tool_previews.h"
#include "gui/tools/pointer_gestures.h"
#include "gui/tools/shape_tool.h"
#include "gui/tools/tool_frames.h"
#include "workspace/state/app_state.h"
#include "workspace/state/undo_history.h"

using namespace quorvane;

// The record comes back mutable even from a const AppState, so changes made through it last from
// frame to frame.
ShapeToolState& shape_tool(const AppState& app) { return app.tools.get<ShapeToolState>(); }

namespace {

// Centre and radius are in sheet units and mean something only when found is true.
struct Snap {
  bool found = false;
  VecPt centre;
  float radius = 0;
};

// The atom of the working structure, or else of another placed structure, within
// 9 px of the canvas-local point.
Snap atom_snap(AppState& app, ImVec2 p) {
  Snap s;
  const AtomBondPick h = pick_atom_or_bond(app, p.x, p.y, 9, 0);
  const MoleculeGraph& g = app.editor.graph;
  if (g.is_atom_live(h.atom)) {
    // Undoes the view: canvas position is zoom times sheet position plus pan, so pan is subtracted
    // and the rest divided by zoom. The floor keeps a zero zoom from dividing by zero. With
    // graph_scale 40 and zoom 2 the radius is 0.45 * 40 / 2 = 9.
    const float zoom = std::max(app.view.view_zoom, 1e-6f);
    const AtomRecord& a = g.atoms[size_t(h.atom)];
    s.found = true;
    s.centre = {(app.view.graph_scale * a.x + app.view.graph_offset.x - app.view.view_pan.x) / zoom,
                (app.view.graph_scale * a.y + app.view.graph_offset.y - app.view.view_pan.y) / zoom};
    s.radius = 0.45f * app.view.graph_scale / zoom;
    return s;
  }
  const Sheet* sheet = app.document.current_sheet();
  if (!sheet) return s;
  const float z = app.view.view_zoom;
  // Walks the list backwards, so the later object wins where two structures lie under the pointer.
  // The fragment being edited is passed over.
  for (auto it = sheet->objects.rbegin(); it != sheet->objects.rend(); ++it) {
    const PlacedFragment* f = it->as_fragment();
    if (!f || f->id == app.edited_fragment_id) continue;
    const AtomBondPick q = pick_in_placed_structure(f->graph, z * f->x + app.view.view_pan.x, z * f->y + app.view.view_pan.y,
                                                    z * f->scale, p.x, p.y, 9, 0);
    if (f->graph.is_atom_live(q.atom)) {
      const AtomRecord& a = f->graph.atoms[size_t(q.atom)];
      s.found = true;
      s.centre = {a.x * f->scale + f->x, a.y * f->scale + f->y};
      s.radius = 0.45f * f->scale;
      return s;
    }
  }
  return s;
}

// The mouse distance becomes the radius: centre (10, 10) and mouse (13, 14) give 5, so the box
// runs from (5, 5) to (15, 15). Below 0.6 the snap radius is used, so a plain click on an atom
// still gives a circle.
void centre_box(ShapeDrag& d, VecPt mouse) {
  float r = std::hypot(mouse.x - d.centre.x, mouse.y - d.centre.y);
  if (r < 0.6f) r = d.snap_radius;
  d.start = {d.centre.x - r, d.centre.y - r};
  d.end = {d.centre.x + r, d.centre.y + r};
}

// Grows the shorter side to match the longer and keeps each direction: start (0, 0) with end (-3,
// 5) becomes (-5, 5). A zero difference counts as positive.
void square_up(const ShapeDrag& d, VecPt& end) {
  const float dx = end.x - d.start.x, dy = end.y - d.start.y;
  const float side = std::max(std::fabs(dx), std::fabs(dy));
  end = {d.start.x + (dx < 0 ? -side : side), d.start.y + (dy < 0 ? -side : side)};
}

PlacedGraphic styled(const AppState& app, uint8_t kind) {
  PlacedGraphic g = app.drawing.shape_settings.style_template;
  g.kind = kind;
  return g;
}

// Both the preview and the commit build their graphics here, so what is drawn during the drag is
// what gets placed. The result holds two graphics for kinds 5 to 7 and one otherwise.
std::vector<PlacedGraphic> graphics_of_drag(const AppState& app, const ShapeDrag& d) {
  const uint8_t kind = app.drawing.shape_settings.kind;
  std::vector<PlacedGraphic> out;
  float x0 = std::min(d.start.x, d.end.x), x1 = std::max(d.start.x, d.end.x);
  float y0 = std::min(d.start.y, d.end.y), y1 = std::max(d.start.y, d.end.y);
  const float cx = 0.5f * (x0 + x1), cy = 0.5f * (y0 + y1);
  if (is_symbol_kind(kind)) {
    float a = 0.5f * std::max(x1 - x0, y1 - y0);
    // A click has almost no extent, so it gets a half-size of 1.6, a symbol 3.2 across centred on
    // the point.
    if (a < 0.6f) a = 1.6f;
    PlacedGraphic g = styled(app, kind);
    g.x = cx - a;
    g.y = cy - a;
    g.w = g.h = 2 * a;
    // Kind 12 is flat: zero height, placed on the centre line of the square.
    if (kind == 12) {
      g.h = 0;
      g.y = cy;
    }
    out.push_back(g);
  } else if (kind == 5 || kind == 6 || kind == 7) {
    // Each extent is widened to at least 5 about its centre: a drag from x 10 to 12 gives 8.5 to
    // 13.5.
    if (x1 - x0 < 5) x0 = cx - 2.5f, x1 = cx + 2.5f;
    if (y1 - y0 < 5) y0 = cy - 2.5f, y1 = cy + 2.5f;
    PlacedGraphic left = styled(app, kind), right = styled(app, kind);
    // The two strokes run in opposite directions, the left with negative height and the right with
    // positive, so direction tells the sides apart.
    left.x = x0, left.y = y1, left.w = 0, left.h = y0 - y1;
    right.x = x1, right.y = y0, right.w = 0, right.h = y1 - y0;
    out.push_back(left);
    out.push_back(right);
  } else if (kind == 4) {
    PlacedGraphic g = styled(app, kind);
    g.x = x0, g.y = y0, g.w = x1 - x0, g.h = y1 - y0;
    g.arcbox = true;
    g.sweep = app.drawing.shape_settings.arc_angle;
    out.push_back(g);
  } else {
    PlacedGraphic g = styled(app, kind);
    // Width and height stay signed here, which keeps the direction of the drag; the corners sorted
    // above would lose it.
    g.x = d.start.x, g.y = d.start.y;
    g.w = d.end.x - d.start.x, g.h = d.end.y - d.start.y;
    out.push_back(g);
  }
  return out;
}

void commit_shape(AppState& app, const ShapeDrag& d) {
  Sheet* sheet = app.document.current_sheet();
  if (!sheet) return;
  std::vector<PlacedGraphic> graphics = graphics_of_drag(app, d);
  if (graphics.empty()) return;
  const uint8_t kind = app.drawing.shape_settings.kind;
  const float bw = std::fabs(d.end.x - d.start.x), bh = std::fabs(d.end.y - d.start.y);
  if (!is_symbol_kind(kind)) {
    // Pairs are tested on the raw drag, since their graphics were already widened to 5 and would
    // never look too small. A shape is dropped only when both extents are under 0.6, so a flat
    // line passes.
    if (kind >= 5 && kind <= 7) {
      if (bw < 0.6f && bh < 0.6f) return;
    } else if (std::fabs(graphics.front().w) < 0.6f && std::fabs(graphics.front().h) < 0.6f) {
      return;
    }
  }
  // Comes after the rejections, so a stray click adds no undo step, and before the sheet changes.
  push_undo(app);
  // The two halves of a pair share a new group number; a lone graphic gets 0.
  const int32_t group = graphics.size() > 1 ? sheet->next_graphic_group() : 0;
  int32_t z = 0;
  for (const SheetObject& o : sheet->objects) z = std::max(z, o.z_order());
  int32_t first = -1;
  for (PlacedGraphic& g : graphics) {
    g.group = group;
    // z is the highest order on the sheet, or 0 if none is higher, so the new graphics go above
    // everything there, and a pair shares one level.
    g.z = z + 1;
    g.id = app.document.take_next_object_id();
    if (first < 0) first = g.id;
    sheet->objects.emplace_back(g);
  }
  ++app.sheet_change_counter;
  ++app.sheet_object_generation;
  app.selection.clear();
  app.selection.current_object = first;
}

}  // namespace

// The order of steps matters: a press starts the drag, the held button updates it, a release
// commits it, and only a drag still active is previewed.
bool shape_tool_frame(ToolContext& ctx) {
  AppState& app = *ctx.app;
  ShapeDrag& d = shape_tool(app).shape_drag;
  const uint8_t kind = app.drawing.shape_settings.kind;
  const VecPt sheet_pos{ctx.sheet_pos.x, ctx.sheet_pos.y};
  if (ctx.hovered && ctx.left_pressed) {
    if (is_symbol_kind(kind)) {
      const int id = object_at_screen_point(app, ctx.origin, ctx.local.x, ctx.local.y);
      Sheet* sheet = app.document.current_sheet();
      SheetObject* o = sheet ? sheet->object_by_id(id) : nullptr;
      // Pressing on an existing symbol selects it and hands the press to the Select tool instead
      // of stacking another symbol on top.
      if (const PlacedGraphic* g = o ? o->as_graphic() : nullptr; g && is_symbol_kind(g->kind)) {
        app.selection.clear();
        app.selection.current_object = id;
        app.current_tool = TOOL_SELECT;
        app.object_press = {id, {ctx.local.x, ctx.local.y}, false, true};
        return true;
      }
    }
    d = ShapeDrag{};
    d.active = true;
    d.start = d.end = sheet_pos;
    if (kind == 1 || kind == 2) {
      const Snap s = atom_snap(app, ctx.local);
      if (s.found) {
        d.centred = true;
        d.centre = s.centre;
        d.snap_radius = s.radius;
        centre_box(d, sheet_pos);
      }
    }
  }
  if (!d.active && ctx.hovered && ctx.draw_list && (kind == 1 || kind == 2)) {
    const Snap s = atom_snap(app, ctx.local);
    if (s.found)
      ctx.draw_list->AddCircle(sheet_to_screen(app, ctx.origin, s.centre.x, s.centre.y), s.radius * app.view.view_zoom,
                               IM_COL32(74, 144, 217, 200), 0, 1.5f);
  }
  if (d.active && ctx.left_down) {
    d.end = sheet_pos;
    // A centred drag ignores Shift and the square setting, as its box is square already.
    if (d.centred) {
      centre_box(d, sheet_pos);
    } else if (ctx.shift) {
      if (kind == 0) {
        const float dx = d.end.x - d.start.x, dy = d.end.y - d.start.y, len = std::hypot(dx, dy);
        if (len >= 0.0001f) {
          // The step is 15 degrees in radians. Length is kept: an offset of (10, 4) lies at about
          // 21.8 degrees, rounds to 15 and ends near (10.4, 2.8).
          const float step = 0.2617994f;
          const float t = std::round(std::atan2(dy, dx) / step) * step;
          d.end = {d.start.x + len * std::cos(t), d.start.y + len * std::sin(t)};
        }
      } else {
        square_up(d, d.end);
      }
    } else if (app.drawing.shape_settings.square && kind != 0) {
      square_up(d, d.end);
    }
  }
  if (d.active && ctx.released) {
    // The drag is copied and ended first, so the preview below is not drawn over the placed shape.
    const ShapeDrag done = d;
    d.active = false;
    commit_shape(app, done);
  }
  if (d.active && ctx.draw_list)
    for (PlacedGraphic g : graphics_of_drag(app, d)) {
      // Only the loop's copy is recoloured; the placed graphic keeps the template's style.
      g.color = 0x4A90D9;
      draw_graphic_on_canvas(app, ctx.origin, g);
    }
  // Drops an unfinished drag without adding anything to the sheet.
  if (ctx.hovered && ctx.right_pressed) {
    d.active = false;
    app.current_tool = TOOL_SELECT;
  }
  return true;
}
