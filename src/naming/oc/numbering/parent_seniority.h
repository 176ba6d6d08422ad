// What parent selection measures on a candidate parent (a chain path or the first
// numbering path of a ring system) and the criteria key the rule document's
// parent-selection list gives it.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "naming/oc/base/molecule.h"
#include "naming/oc/numbering/criterion_value.h"

namespace quorvane::naming::oc {

struct ParentSeniorityProfile {
  // Positive onium atoms of a ring parent with no anion beside them nor elsewhere
  // in the component: a cationic parent is senior to a neutral one (pyridin-1-ium
  // over quinoline), a zwitterion's anion to its cation.
  int ring_cation_count = 0;
  int principal_group_count = 0;
  bool contains_principal_group = false;
  std::vector<int> senior_element_vector;
  bool polycycle = false;
  bool bicycle = false;
  bool spiro = false;
  bool ring = false;
  int ring_count = 0;
  int parent_atom_count = 0;
  int heteroatom_count = 0;
  std::vector<int> senior_heteroatom_vector;
  std::vector<int> senior_heteroatom_count_vector;
  int multiple_bond_count = 0;
  int double_bond_count = 0;
  int split_acyl_count = 0;
  int attached_prefix_count = 0;
  std::vector<int> path;

  // std::runtime_error "oc_parent_selection: unknown parent selection criterion: "
  // + name for a name outside the twenty.
  CriterionValue criterion_value(const std::string& name) const;
};

struct ParentCandidate {
  std::vector<int> path;
  bool ring = false;
  bool bicycle = false;
  bool spiro = false;
  bool polycycle = false;
  std::array<int, 3> descriptor_numbers{0, 0, 0};
  int principal_count = 0;
  int atom_count = 0;
  ParentSeniorityProfile profile;
  CriteriaKey key;
};

ParentCandidate make_parent_candidate(const Molecule& molecule, std::vector<int> path, bool ring, bool bicycle,
                                      bool spiro, bool polycycle, const std::array<int, 3>& descriptor_numbers,
                                      int principal_count, int ring_count);
// The values of "contains_principal_group" and "principal_group_count".
CriteriaKey principal_group_values(const ParentCandidate& candidate);

}  // namespace quorvane::naming::oc
