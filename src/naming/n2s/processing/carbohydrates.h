// Component processing of sugars and of the linkages between residues: chain ends,
// ring closure and the anomeric carbon, D/L and configurational prefixes, alpha and
// beta on the anomeric centre, and biochemical linkage descriptors such as (1->4).
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "naming/n2s/base/build_state.h"
#include "naming/n2s/base/parse_tree.h"

namespace quorvane::naming {

// Chains, suffixes and ring closure of the sugar stems of a substituent or root.
void process_carbohydrates(BuildState& state, PtNode* element);
bool carbohydrate_implies_ring(const PtNode* group);
void oxidise_carbohydrate_chain_ends(BuildState& state, PtNode* suffix, Frag& frag, int32_t anomeric,
                                     const std::string& value);
// Returns the anomeric atom after the change.
int32_t apply_ulose_suffix(Frag& frag, PtNode* group, PtNode* suffix, int32_t anomeric);

// D/L descriptors before trivial stems and configurational prefixes before
// systematic ones.
void apply_carbohydrate_dl_prefixes(BuildState& state, PtNode* element);
void apply_configurational_prefixes(BuildState& state, PtNode* element);
// The prefixes the early pass could not place, applied to the unified structure;
// every atom set leaves `free_centres`.
void apply_configurational_prefixes_late(BuildState& state, PtNode* element, MoleculeGraph& graph,
                                         const std::unordered_map<const Frag*, std::vector<int32_t>>& positions,
                                         std::set<int32_t>& free_centres);
// "r", "l" or "?" per stereocentre.
std::vector<std::string> configurational_prefix_tokens(const std::string& prefix, const std::string& dl);

// Alpha and beta on the anomeric carbon of a cyclic sugar.
void apply_anomeric_stereo(BuildState& state, PtNode* element);
// The highest-numbered stereocentre, -1 for none.
int32_t reference_stereocentre(const Frag& frag);
std::array<int32_t, 4> reference_atom_order(const Frag& frag, int32_t centre);
// The stored order in four slots and the parity, +1 for chirality 1, else -1.
std::pair<std::array<int32_t, 4>, int> stored_reference_parity(const MoleculeGraph& graph, int32_t centre);
std::array<int32_t, 4> anomeric_atom_order(const Frag& frag, int32_t anomeric);

// Biochemical linkages between residues.
void process_biochemical_linkages(BuildState& state, const std::vector<PtNode*>& substituents,
                                  std::vector<PtNode*>& brackets);
void prepare_linkage_source(BuildState& state, PtNode* substituent, const std::string& descriptor);
std::string linkage_target_position(const std::string& descriptor);

}  // namespace quorvane::naming
