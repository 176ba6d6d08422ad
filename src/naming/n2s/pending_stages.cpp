// Stand-ins for the stages of name to structure that are not built yet. Each stage
// replaces its functions here by its own; a name that reaches a missing stage fails
// with the name of the first phase that is missing.
#include <stdexcept>

#include "naming/n2s/build_stages.h"

namespace quorvane::naming {
namespace {

[[noreturn]] void phase_missing(const char* phase) {
  throw std::runtime_error(std::string("ZODEV port: deferred phase: ") + phase + " is not built yet");
}

}  // namespace

void process_components(BuildState&, PtNode&) { phase_missing("component_process"); }
BuiltMolecule build_molecule(BuildState&, PtNode&) { phase_missing("build_molecule"); }

void apply_axial_descriptors(MoleculeGraph&, const std::vector<std::string>& descriptors) {
  if (!descriptors.empty()) phase_missing("axial stereo");
}

}  // namespace quorvane::naming
