// The cation forms of a parent whose skeleton carries positively charged atoms: a
// retained cation name ("piperidinium"), a ring-size cation name for a saturated
// nitrogen monocycle named by replacement ("pyrrolidinium"), or "ium" suffixes with
// their locants on every charged onium atom ("pyridin-1-ium", "-1,4-diium"). A
// charged nitrogen that is the parent's only "aza" position is left to the charged
// replacement prefix.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "naming/oc/numbering/name_parts.h"

namespace quorvane::naming::oc {

// One suffix operation on a parent (shared by the cation suffixes and the anion
// spelling).
struct ParentSuffixOperation {
  std::string operation;
  std::string reason;
  std::string suffix;
  std::vector<std::string> locants;
  int charge = 0;
  int charge_count = 0;
  std::vector<std::string> atom_symbols;
};

std::vector<ChargedAtom> charged_nitrogen_atoms(const NameParts& parts);
std::vector<ChargedAtom> charged_onium_atoms(const NameParts& parts);
std::vector<std::string> aza_replacement_locants(const NameParts& parts);
bool saturated_n_ring_ionic_parent(const NameParts& parts, std::string& out);
bool uses_retained_ionic_n_parent(const NameParts& parts);
bool parent_carries_own_ending(const NameParts& parts);
std::set<std::string> charged_aza_locants(const NameParts& parts);
std::vector<std::string> cation_suffix_locants(const NameParts& parts);
std::vector<ParentSuffixOperation> cation_suffix_operations(const NameParts& parts);
// The suffix with the multiplier of its locant count: "ium", "diium".
std::string multiplied_name(const ParentSuffixOperation& operation);
// "-1-ium" + ending; the ending unchanged without cation suffixes.
std::string with_cation_suffixes(const NameParts& parts, const std::string& ending);
bool is_onium_element(const std::string& symbol);

}  // namespace quorvane::naming::oc
