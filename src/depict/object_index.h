// SheetObjectGrid: bounds, drawing order and a uniform grid of the objects of
// one sheet, so that hit tests and culling find the objects near a point or
// inside a rectangle in front-to-back order without a pass over every object.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/document_records.h"
#include "depict/object_bounds.h"

namespace quorvane {

struct SheetObjectGrid {
  struct Entry {
    int32_t id = 0;
    int32_t index = 0;  // position in the sheet's object list
    int32_t z = 0;
    ObjectBounds bounds;
    bool is_fragment = false;
    uint64_t topology_hash = 0;
  };

  std::vector<Entry> entries;
  std::unordered_map<int32_t, int32_t> id_to_entry;
  std::vector<int32_t> z_order;  // ids by z, ties in sheet order
  ObjectBounds extent;
  uint64_t sheet_hash = 0;
  uint64_t stamp = 0;
  bool built = false;
  int32_t cols = 0, rows = 0;
  float cell_w = 0, cell_h = 0;
  std::vector<std::vector<int32_t>> cells;  // entry positions, row by row

  bool is_stale(const Sheet& sheet, uint64_t stamp) const;
  // The edited structure is measured from the editor graph when one is given,
  // texts by measure (estimated without one).
  void rebuild(const Sheet& sheet, const MoleculeGraph* editor_graph, int32_t edited_id, uint64_t stamp,
               const TextBoundsHook& measure = {});
  void build_cells();
  // Follows a move of the listed objects by (dx, dy) mm without measuring any
  // object again (a text of millions of characters costs seconds to measure):
  // their bounds shift, and the grid takes the new stamp. Only a grid that was
  // not stale before the move may follow it (the caller asks is_stale first);
  // false when the grid does not hold the objects (the next rebuild measures all).
  bool follow_move(const Sheet& moved, const std::vector<int32_t>& ids, float dx, float dy, uint64_t stamp_after);
  // Ids of objects whose bounds meet the rectangle (edges included), by z.
  void query_rect(const ObjectBounds& rect, std::vector<int32_t>& ids) const;
  void query_radius(float x, float y, float r, std::vector<int32_t>& ids) const;
  // The object of that id: through its entry while the sheet's list still has it
  // there, else by a search of the list (null when none has the id). So that the
  // ids a query gives are looked up without a pass over the list each.
  const SheetObject* object_of(const Sheet& sheet, int32_t id) const;
  SheetObject* object_of(Sheet& sheet, int32_t id) const;
};

// Change detection over the placement fields of every object.
uint64_t sheet_objects_hash(const Sheet& sheet);

}  // namespace quorvane
