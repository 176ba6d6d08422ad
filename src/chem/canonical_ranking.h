// Canonical atom ranking: a colour refinement over eight atom invariants,
// completed into a canonical order by an individualisation search whose leaves
// are compared by the whole labelled structure, stored stereo included
// (chem/canonical/ holds the steps). Also the symmetry-class tests that decide
// which stored stereo marks mean nothing.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/graph.h"

namespace quorvane {

using RankMap = std::map<int32_t, int>;

// Ranks of the atoms of a prepared copy (aromaticity perceived, hydrogens
// folded, hydrogen counts normalised, meaningless parities dropped). Hydrogen
// atoms that the fold removes get no rank. The ranks are dense and all
// distinct: equal structures, whatever their atom ids, give the same structure
// when their atoms are ordered by rank (stored parities, double-bond marks,
// direction marks, wedges and stereo elements included). Of numberings that
// differ only by a symmetry of the structure the one in the current atom order
// is taken, so that a graph in canonical order ranks in its own order. sssr,
// when not empty, is sssr_rings(graph) (ring_inputs.h), which the ranking
// would perceive otherwise. The graph is not changed.
RankMap canonical_atom_ranks(const MoleculeGraph& graph,
                             const std::vector<std::vector<int32_t>>& sssr = {});

// The ranking of a graph that is already prepared, as it stands, one value per
// atom slot (-1 for an atom without a rank).
std::vector<int> prepared_rank_slots(const MoleculeGraph& graph);

// canonical_atom_ranks in two steps, per atom slot: the ranking's copy of the
// graph with aromaticity perceived, then the ranks from that copy. A caller that
// ranks its own renumbered result again carries the copy over instead of
// perceiving anew. The copy is left prepared, its storage serving the caller's
// next ranking. *structure_alone (when given) tells whether the ranks follow
// from the copy alone: the graph agrees with the copy wherever the ranking looks
// at it, and the search stayed exact (within its budget). *refined_apart (when
// given) tells whether the refinement alone gave every atom a class of its own
// (no search): those ranks follow from the copy's structure whatever its atom
// ids, so the graph renumbered by them ranks in its own order.
MoleculeGraph aromatic_rank_copy(const MoleculeGraph& graph,
                                 const std::vector<std::vector<int32_t>>& sssr);
std::vector<int> rank_slots_from_aromatic_copy(const MoleculeGraph& graph, MoleculeGraph& copy,
                                               bool* structure_alone = nullptr,
                                               bool* refined_apart = nullptr);

// Folds hydrogen atoms; a double-bond mark whose first reference neighbour was a
// folded hydrogen changes sides.
void fold_hydrogens_keeping_double_bond_marks(MoleculeGraph& graph);
// Drops stated hydrogen counts that the valence model gives anyway.
void normalise_hydrogen_counts(MoleculeGraph& graph);

// Atoms whose stored parity cannot mean anything (two equivalent heavy
// neighbours), ascending, except ring centres that pair up as cis/trans
// partners; `pairs` receives those partner pairs (lower id first).
std::vector<int32_t> non_stereogenic_centres(
    const MoleculeGraph& graph, std::vector<std::pair<int32_t, int32_t>>* pairs = nullptr);
// Indices of cumulene and axis elements that cannot be stereogenic, ascending.
std::vector<int> non_stereogenic_elements(const MoleculeGraph& graph);

}  // namespace quorvane
