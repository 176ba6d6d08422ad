// Stand-ins for the stages of name to structure that are not built yet. Each stage
// replaces its functions here by its own; a name that reaches a missing stage fails
// with the name of the first phase that is missing.
#include <stdexcept>

#include "naming/n2s/build_stages.h"
#include "naming/n2s/component_processing.h"
#include "naming/n2s/structure_building.h"
#include "naming/n2s/tree_edits.h"

namespace quorvane::naming {
namespace {

[[noreturn]] void phase_missing(const char* phase) {
  throw std::runtime_error(std::string("ZODEV port: deferred phase: ") + phase + " is not built yet");
}

}  // namespace

// Fused ring systems and phanes are not built yet: a component that needs them is
// declined here instead of being built from its parts.
void process_fused_ring_components(BuildState&, PtNode* component) {
  if (!component->children_named("fusion").empty()) phase_missing("fused ring components");
}
void process_phane_nomenclature(BuildState&, PtNode* component) {
  if (!component->children_named("phaneLocants").empty()) phase_missing("phane nomenclature");
}

void apply_axial_descriptors(MoleculeGraph&, const std::vector<std::string>& descriptors) {
  if (!descriptors.empty()) phase_missing("axial stereo");
}

// Until the stereo stage applies descriptors, a name that has any is declined rather
// than built without its stereochemistry; so is a natural-product skeleton, whose
// implied configuration that stage supplies.
void apply_stereochemistry(BuildState&, PtNode* root, Frag&, const std::unordered_map<const Frag*, std::vector<int32_t>>&) {
  if (!root->descendants_named("stereoChemistry").empty()) phase_missing("apply stereochemistry");
  for (const PtNode* g : root->descendants_named("group"))
    if (g->attribute_or("subType", "") == "naturalProduct") phase_missing("apply stereochemistry");
}

// The stereo stage's own test replaces this: four substituents, implicit hydrogens
// counted, at most one of them a hydrogen.
bool is_stereocentre_candidate(const MoleculeGraph& graph, int32_t atom) {
  if (!graph.can_be_stereocentre(atom)) return false;
  const int h = graph.implicit_hydrogens(atom);
  return h <= 1 && int(graph.incident_bonds(atom).size()) + h == 4;
}

}  // namespace quorvane::naming
