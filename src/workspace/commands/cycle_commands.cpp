/*
 * Builds and edits the catalytic cycles of the active sheet and finds the cycle arrow under a
 * point. The arrows are laid out anew for each query from the cycle record and the places of the
 * atoms and texts tagged with it. A tag holds the cycle id in its high byte and a role in its low
 * byte: 0 for the centre text, 1 to 127 for intermediates, 128 upwards in pairs for branches.
 * Editing commands settle refusals first, then record undo, change tags and records, and raise the
 * sheet change counter. Atoms are stored in structure units and texts in page units, so page moves
 * are divided by the edited scale for atoms.
 */
#include "workspace/commands/cycle_commands.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "depict/arrows.h"
#include "depict/drawn_bounds.h"
#include "document/free_placement.h"
#include "depict/object_bounds.h"
#include "depict/painter.h"
#include "workspace/state/app_records.h"
#include "workspace/commands/command_targets.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_ids.h"
#include "workspace/state/inplace_editor_state.h"
#include "workspace/sheets/placement.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"
#include "workspace/state/view_state.h"

using quorvane::CatalyticCycle;
using quorvane::CycleArrowRole;
using quorvane::CycleBranch;
using quorvane::CycleInputs;
using quorvane::CycleStep;
using quorvane::MoleculeGraph;
using quorvane::PlacedArrow;
using quorvane::PlacedText;
using quorvane::Sheet;
using quorvane::SheetObject;
using quorvane::VecPt;

namespace {

constexpr double kStatusSeconds = 2.5;
// The end argument throughout: 0 is the reagent end of a side arrow, any other value the product
// end.
constexpr int kEndReagent = 0;

Sheet* sheet_of(AppState& app) { return document_of(app).current_sheet(); }

// Null for a missing sheet or an index out of range, which lets the commands take an index from
// the caller unchecked. The pointer goes into the sheet's cycle list, so erasing or adding a cycle
// ends its use.
CatalyticCycle* cycle_at(AppState& app, int index) {
  Sheet* s = sheet_of(app);
  if (!s || index < 0 || size_t(index) >= s->cycles.size()) return nullptr;
  return &s->cycles[size_t(index)];
}

// Needs an active sheet, as it is dereferenced here; callers have already taken a cycle from it.
// The working graph is passed with the edited fragment's id, so current atom positions and tags
// are used.
CycleInputs inputs_of(const AppState& app, const CatalyticCycle& c) {
  return quorvane::gather_cycle_inputs(*document_of(app).current_sheet(), c, &editor_of(app).graph,
                                       edited_fragment_id_of(app), text_measurer_of(app));
}

// Takes every atom record, dead ones too, so that an index in the result equals the atom index.
std::vector<VecPt> positions_of_atoms(const AppState& app) {
  std::vector<VecPt> out;
  for (const quorvane::AtomRecord& a : editor_of(app).graph.atoms) out.push_back({a.x, a.y});
  return out;
}

// Opens the in-place text editor on a text object, its text in the buffer.
void open_text_editor(AppState& app, int32_t id) {
  Sheet* s = sheet_of(app);
  SheetObject* o = s ? s->object_by_id(id) : nullptr;
  PlacedText* t = o ? o->get_if<PlacedText>() : nullptr;
  if (!t) return;
  inplace_of(app).text_edit_target = id;
  inplace_of(app).text_edit_anchor = {t->x, t->y};
  // Text longer than the buffer is cut to fit and still ends in a null character.
  std::snprintf(inplace_of(app).text_edit_buffer, sizeof inplace_of(app).text_edit_buffer, "%s", t->text.c_str());
  inplace_of(app).text_edit_chem = t->tchem;
  inplace_of(app).inline_edit_active = true;
}

// A new text in the new-text style, tagged into a cycle; returns its id.
int32_t add_cycle_text(AppState& app, const std::string& text, float x, float y, uint16_t tag) {
  // Expects an active sheet and leaves undo and the change counter to the caller, which records
  // undo before the call.
  Sheet* s = sheet_of(app);
  PlacedText t;
  t.id = document_of(app).next_object_id++;
  t.x = x, t.y = y;
  t.text = text;
  t.font_size = inplace_of(app).text_edit_size;
  t.tfamily = inplace_of(app).text_edit_family;
  t.tflags = inplace_of(app).text_edit_flags;
  t.color = 0x1A1A1A;
  t.tchem = true;
  t.talign = 1;
  t.tcycle = tag;
  s->objects.emplace_back(std::move(t));
  return s->objects.back().id();
}

// Tag 0 means no cycle. Cycle ids start at 1, so a tagged item has a non-zero high byte.
bool tag_in_cycle(uint16_t tag, uint8_t key) { return tag != 0 && (tag >> 8) == key; }

// The branch slot rule: the first side arrow of the step without that end, else a
// new branch; null (and the refusal shown) at 64 branches.
CycleBranch* branch_slot(AppState& app, CatalyticCycle& c, int step, int end, bool report = true) {
  // Reuses a half-filled side arrow, so adding a product to a step that has only a reagent
  // completes that arrow instead of starting a second. Branches that hold a step name are passed
  // over.
  for (CycleBranch& b : c.branches)
    if (b.step == step && !b.label && !(end == kEndReagent ? b.reagent : b.product)) return &b;
  const int key = next_branch_key(c);
  if (key < 0) {
    if (report) set_status(app, "this cycle has 64 side arrows already", kStatusSeconds);
    return nullptr;
  }
  CycleBranch b;
  b.key = uint8_t(key);
  b.step = step;
  // The returned pointer goes into the branch list and is good only until the next branch is added
  // or erased. The caller sets the reagent or product flag.
  c.branches.push_back(b);
  return &c.branches.back();
}

// Applies the rule of branch_slot without changing the cycle. Callers ask it before recording undo
// and then use the result of branch_slot without a null check, so the two conditions must stay in
// step.
bool slot_available(const CatalyticCycle& c, int step, int end) {
  for (const CycleBranch& b : c.branches)
    if (b.step == step && !b.label && !(end == kEndReagent ? b.reagent : b.product)) return true;
  return next_branch_key(c) >= 0;
}

// Each branch key owns two neighbouring tags, the even one for the reagent and the odd one for the
// product. Key 3 gives low bytes 134 and 135.
uint16_t end_tag(const CatalyticCycle& c, const CycleBranch& b, int end) {
  return quorvane::cycle_tag(c.id, 128 + 2 * b.key + (end == kEndReagent ? 0 : 1));
}

// Moves the molecules of the working structure's atoms carrying the tag (true) or
// else every text carrying it.
bool move_tagged(AppState& app, uint16_t tag, VecPt mm, float scale, bool texts_too) {
  MoleculeGraph& g = editor_of(app).graph;
  // Tagged atoms are only seeds: their whole molecules move, so atoms drawn on later without a tag
  // go along and no bond is stretched.
  std::vector<int32_t> seeds;
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].cycle_tag == tag) seeds.push_back(a);
  bool any_atoms = false;
  for (const std::vector<int32_t>& m : molecules_of_atoms(app, seeds))
    for (int32_t a : m) {
      // The move is in page units and the atom in structure units. At scale 2 a page move of 10
      // changes the coordinate by 5, while the texts below take the full 10.
      g.atoms[size_t(a)].x += mm.x / scale;
      g.atoms[size_t(a)].y += mm.y / scale;
      any_atoms = true;
    }
  if (any_atoms && !texts_too) return true;
  if (Sheet* s = sheet_of(app))
    for (SheetObject& o : s->objects)
      if (PlacedText* t = o.get_if<PlacedText>())
        if (t->tcycle == tag) t->x += mm.x, t->y += mm.y;
  return any_atoms;
}

