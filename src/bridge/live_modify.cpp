// "modify": moves, turns, mirrors, restyles, recolours, highlights, edits texts,
// arrows and shapes, and restacks what the ids name, in a fixed order as one
// undo step.
#include <algorithm>
#include <cmath>

#include "bridge/live_handlers.h"
#include "bridge/live_objects.h"
#include "bridge/live_place.h"
#include "bridge/live_shape.h"
#include "bridge/live_structures.h"
#include "depict/object_index.h"
#include "edit/display_records.h"
#include "geom3d/depiction_names.h"
#include "workspace/state/app_records.h"
#include "workspace/commands/arrange_commands.h"
#include "workspace/state/document_state.h"
#include "workspace/state/drawing_choices.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/commands/editor_stubs.h"
#include "workspace/sheets/sheet_objects.h"

namespace quorvane::live {

namespace {

// A rotation about c with its cosine and sine worked out once. With c = (10, 10) and 90 degrees,
// the point (12, 10) has offset (2, 0) and lands on (10, 12).
struct Turn {
  VecPt c;
  float cos_a, sin_a;
  VecPt operator()(VecPt p) const {
    const float x = p.x - c.x, y = p.y - c.y;
    return {c.x + cos_a * x - sin_a * y, c.y + sin_a * x + cos_a * y};
  }
  // Treats the list as packed x, y pairs; the i + 1 bound leaves a trailing unpaired value
  // untouched instead of reading past the end.
  void points(std::vector<float>& xy) const {
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
      const VecPt q = (*this)({xy[i], xy[i + 1]});
      xy[i] = q.x, xy[i + 1] = q.y;
    }
  }
};

// Turns one sheet object according to how it stores its geometry. The angle a is in radians and
// must be the one behind turn's cosine and sine, because shapes with a rotation field add it
// there.
void turn_object(AppState& app, SheetObject& o, const Turn& turn, float a) {
  if (PlacedArrow* arrow = o.get_if<PlacedArrow>()) {
    for (auto [x, y] : {std::pair{&arrow->x1, &arrow->y1}, std::pair{&arrow->x2, &arrow->y2},
                        std::pair{&arrow->cx, &arrow->cy}}) {
      const VecPt q = turn({*x, *y});
      *x = q.x, *y = q.y;
    }
    // These lists hold sheet coordinates like the ends, so they must turn with them or the drawn
    // curve would part from its arrow.
    turn.points(arrow->spline);
    turn.points(arrow->nodes);
    turn.points(arrow->tails);
  } else if (PlacedGraphic* g = o.as_graphic()) {
    // Lines and brackets carry their direction in w and h, so both corners are turned and the
    // extent is taken again, possibly negative. A line from (0, 0) with w 10, h 0 turned 90
    // degrees about (5, 0) becomes x 5, y -5, w 0, h 10.
    if (g->kind == 0 || (g->kind >= 5 && g->kind <= 7)) {
      const VecPt p = turn({g->x, g->y}), q = turn({g->x + g->w, g->y + g->h});
      g->x = p.x, g->y = p.y, g->w = q.x - p.x, g->h = q.y - p.y;
    } else {
      // Other shapes keep their width and height: the centre travels round the pivot and the
      // rotation field takes up the angle.
      const VecPt c = turn({g->x + g->w / 2, g->y + g->h / 2});
      g->x = c.x - g->w / 2, g->y = c.y - g->h / 2;
      g->rot += a;
    }
  } else {
    // Texts, images and the rest stay upright; just the centre of their drawn box goes round.
    // Without a valid box there is no centre to carry, so the object stays put.
    const SheetBox b = object_box(app, o);
    if (!b.valid) return;
    const VecPt c{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}, q = turn(c);
    translate_sheet_object(o, q.x - c.x, q.y - c.y);
  }
}

// Turns the targets about the centre of their united box; atoms and bonds alone do not turn.
void rotate_targets(AppState& app, const std::vector<LiveTarget>& targets, float degrees) {
  // The pivot comes from all targets, so an atom or bond id among them still shifts the centre
  // even though it is not turned itself.
  const SheetBox box = targets_box(app, targets);
  if (!box.valid) return;
  const float a = degrees * float(M_PI) / 180.0f;
  const Turn turn{{(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2}, std::cos(a), std::sin(a)};
  Sheet* sheet = document_of(app).current_sheet();
  for (const LiveTarget& t : targets) {
    if (t.kind == LiveTarget::kObject) {
      if (SheetObject* o = sheet && t.object > 0 ? sheet->object_by_id(t.object) : nullptr) turn_object(app, *o, turn, a);
      continue;
    }
    if (t.kind != LiveTarget::kStructure) continue;
    const PlacedFragment* e = edited_placed_structure(app);
    if (!e || !(e->scale > 0)) continue;
    // Atom coordinates are in the fragment's own units, so the pivot is brought into them while
    // the angle stays as it is. With the fragment at x 20 and scale 10, a pivot at sheet x 50
    // becomes 3. The scale test above keeps this division from meeting zero.
    const Turn local{{(turn.c.x - e->x) / e->scale, (turn.c.y - e->y) / e->scale}, turn.cos_a, turn.sin_a};
    MoleculeGraph& g = editor_of(app).graph;
    for (int32_t id : t.atoms)
      if (g.is_atom_live(id)) {
        AtomRecord& r = g.atoms[size_t(id)];
        const VecPt q = local({r.x, r.y});
        r.x = q.x, r.y = q.y;
      }
  }
  // Objects were changed in place, so the generation must move on for the object grid to count as
  // stale.
  ++sheet_object_generation_of(app);
}

// Any word but "back" brings the object to the front. Several targets in one request get the same
// z, since low and high are taken once before the first of them changes.
void move_object_to_front_or_back(const std::string& word, int32_t low, int32_t high, SheetObject& o) {
  const int32_t z = word == "back" ? low - 1 : high + 1;
  std::visit([z](auto& v) { v.z = z; }, o.value);
}

// Changes just the members the request holds. Kind, colour and width leave the geometry alone; a
// new end or a curve rebuilds it.
void modify_arrow(PlacedArrow& arrow, const Json& request) {
  if (opt_member(request, "kind")) arrow.type = arrow_kind_code(string_arg(request, "kind", ""));
  if (opt_member(request, "color")) arrow.color = colour_arg(request, "color");
  if (opt_member(request, "width_pt")) arrow.stroke = stroke_width_arg(request, "width_pt", 1.05);
  float x, y;
  const bool from = point_arg(request, "from", x, y);
  if (from) arrow.x1 = x, arrow.y1 = y;
  const bool to = point_arg(request, "to", x, y);
  if (to) arrow.x2 = x, arrow.y2 = y;
  const bool curve = opt_member(request, "curve") != nullptr;
  if (!from && !to && !curve) return;
  // The old path belongs to the old ends, so it is dropped and the control point goes to the
  // middle of the chord, which makes the arrow straight. An arrow given a new end without "curve"
  // therefore loses its bend.
  arrow.spline.clear();
  arrow.nodes.clear();
  arrow.cx = (arrow.x1 + arrow.x2) / 2, arrow.cy = (arrow.y1 + arrow.y2) / 2;
  // Must come after the ends and the midpoint are set, because the bend is applied to the new
  // chord.
  if (curve) arrow.set_bend(float(number_arg(request, "curve", 0)));
}

}  // namespace

// Steps run in a fixed order on one resolved target list: move, turn, flip, preset, depiction,
// colours, object options, stacking. Structure edits go to the editor's working graph and object
// edits straight to the sheet; the reply describes the targets as they stand at the end.
std::string live_modify(AppState& app, const Json& request) {
  std::vector<LiveTarget> targets = resolve_ids(app, id_list_arg(request, "ids"));
  if (targets.empty()) throw LiveError("give 'ids'");
  bool changed = false;
  // One pair serves both moves, so move_to must be carried out before move_by is read into it.
  float x, y;
  const bool move_to = point_arg(request, "move_to", x, y);
  if (move_to) {
    place_centred(app, targets, x, y);
    changed = true;
  }
  const bool move_by = point_arg(request, "move_by", x, y);
  if (move_by) {
    // The canvas's object grid follows the move: the moved objects' bounds shift,
    // and no object of the sheet is measured again for it.
    Sheet* moving = document_of(app).current_sheet();
    SheetObjectGrid& grid = sheet_object_index_of(app);
    // Asked before anything moves: each object move raises the generation, after which the grid
    // would look stale even if it had been current. A grid that was already stale is left for a
    // full measurement.
    const bool follow = moving && !grid.is_stale(*moving, sheet_object_generation_of(app));
    std::vector<int32_t> moved_objects;
    for (const LiveTarget& t : targets) {
      move_target_by(app, t, x, y);
      if (t.kind == LiveTarget::kObject) moved_objects.push_back(t.object);
    }
    if (follow) grid.follow_move(*moving, moved_objects, x, y, sheet_object_generation_of(app));
    // Moves add up: the place they come to is bounded as a given one is.
    if (const SheetBox moved = targets_box(app, targets); moved.valid)
      for (const float c : {moved.x0, moved.y0, moved.x1, moved.y1}) refuse_far(c, "move_by");
    changed = true;
  }
  if (opt_member(request, "rotate")) {
    rotate_targets(app, targets, float(number_arg(request, "rotate", 0)));
    changed = true;
  }
  // Copies the structures out of targets at the moment of the call, so a later change to targets
  // does not reach a list taken earlier.
  auto structure_targets = [&] {
    std::vector<LiveTarget> out;
    for (const LiveTarget& t : targets)
      if (t.kind == LiveTarget::kStructure) out.push_back(t);
    return out;
  };
  if (opt_member(request, "flip")) {
    const std::string how = string_arg(request, "flip", "");
    if (how != "horizontal" && how != "vertical") throw LiveError("flip: horizontal or vertical");
    const std::vector<LiveTarget> structures = structure_targets();
    if (structures.empty()) throw LiveError("flip mirrors structures (m.. ids)");
    const Json* keep = opt_member(request, "keep_stereo");
    // The flip command works on the selection, so the structures are selected first, and the
    // user's former selection is replaced.
    select_targets(app, structures);
    // The last argument is false just when keep_stereo is the boolean false; when it is absent or
    // of another type, it counts as true.
    cmd_flip_selection(app, how == "horizontal", !(keep && keep->kind == oc_json::kBool && !keep->flag));
    changed = true;
  }
  std::vector<LiveTarget> structures = structure_targets();
  const MoleculeGraph& g = editor_of(app).graph;
  std::vector<int32_t> atoms, bonds;
  for (const LiveTarget& t : targets) {
    if (t.kind == LiveTarget::kAtom) atoms.insert(atoms.end(), t.atoms.begin(), t.atoms.end());
    if (t.kind == LiveTarget::kBond) bonds.push_back(t.bond);
  }
  // A structure colours its bonds as well as its atoms. A bond is taken when its first atom is in
  // the structure, and the binary search relies on t.atoms being in ascending order.
  for (const LiveTarget& t : structures) {
    atoms.insert(atoms.end(), t.atoms.begin(), t.atoms.end());
    for (int32_t b : g.bond_slots())
      if (std::binary_search(t.atoms.begin(), t.atoms.end(), g.bonds[size_t(b)].atom1)) bonds.push_back(b);
  }
  if (opt_member(request, "preset") && !structures.empty())
    apply_preset_to_targets(app, structures, string_arg(request, "preset", ""));
  if (opt_member(request, "depiction")) {
    if (structures.empty()) throw LiveError("depiction restyles structures (m.. ids)");
    const int code = depiction_style_code(string_arg(request, "depiction", ""));
    if (code < 0) throw LiveError("depiction: lines, ball_and_stick or tubes");
    select_targets(app, structures);
    stub_3d_depiction_styles(app, code);
    // The restyling may leave the atom lists taken before it out of date, so each structure is
    // looked up again by its id for the steps and the description that follow.
    for (LiveTarget& t : targets)
      if (t.kind == LiveTarget::kStructure) t = resolve_id(app, t.id);
    changed = true;
  }
  if (!atoms.empty() || !bonds.empty()) {
    if (opt_member(request, "color")) {
      set_color(editor_of(app), atoms, bonds, int32_t(colour_arg(request, "color")));
      changed = true;
    }
    if (opt_member(request, "highlight")) {
      const std::string text = string_arg(request, "highlight", "");
      // An empty string and "none" both take the highlight away; any other text must parse as a
      // colour or the request is refused.
      if (text.empty() || text == "none") {
        remove_highlight(editor_of(app), atoms, bonds);
      } else {
        uint32_t colour = 0;
        if (!parse_colour(text, colour)) throw LiveError("highlight colour '" + text + "' not understood");
        const HighlightSettings& brush = drawing_of(app).highlight_settings;
        add_highlight(editor_of(app), atoms, bonds, int32_t(colour), brush.size, brush.mark_factor, brush.in_front, 0,
                      true);
      }
      changed = true;
    }
  }
  Sheet* sheet = document_of(app).current_sheet();
  for (const LiveTarget& t : targets) {
    if (t.kind != LiveTarget::kObject || t.object <= 0 || !sheet) continue;
    SheetObject* o = sheet->object_by_id(t.object);
    if (!o) continue;
    // Only an object these options change makes the canvas measure the sheet's
    // objects again.
    bool changed_object = true;
    if (PlacedText* text = o->get_if<PlacedText>()) {
      const PlacedText kept = *text;
      // New text, size or alignment changes the drawn extent, so the old box is measured first and
      // the text is put back on its old centre. If the request also moves the text, this
      // recentring is left out.
      const SheetBox before = object_box(app, *o);
      apply_text_options(*text, request);
      if (before.valid && !move_to && !move_by)
        place_centred(app, {t}, (before.x0 + before.x1) / 2, (before.y0 + before.y1) / 2);
      changed_object = !(kept == *o->get_if<PlacedText>());
    } else if (PlacedArrow* arrow = o->get_if<PlacedArrow>()) {
      const PlacedArrow kept = *arrow;
      modify_arrow(*arrow, request);
      changed_object = !(kept == *arrow);
    } else if (PlacedGraphic* graphic = o->as_graphic()) {
      const PlacedGraphic kept = *graphic;
      apply_shape_options(*graphic, request);
      SheetBox box;
      // Read after the shape options, so a given box has the last word on position and size.
      if (placed_box_arg(request, "box", box)) {
        graphic->x = box.x0, graphic->y = box.y0, graphic->w = box.x1 - box.x0, graphic->h = box.y1 - box.y0;
      }
      changed_object = !(kept == *graphic);
    }
    if (changed_object) ++sheet_object_generation_of(app);
  }
  if (opt_member(request, "z") && sheet) {
    const std::string word = string_arg(request, "z", "");
    // Both limits start at 0, so "back" gives at most -1 and the front at least 1. With z values
    // -2, 0 and 3 the results are -3 and 4.
    int32_t low = 0, high = 0;
    for (const SheetObject& o : sheet->objects) {
      low = std::min(low, o.z_order());
      high = std::max(high, o.z_order());
    }
    for (const LiveTarget& t : targets)
      if (t.kind == LiveTarget::kObject)
        if (SheetObject* o = sheet->object_by_id(t.object)) move_object_to_front_or_back(word, low, high, *o);
    ++sheet_object_generation_of(app);
  }
  // Structure edits live in the working graph until they are stored here, while object edits are
  // already on the sheet.
  if (changed) store_editor_to_sheet(app);
  ++sheet_change_counter_of(app);
  invalidate_label_texts(app);
  std::vector<std::string> described;
  // Fetched again after the store so that the description reads the current sheet.
  sheet = document_of(app).current_sheet();
  for (const LiveTarget& t : targets) {
    if (t.kind == LiveTarget::kStructure) {
      IdSet set;
      for (int32_t a : t.atoms) set.insert(a);
      // A structure is described through the lowest serial among its live atoms. If none of them
      // is left, the result is -1 and its entry is null. Atom and bond targets get no entry.
      const int32_t low = lowest_live_serial(app, set);
      described.push_back(low == -1 ? std::string("null") : structure_json_by_number(app, uint32_t(low), false));
    } else if (t.kind == LiveTarget::kObject && sheet) {
      if (const SheetObject* o = sheet->object_by_id(t.object)) described.push_back(object_json(app, *o));
    }
  }
  return "{\"changed\":" + json_array(described) + "}";
}

}  // namespace quorvane::live
