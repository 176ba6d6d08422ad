// The build data model of name to structure: fragments under construction (Frag)
// with their open valences, bonds queued between fragments, stereo parities that
// wait for unification, and the BuildState that owns every fragment of one parse
// tree. Component processing and structure building read and edit these records.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/graph.h"
#include "naming/n2s/base/parse_tree.h"

namespace quorvane::naming {

// One open valence of a fragment.
struct OutAtom {
  int32_t atom = -1;
  int32_t valency = 1;
  bool set_explicitly = false;  // false: the builder may move it to another atom
  std::string locant;
};

struct Frag;

// A bond between atoms of two fragments, made when they are merged or unified.
struct InterFragmentBond {
  Frag* frag_a = nullptr;
  int32_t atom_a = -1;
  Frag* frag_b = nullptr;
  int32_t atom_b = -1;
  int32_t order = 1;

  bool ends_at(const Frag* f, int32_t atom) const {
    return (frag_a == f && atom_a == atom) || (frag_b == f && atom_b == atom);
  }
};

// A parity waiting for unification: -2 in refs stands for a neighbour not placed
// yet, -1 for the implicit hydrogen (or the second unplaced neighbour).
struct PendingParity {
  int32_t centre = -1;
  std::array<int32_t, 4> refs{};
  uint8_t parity = 0;
};

// A bonded partner of an atom: inside its fragment (queue index -1) or through a
// queued inter-fragment bond.
struct BondedPartner {
  Frag* frag = nullptr;
  int32_t atom = -1;
  int32_t order = 1;
  int32_t queue_index = -1;
};

// An atom reference of the add instructions: type 0 "ID", 1 "DEFAULTID", 2 "LOCANT",
// 3 "DEFAULTLOCANT".
struct AtomReference {
  int type = 0;
  std::string value;
};

struct Frag {
  MoleculeGraph graph;
  std::vector<int32_t> atoms;  // fragment order: the order of its SMILES
  std::vector<std::vector<std::string>> locants;
  std::vector<uint8_t> in_ring;
  std::vector<uint8_t> may_carry_hydrogen;
  std::vector<uint8_t> spare_valency;
  std::vector<int8_t> proton_adjustment;
  std::vector<int32_t> aromatic_hydrogen_atoms;
  std::vector<PendingParity> pending_parities;
  std::vector<int32_t> suffix_atoms;
  std::set<int32_t> suffix_atom_set;
  std::set<int32_t> reserved_atoms;
  std::map<int32_t, int32_t> oxidation_numbers;
  std::map<int32_t, int32_t> explicit_valencies;
  std::vector<OutAtom> out_atoms;
  std::map<int32_t, int32_t> prepaid_bond_orders;
  std::vector<int32_t> functional_atoms;
  int32_t default_in_atom = -1;
  bool hydrogen_named = false;  // the name placed hydro, indicated or added hydrogen
  bool indicated_hydrogen_named = false;  // a locanted indicated hydrogen among them
  bool hydro_prefixes_named = false;  // hydro prefixes among them
  bool added_hydrogen_named = false;  // added hydrogen after a suffix ("-4(1H)-one") among them
  bool indicated_hydrogen_unneeded = false;  // ... on a parent that pairs fully without it
  bool fused_parent_needs_hydrogen = false;  // a fusion name's mancude system needs indicated hydrogen
  std::map<int32_t, std::string> homology_labels;
  PtNode* token = nullptr;

  Frag() = default;
  Frag(const Frag&) = delete;
  Frag& operator=(const Frag&) = delete;
  Frag(Frag&&) = default;
  Frag& operator=(Frag&&) = default;