// Lets a selected bond stand for the molecule it belongs to. Sorting and removing duplicates
// matters because two selected bonds can share an atom.
std::vector<int32_t> selected_atoms_with_bond_ends(const AppState& app) {
  std::vector<int32_t> atoms, bonds;
  selected_atoms_and_bonds(app, atoms, bonds);
  for (int32_t b : bonds) {
    atoms.push_back(editor_of(app).graph.bonds[size_t(b)].atom1);
    atoms.push_back(editor_of(app).graph.bonds[size_t(b)].atom2);
  }
  std::sort(atoms.begin(), atoms.end());
  atoms.erase(std::unique(atoms.begin(), atoms.end()), atoms.end());
  return atoms;
}

// Squared distance, enough for finding the nearest point and cheaper than a root.
float dist2(float ax, float ay, float bx, float by) { return (ax - bx) * (ax - bx) + (ay - by) * (ay - by); }

// A new cycle, its intermediates with the arcs between them, moved together to
// the nearest place on the page where it covers nothing else (an arrow, a text,
// a table, another structure), as a new energy diagram is placed.
void move_cycle_clear(AppState& app, Sheet& s, size_t index) {
  // The cycle must already be in the sheet's list with its items tagged, because the members are
  // found by tag and the arcs by the cycle's index.
  const CatalyticCycle& c = s.cycles[index];
  const MoleculeGraph& g = editor_of(app).graph;
  const int32_t edited = edited_fragment_id_of(app);
  // Marks the cycle's own atoms. They are handed to the occupied-box search together with its
  // texts, so that the cycle does not count as an obstacle to itself.
  std::vector<uint8_t> member_atoms(g.atoms.size(), 0);
  std::vector<int32_t> seeds, texts;
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].cycle_tag != 0 && (g.atoms[size_t(a)].cycle_tag >> 8) == c.id) {
      member_atoms[size_t(a)] = 1;
      seeds.push_back(a);
    }
  quorvane::ObjectBounds box;
  for (const SheetObject& o : s.objects)
    if (const PlacedText* t = o.get_if<PlacedText>(); t && t->tcycle != 0 && (t->tcycle >> 8) == c.id) {
      texts.push_back(o.id());
      quorvane::merge_box(box, quorvane::drawn_object_bounds(&o, nullptr, nullptr, text_measurer_of(app)));
    }
  // Measures the member molecules as drawn from the working graph, whole molecules rather than
  // just the tagged atoms.
  if (const SheetObject* f = s.object_by_id(edited); f && f->as_fragment() && !seeds.empty()) {
    const quorvane::DrawnStructure drawn(*f->as_fragment(), &g);
    for (const std::vector<int32_t>& m : molecules_of_atoms(app, seeds)) quorvane::merge_box(box, drawn.bounds(&m));
  }
  std::vector<CycleArrowRole> roles;
  // The arcs can reach beyond the structures, so they are merged into the box too. All cycles of
  // the sheet are laid out, and the roles pick out the arrows of this one.
  const std::vector<PlacedArrow> arcs = quorvane::layout_sheet_cycles(s, &g, edited, &roles, nullptr, text_measurer_of(app));
  for (size_t i = 0; i < arcs.size() && i < roles.size(); ++i)
    if (roles[i].cycle == int32_t(index)) {
      const SheetObject arc{arcs[i]};
      quorvane::merge_box(box, quorvane::sheet_object_bounds(&arc, nullptr, text_measurer_of(app)));
    }
  if (!box.valid) return;
  const std::vector<quorvane::ObjectBounds> occupied =
      quorvane::occupied_boxes(s, edited, &g, texts, nullptr, &member_atoms, text_measurer_of(app));
  VecPt by;
  // With no clear place found, or with none needed, everything stays where it is.
  if (!quorvane::clear_move(occupied, box, s, by) || (by.x == 0 && by.y == 0)) return;
  const float scale = edited_scale(app);
  // Atoms and texts receive the same page move, which keeps the shape of the cycle; the arcs
  // follow at the next layout.
  MoleculeGraph& moved = editor_of(app).graph;
  for (int32_t a : moved.atom_slots())
    if (member_atoms[size_t(a)]) moved.atoms[size_t(a)].x += by.x / scale, moved.atoms[size_t(a)].y += by.y / scale;
  for (int32_t id : texts)
    if (PlacedText* t = s.object_by_id(id)->get_if<PlacedText>()) t->x += by.x, t->y += by.y;
}

}  // namespace

