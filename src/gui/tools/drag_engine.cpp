/*
 * Turns pointer movement into positions and steps for dragged things, in two independent ways.
 * Angle snapping is pure arithmetic on a point and a centre. Guided dragging keeps its state in
 * the drag_guides record: start_align_guides stores the anchor, the box of what moves and the
 * boxes it may line up with, and drag_delta_with_guides then gives out one step per call. It must
 * therefore run first in each drag, even with alignment switched off, because the anchor and the
 * distance already applied are reset there. move_selection_by_screen_delta takes a step in screen
 * pixels and converts it for atoms and arrows.
 */
#include "gui/tools/drag_engine.h"
#include "gui/canvas/canvas_painting.h"
#include "workspace/commands/command_targets.h"

#include <optional>
#include <algorithm>
#include <cmath>

#include "edit/atom_geometry.h"
#include "gui/canvas/arrow_handles.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/tools/snap_guides.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/placement.h"
#include "workspace/commands/selection_helpers.h"
#include "workspace/commands/selection_queries.h"
#include "workspace/state/undo_history.h"

using namespace quorvane;

namespace {

// Fifteen degrees in radians.
constexpr float kStep15 = 0.2617994f;

// Grows a screen box around whatever is added. It starts inside out, so the first add sets all
// four sides; until then the box has no meaning and any stays false, which callers test before
// using it.
struct BoxBuilder {
  ScreenBox box{1e30f, 1e30f, -1e30f, -1e30f};
  bool any = false;
  void add(float x0, float y0, float x1, float y1) {
    box[0] = std::min(box[0], x0), box[1] = std::min(box[1], y0);
    box[2] = std::max(box[2], x1), box[3] = std::max(box[3], y1);
    any = true;
  }
};

ImVec2 origin_of(const AppState& app) { return ImVec2(app.view.canvas_origin.x, app.view.canvas_origin.y); }

// Indexes the atom slot directly, so the caller has to pass a valid slot number.
ImVec2 atom_screen(const AppState& app, int atom) {
  const AtomRecord& a = app.editor.graph.atoms[size_t(atom)];
  return ImVec2(app.view.canvas_origin.x + app.view.graph_offset.x + app.view.graph_scale * a.x,
                app.view.canvas_origin.y + app.view.graph_offset.y + app.view.graph_scale * a.y);
}

}  // namespace

// For example 0.4 radians is 1.53 steps, which rounds to 2 and gives 0.5236, or 30 degrees.
float round_angle_15(float a) { return std::round(a / kStep15) * kStep15; }

// Only the direction changes: around (0, 0) the point (10, 3) lies at 16.7 degrees and distance
// 10.44, so it moves to 15 degrees, about (10.08, 2.70).
void snap_angle_15(float cx, float cy, float& x, float& y) {
  const float dx = x - cx, dy = y - cy, r = std::hypot(dx, dy);
  if (r < 0.1f) return;
  const float t = round_angle_15(std::atan2(dy, dx));
  x = cx + r * std::cos(t);
  y = cy + r * std::sin(t);
}

// The nearest neighbour is chosen from the atom's stored position, while the angle comes from the
// wanted one. Only x and y are written, not the atom; without a neighbour they stay as wanted.
void snap_dragged_atom(AppState& app, int atom, float& x, float& y) {
  const MoleculeGraph& g = app.editor.graph;
  if (!app.settings.fixed_bonds || !g.is_atom_live(atom)) return;
  const AtomRecord& self = g.atoms[size_t(atom)];
  int best = -1;
  float best_d = 0;
  for (int32_t b : g.incident_bonds(atom, false)) {
    const int32_t n = g.other_atom(b, atom);
    const AtomRecord& r = g.atoms[size_t(n)];
    const float d = (r.x - self.x) * (r.x - self.x) + (r.y - self.y) * (r.y - self.y);
    // Squared distances are enough for comparing, and the strict test keeps the first neighbour on
    // a tie.
    if (best < 0 || d < best_d) best = n, best_d = d;
  }
  if (best < 0) return;
  const AtomRecord& n = g.atoms[size_t(best)];
  const float t = round_angle_15(std::atan2(y - n.y, x - n.x));
  // One working-structure unit is one bond length, so the bare cosine and sine already give the
  // full offset.
  x = n.x + std::cos(t);
  y = n.y + std::sin(t);
}

