// Grouping the words of one reading under word rules: runs that match a rule move
// under a "wordRule" element, single words are wrapped, adjacent substituent words
// are merged, the word "salt" is consumed; a few rules rewrite the tree first.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "naming/n2s/base/parse_tree.h"

namespace quorvane::naming {

struct WordRuleContext {
  PtNode* molecule = nullptr;
  bool allow_lone_substituent = false;
  bool allow_word_joining = true;
  int ratio_count = -1;
  std::vector<std::vector<PtNode*>> sections;
};

// Throws "Unable to assign wordRule to: " + value and the errors of the rules.
void assign_word_rules(PtNode& molecule, bool allow_lone_substituent, bool allow_word_joining,
                       const std::optional<std::vector<int>>& ratios, const std::vector<bool>& component_ends);
bool try_word_rules_at(WordRuleContext& context, std::vector<PtNode*>& section, size_t position);
void apply_single_word_rule(std::vector<PtNode*>& section, size_t position, PtNode* element,
                            const std::string& rule_name, const std::string& type);
void merge_adjacent_words(std::vector<PtNode*>& section, PtNode* first, PtNode* second);

// The special cases of some rules.
PtNode* functional_term_to_group_word(PtNode& word);
std::vector<PtNode*> elementary_atom_groups(const PtNode& element);
std::string elementary_atom_symbol(const PtNode& group);
std::string functional_group_symbol(const PtNode& word);
std::optional<double> electronegativity(std::string_view symbol);
bool is_covalent_pair(std::string_view a, std::string_view b);
bool is_halogen(std::string_view symbol);
bool count_or_oxidation_state_is(const PtNode& metal_group, const PtNode& functional_word, int k);
// The count before the functional word ("tetrachloride") or the metal's oxidation
// number ("(III)"); 0 when the name states neither.
int stated_count_or_oxidation_state(const PtNode& metal_group, const PtNode& functional_word);
// The stated one, else the element's first common oxidation state (0 if none).
int halide_oxidation_state(const PtNode& metal_group, const PtNode& functional_word);
bool is_d_or_f_block_metal(std::string_view symbol);
void set_oxide_group_smiles(PtNode& oxide_group, const PtNode& metal_group);

}  // namespace quorvane::naming