// Keys go upwards from the highest in use, and gaps are filled only when the top key is taken.
// Keys 0 and 2 give 3, not 1. Returns -1 when the cycle is full; step names use up keys just as
// side arrows do.
int next_branch_key(const CatalyticCycle& c) {
  if (c.branches.size() >= size_t(quorvane::kMaxCycleBranches)) return -1;
  if (c.branches.empty()) return 0;
  int highest = -1;
  std::set<int> used;
  for (const CycleBranch& b : c.branches) {
    highest = std::max(highest, int(b.key));
    used.insert(b.key);
  }
  if (highest + 1 < quorvane::kMaxCycleBranches) return highest + 1;
  for (int k = 0; k < quorvane::kMaxCycleBranches; ++k)
    if (!used.count(k)) return k;
  return -1;
}

// Returns the geometry of the arcs instead of arrows, for callers that need a place on a step,
// such as the naming of steps.
std::vector<quorvane::CycleArcGeometry> catalytic_cycle_layouts(const AppState& app) {
  std::vector<quorvane::CycleArcGeometry> arcs;
  const Sheet* s = document_of(app).current_sheet();
  if (!s || s->cycles.empty()) return arcs;
  quorvane::layout_sheet_cycles(*s, &editor_of(app).graph, edited_fragment_id_of(app), nullptr, &arcs,
                                text_measurer_of(app));
  return arcs;
}

// The roles, when asked for, run parallel to the returned arrows and say which cycle, step and
// branch each belongs to. They are cleared first, so an early return leaves no old entries behind.
std::vector<PlacedArrow> sheet_cycle_arcs(const AppState& app, std::vector<CycleArrowRole>* roles) {
  if (roles) roles->clear();
  const Sheet* s = document_of(app).current_sheet();
  if (!s || s->cycles.empty()) return {};
  return quorvane::layout_sheet_cycles(*s, &editor_of(app).graph, edited_fragment_id_of(app), roles, nullptr,
                                       text_measurer_of(app));
}

