/*
 * Moves, mirrors, stacks and groups what is selected, across two stores: the sheet's objects in
 * sheet coordinates, and the working structure in app.editor, whose atoms use local coordinates
 * reached through its fragment's position and scale. While a fragment is being edited the working
 * graph is the current one, so it is written to the sheet before arranging and back after its
 * atoms change. Align, distribute and grid share one driver and differ only in the geometry they
 * ask for. The commands generally work out whether anything will change before they take an undo
 * step.
 */
#include "workspace/commands/arrange_commands.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "chem/helicene.h"
#include "depict/object_bounds.h"
#include "document/sheet_arrangement.h"
#include "edit/atom_geometry.h"
#include "workspace/state/app_state.h"
#include "workspace/commands/command_targets.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/placement.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"

using quorvane::ArrangeBox;
using quorvane::ArrangeMove;
using quorvane::MoleculeGraph;
using quorvane::PlacedFragment;
using quorvane::Sheet;
using quorvane::SheetObject;
using quorvane::VecPt;

namespace {

constexpr double kStatusSeconds = 2.5;
// Above this number the objects jump to their new places without an animation; the move itself is
// the same.
constexpr size_t kObjectGlideLimit = 300;

std::vector<VecPt> positions_of_atoms(const AppState& app) {
  std::vector<VecPt> out;
  out.reserve(app.editor.graph.atoms.size());
  for (const quorvane::AtomRecord& a : app.editor.graph.atoms) out.push_back({a.x, a.y});
  return out;
}

int32_t group_of(const SheetObject& o) {
  return std::visit([](const auto& x) { return x.group; }, o.value);
}
void set_group_of(SheetObject& o, int32_t g) {
  std::visit([g](auto& x) { x.group = g; }, o.value);
}

// Tells which objects the grid treats as captions that go with the item they label instead of
// filling a cell of their own.
bool is_grid_label(const SheetObject* o) {
  if (!o) return false;
  if (o->get_if<quorvane::PlacedText>()) return true;
  if (const quorvane::PlacedGraphic* g = o->as_graphic())
    return g->kind == 3 || g->kind == 15 || (g->kind >= 18 && g->kind <= 26);
  return false;
}

// needs is the smallest number of items the command can work with; when there is nothing to move
// it decides between the select and the already message.
struct ArrangeTexts {
  size_t needs;
  const char* select;
  const char* already;
  const char* done_before;
  const char* done_after;
};

// The driver the three box commands share; moves_of asks the geometry.
void run_arrangement(AppState& app, const ArrangeTexts& texts,
                     const std::function<std::vector<ArrangeMove>(const std::vector<ArrangeItem>&,
                                                                  const std::vector<ArrangeBox>&)>& moves_of) {
  // Comes first so that the boxes are measured from the structure as it is now.
  store_editor_to_sheet(app);
  if (!app.document.current_sheet()) return;
  const std::vector<ArrangeItem> items = arrangement_items(app);
  // Kept parallel to items, so that the index in a move refers to both lists.
  std::vector<ArrangeBox> boxes;
  boxes.reserve(items.size());
  for (const ArrangeItem& i : items) boxes.push_back(arrange_box(i.box));
  const std::vector<ArrangeMove> moves = moves_of(items, boxes);
  // No moves means either too few items or that all is in place already. Returning here keeps an
  // undo step without effect out of the history.
  if (moves.empty()) {
    set_status(app, items.size() < texts.needs ? texts.select : texts.already, kStatusSeconds);
    return;
  }
  push_undo(app);
  const float scale = edited_scale(app);
  // The glide needs the old positions, so they are saved before any atom moves.
  const std::vector<VecPt> start = positions_of_atoms(app);
  app.object_glides.clear();
  Sheet& sheet = *app.document.current_sheet();
  MoleculeGraph& g = app.editor.graph;
  int moved = 0;
  bool atoms_moved = false;
  for (const ArrangeMove& m : moves) {
    if (m.index < 0 || size_t(m.index) >= items.size()) continue;
    const ArrangeItem& item = items[size_t(m.index)];
    // An item without a positive id stands for atoms of the working structure. The move is in
    // sheet units and the atoms are in local ones, hence the division: 6 on the sheet at scale 2
    // is 3 locally.
    if (item.id <= 0) {
      for (int32_t a : item.atoms)
        if (g.is_atom_live(a)) {
          g.atoms[size_t(a)].x += m.dx / scale;
          g.atoms[size_t(a)].y += m.dy / scale;
          atoms_moved = true;
        }
      ++moved;
      continue;
    }
    SheetObject* o = sheet.object_by_id(item.id);
    if (!o) continue;
    quorvane::translate_sheet_object(*o, m.dx, m.dy);
    ++moved;
    // The edited fragment is measured from the working graph, the others from their own.
    const MoleculeGraph* over = (o->as_fragment() && item.id == app.edited_fragment_id) ? &g : nullptr;
    const quorvane::ObjectBounds b = quorvane::sheet_object_bounds(o, over, app.text_measurer);
    // The box is taken after the move and stored with the distance, so the animation can tell
    // where the object came from.
    if (b.valid) app.object_glides.push_back({item.id, m.dx, m.dy, b});
  }
  // The sheet's copy of the working structure is now out of date, so it is written again.
  if (atoms_moved) store_editor_to_sheet(app);
  start_glide(app, start);
  app.object_glide_start = app.frame_time;
  // The list is emptied rather than cut, so that either all objects glide or none does.
  if (app.object_glides.size() > kObjectGlideLimit) app.object_glides.clear();
  ++app.sheet_change_counter;
  set_status(app, texts.done_before + std::to_string(moved) + texts.done_after, kStatusSeconds);
}

// Atoms of the working structure at sheet positions along one axis.
float sheet_coordinate(const PlacedFragment& f, const quorvane::AtomRecord& r, bool horizontal) {
  return horizontal ? f.scale * r.x + f.x : f.scale * r.y + f.y;
}

// Mirrors a fragment that is not being edited about an axis in sheet coordinates. The scale is
// tested before the graph is moved out, as an early return after that would leave the fragment
// empty; the negated test also turns away NaN.
void mirror_placed_fragment(PlacedFragment& f, bool horizontal, bool keep_stereo, float axis) {
  if (!(f.scale > 0)) return;
  quorvane::GraphWithStyle ed;
  ed.graph = std::move(f.graph);
  std::vector<int32_t> all;
  for (int32_t a : ed.graph.atom_slots()) all.push_back(a);
  // The axis in the fragment's own coordinates: sheet axis 50, position 10 and scale 2 give 20.
  const float local = (axis - (horizontal ? f.x : f.y)) / f.scale;
  quorvane::flip_atoms(ed, all, horizontal, keep_stereo, local);
  f.graph = std::move(ed.graph);
}

}  // namespace