  // Per-atom reads with the defaults for atoms beyond the arrays.
  bool spare(int32_t atom) const { return at_or(spare_valency, atom, uint8_t(0)) != 0; }
  bool ring_atom(int32_t atom) const { return at_or(in_ring, atom, uint8_t(0)) != 0; }
  bool carries_hydrogen(int32_t atom) const { return at_or(may_carry_hydrogen, atom, uint8_t(1)) != 0; }
  int proton(int32_t atom) const { return at_or(proton_adjustment, atom, int8_t(0)); }
  void set_spare(int32_t atom, bool on);
  void add_proton(int32_t atom, int delta);
  const AtomRecord& atom_rec(int32_t atom) const { return graph.atoms[size_t(atom)]; }
  AtomRecord& atom_rec(int32_t atom) { return graph.atoms[size_t(atom)]; }
  int element(int32_t atom) const { return graph.atoms[size_t(atom)].elem; }
  int charge(int32_t atom) const { return graph.atoms[size_t(atom)].charge; }
  int placed_out_valency(int32_t atom) const { return explicit_out_valency(atom); }
  bool has_out_atom_at(int32_t atom) const { return out_atom_index(atom) >= 0; }
  // default_in_atom when set, else the first atom (-1 for none).
  int32_t default_atom() const { return default_in_atom >= 0 ? default_in_atom : first_atom_id(); }

  // Atoms and locants.
  int atom_count() const;
  int32_t first_atom_id() const;
  std::vector<int32_t> live_atom_list() const;
  int32_t atom_id_at(int offset) const;  // 1-based offset into atoms
  std::vector<std::string>& locants_at(int32_t atom);
  std::string first_locant_at(int32_t atom) const;
  bool atom_has_locant(int32_t atom, const std::string& locant) const;
  void add_locant(int32_t atom, const std::string& locant);
  void remove_locant(int32_t atom, const std::string& locant);
  void clear_locants_at(int32_t atom);
  int32_t bond_id_between(int32_t a, int32_t b) const;
  BondRecord* bond_between(int32_t a, int32_t b);

  // Open valences and functional atoms.
  int add_out_atom(int32_t atom, int valency, bool set_explicitly);
  int out_atom_index(int32_t atom) const;
  void remove_out_atom_at(int index);
  void remove_out_atoms_of(int32_t atom);
  void split_out_atom(int index);
  void add_unique_index(int32_t atom);
  void remove_functional_atom(int32_t atom);
  void hand_over_functional_atom(int32_t oxygen, Frag* replacement);

  // Hydrogen and charge bookkeeping.
  void adjust_explicit_hydrogens(int32_t atom, int delta);
  void lower_explicit_hydrogens(int32_t atom, int n);
  void clear_charge(int32_t atom);
  void adjust_reference_order_for_new_bond(int32_t atom, int32_t neighbour);

  // Valency model.
  void resize_atom_arrays();
  int incoming_valency(int32_t atom) const;
  int explicit_valency(int32_t atom) const;
  int atom_valency(int32_t atom, int required) const;
  int expected_valency(int32_t atom) const;
  int substitutable_hydrogen_count(int32_t atom, int extra) const;
  bool is_reserved_atom(int32_t atom) const;
  bool is_unpreferred_atom(int32_t atom, int promised) const;
  int explicit_out_valency(int32_t atom) const;  // set-explicitly out-atoms only
  // The valency the atom can still give, never negative; 0 on atoms that may carry
  // no hydrogen.
  int free_valency(int32_t atom) const;
  int equivalence_valency(int32_t atom) const;
  // The larger of the used valency and the element's valence at its charge.
  int max_valency(int32_t atom) const;
  bool has_single_monovalent_carbon_out_atom() const;
  std::vector<int32_t> suitable_atoms_among(const std::vector<int32_t>& atoms, int32_t preferred, int count,
                                            int valency, bool count_out_atoms, bool no_fallback,
                                            const std::map<int32_t, int>* promised) const;
  std::vector<int32_t> next_suitable_atom(int32_t preferred, int count, int valency, bool count_out_atoms,
                                          bool no_fallback, const std::map<int32_t, int>* promised) const;

  // Ring atoms of the fragment's SSSR.
  void mark_ring_atoms();

