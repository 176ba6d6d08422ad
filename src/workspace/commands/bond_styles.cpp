/*
 * Turns a style code, a letter key or a colour into edits of the working structure and a message
 * on the status line. A style is applied by one switch and recognised by a second one over the
 * same codes, so a change to one switch needs its match in the other. The letter keys keep their
 * place in a cycle record held in the app state, so each press depends on the press before it.
 * Colouring gathers its targets first, then writes them inside a single undo step.
 */
#include "workspace/commands/bond_styles.h"
#include "workspace/commands/command_targets.h"

#include <algorithm>
#include <string>

#include "chem/query_labels.h"
#include "core/elements.h"
#include "edit/atom_edits.h"
#include "edit/bond_edits.h"
#include "edit/builtin_groups.h"
#include "edit/display_records.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_ids.h"
#include "workspace/sheets/placement.h"
#include "workspace/commands/selection_queries.h"
#include "workspace/state/status_line.h"
#include "workspace/commands/structure_helpers.h"
#include "workspace/state/undo_history.h"

using namespace quorvane;

namespace {

constexpr int kKeyA = 546;  // stored key numbers of A..Z follow in order

}  // namespace

// The live test comes before the index into bonds. The cases are not exclusive: 3 to 9 and 12 look
// only at the stereo mark and 10 and 11 only at the bond type, so a dative bond with a wedge mark
// answers true for both 3 and 10.
bool bond_has_style(const AppState& app, int bond, int code) {
  const MoleculeGraph& g = editor_of(app).graph;
  if (!g.is_bond_live(bond) || code < 0 || code > 12) return false;
  const BondRecord& b = g.bonds[size_t(bond)];
  switch (code) {
    case 0: return b.order == 1 && b.stereo == BS_NONE && !b.aromatic && b.bond_type != BT_DATIVE &&
                   b.bond_type != BT_HYDROGEN;
    // The two BS_DB_CONF marks still count as a plain double bond, while an order 2 bond marked
    // BS_CROSSED answers to code 8 instead.
    case 1: return b.order == 2 && (b.stereo == BS_NONE || b.stereo == BS_DB_CONF1 || b.stereo == BS_DB_CONF2);
    case 2: return b.order == 3;
    case 3: return b.stereo == BS_WEDGE;
    case 4: return b.stereo == BS_HASH;
    case 5: return b.stereo == BS_WAVY;
    case 6: return b.stereo == BS_DOTTED;
    case 7: return b.stereo == BS_BOLD;
    case 8: return b.stereo == BS_CROSSED;
    case 9: return b.stereo == BS_HOLLOW_WEDGE;
    case 10: return b.bond_type == BT_DATIVE;
    case 11: return b.bond_type == BT_HYDROGEN;
    default: return b.stereo == BS_MIXED1;
  }
}

// A dead bond is ignored silently. Otherwise the edit runs first and the valence check afterwards,
// so the check sees the bond as it has become. An edit whose result is tested and found failed
// ends with its own message and skips that check.
void apply_bond_style(AppState& app, int bond, int code) {
  GraphWithStyle& ed = editor_of(app);
  if (!ed.graph.is_bond_live(bond)) return;
  bool ok = true, checked = true;
  switch (code) {
    case 0: ok = set_bond_order(ed, bond, 1, BS_NONE) != 0; break;
    case 1: ok = set_bond_order(ed, bond, 2, BS_NONE) != 0; break;
    case 2: ok = set_bond_order(ed, bond, 3, BS_NONE) != 0; break;
    case 3: set_bond_wedge(ed, bond, BS_WEDGE); break;
    case 4: set_bond_wedge(ed, bond, BS_HASH); break;
    case 5: ok = set_bond_order(ed, bond, 1, BS_WAVY) != 0; break;
    case 6: ok = set_bond_order(ed, bond, 1, BS_DOTTED) != 0; break;
    case 7:
      set_bond_wedge(ed, bond, BS_BOLD);
      // With checked false the failure message is never shown for this style, and control goes
      // straight on to the valence check.
      checked = false;
      break;
    case 8: ok = set_bond_order(ed, bond, 2, BS_CROSSED) != 0; break;
    case 9: ok = set_bond_order(ed, bond, 1, BS_HOLLOW_WEDGE) != 0; break;
    case 10:
      // Choosing dative on a bond that is already dative turns its direction round, so repeated
      // use flips the arrow back and forth.
      ok = ed.graph.bonds[size_t(bond)].bond_type == BT_DATIVE ? reverse_dative_bond(ed, bond) != 0
                                                                : set_bond_type(ed, bond, BT_DATIVE);
      break;
    case 11: ok = set_bond_type(ed, bond, BT_HYDROGEN); break;
    case 12: ok = set_bond_stereo(ed, bond, BS_MIXED1) != 0; break;
    default: checked = false; break;
  }
  if (checked && !ok) {
    set_status(app, "could not apply that bond style here", 2.5);
    return;
  }
  // The bond is tested again because the edit has run since the first test, and its end atoms are
  // read by index.
  if (ed.graph.is_bond_live(bond))
    warn_if_over_valence(app, ed.graph.bonds[size_t(bond)].atom1, ed.graph.bonds[size_t(bond)].atom2);
}

