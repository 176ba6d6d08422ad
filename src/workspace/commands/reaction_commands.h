// The reaction commands on the active sheet: Analyze Stoichiometry, Clean Up
// Reaction, Map Reaction Atoms and Mark Reaction Centers with their Clear
// siblings, and the small operations that mapping by hand uses. Each takes one
// undo step when (and only when) it changes something and reports on the status
// line; a failure of reaction perception is reported as "ERROR: ".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reaction/atom_mapping.h"
#include "reaction/reaction_perception.h"

struct AppState;

// The working structure standing in for the placed structure it was loaded from.
quorvane::EditedStructure edited_structure(const AppState& app);
// The reactions of the active sheet; false (with "ERROR: " on the status line)
// when perception fails.
bool perceive_active_sheet(AppState& app, std::vector<quorvane::PlacedArrow>& arrows,
                           std::vector<quorvane::PerceivedReaction>& reactions);

void cmd_analyze_stoichiometry(AppState& app);
// The ids of the active sheet's stoichiometry tables that Analyze Stoichiometry
// would change: a table whose scheme now has other species (another formula, a
// row more or less) or no longer exists. Found again only when the document or
// the working structure changed.
const std::vector<int32_t>& stale_stoich_tables(AppState& app);
int cmd_clean_up_reactions(AppState& app);
int cmd_map_reaction(AppState& app);
int cmd_mark_reaction_centres(AppState& app);
int cmd_clear_atom_mapping(AppState& app);
int cmd_clear_reaction_centres(AppState& app);

// The working graph for the edited structure, else the placed structure's own graph; null when none.
quorvane::MoleculeGraph* structure_graph_by_id(AppState& app, int32_t id);
// The graphs of the active sheet's structures (the working one for the edited structure).
std::vector<quorvane::MoleculeGraph*> active_sheet_graphs(AppState& app);
// Smallest positive map number no live atom of the active sheet's structures carries.
int next_free_map_number(AppState& app);
// One undo step; a number above 0 is taken from the other atoms of the atom's molecule.
bool set_atom_map_number(AppState& app, quorvane::MoleculeGraph& graph, int atom, int number);

struct ReactionAtomView {
  std::vector<quorvane::ReactionAtomRef> reactant_atoms, product_atoms;
  quorvane::AtomPairs mapped_pairs;  // atoms already sharing a positive map number
};
std::vector<ReactionAtomView> reaction_atom_views(AppState& app, const std::vector<quorvane::PerceivedReaction>& r);
// Clears the marks around the view's atoms and ORs in the bond changes; their count.
int apply_reaction_centres(const ReactionAtomView& view, const quorvane::AtomPairs& pairs);