  // Spare valencies to double bonds.
  std::vector<int32_t> live_neighbours(int32_t atom) const;
  void raise_bond_order(int32_t a, int32_t b);
  int32_t paired_ring_nitrogen(int32_t atom) const;
  int32_t atom_to_drop_spare_valency(const std::vector<int32_t>& atoms) const;

  // Hydroxy oxygens on non-oxygen atoms become open valences or positive charges.
  void convert_hydroxy_groups_to_out_atoms();
  void convert_hydroxy_groups_to_positive_charge();

  // Aromatic marks of the aromatic system that holds the atom are removed.
  void clear_aromatic_system(int32_t atom);

  // Locant lookup.
  int32_t atom_position_by_locant(const std::string& locant) const;
  int32_t atom_position_by_locant_or_throw(const std::string& locant) const;
  int32_t atom_by_element_locant(const std::string& text) const;
  bool has_numeric_locant(int32_t atom) const;

  // Terminal atoms and stereo bookkeeping.
  std::vector<int32_t> terminal_atoms_of_element(const std::vector<int32_t>& atoms, int element) const;
  void forget_stereo_neighbour(int32_t atom, int32_t lost);
  void remove_element_locants(int32_t atom);
  void replace_atom_by_heteroatom(int32_t atom, const std::string& smiles);
  void remove_atom_with_bonds(int32_t atom);

  // Functional replacement: a candidate oxygen matched against locants.
  bool oxygen_matches_locants(int32_t oxygen, const std::vector<std::string>& locants) const;

  // Structure building: bonding, parities, unsaturation and the group attributes.
  std::string sub_type() const;  // the "subType" of the group element, "" without one
  bool has_atom_for_valency(int valency) const;
  void merge_out_atoms_for_substitution(PtNode* group);
  int total_charge() const;
  int32_t add_terminal_atom(int32_t atom, const std::string& symbol);
  int32_t unsaturate_from_atom(int32_t atom, int order);
  void drop_trigonal_chirality(int32_t atom);
  void form_dehydro_triple_bonds(std::vector<int32_t> atoms_list);
  void cap_carbon_hydrogens(int32_t atom);
  void apply_default_in_atom(PtNode* group);
  int32_t resolve_atom_reference(const AtomReference& ref, const std::string& group_text,
                                 bool& default_used) const;

 private:
  template <class T>
  static T at_or(const std::vector<T>& v, int32_t i, T fallback) {
    return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : fallback;
  }
};

// A map from atom id to valency promised to bonds not made yet.
using PromisedValency = std::map<int32_t, int>;

// The summary of one word: its fragments, their out-atoms by index and their
// functional atoms. Erasing an out-atom record lowers the later indices of the
// same fragment.
struct WordGroups {
  std::vector<Frag*> frags;
  std::vector<std::pair<Frag*, int>> out_atoms;
  std::vector<std::pair<Frag*, int32_t>> functional_atoms;

  OutAtom& out_atom(int i) { return out_atoms[size_t(i)].first->out_atoms[size_t(out_atoms[size_t(i)].second)]; }
  void take_out_atom(int i);
  void take_functional_atom(int i);
  int out_atom_count() const { return int(out_atoms.size()); }
  void append(const WordGroups& other);
};

struct BuildState {
  std::unordered_map<const PtNode*, std::unique_ptr<Frag>> registry;
  std::vector<Frag*> fragments;
  std::vector<std::unique_ptr<Frag>> copies;
  std::vector<std::unique_ptr<Frag>> retired;
  std::unordered_map<Frag*, Frag*> absorbed;
  std::vector<InterFragmentBond> pending_bonds;
  std::string word_rule;
  std::vector<std::string> warnings;
  int32_t stereo_group_count = 0;
  std::vector<std::string> deferred_axial_descriptors;
  bool has_deferred_axial_descriptors = false;
  // Detached parse-tree elements kept alive while fragments name them.
  std::vector<std::unique_ptr<PtNode>> kept_elements;
  // Unlocanted isotope specifications that a substituent cannot carry, taken off it
  // (so that its copies do not repeat them) until it has bonded to its parent.
  std::vector<std::pair<const PtNode*, std::unique_ptr<PtNode>>> parent_isotopes;
  // Unlocanted isotope labels of the whole compound ("toluene-d5", "(18O2)carbon
  // dioxide"): the fragment they were written on, their notation and text, applied
  // once the structure is whole.
  struct WholeStructureLabel {
    const Frag* frag = nullptr;
    std::string type, text;
  };
  std::vector<WholeStructureLabel> whole_structure_labels;