// Compares the point with the spline points of the arcs, in page units, and returns the cycle
// index and step, or -1 and -1 when there is no arc. On equal distance the earlier arc wins.
std::pair<int, int> nearest_cycle_step(const AppState& app, float x, float y) {
  std::vector<CycleArrowRole> roles;
  const std::vector<PlacedArrow> arrows = sheet_cycle_arcs(app, &roles);
  std::pair<int, int> best{-1, -1};
  float best_d = 0;
  for (size_t i = 0; i < arrows.size() && i < roles.size(); ++i) {
    // Branch -1 is an arc between two intermediates; side arrows are passed over, as a new item
    // attaches to a step and not to another side arrow.
    if (roles[i].branch != -1) continue;
    const std::vector<float>& p = arrows[i].spline;
    // The spline is a flat list of x, y pairs, hence the step of 2.
    for (size_t k = 0; k + 1 < p.size(); k += 2) {
      const float d = dist2(p[k], p[k + 1], x, y);
      if (best.first < 0 || d < best_d) best = {roles[i].cycle, roles[i].step}, best_d = d;
    }
  }
  return best;
}

bool cmd_make_cycle(AppState& app) {
  Sheet* s = sheet_of(app);
  if (!s) return false;
  const std::vector<std::vector<int32_t>> molecules = molecules_of_atoms(app, selected_atoms_with_bond_ends(app));
  std::vector<int32_t> texts;
  for (int32_t id : selection_of(app).objects)
    if (const SheetObject* o = s->object_by_id(id))
      if (o->get_if<PlacedText>()) texts.push_back(id);
  // Each molecule counts once however many of its atoms are selected. The upper limit keeps
  // intermediate keys at 1 to 127, below the branch tags that begin at 128.
  const size_t n = molecules.size() + texts.size();
  int highest = 0;
  for (const CatalyticCycle& c : s->cycles) highest = std::max(highest, int(c.id));
  const char* refusal = nullptr;
  if (n < 2)
    refusal = "select two or more structures (or texts) to make a cycle";
  else if (n >= 128)
    refusal = "a cycle holds at most 127 intermediates";
  else if (highest >= 255)
    refusal = "this sheet already has 255 cycles";
  if (refusal) {
    set_status(app, refusal, kStatusSeconds);
    return false;
  }
  push_undo(app);
  CatalyticCycle c;
  // One above the highest id in use, so ids 1 and 4 are followed by 5. The id must fit the high
  // byte of a tag, which is why 255 is the last.
  c.id = uint8_t(s->cycles.empty() ? 1 : highest + 1);
  // Keys start at 1 because 0 is the tag of the centre text.
  int key = 1;
  for (const std::vector<int32_t>& m : molecules) {
    for (int32_t a : m) editor_of(app).graph.atoms[size_t(a)].cycle_tag = quorvane::cycle_tag(c.id, key);
    c.nodes.push_back(uint8_t(key++));
  }
  for (int32_t id : texts) {
    s->object_by_id(id)->get_if<PlacedText>()->tcycle = quorvane::cycle_tag(c.id, key);
    c.nodes.push_back(uint8_t(key++));
  }
  // Gathered only after the tags are set, since the tags lead from a node key to its atoms or
  // text. The nodes are then put in clockwise order by position, whatever the order of selection.
  const CycleInputs in = inputs_of(app, c);
  std::vector<uint8_t> ordered;
  for (int i : quorvane::order_clockwise_from_top(in.nodes)) ordered.push_back(c.nodes[size_t(i)]);
  c.nodes = std::move(ordered);
  // One step per node, as the last step closes the ring: step i runs from node i to node (i + 1)
  // modulo the count.
  c.steps.assign(c.nodes.size(), CycleStep{});
  s->cycles.push_back(std::move(c));
  move_cycle_clear(app, *s, s->cycles.size() - 1);
  ++sheet_change_counter_of(app);
  set_status(app,
             "catalytic cycle made (" + std::to_string(n) +
                 " intermediates). Right-click one of its arrows to add a reagent or product there, or "
                 "select a text and use Attach as Reagent / Product.",
             8);
  return true;
}

// Searches the whole molecules of the selected atoms first, so selecting an untagged atom of a
// tagged molecule is enough, then the selected objects. Tags whose cycle is not on this sheet are
// ignored. With no match the sheet's only cycle is taken, and with several cycles the result is
// -1.
int cycle_of_selection(const AppState& app) {
  const Sheet* s = document_of(app).current_sheet();
  if (!s || s->cycles.empty()) return -1;
  auto index_of_key = [&](int key) {
    for (size_t i = 0; i < s->cycles.size(); ++i)
      if (s->cycles[i].id == key) return int(i);
    return -1;
  };
  for (int32_t a : selected_atoms_with_bond_ends(app))
    for (int32_t m : quorvane::component_atoms(editor_of(app).graph, a)) {
      const uint16_t tag = editor_of(app).graph.atoms[size_t(m)].cycle_tag;
      if (tag != 0 && index_of_key(tag >> 8) >= 0) return index_of_key(tag >> 8);
    }
  for (int32_t id : selection_of(app).objects)
    if (const SheetObject* o = s->object_by_id(id))
      if (const PlacedText* t = o->get_if<PlacedText>())
        if (t->tcycle != 0 && index_of_key(t->tcycle >> 8) >= 0) return index_of_key(t->tcycle >> 8);
  return s->cycles.size() == 1 ? 0 : -1;
}

