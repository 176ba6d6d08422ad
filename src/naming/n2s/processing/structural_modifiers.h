// The structural modifiers of a substituent or root, applied to its fragment when
// its component is processed (ring assemblies and spiro components copy it
// afterwards) or when its word is built: unsaturation, hydro, indicated and added
// hydrogen, subtractive prefixes, isotopes, and the ring closure of a cyclic sugar.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "naming/n2s/base/build_state.h"
#include "naming/n2s/base/parse_tree.h"

namespace quorvane::naming {

// The two passes over a substituent or root: the locanted modifiers (subtractive
// prefixes first, then locanted isotopes, hydro, ring modifications, unsaturation
// and heteroatoms) and the unlocanted ones.
void apply_locanted_modifiers(BuildState& state, PtNode* sub_or_root);
void apply_unlocanted_modifiers(BuildState& state, PtNode* sub_or_root);

void apply_unlocanted_unsaturation(BuildState& state, Frag* frag, int order, int count);
std::vector<int32_t> find_bonds_to_unsaturate(const Frag& frag, int order, bool relaxed);
void apply_hydro_prefixes(BuildState& state, Frag* frag, const std::vector<PtNode*>& hydro_elements);
std::string element_symbol_string(int element);
std::string read_digit_run(const std::string& text, size_t& cursor);

// Isotope specifications of a name.
struct IsotopeSpec {
  int element = 0;  // 1 for deuterium "d"; 0 when the symbol names no element
  int mass = 0;
  int count = 1;
  bool has_locants = false;
  std::vector<std::string> locants;
};
std::string superscript_digits_to_ascii(std::string text);
IsotopeSpec parse_isotope_specification(const std::string& type, const std::string& text);
// One copy's share of an unlocanted specification that `copies` copies of the
// fragment divide evenly, when the fragment has the hydrogens (or atoms of the
// element) that share labels; none otherwise.
std::optional<IsotopeSpec> share_per_copy(const BuildState& state, const Frag& frag, const IsotopeSpec& spec,
                                          int copies);
// The substituent and root pass: applies only locanted (or only unlocanted) ones.
void apply_isotope_specification(BuildState& state, Frag& frag, PtNode* element, bool locanted_pass);
// The isotope specifications a substituent handed to its parent, applied to the
// parent's hydrogens (or atoms of the element) once the substituent has bonded.
void apply_parent_isotopes(BuildState& state, const PtNode* substituent);
// Isotopes written around a suffix; true when applied (the element is removed).
bool apply_suffix_isotope_specification(BuildState& state, Frag& frag, PtNode* element, bool must_apply);
// "Failed to find sufficient (hydrogen) atoms for ... isotope replacement".
[[noreturn]] void too_few_isotope_atoms(const IsotopeSpec& spec);
// A hydrogen atom of the mass bonded to the atom in place of one of its hydrogens.
void add_isotope_hydrogen(Frag& frag, int32_t atom, int mass);
// The labels of the whole compound (BuildState::whole_structure_labels) on the
// unified structure, each within the connected components holding its fragment's
// atoms: every hydrogen (or atom of the element) when the count is all of them;
// else, for hydrogen, those of one group that has exactly that many (all on carbon
// or on heteroatoms, one ring or ring system, one carbon, one chain of carbons), a
// single one on the one heteroatom that carries hydrogen ("methanol-d" is CH3OD), or
// all but one; refused where no group fits or unlike groups do.
// The refusal of an unlocanted label that names no such group.
[[noreturn]] void refuse_unplaced_isotope_label(const std::string& text);
void apply_whole_structure_labels(const BuildState& state, Frag& result,
                                  const std::unordered_map<const Frag*, std::vector<int32_t>>& positions);

// The ring form of a sugar: the carbonyl carbon bonds to the hydroxy oxygen that
// closes a ring of the size asked.
void close_carbohydrate_ring(Frag* frag, PtNode* ring_size_element, int32_t carbonyl_atom, int ring_size);

}  // namespace quorvane::naming
