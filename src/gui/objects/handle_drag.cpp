/*
 * Turns pointer movement on a selection handle into new geometry for placed objects, a single
 * graphic or the atoms being edited. begin_handle_drag stores the handle code and a snapshot of
 * the starting geometry, drag_handle works out the result for each pointer position, and
 * end_object_drag clears both. Positions and sizes are computed from the snapshot and not from the
 * previous step, so errors do not build up during a drag. Codes from kArcStart upwards reshape one
 * graphic; the lower ones set strokes, a text's wrap width or the selection box. A failed begin
 * leaves the code at 0, which drag_handle ignores.
 */
#include "gui/objects/handle_drag.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "core/graphic_shapes.h"
#include "gui/canvas/selection_box.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/canvas/text_display.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/placement.h"
#include "workspace/state/undo_history.h"

using namespace quorvane;

namespace {

constexpr float kSnapStep = 0.2617994f;  // 15 degrees
constexpr float kTurn = 6.2831855f;
constexpr float kMinSweep = 0.08726647f;  // 5 degrees
// Three quarters of a turn, used for an arc whose stored sweep is 0.
constexpr float kDefaultSweep = 4.712389f;
constexpr float kTiltPerPixel = 0.008726646f;  // half a degree
constexpr float kTiny = 1e-4f;

// Rounds to the nearest multiple of 15 degrees: 23 degrees is 1.53 steps and becomes 30.
float snap_angle(float a) { return std::round(a / kSnapStep) * kSnapStep; }

// Without a Dear ImGui context Shift counts as not held, so the drag functions also work where no
// window exists.
bool shift_held() { return ImGui::GetCurrentContext() && ImGui::GetIO().KeyShift; }

float view_zoom_or_one(const AppState& app) { return app.view.view_zoom > 0 ? app.view.view_zoom : 1.0f; }

// Clearing the code makes later drag_handle calls do nothing; the false is for the caller to
// return directly.
bool drag_fails(AppState& app) {
  app.object_handle_drag = 0;
  return false;
}

PlacedFragment* edited_fragment(AppState& app, Sheet& sheet) {
  SheetObject* o = sheet.object_by_id(app.edited_fragment_id);
  return o ? o->as_fragment() : nullptr;
}

// Symbols stored without a size get the box they are drawn in, so that scaling
// their width and height has something to scale; they look the same.
void give_symbols_their_drawn_box(AppState& app, Sheet& sheet, const std::vector<int>& ids) {
  for (int id : ids) {
    SheetObject* o = sheet.object_by_id(id);
    PlacedGraphic* g = o ? o->as_graphic() : nullptr;
    if (!g || !is_symbol_graphic_kind(g->kind) || g->kind == GRAPHIC_SYM_LONE_PAIR) continue;
    // One side of at least 0.6 is enough for the symbol to count as sized, and it is then left
    // alone.
    if (std::fabs(g->w) >= 0.6f || std::fabs(g->h) >= 0.6f) continue;
    const float s = symbol_half_size(*g);
    // Keeps the centre in place while the box grows: a symbol of size 0 at (50, 40) with a half
    // size of 2 becomes a 4 x 4 box at (48, 38). The half size has to be read before w and h are
    // overwritten.
    g->x = g->x + g->w / 2 - s;
    g->y = g->y + g->h / 2 - s;
    g->w = g->h = 2 * s;
    ++app.sheet_object_generation;
  }
}

bool begin_atom_drag(AppState& app, const std::vector<int>& atoms) {
  HandleDragStart& d = app.handle_drag;
  ObjectBox box;
  if (!atom_handle_box(app, atoms, box)) return drag_fails(app);
  const MoleculeGraph& g = app.editor.graph;
  for (int a : atoms)
    if (g.is_atom_live(a)) {
      const AtomRecord& r = g.atoms[size_t(a)];
      d.atoms.push_back({a, r.x, r.y, r.z});
    }
  // Atoms that are no longer live were skipped above; if none is left there is nothing to drag.
  if (d.atoms.empty()) return drag_fails(app);
  d.x0 = box.x0, d.y0 = box.y0, d.x1 = box.x1, d.y1 = box.y1;
  d.box_valid = true;
  return true;
}

bool begin_object_drag(AppState& app, Sheet& sheet) {
  HandleDragStart& d = app.handle_drag;
  const std::vector<int> ids = handle_object_ids(app);
  give_symbols_their_drawn_box(app, sheet, ids);
  ObjectBox box;
  if (!objects_box(app, ids, box)) return drag_fails(app);
  d.x0 = box.x0, d.y0 = box.y0, d.x1 = box.x1, d.y1 = box.y1;
  d.box_valid = true;
  d.arrows.clear();
  for (int id : ids) {
    const SheetObject* o = sheet.object_by_id(id);
    if (!o) continue;
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // An arrow is saved whole because its spline, nodes and tails have to be mapped as well
          // as its ends. For the other types four numbers are enough, and the third depends on the
          // type: scale, font size or width. A PlacedStoichTable gets no record, so the drag
          // leaves it as it is.
          if constexpr (std::is_same_v<T, PlacedArrow>)
            d.arrows.push_back(v);
          else if constexpr (std::is_same_v<T, PlacedFragment>)
            d.records.push_back({id, v.x, v.y, v.scale, 0});
          else if constexpr (std::is_same_v<T, PlacedText>)
            d.records.push_back({id, v.x, v.y, v.font_size, 0});
          else if constexpr (!std::is_same_v<T, PlacedStoichTable>)
            d.records.push_back({id, v.x, v.y, v.w, v.h});
        },
        o->value);
  }
  return true;
}

