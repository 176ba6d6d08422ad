/*
 * Lists what a sheet shows as boxes and searches the page for the nearest place where another box
 * fits. Callers gather the boxes with occupied_boxes and hand them to free_spot, which tries
 * candidate corners with clear_of, or to clear_move, which turns the corner found into a
 * displacement. The sheet itself is not changed; applying the move is left to the caller.
 */
#include "document/free_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/graph_components.h"
#include "depict/drawn_bounds.h"

namespace quorvane {

std::vector<ObjectBounds> occupied_boxes(const Sheet& sheet, int32_t edited_id, const MoleculeGraph* edited_graph,
                                         const std::vector<int32_t>& skip, const RingCache* edited_rings,
                                         const std::vector<uint8_t>* skip_edited_atoms,
                                         const TextBoundsHook& measure) {
  std::vector<ObjectBounds> out;
  for (const SheetObject& o : sheet.objects) {
    if (std::find(skip.begin(), skip.end(), o.id()) != skip.end()) continue;
    const PlacedFragment* f = o.as_fragment();
    const MoleculeGraph* over = f && edited_graph && f->id == edited_id ? edited_graph : nullptr;
    if (!f) {
      if (const ObjectBounds b = drawn_object_bounds(&o, nullptr, nullptr, measure); b.valid) out.push_back(b);
      continue;
    }
    const MoleculeGraph& g = over ? *over : f->graph;
    if (g.live_atom_count <= 0) continue;
    const DrawnStructure drawn(*f, over, over ? edited_rings : nullptr);
    // Shared by the whole loop, so that an atom whose molecule was already taken gives an empty
    // list and the molecule is not boxed twice.
    std::vector<uint8_t> seen;
    for (int32_t a : g.atom_slots()) {
      const std::vector<int32_t> atoms = component_atoms(g, a, seen);
      if (atoms.empty()) continue;
      // One marked atom drops its whole molecule; atoms past the end of the mark list count as
      // unmarked.
      if (over && skip_edited_atoms &&
          std::any_of(atoms.begin(), atoms.end(), [&](int32_t v) {
            return size_t(v) < skip_edited_atoms->size() && (*skip_edited_atoms)[size_t(v)];
          }))
        continue;
      if (const ObjectBounds b = drawn.bounds(&atoms); b.valid) out.push_back(b);
    }
  }
  return out;
}

namespace {

// Boxes exactly gap apart are clear, as the comparisons are strict: beside a box ending at 10 with
// gap 4, x = 14 passes.
bool clear_of(const std::vector<ObjectBounds>& occupied, float x, float y, float w, float h, float gap) {
  for (const ObjectBounds& b : occupied)
    if (x < b.x1 + gap && b.x0 - gap < x + w && y < b.y1 + gap && b.y0 - gap < y + h) return false;
  return true;
}

}  // namespace

bool free_spot(const std::vector<ObjectBounds>& occupied, float w, float h, float page_w, float page_h, float gap,
               float margin, float& x, float& y) {
  // Largest corner that keeps the margin: page 210, margin 5 and width 40 give 165. A box too
  // large for the page brings it below margin.
  const float max_x = page_w - margin - w, max_y = page_h - margin - h;
  if (max_x < margin || max_y < margin) return false;
  // A clear place, if there is one, touches the page's margin or keeps just the
  // gap from a box on each axis, or lies level with the wanted place.
  std::vector<float> xs{x, margin, max_x}, ys{y, margin, max_y};
  for (const ObjectBounds& b : occupied) {
    xs.insert(xs.end(), {b.x1 + gap, b.x0 - gap - w, b.x0});
    ys.insert(ys.end(), {b.y1 + gap, b.y0 - gap - h, b.y0});
  }
  float best_x = x, best_y = y, best = std::numeric_limits<float>::infinity();
  for (float cx : xs) {
    if (cx < margin || cx > max_x) continue;
    for (float cy : ys) {
      if (cy < margin || cy > max_y) continue;
      const float d = std::hypot(cx - x, cy - y);
      // The cheap distance test comes first. On equal distances the earlier candidate stays, and
      // the wanted place heads both lists.
      if (d >= best || !clear_of(occupied, cx, cy, w, h, gap)) continue;
      best = d, best_x = cx, best_y = cy;
    }
  }
  if (!std::isfinite(best)) return false;
  x = best_x, y = best_y;
  return true;
}

bool clear_move(const std::vector<ObjectBounds>& occupied, const ObjectBounds& box, const Sheet& sheet, VecPt& by) {
  float x = box.x0, y = box.y0;
  if (!free_spot(occupied, box.x1 - box.x0, box.y1 - box.y0, sheet.page_width, sheet.page_height, 4, 5, x, y))
    return false;
  by = {x - box.x0, y - box.y0};
  return true;
}

}  // namespace quorvane
