/*
 * Keeps one entry per sheet object, in sheet order, and files the entry positions in the grid
 * cells their bounds touch. A caller asks is_stale, then either rebuilds or, after a plain move,
 * lets follow_move shift the stored bounds; both end by refilling the cells and recording hash and
 * stamp. Queries read the cells, test the exact bounds and return ids in painting order, which
 * object_of turns back into objects. Entry positions link entries, id_to_entry and cells, so these
 * must change together.
 */
#include "depict/object_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace quorvane {

namespace {

// Order matters: the same values mixed in another sequence give another hash. Floats go in by
// their bits, so 0 and -0 count as different.
struct Mixer {
  uint64_t h = 0x14650FB0739D0383ULL;
  void mix(uint64_t v) { h = (h ^ (v + 0x9E3779B97F4A7C15ULL)) * 0x100000001B3ULL; }
  void mix32(int32_t v) { mix(uint64_t(uint32_t(v))); }
  void mixf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    mix(u);
  }
};

// Column or row of a coordinate; values beyond the int range (or NaN) count as
// the most negative integer before clamping into the grid.
int64_t grid_cell(float v, float origin, float size) {
  const double c = std::floor((double(v) - double(origin)) / double(size));
  // Written so that NaN fails the test too; converting NaN or an out-of-range double to an integer
  // is undefined.
  if (!(c >= double(std::numeric_limits<int32_t>::min()) && c <= double(std::numeric_limits<int32_t>::max())))
    return std::numeric_limits<int32_t>::min();
  return int64_t(c);
}

// Needed even for bounds inside the extent: with an extent of 0 to 100 in 4 columns, x 100 falls
// in column 4 and is brought back to 3. dim must be at least 1.
int32_t clamp_cell(int64_t c, int32_t dim) { return int32_t(std::clamp<int64_t>(c, 0, dim - 1)); }

// Painting order: by z, objects of one z in sheet order (a query visits them
// cell by cell), as every export paints them.
void stable_sort_by_z(std::vector<int32_t>& positions, const std::vector<SheetObjectGrid::Entry>& entries) {
  // Entry positions follow sheet order, so comparing them settles ties in z. No two distinct
  // positions compare equal, hence the short insertion sort and the library sort give the same
  // order.
  auto less = [&](int32_t a, int32_t b) {
    const int32_t za = entries[size_t(a)].z, zb = entries[size_t(b)].z;
    return za != zb ? za < zb : a < b;
  };
  if (positions.size() <= 32) {
    for (size_t i = 1; i < positions.size(); ++i) {
      const int32_t v = positions[i];
      size_t j = i;
      while (j > 0 && less(v, positions[j - 1])) {
        positions[j] = positions[j - 1];
        --j;
      }
      positions[j] = v;
    }
  } else {
    std::stable_sort(positions.begin(), positions.end(), less);
  }
}

}  // namespace

// Covers selected fields only. A text counts by its length, a structure by its placement and its
// atom and bond counts, and a figure by the address of its drawing. Edits that leave these alone,
// such as a new font size or a moved atom, reach is_stale only through a changed stamp.
uint64_t sheet_objects_hash(const Sheet& sheet) {
  Mixer m;
  for (const SheetObject& o : sheet.objects) {
    m.mix32(o.id());
    std::visit([&](const auto& v) { m.mix32(v.z); }, o.value);
    if (const auto* f = o.get_if<PlacedFragment>()) {
      m.mixf(f->x);
      m.mixf(f->y);
      m.mixf(f->scale);
      m.mix(uint64_t(int64_t(f->graph.live_atom_count) * 131 + f->graph.live_bond_count));
    } else if (const auto* a = o.get_if<PlacedArrow>()) {
      for (float v : {a->x1, a->y1, a->x2, a->y2, a->cx, a->cy}) m.mixf(v);
      for (float v : a->tails) m.mixf(v);
    } else if (const auto* t = o.get_if<PlacedText>()) {
      m.mixf(t->x);
      m.mixf(t->y);
      m.mix(uint64_t(t->text.size()));
    } else if (const auto* g = o.get_if<PlacedGraphic>()) {
      for (float v : {g->x, g->y, g->w, g->h, g->rot}) m.mixf(v);
      m.mix(g->kind);
    } else if (const auto* i = o.get_if<PlacedImage>()) {
      for (float v : {i->x, i->y, i->w, i->h}) m.mixf(v);
    } else if (const auto* s = o.get_if<PlacedStoichTable>()) {
      for (float v : {s->x, s->y, s->w, s->h}) m.mixf(v);
      m.mix(uint64_t(s->rows.size()));
    } else if (const auto* fig = o.get_if<PlacedFigure>()) {
      for (float v : {fig->x, fig->y, fig->w, fig->h}) m.mixf(v);
      m.mix(uint64_t(reinterpret_cast<uintptr_t>(fig->drawing.get())));
    }
  }
  return m.h;
}