// The side handle of a lone text sets its wrap width and keeps the opposite edge.
bool drag_text_wrap(AppState& app, Sheet& sheet, int code, float px) {
  const HandleDragStart& d = app.handle_drag;
  const bool horizontal = code & (handle_code::kLeft | handle_code::kRight);
  const bool vertical = code & (handle_code::kTop | handle_code::kBottom);
  // Returning false hands the drag on to drag_box, so corners, top and bottom handles and mixed
  // selections scale the text instead of wrapping it.
  if (d.records.size() != 1 || !d.arrows.empty() || !d.atoms.empty() || !horizontal || vertical)
    return false;
  const HandleDragStart::Record& r = d.records[0];
  SheetObject* o = sheet.object_by_id(r.id);
  PlacedText* t = o ? o->get_if<PlacedText>() : nullptr;
  if (!t) return false;
  const bool right = code & handle_code::kRight;
  // An earlier step of this drag may have shifted the text, so its position and size go back to
  // the snapshot before the new wrap is measured.
  t->x = r.a, t->y = r.b, t->font_size = r.c;
  // The width runs from the fixed edge to the pointer, with a minimum of 6: with the left edge at
  // 20 and the pointer at 50 it is 30.
  t->twrap = std::max(right ? px - d.x0 : d.x1 - px, 6.0f);
  const ObjectBounds now = text_object_sheet_rect(app, *t);
  // The wrapped text may come out narrower than the width asked for or sit differently in it, so
  // it is measured again and shifted until the opposite edge is back at its starting position.
  if (now.valid) t->x += right ? d.x0 - now.x0 : d.x1 - now.x1;
  return true;
}

// Whether a box drag keeps the selection's proportions.
bool keeps_proportions(const HandleDragStart& d, const Sheet& sheet, int code) {
  // One structure, text, arrow, symbol or atom is enough to lock the proportions of the whole
  // selection. Images and figures lock them just on a corner handle without Shift, and other
  // graphics stretch freely.
  if (!d.atoms.empty() || !d.arrows.empty()) return true;
  bool picture = false;
  for (const HandleDragStart::Record& r : d.records) {
    const SheetObject* o = sheet.object_by_id(r.id);
    if (!o) continue;
    switch (o->kind()) {
      case SheetObject::FRAGMENT:
      case SheetObject::TEXT:
        return true;
      case SheetObject::GRAPHIC:
        if (is_symbol_graphic_kind(o->get<PlacedGraphic>().kind)) return true;
        break;
      case SheetObject::IMAGE:
      case SheetObject::FIGURE:
        picture = true;
        break;
      default:
        break;
    }
  }
  // A corner code has a bit from both the horizontal and the vertical pair; a side code has a bit
  // from one of them.
  const bool corner = (code & 3) && (code & 12);
  return picture && corner && !shift_held();
}

