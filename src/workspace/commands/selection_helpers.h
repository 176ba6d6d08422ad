// Small helpers of the canvas that the tools, the commands and the painters share:
// which atoms of the selection count, the atom a command acts on, label sizes in the capture frame and a few text and interval helpers.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/graph.h"
#include "core/graph_components.h"  // component_atoms
#include "workspace/commands/selection_queries.h"

struct AppState;
struct IdSet;

// The atoms of that list whose molecule is only partly selected, molecule by
// molecule (from its lowest live atom id) in the molecule's order.
std::vector<int> partly_selected_atoms(const AppState& app);
// The same list sorted without repeats; empty for fewer than two atoms.
std::vector<int> multi_selected_atoms(const AppState& app);
// The remembered context atom while live (when asked), else the only selected atom,
// else (nothing selected) the current atom, else -1.
int command_target_atom(const AppState& app, int remembered_atom, bool use_remembered);

// Keeps only the ids the predicate accepts, in their order.
template <class Pred>
void keep_if(IdSet& set, Pred pred);

namespace quorvane {

// The first R number of every live R-site atom, ascending and distinct.
std::vector<int> rgroup_numbers_in_use(const MoleculeGraph& graph);
// Largest x of the live atoms, contracted labels widened by 0.3 per character; -1e9 without atoms.
float right_edge(const MoleculeGraph& graph);
// "1" for "", a whole number plus one, a final letter a to y advanced by one, else "".
std::string next_row_label(const std::string& text);

}  // namespace quorvane

#include "workspace/state/selection.h"

template <class Pred>
void keep_if(IdSet& set, Pred pred) {
  std::vector<int32_t> old;
  old.swap(set.order);
  set.members.clear();
  for (int32_t id : old)
    if (pred(id)) set.insert(id);
}
