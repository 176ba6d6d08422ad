/*
 * Computes where boxes and objects go when a selection is aligned, distributed, put in a grid,
 * restacked, mirrored or turned. The box functions return moves that name a box by its index and
 * leave out boxes that stay put, so a caller must go by the index and not by position in the
 * result. Stacking follows the same pattern: z_order_changes works out the new values and
 * apply_z_order stores them. Mirroring and turning treat arrows, structures and graphics by their
 * own geometry, and fall back to translate_sheet_object for kinds that can only be moved.
 */
#include "document/sheet_arrangement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <type_traits>
#include <unordered_set>

#include "depict/object_bounds.h"

namespace quorvane {

namespace {

constexpr float kPi = 3.14159265358979f;

// The flag x picks the axis, which lets distribute_moves use one body for both directions.
float extent(const ArrangeBox& b, bool x) { return x ? b.x1 - b.x0 : b.y1 - b.y0; }
float lead(const ArrangeBox& b, bool x) { return x ? b.x0 : b.y0; }

// The list holds x and y in turn, so offset 0 mirrors the x values and offset 1 the y values.
// About axis 10, a value of 4 becomes 16.
void mirror_pairs(std::vector<float>& v, size_t offset, float axis) {
  for (size_t i = offset; i < v.size(); i += 2) v[i] = 2 * axis - v[i];
}

void turn(float& x, float& y, float px, float py, float c, float s) {
  // Both differences are taken before x is overwritten, as y needs the old x. With y downward a
  // positive angle runs clockwise: (1, 0) turned a quarter about the origin lands on (0, 1), below
  // it.
  const float dx = x - px, dy = y - py;
  x = px + c * dx - s * dy;
  y = py + s * dx + c * dy;
}

void turn_pairs(std::vector<float>& v, float px, float py, float c, float s) {
  for (size_t i = 0; i + 1 < v.size(); i += 2) turn(v[i], v[i + 1], px, py, c, s);
}

// These kinds keep signed width and height, because their box is a directed line between two
// corners; flipping and turning both rely on that.
bool is_bracket(uint8_t kind) { return kind >= 5 && kind <= 7; }

}  // namespace

std::vector<ArrangeMove> align_moves(const std::vector<ArrangeBox>& boxes, int edge) {
  std::vector<ArrangeMove> out;
  if (boxes.size() < 2 || edge < 0 || edge > 5) return out;
  ArrangeBox u = boxes[0];
  for (const ArrangeBox& b : boxes) {
    u.x0 = std::min(u.x0, b.x0);
    u.y0 = std::min(u.y0, b.y0);
    u.x1 = std::max(u.x1, b.x1);
    u.y1 = std::max(u.y1, b.y1);
  }
  for (size_t i = 0; i < boxes.size(); ++i) {
    const ArrangeBox& b = boxes[i];
    float dx = 0, dy = 0;
    switch (edge) {
      case 0: dx = u.x0 - b.x0; break;
      // Boxes spanning 0 to 10 and 20 to 24 have a union centred on 12, so they move by 7 and -10.
      case 1: dx = (u.x0 + u.x1) / 2 - (b.x0 + b.x1) / 2; break;
      case 2: dx = u.x1 - b.x1; break;
      case 3: dy = u.y0 - b.y0; break;
      case 4: dy = (u.y0 + u.y1) / 2 - (b.y0 + b.y1) / 2; break;
      default: dy = u.y1 - b.y1; break;
    }
    if (dx != 0 || dy != 0) out.push_back({int64_t(i), dx, dy});
  }
  return out;
}

std::vector<ArrangeMove> distribute_moves(const std::vector<ArrangeBox>& boxes, int axis) {
  std::vector<ArrangeMove> out;
  const size_t n = boxes.size();
  if (n < 3) return out;
  const bool x = axis == 0;
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return lead(boxes[a], x) < lead(boxes[b], x); });
  const ArrangeBox& last = boxes[order.back()];
  // Spans 0 to 10, 12 to 32 and 60 to 70 give a span of 70 and sizes of 40, so the gap is 15 and
  // the middle box moves from 12 to 25. When the sizes exceed the span the gap is negative and the
  // boxes overlap evenly.
  const float span = (x ? last.x1 : last.y1) - lead(boxes[order.front()], x);
  float sizes = 0;
  for (const ArrangeBox& b : boxes) sizes += extent(b, x);
  const float gap = (span - sizes) / float(n - 1);
  float cursor = lead(boxes[order.front()], x);
  for (size_t k = 0; k < n; ++k) {
    const ArrangeBox& b = boxes[order[k]];
    // The end boxes are left out by position and not by a zero move, since rounding in cursor
    // could give the last one a tiny shift.
    if (k > 0 && k + 1 < n) {
      const float d = cursor - lead(b, x);
      if (d != 0) out.push_back({int64_t(order[k]), x ? d : 0.0f, x ? 0.0f : d});
    }
    cursor += extent(b, x) + gap;
  }
  return out;
}

