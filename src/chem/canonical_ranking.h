// Canonical atom ranking: a colour refinement over eight atom invariants,
// completed into a canonical order by an individualisation search whose leaves
// are compared by the whole labelled structure, stored stereo included. Also the
// symmetry-class tests that decide which stored stereo marks mean nothing.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/graph.h"

namespace quorvane {

using RankMap = std::map<int32_t, int>;
using RankIndex = std::unordered_map<int32_t, int32_t>;
using RankInvariants = std::vector<std::vector<int64_t>>;

// Ranks of the atoms of a prepared copy (aromaticity perceived, hydrogens
// folded, hydrogen counts normalised, meaningless parities dropped). Hydrogen
// atoms that the fold removes get no rank. The graph is not changed.
RankMap canonical_atom_ranks(const MoleculeGraph& graph);
// The same when the caller already holds sssr = sssr_rings(graph) (ring_inputs.h);
// an empty list makes the ranking perceive the rings itself.
RankMap canonical_atom_ranks(const MoleculeGraph& graph, const std::vector<std::vector<int32_t>>& sssr);

// Ranks a graph as it stands. The ranks are dense and all distinct: equal
// structures, whatever their atom ids, give the same structure when their atoms
// are ordered by rank (stored parities, double-bond marks, direction marks,
// wedges and stereo elements included).
RankMap rank_prepared_graph(const MoleculeGraph& graph);
// The same two as one value per atom slot, -1 for an atom without a rank. Of
// numberings that differ only by a symmetry of the structure these take the one
// in the current atom order, so that a graph in canonical order ranks in its own
// order (canonical_atom_ranks does too; rank_prepared_graph singles out the
// lowest id first).
std::vector<int> canonical_atom_rank_slots(const MoleculeGraph& graph,
                                           const std::vector<std::vector<int32_t>>& sssr);
std::vector<int> prepared_rank_slots(const MoleculeGraph& graph);
// canonical_atom_rank_slots in two steps: the ranking's copy of the graph with
// aromaticity perceived, then the ranks from that copy. A caller that ranks its
// own renumbered result again carries the copy over instead of perceiving anew.
MoleculeGraph aromatic_rank_copy(const MoleculeGraph& graph,
                                 const std::vector<std::vector<int32_t>>& sssr);
std::vector<int> rank_slots_from_aromatic_copy(const MoleculeGraph& graph, MoleculeGraph copy);
// The same; *structure_alone tells whether the ranks follow from the copy alone:
// the graph agrees with the copy wherever the ranking looks at it, and the search
// stayed exact (within its budget).
std::vector<int> rank_slots_from_aromatic_copy(const MoleculeGraph& graph, MoleculeGraph copy,
                                               bool* structure_alone);
// The same on a copy the caller keeps (its storage serves the next ranking): the
// copy is left prepared (hydrogens folded, counts normalised, parities that mean
// nothing dropped).
std::vector<int> rank_slots_from_aromatic_copy_in_place(const MoleculeGraph& graph,
                                                        MoleculeGraph& copy, bool* structure_alone);
// The same; *refined_apart tells whether the refinement alone gave every atom a
// class of its own (no search): those ranks follow from the copy's structure
// whatever its atom ids, so the graph renumbered by them ranks in its own order.
std::vector<int> rank_slots_from_aromatic_copy_in_place(const MoleculeGraph& graph,
                                                        MoleculeGraph& copy, bool* structure_alone,
                                                        bool* refined_apart);

// The eight ranking invariants of every live atom, in id order: atom_list gets
// the atoms, index each atom's position in it.
void collect_rank_invariants(const MoleculeGraph& graph, std::vector<int32_t>& atom_list,
                             RankIndex& index, RankInvariants& invariants);
// Folds hydrogen atoms; a double-bond mark whose first reference neighbour was a
// folded hydrogen changes sides.
void fold_hydrogens_keeping_double_bond_marks(MoleculeGraph& graph);
// Drops stated hydrogen counts that the valence model gives anyway.
void normalise_hydrogen_counts(MoleculeGraph& graph);

// Dense ranks from sorted invariant arrays (shorter prefix first).
std::vector<int> initial_ranks(const RankInvariants& invariants);
// Colour refinement by neighbour ranks and bond classes until no class splits.
std::vector<int> refine_ranks(const MoleculeGraph& graph, const std::vector<int32_t>& atom_list,
                              const RankIndex& index, const RankInvariants& invariants);
std::vector<int64_t> ranking_signature(const MoleculeGraph& graph,
                                       const std::vector<int32_t>& atom_list,
                                       const RankIndex& index, const std::vector<int>& ranks,
                                       const RankInvariants& invariants);
// Greedy tie-breaking: each pass singles out one atom of the lowest tied class
// (starting again from the base invariants) and keeps the smallest signature.
std::vector<int> break_rank_ties(const MoleculeGraph& graph, const std::vector<int32_t>& atom_list,
                                 const RankIndex& index, const RankInvariants& invariants);
// Splits tied classes by stored parities and cumulene configurations. ranks and
// invariants are updated in place when a pass helps; the final ranks are returned.
std::vector<int> refine_ranks_with_stereo(const MoleculeGraph& graph,
                                          const std::vector<int32_t>& atom_list,
                                          const RankIndex& index, std::vector<int>& ranks,
                                          RankInvariants& invariants, bool tie_breaking);
int count_tied_ranks(const std::vector<int>& ranks);

// Atoms whose stored parity cannot mean anything (two equivalent heavy
// neighbours), ascending, except ring centres that pair up as cis/trans
// partners; `pairs` receives those partner pairs (lower id first).
std::vector<int32_t> non_stereogenic_centres(
    const MoleculeGraph& graph, std::vector<std::pair<int32_t, int32_t>>* pairs = nullptr);
// Indices of cumulene and axis elements that cannot be stereogenic, ascending.
std::vector<int> non_stereogenic_elements(const MoleculeGraph& graph);
// Depth-first reachability from start to target without passing `blocked`.
bool reachable_avoiding(const MoleculeGraph& graph, int32_t start, int32_t target,
                        int32_t blocked);

}  // namespace quorvane