void drag_box(AppState& app, Sheet& sheet, int code, float px, float py) {
  const HandleDragStart& d = app.handle_drag;
  const float x0 = d.x0, y0 = d.y0, x1 = d.x1, y1 = d.y1;
  const float W = x1 - x0, H = y1 - y0;
  const bool l = code & handle_code::kLeft, r = code & handle_code::kRight;
  const bool t = code & handle_code::kTop, b = code & handle_code::kBottom;
  float left = l ? px : x0, right = r ? px : x1, top = t ? py : y0, bottom = b ? py : y1;
  // At least 1 mm; a selection of atoms or structures keeps a fifth of its size,
  // so that a handle dragged past the far side never shrinks it to a point.
  const bool chemistry =
      !d.atoms.empty() || std::any_of(d.records.begin(), d.records.end(), [&](const HandleDragStart::Record& rec) {
        const SheetObject* o = sheet.object_by_id(rec.id);
        return o && o->kind() == SheetObject::FRAGMENT;
      });
  const float min_w = chemistry ? std::max(1.0f, 0.2f * std::fabs(W)) : 1.0f;
  const float min_h = chemistry ? std::max(1.0f, 0.2f * std::fabs(H)) : 1.0f;
  // The dragged edge is held back and the opposite one stays put. For a structure 40 wide the
  // minimum is 8, so a right handle pulled past the left side stops at x0 + 8.
  if (right - left < min_w) {
    if (l)
      left = right - min_w;
    else if (r)
      right = left + min_w;
  }
  if (bottom - top < min_h) {
    if (t)
      top = bottom - min_h;
    else if (b)
      bottom = top + min_h;
  }
  if (keeps_proportions(d, sheet, code) && std::fabs(W) > kTiny && std::fabs(H) > kTiny) {
    const float fw = std::fabs((right - left) / W), fh = std::fabs((bottom - top) / H);
    // A corner follows whichever axis has grown more, while a side handle sets the factor for
    // both. Pulling the right side of a 40 x 20 box to a width of 60 gives 1.5 and a height of 30.
    const float f = (l || r) && (t || b) ? std::max(fw, fh) : (l || r) ? fw : fh;
    if (l)
      left = x1 - W * f;
    else
      right = x0 + W * f;
    // The axis without a dragged edge takes the else branch, so its extra size is added at the
    // bottom or the right.
    if (t)
      top = y1 - H * f;
    else
      bottom = y0 + H * f;
  }
  // A selection with no extent in one direction, such as a level line, would divide by zero here;
  // it keeps a factor of 1 on that axis.
  const float sx = std::fabs(W) > kTiny ? (right - left) / W : 1.0f;
  const float sy = std::fabs(H) > kTiny ? (bottom - top) / H : 1.0f;
  auto map_x = [&](float a) { return left + (a - x0) * sx; };
  auto map_y = [&](float v) { return top + (v - y0) * sy; };

  for (const HandleDragStart::Record& rec : d.records) {
    SheetObject* o = sheet.object_by_id(rec.id);
    if (!o) continue;
    std::visit(
        [&](auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, PlacedFragment>) {
            v.x = map_x(rec.a), v.y = map_y(rec.b);
            // A selection holding a structure or text is scaled in proportion, so sx stands for
            // both axes. The floors here and for the font size keep the object from vanishing.
            v.scale = std::max(sx * rec.c, 0.05f);
          } else if constexpr (std::is_same_v<T, PlacedText>) {
            v.x = map_x(rec.a), v.y = map_y(rec.b);
            v.font_size = std::max(sx * rec.c, 2.0f);
          } else if constexpr (std::is_same_v<T, PlacedGraphic> || std::is_same_v<T, PlacedImage> ||
                               std::is_same_v<T, PlacedFigure>) {
            v.x = map_x(rec.a), v.y = map_y(rec.b);
            v.w = rec.c * sx, v.h = rec.d * sy;
          }
        },
        o->value);
  }

  for (const PlacedArrow& saved : d.arrows) {
    SheetObject* o = sheet.object_by_id(saved.id);
    if (!o || o->kind() != SheetObject::ARROW) continue;
    // The saved arrow is copied because the next pointer position has to start from it again.
    PlacedArrow a = saved;
    a.x1 = map_x(a.x1), a.y1 = map_y(a.y1), a.x2 = map_x(a.x2), a.y2 = map_y(a.y2);
    a.cx = map_x(a.cx), a.cy = map_y(a.cy);
    // These lists hold x and y in turn; the bound i + 1 leaves out a last value without a partner.
    for (std::vector<float>* list : {&a.spline, &a.nodes, &a.tails})
      for (size_t i = 0; i + 1 < list->size(); i += 2)
        (*list)[i] = map_x((*list)[i]), (*list)[i + 1] = map_y((*list)[i + 1]);
    o->get<PlacedArrow>() = std::move(a);
  }

  const PlacedFragment* f = d.atoms.empty() ? nullptr : edited_fragment(app, sheet);
  // Atom coordinates are local to the fragment and are divided by its scale below, so a scale near
  // zero ends the step here.
  if (!f || !(std::fabs(f->scale) > 1e-6f)) return;
  double z_sum = 0;
  int z_count = 0;
  for (const HandleDragStart::AtomStart& s : d.atoms)
    if (std::isfinite(s.z)) z_sum += s.z, ++z_count;
  // Depth is scaled about its mean, so the atoms spread or close up in z without drifting as a
  // group. Atoms whose z is not finite are left out of the mean and keep their z.
  const float mean_z = z_count ? float(z_sum / z_count) : 0.0f;
  MoleculeGraph& g = app.editor.graph;
  for (const HandleDragStart::AtomStart& s : d.atoms) {
    if (!g.is_atom_live(s.id)) continue;
    AtomRecord& a = g.atoms[size_t(s.id)];
    // Goes from local to sheet coordinates, through the box map and back. With scale 2, f->x 10
    // and s.x 5 the atom is at 20 on the sheet; with x0 and left at 10 and sx 1.5 it moves to 25,
    // which is 7.5 locally.
    a.x = (left + (f->scale * s.x + f->x - x0) * sx - f->x) / f->scale;
    a.y = (top + (f->scale * s.y + f->y - y0) * sy - f->y) / f->scale;
    if (std::isfinite(s.z)) a.z = (s.z - mean_z) * sx + mean_z;
  }
}