// The hash walks the whole sheet, so it comes last, after the cheap tests have passed.
bool SheetObjectGrid::is_stale(const Sheet& sheet, uint64_t s) const {
  return !built || s != stamp || entries.size() != sheet.objects.size() || sheet_objects_hash(sheet) != sheet_hash;
}

// Objects with invalid bounds keep their entry and their place in z_order but enter no cell, so
// queries do not return them. The extent must be complete before build_cells, which derives the
// cell size from it.
void SheetObjectGrid::rebuild(const Sheet& sheet, const MoleculeGraph* editor_graph, int32_t edited_id, uint64_t s,
                              const TextBoundsHook& measure) {
  entries.clear();
  id_to_entry.clear();
  z_order.clear();
  entries.reserve(sheet.objects.size());
  extent = {};
  for (size_t i = 0; i < sheet.objects.size(); ++i) {
    const SheetObject& o = sheet.objects[i];
    Entry e;
    e.id = o.id();
    e.index = int32_t(i);
    std::visit([&](const auto& v) { e.z = v.z; }, o.value);
    if (const auto* f = o.get_if<PlacedFragment>()) {
      const bool edited = editor_graph && f->id == edited_id;
      e.bounds = sheet_object_bounds(&o, edited ? editor_graph : nullptr);
      e.is_fragment = true;
      e.topology_hash = (edited ? *editor_graph : f->graph).topology_hash();
    } else {
      e.bounds = sheet_object_bounds(&o, nullptr, measure);
    }
    merge_box(extent, e.bounds);
    id_to_entry[e.id] = int32_t(entries.size());
    entries.push_back(e);
  }
  std::vector<int32_t> order(entries.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int32_t(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return entries[size_t(a)].z < entries[size_t(b)].z; });
  for (int32_t p : order) z_order.push_back(entries[size_t(p)].id);
  build_cells();
  sheet_hash = sheet_objects_hash(sheet);
  stamp = s;
  built = true;
}

// The sheet must already hold the moved positions, since its hash is taken here. List an id once,
// as each mention shifts its bounds. When an id is unknown, earlier ones may have been shifted
// while cells, hash and stamp are still the old ones, so rebuild before querying after a false
// result.
bool SheetObjectGrid::follow_move(const Sheet& moved, const std::vector<int32_t>& ids, float dx, float dy,
                                  uint64_t stamp_after) {
  if (!built || entries.size() != moved.objects.size()) return false;
  for (int32_t id : ids) {
    const auto it = id_to_entry.find(id);
    if (it == id_to_entry.end()) return false;
    ObjectBounds& b = entries[size_t(it->second)].bounds;
    if (b.valid) b.x0 += dx, b.x1 += dx, b.y0 += dy, b.y1 += dy;
  }
  // United afresh, because a move can shrink the extent as well as widen it.
  extent = {};
  for (const Entry& e : entries) merge_box(extent, e.bounds);
  build_cells();
  sheet_hash = sheet_objects_hash(moved);
  stamp = stamp_after;
  return true;
}

