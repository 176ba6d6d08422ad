/*
 * Answers questions about an open document's records: which object has an id, which sheet is
 * active, what a kind code is called and where the bar of a many-tailed arrow lies. Ids of zero or
 * less mean "not yet numbered"; assign_missing_object_ids() replaces them from one counter shared
 * by all sheets. The lookups return pointers into the vectors of sheets and objects, so these must
 * not be kept across an insertion or removal there.
 */
#include "core/document_records.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

bool PlacedArrow::tail_feet(std::vector<std::pair<VecPt, VecPt>>& out, float& bx0, float& by0, float& bx1,
                            float& by1) const {
  const size_t count = tails.size() / 2;
  const float dx = x2 - x1, dy = y2 - y1;
  const float len = std::sqrt(dx * dx + dy * dy);
  // Written as a negated comparison so that a NaN length is refused too. On this return nothing
  // has been written to the outputs; otherwise feet are appended to out, which is not cleared
  // first.
  if (count < 2 || !(len >= 0.001f)) return false;
  const float nx = -dy / len, ny = dx / len;
  // Both limits start at 0, the arrow's start, so the bar reaches it even when all tails lie on
  // one side.
  float lo = 0, hi = 0;
  for (size_t i = 0; i < count; ++i) {
    const VecPt p{tails[2 * i], tails[2 * i + 1]};
    // Signed distance of the tail from the shaft's line. For a shaft from (0, 0) to (10, 0), tails
    // (-5, 3) and (-5, 7) have feet (0, 3) and (0, 7), and the bar runs from (0, 0) to (0, 7).
    const float o = (p.x - x1) * nx + (p.y - y1) * ny;
    out.push_back({p, {x1 + o * nx, y1 + o * ny}});
    lo = std::min(lo, o);
    hi = std::max(hi, o);
  }
  bx0 = x1 + lo * nx;
  by0 = y1 + lo * ny;
  bx1 = x1 + hi * nx;
  by1 = y1 + hi * ny;
  return true;
}

int Sheet::object_index(int32_t id) const {
  // Several objects may still lack a number, so such an id identifies none of them.
  if (id <= 0) return -1;
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i].id() == id) return int(i);
  return -1;
}

SheetObject* Sheet::object_by_id(int32_t id) {
  const int i = object_index(id);
  return i < 0 ? nullptr : &objects[size_t(i)];
}

const SheetObject* Sheet::object_by_id(int32_t id) const {
  const int i = object_index(id);
  return i < 0 ? nullptr : &objects[size_t(i)];
}

Sheet* Document::current_sheet() {
  if (active_sheet < 0 || size_t(active_sheet) >= sheets.size()) return nullptr;
  return &sheets[size_t(active_sheet)];
}

const Sheet* Document::current_sheet() const {
  if (active_sheet < 0 || size_t(active_sheet) >= sheets.size()) return nullptr;
  return &sheets[size_t(active_sheet)];
}

void Document::assign_missing_object_ids() {
  for (Sheet& sheet : sheets)
    for (SheetObject& o : sheet.objects)
      if (o.id() <= 0) o.set_id(next_object_id++);
}

namespace {

// The position in this list is the ArrowType value, and the labels below follow the same order, so
// a new kind needs an entry at the same place in both.
constexpr const char* kArrowNames[] = {"simple",         "dashed",      "nogo",     "resonance",
                                       "retrosynthetic", "equilibrium", "fishhook", "mech2e",
                                       "mech1e",         "block",       "block_hollow"};
constexpr const char* kArrowLabels[] = {"Simple",
                                        "Dashed (interrupted)",
                                        "No Reaction",
                                        "Resonance (double-headed)",
                                        "Retrosynthetic",
                                        "Equilibrium",
                                        "Fishhook (half-head)",
                                        "Mechanism, 2 electrons (curved)",
                                        "Mechanism, 1 electron / radical (curved)",
                                        "Block Arrow (filled)",
                                        "Block Arrow (hollow)"};
// Indexed by PlacedGraphic::kind, from 0 to 26; reordering would change the name given to existing
// codes.
constexpr const char* kGraphicNames[] = {
    "line",          "rect",          "ellipse",     "plus",          "arc",
    "bracket_square", "bracket_curly", "bracket_round", "sym_plus",    "sym_minus",
    "sym_circle_minus", "sym_electron", "sym_lone_pair", "sym_dagger",  "sym_double_dagger",
    "orbital_s",     "orbital_p",     "orbital_d",   "sym_check",     "sym_cross",
    "sym_cycle",     "sym_lamp",      "sym_bolt",    "sym_flame",     "sym_hv",
    "sym_led",       "sym_cycle3"};

}  // namespace

const char* arrow_type_name(uint8_t type) {
  return type < std::size(kArrowNames) ? kArrowNames[type] : kArrowNames[0];
}

const char* arrow_type_label(uint8_t type) {
  return type < std::size(kArrowLabels) ? kArrowLabels[type] : kArrowLabels[0];
}

const char* graphic_kind_name(uint8_t kind) {
  return kind < std::size(kGraphicNames) ? kGraphicNames[kind] : kGraphicNames[0];
}

std::vector<int32_t> Sheet::object_ids_in_group(int32_t group) const {
  std::vector<int32_t> out;
  // Group 0 means ungrouped, so matching it would tie together every loose object.
  if (group == 0) return out;
  for (const SheetObject& o : objects)
    if (o.group_number() == group) out.push_back(o.id());
  return out;
}

int32_t Sheet::next_graphic_group() const {
  // Starting from 0 makes the first number 1; graphics in groups 2 and 5 give 6. Nothing is
  // reserved: a second call returns the same number until a graphic carries it.
  int32_t top = 0;
  for (const SheetObject& o : objects)
    if (const PlacedGraphic* g = o.as_graphic()) top = std::max(top, g->group);
  return top + 1;
}

}  // namespace quorvane
