// Functional replacement: prefixes and functional-class words that replace the
// oxygen atoms of an acid (thioacetic acid, peroxyacetic acid, amidosulfuric acid,
// acetic acid amide). Component processing calls the two entry points once per word.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "naming/n2s/base/build_state.h"
#include "naming/n2s/base/parse_tree.h"

namespace quorvane::naming {

// The oxygens that functional replacement may replace, each with its fragment.
using OxygenCandidates = std::vector<std::pair<Frag*, int32_t>>;
enum class BondKind { single, double_bond, triple };
// Terminal oxygens among candidates, kept with their fragments.
struct TerminalOxygenLists {
  OxygenCandidates hydroxy_like;
  OxygenCandidates oxo_like;
};

std::vector<int32_t> live_oxygens(const Frag& frag);
std::vector<int32_t> functional_oxygens(const Frag& frag);
std::vector<int32_t> bridging_oxygens(const Frag& frag);
OxygenCandidates functional_oxygens_of_suffixes(BuildState& state, const PtNode* group);
OxygenCandidates suffix_oxygens_for_replacement(BuildState& state, const PtNode* group);
int32_t nearest_numbered_atom(const Frag& frag, int32_t atom);
TerminalOxygenLists select_oxygens_for_bond_kind(BondKind kind, OxygenCandidates& candidates);

// Each returns how many oxygens it replaced; a used locant element is set to null.
// hydroxy_first: the chalcogen takes the acid's hydroxy before its oxo oxygen (an
// S-acid).
int replace_oxygens_by_chalcogen(BuildState& state, PtNode* acid_group, PtNode*& locant, int count,
                                 std::string smiles, bool hydroxy_first = false);
int replace_oxygens_by_prefix_fragment(BuildState& state, PtNode* acid_group, PtNode*& locant, int count,
                                       std::string smiles);
int insert_peroxy_oxygens(BuildState& state, PtNode* acid_group, PtNode*& locant, int count);

// Prefixes: true when the groups vector got shorter (the caller collects again).
bool apply_prefix_functional_replacement(BuildState& state, std::vector<PtNode*>& groups,
                                         std::vector<PtNode*>& substituents);
bool is_linking_chalcogen_prefix(BuildState& state, PtNode* group);
PtNode* preceding_group_element(PtNode* element);
bool group_has_leading_qualifier(const PtNode* group);
bool has_free_valency_for_prefix(const Frag& acid, int required, const PtNode* locant);

// Functional-class words that replace the acid's hydroxy oxygens.
void apply_acid_replacing_functional_group(BuildState& state, PtNode* word);
void replace_acid_oxygen_by_full_word(BuildState& state, PtNode* acid_component, PtNode* word);
void replace_acid_oxygens_by_functional_term(BuildState& state, PtNode* acid_component, PtNode* word);

}  // namespace quorvane::naming