  BuildState() = default;
  BuildState(const BuildState&) = delete;
  BuildState& operator=(const BuildState&) = delete;

  Frag* frag_of(const PtNode* element) const;
  void add_bond(Frag* a, int32_t atom_a, Frag* b, int32_t atom_b, int order);
  int bond_count_with_pending(const Frag* frag, int32_t atom) const;
  // Whether a bond still to be made ends at the atom.
  bool has_pending_bond(const Frag* frag, int32_t atom) const;
  int substitutable_hydrogen_count(const Frag* frag, int32_t atom) const;

  Frag* build_smiles_fragment(const std::string& smiles, PtNode* element, const std::string& labels);
  void register_fragment(const PtNode* key, std::unique_ptr<Frag> frag);
  void recheck_spare_valency(Frag* frag, int32_t atom, bool count_pending);
  // Pairs the fragment's spare valencies into double bonds; throws the deferred
  // "Failed to assign all double bonds!" when a pairing is impossible.
  void convert_spare_valencies(Frag* frag);
  // A named substituent on a ring nitrogen without its own hydrogen, or on a ring
  // carbonyl oxygen, moves the one ring hydrogen whose leaving lets the ring pair.
  void move_ring_hydrogen_for_substituents(Frag* frag);

  std::vector<BondedPartner> bonded_partners(Frag* frag, int32_t atom) const;
  void remove_terminal_atom(Frag* frag, int32_t atom);

  std::unique_ptr<PtNode> clone_with_fragments(const PtNode* element, int primes);
  Frag* add_fragment_copy(const Frag* frag, int primes);
  Frag* add_plain_fragment_copy(const Frag* frag);
  void merge_fragment_into(Frag* from, Frag* into, std::vector<int32_t>* map);
  int32_t merge_fragment_with_bond(Frag* from, int32_t from_atom, Frag* into, int32_t into_atom, int order);
  void replace_atom_preserving_bonds(Frag* frag, int32_t atom, Frag* other, int32_t replacement);
  void replace_atom_with_fragment(Frag* frag, int32_t atom, Frag* other);
  void remove_atom(Frag* frag, int32_t atom);
  void remove_fragment(Frag* frag);

