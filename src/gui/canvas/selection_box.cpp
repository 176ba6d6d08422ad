/*
 * Turns the current selection into handle geometry in stages: first ids, taken from atoms or
 * otherwise from sheet objects, then one box in sheet millimetres, then points on the screen.
 * draw_selection_handles and handle_at share the functions that give those points and go through
 * the same cases in the same order: a lone line, a lone rectangle, ellipse or arc, symbols only,
 * and last the plain box. A case changed in one must be changed in the other, or painted handles
 * and hit areas drift apart. The sheet, the working graph and the selection are only read here.
 */
#include "gui/canvas/selection_box.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/graphic_shapes.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/canvas/text_display.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/placement.h"

using namespace quorvane;

namespace {

constexpr ImU32 kHandleFill = 0xf0ffffff;
constexpr ImU32 kHandleRing = 0xffd9904a;
constexpr ImU32 kKnobFill = 0xebffffff;
constexpr ImU32 kKnobGrey = 0xdc787878;
constexpr ImU32 kStemGrey = 0xaa787878;
constexpr ImU32 kBulgeRing = 0xffb6599b;
constexpr ImU32 kEditRing = 0xff227ee6;
constexpr ImU32 kStrokeStem = 0x8cd9904a;
// Screen pixels, so handles are equally easy to hit at any zoom. The knob radius just covers the
// 9.5 pixel disc that knob_disc paints.
constexpr float kPickRadius = 7, kKnobPickRadius = 10;
// Three quarters of a turn in radians, used for an arc whose stored sweep is 0.
constexpr float kDefaultSweep = 4.712389f;

ImVec2 mid(ImVec2 a, ImVec2 b) { return ImVec2((a.x + b.x) / 2, (a.y + b.y) / 2); }

// The unit vector from a to b, or the fallback when they (nearly) coincide.
ImVec2 direction(ImVec2 a, ImVec2 b, ImVec2 fallback) {
  const float d = screen_distance(a, b);
  // Guards the division below: a shape with no height or width has no direction of its own.
  if (d <= 0.001f) return fallback;
  return ImVec2((b.x - a.x) / d, (b.y - a.y) / d);
}

// May be null. A non-empty result of handle_object_ids implies a sheet, which is why some callers
// use the pointer without testing it.
const Sheet* active_sheet(const AppState& app) { return app.document.current_sheet(); }

bool editing_a_sheet_structure(const AppState& app) {
  const Sheet* s = active_sheet(app);
  const SheetObject* o = s ? s->object_by_id(app.edited_fragment_id) : nullptr;
  return o && o->as_fragment();
}

void square_handle(ImDrawList* list, ImVec2 p) {
  list->AddRectFilled(ImVec2(p.x - 3.5f, p.y - 3.5f), ImVec2(p.x + 3.5f, p.y + 3.5f), kHandleFill);
  list->AddRect(ImVec2(p.x - 3.5f, p.y - 3.5f), ImVec2(p.x + 3.5f, p.y + 3.5f), kHandleRing, 0, 0,
                1.4f);
}

void edit_point_handle(ImDrawList* list, ImVec2 p, int code) {
  // Listed in order round the diamond, as the convex fill and the closed outline both need.
  const ImVec2 corners[4] = {ImVec2(p.x, p.y - 5), ImVec2(p.x + 5, p.y), ImVec2(p.x, p.y + 5),
                             ImVec2(p.x - 5, p.y)};
  list->AddConvexPolyFilled(corners, 4, kHandleFill);
  list->AddPolyline(corners, 4, code == handle_code::kBulge ? kBulgeRing : kEditRing,
                    ImDrawFlags_Closed, 1.6f);
}

void knob_disc(ImDrawList* list, ImVec2 c, bool active) {
  list->AddCircleFilled(c, 9.5f, kKnobFill, 20);
  list->AddCircle(c, 9.5f, active ? kHandleRing : kKnobGrey, 20, 1.6f);
}

void rotate_knob(ImDrawList* list, ImVec2 c, bool active) {
  knob_disc(list, c, active);
  // Screen y grows downward, so a growing angle runs clockwise.
  auto polar = [&](float t, float r) {
    return ImVec2(c.x + r * std::cos(t), c.y + r * std::sin(t));
  };
  ImVec2 arc[13];
  // Thirteen points span 4.8 radians, from -0.4 to 4.4. The arrowhead has its tip at the 4.4 end,
  // and its base lies further back, at radii 3 and 8 on either side of the arc's 5.5.
  for (int i = 0; i <= 12; ++i) arc[i] = polar(float(i) * 4.8f / 12 - 0.4f, 5.5f);
  list->AddPolyline(arc, 13, kKnobGrey, ImDrawFlags_None, 1.5f);
  list->AddTriangleFilled(polar(4.4f, 5.5f), polar(3.95f, 8), polar(3.85f, 3), kKnobGrey);
}

void tilt_knob(ImDrawList* list, ImVec2 c, bool active) {
  knob_disc(list, c, active);
  ImVec2 ring[16];
  // Stops one step short of the full turn, since the closed polyline joins the last point to the
  // first.
  for (int i = 0; i < 16; ++i) {
    const float t = float(i) * 6.2831855f / 16;
    ring[i] = ImVec2(c.x + 3 * std::cos(t), c.y + 6 * std::sin(t));
  }
  list->AddPolyline(ring, 16, kKnobGrey, ImDrawFlags_Closed, 1.2f);
  list->AddLine(ImVec2(c.x - 6, c.y), ImVec2(c.x + 6, c.y), kKnobGrey, 1.2f);
}

ImVec2 edit_point_screen(const AppState& app, ImVec2 origin, const EditPoint& e) {
  return sheet_to_screen(app, origin, e.x, e.y);
}

}  // namespace

