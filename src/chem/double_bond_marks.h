// Double-bond configuration marks: bond stereo 6 (the two reference
// neighbours cis) and 7 (trans), derived from SMILES direction marks or from
// coordinates, and 14/15 on the central bond of odd cumulenes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "chem/stereo_perception.h"
#include "core/graph.h"

namespace quorvane {

// Per bond slot, 1 for a double bond that can carry a configuration mark.
std::vector<uint8_t> ez_candidate_bonds(const MoleculeGraph& graph, const std::vector<int>& total_h,
                                        const std::vector<uint64_t>& classes,
                                        const AtomRings& rings);
// 1 cis, 2 trans of the reference neighbours, 0 when the marks do not define it.
int configuration_from_direction_marks(const MoleculeGraph& graph, int32_t bond);
// 6, 7 or 0 from 3D or 2D coordinates.
int perceive_double_bond_mark(const MoleculeGraph& graph, int32_t bond);
// The same with the graph's SSSR (sssr_rings) given: a caller asking for many
// bonds of one graph finds its rings once.
int perceive_double_bond_mark(const MoleculeGraph& graph, int32_t bond, const AtomRings& sssr);

enum class MarkSource { DirectionMarks, Drawing };
// The CIP labeller's bond descriptors (one byte per bond slot, 0 = none), which
// decide whether a mark on a non-candidate bond is kept. An empty one stands for
// the bond labels of assign_cip_labels.
using CipBondLabeller = std::function<std::vector<uint8_t>(const MoleculeGraph&)>;
// Marks double bonds the candidate test rejected and keeps them only where the
// CIP labeller gives the bond a descriptor; returns how many bonds keep a mark.
// sssr, when given, is the graph's SSSR (found here otherwise); only tests pass a
// labeller of their own.
int mark_remaining_double_bonds(MoleculeGraph& graph, const std::vector<int32_t>& bonds,
                                MarkSource source, const AtomRings* sssr = nullptr,
                                const CipBondLabeller& labeller = {});

// The chain of cumulated double bonds whose central bond this is (odd chains of
// three or more bonds only); empty otherwise.
std::vector<int32_t> cumulene_chain(const MoleculeGraph& graph, int32_t bond);
int cumulene_mark(const MoleculeGraph& graph, int32_t bond);
// The same mark from the direction marks at the chain's two terminals, read as
// across a double bond between them; 0 without a mark at both.
int cumulene_mark_from_direction_marks(const MoleculeGraph& graph, int32_t bond);
// Size of the smallest SSSR ring holding the bond; 2147483647 when none.
int smallest_ring_size_of_bond(const MoleculeGraph& graph, int32_t bond);
void clear_direction_marks_around(MoleculeGraph& graph, int32_t bond);
int resync_double_bond_marks(MoleculeGraph& graph);

// Configuration marks of double bonds from the SMILES direction marks, then the
// remaining marks checked against the CIP labeller.
void perceive_stereo(MoleculeGraph& graph);
// Marks from the drawing for unmarked double bonds that can carry one; returns
// how many bonds got a mark.
int perceive_double_bond_marks(MoleculeGraph& graph);
// False when perceive_double_bond_marks would change nothing: no unmarked plain
// double bond has a neighbour beyond each of its ends.
bool double_bond_marks_possible(const MoleculeGraph& graph);

// perceive_stereo, handing back the SSSR it perceived on the way
// (sssr_rings of the graph, which the stereo pass does not change), so that a
// caller going on to rank the same graph need not perceive it again. Without a
// direction mark the rings come in any order (sssr_in_any_order): enough for
// aromaticity perception, not for what reads the order of the list.
void perceive_stereo_keeping_rings(MoleculeGraph& graph, AtomRings& sssr);

}  // namespace quorvane