  // ---- structure building ----------------------------------------------------------
  bool is_absorbed(const Frag* f) const { return absorbed.count(const_cast<Frag*>(f)) != 0; }
  // The fragment that holds f's atoms now: f itself, or the end of its chain of
  // absorptions.
  const Frag* absorbing_fragment(const Frag* f) const {
    for (auto it = absorbed.find(const_cast<Frag*>(f)); it != absorbed.end(); it = absorbed.find(const_cast<Frag*>(f)))
      f = it->second;
    return f;
  }
  Frag* frag_of_or_throw(const PtNode* group) const;
  int bond_order_sum_with_pending(const Frag* f, int32_t atom) const;
  // Orders of the queued bonds at each atom of the fragment (each end counted).
  PromisedValency queued_valency(const Frag* f) const;
  // The fragments of the "group" elements under an element, missing ones skipped.
  std::vector<Frag*> fragments_under(const PtNode* element) const;
  std::vector<Frag*> fragments_of_element(const PtNode* element) const;
  Frag* build_group_fragment(PtNode* group);
  void apply_add_instructions(PtNode* group, Frag* target);
  void apply_subtractive_prefixes(PtNode* sub_or_root, PtNode* group, Frag* f, const std::vector<PtNode*>& prefixes);
  void apply_deoxy_at_locant(Frag* f, int element, const std::string& locant);
  void apply_deoxy_unlocanted(Frag* f, int element, int count);
  void remove_heteroatoms_unlocanted(Frag* f, int element, int count);
  void apply_anhydro(Frag* f, PtNode* prefix);
  std::vector<Frag*> fragments_in_scope(const PtNode* element) const;
  Frag* find_fragment_with_locant(const PtNode* element, const std::string& locant) const;
  bool find_atom_by_element_locant(const PtNode* element, const std::string& locant, Frag*& frag, int32_t& atom) const;
  int32_t position_out_atom(Frag* f, const OutAtom& out);
  // The atom of an out-atom: its own when set explicitly, else position_out_atom.
  int32_t out_atom_position(Frag* f, const OutAtom& out);
  void form_substitutive_bond(Frag* substituent, Frag* parent, int32_t parent_atom);
  void unlocanted_substitution(PtNode* element);
  void multiplied_unlocanted_substitution(const std::vector<PtNode*>& copies);
  std::vector<std::pair<Frag*, int32_t>> unlocanted_substitution_candidates(const PtNode* element, int count,
                                                                            int valency) const;
  std::vector<std::pair<Frag*, int32_t>> candidates_in_groups(const std::vector<PtNode*>& groups, int count, int valency,
                                                              bool no_fallback) const;
  void apply_perhalogeno(Frag* halogen, PtNode* element);
  void resolve_word_rule(PtNode* word_rule);
  void dispatch_word_rule(PtNode* word_rule);
  void resolve_word(PtNode* element);
  void apply_locanted_and_additive(PtNode* element);
  void apply_unlocanted_and_substitutive(PtNode* element);
  void check_consecutive_substituents(PtNode* element);
  WordGroups word_groups(const PtNode* word) const;
  void unify(Frag& result, std::unordered_map<const Frag*, std::vector<int32_t>>& positions);
  std::pair<std::vector<PtNode*>, bool> apply_fractional_multipliers(PtNode* root);
  PtNode* duplicate_word_rule(PtNode* word_rule);
  void duplicate_other_word_rules(PtNode* root, const std::vector<PtNode*>& list);
  // A stated ratio of components ("piperazine compound with acetic acid (1:2)",
  // "iron chloride (1:3)") as that many copies of each.
  void apply_component_ratios(PtNode* root);
  // Ions copied by their ratio must be balanced by those copies alone: "sodium
  // chloride (1:2)" is refused, not read as NaCl.
  void refuse_ion_ratio_the_balance_changed(PtNode* root) const;
  void resolve_oxido_groups(PtNode* root);
  void apply_oxidation_numbers(PtNode* root);
};

// Element tables of the valency model; 99 means no limit and -1 none.
int max_valency(int element);
int default_valency(int element);
std::vector<int> allowed_valencies(int element, int charge);
bool has_no_allowed_valencies(int element, int charge);
int fallback_max_valency(int element, int charge);
std::vector<int> neutral_valencies(int element);
int heteroatom_valency_adjustment(const AtomRecord& atom);
int expected_aromatic_valency(int element);
// The valency of a charged aromatic atom (pyridinium N 4, cyclopentadienide C 3); throws
// for an element not expected to be aromatic with a charge.
int charged_aromatic_valency(int element, int charge);
// The bonding number a lambda convention states for an atom of the element ("0" or
// an empty text: none). Throws std::runtime_error naming the number when the element
// cannot have it: at most eight bonds, four in the second period, two for hydrogen.
int lambda_bonding_number(const std::string& text, int element);

// The fragment SMILES dialect: bond markers at either end, "[N|4+]" valency notes.
struct FragmentSmiles {
  MoleculeGraph graph;
  int leading_order = 0;
  int32_t first_atom = -1;
  int trailing_order = 0;
  int32_t last_atom = -1;
  std::vector<int32_t> annotated_atoms;
};
FragmentSmiles read_fragment_smiles(const std::string& text);
std::string rewrite_valency_annotations(const std::string& text, bool leading, bool trailing,
                                        std::vector<int>& valencies);
std::vector<int32_t> atoms_in_smiles_order(const MoleculeGraph& graph);

// Atom classes by iterative refinement over the part of a fragment the seeds reach.
struct SubstitutionEquivalence {
  const Frag& frag;
  std::vector<int32_t> atoms;
  std::unordered_map<int32_t, uint64_t> classes;
  SubstitutionEquivalence(const Frag& frag, const std::vector<int32_t>& seeds);
  void collect_atoms(const std::vector<int32_t>& seeds);
  void refine_classes();
  size_t distinct_class_count() const;
  bool all_equivalent(const std::vector<int32_t>& atoms) const;
};
bool atoms_equivalent_for_substitution(const Frag& frag, const std::vector<int32_t>& atoms);
bool unlocanted_substitution_is_ambiguous(const Frag& frag, const std::vector<int32_t>& candidates, int count);
std::vector<int32_t> choose_equivalent_atoms(const Frag& frag, const std::vector<int32_t>& candidates, int count);
std::vector<int32_t> atoms_of_unique_class(const Frag& frag, const std::vector<int32_t>& candidates, int count);
std::vector<int32_t> atoms_of_unique_environment(const Frag& frag, const std::vector<int32_t>& candidates, int count);

// Placing an out-atom the name left unlocanted (BuildState::position_out_atom): the
// warning, or the refusal of an ambiguous ring group, for the chosen first
// candidate, and the failure when no atom has room.
void radical_warning(BuildState& state, const Frag& frag, const OutAtom& out, const std::vector<int32_t>& candidates);
[[noreturn]] void throw_no_room_for_radicals();

bool parse_element_locant(const std::string& text, std::string& element, int& primes, std::string& plain);
// A locant of letters and primes that starts with a capital ("S", "O'", "N"): an
// element symbol, not a numbering locant.
bool is_element_locant(std::string_view locant);
std::unique_ptr<Frag> copy_fragment(const Frag& source, int primes);
void append_fragment_contents(const Frag& source, Frag& target, std::vector<int32_t>& map,
                              bool with_aromatic_hydrogen_atoms);
void remove_terminal_oxygen(BuildState& state, Frag& frag, int32_t atom, int order);

// The sum of the orders of the atom's bonds, hydrogen bonds left out.
int bond_order_sum(const Frag& frag, int32_t atom);
// The ring atoms that still owe a double bond and whose ring bonds leave them room
// for one (not a ring oxygen or a bridgehead nitrogen written aromatic), and
// whether they pair off along their bonds: if not, the mancude parent needs
// indicated hydrogen.
std::vector<int32_t> pairable_ring_atoms(const Frag& frag);
// A ring atom whose neighbours are all two-bonded chalcogens (C2 of 1,3-dioxine):
// it takes a double bond in no form.
bool between_saturated_chalcogens(const Frag& frag, int32_t atom);
bool mancude_parent_pairs_fully(const Frag& frag);
// Whether the atoms pair off into double bonds along their bonds (none: true).
bool flagged_atoms_pair_off(const Frag& frag, const std::vector<int32_t>& open);
// The longest run of atoms numbered 1, 2, ..., n each bonded to the one before.
int numbered_chain_length(const Frag& frag);
// The fields between separators, empty fields kept.
std::vector<std::string> split_string(const std::string& text, char separator);

// The calling thread reads names for their constitution alone (the skeletons that
// number drawings after natural products): the configuration a parent name implies
// and the stereodescriptors written with it are left out.
bool& constitution_only_reading();

}  // namespace quorvane::naming
