/*
 * Runs whole-graph edits along one shared path: run_graph_command copies the working graph, lets a
 * transform change the copy and commits it only when the transform returns a positive count. The
 * hydrogen, aromaticity and stereo commands supply the transform and the status texts. The
 * structure check works on a copy that it then discards, while highlighting goes straight to the
 * editor through add_highlight.
 */
#include "workspace/commands/structure_commands.h"

#include <functional>
#include <string>

#include "chem/stereo_perception.h"
#include "edit/display_records.h"
#include "edit/structure_check.h"
#include "edit/structure_transforms.h"
#include "workspace/state/app_records.h"
#include "workspace/commands/command_targets.h"
#include "workspace/state/document_state.h"
#include "workspace/state/drawing_choices.h"
#include "workspace/state/editor_ids.h"
#include "workspace/state/editor_states.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"

using quorvane::MoleculeGraph;

namespace {

constexpr double kStatusSeconds = 2.5;

// Commits the transformed copy only when the transform reports a change.
bool run_graph_command(AppState& app, const std::function<int(MoleculeGraph&)>& transform,
                       const std::string& done_text, const std::string& nothing_text) {
  MoleculeGraph copy = editor_of(app).graph.copy_structure();
  const int n = transform(copy);
  // Zero and negative results are treated alike: the copy is dropped, with no undo step and no
  // change to the selection.
  if (n <= 0) {
    set_status(app, nothing_text, kStatusSeconds);
    return false;
  }
  // Comes before the graph is replaced, so that the undo step holds the state before the command.
  push_undo(app);
  // The bare copy has no 3D conformers; they still fit a graph whose atoms
  // stayed the same (aromaticity, Kekulé orders, stereo groups), so they stay.
  const MoleculeGraph& old = editor_of(app).graph;
  // Both tests are needed, as the slot count can stay equal while the live flag of a slot differs.
  // A transform that adds or removes atoms is committed without the old conformers.
  if (copy.atom_slot_count == old.atom_slot_count && copy.atom_live == old.atom_live) {
    copy.conformers = old.conformers;
    copy.active = old.active;
    copy.conformer_stamp = old.conformer_stamp;
    copy.fallback = old.fallback;
  }
  // old refers to this same graph, so the conformers have to be copied before this assignment
  // overwrites it.
  editor_of(app).graph = std::move(copy);
  const MoleculeGraph& g = editor_of(app).graph;
  Selection& sel = selection_of(app);
  // The transform may have removed selected atoms or bonds. The survivors are inserted in their
  // former order, and a current item that died becomes -1.
  IdSet atoms, bonds;
  for (int32_t a : sel.atoms)
    if (g.is_atom_live(a)) atoms.insert(a);
  for (int32_t b : sel.bonds)
    if (g.is_bond_live(b)) bonds.insert(b);
  sel.atoms = std::move(atoms);
  sel.bonds = std::move(bonds);
  if (sel.current_atom >= 0 && !g.is_atom_live(sel.current_atom)) sel.current_atom = -1;
  if (sel.current_bond >= 0 && !g.is_bond_live(sel.current_bond)) sel.current_bond = -1;
  ++sheet_change_counter_of(app);
  set_status(app, done_text + std::to_string(n), kStatusSeconds);
  return true;
}

// Marks status texts of commands limited to chosen atoms, as in "explicit hydrogens added
// (selection): 4".
std::string scope_suffix(const std::vector<int32_t>& scope) {
  return scope.empty() ? std::string() : std::string(" (selection)");
}

}  // namespace

void cmd_add_explicit_hydrogens(AppState& app) {
  const std::vector<int32_t> scope = selection_scope_atoms(app);
  const std::string suffix = scope_suffix(scope);
  run_graph_command(
      app, [&](MoleculeGraph& g) { return quorvane::add_explicit_hydrogens(g, scope, 1.0f); },
      "explicit hydrogens added" + suffix + ": ", "no implicit hydrogens to add" + suffix);
}

