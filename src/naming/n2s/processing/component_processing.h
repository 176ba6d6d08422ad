// Component processing: per word, every group gets its fragment and each suffix,
// prefix, locant, multiplier and bracket is settled onto what it applies to. These
// are the steps the per-word driver runs, exposed for their fixture tests.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "naming/n2s/base/build_state.h"
#include "naming/n2s/base/parse_tree.h"

namespace quorvane::naming {

// The resource attributes of a group's fragment (BuildState::build_group_fragment)
// and its add instructions.
void apply_functional_ids(PtNode* group, Frag* frag);
void add_greek_locants(PtNode* group, Frag* frag);
void apply_homology_labels(PtNode* group, Frag* frag);
std::vector<int32_t> carbon_neighbours_except(const MoleculeGraph& graph, int32_t atom, int32_t excluded);
int parse_atom_reference_type(const std::string& text);
bool locants_are_front_locants(const std::vector<std::string>& locants, const PtNode* group);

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

// Detachable prefixes, multiplied elements and nucleoside deoxy.
PtNode* first_group_child(const PtNode* element);
bool group_has_ring_atom(BuildState& state, const PtNode* group);
bool process_detachable_hydro(BuildState& state, PtNode* substituent);
bool process_detachable_subtractive_prefix(PtNode* substituent);
bool process_detachable_ring_bridge(BuildState& state, PtNode* substituent);
PtNode* find_subtractive_prefix_target(PtNode* substituent);
void expand_multiplied_elements(PtNode* component);
void apply_nucleoside_deoxy(BuildState& state, const std::vector<PtNode*>& groups);
// Locanted deoxy: the terminal atom of the element next to the locant's atom goes.
void apply_deoxy_at_locant(BuildState& state, Frag& frag, int element, const std::string& locant);

// Word-level processing.
void process_word_rules(BuildState& state, PtNode* root);
void split_divalent_functional_group_word(BuildState& state, PtNode* word_rule);
void detect_unspaced_ester(BuildState& state, PtNode* word_rule);
void split_ester_substituents(BuildState& state, PtNode* word_rule, const std::vector<PtNode*>& components);
bool looks_like_alkyl_ester(PtNode* group, PtNode* component, PtNode* acid_group, int leading_count);
bool is_monovalent_carbon_substituent(BuildState& state, const PtNode* component, int largest_multiplier);
bool first_component_overfills(BuildState& state, const std::vector<PtNode*>& leading, Frag* acid, int acid_multiplier);
bool substitution_needs_locants(const Frag* frag, const std::string* multiplier);
std::vector<int32_t> free_valence_sites(const Frag* frag);
int multiplier_value(const PtNode* component);
PtNode* last_group_of(const PtNode* component);
PtNode* last_group_in_bracket(const PtNode* bracket);
std::string subtree_text(const PtNode* element);

// Locants and their owners.
void assign_multiple_locants(BuildState& state, PtNode* final_component, PtNode* component);
bool resolve_unmultiplied_locants(BuildState& state, PtNode* locant, const std::vector<std::string>& texts,
                                  PtNode* final_component);
// Two element locants ("O2',O3'") before an ylidene: the acetal carbon of both.
bool is_ylidene_across_two_heteroatoms(const BuildState& state, const PtNode* group,
                                       const std::vector<std::string>& texts);
// Two locants before the phosphate word of a nucleotide ("guanosine 3',5'-phosphate"):
// one phosphate on both positions, the cyclic diester.
bool is_cyclic_phosphate_locant(const BuildState& state, const PtNode* locant, size_t count);
bool make_multiplicative_locant(PtNode* locant, const std::vector<std::string>& texts, PtNode* final_component);
void assign_heteroatom_and_item_locants(BuildState& state, PtNode* component);
void attach_single_locants(std::vector<PtNode*>& locants);
void assign_locants_before_group(BuildState& state, PtNode* component);
std::vector<PtNode*> locants_before_group(const PtNode* component);
std::vector<PtNode*> locant_targets(const PtNode* component, const PtNode* locant);
bool root_has_equivalent_atoms(BuildState& state, const PtNode* component);

// Conjunctive nomenclature and chain joiners.
void prepare_conjunctive_group(BuildState& state, PtNode* component);
void attach_conjunctive_groups(BuildState& state, PtNode* component);
void set_joiner_chain_in_atoms(BuildState& state, const std::vector<PtNode*>& groups);

// Hantzsch-Widman rings.
void process_hantzsch_widman_rings(BuildState& state, PtNode* component);
int hantzsch_widman_heteroatom_element(const std::string& value);

// Charge and oxidation-number specifiers, the lambda convention, element-symbol locants.
void apply_charge_and_oxidation_specifiers(BuildState& state, PtNode* group, Frag& frag);
void apply_lambda_convention(BuildState& state, PtNode* component);
void assign_element_locants(Frag& frag);

// Ring bridges.
// Throws when an unlocanted bridge prefix could span neighbouring atoms that differ.
void refuse_unlocanted_bridge_among_unlike_pairs(const Frag& target);
std::pair<int32_t, int32_t> form_bridge(BuildState& state, Frag& bridge, Frag& target, int32_t first_target_atom);
int numeric_locant_value(const Frag& frag, int32_t atom);
void process_ring_bridges(BuildState& state, PtNode* component);

// Ring components that combine several groups into one ring system: fused rings,
// phanes, ring assemblies and polycyclic spiro systems.
void process_fused_ring_components(BuildState& state, PtNode* component);
void process_phane_nomenclature(BuildState& state, PtNode* component);
void process_ring_assemblies(BuildState& state, PtNode* component);
void process_polycyclic_spiro(BuildState& state, PtNode* component);
// Ring assembly helpers: "1^2,2^3" as "2,3'"; each primed locant also as
// "copy^locant"; locant groups split at ":" and ";".
std::string expand_superscript_locants(const std::string& text);
void add_superscript_locants(Frag& frag);
std::vector<std::string> split_locant_groups(const std::string& text);
// Spiro helpers and the notations of polycyclic spiro systems.
std::vector<PtNode*> following_siblings_until(PtNode* element, std::string_view name);
void append_to_numeric_locants(Frag& frag, const std::string& text);
bool split_spiro_added_hydrogen(PtNode* element, std::string& locant, int primes, bool before);
void process_spiro_component_tokens(BuildState& state, const std::vector<PtNode*>& tokens);
void process_tokens_after_spiro_descriptor(BuildState& state, PtNode* descriptor);
void process_bracketed_spiro(BuildState& state, PtNode* descriptor);
void process_spiro_old_method(BuildState& state, const std::vector<PtNode*>& descriptors);
void process_identical_component_spiro(BuildState& state, PtNode* descriptor, int count);
void process_dispiroter(BuildState& state, PtNode* descriptor);
std::unique_ptr<PtNode> gather_ring_assembly_tokens(BuildState& state, PtNode* multiplier, size_t pairs,
                                                    size_t out_atoms);

// The driver: every word of the tree, the last first, then the word-level pass.
void component_process(BuildState& state, PtNode* root);
void process_word_components(BuildState& state, PtNode* word, int word_count);

// What structure building asks of a suffix: does its addgroup join the dummy atom
// to a heteroatom by a multiple bond.
inline bool suffix_adds_hetero_multiple_bond(const PtNode* suffix, const std::string& group_type,
                                             const std::string& group_subtype) {
  return suffix_bonds_multiply_to_heteroatom(suffix, group_type, group_subtype);
}

}  // namespace quorvane::naming