void SheetObjectGrid::build_cells() {
  cells.clear();
  cols = rows = 0;
  if (!extent.valid || entries.empty()) return;
  // Aims at about four entries per cell: 100 entries give a = 25 and a 5 by 5 grid. The side stops
  // at 64, reached near 16,000 entries.
  const double a = std::max(0.25 * double(entries.size()), 1.0);
  const long d = std::lround(std::sqrt(a));
  const int32_t dim = d < 2 ? 1 : int32_t(std::min<long>(d, 64));
  cols = rows = dim;
  // The lower limit keeps the cell size above zero when all objects share one x or y.
  cell_w = std::max(extent.x1 - extent.x0, 0.001f) / float(dim);
  cell_h = std::max(extent.y1 - extent.y0, 0.001f) / float(dim);
  cells.assign(size_t(dim) * size_t(dim), {});
  for (size_t i = 0; i < entries.size(); ++i) {
    const ObjectBounds& b = entries[i].bounds;
    if (!b.valid) continue;
    const int32_t c0 = clamp_cell(grid_cell(b.x0, extent.x0, cell_w), dim);
    const int32_t c1 = clamp_cell(grid_cell(b.x1, extent.x0, cell_w), dim);
    const int32_t r0 = clamp_cell(grid_cell(b.y0, extent.y0, cell_h), dim);
    const int32_t r1 = clamp_cell(grid_cell(b.y1, extent.y0, cell_h), dim);
    for (int32_t r = r0; r <= r1; ++r)
      for (int32_t c = c0; c <= c1; ++c) cells[size_t(r) * size_t(cols) + size_t(c)].push_back(int32_t(i));
  }
}

// Expects x0 <= x1 and y0 <= y1; the valid flag of q is not read.
void SheetObjectGrid::query_rect(const ObjectBounds& q, std::vector<int32_t>& ids) const {
  ids.clear();
  if (entries.empty() || cells.empty()) return;
  const int32_t c0 = clamp_cell(grid_cell(q.x0, extent.x0, cell_w), cols);
  const int32_t c1 = clamp_cell(grid_cell(q.x1, extent.x0, cell_w), cols);
  const int32_t r0 = clamp_cell(grid_cell(q.y0, extent.y0, cell_h), rows);
  const int32_t r1 = clamp_cell(grid_cell(q.y1, extent.y0, cell_h), rows);
  std::vector<uint8_t> seen(entries.size(), 0);
  std::vector<int32_t> taken;
  for (int32_t r = r0; r <= r1; ++r)
    for (int32_t c = c0; c <= c1; ++c)
      for (int32_t i : cells[size_t(r) * size_t(cols) + size_t(c)]) {
        // An object spanning several cells is listed in each of them, so it is tested once and
        // returned once.
        if (seen[size_t(i)]) continue;
        seen[size_t(i)] = 1;
        const ObjectBounds& b = entries[size_t(i)].bounds;
        // Sharing a cell does not mean touching q, and clamping sends a rectangle outside the
        // extent to the border cells, so the bounds decide.
        if (b.valid && q.x1 >= b.x0 && b.x1 >= q.x0 && q.y1 >= b.y0 && b.y1 >= q.y0) taken.push_back(i);
      }
  stable_sort_by_z(taken, entries);
  for (int32_t i : taken) ids.push_back(entries[size_t(i)].id);
}

// Searches the enclosing square, so bounds near its corners may be up to about 1.41 r away.
void SheetObjectGrid::query_radius(float x, float y, float r, std::vector<int32_t>& ids) const {
  query_rect({x - r, y - r, x + r, y + r, true}, ids);
}

const SheetObject* SheetObjectGrid::object_of(const Sheet& sheet, int32_t id) const {
  if (const auto it = id_to_entry.find(id); it != id_to_entry.end()) {
    const int32_t at = entries[size_t(it->second)].index;
    // The list may have changed since the rebuild, so the stored index counts only if it is in
    // range and the object there still has this id.
    if (at >= 0 && size_t(at) < sheet.objects.size() && sheet.objects[size_t(at)].id() == id)
      return &sheet.objects[size_t(at)];
  }
  return sheet.object_by_id(id);
}

SheetObject* SheetObjectGrid::object_of(Sheet& sheet, int32_t id) const {
  // Casting const away is allowed because the object belongs to the sheet passed in as non-const.
  return const_cast<SheetObject*>(object_of(static_cast<const Sheet&>(sheet), id));
}

}  // namespace quorvane
