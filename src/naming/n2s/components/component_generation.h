// Component generation: the passes that rewrite one candidate parse tree into the
// normalised form that component processing reads. They work on the tree alone and
// reject lexically possible but chemically wrong readings by throwing.
#pragma once

#include <string>
#include <vector>

#include "naming/n2s/base/parse_tree.h"

namespace quorvane::naming {

// The whole stage on a "molecule" tree, its passes in their fixed order.
void component_generate(PtNode& root);

// Per component ("substituent" or "root" element).
void resolve_ambiguities(PtNode* component);
void process_locant_tokens(PtNode* component);
void convert_ortho_meta_para(PtNode* component);
void merge_alkane_stem_components(PtNode* component);
void apply_alkane_stem_modifiers(PtNode* component);
void process_heteroatom_chains(PtNode* component);
void expand_stereo_tokens(PtNode* component);
void place_lambda_convention_tokens(PtNode* component);
void split_indicated_hydrogen(PtNode* component);
void split_isotope_lists(PtNode* component);
void attach_infixes_to_suffix(PtNode* component);
void fold_suffix_prefixes(PtNode* component);
void build_semi_trivial_hydrocarbon_rings(PtNode* component);
void fix_suffix_irregularities(PtNode* component);

// Brackets.
void make_bracket_elements(const std::vector<PtNode*>& components, std::vector<PtNode*>& brackets);
PtNode* wrap_in_bracket(PtNode* open, PtNode* close);
void move_heteroatom_prefixes(PtNode* bracket);

// Per group (the group loop).
void convert_ring_bridge_prefix(PtNode* group);
void build_phane_skeleton_chain(PtNode* group);
void apply_spiro_descriptor(PtNode* group, PtNode* spiro);
void apply_von_baeyer_descriptor(PtNode* group, PtNode* before, PtNode* von_baeyer);
void cyclise_chain(PtNode* group, PtNode* cyclo);
void apply_special_group_rules(PtNode* group);

// Ring texts.
std::string ring_closure_label(int n);
std::vector<std::string> split_chain_atoms(const std::string& chain);
std::string von_baeyer_smiles(const std::string& chain, const std::string& descriptor, int rings);

struct SpiroSegment {
  int atoms = 0;
  bool superscripted = false;
  int superscript = 0;
};
std::vector<SpiroSegment> parse_spiro_descriptor(const std::string& text);

// Heteroatom helpers.
std::string element_of_heteroatom(const std::string& smiles);
int hantzsch_widman_priority(const std::string& element);
bool is_heavy_group14_element(const std::string& element);

// Locant texts.
std::string normalise_locant_text(std::string text);
std::vector<std::string> split_locant_list(const std::string& text);
bool is_added_hydrogen_text(const std::string& text);
bool is_rs_bracket_text(const std::string& text);
bool is_element_symbol(const std::string& text);
void merge_element_locant_after_multiplier(PtNode* locant);
bool parse_lambda_locant(const std::string& text, std::string& locant, std::string& bonding_number);
bool ortho_meta_para_means_two_locants(const PtNode* token);

// Stereo tokens.
void mark_racemic_optical_rotation(PtNode* rotation);
void expand_alpha_beta_stereo(PtNode* alpha_beta);

}  // namespace quorvane::naming
