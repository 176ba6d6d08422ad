// The numbering of a chosen parent: ready locant maps of retained and fused parents
// ranked by the locants of heteroatoms, indicated hydrogen, principal groups,
// saturated positions and substituents; otherwise the rotations and directions of
// the parent's path ranked by the numbering criteria of the rule document.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/locant_map.h"
#include "naming/oc/base/molecule.h"
#include "naming/oc/base/name_text.h"
#include "naming/oc/numbering/criterion_value.h"
#include "naming/oc/numbering/parent_selection.h"

namespace quorvane::naming::oc {

struct NumberingProfile {
  std::vector<int> principal;
  std::vector<std::vector<int>> hetero_by_priority;
  std::vector<int> indicated_hydrogen;
  std::vector<int> hydro;
  std::vector<int> unsaturation;
  // The double bonds' locants: when the multiple bonds tie, the double bonds take
  // the lower locants (part of the "unsaturation" criterion).
  std::vector<int> double_bonds;
  // Every prefix counts, so a CF3 carbon weighs three.
  std::vector<int> substituent_and_unsaturation;
  std::vector<int> substituent_citation;
  std::vector<int> stereochemistry;

  // std::runtime_error "oc_numbering: unknown numbering criterion: " + name.
  CriterionValue criterion_value(const std::string& name) const;
};

using PrefixTexts = std::map<int, std::vector<std::string>>;

NumberingProfile build_numbering_profile(const Molecule& molecule, const std::vector<int>& order,
                                         const std::set<int>& principal_atoms, const PrefixTexts& prefixes,
                                         bool bicycle, bool spiro, bool polycycle, const std::string& parent_name);
// The indicated-hydrogen atoms of the parent under this order. A ring named by its
// mancude name takes them from the drawn ring (resolve_ring_hydrogen, the
// principal atoms as its suffix atoms, locants from `locant_of` or else the
// positions in the order).
std::set<int> indicated_hydrogen_atoms(const Molecule& molecule, const std::vector<int>& order,
                                       const std::string& parent_name, const std::set<int>& principal_atoms = {},
                                       const std::function<std::string(int)>& locant_of = {});
// The alphanumerical sort name of a prefix: lower case, without leading brackets,
// locants and italic descriptors.
std::string prefix_sort_name(const std::string& prefix);

using LocantMapScore = std::vector<std::vector<LocantSortKey>>;
LocantMapScore score_locant_map(const Molecule& molecule, const LocantList& map, const std::set<int>& principal_atoms,
                                const PrefixTexts& prefixes, const std::string& parent_name);
bool locant_map_score_less(const LocantMapScore& candidate, const LocantMapScore& best);

// The chosen atom order. With locant maps: the best map (copied to locants_out,
// explicit_out set). Otherwise by the criteria; a bicycle, spiro or polycycle also
// gets an explicit "1", "2", ... list.
std::vector<int> choose_parent_numbering(const Molecule& molecule, const ParentSelection& selection,
                                         const std::set<int>& principal_atoms, const PrefixTexts& prefixes,
                                         const std::vector<LocantList>* locant_maps, bool ring, bool bicycle,
                                         bool spiro, bool polycycle, const std::string& parent_name,
                                         bool fixed_numbering, LocantList& locants_out, bool& explicit_out);

}  // namespace quorvane::naming::oc
