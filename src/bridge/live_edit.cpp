// "edit_structure" (atom and bond operations on the working structure, as one
// undo step) and "delete" (things named by id, as if selected and deleted).
#include <algorithm>

#include "bridge/live_handlers.h"
#include "bridge/live_objects.h"
#include "bridge/live_place.h"
#include "bridge/live_structures.h"
#include "core/elements.h"
#include "edit/atom_edits.h"
#include "edit/atom_geometry.h"
#include "edit/bond_edits.h"
#include "edit/structure_cleanup.h"
#include "edit/substituent_text.h"
#include "workspace/sheets/active_sheet_merge.h"
#include "workspace/state/app_records.h"
#include "workspace/commands/delete_commands.h"
#include "workspace/state/document_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/editor_ids.h"
#include "workspace/sheets/smiles_to_sheet.h"

namespace quorvane::live {

namespace {

struct EditRun {
  AppState& app;
  uint32_t mark = 0xFFFFFFFFu;
  // The SMILES of the "replace" operations, read and laid out, in order.
  std::vector<PreparedSmiles> prepared;
  // Index of the layout the next "replace" takes. It matches the operations only because
  // live_edit_structure collects the SMILES in the order of the operations.
  size_t next_prepared = 0;

  MoleculeGraph& graph() { return editor_of(app).graph; }
  // Lowers the mark to this atom's serial if that is smaller, so marking serials 12, 7 and 9
  // leaves 7. The value is a serial and not an index, because structure_reply is given a serial.
  // An index that is no longer live is ignored.
  void mark_atom(int32_t a) {
    if (graph().is_atom_live(a)) mark = std::min(mark, uint32_t(graph().atoms[size_t(a)].serial));
  }
};

// A number member truncated toward zero with saturation; nullopt when absent.
std::optional<int32_t> op_number(const Json& op, const char* name, int32_t fallback) {
  const Json* v = opt_member(op, name);
  if (!v) return std::nullopt;
  // A member of another kind counts as the fallback: "charge":"2" sets the charge to 0, while an
  // absent member leaves the charge alone.
  if (v->kind != oc_json::kInt && v->kind != oc_json::kNumber) return fallback;
  return saturating_int(v->as_number(), fallback);
}

int32_t atom_id_arg(const AppState& app, const Json& op, const char* name) {
  const LiveTarget t = resolve_id(app, string_arg(op, name, ""));
  if (t.kind != LiveTarget::kAtom) throw LiveError("'" + std::string(name) + "' must be an atom id (a..)");
  return t.atoms[0];
}

// Orders beyond single, double and triple would write a bond the model cannot hold.
int bond_order_value(int32_t order) {
  if (order < 1 || order > 3) throw LiveError("'order' must be 1, 2 or 3");
  return order;
}

// A label takes precedence: with both members given, "element" is not read. Charge and isotope are
// applied afterwards to the same atom, each only when present.
void op_set_atom(EditRun& run, const Json& op) {
  const int32_t atom = atom_id_arg(run.app, op, "atom");
  run.mark_atom(atom);
  GraphWithStyle& ed = editor_of(run.app);
  if (opt_member(op, "label")) {
    attach_substituent_text(ed, atom, string_arg(op, "label", ""));
  } else if (opt_member(op, "element")) {
    const std::string symbol = string_arg(op, "element", "");
    const int element = element_number(symbol);
    if (element < 1 || element > 118) throw LiveError("element '" + symbol + "' unknown");
    set_atom_element(ed, atom, element);
  }
  if (const auto charge = op_number(op, "charge", 0)) set_atom_charge(ed, atom, *charge);
  if (const auto isotope = op_number(op, "isotope", 0)) {
    // A refusal here can come after the element and charge have changed. Throwing is enough, as
    // the dispatcher drops the request's undo step and the changes with it.
    if (*isotope < 0 || *isotope > 999) throw LiveError("'isotope' must be a mass number from 0 to 999");
    set_atom_isotope(ed, atom, *isotope);
  }
}

void op_add_atom(EditRun& run, const Json& op) {
  const int32_t anchor = atom_id_arg(run.app, op, "to");
  run.mark_atom(anchor);
  const int element = element_number(string_arg(op, "element", "C"));
  if (element < 1 || element > 118) throw LiveError("element unknown");
  const VecPt d = new_bond_direction(run.graph(), anchor);
  // The new position is worked out before the add and passed by value, so nothing reads this
  // reference once the atoms may have changed.
  const AtomRecord& a = run.graph().atoms[size_t(anchor)];
  add_bonded_atom(editor_of(run.app), a.x + d.x, a.y + d.y, element, anchor);
}

// The order is read and checked before the bond is added. Without one, the bond stays as
// add_plain_bond made it. Marking one end is enough, since the bond puts both atoms in one
// structure.
void op_add_bond(EditRun& run, const Json& op) {
  const int32_t a1 = atom_id_arg(run.app, op, "a1"), a2 = atom_id_arg(run.app, op, "a2");
  run.mark_atom(a1);
  const std::optional<int32_t> order = op_number(op, "order", 1);
  if (order) bond_order_value(*order);
  add_plain_bond(editor_of(run.app), a1, a2);
  int32_t bond = -1;
  // The new bond's index is found again through the atoms it joins. If no bond joins them, it
  // stays -1 and the order is not set.
  for (int32_t b : run.graph().incident_bonds(a1, false))
    if (run.graph().other_atom(b, a1) == a2) bond = b;
  if (bond >= 0 && order) set_bond_order_keep_stereo(editor_of(run.app), bond, *order);
}

void op_set_bond(EditRun& run, const Json& op) {
  const LiveTarget t = resolve_id(run.app, string_arg(op, "bond", ""));
  if (t.kind != LiveTarget::kBond) throw LiveError("'bond' must be a bond id (b..)");
  run.mark_atom(run.graph().bonds[size_t(t.bond)].atom1);
  if (const auto order = op_number(op, "order", 1))
    set_bond_order_keep_stereo(editor_of(run.app), t.bond, bond_order_value(*order));
}

// Each id is resolved just before its own deletion, so it is looked up in the graph the earlier
// deletions left.
void op_delete(EditRun& run, const Json& op) {
  for (const std::string& id : id_list_arg(op, "ids")) {
    const LiveTarget t = resolve_id(run.app, id);
    if (t.kind == LiveTarget::kAtom) {
      // The neighbours are marked while the atom still links to them. The deleted atom is not
      // marked itself, so a lone atom leaves the mark as it was.
      for (int32_t n : run.graph().neighbors(t.atoms[0], false)) run.mark_atom(n);
      delete_atom(run.app, t.atoms[0]);
    } else if (t.kind == LiveTarget::kBond) {
      // Only the first end is marked: if the bond's removal splits the structure, the other part
      // is not the one this operation marks.
      run.mark_atom(run.graph().bonds[size_t(t.bond)].atom1);
      delete_bond(run.app, t.bond);
    } else {
      throw LiveError("'delete' takes atom and bond ids; use doc_delete for molecules");
    }
  }
}

LiveTarget structure_arg(const AppState& app, const Json& op, const char* refusal) {
  LiveTarget t = resolve_id(app, string_arg(op, "id", ""));
  if (t.kind != LiveTarget::kStructure) throw LiveError(refusal);
  return t;
}

VecPt box_centre(const SheetBox& b) { return {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}; }

// Puts the new structure where the old one was: the old box centre is taken first, while there is
// still a box to measure, and is used both for the landing and for the final centring.
void op_replace(EditRun& run, const Json& op) {
  AppState& app = run.app;
  const LiveTarget old = structure_arg(app, op, "'replace' needs a molecule id (m..)");
  const VecPt c = box_centre(target_box(app, old));
  SmilesPlacing how;
  how.quiet = true;
  how.target = {SmilesTarget::centred, c};
  // The old structure goes only at the landing, right before the new one is placed. The callback
  // holds it by reference, so it must run before op_replace returns.
  how.land = [&old](AppState& a, const SmilesLanding& landing) {
    select_targets(a, {old});
    cmd_delete_selection(a);
    landing.place(a);
  };
  const SmilesResult placed = place_prepared_smiles(app, std::move(run.prepared.at(run.next_prepared++)), how);
  if (placed.refusal == SmilesRefusal::empty) throw LiveError("SMILES not read");
  if (!placed.ok) throw LiveError(placed.reason);
  merge_active_sheet_fragments(app);
  // The selection left after landing and merging is taken as the new structure. Its lowest serial
  // gives its id, so serial 42 is looked up as "m42".
  const int32_t s = lowest_live_serial(app, selection_of(app).atoms);
  if (s != -1) {
    place_centred(app, {resolve_id(app, "m" + std::to_string(uint32_t(s)))}, c.x, c.y);
    // Assigned and not lowered through mark_atom: with an earlier mark of 5 and a new serial of
    // 42, the mark becomes 42, so the reply turns to the replacement. A later operation can still
    // lower it.
    run.mark = uint32_t(s);
  }
}

void op_clean_up(EditRun& run, const Json& op) {
  AppState& app = run.app;
  const LiveTarget t = structure_arg(app, op, "'clean_up' needs a molecule id (m..)");
  // Taken before the clean-up moves the atoms. The target is then resolved again by its id, so
  // that centring works from the new coordinates.
  const VecPt c = box_centre(target_box(app, t));
  clean_up_structure(editor_of(app), &t.atoms);
  place_centred(app, {resolve_id(app, t.id)}, c.x, c.y);
  if (!t.atoms.empty()) run.mark_atom(t.atoms.front());
}

using OpFn = void (*)(EditRun&, const Json&);
struct Op {
  const char* word;
  OpFn run;
};
// Words are compared exactly. A new operation needs its entry here and its word in the refusal
// text of run_edit_ops.
constexpr Op kOps[] = {{"set_atom", op_set_atom}, {"add_atom", op_add_atom}, {"add_bond", op_add_bond},
                       {"set_bond", op_set_bond}, {"delete", op_delete},     {"replace", op_replace},
                       {"clean_up", op_clean_up}};

// The operations in order, then the structure the lowest touched atom is in
// described (its name, when not kept, made off the frame).
LiveBody run_edit_ops(AppState& app, const Json& ops, std::vector<PreparedSmiles>&& prepared) {
  EditRun run{app};
  run.prepared = std::move(prepared);
  size_t count = 0;
  for (const Json& op : ops.elements) {
    const std::string word = string_arg(op, "op", "");
    const Op* found = nullptr;
    for (const Op& o : kOps)
      if (word == o.word) found = &o;
    if (!found)
      throw LiveError("op '" + word + "' unknown (set_atom, add_atom, add_bond, set_bond, delete, replace, clean_up)");
    // Operations resolve their ids as they run, so each sees what the earlier ones did. A throw
    // ends the loop, and the dispatcher takes back the operations already made.
    found->run(run, op);
    ++count;
  }
  store_editor_to_sheet(app);
  ++sheet_change_counter_of(app);
  invalidate_label_texts(app);
  const std::string before = "{\"ops\":" + std::to_string(count) + ",\"structure\":";
  // Nothing was marked, as when the one operation deletes an atom without neighbours: the body is
  // then {"ops":1,"structure":null}.
  if (run.mark == 0xFFFFFFFFu) return before + "null}";
  return structure_reply(app, run.mark, true, before, "}");
}

}  // namespace

void live_edit_structure(AppState& app, const Json& request, const LiveFinish& finish) {
  const Json* ops = opt_member(request, "ops");
  if (!ops || ops->kind != oc_json::kArray || ops->elements.empty()) throw LiveError("give 'ops': [...]");
  std::vector<std::string> smiles;
  // A "replace" without a SMILES still adds an empty text, which keeps the list in step with the
  // operations.
  for (const Json& op : ops->elements)
    if (string_arg(op, "op", "") == "replace") smiles.push_back(string_arg(op, "smiles", ""));
  if (smiles.empty()) {
    // Capturing the pointer is enough here, because finish runs the work before it returns, while
    // the request still exists.
    finish(app, [ops](AppState& a) { return run_edit_ops(a, *ops, {}); });
    return;
  }
  size_t atoms = 0;  // for the progress line, counted without reading
  for (const std::string& text : smiles) atoms += sheet_smiles_atoms(text);
  // The operations are copied into the callback, since the request is a local of
  // serve_live_request and is gone by the later frame.
  prepare_smiles_off_frame(app, std::move(smiles), atoms,
                           [ops = *ops, finish](AppState& a, std::vector<PreparedSmiles>&& prepared) {
                             finish(a, [&](AppState& b) { return run_edit_ops(b, ops, std::move(prepared)); });
                           });
}

// Acts through the selection, which is cleared afterwards. The reply counts targets and not atoms,
// so a molecule counts once whatever its size.
std::string live_delete(AppState& app, const Json& request) {
  const std::vector<LiveTarget> targets = resolve_ids(app, id_list_arg(request, "ids"));
  if (targets.empty()) throw LiveError("give 'ids'");
  select_targets(app, targets);
  cmd_delete_selection(app);
  selection_of(app).clear();
  store_editor_to_sheet(app);
  ++sheet_change_counter_of(app);
  return "{\"deleted\":" + std::to_string(targets.size()) + "}";
}

}  // namespace quorvane::live