void start_align_guides(AppState& app, float ax, float ay, int object) {
  // Stays false until the last line of this function, so each early return leaves a drag that
  // follows the pointer without guides.
  drag_guides(app).guides_ready = false;
  drag_guides(app).drag_anchor = {ax, ay};
  drag_guides(app).drag_applied = {0, 0};
  drag_guides(app).align_guides.clear();
  drag_guides(app).guide_targets.clear();
  if (!app.settings.auto_align) return;
  const MoleculeGraph& g = app.editor.graph;
  const ImVec2 origin = origin_of(app);
  std::vector<uint8_t> moving_atom(size_t(g.atom_slot_count), 0);
  std::vector<int> arrows, objects;
  // Below 1 the whole selection moves; otherwise the single object is the only moving thing, and
  // no atom or arrow is marked.
  if (object < 1) {
    for (int32_t a : app.selection.atoms)
      if (g.is_atom_live(a)) moving_atom[size_t(a)] = 1;
    arrows = selected_arrow_ids(app);
    objects = selected_object_ids(app);
  } else {
    objects.push_back(object);
  }
  BoxBuilder moving;
  for (int32_t a : g.atom_slots())
    if (moving_atom[size_t(a)]) {
      const ImVec2 p = atom_screen(app, a);
      moving.add(p.x, p.y, p.x, p.y);
    }
  ImVec2 lo, hi;
  for (int id : arrows)
    if (const PlacedArrow* arrow = arrow_by_id(app, id))
      if (arrow_screen_bounds(app, origin, *arrow, lo, hi)) moving.add(lo.x, lo.y, hi.x, hi.y);
  for (int id : objects)
    if (id != app.edited_fragment_id && sheet_object_screen_rect(app, origin, id, lo, hi))
      moving.add(lo.x, lo.y, hi.x, hi.y);
  // Nothing with an extent is moving, so there is no box to line up.
  if (!moving.any) return;

  // Molecules of the working structure: a partly moving one spoils the guides.
  std::vector<uint8_t> done(size_t(g.atom_slot_count), 0);
  for (int32_t a : g.atom_slots()) {
    if (done[size_t(a)]) continue;
    const std::vector<int32_t> mol = component_atoms(g, a);
    int moved = 0;
    BoxBuilder box;
    for (int32_t m : mol) {
      done[size_t(m)] = 1;
      moved += moving_atom[size_t(m)];
      const ImVec2 p = atom_screen(app, m);
      box.add(p.x, p.y, p.x, p.y);
    }
    // With two atoms of a six-atom ring moving, for instance, the targets gathered so far are
    // dropped and the drag goes on unguided. Molecules that move as a whole are simply left out of
    // the targets.
    if (moved > 0 && moved < int(mol.size())) {
      drag_guides(app).guide_targets.clear();
      return;
    }
    if (moved == 0 && box.any) drag_guides(app).guide_targets.push_back(box.box);
  }
  const Sheet* sheet = app.document.current_sheet();
  for (int id : arrow_object_ids(app)) {
    if (std::find(arrows.begin(), arrows.end(), id) != arrows.end()) continue;
    if (const PlacedArrow* arrow = arrow_by_id(app, id))
      if (arrow_screen_bounds(app, origin, *arrow, lo, hi)) drag_guides(app).guide_targets.push_back({lo.x, lo.y, hi.x, hi.y});
  }
  if (sheet)
    for (const SheetObject& o : sheet->objects) {
      const int id = o.id();
      // Arrows were handled by the loop above. Moving objects are skipped because a thing must not
      // line up with itself.
      if (o.kind() == SheetObject::ARROW || id == app.edited_fragment_id ||
          std::find(objects.begin(), objects.end(), id) != objects.end())
        continue;
      if (sheet_object_screen_rect(app, origin, id, lo, hi)) drag_guides(app).guide_targets.push_back({lo.x, lo.y, hi.x, hi.y});
    }
  // The box as it stands at the start of the drag. It is not updated later, because the snapping
  // works with the total movement from here.
  drag_guides(app).moving_box = moving.box;
  drag_guides(app).guides_ready = true;
}

