// Component processing: per word, every group gets its fragment and each suffix,
// prefix, locant, multiplier and bracket is settled onto what it applies to. These
// are the steps the per-word driver runs, exposed for their fixture tests.
#pragma once

#include <string>
#include <vector>

#include "naming/n2s/build_state.h"
#include "naming/n2s/parse_tree.h"

namespace quorvane::naming {

// Suffix fragments and the group-side instructions of suffix rules.
void build_suffix_fragments(BuildState& state, const std::vector<PtNode*>& suffixes, Frag& group_frag,
                            const std::string& group_type, const std::string& group_subtype);
void attach_suffix_prefixes(BuildState& state, const std::vector<PtNode*>& suffixes);
bool suffix_attachment_is_cyclic(Frag& group_frag, PtNode* suffix, int32_t atom);
void add_functional_atoms_to_hydroxy_groups(BuildState& state, Frag& frag, int32_t atom);
void charge_hydroxy_groups(Frag& frag, int32_t atom);
bool suffix_bonds_multiply_to_heteroatom(const PtNode* suffix, const std::string& group_type,
                                         const std::string& group_subtype);

// Suffix rules on the group, cycle-forming suffixes and the suffix merge.
void apply_suffix_rules(BuildState& state, PtNode* group, const std::vector<PtNode*>& suffixes);
int32_t suffix_attachment_atom(Frag& group_frag, PtNode* suffix, const std::string& type_key);
void apply_unlocanted_charge(BuildState& state, Frag& frag, int charge, int protons);
void merge_suffix_fragments(BuildState& state, Frag& group_frag, std::vector<Frag*>& pending);
void form_suffix_cycle(BuildState& state, Frag& suffix_frag, PtNode* suffix, Frag& group_frag,
                       const std::string& group_type);
void bond_dummy_atom_to_group(BuildState& state, Frag& suffix_frag, Frag& group_frag, int32_t group_atom,
                              int32_t dummy_atom);
int free_carbon_valency(const Frag& frag, int32_t atom);

// Suffix preparation and infixes.
void process_group_suffixes(BuildState& state, PtNode* group, std::vector<PtNode*>& suffixes);
void expand_polyacid_suffixes(BuildState& state, PtNode* group, std::vector<PtNode*>& suffixes, Frag* group_frag);
void assign_default_suffix_locants(PtNode* group);
void apply_hydroxy_conversions(const std::vector<PtNode*>& suffixes, Frag& group_frag, const std::string& group_type,
                               const std::string& group_subtype);
void apply_suffix_infixes(BuildState& state, const std::vector<PtNode*>& suffixes);

}  // namespace quorvane::naming