std::vector<int32_t> attach_labels_above(const std::vector<ArrangeBox>& boxes,
                                         const std::vector<bool>& is_label, float reach) {
  std::vector<int32_t> out(boxes.size());
  for (size_t i = 0; i < boxes.size(); ++i) out[i] = int32_t(i);
  // A list shorter than boxes is accepted; the boxes beyond its end count as non-labels.
  auto label = [&](size_t i) { return i < is_label.size() && is_label[i]; };
  for (size_t i = 0; i < boxes.size(); ++i) {
    const ArrangeBox& l = boxes[i];
    if (!label(i) || !l.valid) continue;
    float best = std::numeric_limits<float>::infinity();
    for (size_t j = 0; j < boxes.size(); ++j) {
      const ArrangeBox& o = boxes[j];
      // Labels are no targets, so a label's target travels with itself and there are no chains to
      // follow.
      if (j == i || !o.valid || label(j)) continue;
      if (!(o.x1 > l.x0 && l.x1 > o.x0)) continue;
      // Measured from the other box's bottom down to the label's top: a label starting at 48 under
      // a box ending at 50 has a gap of -2 and still attaches.
      const float gap = l.y0 - o.y1;
      if (gap < -2 || gap > reach) continue;
      // On equal gaps the later box in the list wins.
      if (gap <= best) {
        best = gap;
        out[i] = int32_t(j);
      }
    }
  }
  return out;
}

bool reading_order_before(const std::vector<ArrangeBox>& units, size_t a, size_t b) {
  const ArrangeBox& p = units[a];
  const ArrangeBox& q = units[b];
  // With heights 10 and 20 the limit is 5: tops 4 apart share a row and x decides, tops 6 apart
  // are separate rows.
  const float half = std::min(p.y1 - p.y0, q.y1 - q.y0) / 2;
  if (std::fabs(p.y0 - q.y0) > half) return p.y0 < q.y0;
  return p.x0 < q.x0;
}