void tidy_cycle(AppState& app, int index) {
  CatalyticCycle* cp = cycle_at(app, index);
  if (!cp) return;
  const CatalyticCycle c = *cp;
  const CycleInputs in = inputs_of(app, c);
  // One page move per node, computed from the places before the tidy; all the moves below rest on
  // these same starting places.
  const std::vector<VecPt> moves = quorvane::tidy_cycle_offsets(c, in);
  float cx = 0, cy = 0, r = 0;
  const bool had_centre = quorvane::cycle_circle(in, cx, cy, r);
  // Without a circle every move is zero: nothing to record.
  if (!had_centre) return;
  const float scale = edited_scale(app);
  push_undo(app);
  // Taken before the first atom moves, because the glide starts from these positions.
  const std::vector<VecPt> start = positions_of_atoms(app);
  const size_t n = c.nodes.size();
  for (size_t i = 0; i < n && i < moves.size(); ++i)
    move_tagged(app, quorvane::cycle_tag(c.id, c.nodes[i]), moves[i], scale, false);
  // A branch follows its step by the mean of the moves of the two intermediates around it. Moves
  // of (4, 0) and (0, 2) shift the reagent, product and name by (2, 1).
  for (const CycleBranch& b : c.branches) {
    if (b.step < 0 || size_t(b.step) >= n) continue;
    const VecPt a = moves[size_t(b.step)], bm = moves[(size_t(b.step) + 1) % n];
    const VecPt m{(a.x + bm.x) / 2, (a.y + bm.y) / 2};
    // Texts are moved even when atoms carried the tag, since a structure and a text can share one
    // end of a side arrow.
    for (int end : {0, 1}) move_tagged(app, end_tag(c, b, end), m, scale, true);
  }
  // The centre text is set on the old circle centre plus the mean move of the nodes that were
  // found. Nodes without an item on the sheet would pull the mean towards zero and are left out.
  int found = 0;
  VecPt mean{0, 0};
  for (size_t i = 0; i < in.nodes.size() && i < moves.size(); ++i)
    if (in.nodes[i].found) mean.x += moves[i].x, mean.y += moves[i].y, ++found;
  if (found > 0 && had_centre)
    for (SheetObject& o : sheet_of(app)->objects)
      if (PlacedText* t = o.get_if<PlacedText>())
        if (t->tcycle == quorvane::cycle_tag(c.id, 0)) t->x = cx + mean.x / float(found), t->y = cy + mean.y / float(found);
  ++sheet_change_counter_of(app);
  start_glide(app, start);
}

// Turns the direction of the cycle without moving any structure: the node list is reversed and the
// clockwise flag flipped, and the steps and branches are renumbered to stay between the same pairs
// of intermediates.
void reverse_cycle(AppState& app, int index) {
  CatalyticCycle* c = cycle_at(app, index);
  if (!c) return;
  const int n = int(c->nodes.size());
  if (n <= 1) return;
  push_undo(app);
  // The closing step keeps its index and the others are mirrored. With 4 nodes, steps 0, 1, 2, 3
  // become 2, 1, 0, 3: old step 0 joined nodes 0 and 1, which are now nodes 3 and 2.
  auto mapped = [n](int i) { return i == n - 1 ? n - 1 : n - 2 - i; };
  std::vector<CycleStep> old = c->steps;
  old.resize(size_t(n));
  std::vector<CycleStep> steps(static_cast<size_t>(n), CycleStep{});
  for (int i = 0; i < n; ++i) steps[size_t(mapped(i))] = old[size_t(i)];
  c->steps = std::move(steps);
  std::reverse(c->nodes.begin(), c->nodes.end());
  for (CycleBranch& b : c->branches) {
    if (b.step >= 0 && b.step < n) b.step = mapped(b.step);
    // A position is a fraction along the step, so 0.3 from the old start is 0.7 from the new one.
    // A negative value means no position was set and stays.
    if (b.position >= 0) b.position = 1 - b.position;
  }
  c->clockwise = !c->clockwise;
  ++sheet_change_counter_of(app);
}

// Returns true only when a new text was made. An existing centre text is opened for editing
// instead, with no undo step, and the result is then false, as it is when no circle can be found.
bool add_cycle_centre_label(AppState& app, int index) {
  CatalyticCycle* c = cycle_at(app, index);
  if (!c) return false;
  const uint16_t tag = quorvane::cycle_tag(c->id, 0);
  for (const SheetObject& o : sheet_of(app)->objects)
    if (const PlacedText* t = o.get_if<PlacedText>())
      if (t->tcycle == tag) {
        open_text_editor(app, t->id);
        return false;
      }
  float cx, cy, r;
  if (!quorvane::cycle_circle(inputs_of(app, *c), cx, cy, r)) return false;
  push_undo(app);
  const int32_t id = add_cycle_text(app, "catalyst", cx, cy, tag);
  ++sheet_change_counter_of(app);
  open_text_editor(app, id);
  return true;
}

