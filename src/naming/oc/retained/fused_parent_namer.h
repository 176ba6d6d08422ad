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
inline constexpr size_t kMancudeForms = 8;
// Read-backs for each further mancude form, beyond the first form's trials.
inline constexpr int kFusionFormReadBacks = 2;

bool name_systematic_fused_parent(const Molecule& molecule, const std::vector<int>& ring_path,
                                  FusedParentResult& result);

// While one lives on the thread, a partly saturated system gets no mancude
// parent: the component namer's second try when the saturation could not be
// cited against one.
class ScopedNoMancudeParents {
 public:
  ScopedNoMancudeParents();
  ~ScopedNoMancudeParents();
  ScopedNoMancudeParents(const ScopedNoMancudeParents&) = delete;
  ScopedNoMancudeParents& operator=(const ScopedNoMancudeParents&) = delete;

 private:
  bool previous_;
};
// Mancude parents handed out on this thread so far.
long mancude_parents_given();
// A ScopedNoMancudeParents lives on the thread.
bool mancude_parents_withheld();
// Counts parents handed out by work whose stored outcome is used again.
void count_mancude_parents_given(long n);
// The fused parent name of a ring system, or empty; `made_form` as fusion_namer's.
const std::string& fused_parent_candidate_name(const MoleculeGraph& ring_graph, int ring_atom_count,
                                               bool made_form = false);
std::string try_listed_fused_names(const MoleculeGraph& ring_graph, int ring_atom_count);
// The name of the retained fused template that stands for exactly this ring
// system, with the indicated hydrogen where the system has its hydrogen, or empty.
std::string retained_name_of_system(const MoleculeGraph& ring_graph, int ring_atom_count, bool made_form = false);
// The benzo name (1-benzothiepine, 1H-1-benzazepine, 2,1-benzoxazole) of a
// system the fusion name `name` gives as a benzene ring on one heteromonocycle,
// read back to the system; empty for any other name.
std::string benzo_name_of_system(const MoleculeGraph& ring_graph, int ring_atom_count, const std::string& name,
                                 bool made_form = false);
const FusedNameReadBack& read_back_fused_name(const std::string& name);
std::vector<std::vector<int>> skeleton_isomorphisms(const SkeletonGraph& pattern, const SkeletonGraph& target,
                                                    size_t limit, long& budget);
bool locant_less(const std::string& a, const std::string& b);
// The ring graph with the most ring double bonds its skeleton allows, one form
// for each set of positions left without one (at most kMancudeForms); none when
// the drawn system already has as many double bonds.
std::vector<MoleculeGraph> mancude_ring_graphs(const MoleculeGraph& ring, int drawn_double_bonds, int& double_bonds);
int ring_element_number(const std::string& symbol);
bool fused_parent_decline(const std::string& reason);
bool fused_parent_trace_enabled();
const std::vector<std::string>& listed_fused_names();

}  // namespace quorvane::naming::oc
