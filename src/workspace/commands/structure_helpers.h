// Small computations on the working structure and its sheet that the clipboard,
// the context menu, the painters and the commands share: copying atoms out with
// their display records, the valence at which a ligand atom counts as saturated,
// union-find roots, box unions, ring-colour records, the atoms a whole-selection
// transform acts on and the molecules the selection touches. None of them records
// an undo step except the colouring of shapes.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/formula.h"
#include "core/graph.h"
#include "core/union_find.h"
#include "depict/object_bounds.h"

struct AppState;

// One target of the arrangement commands: a sheet object (id above 0) or a
// molecule of the working structure (id -1, its atoms), with its box in mm.
struct ArrangeItem {
  int id = -1;
  std::vector<int> atoms;
  quorvane::ObjectBounds box;
};

// A new structure of the listed atoms of the working structure (collapsed groups
// copied whole) with their colours, label flags, label-show flags, look slots and
// display records.
quorvane::MoleculeGraph extract_atoms_subgraph(const AppState& app, const std::vector<int>& atoms);
// The formula of a group: the Hill formula of its atoms in the working structure
// and of the other placed structures of the active sheet in that group, then the
// formula of each text of the group the reagent lexicon reads, after a middle dot
// ("C6H6O\u00B72H2O"); false (and empty) for a group below 1 or one holding neither.
bool group_formula(const AppState& app, int group, quorvane::ElementCounts& counts, std::string& text);
// A text read as an optional leading count and a reagent name or formula; false
// when the lexicon does not give a structure.
bool reagent_formula(const std::string& text, int& count, quorvane::ElementCounts& counts, std::string& formula);
// The context menu's "Group: " line: the formula and its molar mass.
bool group_summary(const AppState& app, int group, std::string& formula, double& mass);
// A live atom of the working structure is an R-site with at least one R number.
bool has_rgroup_atoms(const AppState& app);
// After an edit: a "chemical warning" on the status line (2.5 s) for the first of
// the two atoms (either may be -1) that is past its valence, when live_warnings is on.
void warn_if_over_valence(AppState& app, int atom_a, int atom_b);
// The selected atoms; else the molecule of the current atom or bond; else all.
std::vector<int> transform_target_atoms(const AppState& app);
// One entry per molecule of the working structure that the selection touches,
// ordered by their smallest selected atom.
std::vector<ArrangeItem> selection_molecule_items(const AppState& app);
// Colours the selected graphic objects (selected_object_ids: the current object and
// whole groups with the set) with one undo step; the number changed.
int color_selected_shapes(AppState& app, uint32_t colour);

namespace quorvane {

// The first ring-colour record holding exactly the ring's atoms (in any order), -1 for none.
int find_ring_color_record(const std::vector<RingFill>& records, const std::vector<int32_t>& ring);
// The first live bond at a (hydrogen bonds included) whose other end is b; -1 for none.
int32_t any_bond_between(const MoleculeGraph& graph, int32_t a, int32_t b);

}  // namespace quorvane