bool is_symbol_graphic_kind(int kind) {
  return kind == GRAPHIC_PLUS || (kind >= GRAPHIC_SYM_PLUS && kind <= GRAPHIC_SYM_DOUBLE_DAGGER) ||
         (kind >= GRAPHIC_SYM_CHECK && kind <= GRAPHIC_SYM_CYCLE3);
}

// Keeps the order of first appearance: bonds 1-2 and 2-3 with no atoms selected give 1, 2, 3. A
// non-empty result also makes handle_object_ids return nothing, so atoms and objects are never
// handled together.
std::vector<int> handle_atom_ids(const AppState& app) {
  std::vector<int> out;
  if (!editing_a_sheet_structure(app)) return out;
  const MoleculeGraph& g = app.editor.graph;
  std::vector<char> taken(g.atoms.size(), 0);
  auto add = [&](int a) {
    // The live test comes first, so an id that is not live is never used as an index into taken.
    if (!g.is_atom_live(a) || taken[size_t(a)]) return;
    taken[size_t(a)] = 1;
    out.push_back(a);
  };
  auto add_bond = [&](int b) {
    if (!g.is_bond_live(b)) return;
    add(g.bonds[size_t(b)].atom1);
    add(g.bonds[size_t(b)].atom2);
  };
  for (int a : app.selection.atoms) add(a);
  add(app.selection.current_atom);
  for (int b : app.selection.bonds) add_bond(b);
  add_bond(app.selection.current_bond);
  // Clearing the list also lets selected objects take the handles again.
  if (out.size() == 1) out.clear();  // one atom has no box
  return out;
}

// Gathers the raw ids, then expands each one to its pair members. Duplicates are expected, for
// example when the current object is also selected or both halves of a pair are, and taken drops
// them.
std::vector<int> handle_object_ids(const AppState& app) {
  const Selection& sel = app.selection;
  std::vector<int> raw(sel.objects.begin(), sel.objects.end());
  if (sel.current_object > 0) raw.push_back(sel.current_object);
  raw.insert(raw.end(), sel.arrows.begin(), sel.arrows.end());
  if (sel.current_arrow > 0) raw.push_back(sel.current_arrow);
  std::vector<int> out;
  const Sheet* sheet = active_sheet(app);
  if (!sheet || raw.empty() || !handle_atom_ids(app).empty()) return out;
  std::unordered_set<int> taken;
  for (int id : raw)
    for (int m : pair_member_ids(app, id)) {
      if (!taken.insert(m).second) continue;
      const SheetObject* o = sheet->object_by_id(m);
      // One unusable member empties the whole list instead of being left out, so the handles do
      // not act on part of a selection.
      if (!o || o->kind() == SheetObject::STOICH_TABLE) return {};
      out.push_back(m);
    }
  return out;
}

