// Canonical SMILES writing: the text identity of a structure.
//
// The same structure gives the same text whatever the order of its atom and bond
// ids. The text is in the dialect parse_smiles reads.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// Canonical SMILES; "" for an empty graph. Throws std::runtime_error when a graph
// with atoms would give an empty text.
std::string write_smiles(const MoleculeGraph& graph);

// The writer proper, on a graph that prepare_for_smiles made. With
// keep_stereo_groups false, centres alone in their stereo group lose their stereo
// first. When output_order is given, the atom ids in text order are appended to it.
// Around configured double bonds the direction marks are chosen afresh in
// canonical atom order, so that equal structures give equal marks.
std::string write_smiles_with_order(const MoleculeGraph& graph, bool keep_stereo_groups,
                                    std::vector<int32_t>* output_order);

// The copy both writers work on: aromaticity perceived, hydrogens folded, hydrogen
// counts the valence model gives dropped, direction marks around every configured
// double bond.
MoleculeGraph prepare_for_smiles(const MoleculeGraph& graph);

// The components written one by one, sorted bytewise and joined with ".".
std::string write_components(const std::vector<std::vector<int32_t>>& components,
                             const MoleculeGraph& graph, std::vector<int32_t>* output_order);

// One connected component, walked from its lowest-ranked atom; ranks per atom
// slot (-1 for none).
std::string write_component_canonical(const MoleculeGraph& graph,
                                      const std::vector<int32_t>& component,
                                      const std::vector<int>& ranks,
                                      std::vector<int32_t>* output_order);

// Centres alone in their stereo group lose their stereo.
void clear_single_member_group_stereo(MoleculeGraph& graph);

}  // namespace quorvane
