// Where a new object goes on a sheet: clear of what the sheet already shows and
// inside the page. What is shown is counted by its drawn boxes, each molecule of
// a structure apart (a sheet keeps its free molecules in one structure, whose
// box would cover the whole scheme).
#pragma once

#include <cstdint>
#include <vector>

#include "core/document_records.h"
#include "core/vec_pt.h"
#include "depict/object_bounds.h"

namespace quorvane {

struct RingCache;  // chem/ring_cache.h

// The drawn box of every molecule of every structure and of every other object
// of the sheet; the structure with id edited_id is read from edited_graph when
// given, with the ring record edited_rings when that is current for it. Objects
// whose id is in skip are left out, and so are the molecules of the edited
// structure one of whose atoms is marked in skip_edited_atoms (indexed by atom).
// Texts are measured by measure (estimated without one).
std::vector<ObjectBounds> occupied_boxes(const Sheet& sheet, int32_t edited_id = -1,
                                         const MoleculeGraph* edited_graph = nullptr,
                                         const std::vector<int32_t>& skip = {},
                                         const RingCache* edited_rings = nullptr,
                                         const std::vector<uint8_t>* skip_edited_atoms = nullptr,
                                         const TextBoundsHook& measure = {});

// The top-left corner (x, y) nearest the one given at which a w x h box keeps
// gap from every occupied box and margin inside a page of page_w x page_h; x and
// y are left as they are and false returned when the page has no such place.
bool free_spot(const std::vector<ObjectBounds>& occupied, float w, float h, float page_w, float page_h,
               float gap, float margin, float& x, float& y);

// The move that takes a group of objects drawn in `box` to the nearest place on
// the sheet's page clear of the occupied boxes (free_spot 4 mm from each, 5 mm
// inside the page's edges); false when the page has no such place.
bool clear_move(const std::vector<ObjectBounds>& occupied, const ObjectBounds& box, const Sheet& sheet, VecPt& by);

}  // namespace quorvane