void cmd_align(AppState& app, int edge) {
  run_arrangement(app,
                  {2, "align: select two or more molecules", "align: already aligned", "aligned ", " object(s)"},
                  [edge](const std::vector<ArrangeItem>&, const std::vector<ArrangeBox>& boxes) {
                    return quorvane::align_moves(boxes, edge);
                  });
}

void cmd_distribute(AppState& app, int axis) {
  run_arrangement(app,
                  {3, "distribute: select three or more molecules", "distribute: already evenly spaced",
                   "distributed ", " object(s)"},
                  [axis](const std::vector<ArrangeItem>&, const std::vector<ArrangeBox>& boxes) {
                    return quorvane::distribute_moves(boxes, axis);
                  });
}

void cmd_grid(AppState& app, int columns, float gap) {
  const Sheet* sheet = app.document.current_sheet();
  run_arrangement(app,
                  {2, "grid: select two or more molecules", "grid: already in a grid", "arranged ",
                   " object(s) in a grid"},
                  [&](const std::vector<ArrangeItem>& items, const std::vector<ArrangeBox>& boxes) {
                    // One flag for each item in the order of the boxes. Items made of atoms have
                    // no sheet object to look up and so are not captions.
                    std::vector<bool> labels;
                    for (const ArrangeItem& i : items)
                      labels.push_back(i.id > 0 && sheet && is_grid_label(sheet->object_by_id(i.id)));
                    const std::vector<int32_t> anchors = quorvane::attach_labels_above(boxes, labels, 15);
                    return quorvane::grid_moves(boxes, anchors, columns, gap, gap);
                  });
}