// Snapping works on the total movement since the anchor, not on the last step, so corrections do
// not pile up and the thing comes free once the pointer moves on.
VecPt drag_delta_with_guides(AppState& app, float x, float y, bool no_guides) {
  drag_guides(app).align_guides.clear();
  VecPt total{x - drag_guides(app).drag_anchor.x, y - drag_guides(app).drag_anchor.y};
  if (drag_guides(app).guides_ready && app.settings.auto_align && !no_guides) {
    // The snapping distance grows with the zoom: 3 pixels at zoom 2, and 6 from zoom 4 upwards. A
    // negative zoom counts as 0.
    const float tolerance = std::min(std::max(app.view.view_zoom, 0.0f) * 1.5f, 6.0f);
    const ScreenBox& m = drag_guides(app).moving_box;
    std::vector<SnapBox> targets;
    for (const ScreenBox& b : drag_guides(app).guide_targets) targets.push_back({b[0], b[1], b[2], b[3]});
    const SnapResult r = snap_moving_box({m[0], m[1], m[2], m[3]}, targets, total.x, total.y, tolerance);
    total = {r.dx, r.dy};
    for (const SnapGuide& guide : r.guides)
      drag_guides(app).align_guides.push_back({guide.vertical, guide.position, guide.from, guide.to, guide.gap_marker});
  }
  // With totals of 10 and then 15 pixels the steps are 10 and 5; if a guide pulls the second total
  // to 14, the step is 4. Callers must apply each step they get, since it is booked as applied
  // here.
  const VecPt step{total.x - drag_guides(app).drag_applied.x, total.y - drag_guides(app).drag_applied.y};
  drag_guides(app).drag_applied = total;
  return step;
}

void move_selection_by_screen_delta(AppState& app, float dx, float dy, bool record_undo) {
  const MoleculeGraph& g = app.editor.graph;
  std::vector<int32_t> atoms;
  for (int32_t a : app.selection.atoms)
    if (g.is_atom_live(a)) atoms.push_back(a);
  // Tests the selection itself, not the filtered list. A selection without atoms takes the other
  // branch, where the undo step is pushed directly, before arrows and objects move.
  if (!app.selection.atoms.empty()) {
    std::optional<UndoStep> step;  // the drag's step, taken at its first move
    if (record_undo) step.emplace(app);
    // Atoms are stored in working-structure units: at graph_scale 40 a delta of 20 pixels is 0.5
    // units.
    translate_atoms(app.editor, atoms, dx / app.view.graph_scale, dy / app.view.graph_scale, record_undo);
  } else if (record_undo) {
    push_undo(app);
  }
  // Arrows are moved in sheet units, so pixels are divided by the zoom: 20 pixels at zoom 4 are 5
  // units. A zoom of zero or less counts as 1 to keep the division valid.
  const float zoom = app.view.view_zoom > 0 ? app.view.view_zoom : 1.0f;
  bool moved = false;
  for (int id : selected_arrow_ids(app))
    if (PlacedArrow* arrow = arrow_by_id(app, id)) {
      arrow->translate(dx / zoom, dy / zoom);
      moved = true;
    }
  for (int id : selected_object_ids(app)) {
    // Takes the delta in screen pixels, unlike the arrows above.
    move_sheet_object_by_screen_delta(app, id, dx, dy);
    moved = true;
  }
  // The sheet counters advance only when an arrow or object has moved; moving atoms alone leaves
  // them as they are.
  if (moved) {
    ++app.sheet_change_counter;
    ++app.sheet_object_generation;
  }
}
