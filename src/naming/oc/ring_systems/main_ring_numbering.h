// The von Baeyer numbering of a polycycle whose main ring and bridges are chosen:
// from either end of the main bridge round the longer arc, the shorter arc, the
// main bridge, then the secondary bridges; the one with the lower secondary
// bridgehead locants wins. Also the bulk audits of candidate numberings.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/molecule.h"
#include "naming/oc/ring_systems/ring_descriptors.h"
#include "naming/oc/ring_systems/von_baeyer_search.h"

namespace quorvane::naming::oc {

struct PolycycleBridge {
  std::vector<int> atoms;  // empty for a bridge that is a single bond
  int start = -1;
  int end = -1;
  int count = 0;
};

// `bridges` sorted largest first, the main bridge first; at least one.
void number_main_ring_polycycle(const Adjacency& adjacency, const std::set<int>& atoms,
                                const std::vector<int>& main_ring,
                                const std::vector<PolycycleBridge>& bridges,
                                std::string& descriptor, std::vector<int>& path);
std::vector<int> extend_with_secondary_bridges(const std::vector<PolycycleBridge>& bridges,
                                               const Adjacency& adjacency,
                                               const std::set<int>& atoms,
                                               const std::vector<int>& start);
// "[a.b.c.n^{x,y}...]" and the secondary bridgehead locants in citation order.
std::string bridge_descriptor_text(const std::vector<PolycycleBridge>& bridges,
                                   const std::vector<int>& primary, const std::vector<int>& path,
                                   std::vector<int>& locants);
std::vector<NumberingCandidate> audited_descriptor_candidates(
    const Molecule& molecule, const std::string& kind, const std::vector<int>& numbers,
    const std::vector<std::vector<int>>& paths, const EdgeSet& bonds);
std::vector<NumberingCandidate> audited_polycycle_candidates(
    const Molecule& molecule, const std::string& descriptor,
    const std::vector<std::vector<int>>& paths, const EdgeSet& bonds);

}  // namespace quorvane::naming::oc