int alignable_object_count(AppState& app) { return int(arrangement_items(app).size()); }

void cmd_arrange(AppState& app, int mode) {
  store_editor_to_sheet(app);
  Sheet* sheet = app.document.current_sheet();
  if (!sheet) return;
  // The changes are worked out first and applied after push_undo, so a request that alters nothing
  // only shows a message.
  const std::vector<quorvane::ZOrderChange> changes =
      quorvane::z_order_changes(*sheet, arrange_target_ids(app), mode);
  if (changes.empty()) {
    set_status(app, "already there", kStatusSeconds);
    return;
  }
  push_undo(app);
  quorvane::apply_z_order(*sheet, changes);
  ++app.sheet_change_counter;
}

int selected_object_count(AppState& app) { return int(arrange_target_ids(app).size()); }

// Mirrors the whole selection about one common axis, the middle of its total extent, so that its
// parts trade sides instead of each turning in place. It first measures atoms and objects, then
// mirrors them in a second pass.
void cmd_flip_selection(AppState& app, bool horizontal, bool keep_stereo) {
  std::vector<int32_t> objects = selected_object_ids(app);
  // An id may be in both lists, and an object mirrored twice would end up where it began, so each
  // id is kept once.
  for (int32_t id : selected_arrow_ids(app))
    if (std::find(objects.begin(), objects.end(), id) == objects.end()) objects.push_back(id);
  const std::vector<VecPt> start = positions_of_atoms(app);
  Sheet* sheet = app.document.current_sheet();
  // Without objects there is no shared axis to find, and flip_atoms is called without one.
  if (objects.empty() || !sheet) {
    quorvane::flip_atoms(app.editor, transform_target_atoms(app), horizontal, keep_stereo);
    start_glide(app, start);
    return;
  }
  const Selection& sel = app.selection;
  std::vector<int32_t> atoms;
  const PlacedFragment* home = edited_placement(app);
  // Atoms join the objects only when the structure itself has something selected or current.
  if (!sel.atoms.empty() || !sel.bonds.empty() || sel.current_atom >= 0 || sel.current_bond >= 0)
    atoms = transform_target_atoms(app);
  // Without a fragment of positive scale the atoms cannot be mapped to the sheet, so they take no
  // part.
  if (!home || !(home->scale > 0)) atoms.clear();
  // Start values the wrong way round: as long as nothing has been measured lo stays above hi,
  // which the test further down uses to leave before the undo step.
  float lo = 1e30f, hi = -1e30f;
  for (int32_t a : atoms)
    if (app.editor.graph.is_atom_live(a)) {
      const float v = sheet_coordinate(*home, app.editor.graph.atoms[size_t(a)], horizontal);
      // One atom without a usable position would spoil the axis for everything else.
      if (!std::isfinite(v)) continue;
      lo = std::min(lo, v), hi = std::max(hi, v);
    }
  for (int32_t id : objects) {
    const SheetObject* o = sheet->object_by_id(id);
    if (!o) continue;
    const MoleculeGraph* over = (o->as_fragment() && id == app.edited_fragment_id) ? &app.editor.graph : nullptr;
    const quorvane::ObjectBounds b = quorvane::sheet_object_bounds(o, over, app.text_measurer);
    if (!b.valid) continue;
    lo = std::min(lo, horizontal ? b.x0 : b.y0);
    hi = std::max(hi, horizontal ? b.x1 : b.y1);
  }
  if (!(lo <= hi)) return;
  // Atoms from 10 to 20 and an object from 30 to 50 give the axis 30, so what was at 10 lands at
  // 50.
  const float axis = (lo + hi) / 2;
  push_undo(app);
  if (!atoms.empty()) {
    const float local = (axis - (horizontal ? home->x : home->y)) / home->scale;
    quorvane::flip_atoms(app.editor, atoms, horizontal, keep_stereo, local);
  }
  for (int32_t id : objects) {
    SheetObject* o = sheet->object_by_id(id);
    if (!o) continue;
    if (PlacedFragment* f = o->as_fragment()) {
      if (id == app.edited_fragment_id) {
        // The working copy is the live one; mirror it and write it home.
        std::vector<int32_t> all;
        for (int32_t a : app.editor.graph.atom_slots()) all.push_back(a);
        // If atoms were picked, they have been mirrored above already, and a second pass would
        // turn them back. In that case the result is only written to the fragment.
        if (f->scale > 0 && atoms.empty())
          quorvane::flip_atoms(app.editor, all, horizontal, keep_stereo,
                               (axis - (horizontal ? f->x : f->y)) / f->scale);
        f->graph = app.editor.graph;
      } else {
        mirror_placed_fragment(*f, horizontal, keep_stereo, axis);
      }
    } else {
      quorvane::flip_sheet_object(*o, horizontal, axis, app.text_measurer);
    }
  }
  ++app.sheet_change_counter;
  start_glide(app, start);
}