std::vector<ArrangeMove> grid_moves(const std::vector<ArrangeBox>& boxes,
                                    const std::vector<int32_t>& units, int columns, float gap_x,
                                    float gap_y) {
  std::vector<ArrangeMove> out;
  if (boxes.empty() || units.size() != boxes.size()) return out;
  std::map<int32_t, ArrangeBox> by_unit;  // ascending unit id
  for (size_t i = 0; i < boxes.size(); ++i) {
    const ArrangeBox& b = boxes[i];
    if (!b.valid) continue;
    // The first valid box of a unit becomes its starting union; try_emplace leaves an existing
    // entry alone, and the later boxes widen it.
    auto [it, fresh] = by_unit.try_emplace(units[i], b);
    if (!fresh) {
      ArrangeBox& u = it->second;
      u.x0 = std::min(u.x0, b.x0);
      u.y0 = std::min(u.y0, b.y0);
      u.x1 = std::max(u.x1, b.x1);
      u.y1 = std::max(u.y1, b.y1);
    }
  }
  if (by_unit.size() < 2) return out;
  std::vector<int32_t> ids;
  std::vector<ArrangeBox> unit_boxes;
  for (const auto& [id, box] : by_unit) {
    ids.push_back(id);
    unit_boxes.push_back(box);
  }
  const size_t n = unit_boxes.size();
  // Insertion sort: stable, and safe with a comparator that is not a strict weak
  // order (the row test is not transitive for boxes of very different heights).
  std::vector<size_t> order;
  order.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    // Steps back only past units that i strictly precedes, so units that compare equal stay in
    // ascending id order.
    size_t at = order.size();
    while (at > 0 && reading_order_before(unit_boxes, i, order[at - 1])) --at;
    order.insert(order.begin() + ptrdiff_t(at), i);
  }
  // Five units give ceil(2.24), which is 3 columns and two rows. The limit below keeps a requested
  // count between 1 and the number of units.
  int cols = columns > 0 ? columns : int(std::ceil(std::sqrt(double(n))));
  cols = std::max(1, std::min(int(n), cols));
  // One cell size serves the whole grid: the widest unit by the tallest.
  float cw = 0, ch = 0;
  for (const ArrangeBox& u : unit_boxes) {
    cw = std::max(cw, u.x1 - u.x0);
    ch = std::max(ch, u.y1 - u.y0);
  }
  const ArrangeBox& first = unit_boxes[order[0]];
  // Places the first cell so that the first unit, centred in it, doesn't move: with cells 30 wide
  // and a unit 10 wide at x 50, left is 40 and centring adds 10 again. Units are centred across a
  // cell but aligned to its top.
  const float left = first.x0 - (cw - (first.x1 - first.x0)) / 2, top = first.y0;
  std::map<int32_t, std::pair<float, float>> unit_move;
  for (size_t d = 0; d < n; ++d) {
    const ArrangeBox& u = unit_boxes[order[d]];
    const int col = int(d % size_t(cols)), row = int(d / size_t(cols));
    const float dx = left + float(col) * (cw + gap_x) + (cw - (u.x1 - u.x0)) / 2 - u.x0;
    const float dy = top + float(row) * (ch + gap_y) - u.y0;
    unit_move[ids[order[d]]] = {dx, dy};
  }
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (!boxes[i].valid) continue;
    // The boxes of a unit share its move, which keeps a label in place relative to its object. The
    // threshold drops shifts that are only rounding.
    const auto [dx, dy] = unit_move[units[i]];
    if (std::fabs(dx) >= 1e-4f || std::fabs(dy) >= 1e-4f) out.push_back({int64_t(i), dx, dy});
  }
  return out;
}

int32_t object_z(const SheetObject& object) {
  return std::visit([](const auto& o) { return o.z; }, object.value);
}

void set_object_z(SheetObject& object, int32_t z) {
  std::visit([z](auto& o) { o.z = z; }, object.value);
}