// Counts ids after pair expansion, so an object that brings in a partner yields null even when it
// alone was selected.
const PlacedGraphic* single_selected_graphic(const AppState& app) {
  const std::vector<int> ids = handle_object_ids(app);
  if (ids.size() != 1) return nullptr;
  const SheetObject* o = active_sheet(app)->object_by_id(ids[0]);
  return o ? o->as_graphic() : nullptr;
}

bool selection_is_symbols_only(const AppState& app) {
  if (!handle_atom_ids(app).empty()) return false;
  const std::vector<int> ids = handle_object_ids(app);
  // Without this test an empty selection would pass the loop and count as symbols only.
  if (ids.empty()) return false;
  const Sheet* sheet = active_sheet(app);
  for (int id : ids) {
    const SheetObject* o = sheet->object_by_id(id);
    const PlacedGraphic* g = o ? o->as_graphic() : nullptr;
    if (!g || !is_symbol_graphic_kind(g->kind)) return false;
  }
  return true;
}

bool object_box(AppState& app, int id, ObjectBox& out) {
  const Sheet* sheet = active_sheet(app);
  const SheetObject* o = sheet ? app.sheet_object_index.object_of(*sheet, id) : nullptr;
  return o && object_box(app, *o, out);
}

bool object_box(AppState& app, const SheetObject& object, ObjectBox& out) {
  const SheetObject* o = &object;
  const int id = o->id();
  // Width and height may be negative: x = 10 with w = -4 spans 6 to 10.
  auto spanned = [&](float x, float y, float w, float h) {
    out = {std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h), true};
    return true;
  };
  switch (o->kind()) {
    case SheetObject::FRAGMENT:
      // The fragment being edited is measured with the editor's working graph; the others pass
      // null and have only their own object to go by.
      out = sheet_object_bounds(o, id == app.edited_fragment_id ? &app.editor.graph : nullptr, app.text_measurer);
      return out.valid;
    case SheetObject::ARROW:
      return arrow_bounds(app, o->get<PlacedArrow>(), out) && out.valid;
    case SheetObject::TEXT:
      out = text_object_sheet_rect(app, o->get<PlacedText>());
      return out.valid;
    case SheetObject::GRAPHIC: {
      // Only the plain frame counts here; a shape's linear map is not applied. The handles that
      // follow a turned shape come from graphic_handle_points.
      const PlacedGraphic& g = o->get<PlacedGraphic>();
      return spanned(g.x, g.y, g.w, g.h);
    }
    case SheetObject::IMAGE: {
      const PlacedImage& g = o->get<PlacedImage>();
      return spanned(g.x, g.y, g.w, g.h);
    }
    case SheetObject::FIGURE: {
      const PlacedFigure& g = o->get<PlacedFigure>();
      return spanned(g.x, g.y, g.w, g.h);
    }
    default:
      return false;
  }
}

// Objects without a valid box are skipped, and the result is false only when none has one. out is
// overwritten in either case.
bool objects_box(AppState& app, const std::vector<int>& ids, ObjectBox& out) {
  ObjectBox sum;
  for (int id : ids) {
    ObjectBox b;
    if (!object_box(app, id, b) || !b.valid) continue;
    // The first valid box starts the union, so the initial coordinates of sum never stretch it.
    if (!sum.valid) {
      sum = b;
      continue;
    }
    sum.x0 = std::min(sum.x0, b.x0), sum.y0 = std::min(sum.y0, b.y0);
    sum.x1 = std::max(sum.x1, b.x1), sum.y1 = std::max(sum.y1, b.y1);
  }
  out = sum;
  return sum.valid;
}