// If the object belongs to the selection, the whole selection is mirrored; otherwise this object
// alone, about its own middle, and the selection is left as it is.
void flip_object(AppState& app, int32_t id, bool horizontal) {
  const std::vector<int32_t> objects = selected_object_ids(app), arrows = selected_arrow_ids(app);
  const auto listed = [id](const std::vector<int32_t>& ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  if (listed(objects) || listed(arrows)) {
    cmd_flip_selection(app, horizontal, false);
    return;
  }
  Sheet* sheet = app.document.current_sheet();
  SheetObject* o = sheet ? sheet->object_by_id(id) : nullptr;
  if (!o) return;
  const bool edited = o->as_fragment() && id == app.edited_fragment_id;
  const quorvane::ObjectBounds b = quorvane::sheet_object_bounds(o, edited ? &app.editor.graph : nullptr, app.text_measurer);
  PlacedFragment* f = o->as_fragment();
  // Everything that can stop the flip is tested before push_undo. The scale must be positive
  // because the axis is divided by it.
  if (!b.valid || (f && !(f->scale > 0))) return;
  const float axis = horizontal ? (b.x0 + b.x1) / 2 : (b.y0 + b.y1) / 2;
  push_undo(app);
  if (f) {
    if (edited) {
      // The working copy is the live one; mirror it and write it home.
      std::vector<int32_t> all;
      for (int32_t a : app.editor.graph.atom_slots()) all.push_back(a);
      quorvane::flip_atoms(app.editor, all, horizontal, false, (axis - (horizontal ? f->x : f->y)) / f->scale);
      f->graph = app.editor.graph;
    } else {
      mirror_placed_fragment(*f, horizontal, false, axis);
    }
  } else {
    quorvane::flip_sheet_object(*o, horizontal, axis, app.text_measurer);
  }
  ++app.sheet_change_counter;
}

// Solves p + t*r = q + u*s for the two bonds as segments. With one from (0,0) to (2,2) and the
// other from (0,2) to (2,0), d is -8 and t and u are both 0.5, so they cross in the middle.
bool bonds_cross(const AppState& app, int32_t b1, int32_t b2) {
  const MoleculeGraph& g = app.editor.graph;
  if (b1 == b2 || !g.is_bond_live(b1) || !g.is_bond_live(b2)) return false;
  const quorvane::BondRecord& r1 = g.bonds[size_t(b1)];
  const quorvane::BondRecord& r2 = g.bonds[size_t(b2)];
  // Bonds that meet at an atom touch there by design and do not count as crossing.
  if (r1.atom1 == r2.atom1 || r1.atom1 == r2.atom2 || r1.atom2 == r2.atom1 || r1.atom2 == r2.atom2)
    return false;
  const quorvane::AtomRecord &p = g.atoms[size_t(r1.atom1)], &pe = g.atoms[size_t(r1.atom2)];
  const quorvane::AtomRecord &q = g.atoms[size_t(r2.atom1)], &qe = g.atoms[size_t(r2.atom2)];
  const double rx = double(pe.x) - p.x, ry = double(pe.y) - p.y;
  const double sx = double(qe.x) - q.x, sy = double(qe.y) - q.y;
  const double d = rx * sy - ry * sx;
  // Parallel bonds give a d near zero and have no single crossing point. Written as a negated test
  // so that NaN coordinates leave here as well.
  if (!(std::fabs(d) >= 1e-9)) return false;
  const double qpx = double(q.x) - p.x, qpy = double(q.y) - p.y;
  const double t = (qpx * sy - qpy * sx) / d, u = (qpx * ry - qpy * rx) / d;
  // The limits are strict, so a bond that merely ends on the other one is not a crossing.
  return t > 0 && t < 1 && u > 0 && u < 1;
}

bool selected_bond_crosses(const AppState& app) {
  const MoleculeGraph& g = app.editor.graph;
  for (int32_t b : selected_bond_ids(app))
    for (int32_t c : g.bond_slots())
      if (bonds_cross(app, b, c)) return true;
  return false;
}

// Changes the depth of each bond just enough to pass the bonds it crosses; bonds without a
// crossing are left alone. A given list takes the place of the selection.
void cmd_reorder_crossing_bond(AppState& app, bool to_front, const std::vector<int32_t>* given) {
  const std::vector<int32_t> bonds = given ? *given : selected_bond_ids(app);
  if (bonds.empty()) {
    set_status(app, "select a bond first", kStatusSeconds);
    return;
  }
  MoleculeGraph& g = app.editor.graph;
  bool changed = false;
  for (int32_t b : bonds) {
    if (!g.is_bond_live(b)) continue;
    // Starts from the bond's own depth, so a move to the front cannot lower it nor a move to the
    // back raise it. With depth 0 and crossing bonds at 0 and 3, front gives 4 and back gives -1.
    int target = g.bonds[size_t(b)].depth;
    bool crossing = false;
    for (int32_t c : g.bond_slots()) {
      if (!bonds_cross(app, b, c)) continue;
      crossing = true;
      const int dc = g.bonds[size_t(c)].depth;
      target = to_front ? std::max(target, dc) : std::min(target, dc);
    }
    if (!crossing) continue;
    // Depth is stored in an int8_t, so the result is held within its range. A bond already at the
    // limit gets the same value again and is passed over below.
    const int depth = std::clamp(to_front ? target + 1 : target - 1, -127, 127);
    if (depth == g.bonds[size_t(b)].depth) continue;
    // Taken at the first real change, so one undo covers all the bonds and a command that changes
    // nothing adds no step.
    if (!changed) push_undo(app);
    changed = true;
    g.bonds[size_t(b)].depth = int8_t(depth);
  }
  if (!changed) {
    set_status(app, "no crossing bonds to reorder", kStatusSeconds);
    return;
  }
  ++app.sheet_change_counter;
  // Runs after all depths are set, because it reads the helicity from the finished drawing.
  const bool helicity = quorvane::update_helicenes_from_drawing(g) >= 1;
  std::string text = to_front ? "bond brought in front" : "bond sent behind";
  if (helicity) text += " (helicity set)";
  set_status(app, text, kStatusSeconds);
}

namespace {

// What Group would join: the selection's whole molecules and objects, widened by
// the groups they are in; count is what the status line reports.
struct GroupTargets {
  std::vector<int32_t> atoms;
  std::set<int32_t> objects;
  int count = 0;
};

// Gathers the atoms first, bond ends included, then grows them to whole molecules, since a group
// does not hold part of one. Only then are the groups they belong to added.
GroupTargets group_targets(AppState& app) {
  std::vector<int32_t> atoms, bonds;
  selected_atoms_and_bonds(app, atoms, bonds);
  const MoleculeGraph& g = app.editor.graph;
  for (int32_t b : bonds) {
    atoms.push_back(g.bonds[size_t(b)].atom1);
    atoms.push_back(g.bonds[size_t(b)].atom2);
  }
  // A set, because several selected atoms often lie in the same molecule and each of them brings
  // all its atoms.
  std::set<int32_t> whole;
  for (int32_t a : atoms) {
    const std::vector<int32_t> m = quorvane::component_atoms(app.editor.graph, a);
    whole.insert(m.begin(), m.end());
  }
  atoms.assign(whole.begin(), whole.end());
  std::vector<int32_t> objects = selected_object_ids(app);
  const std::vector<int32_t> arrows = selected_arrow_ids(app);
  objects.insert(objects.end(), arrows.begin(), arrows.end());
  widen_by_groups(app, atoms, objects);
  GroupTargets t;
  t.objects.insert(objects.begin(), objects.end());
  // Counted after widening: two molecules and an arrow make 3, however many atoms were selected.
  t.count = int(t.objects.size()) + int(molecules_of_atoms(app, atoms).size());
  t.atoms = std::move(atoms);
  return t;
}

}  // namespace

int group_target_count(AppState& app) { return group_targets(app).count; }

int cmd_group(AppState& app) {
  const GroupTargets t = group_targets(app);
  const int count = t.count;
  if (count < 2) {
    set_status(app, "select at least two things to group", kStatusSeconds);
    return 0;
  }
  push_undo(app);
  const int32_t next = app.max_group_number();
  // All members get the same number in place of their old one, so groups that were joined become a
  // single group. Since the targets were widened, no member of an old group is left behind.
  for (int32_t a : t.atoms)
    if (app.editor.graph.is_atom_live(a)) app.editor.graph.atoms[size_t(a)].group = uint16_t(next);
  if (Sheet* s = app.document.current_sheet())
    for (int32_t id : t.objects)
      if (SheetObject* o = s->object_by_id(id)) set_group_of(*o, next);
  ++app.sheet_change_counter;
  set_status(app, "grouped " + std::to_string(count) + " objects", kStatusSeconds);
  return count;
}

namespace {

// Collects the distinct group numbers in the selection. Zero means ungrouped and is kept out of
// the set; cmd_ungroup relies on this, as it would otherwise match everything without a group.
std::set<int32_t> groups_of_selection(const AppState& app) {
  const MoleculeGraph& g = app.editor.graph;
  std::set<int32_t> groups;
  for (int32_t a : selected_atoms_incl_bond_ends(app))
    if (g.atoms[size_t(a)].group != 0) groups.insert(g.atoms[size_t(a)].group);
  if (const Sheet* s = app.document.current_sheet()) {
    std::vector<int32_t> objects = selected_object_ids(app);
    const std::vector<int32_t> arrows = selected_arrow_ids(app);
    objects.insert(objects.end(), arrows.begin(), arrows.end());
    for (int32_t id : objects)
      if (const SheetObject* o = s->object_by_id(id))
        if (group_of(*o) != 0) groups.insert(group_of(*o));
  }
  return groups;
}

}  // namespace

int cmd_ungroup(AppState& app) {
  const std::set<int32_t> groups = groups_of_selection(app);
  if (groups.empty()) {
    set_status(app, "nothing grouped here", kStatusSeconds);
    return 0;
  }
  push_undo(app);
  MoleculeGraph& g = app.editor.graph;
  // Goes through the whole structure and the whole sheet, not just the selection, so selecting one
  // member is enough to dissolve its group.
  for (int32_t a : g.atom_slots())
    if (groups.count(g.atoms[size_t(a)].group)) g.atoms[size_t(a)].group = 0;
  if (Sheet* s = app.document.current_sheet())
    for (SheetObject& o : s->objects)
      if (groups.count(group_of(o))) set_group_of(o, 0);
  ++app.sheet_change_counter;
  // Counts groups, not the objects that were in them.
  const int n = int(groups.size());
  set_status(app, "ungrouped " + std::to_string(n) + " group" + (n == 1 ? "" : "s"), kStatusSeconds);
  return n;
}

bool selection_has_groups(const AppState& app) { return !groups_of_selection(app).empty(); }
int selected_group_count(const AppState& app) { return int(groups_of_selection(app).size()); }