// The arc's sweep brought into one turn, keeping the direction of the old sweep s
// and at least 5 degrees.
float normalised_sweep(float sweep, float s) {
  // fmod keeps the sign of its argument, so a result with the wrong sign is moved by one turn: for
  // a positive s, -90 degrees becomes 270, and for a negative s, 90 becomes -270. A sweep of
  // exactly 0 becomes a full turn.
  sweep = std::fmod(sweep, kTurn);
  if (s > 0) {
    if (sweep <= 0) sweep += kTurn;
    return std::max(sweep, kMinSweep);
  }
  if (sweep >= 0) sweep -= kTurn;
  return std::min(sweep, -kMinSweep);
}

// The shape's own box handles (edge mask = code - 600), in its local frame.
PlacedGraphic resize_on_own_box(PlacedGraphic g, int mask, float u, float v, bool shift) {
  float ox0, oy0, ox1, oy1;
  if (!g.outline_bounds(ox0, oy0, ox1, oy1)) return g;
  const bool l = mask & handle_code::kLeft, r = mask & handle_code::kRight;
  const bool t = mask & handle_code::kTop, b = mask & handle_code::kBottom;
  float left = l ? u : ox0, right = r ? u : ox1, top = t ? v : oy0, bottom = b ? v : oy1;
  if (right - left < 1) {
    if (l)
      left = right - 1;
    else
      right = left + 1;
  }
  if (bottom - top < 1) {
    if (t)
      top = bottom - 1;
    else
      bottom = top + 1;
  }
  const float ow = ox1 - ox0, oh = oy1 - oy0;
  float fx = ow > kTiny ? (right - left) / ow : 1.0f;
  float fy = oh > kTiny ? (bottom - top) / oh : 1.0f;
  // The larger factor wins on both axes. right and bottom are not updated because the code below
  // uses just left, top and the factors.
  if (shift && (l || r) && (t || b)) {
    fx = fy = std::max(fx, fy);
    if (l) left = right - ow * fx;
    if (t) top = bottom - oh * fy;
  }
  // The axis-wise map that takes the old outline bounds to the new ones.
  const float hw = std::fabs(g.w) / 2, hh = std::fabs(g.h) / 2;
  // The outline need not fill the w x h box, so the box edges are sent through the same map as the
  // outline. With w 40 and an outline from 0 to 20 pulled to 30, fx is 1.5, the edges land at -30
  // and 30, and w becomes 60.
  const float u0 = left + (-hw - ox0) * fx, u1 = left + (hw - ox0) * fx;
  const float v0 = top + (-hh - oy0) * fy, v1 = top + (hh - oy0) * fy;
  const float cu = (u0 + u1) / 2, cv = (v0 + v1) / 2;
  const Mat2 m = g.linear_map();
  const VecPt c = g.centre();
  // The centre's shift is measured in the shape's own frame, so it has to pass through the linear
  // map to hold the opposite edge still on a rotated shape.
  const VecPt nc{c.x + m.m00 * cu + m.m01 * cv, c.y + m.m10 * cu + m.m11 * cv};
  g.w = std::fabs(u1 - u0);
  g.h = std::fabs(v1 - v0);
  g.x = nc.x - g.w / 2;
  g.y = nc.y - g.h / 2;
  if (g.corner > 0) g.corner *= std::min(fx, fy);
  return g;
}

