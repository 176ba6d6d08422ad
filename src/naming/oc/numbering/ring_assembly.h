// Ring assemblies: two to four identical rings or ring systems in a chain, joined
// by single bonds, named with a multiplying prefix and primed locants
// (1,1'-biphenyl, 2,2'-bipyridine, 1,1':4',1''-terphenyl, 1,1'-bi(cyclohexane)).
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "naming/oc/base/locant_map.h"
#include "naming/oc/base/molecule.h"
#include "naming/oc/numbering/parent_selection.h"
#include "naming/oc/ring_systems/ring_candidates.h"

namespace quorvane::naming::oc {

struct NamedRingUnit {
  std::set<int> atoms;
  std::string name;
  std::vector<LocantList> numberings;
};

struct RingAssemblyName {
  std::string name;
  std::vector<LocantList> numberings;
  std::vector<int> atom_order;
};

using UnitLinks = std::map<std::pair<int, int>, std::pair<int, int>>;

bool name_ring_assembly(const Molecule& molecule, const std::vector<RingParentCandidate>& rings,
                        const ParentSelection& selection, RingAssemblyName& out);
bool name_assembly_unit(const Molecule& molecule, const RingParentCandidate& candidate, NamedRingUnit& out);
// The numberings that give the heteroatoms the lowest locants (all 2n for a
// carbocycle).
std::vector<LocantList> monocycle_numberings_by_heteroatoms(const Molecule& molecule, const std::vector<int>& ring);
std::vector<int> unit_attachment_atoms(const UnitLinks& links, const std::map<int, std::vector<int>>& adjacency,
                                       int unit);
const std::set<std::string>& assembly_unit_names();

}  // namespace quorvane::naming::oc