// Dissolves the cycle but keeps its structures and texts on the sheet. All tags with its id are
// cleared, so a later cycle that takes the same id does not pick up old members.
void remove_cycle(AppState& app, int index) {
  CatalyticCycle* c = cycle_at(app, index);
  if (!c) return;
  const uint8_t key = c->id;
  push_undo(app);
  MoleculeGraph& g = editor_of(app).graph;
  for (int32_t a : g.atom_slots())
    if (tag_in_cycle(g.atoms[size_t(a)].cycle_tag, key)) g.atoms[size_t(a)].cycle_tag = 0;
  Sheet* s = sheet_of(app);
  for (SheetObject& o : s->objects)
    if (PlacedText* t = o.get_if<PlacedText>())
      if (tag_in_cycle(t->tcycle, key)) t->tcycle = 0;
  s->cycles.erase(s->cycles.begin() + index);
  ++sheet_change_counter_of(app);
}

void add_cycle_branch(AppState& app, int index, int step, int end, float position) {
  CatalyticCycle* c = cycle_at(app, index);
  if (!c || step < 0 || size_t(step) >= c->nodes.size()) return;
  // Asked before undo is recorded, so a refusal leaves no empty undo step.
  if (!slot_available(*c, step, end)) {
    set_status(app, "this cycle has 64 side arrows already", kStatusSeconds);
    return;
  }
  push_undo(app);
  CycleBranch* b = branch_slot(app, *c, step, end);
  (end == kEndReagent ? b->reagent : b->product) = true;
  // Keeps the side arrow off the ends of the arc: 0 becomes 0.05 and 1 becomes 0.95. A negative
  // position leaves the branch's default.
  if (position >= 0) b->position = std::clamp(position, 0.05f, 0.95f);
  const CycleBranch branch = *b;
  // The index of the branch in the full cycle, needed to pick its entries from the reagent and
  // product lists, which run parallel to the branches.
  const size_t bi = size_t(b - c->branches.data());
  // The text goes where the side arrow ends by default.
  CycleInputs in = inputs_of(app, *c);
  float cx, cy, r;
  VecPt place{0, 0};
  if (quorvane::cycle_circle(in, cx, cy, r)) {
    // Lays out a copy that has only this branch, so the last arrow returned can be taken as its
    // side arrow. The input lists are cut to one entry each to match.
    CatalyticCycle one = *c;
    one.branches = {branch};
    quorvane::CycleItemBounds rb = bi < in.reagents.size() ? in.reagents[bi] : quorvane::CycleItemBounds{};
    quorvane::CycleItemBounds pb = bi < in.products.size() ? in.products[bi] : quorvane::CycleItemBounds{};
    (end == kEndReagent ? rb : pb).found = false;
    in.reagents = {rb};
    in.products = {pb};
    const std::vector<PlacedArrow> arrows = quorvane::layout_cycle(one, in, nullptr, nullptr);
    if (!arrows.empty()) {
      const PlacedArrow& last = arrows.back();
      place = end == kEndReagent ? VecPt{last.x1, last.y1} : VecPt{last.x2, last.y2};
      const float d = std::hypot(place.x - cx, place.y - cy);
      if (d > 0.001f) {
        // Moves the text outwards from the circle centre by 0.6 bond lengths. With the centre at
        // (0, 0), the arrow end at (10, 0) and a bond length of 5, push is 0.3 and the text goes
        // to (13, 0). The distance check avoids a division by zero.
        const float push = 0.6f * in.bond_length / d;
        place = {place.x + (place.x - cx) * push, place.y + (place.y - cy) * push};
      }
    }
  }
  const int32_t id = add_cycle_text(app, end == kEndReagent ? "reagent" : "product", place.x, place.y,
                                    end_tag(*c, branch, end));
  ++sheet_change_counter_of(app);
  open_text_editor(app, id);
}