float bulge_towards(const PlacedGraphic& g, float u, float v) {
  const float hw = std::fabs(g.w) / 2, hh = std::fabs(g.h) / 2;
  float bulge = g.bulge;
  switch (g.kind) {
    case GRAPHIC_RECT: {
      const float m = std::min(hw, hh);
      // A pointer on the top edge gives 0, and one half of the shorter half side above it gives 1.
      // With hw 20 and hh 10, v = -13 gives 3 / 5 = 0.6.
      if (m / 2 > kTiny) bulge = (-v - hh) / (m / 2);
      break;
    }
    case GRAPHIC_ELLIPSE: {
      const float au = hw > 0 ? std::fabs(u) / hw : 0, av = hh > 0 ? std::fabs(v) / hh : 0;
      // The limits of the clamp match the ends of the bulge range: 0.5 gives -1, 0.8409 gives 1,
      // and 0.7071, a plain ellipse, gives 0. They also keep log(r) away from zero.
      const float r = std::clamp((au + av) / 2, 0.5f, 0.8409f);
      // The superellipse exponent 2 * 2^bulge whose diagonal point meets the pointer.
      bulge = std::log2(std::log(0.5f) / std::log(r) * 0.5f);
      break;
    }
    case GRAPHIC_LINE: {
      const float L2 = g.w * g.w + g.h * g.h;
      // This is the pointer's signed distance from the line divided by half its length: for w 40
      // and h 0, a pointer at v = -10 gives 0.5.
      if (std::sqrt(L2) > kTiny) bulge = 2 * (g.h * u - g.w * v) / L2;
      break;
    }
    default:
      break;
  }
  bulge = std::clamp(bulge, -1.0f, 1.0f);
  // Small values snap to 0, which makes it easy to get back to the plain shape.
  return std::fabs(bulge) < 0.02f ? 0.0f : bulge;
}

}  // namespace

