// Stand-ins for the stages of name to structure that are not built yet. Each stage
// replaces its functions here by its own; a name that reaches a missing stage fails
// with the name of the first phase that is missing.
#include <stdexcept>

#include "naming/n2s/build_stages.h"
#include "naming/n2s/structure_building.h"
#include "naming/n2s/tree_edits.h"

namespace quorvane::naming {
namespace {

[[noreturn]] void phase_missing(const char* phase) {
  throw std::runtime_error(std::string("ZODEV port: deferred phase: ") + phase + " is not built yet");
}

}  // namespace

void process_components(BuildState&, PtNode&) { phase_missing("component_process"); }

void apply_axial_descriptors(MoleculeGraph&, const std::vector<std::string>& descriptors) {
  if (!descriptors.empty()) phase_missing("axial stereo");
}

// Until the stereo stage applies descriptors, a name that has any is declined rather
// than built without its stereochemistry.
void apply_stereochemistry(BuildState&, PtNode* root, Frag&, const std::unordered_map<const Frag*, std::vector<int32_t>>&) {
  if (!root->descendants_named("stereoChemistry").empty()) phase_missing("apply stereochemistry");
}

// The stereo stage's own test replaces this: four substituents, implicit hydrogens
// counted, at most one of them a hydrogen.
bool is_stereocentre_candidate(const MoleculeGraph& graph, int32_t atom) {
  if (!graph.can_be_stereocentre(atom)) return false;
  const int h = graph.implicit_hydrogens(atom);
  return h <= 1 && int(graph.incident_bonds(atom).size()) + h == 4;
}

}  // namespace quorvane::naming