bool atom_handle_box(AppState& app, const std::vector<int>& atoms, ObjectBox& out) {
  const std::vector<int32_t> ids(atoms.begin(), atoms.end());
  if (!atoms_sheet_bounds(app, ids, out)) return false;
  // Dividing by the zoom turns pixels into sheet units: at zoom 4 the 12 pixel gap becomes 3 mm. A
  // zoom of zero or less counts as 1, which avoids a division by zero.
  const float gap = kAtomHandleGap / (app.view.view_zoom > 0 ? app.view.view_zoom : 1.0f);
  out.x0 -= gap, out.y0 -= gap, out.x1 += gap, out.y1 += gap;
  return true;
}

bool selection_box(AppState& app, ObjectBox& out) {
  const std::vector<int> atoms = handle_atom_ids(app);
  if (!atoms.empty()) return atom_handle_box(app, atoms, out);
  return objects_box(app, handle_object_ids(app), out);
}

std::array<ImVec2, 8> box_handle_points(const AppState& app, ImVec2 origin, const ObjectBox& box) {
  const ImVec2 lo = sheet_to_screen(app, origin, box.x0, box.y0);
  const ImVec2 hi = sheet_to_screen(app, origin, box.x1, box.y1);
  const ImVec2 c = mid(lo, hi);
  // Clockwise from the top left. handle_at uses the index into this array to look up kBoxOrder, so
  // the two orders must stay equal.
  return {ImVec2(lo.x, lo.y), ImVec2(c.x, lo.y), ImVec2(hi.x, lo.y), ImVec2(hi.x, c.y),
          ImVec2(hi.x, hi.y), ImVec2(c.x, hi.y), ImVec2(lo.x, hi.y), ImVec2(lo.x, c.y)};
}

std::array<ImVec2, 2> symbol_handle_points(const AppState& app, ImVec2 origin,
                                           const ObjectBox& box) {
  const ImVec2 lo = sheet_to_screen(app, origin, box.x0, box.y0);
  const ImVec2 hi = sheet_to_screen(app, origin, box.x1, box.y1);
  // Used when no graphic is found; otherwise the first graphic in the selection sets the knob's
  // distance for all of them.
  float stroke = 1.75f;
  if (const Sheet* sheet = active_sheet(app))
    for (int id : handle_object_ids(app)) {
      const SheetObject* o = sheet->object_by_id(id);
      if (const PlacedGraphic* g = o ? o->as_graphic() : nullptr) {
        stroke = g->stroke;
        break;
      }
    }
  // Both points lie outside the box. The knob moves out by 8 pixels per unit of stroke: a stroke
  // of 2 puts it 14 + 16 = 30 pixels right of the edge.
  return {ImVec2(hi.x + 6, hi.y + 6), ImVec2(hi.x + 14 + 8 * stroke, (lo.y + hi.y) / 2)};
}

bool graphic_handle_points(const AppState& app, ImVec2 origin, GraphicHandles& out) {
  const PlacedGraphic* g = single_selected_graphic(app);
  if (!g || (g->kind != GRAPHIC_RECT && g->kind != GRAPHIC_ELLIPSE && g->kind != GRAPHIC_ARC))
    return false;
  SheetQuad quad;
  graphic_outline_quad(app, *g, 0, quad);
  ImVec2 c[4];
  for (int i = 0; i < 4; ++i)
    c[i] = sheet_to_screen(app, origin, quad[size_t(i)].x, quad[size_t(i)].y);
  out.points = {c[0], mid(c[0], c[1]), c[1], mid(c[1], c[2]),
                c[2], mid(c[2], c[3]), c[3], mid(c[3], c[0])};
  // Each code is kGraphicBox plus the edge mask at the same place in kBoxOrder, such as 600 + 5
  // for the first corner. The masks name edges of the shape's own frame, so a code stays with its
  // corner when the shape is turned.
  out.codes = {605, 604, 606, 602, 610, 608, 609, 601};
  const ImVec2 top = mid(c[0], c[1]), bottom = mid(c[2], c[3]);
  // Measured from the bottom edge to the top edge, so the knob stands off the shape's own top even
  // when it is rotated. A shape with no height falls back to straight up.
  const ImVec2 up = direction(bottom, top, ImVec2(0, -1));
  out.top_mid = top;
  out.rotate_knob = ImVec2(top.x + 24 * up.x, top.y + 24 * up.y);
  const ImVec2 along = direction(c[0], c[1], ImVec2(1, 0));
  // The knobs lie 26 pixels apart, more than two pick radii of 10, so no pointer position hits
  // both.
  out.tilt_knob = ImVec2(out.rotate_knob.x + 26 * along.x, out.rotate_knob.y + 26 * along.y);
  return true;
}

