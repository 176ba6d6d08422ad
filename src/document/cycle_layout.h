// The layout of a sheet's catalytic cycles: from where the tagged intermediates
// stand now, the arcs from each intermediate to the next round a fitted circle,
// the half-headed pairs of reversible steps and the curved side arrows of
// reagents and products; and the editing geometry of cycles (clockwise order of
// new members, even spreading, arc-handle drags, step-name places). Nothing is
// cached or stored: every call recomputes from the records. Sheet millimetres.
#pragma once

#include <cstdint>
#include <vector>

#include "core/document_records.h"
#include "core/vec_pt.h"
#include "depict/object_bounds.h"

namespace quorvane {

// A cycle tag is (cycle key << 8) | item key: 0 the centre label, 1..127 an
// intermediate, 128 + 2k the reagent end (or name text) of branch k, 129 + 2k
// its product end.
constexpr uint16_t cycle_tag(uint8_t cycle_key, int item_key) {
  return uint16_t((uint32_t(cycle_key) << 8) | (uint32_t(item_key) & 0xFF));
}
constexpr int kMaxCycleBranches = 64;

struct CycleItemBounds {
  bool found = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  VecPt centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
};

struct CycleInputs {
  std::vector<CycleItemBounds> nodes;     // one per node key, in node order
  std::vector<CycleItemBounds> reagents;  // one per branch
  std::vector<CycleItemBounds> products;  // one per branch
  float bond_length = 5.08f;              // L
};

// One step's laid-out arc, for handles, hit tests and step names.
struct CycleArcGeometry {
  int32_t cycle = -1;
  int32_t step = 0;
  bool visible = false;
  float start_x = 0, start_y = 0;
  float end_x = 0, end_y = 0;
  float bow_x = 0, bow_y = 0;
  float centre_x = 0, centre_y = 0;
  float radius = 0;
  float theta0 = 0;
  float direction = 1;  // +1 clockwise on the sheet, -1 counter-clockwise
  float t0_drawn = 0, t1_drawn = 0;
  float t0 = 0, t1 = 0;
  float bond_length = 5.08f;
  float gap = 2.1f;
};

struct CycleArrowRole {
  int32_t cycle = -1;
  int32_t step = 0;
  int32_t branch = -1;  // -1: the step's own arc
};

// Median of the sheet's bond lengths in mm (at most a little over 400 sampled
// per structure); 5.08 without bonds or for a median of 0.05 or less. The edited
// graph, when given, stands in for the stored graph of the structure edited_id.
float typical_bond_length(const Sheet& sheet, const MoleculeGraph* edited, int32_t edited_id);
// The box of the whole molecules carrying the tag in the first structure that has
// one, grown by 0.35 L; atom labels not included.
CycleItemBounds tagged_structure_bounds(const Sheet& sheet, uint16_t tag,
                                        const MoleculeGraph* edited, int32_t edited_id, float L);
// The items' boxes; a text item's measured by measure (estimated without one).
CycleInputs gather_cycle_inputs(const Sheet& sheet, const CatalyticCycle& cycle,
                                const MoleculeGraph* edited, int32_t edited_id, const TextBoundsHook& measure = {});
// The mean of the found intermediates' box centres and their mean distance from
// it; false for fewer than two found or a radius of 0.001 or less.
bool cycle_circle(const CycleInputs& inputs, float& cx, float& cy, float& radius);
// Appends start point, then control, control, end per piece of at most a quarter turn.
void arc_to_bezier(float cx, float cy, float radius, float start, float sweep,
                   std::vector<float>& points);
PlacedArrow arrow_from_spline(const std::vector<float>& points, uint8_t type,
                              const CatalyticCycle& cycle);
// Where along a drawn arc (0 at its start, 1 at its end) the box's centre lies.
float arc_fraction_of_point(float cx, float cy, float theta0, float direction, float t0_drawn,
                            float t1_drawn, const CycleItemBounds& bounds);
// One cycle: the arcs in step order, then the side arrows; roles and arcs (when
// given) are appended to and carry cycle_index.
std::vector<PlacedArrow> layout_cycle(const CatalyticCycle& cycle, const CycleInputs& inputs,
                                      std::vector<CycleArrowRole>* roles,
                                      std::vector<CycleArcGeometry>* arcs,
                                      int32_t cycle_index = -1);
// Every cycle of the sheet, in list order; roles and arcs are cleared first.
std::vector<PlacedArrow> layout_sheet_cycles(const Sheet& sheet, const MoleculeGraph* edited,
                                             int32_t edited_id,
                                             std::vector<CycleArrowRole>* roles,
                                             std::vector<CycleArcGeometry>* arcs,
                                             const TextBoundsHook& measure = {});
// Replaces the cycles by the plain arrows they lay out to (ids 0; tags stay);
// text items are measured by measure (estimated without one).
void bake_cycles_into_arrows(Sheet& sheet, const TextBoundsHook& measure = {});

// ---- editing geometry ------------------------------------------------------
// The angle of the box centre about the centre, 0 straight up, growing
// clockwise on the sheet, in [0, 2 pi).
float clockwise_angle_from_top(const CycleItemBounds& bounds, float cx, float cy);
// Indices of the found entries by that angle about their mean centre (stable).
std::vector<int> order_clockwise_from_top(const std::vector<CycleItemBounds>& items);
// One move per node that spreads the found intermediates evenly round a circle
// starting straight above the centre; all zero without a cycle circle.
std::vector<VecPt> tidy_cycle_offsets(const CatalyticCycle& cycle, const CycleInputs& inputs);
// Handle 0 start space, 1 end space (points), 2 bow (bond lengths), from the
// pointer at (x, y); within snap mm of the untouched shape the value is 0.
void apply_arc_handle_drag(const CycleArcGeometry& arc, int handle, float x, float y,
                           float snap, CycleStep& step);
// Half way along the step before gaps, 0.6 L outside the circle (inside when
// asked); false for a radius of 0 or less.
bool step_label_point(const CycleArcGeometry& arc, bool inside, float& x, float& y);

}  // namespace quorvane
