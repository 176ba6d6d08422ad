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

// Suffix locants the name leaves to be inferred.
bool is_unlocanted_chain_end_suffix(const PtNode* element);
void locant_terminal_suffix_pair(BuildState& state, PtNode* component);
void assign_cycleformer_locant(BuildState& state, PtNode* component);

// Implicit brackets.
std::vector<PtNode*> leading_locants(const PtNode* element);
bool all_single_locants(const std::vector<PtNode*>& locants);
void bracket_aminoacyl_chains(const std::vector<PtNode*>& groups, std::vector<PtNode*>& brackets);
void bracket_doubled_locant(PtNode* substituent, std::vector<PtNode*>& brackets);
void insert_implicit_bracket(BuildState& state, PtNode* substituent, std::vector<PtNode*>& brackets);
bool later_component_has_locant(BuildState& state, PtNode* start, const std::string& locant);
PtNode* joiner_run_start(PtNode* start, int count);
bool ends_at_additive_acceptor(BuildState& state, PtNode* previous, PtNode* next);
bool hydride_takes_all_prefixes(BuildState& state, PtNode* previous, PtNode* joiner, PtNode* next);
bool alkyl_chain_needs_no_bracket(BuildState& state, PtNode* joiner, PtNode* last_group, PtNode* previous);
bool is_two_component_ester_word(BuildState& state, PtNode* substituent, PtNode* previous);
bool is_substituent_bracket_or_root(const PtNode* element);
bool is_alkane_or_acid_stem(const PtNode* group);
bool is_alkyl_group(const PtNode* group);
bool is_plain_alkane_root(const PtNode* element);

// Locants and multipliers of components.
void assign_multiplicative_locants(PtNode* element);
void assign_locant_and_multiplier(BuildState& state, PtNode* element);
void multiply_word_level_substituent(BuildState& state, PtNode* word, int word_count);
bool locants_belong_to_word(BuildState& state, PtNode* element, const std::vector<PtNode*>& locants);
bool has_biochemical_linkage(const PtNode* element);

}  // namespace quorvane::naming