// Attaches the first selected molecule that has no cycle tag on any atom to the nearest step. The
// structure stays where it was drawn; only its atoms are tagged and the end of the branch is
// marked.
bool attach_structure_to_cycle(AppState& app, int end) {
  Sheet* s = sheet_of(app);
  if (!s || s->cycles.empty()) return false;
  const MoleculeGraph& g = editor_of(app).graph;
  const std::vector<int32_t>* chosen = nullptr;
  const std::vector<std::vector<int32_t>> molecules = molecules_of_atoms(app, selected_atoms_with_bond_ends(app));
  for (const std::vector<int32_t>& m : molecules)
    if (std::none_of(m.begin(), m.end(), [&](int32_t a) { return g.atoms[size_t(a)].cycle_tag != 0; })) {
      chosen = &m;
      break;
    }
  if (!chosen) {
    set_status(app, "select a structure that is not in the cycle yet (draw it beside the step)", kStatusSeconds);
    return false;
  }
  const quorvane::PlacedFragment* f = edited_placement(app);
  const float scale = f && f->scale > 0 ? f->scale : 1.0f;
  float sx = 0, sy = 0;
  for (int32_t a : *chosen) sx += g.atoms[size_t(a)].x, sy += g.atoms[size_t(a)].y;
  const float n = float(chosen->size());
  // The mean atom position turned into page units by the scale and offset of the placement,
  // because the arcs it is compared with lie in page units.
  const float x = sx / n * scale + (f ? f->x : 0), y = sy / n * scale + (f ? f->y : 0);
  const auto [ci, step] = nearest_cycle_step(app, x, y);
  if (ci < 0) {
    set_status(app, "no cycle arrow to attach the structure to", kStatusSeconds);
    return false;
  }
  CatalyticCycle& c = s->cycles[size_t(ci)];
  if (!slot_available(c, step, end)) {
    set_status(app, "this cycle has 64 side arrows already", kStatusSeconds);
    return false;
  }
  push_undo(app);
  CycleBranch* b = branch_slot(app, c, step, end);
  (end == kEndReagent ? b->reagent : b->product) = true;
  const uint16_t tag = end_tag(c, *b, end);
  // Every atom of the molecule is tagged, so deleting some of them does not detach the rest.
  for (int32_t a : *chosen) editor_of(app).graph.atoms[size_t(a)].cycle_tag = tag;
  ++sheet_change_counter_of(app);
  set_status(app,
             std::string(end == kEndReagent ? "reagent" : "product") + " structure attached to step " +
                 std::to_string(step + 1),
             kStatusSeconds);
  return true;
}

bool attach_text_to_cycle(AppState& app, int end) {
  Sheet* s = sheet_of(app);
  if (!s || s->cycles.empty()) return false;
  PlacedText* text = nullptr;
  for (int32_t id : selection_of(app).objects)
    if (SheetObject* o = s->object_by_id(id))
      if (PlacedText* t = o->get_if<PlacedText>(); t && t->tcycle == 0) {
        text = t;
        break;
      }
  if (!text) {
    set_status(app, "select a text first (write it near the step it belongs to)", kStatusSeconds);
    return false;
  }
  // The distance is measured from the middle of the drawn text, as the anchor can lie at one side
  // of it; the anchor serves only when there is no valid box.
  const quorvane::ObjectBounds box = quorvane::sheet_object_bounds(s->object_by_id(text->id), nullptr, text_measurer_of(app));
  const float x = box.valid ? (box.x0 + box.x1) / 2 : text->x, y = box.valid ? (box.y0 + box.y1) / 2 : text->y;
  std::vector<CycleArrowRole> roles;
  const std::vector<PlacedArrow> arcs = sheet_cycle_arcs(app, &roles);
  int ci = -1, step = -1;
  float best = 0;
  for (size_t i = 0; i < arcs.size() && i < roles.size(); ++i) {
    if (roles[i].branch != -1) continue;
    // Measures to the points of the drawn path under a default view, which leaves out the zoom and
    // pan of the window.
    for (const VecPt& p : quorvane::arrow_path_points(arcs[i], quorvane::ViewTransform{})) {
      const float d = dist2(p.x, p.y, x, y);
      if (ci < 0 || d < best) ci = roles[i].cycle, step = roles[i].step, best = d;
    }
  }
  if (ci < 0) {
    set_status(app, "no cycle arrow to attach the text to", kStatusSeconds);
    return false;
  }
  CatalyticCycle& c = s->cycles[size_t(ci)];
  if (!slot_available(c, step, end)) {
    set_status(app, "this cycle has 64 side arrows already", kStatusSeconds);
    return false;
  }
  push_undo(app);
  CycleBranch* b = branch_slot(app, c, step, end);
  (end == kEndReagent ? b->reagent : b->product) = true;
  text->tcycle = end_tag(c, *b, end);
  ++sheet_change_counter_of(app);
  set_status(app,
             std::string(end == kEndReagent ? "reagent" : "product") + " attached to step " +
                 std::to_string(step + 1),
             kStatusSeconds);
  return true;
}

