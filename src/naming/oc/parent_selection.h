// Parent candidates, parent selection and numbering, and locant omission.
//
// This first version handles acyclic carbon chains and monocycles: a ring system
// of more than one ring is offered as a candidate only so that it can be
// recognised and declined. The seniority and numbering criteria are those of the
// rule document's lists, evaluated for chains and monocycles.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "naming/oc/locant_map.h"
#include "naming/oc/molecule.h"
#include "naming/oc/name_parts.h"
#include "naming/oc/parent_choice.h"

namespace quorvane::naming::oc {

struct RingParentCandidate {
  std::set<int> atoms;
  std::vector<std::vector<int>> paths;  // a monocycle: once round the ring
  bool polycyclic = false;
};

using ChainCandidate = std::vector<int>;

std::vector<ChainCandidate> chain_parent_candidates(const Molecule& molecule, const std::set<int>& excluded);
std::vector<RingParentCandidate> ring_parent_candidates(const Molecule& molecule, const std::set<int>& excluded);

// The senior parent among the candidates; false when there is none.
bool select_ring_parent(const Molecule& molecule, const std::vector<ChainCandidate>& chains,
                        const std::vector<RingParentCandidate>& rings, const std::set<int>& principal_atoms,
                        ParentChoice& out);
bool search_parent_candidate(const Molecule& molecule, const std::set<int>& atoms, const std::set<int>& first,
                             const std::set<int>& second, ParentChoice& out);
bool name_ring_assembly(const Molecule& molecule, const std::vector<RingParentCandidate>& rings, ParentChoice& choice);

// The numbering of the parent by the numbering criteria (candidate orders: both
// directions of a chain, every rotation and direction of a ring).
std::vector<int> choose_parent_numbering(const Molecule& molecule, const ParentChoice& choice,
                                         const std::set<int>& principal_atoms,
                                         const std::map<int, std::vector<std::string>>& prefix_texts,
                                         const std::vector<LocantList>* explicit_numberings, bool ring_system,
                                         bool bicyclo, bool spiro, bool polycyclo, const std::string& parent_name,
                                         bool special, LocantList& locants_out, bool& explicit_out);

// Marks the locant groups the name may leave out.
void apply_lowest_locants(NameParts& parts);

// The alphanumerical sort key of a prefix (multipliers of simple prefixes and
// italic descriptors left out).
std::string prefix_sort_key(const std::string& prefix);

}  // namespace quorvane::naming::oc