std::vector<ZOrderChange> z_order_changes(const Sheet& sheet, const std::vector<int32_t>& ids,
                                          int mode) {
  std::vector<ZOrderChange> out;
  const std::unordered_set<int32_t> chosen(ids.begin(), ids.end());
  bool any_sel = false, any_other = false;
  int32_t top = 0, bottom = 0, other_top = 0, other_bottom = 0;
  for (const SheetObject& o : sheet.objects) {
    const int32_t z = object_z(o);
    // An object without a positive id counts among the others, even if ids lists its number.
    if (o.id() > 0 && chosen.count(o.id())) {
      top = any_sel ? std::max(top, z) : z;
      bottom = any_sel ? std::min(bottom, z) : z;
      any_sel = true;
    } else {
      other_top = any_other ? std::max(other_top, z) : z;
      other_bottom = any_other ? std::min(other_bottom, z) : z;
      any_other = true;
    }
  }
  if (!any_sel || !any_other) return out;
  // The shift is worked out in 64 bits, as the difference of two 32-bit values can overflow. Being
  // common to the selection, it preserves the order inside it.
  int64_t t = 0;
  if (mode == 0) {
    // Lifts the lowest chosen object just above the highest other one. With 2 and 5 chosen and 7
    // the highest other, the shift is 6 and they become 8 and 11. The next branch mirrors this
    // downward.
    if (other_top >= bottom) t = int64_t(other_top) - bottom + 1;
  } else if (mode == 1) {
    if (top >= other_bottom) t = int64_t(other_bottom) - top - 1;
  } else {
    // Finds the nearest unselected value beyond the selection and passes it by one. With 2 and 5
    // chosen and others at 4, 7 and 9, forward picks 7, shifts by 3 and gives 5 and 8. With none
    // beyond, the shift stays 0.
    bool found = false;
    int32_t u = 0;
    for (const SheetObject& o : sheet.objects) {
      if (o.id() > 0 && chosen.count(o.id())) continue;
      const int32_t z = object_z(o);
      if (mode == 2 && z > top && (!found || z < u)) u = z, found = true;
      if (mode != 2 && z < bottom && (!found || z > u)) u = z, found = true;
    }
    if (found) t = mode == 2 ? int64_t(u) - top + 1 : int64_t(u) - bottom - 1;
  }
  if (t == 0) return out;
  for (const SheetObject& o : sheet.objects)
    if (o.id() > 0 && chosen.count(o.id())) out.push_back({o.id(), int32_t(object_z(o) + t)});
  return out;
}

void apply_z_order(Sheet& sheet, const std::vector<ZOrderChange>& changes) {
  for (const ZOrderChange& c : changes)
    if (c.id > 0)
      if (SheetObject* o = sheet.object_by_id(c.id)) set_object_z(*o, c.z);
}

void translate_sheet_object(SheetObject& object, float dx, float dy) {
  if (PlacedArrow* a = object.get_if<PlacedArrow>()) {
    // Ends, control point and the three point lists must shift together, or the arrow's shape
    // would change.
    a->x1 += dx, a->y1 += dy, a->x2 += dx, a->y2 += dy, a->cx += dx, a->cy += dy;
    for (std::vector<float>* v : {&a->spline, &a->nodes, &a->tails})
      for (size_t i = 0; i + 1 < v->size(); i += 2) (*v)[i] += dx, (*v)[i + 1] += dy;
    return;
  }
  std::visit(
      [&](auto& o) {
        // Arrows have returned already, but visit still compiles this lambda for them; if
        // constexpr keeps the x and y access out of that instance.
        if constexpr (!std::is_same_v<std::decay_t<decltype(o)>, PlacedArrow>) {
          o.x += dx;
          o.y += dy;
        }
      },
      object.value);
}

