// A systematic name for a fused ring system that has no retained name: a candidate
// from a short list of ring names or from the fusion-name generator, read back
// through the name parser and accepted only when the read-back skeleton is
// isomorphic to the ring system; each isomorphism gives one numbering in the
// parser's locants. Every refusal is a decline (false, empty result).
#pragma once

#include <string>
#include <vector>

#include "core/graph.h"
#include "naming/oc/base/locant_map.h"
#include "naming/oc/base/molecule.h"

namespace quorvane::naming::oc {

struct SkeletonGraph {
  std::vector<int> elements;
  std::vector<std::vector<int>> neighbours;  // ascending
};

struct FusedNameReadBack {
  bool ok = false;
  SkeletonGraph skeleton;
  std::vector<std::string> locants;
  MoleculeGraph graph;
};

struct FusedParentResult {
  std::string name;
  std::vector<LocantList> numberings;
  bool look_up_template = false;  // left false
};

inline constexpr int kFusedIsomorphismLimit = 8;
inline constexpr int kFusedIsomorphismBudget = 200000;

bool name_systematic_fused_parent(const Molecule& molecule, const std::vector<int>& ring_path,
                                  FusedParentResult& result);
const std::string& fused_parent_candidate_name(const MoleculeGraph& ring_graph, int ring_atom_count);
std::string try_listed_fused_names(const MoleculeGraph& ring_graph, int ring_atom_count);
const FusedNameReadBack& read_back_fused_name(const std::string& name);
std::vector<std::vector<int>> skeleton_isomorphisms(const SkeletonGraph& pattern, const SkeletonGraph& target,
                                                    size_t limit, long& budget);
bool locant_less(const std::string& a, const std::string& b);
int ring_element_number(const std::string& symbol);
bool fused_parent_decline(const std::string& reason);
bool fused_parent_trace_enabled();
const std::vector<std::string>& listed_fused_names();

}  // namespace quorvane::naming::oc