void name_cycle_step(AppState& app, int index, int step) {
  CatalyticCycle* c = cycle_at(app, index);
  if (!c || step < 0 || size_t(step) >= c->nodes.size()) return;
  for (const CycleBranch& b : c->branches) {
    // A step has its name on a branch with the label flag, and the text carries the even tag of
    // that branch. If the text exists, it is opened without a change to the document.
    if (b.step != step || !b.label) continue;
    const uint16_t tag = quorvane::cycle_tag(c->id, 128 + 2 * b.key);
    for (const SheetObject& o : sheet_of(app)->objects)
      if (const PlacedText* t = o.get_if<PlacedText>())
        if (t->tcycle == tag) {
          open_text_editor(app, t->id);
          return;
        }
  }
  const int key = next_branch_key(*c);
  if (key < 0) {
    set_status(app, "this cycle has 64 side arrows and names already", kStatusSeconds);
    return;
  }
  // Tells the placement whether a side arrow shares this step, so the name can take account of it.
  const bool has_side = std::any_of(c->branches.begin(), c->branches.end(),
                                    [&](const CycleBranch& b) { return b.step == step && !b.label; });
  float x = 0, y = 0;
  bool placed = false;
  for (const quorvane::CycleArcGeometry& arc : catalytic_cycle_layouts(app))
    if (arc.cycle == index && arc.step == step) {
      placed = quorvane::step_label_point(arc, has_side, x, y);
      break;
    }
  // Checked before undo and before the branch is added, so a step without an arc is refused with
  // the cycle unchanged.
  if (!placed) {
    set_status(app, "this step has no place on the cycle yet", kStatusSeconds);
    return;
  }
  push_undo(app);
  CycleBranch b;
  b.key = uint8_t(key);
  b.step = step;
  b.label = true;
  c->branches.push_back(b);
  const int32_t id = add_cycle_text(app, "step " + std::to_string(step + 1), x, y,
                                    quorvane::cycle_tag(c->id, 128 + 2 * key));
  ++sheet_change_counter_of(app);
  open_text_editor(app, id);
}

void remove_cycle_branch(AppState& app, int index, int branch_index) {
  CatalyticCycle* c = cycle_at(app, index);
  if (!c || branch_index < 0 || size_t(branch_index) >= c->branches.size()) return;
  push_undo(app);
  const int k = c->branches[size_t(branch_index)].key;
  // Both tags of the branch are cleared, 132 and 133 in the low byte for key 2; a step name uses
  // the first. The structures and texts themselves stay on the sheet.
  const uint16_t t0 = quorvane::cycle_tag(c->id, 128 + 2 * k), t1 = quorvane::cycle_tag(c->id, 129 + 2 * k);
  MoleculeGraph& g = editor_of(app).graph;
  for (int32_t a : g.atom_slots()) {
    uint16_t& tag = g.atoms[size_t(a)].cycle_tag;
    if (tag == t0 || tag == t1) tag = 0;
  }
  for (SheetObject& o : sheet_of(app)->objects)
    if (PlacedText* t = o.get_if<PlacedText>())
      if (t->tcycle == t0 || t->tcycle == t1) t->tcycle = 0;
  c->branches.erase(c->branches.begin() + branch_index);
  ++sheet_change_counter_of(app);
}

// The point is in view units, as the paths are put through the current zoom and pan; the reach
// therefore stays the same on screen at any zoom. Side arrows can be hit as well as arcs. Without
// a hit the outputs are left untouched.
bool pick_cycle_arc(const AppState& app, float x, float y, CycleArrowRole* hit, float* fraction) {
  const Sheet* s = document_of(app).current_sheet();
  if (!s || s->cycles.empty()) return false;
  std::vector<CycleArrowRole> roles;
  const std::vector<PlacedArrow> arcs = sheet_cycle_arcs(app, &roles);
  const quorvane::ViewTransform view{view_of(app).view_zoom, view_of(app).view_pan.x, view_of(app).view_pan.y};
  // Both the reach and the best distance so far: only a path nearer than 7 counts, and each hit
  // narrows it for the arrows that follow.
  float best = 7;
  bool found = false;
  for (size_t i = 0; i < arcs.size() && i < roles.size(); ++i) {
    const std::vector<VecPt> path = quorvane::arrow_path_points(arcs[i], view);
    if (path.size() < 2) continue;
    float total = 0;
    for (size_t k = 0; k + 1 < path.size(); ++k)
      total += std::hypot(path[k + 1].x - path[k].x, path[k + 1].y - path[k].y);
    float before = 0;
    for (size_t k = 0; k + 1 < path.size(); ++k) {
      const VecPt a = path[k], b = path[k + 1];
      const float ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey;
      // The nearest point of the segment as a fraction, clamped to its ends. A segment of almost
      // no length is treated as its first point to avoid a division by zero.
      const float t = len2 <= 1e-6f ? 0.0f : std::clamp(((x - a.x) * ex + (y - a.y) * ey) / len2, 0.0f, 1.0f);
      const float d = std::hypot(x - (a.x + t * ex), y - (a.y + t * ey));
      const float seg = std::sqrt(len2);
      if (d < best) {
        if (hit) *hit = roles[i];
        // The share of the whole path length up to the hit. On segments of 30 and 10, a hit
        // halfway along the second gives (30 + 5) / 40 = 0.875.
        if (fraction) *fraction = total <= 0.001f ? 0.5f : (before + t * seg) / total;
        found = true;
        best = d;
      }
      before += seg;
    }
  }
  return found;
}