// The first press of a letter on an atom applies entry 0 and remembers how the atom looked;
// repeats on the same atom step through the list and wrap. Another key or another atom starts
// again at entry 0. True means the key was used, even when a group could not be attached.
bool cycle_atom_by_key(AppState& app, int key, int atom) {
  // Key 548 gives 2, the letter C; 545 gives -1 and 572 gives 26, and both are refused.
  const int letter = key - kKeyA;
  if (letter < 0 || letter >= 26) return false;
  const ElementKeyList list = element_key_list(char('A' + letter));
  GraphWithStyle& ed = editor_of(app);
  // Refusing an empty list here also keeps the modulo below from dividing by zero.
  if (list.count == 0 || !ed.graph.is_atom_live(atom)) return false;
  ElementKeyCycle& cycle = editor_ids_of(app).element_key_cycle;
  int index = 0;
  if (cycle.last_key == key && cycle.last_atom == atom && cycle.last_index >= 0) {
    // With three entries, last index 2 gives (2 + 1) % 3 = 0, back to the first.
    index = (cycle.last_index + 1) % list.count;
  } else {
    const AtomRecord& a = ed.graph.atoms[size_t(atom)];
    // Taken only at the start of a cycle, since later presses have already altered the atom. The
    // group branch needs these starting values.
    cycle.element = a.elem;
    cycle.isotope = a.iso;
    cycle.show_label = a.label_show;
  }
  const ElementKeyEntry& e = list.entries[index];
  if (e.group != 0) {
    // Undoes what earlier presses did before attaching the group: an atom that began as element 6
    // and was cycled to 17 is put back to 6, with its first isotope and label setting.
    if (cycle.element > 0 && cycle.element != ed.graph.atoms[size_t(atom)].elem)
      set_atom_element(ed, atom, cycle.element);
    set_atom_isotope(ed, atom, cycle.isotope);
    set_atom_label_show(ed, atom, cycle.show_label);
    if (attach_group_at_atom(ed, atom, e.group)) {
      // Ends the cycle, so the next press fails the last_index test, starts at entry 0 and records
      // the atom afresh.
      cycle.last_key = 0;
      cycle.last_atom = -1;
      cycle.last_index = -1;
      set_status(app, e.status, 1.2);
    } else {
      set_status(app, "could not attach that group here", 2.5);
    }
    return true;
  }
  if (e.query) {
    AtomQuery q;
    if (parse_atom_query_text(e.query, q)) set_atom_query(ed, atom, q);
    if (e.status) set_status(app, e.status, 1.2);
  } else {
    const int z = element_number(e.symbol ? e.symbol : "C");
    const bool has_query = ed.graph.atom_queries.count(atom) != 0;
    // An atom that carries a query goes through set_atom_element even if its element number
    // already matches; a plain atom with the right element skips the call.
    if (ed.graph.atoms[size_t(atom)].elem != z || has_query) set_atom_element(ed, atom, z);
    set_atom_isotope(ed, atom, e.isotope);
    set_atom_label_show(ed, atom, e.show_label ? 1 : 0);
    if (e.status) set_status(app, e.status, 1.2);
  }
  // Stored only for element and query entries; the group branch returns before this point.
  cycle.last_key = key;
  cycle.last_atom = atom;
  cycle.last_index = index;
  return true;
}

void apply_color(AppState& app, uint32_t colour) {
  UndoStep step(app);
  std::vector<int32_t> atoms, bonds;
  selected_atoms_and_bonds(app, atoms, bonds);
  quorvane::Sheet* sheet = document_of(app).current_sheet();
  // These pointers lead into the sheet, so no object may be added or removed until the colours are
  // written. An arrow can be named both as an arrow and as an object, hence the duplicate test.
  std::vector<PlacedArrow*> arrows;
  if (sheet) {
    std::vector<int32_t> ids = selected_arrow_ids(app);
    for (int32_t id : selected_object_ids(app)) ids.push_back(id);  // a grouped arrow
    for (int32_t id : ids) {
      quorvane::SheetObject* o = sheet->object_by_id(id);
      if (PlacedArrow* arrow = o ? o->get_if<PlacedArrow>() : nullptr)
        if (std::find(arrows.begin(), arrows.end(), arrow) == arrows.end()) arrows.push_back(arrow);
    }
  }
  // One undo step for all of it: the later pushes join the first of this frame.
  if (!atoms.empty() || !bonds.empty()) set_color(editor_of(app), atoms, bonds, int32_t(colour));
  if (!arrows.empty()) {
    // The undo state has to be pushed before the first arrow changes, or undo would bring back the
    // new colour.
    push_undo(app);
    for (PlacedArrow* arrow : arrows) arrow->color = colour;
    ++sheet_change_counter_of(app);
  }
  // Shapes are coloured whatever else was found, but their count reaches the message only when
  // there are no atoms, bonds or arrows.
  const size_t n = size_t(color_selected_shapes(app, colour));
  if (atoms.empty() && bonds.empty() && arrows.empty() && n == 0) {
    set_status(app, "color: nothing selected \xE2\x80\x94 click a bond, atom or arrow first", 2.5);
    return;
  }
  std::string text;
  if (!atoms.empty() || !bonds.empty()) {
    std::string subject;
    if (!atoms.empty() && !bonds.empty())
      subject = std::to_string(atoms.size()) + " atoms, " + std::to_string(bonds.size()) + " bonds";
    else if (!bonds.empty())
      subject = bonds.size() == 1 ? "bond" : std::to_string(bonds.size()) + " bonds";
    else
      subject = atoms.size() == 1 ? "atom label (labels only \xE2\x80\x94 bare carbons show nothing)"
                                  : std::to_string(atoms.size()) + " atom labels";
    text = colour ? "colored " + subject : subject + " back to automatic (black)";
  } else if (!arrows.empty()) {
    text = colour ? "colored arrow" : "arrow back to automatic (black)";
  } else {
    text = colour ? "colored " + std::to_string(n) + (n == 1 ? " shape" : " shapes")
                  : std::string("shape back to automatic (black)");
  }
  set_status(app, text, 2.5);
}