void cmd_remove_explicit_hydrogens(AppState& app) {
  const std::vector<int32_t> scope = selection_scope_atoms(app);
  const std::string suffix = scope_suffix(scope);
  run_graph_command(
      app, [&](MoleculeGraph& g) { return quorvane::remove_explicit_hydrogens(g, scope); },
      "explicit hydrogens removed" + suffix + ": ", "no explicit hydrogens to remove" + suffix);
}

void cmd_aromatize(AppState& app) {
  run_graph_command(app, [](MoleculeGraph& g) { return quorvane::aromatize(g); }, "bonds aromatized: ",
                    "nothing to aromatize - the drawing already matches perception");
}

void cmd_dearomatize(AppState& app) {
  run_graph_command(app, [](MoleculeGraph& g) { return quorvane::dearomatize(g); },
                    "bonds given Kekule orders: ", "nothing to dearomatize - no aromatic bonds");
}

void cmd_set_stereo_group(AppState& app, quorvane::StereoGroupType type, int number) {
  const std::vector<int32_t> scope = selection_scope_atoms(app);
  const std::string suffix = scope_suffix(scope);
  const uint8_t t = uint8_t(type);
  // Limits the number shown in the label to what uint16_t holds from 1 up: 0 is shown as 1 and
  // 70000 as 65535.
  const uint16_t shown = uint16_t(std::max(1, std::min(number, 65535)));
  std::string label = "absolute";
  if (t == 1) label = "racemic " + quorvane::stereo_group_label(quorvane::pack_stereo_group(1, shown));
  if (t == 2) label = "relative " + quorvane::stereo_group_label(quorvane::pack_stereo_group(2, shown));
  std::pair<int, int> counts{0, 0};
  const bool done = run_graph_command(
      app,
      [&](MoleculeGraph& g) {
        return quorvane::set_stereo_group_of_atoms(g, scope, t, number, &counts);
      },
      "centres marked " + label + suffix + ": ", "no stereocentre to mark" + suffix);
  // Leaves the "no stereocentre to mark" text on the status line.
  if (!done) return;
  std::string text;
  if (counts.first > 0) text = "centres marked " + label + ": " + std::to_string(counts.first);
  // Counts of 2 and 1 with the absolute label read "centres marked absolute: 2; 1 undefined centre
  // drawn as a wavy bond". This text replaces the single total that run_graph_command has just
  // shown.
  if (counts.second > 0) {
    if (!text.empty()) text += "; ";
    text += std::to_string(counts.second) + " undefined centre" + (counts.second == 1 ? "" : "s") +
            " drawn as a wavy bond";
  }
  set_status(app, text + suffix, kStatusSeconds);
}

void run_structure_check(AppState& app) {
  MoleculeGraph copy = editor_of(app).graph.copy_structure();
  // Perception runs on the copy and before the check, so the check sees the marks while the
  // drawing keeps its state and needs no undo step.
  quorvane::mark_stereocentres(copy);
  std::vector<StructureIssue> issues;
  for (const quorvane::StructureIssue& i : quorvane::check_structure(copy))
    issues.push_back({i.kind, i.atom, i.second_atom, i.message});
  // Replaces the previous issues even when none were found, and the dialog is requested in that
  // case too.
  structure_issues_of(app) = std::move(issues);
  show_check_structure_of(app) = true;
}

void cmd_highlight_selection(AppState& app) {
  std::vector<int32_t> atoms, bonds;
  selected_atoms_and_bonds(app, atoms, bonds);
  if (atoms.empty() && bonds.empty()) {
    set_status(app, "select atoms or bonds to highlight", kStatusSeconds);
    return;
  }
  const HighlightSettings& h = drawing_of(app).highlight_settings;
  // The success text appears only when add_highlight reports true; otherwise the status line is
  // left alone here.
  if (quorvane::add_highlight(editor_of(app), atoms, bonds, int32_t(h.colour), h.size, h.mark_factor,
                              h.in_front, 0, false))
    set_status(app, "highlighted", kStatusSeconds);
}
