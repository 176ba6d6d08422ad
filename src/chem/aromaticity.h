// Aromaticity perception: Kekulise what is marked aromatic, forget the marks,
// classify ring atoms by the pi electrons they can give, and mark the single
// rings and fused groups of up to six rings that pass the 4n + 2 rule.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "chem/ring_cache.h"
#include "chem/sssr.h"

namespace quorvane {

// Rewrites the graph: aromatic ring bonds get the aromatic flag and bond type 3,
// their atoms the aromatic flag, every other bond an explicit single or double
// order. An empty ring list makes it compute find_sssr itself (whose error then
// passes through with the graph unchanged). A caller that holds
// rdkit_arom::kekule_assign(graph) for the graph as it stands passes that form,
// which is taken instead of matching again.
void perceive_aromaticity(MoleculeGraph& graph, const RingSet& rings,
                          const std::map<int32_t, int>* kekule_form = nullptr);
// The same with the rings of a ring record (perceived when stale), an empty list
// included. The record keeps the rings of the graph as it was before.
void perceive_aromaticity(MoleculeGraph& graph, RingCache& cache);
// The same, noting the state it leaves for aromaticity_current: the editor's
// perception after an edit, which the canonical renumbering follows.
void perceive_aromaticity_noted(MoleculeGraph& graph, RingCache& cache);
// Whether the graph is, in every field perception reads or writes, what the last
// noted perception on this thread left: perceiving it again gives the flags it
// carries, so a copy to be perceived can take them as they are. False where an
// aromatic atom is charged or bonded to a metal, where that does not hold.
bool aromaticity_current(const MoleculeGraph& graph);

// Aromaticity perceptions (any of the forms above) so far on the calling thread:
// tests count the perceptions of a path with it, as sssr_perception_count counts
// its ring searches.
uint64_t aromaticity_perception_count();

// Per-atom helpers; incident bonds never include hydrogen bonds. ring_bond holds
// one flag per bond slot.
double bond_valence_total(const MoleculeGraph& graph, int32_t atom);
bool has_ring_multiple_bond(const MoleculeGraph& graph, int32_t atom,
                            const std::vector<char>& ring_bond);
// Far end of the first non-ring bond of weight 2 or more; -1 when none.
int32_t exocyclic_multiple_partner(const MoleculeGraph& graph, int32_t atom,
                                   const std::vector<char>& ring_bond);
bool has_multiple_bond(const MoleculeGraph& graph, int32_t atom);
int expected_valence(const MoleculeGraph& graph, int32_t atom, int hydrogens);

// Pauling electronegativity of the elements the perception compares; 0 otherwise.
double pauling_electronegativity(int atomic_number);

}  // namespace quorvane