bool flip_sheet_object(SheetObject& object, bool horizontal, float axis, const TextBoundsHook& measure) {
  if (object.as_fragment()) return false;
  if (PlacedArrow* a = object.get_if<PlacedArrow>()) {
    const size_t off = horizontal ? 0 : 1;
    float& p1 = horizontal ? a->x1 : a->y1;
    float& p2 = horizontal ? a->x2 : a->y2;
    float& pc = horizontal ? a->cx : a->cy;
    p1 = 2 * axis - p1, p2 = 2 * axis - p2, pc = 2 * axis - pc;
    mirror_pairs(a->nodes, off, axis);
    mirror_pairs(a->tails, off, axis);
    mirror_pairs(a->spline, off, axis);
    return true;
  }
  if (PlacedGraphic* g = object.as_graphic()) {
    float X0 = g->x, X1 = g->x + g->w, Y0 = g->y, Y1 = g->y + g->h;
    if (horizontal)
      X0 = 2 * axis - X0, X1 = 2 * axis - X1;
    else
      Y0 = 2 * axis - Y0, Y1 = 2 * axis - Y1;
    // Mirroring swaps the two sides of a directed line, and exchanging its ends swaps them back. A
    // bracket at x 10, y 0, w 4, h 30 mirrored about x = 20 becomes x 26, y 30, w 4, h -30.
    if (is_bracket(g->kind)) {
      g->x = X1, g->y = Y1, g->w = X0 - X1, g->h = Y0 - Y1;
    } else {
      g->x = X0, g->y = Y0, g->w = X1 - X0, g->h = Y1 - Y0;
    }
    if (g->kind == 4) {  // arc
      // A left-right mirror sends an angle r to pi - r, so 0 becomes pi; a top-bottom mirror only
      // negates it. The sweep changes sign because its direction reverses, and a stored 0 is first
      // read as three quarters of a turn.
      g->rot = horizontal ? kPi - g->rot : -g->rot;
      g->sweep = -(g->sweep == 0 ? 4.712389f : g->sweep);
    } else {
      g->rot = -g->rot;
    }
    if (g->kind != 0 && !is_bracket(g->kind)) {
      // Mirroring leaves a negative extent, which is folded back to the same box: x 30 with w -4
      // becomes x 26 with w 4. Kind 0 and brackets skip this and keep their signs.
      if (g->w < 0) g->x += g->w, g->w = -g->w;
      if (g->h < 0) g->y += g->h, g->h = -g->h;
    }
    return true;
  }
  const ObjectBounds b = sheet_object_bounds(&object, nullptr, measure);
  if (!b.valid) return false;
  if (horizontal)
    translate_sheet_object(object, 2 * axis - (b.x0 + b.x1), 0);
  else
    translate_sheet_object(object, 0, 2 * axis - (b.y0 + b.y1));
  return true;
}

void rotate_sheet_object(SheetObject& object, float px, float py, float angle, const TextBoundsHook& measure) {
  const float c = std::cos(angle), s = std::sin(angle);
  if (PlacedArrow* a = object.get_if<PlacedArrow>()) {
    turn(a->x1, a->y1, px, py, c, s);
    turn(a->x2, a->y2, px, py, c, s);
    turn(a->cx, a->cy, px, py, c, s);
    turn_pairs(a->nodes, px, py, c, s);
    turn_pairs(a->tails, px, py, c, s);
    turn_pairs(a->spline, px, py, c, s);
    return;
  }
  if (PlacedFragment* f = object.as_fragment()) {
    // The scale is divided by below; written this way the test turns away NaN as well as zero and
    // negatives.
    if (!(f->scale > 0)) return;
    for (int32_t id : f->graph.atom_slots()) {
      AtomRecord& r = f->graph.atoms[size_t(id)];
      // Each atom goes to sheet coordinates, is turned there and is converted back, so the
      // fragment's own placement and scale stay as they were.
      float x = f->scale * r.x + f->x, y = f->scale * r.y + f->y;
      turn(x, y, px, py, c, s);
      r.x = (x - f->x) / f->scale;
      r.y = (y - f->y) / f->scale;
    }
    return;
  }
  if (PlacedGraphic* g = object.as_graphic()) {
    if (is_bracket(g->kind)) {
      // A bracket's direction lies in its two corners, so both are turned and rot is left alone.
      // Other graphics keep their box size, add the angle to rot and carry only the centre round
      // the pivot.
      float x0 = g->x, y0 = g->y, x1 = g->x + g->w, y1 = g->y + g->h;
      turn(x0, y0, px, py, c, s);
      turn(x1, y1, px, py, c, s);
      g->x = x0, g->y = y0, g->w = x1 - x0, g->h = y1 - y0;
      return;
    }
    g->rot += angle;
    float cx = g->x + g->w / 2, cy = g->y + g->h / 2;
    turn(cx, cy, px, py, c, s);
    g->x = cx - g->w / 2;
    g->y = cy - g->h / 2;
    return;
  }
  const ObjectBounds b = sheet_object_bounds(&object, nullptr, measure);
  if (!b.valid) return;
  float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
  // The old centre is kept because turn overwrites its arguments; the difference is the move.
  const float ox = cx, oy = cy;
  turn(cx, cy, px, py, c, s);
  translate_sheet_object(object, cx - ox, cy - oy);
}

}  // namespace quorvane
