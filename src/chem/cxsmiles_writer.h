// CXSMILES writing: canonical SMILES followed by the tail fields it cannot carry.
//
// Every index in the tail is a position in the written text (atoms) or the number
// the SMILES reader gives a bond when it reads that text back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// Canonical SMILES, then " |" fields "|" when there is anything to add.
std::string write_cxsmiles(const MoleculeGraph& graph);

// The four fields, each possibly empty; output_order is the text order of atoms.
std::string cxsmiles_atom_labels(const MoleculeGraph& graph,
                                 const std::vector<int32_t>& output_order);
std::string cxsmiles_stereo_groups(const MoleculeGraph& graph,
                                   const std::vector<int32_t>& output_order);
std::string cxsmiles_axis_wedges(const MoleculeGraph& graph, std::string_view smiles,
                                 const std::vector<int32_t>& output_order);
std::string cxsmiles_polymer_sgroups(const MoleculeGraph& graph,
                                     const std::vector<int32_t>& output_order);

}  // namespace quorvane