std::vector<EditPoint> graphic_edit_points(const AppState& app) {
  std::vector<EditPoint> out;
  const PlacedGraphic* single = single_selected_graphic(app);
  if (!single || !graphic_kind_has_outline(single->kind)) return out;
  // A copy, because to_arc_box works on the object itself and the selected graphic must stay
  // unchanged.
  PlacedGraphic g = *single;
  g.to_arc_box();
  const float hw = std::fabs(g.w) / 2, hh = std::fabs(g.h) / 2;
  const VecPt c = g.centre();
  const Mat2 m = g.linear_map();
  // Takes an offset from the centre in the shape's unturned frame and applies the linear map to
  // get a sheet point.
  auto put = [&](int code, float u, float v) {
    out.push_back({code, c.x + m.m00 * u + m.m01 * v, c.y + m.m10 * u + m.m11 * v});
  };
  switch (g.kind) {
    case GRAPHIC_ARC: {
      // Angles are ellipse parameters, scaled by the half width and half height. With a start of 0
      // and a sweep of pi, the radius handle sits at pi/2, which is (0, hh).
      const float a = g.arcstart, s = g.sweep == 0 ? kDefaultSweep : g.sweep;
      put(handle_code::kArcStart, std::cos(a) * hw, std::sin(a) * hh);
      put(handle_code::kArcEnd, std::cos(a + s) * hw, std::sin(a + s) * hh);
      put(handle_code::kArcRadius, std::cos(a + s / 2) * hw, std::sin(a + s / 2) * hh);
      break;
    }
    case GRAPHIC_RECT: {
      const float m_half = std::min(hw, hh);
      if (g.gflags & GFLAG_ROUNDED) {
        // A corner of 0 or less means a quarter of the shorter side. For a 20 by 8 rectangle r is
        // 2 and the handle lies at u = -8; a larger radius is capped at half the shorter side,
        // here 4.
        const float r = g.corner > 0 ? g.corner : std::min(std::fabs(g.w), std::fabs(g.h)) / 4;
        put(handle_code::kCorner, -hw + std::min(r, m_half), -hh);
      }
      // With no bulge the handle sits on the middle of the top edge. With hh = 4, m_half = 4 and a
      // bulge of 1 it moves out to v = -6.
      put(handle_code::kBulge, 0, -hh - m_half * g.bulge * 0.5f);
      break;
    }
    case GRAPHIC_ELLIPSE: {
      // The point where a superellipse crosses its box diagonal: 2 * q^n = 1 gives q = 0.5^(1/n),
      // about 0.707 for exponent 2.
      const float q = std::pow(0.5f, 1 / superellipse_exponent(g.bulge));
      put(handle_code::kBulge, q * hw, -q * hh);
      break;
    }
    default: {  // line
      std::vector<VecPt> pts;
      bool closed = false;
      g.outline_on_sheet(pts, closed);
      // Outline points are already sheet coordinates, so they bypass put. An outline of fewer than
      // two points places both ends at the frame's origin.
      const VecPt first = pts.size() >= 2 ? pts.front() : VecPt{g.x, g.y};
      const VecPt last = pts.size() >= 2 ? pts.back() : VecPt{g.x, g.y};
      out.push_back({handle_code::kLineStart, first.x, first.y});
      out.push_back({handle_code::kLineEnd, last.x, last.y});
      // The offset (h, -w) is perpendicular to the line and keeps the signs of w and h. For w =
      // 10, h = 0 and a bulge of 0.4 it is (0, -2), 2 mm above the middle.
      put(handle_code::kBulge, g.h * g.bulge / 2, -g.w * g.bulge / 2);
      break;
    }
  }
  return out;
}