bool begin_handle_drag(AppState& app, int code) {
  app.object_handle_drag = code;
  app.handle_drag = HandleDragStart{};
  Sheet* sheet = app.document.current_sheet();
  if (!sheet || code <= 0) return drag_fails(app);
  HandleDragStart& d = app.handle_drag;
  // These codes belong to one graphic and must be handled before the atom and object cases, which
  // know just box edges. The whole graphic is saved for reshape_graphic.
  if (code >= handle_code::kArcStart) {
    const PlacedGraphic* g = single_selected_graphic(app);
    if (!g) return drag_fails(app);
    d.graphic_id = g->id;
    d.graphic = *g;
    return true;
  }
  const std::vector<int> atoms = handle_atom_ids(app);
  if (!atoms.empty()) return begin_atom_drag(app, atoms);
  return begin_object_drag(app, *sheet);
}

void drag_handle(AppState& app, float px, float py) {
  const int code = app.object_handle_drag;
  HandleDragStart& d = app.handle_drag;
  if (code == 0) return;
  // A drag that recorded nothing stops here, before an undo step is pushed for it.
  if (code < handle_code::kArcStart && d.records.empty() && d.arrows.empty() && d.atoms.empty())
    return;
  Sheet* sheet = app.document.current_sheet();
  if (!sheet) return;
  // The undo step waits for the first movement and is taken once per drag, so pressing and
  // releasing a handle without moving it adds none.
  if (!d.undo_taken) {
    push_undo(app);
    d.undo_taken = true;
  }
  const float zoom = view_zoom_or_one(app);
  if (code >= handle_code::kArcStart) {
    // The first position seen becomes the reference from which rotation and tilt are measured.
    if (std::isnan(d.start_pointer.x) || std::isnan(d.start_pointer.y)) d.start_pointer = {px, py};
    SheetObject* o = sheet->object_by_id(d.graphic_id);
    PlacedGraphic* g = o ? o->as_graphic() : nullptr;
    if (!g) return;
    PlacedGraphic next = reshape_graphic(d.graphic, code, px, py, shift_held(), d.start_pointer.x,
                                         d.start_pointer.y, zoom);
    next.id = g->id;
    *g = next;
  } else if (code == handle_code::kStrokeKnob) {
    // Reads the distance right of the box in screen pixels, with 14 pixels as zero and 8 pixels to
    // a unit of stroke: 30 pixels gives 2.
    const float stroke = std::clamp(((px - d.x1) * zoom - 14) / 8, 0.3f, 10.0f);
    for (const HandleDragStart::Record& r : d.records) {
      SheetObject* o = sheet->object_by_id(r.id);
      if (PlacedGraphic* g = o ? o->as_graphic() : nullptr) g->stroke = stroke;
    }
  } else if (!drag_text_wrap(app, *sheet, code, px)) {
    drag_box(app, *sheet, code, px, py);
  }
  ++app.sheet_object_generation;
}

void end_object_drag(AppState& app) {
  app.object_handle_drag = 0;
  app.handle_drag = HandleDragStart{};
}

