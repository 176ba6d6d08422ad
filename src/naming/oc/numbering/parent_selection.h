// The choice of the parent of a component or substituent branch among its carbon
// chains and ring systems, by the seniority criteria of the rule document, and the
// record of the winner that numbering and naming read.
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/locant_map.h"
#include "naming/oc/base/molecule.h"
#include "naming/oc/numbering/criterion_value.h"
#include "naming/oc/numbering/parent_seniority.h"
#include "naming/oc/ring_systems/ring_candidates.h"

namespace quorvane::naming::oc {

struct ParentSelection {
  std::vector<std::vector<int>> paths;  // a chain: its one path
  bool ring = false;
  bool bicycle = false;
  bool spiro = false;
  bool polycycle = false;
  std::array<int, 3> descriptor_numbers{0, 0, 0};
  std::string descriptor;
  bool has_descriptor = false;
  // The paths are the candidate numberings as they stand (set by the namer).
  bool fixed_numberings = false;
  ParentSeniorityProfile profile;
  CriteriaKey key;
  // Filled by the namer when the parent is named as a ring assembly.
  bool ring_assembly = false;
  std::string ring_assembly_name;
  std::vector<LocantList> ring_assembly_numberings;

  // The numbering candidates are fixed: by the namer or by the ring kind.
  bool fixed_numbering() const { return fixed_numberings || bicycle || spiro || polycycle; }
};

// False when there is no candidate at all (the selection is then untouched).
// std::runtime_error "oc_parent_selection: winning ring candidate has no matching
// ring system" when the winner's path is no ring system's first path.
bool select_ring_parent(const Molecule& molecule, const std::vector<std::vector<int>>& chains,
                        const std::vector<RingParentCandidate>& rings, const std::vector<int>& principal_atoms,
                        ParentSelection& out);
// Among ring systems that overlap others and tie on principal groups, the one
// overlapping most others, then with more rings, more atoms, the lower path.
std::vector<ParentCandidate> prefer_overlapping_ring_candidates(std::vector<ParentCandidate> candidates,
                                                                const std::vector<RingParentCandidate>& rings);
// The atoms of the first path; std::out_of_range without one.
std::set<int> first_candidate_set(const ParentSelection& selection);

}  // namespace quorvane::naming::oc