void draw_selection_handles(AppState& app, ImVec2 origin) {
  ObjectBox box;
  if (!selection_box(app, box)) return;
  ImDrawList* list = ImGui::GetWindowDrawList();
  const std::vector<EditPoint> edits = graphic_edit_points(app);
  auto paint_edit_points = [&] {
    for (const EditPoint& e : edits)
      edit_point_handle(list, edit_point_screen(app, origin, e), e.code);
  };
  const PlacedGraphic* single = single_selected_graphic(app);
  // A line shows its edit points alone, with no box squares; handle_at leaves at the same place.
  if (single && single->kind == GRAPHIC_LINE) {
    paint_edit_points();
    return;
  }
  GraphicHandles gh;
  if (graphic_handle_points(app, origin, gh)) {
    for (ImVec2 p : gh.points) square_handle(list, p);
    // The stem goes first so that the knob is painted over its end.
    list->AddLine(gh.top_mid, gh.rotate_knob, kStemGrey, 1.2f);
    rotate_knob(list, gh.rotate_knob, app.object_handle_drag == handle_code::kRotate);
    tilt_knob(list, gh.tilt_knob, app.object_handle_drag == handle_code::kTilt);
    // Painted last, so edit points lie on top of the squares, in keeping with handle_at, which
    // tests them first.
    paint_edit_points();
    return;
  }
  if (selection_is_symbols_only(app)) {
    const std::array<ImVec2, 2> p = symbol_handle_points(app, origin, box);
    square_handle(list, p[0]);
    const float right = sheet_to_screen(app, origin, box.x1, box.y1).x;
    list->AddLine(ImVec2(right + 2, p[1].y), p[1], kStrokeStem, 1.0f);
    list->AddCircleFilled(p[1], 4.5f, kHandleFill);
    list->AddCircle(p[1], 4.5f, kHandleRing, 0, 1.4f);
    return;
  }
  for (ImVec2 p : box_handle_points(app, origin, box)) square_handle(list, p);
  paint_edit_points();
}

// Tests in order of priority, and the first handle within reach wins, not the nearest. Where an
// edit point covers a box handle, such as the bulge handle of a rectangle with no bulge, the edit
// point answers.
int handle_at(AppState& app, ImVec2 origin, float local_x, float local_y) {
  ObjectBox box;
  if (!selection_box(app, box)) return 0;
  const ImVec2 p(origin.x + local_x, origin.y + local_y);
  for (const EditPoint& e : graphic_edit_points(app))
    if (screen_distance(edit_point_screen(app, origin, e), p) <= kPickRadius) return e.code;
  const PlacedGraphic* single = single_selected_graphic(app);
  if (single && single->kind == GRAPHIC_LINE) return 0;
  GraphicHandles gh;
  if (graphic_handle_points(app, origin, gh)) {
    if (screen_distance(gh.rotate_knob, p) <= kKnobPickRadius) return handle_code::kRotate;
    if (screen_distance(gh.tilt_knob, p) <= kKnobPickRadius) return handle_code::kTilt;
    for (size_t i = 0; i < gh.points.size(); ++i)
      if (screen_distance(gh.points[i], p) <= kPickRadius) return gh.codes[i];
    // Ends here instead of trying the plain box, whose handles are not painted for these shapes.
    return 0;
  }
  if (selection_is_symbols_only(app)) {
    const std::array<ImVec2, 2> s = symbol_handle_points(app, origin, box);
    if (screen_distance(s[1], p) <= kPickRadius) return handle_code::kStrokeKnob;
    // Gives 2 | 8 = 10, the same code as the bottom-right handle of a plain box.
    if (screen_distance(s[0], p) <= kPickRadius) return handle_code::kRight | handle_code::kBottom;
    return 0;
  }
  const std::array<ImVec2, 8> points = box_handle_points(app, origin, box);
  for (size_t i = 0; i < points.size(); ++i)
    if (screen_distance(points[i], p) <= kPickRadius) return handle_code::kBoxOrder[i];
  return 0;
}