// Depends on its arguments alone and works on a copy. A code that suits none of the branches
// returns the snapshot itself, without the conversion to box form.
PlacedGraphic reshape_graphic(const PlacedGraphic& snapshot, int code, float px, float py,
                              bool shift, float start_x, float start_y, float zoom) {
  // Without a start point the pointer is its own reference, so rotation and tilt add no turn.
  if (!std::isfinite(start_x) || !std::isfinite(start_y)) start_x = px, start_y = py;
  PlacedGraphic g = snapshot;
  g.to_arc_box();
  const VecPt c = g.centre();
  // The inverse map takes the pointer into the shape's own frame, with the centre as origin, so
  // the branches below can compare u and v with the half sides whatever the rotation.
  const Mat2 inv = invert_mat2(g.linear_map());
  const float dx = px - c.x, dy = py - c.y;
  const float u = inv.m00 * dx + inv.m01 * dy, v = inv.m10 * dx + inv.m11 * dy;
  const float hw = std::fabs(g.w) / 2, hh = std::fabs(g.h) / 2;

  if (code > handle_code::kGraphicBox && code <= handle_code::kGraphicBox + 15)
    return resize_on_own_box(g, code - handle_code::kGraphicBox, u, v, shift);
  if (code == handle_code::kRotate) {
    float turn = std::atan2(dy, dx) - std::atan2(start_y - c.y, start_x - c.x);
    if (g.has_tilt()) {
      // On a tilted shape Shift snaps the turn made in this drag; on a flat one it snaps the final
      // angle. From a rotation of 10 degrees, a turn of 12 gives a total of 22, which snaps to 15.
      g.rotate_orientation(0, 0, shift ? snap_angle(turn) : turn);
    } else {
      // From the box form's own angle: an arc given by its vector keeps its start
      // angle in rot, which the box form has moved to arcstart.
      const float rot = g.rot + turn;
      g.rot = shift ? snap_angle(rot) : rot;
    }
    return g;
  }
  if (code == handle_code::kTilt) {
    g.rotate_orientation((px - start_x) * zoom * kTiltPerPixel,
                         (py - start_y) * zoom * kTiltPerPixel, 0);
    return g;
  }
  if (g.kind == GRAPHIC_ARC) {
    // Dividing by the half axes turns the ellipse into a unit circle, so atan2 gives the arc's own
    // parameter and not the visible angle, which differs when the axes are unequal.
    const float qu = hw > 0 ? u / hw : 0, qv = hh > 0 ? v / hh : 0;
    const float s = g.sweep == 0 ? kDefaultSweep : g.sweep;
    float t = std::atan2(qv, qu);
    if (shift) t = snap_angle(t);
    if (code == handle_code::kArcStart) {
      // The far end, arcstart + s, stays fixed: an arc from 0 sweeping 90 degrees whose start is
      // dragged to 30 is left with 60. The sweep must be computed before arcstart is overwritten.
      g.sweep = normalised_sweep(g.arcstart + s - t, s);
      g.arcstart = t;
    } else if (code == handle_code::kArcEnd) {
      g.sweep = normalised_sweep(t - g.arcstart, s);
    } else if (code == handle_code::kArcRadius) {
      // k is the pointer's distance in units of the present radius, so both axes scale alike about
      // the centre; the floor keeps the arc from collapsing.
      const float k = std::max(std::sqrt(qu * qu + qv * qv), 0.05f);
      g.w *= k;
      g.h *= k;
      g.x = c.x - g.w / 2;
      g.y = c.y - g.h / 2;
    }
    return g;
  }
  if (g.kind == GRAPHIC_LINE &&
      (code == handle_code::kLineStart || code == handle_code::kLineEnd)) {
    std::vector<VecPt> pts;
    bool closed = false;
    g.outline_on_sheet(pts, closed);
    const VecPt first = pts.size() >= 2 ? pts.front() : VecPt{g.x, g.y};
    const VecPt last = pts.size() >= 2 ? pts.back() : VecPt{g.x, g.y};
    const VecPt fixed = code == handle_code::kLineStart ? last : first;
    VecPt p{px, py};
    if (shift) {
      const VecPt d = p - fixed;
      const float len = length(d), a = snap_angle(std::atan2(d.y, d.x));
      // Shift turns the line about its fixed end to the nearest 15 degrees and keeps the length
      // the pointer asked for.
      p = fixed + VecPt{len * std::cos(a), len * std::sin(a)};
    }
    if (code == handle_code::kLineStart) {
      g.x = p.x, g.y = p.y, g.w = last.x - p.x, g.h = last.y - p.y;
    } else {
      g.x = first.x, g.y = first.y, g.w = p.x - first.x, g.h = p.y - first.y;
    }
    // Both ends are now sheet positions that already include the old rotation and tilt; leaving
    // those set would apply them a second time.
    g.rot = 0;
    g.reset_orientation();
    return g;
  }
  if (code == handle_code::kBulge) {
    g.bulge = bulge_towards(g, u, v);
    return g;
  }
  if (code == handle_code::kCorner && g.kind == GRAPHIC_RECT) {
    // The radius is the pointer's distance from the left edge, limited by the shorter half side.
    // With hw 20 and hh 10, u = -14 gives 6 and u = 0 gives 10.
    g.corner = std::max(std::max(std::min({u + hw, hw, hh}), 0.0f), 0.05f);
    g.gflags |= GFLAG_ROUNDED;
    return g;
  }
  return snapshot;
}
