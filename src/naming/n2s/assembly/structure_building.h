// Structure building over a decorated parse tree: word resolution, substitutive,
// additive and multiplicative bonding, unlocanted substitution, the charge special
// cases and oxidation numbers, the builders of the functional-class word rules,
// the unification of all fragments and its valence checks.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "naming/n2s/base/build_state.h"

namespace quorvane::naming {

// printf-style formatting into a text of whatever length the arguments need.
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- the checks of the unified structure ------------------------------------------------
// Every atom within the valence its element, charge or stated lambda number allows,
// hydrogen counts of charged and lambda atoms settled; throws the deferred refusal.
void check_valences(BuildState& state, Frag& result,
                    const std::unordered_map<const Frag*, std::vector<int32_t>>& positions);
// A metal bonded to a carbon of a cyclopentadiene ring ("dicyclopentadienylnickel"
// read as the sigma-bonded dienes) is refused.
void refuse_sigma_cyclopentadienyl_metal(const MoleculeGraph& graph);

// ---- scope and substitutive bonding ------------------------------------------------
PtNode* bracket_group(const PtNode* bracket);
// The group an element bonds through: a bracket's bracket_group, else the first
// "group" child.
PtNode* group_of_element(const PtNode* element);
std::vector<PtNode*> flatten_implicit_brackets(const PtNode* element);
bool is_numeric_locant(std::string_view locant);
// (unlocanted groups, locanted groups), each from the rightmost sibling leftwards.
std::pair<std::vector<PtNode*>, std::vector<PtNode*>> groups_in_substitution_scope(const PtNode* element);

// ---- unlocanted substitution ---------------------------------------------------------
std::vector<int32_t> candidate_atom_positions(const std::vector<std::pair<Frag*, int32_t>>& candidates);
// Throws when a parent named without locants (camphor) leaves the place unsaid.
void refuse_unplaceable_prefix(const Frag& parent, const std::vector<int32_t>& candidates, int count);
// The metals whose oxoacids form polyoxometalates: V, Cr, Nb, Mo, Ta, W.
inline constexpr int kPolyoxometalateElements[] = {23, 24, 41, 42, 73, 74};
// The oxoacid stem of a metal that forms polyoxometalates (kPolyoxometalateElements):
// its multiplied and prefixed names (heptamolybdate, phosphotungstic acid) mean
// cluster anions.
bool is_polyoxometalate_acid(const Frag& f);
bool is_polyoxometalate_element(int z);
// The N-H of a saturated ring amine (morpholine, piperidine) that an unlocanted
// acyl or link goes to, or -1.
int32_t ring_amine_nitrogen(const BuildState& state, const Frag& f);
// Whether atom a carries a double bond to an atom of one of the elements.
bool double_bonded_to(const Frag& f, int32_t a, std::initializer_list<int> elements);
// A carbon or sulfur with a double bond to O, S or N: the bonding atom of an acyl,
// thioacyl, imidoyl or sulfonyl group.
bool acyl_atom(const Frag& s, int32_t a);

// ---- additive and multiplicative bonding ------------------------------------------
void form_additive_bonds(BuildState& state, PtNode* element);
void form_locanted_bond_in_scope(BuildState& state, PtNode* element);
void form_additive_bond(BuildState& state, Frag* from, Frag* to);
void form_multiplied_additive_bonds(BuildState& state, PtNode* element, Frag* to);
void resolve_multiplied_element(BuildState& state, PtNode* element);
Frag* find_additive_partner(BuildState& state, PtNode* element);
bool can_be_multiplicative_unit(BuildState& state, PtNode* element);
std::string locant_without_bracket_primes(const PtNode* element, const std::string& locant);
void form_multiplicative_bonds(BuildState& state, WordGroups& groups, PtNode* element);
PtNode* multiplicative_group_of_bracket(BuildState& state, PtNode* bracket);
std::vector<int32_t> atoms_for_default_in_locant(BuildState& state, PtNode* group, int valency, int copy_index);
std::string chain_end_locant(const Frag& frag, int primes);
std::vector<PtNode*> following_siblings_named(const PtNode* element, std::initializer_list<std::string_view> names);
// The primes a copy's fragments took, on the descriptors of the copy: appended to a
// locant attribute, else kept as "locantPrimes" for the locants of the text
// ("(9Z)-" in the second copy of a multiplied acyl names its atom 9').
void add_primes_to_stereo_locants(PtNode* element, const std::string& primes);

// ---- charges and oxidation numbers -------------------------------------------------
void apply_charge_special_cases(BuildState& state, PtNode* root);
int fragments_total_charge(const std::vector<Frag*>& frags);
bool parse_common_oxidation_states(const std::string& text, std::vector<int>& states, int& max);
// Elements whose salts and halides, named with no oxidation number or count, are
// those of the lowest common state (manganese chloride is MnCl2, iodine chloride ICl).
bool lowest_state_is_meant(int z);
void refuse_multiplied_condensing_oxoanion(const PtNode* root);
void refuse_uncounted_salt_of_a_family_anion(const PtNode* root);
std::vector<Frag*> chargeable_elementary_atoms(BuildState& state, PtNode* root);
bool adjust_elementary_atom_charge(int net_charge, Frag* frag, bool common_states_only);
bool balance_charge_by_duplication(BuildState& state, const std::vector<PtNode*>& negative,
                                   const std::vector<PtNode*>& positive,
                                   const std::unordered_map<const PtNode*, int>& charges, int net_charge);
bool word_rule_can_be_duplicated(const PtNode* word_rule);
bool neutralize_acetylide(BuildState& state, const std::vector<PtNode*>& word_rules);
bool form_trihalide(BuildState& state, const std::vector<PtNode*>& word_rules);
void make_oxido_double_bonded(BuildState& state, Frag* oxido, int32_t oxygen, const BondedPartner& partner);

// ---- functional atoms and the word-rule builders -------------------------------------
std::pair<Frag*, int32_t> take_functional_atom_by_locant(BuildState& state, const std::string& locant,
                                                         WordGroups& acid);
bool functional_atom_matches_locant(const std::string& locant, BuildState& state, Frag* frag, int32_t atom);
bool functional_atom_near_locant(BuildState& state, Frag* frag, int32_t atom, const std::string& locant);

void build_ester(BuildState& state, const std::vector<PtNode*>& words);
void build_functional_class_ester(BuildState& state, const std::vector<PtNode*>& words);
void build_alcohol_ester(BuildState& state, const std::vector<PtNode*>& words);
bool word_can_esterify_alcohol(const PtNode* word, const WordGroups& acid, const std::string& group_text);
// The acid words an alcohol ester tests: trifluoroacetate anywhere in the word, and
// the whole group text of a polybasic acid (phosphate, sulfate, carbonate ...).
bool mentions_trifluoroacetate(const std::string& text);
bool is_polybasic_ester_acid_word(const std::string& text);
void split_alcohol_ester_words(const std::vector<PtNode*>& words);
std::vector<int32_t> hydroxy_oxygens(const Frag& frag);
void build_glycol(BuildState& state, const std::vector<PtNode*>& words);
void build_glycol_ether(BuildState& state, const std::vector<PtNode*>& words);
void build_divalent_functional_group(BuildState& state, std::vector<PtNode*> words, PtNode* rule);
void build_acetal(BuildState& state, const std::vector<PtNode*>& words);
std::vector<int32_t> carbonyl_oxygens(const Frag& frag);
std::vector<int32_t> replace_carbonyl_oxygen(Frag* frag, int32_t oxygen, const std::vector<std::string>& chalcogens);
void apply_acetal_replacement_prefixes(PtNode* functional_class, std::vector<std::string>& chalcogens);
void attach_acetal_substituents(BuildState& state, Frag* acetal, const std::vector<int32_t>& atoms, WordGroups& subs,
                                bool hemi);
void build_carbonyl_derivative(BuildState& state, const std::vector<PtNode*>& words);
// The one functional group of a word built into `list`, with the copies a multiplier
// before it asks for (the multiplier leaves the tree); the multiplier, -1 for none.
int read_functional_group_word(BuildState& state, PtNode* word, std::vector<Frag*>& list);
void build_acid_halide(BuildState& state, const std::vector<PtNode*>& words);
void build_addition_compound(BuildState& state, const std::vector<PtNode*>& words);
void build_hydrate_or_hydrohalide(BuildState& state, const std::vector<PtNode*>& words);
// The compound of a hemihydrate or sesquihydrate, all its words, taken twice once
// the charges are balanced: the water counts per two formula units.
void double_fractional_hydrate_compound(BuildState& state, PtNode* root);
void build_base_salt(BuildState& state, const std::vector<PtNode*>& words);
void build_dialkyl_phosphite(BuildState& state, const std::vector<PtNode*>& words);
void build_dialkyl_phosphate(BuildState& state, const std::vector<PtNode*>& words);
void refuse_lone_partial_ester(BuildState& state, const std::vector<PtNode*>& words);
void complete_tetrahydride_anion(BuildState& state, PtNode* first_word, Frag* central, int32_t central_atom,
                                 std::vector<Frag*>& groups);
void build_anhydride(BuildState& state, const std::vector<PtNode*>& words);
void form_anhydride_linkage(BuildState& state, const std::string& smiles, Frag* a1, int32_t o1, Frag* a2, int32_t o2);
void build_cyclic_peptide(BuildState& state, const std::vector<PtNode*>& words);
void build_polymer(BuildState& state, const std::vector<PtNode*>& words);
void add_polymer_end_atom(Frag* frag, int32_t atom, int order, int label);
void build_monovalent_functional_group(BuildState& state, const std::vector<PtNode*>& words);
void build_oxide(BuildState& state, const std::vector<PtNode*>& words);
void add_oxide_to_atom(BuildState& state, Frag* target, int32_t atom, Frag* oxide, int32_t oxide_atom);

}  // namespace quorvane::naming
