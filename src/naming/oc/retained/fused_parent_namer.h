// A systematic name for a fused ring system that has no retained name: a candidate
// from a short list of ring names or from the fusion-name generator, read back
// through the name parser and accepted only when the read-back skeleton is
// isomorphic to the ring system; each isomorphism gives one numbering in the
// parser's locants. Every refusal is a decline (false, empty result).
#pragma once

#include <set>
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
  // Set when the name is the mancude parent of a partly saturated system: its
  // summary is registered for the template lookup.
  bool look_up_template = false;
};

inline constexpr int kFusedIsomorphismLimit = 8;
inline constexpr int kFusedIsomorphismBudget = 200000;
inline constexpr long kMancudeSearchSteps = 200000;

bool name_systematic_fused_parent(const Molecule& molecule, const std::vector<int>& ring_path,
                                  FusedParentResult& result);
const std::string& fused_parent_candidate_name(const MoleculeGraph& ring_graph, int ring_atom_count);
std::string try_listed_fused_names(const MoleculeGraph& ring_graph, int ring_atom_count);
const FusedNameReadBack& read_back_fused_name(const std::string& name);
std::vector<std::vector<int>> skeleton_isomorphisms(const SkeletonGraph& pattern, const SkeletonGraph& target,
                                                    size_t limit, long& budget);
bool locant_less(const std::string& a, const std::string& b);
// The ring graph (atoms in the order of `atoms`) with the most ring double bonds
// its skeleton allows, the drawn ones kept where they can be; false when the
// drawn system already has as many.
bool mancude_ring_graph(const Molecule& molecule, const std::vector<int>& atoms, const MoleculeGraph& ring,
                        MoleculeGraph& mancude, int& double_bonds);
// The indicated-hydrogen locants a name starts with ("5H-..." gives {"5"}).
std::set<std::string> indicated_hydrogen_of(const std::string& name);
int ring_element_number(const std::string& symbol);
bool fused_parent_decline(const std::string& reason);
bool fused_parent_trace_enabled();
const std::vector<std::string>& listed_fused_names();

}  // namespace quorvane::naming::oc
