/*
 * Holds the table of commands that need no window of their own, each an id with a label, an
 * optional enabling test and a function on the application state. The small predicates ahead of
 * the table are those tests, and they read the selection, the editor's graph and the active sheet
 * afresh at each call. Callers list the table or look up a row by id. Running by id takes another
 * path: it goes through a runner that must be installed beforehand, and without one it answers
 * with a failure.
 */
#include "workspace/headless_commands.h"

#include <cmath>

#include "edit/display_records.h"
#include "edit/group_contraction.h"
#include "edit/structure_cleanup.h"
#include "platform/process_state.h"
#include "workspace/state/app_records.h"
#include "workspace/commands/arrange_commands.h"
#include "workspace/commands/command_targets.h"
#include "workspace/files/crystal_commands.h"
#include "workspace/commands/delete_commands.h"
#include "workspace/state/document_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/editor_ids.h"
#include "workspace/state/file_command_states.h"
#include "workspace/sheets/placement.h"
#include "workspace/commands/reaction_commands.h"
#include "workspace/sheets/sheet_objects.h"
#include "workspace/state/status_line.h"
#include "workspace/commands/structure_commands.h"
#include "workspace/state/undo_history.h"
#include "workspace/state/view_state.h"

namespace {

// Puts the verb first and adds a plain "s" unless n is 1: "removed 1 highlight", "expanded 0
// groups". Nouns with an irregular plural do not fit.
std::string counted(int n, const char* noun, const char* verb) {
  return std::string(verb) + " " + std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// A command whose count or flag no caller of the row needs.
template <auto F>
void ignore_result(AppState& app) {
  (void)F(app);
}

bool has_atoms(AppState& app) { return editor_of(app).graph.live_atom_count > 0; }
// The 3D view rules out editing even when the editor holds atoms.
bool editable(AppState& app) { return has_atoms(app) && !view_of(app).view_3d; }
// A structure to edit or a selected arrow or object.
bool something(AppState& app) {
  // A selected arrow or object is enough by itself: the atom count and the 3D view matter only to
  // the first test. Ids above 0 mean a current arrow or object is set.
  const Selection& sel = selection_of(app);
  return editable(app) || sel.current_arrow > 0 || sel.current_object > 0 || !sel.arrows.empty() ||
         !sel.objects.empty();
}
// Select All: what `something` allows, or objects on the sheet to select (a sheet of
// texts and arrows alone, nothing selected yet).
bool selectable(AppState& app) {
  if (something(app)) return true;
  // Reached with nothing to edit and no arrow or object selected. In the 3D view that settles it,
  // so the sheet is not searched.
  if (view_of(app).view_3d) return false;
  if (const quorvane::Sheet* s = document_of(app).current_sheet())
    for (const quorvane::SheetObject& o : s->objects)
      if (o.id() != edited_fragment_id_of(app)) return true;
  return false;
}
// Slot 0 is a valid atom, so the current atom is tested with >= 0, unlike current arrows and
// objects, which are tested with > 0.
bool atoms_selected(AppState& app) { return !selection_of(app).atoms.empty() || selection_of(app).current_atom >= 0; }
// The context menu's structure target: the atoms its commands act on.
bool context_atoms(AppState& app) { return !command_atoms(app).empty(); }
bool anything(AppState& app) { return anything_selected(app); }
bool groups_selected(AppState& app) { return selection_has_groups(app); }
bool two_alignable(AppState& app) { return alignable_object_count(app) > 1; }
// Equal gaps need at least three objects: two have a single gap between them, and there is nothing
// to even out.
bool three_alignable(AppState& app) { return alignable_object_count(app) > 2; }
bool objects_selected(AppState& app) { return selected_object_count(app) > 0; }
template <int edge>
void align_edge(AppState& app) {
  // The edge is a template argument so that each value yields a separate function with the
  // signature the table's run field takes, with no captured state.
  cmd_align(app, edge);
}

bool has_depth(AppState& app) {
  const quorvane::MoleculeGraph& g = editor_of(app).graph;
  // Depth counts in either direction beyond 0.01, so z = -0.02 enables flattening and z = 0.005
  // does not. The finite test matters for an infinite z, which would otherwise pass the
  // comparison.
  for (int32_t a : g.atom_slots())
    if (std::isfinite(g.atoms[size_t(a)].z) && std::fabs(g.atoms[size_t(a)].z) > 0.01f) return true;
  return false;
}

bool marked_for_highlight(AppState& app) {
  // Atoms and bonds count, whether selected or merely current; selected arrows and sheet objects
  // do not, as a highlight belongs to the structure.
  const Selection& sel = selection_of(app);
  const bool marked = !sel.atoms.empty() || !sel.bonds.empty() || sel.current_atom >= 0 || sel.current_bond >= 0;
  return editable(app) && marked;
}

// Number arguments must match the callee's codes, which do not follow the menu order: cmd_arrange
// takes 0 front, 1 back, 2 forward, 3 backward. The align edges run left, horizontal centres,
// right, top, vertical centres, bottom from 0 to 5. For cmd_flip_selection the first flag picks
// the horizontal flip and the second keeps the stereo, making it a rotation. A row without an
// enabled test sets no condition here, and a row with label_of has no fixed label, since its text
// depends on the selection.
constexpr HeadlessCommand kCommands[] = {
    // --- sheets
    {.id = "file.add_sheet", .label = "Add Sheet", .run = add_sheet},
    {.id = "file.duplicate_sheet", .label = "Duplicate Sheet", .run = duplicate_sheet},
    {.id = "file.delete_sheet", .label = "Delete Sheet",
     .enabled = [](AppState& app) { return document_of(app).sheets.size() > 1; }, .run = delete_sheet},
    {.id = "file.next_sheet", .label = "Next Sheet",
     .enabled = [](AppState& app) { return document_of(app).active_sheet + 1 < int(document_of(app).sheets.size()); },
     .run = [](AppState& app) { switch_sheet(app, document_of(app).active_sheet + 1); }},
    {.id = "file.previous_sheet", .label = "Previous Sheet",
     .enabled = [](AppState& app) { return document_of(app).active_sheet > 0; },
     .run = [](AppState& app) { switch_sheet(app, document_of(app).active_sheet - 1); }},

    // --- history, selection and arrangement
    {.id = "edit.undo", .label = "Undo", .run = undo},
    {.id = "edit.redo", .label = "Redo", .run = redo},
    {.id = "edit.select_all", .label = "Select All", .enabled = selectable, .run = select_all},
    {.id = "edit.align.left", .label = "Left edges", .enabled = two_alignable, .run = align_edge<0>},
    {.id = "edit.align.horizontal_centres", .label = "Horizontal centres", .enabled = two_alignable,
     .run = align_edge<1>},
    {.id = "edit.align.right", .label = "Right edges", .enabled = two_alignable, .run = align_edge<2>},
    {.id = "edit.align.top", .label = "Top edges", .enabled = two_alignable, .run = align_edge<3>},
    {.id = "edit.align.vertical_centres", .label = "Vertical centres", .enabled = two_alignable,
     .run = align_edge<4>},
    {.id = "edit.align.bottom", .label = "Bottom edges", .enabled = two_alignable, .run = align_edge<5>},
    {.id = "edit.distribute.horizontal", .label = "Horizontally (equal gaps)", .enabled = three_alignable,
     .run = [](AppState& app) { cmd_distribute(app, 0); }},
    {.id = "edit.distribute.vertical", .label = "Vertically (equal gaps)", .enabled = three_alignable,
     .run = [](AppState& app) { cmd_distribute(app, 1); }},
    {.id = "edit.bring_to_front", .label = "Bring to Front", .enabled = objects_selected,
     .run = [](AppState& app) { cmd_arrange(app, 0); }},
    {.id = "edit.bring_forward", .label = "Bring Forward", .enabled = objects_selected,
     .run = [](AppState& app) { cmd_arrange(app, 2); }},
    {.id = "edit.send_backward", .label = "Send Backward", .enabled = objects_selected,
     .run = [](AppState& app) { cmd_arrange(app, 3); }},
    {.id = "edit.send_to_back", .label = "Send to Back", .enabled = objects_selected,
     .run = [](AppState& app) { cmd_arrange(app, 1); }},
    {.id = "edit.bond_in_front", .label = "Bring Bond in Front",
     .run = [](AppState& app) { cmd_reorder_crossing_bond(app, true, nullptr); }},
    {.id = "edit.bond_behind", .label = "Send Bond Behind",
     .run = [](AppState& app) { cmd_reorder_crossing_bond(app, false, nullptr); }},
    {.id = "edit.flip_horizontal", .label = "Flip Horizontal", .enabled = something,
     .run = [](AppState& app) { cmd_flip_selection(app, true, false); }},
    {.id = "edit.flip_vertical", .label = "Flip Vertical", .enabled = something,
     .run = [](AppState& app) { cmd_flip_selection(app, false, false); }},
    {.id = "edit.rotate_vertical_axis", .label = "Rotate 180 about Vertical Axis (keep stereo)",
     .enabled = something, .run = [](AppState& app) { cmd_flip_selection(app, true, true); }},
    {.id = "edit.rotate_horizontal_axis", .label = "Rotate 180 about Horizontal Axis (keep stereo)",
     .enabled = something, .run = [](AppState& app) { cmd_flip_selection(app, false, true); }},
    {.id = "edit.group", .label = "Group", .enabled = anything, .run = ignore_result<cmd_group>},
    {.id = "edit.ungroup", .label = "Ungroup", .enabled = groups_selected, .run = ignore_result<cmd_ungroup>},
    {.id = "edit.highlight", .label = "Highlight Selection", .enabled = marked_for_highlight,
     .run = cmd_highlight_selection},
    {.id = "edit.remove_highlights", .label = "Remove All Highlights",
     .enabled = [](AppState& app) { return !editor_of(app).graph.highlights.empty(); },
     .run = [](AppState& app) {
       // The count decides whether anything is said: at zero the status line keeps its present
       // text.
       const int n = quorvane::remove_all_highlights(editor_of(app));
       if (n > 0) set_status(app, counted(n, "highlight", "removed"), 2.5);
     }},

    // --- structures
    {.id = "structure.draw_crystal", .label = "Draw Crystal Molecules",
     .enabled = [](AppState& app) { return !crystal_of(app).blocks.empty(); }, .run = draw_crystal_molecules_command},
    {.id = "structure.clean_up", .label = "Clean Up Structure", .run = clean_up_structures},
    {.id = "structure.add_hydrogens", .run = cmd_add_explicit_hydrogens,
     .label_of = [](AppState& app) {
       // The label uses atoms_selected, so a current atom alone, without a selected set, already
       // gives the "(selection)" form.
       return std::string(atoms_selected(app) ? "Add Explicit Hydrogens (selection)" : "Add Explicit Hydrogens");
     }},
    {.id = "structure.remove_hydrogens", .run = cmd_remove_explicit_hydrogens,
     .label_of = [](AppState& app) {
       return std::string(atoms_selected(app) ? "Remove Explicit Hydrogens (selection)"
                                              : "Remove Explicit Hydrogens");
     }},
    {.id = "structure.contract_groups",
     .run = [](AppState& app) {
       // Only the selected atom set is passed on, in its stored order. A merely current atom has
       // no influence, and with nothing selected the list is empty, which the row's label presents
       // as the whole structure.
       const int n = quorvane::contract_known_groups(editor_of(app), selection_of(app).atoms.order);
       // Zero has its own wording here because this row has no enabled test, so it can run on a
       // structure without a known group.
       set_status(app, n > 0 ? counted(n, "group", "contracted") : "no known groups to contract", 2.5);
     },
     .label_of = [](AppState& app) {
       // Tests the same set that the run function passes on, not atoms_selected, so that the label
       // does not promise a restriction to a current atom.
       return std::string(selection_of(app).atoms.empty() ? "Contract Known Groups"
                                                      : "Contract Known Groups (selection)");
     }},
    {.id = "structure.expand_groups", .label = "Expand All Groups",
     .enabled = [](AppState& app) { return !editor_of(app).graph.contractions.empty(); },
     .run = [](AppState& app) {
       const int n = quorvane::expand_all_groups(editor_of(app));
       // The count is shown even when it is zero, unlike for the removal of highlights.
       set_status(app, counted(n, "group", "expanded"), 2.5);
     }},
    {.id = "structure.aromatize", .label = "Aromatize", .run = cmd_aromatize},
    {.id = "structure.dearomatize", .label = "Dearomatize (write Kekule orders)", .run = cmd_dearomatize},
    {.id = "structure.check", .label = "Check Structure...", .run = run_structure_check},
    {.id = "structure.stoichiometry", .label = "Analyze Stoichiometry", .run = cmd_analyze_stoichiometry},
    {.id = "structure.clean_up_reaction", .label = "Clean Up Reaction", .run = ignore_result<cmd_clean_up_reactions>},
    {.id = "structure.map_reaction", .label = "Map Reaction Atoms", .run = ignore_result<cmd_map_reaction>},
    {.id = "structure.clear_mapping", .label = "Clear Atom Mapping", .run = ignore_result<cmd_clear_atom_mapping>},
    {.id = "structure.mark_centres", .label = "Mark Reaction Centers", .run = ignore_result<cmd_mark_reaction_centres>},
    {.id = "structure.clear_centres", .label = "Clear Reaction Centers",
     .run = ignore_result<cmd_clear_reaction_centres>},
    {.id = "structure.flatten", .label = "Flatten (remove 3D depth)", .enabled = has_depth,
     .run = [](AppState& app) { quorvane::flatten_structure(editor_of(app)); }},

    // --- the canvas context menu of a structure
    {.id = "context.flip_horizontal", .label = "Flip Horizontal", .enabled = context_atoms,
     .run = [](AppState& app) { cmd_flip_selection(app, true, false); }},
    {.id = "context.flip_vertical", .label = "Flip Vertical", .enabled = context_atoms,
     .run = [](AppState& app) { cmd_flip_selection(app, false, false); }},
    {.id = "context.rotate_vertical_axis", .label = "Rotate 180 about Vertical Axis (keep stereo)",
     .enabled = context_atoms, .run = [](AppState& app) { cmd_flip_selection(app, true, true); }},
    {.id = "context.rotate_horizontal_axis", .label = "Rotate 180 about Horizontal Axis (keep stereo)",
     .enabled = context_atoms, .run = [](AppState& app) { cmd_flip_selection(app, false, true); }},
    {.id = "context.group", .label = "Group", .enabled = anything, .run = ignore_result<cmd_group>},
    {.id = "context.ungroup", .label = "Ungroup", .enabled = groups_selected, .run = ignore_result<cmd_ungroup>},
    {.id = "context.bond_in_front", .label = "Bring in Front",
     .run = [](AppState& app) { cmd_reorder_crossing_bond(app, true, nullptr); }},
    {.id = "context.bond_behind", .label = "Send Behind",
     .run = [](AppState& app) { cmd_reorder_crossing_bond(app, false, nullptr); }},
    {.id = "context.delete", .label = "Delete", .enabled = context_atoms, .run = cmd_delete_selection},
};

}  // namespace

// Replaces the old selection instead of adding to it. The three parts go into separate sets: the
// atoms of the edited structure, the arrows, and the remaining sheet objects.
void select_all(AppState& app) {
  Selection& sel = selection_of(app);
  sel.clear();
  for (int32_t a : editor_of(app).graph.atom_slots()) sel.atoms.insert(a);
  for (int id : arrow_object_ids(app)) sel.arrows.insert(id);
  // Arrows are skipped because they are already in their own set, and the edited structure because
  // its atoms stand for it; otherwise one item would be selected twice. With edited structure 4,
  // arrow 5 and text 6 on the sheet, arrows receives 5 and objects receives 6. Without an active
  // sheet this step adds nothing.
  if (const quorvane::Sheet* s = document_of(app).current_sheet())
    for (const quorvane::SheetObject& o : s->objects)
      if (o.kind() != quorvane::SheetObject::ARROW && o.id() != edited_fragment_id_of(app))
        sel.objects.insert(o.id());
}

// The view covers a constant table that lives as long as the program, so callers may keep it, and
// it lists the rows in the order written above.
std::span<const HeadlessCommand> headless_commands() { return kCommands; }

const HeadlessCommand* headless_command(std::string_view id) {
  // A linear search for an exact, case-sensitive match. Ids should be unique, since a second row
  // with the same id would never be found. An unknown id gives null, which the caller has to test.
  for (const HeadlessCommand& c : kCommands)
    if (id == c.id) return &c;
  return nullptr;
}

namespace {
CommandRunner installed_runner = nullptr;  // gui's run_command, set by app_start
// Registers a function that sets the pointer back to null, so that a runner installed earlier does
// not carry over once the process state is reset.
const quorvane::ProcessStateReset kNoRunner([] { installed_runner = nullptr; });
}

// A later call replaces the earlier runner, as only one is kept. Passing null removes it, after
// which run_command_by_id fails with its message.
void install_command_runner(CommandRunner runner) { installed_runner = runner; }

CommandResult run_command_by_id(AppState& app, std::string_view id) {
  // The table above is not tried as a substitute: even an id listed there fails while no runner is
  // installed, as in "no command table to run edit.undo". The message repeats the id so that the
  // caller can tell which request failed.
  if (!installed_runner) return {false, "no command table to run " + std::string(id)};
  // The runner's result is returned unchanged, so unknown ids and disabled commands are for the
  // runner to judge; no enabled test is made here.
  return installed_runner(app, id);
}
