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

// The build state of structure building, empty until that stage arrives.
struct BuildState {
  std::vector<std::string> warnings;
  std::vector<std::string> pending_axial_descriptors;
  bool unlocanted_rs_as_axial = false;
};

void BuildStateDeleter::operator()(BuildState* state) const { delete state; }
BuildStatePtr make_build_state() { return BuildStatePtr(new BuildState()); }

void process_components(BuildState&, PtNode&) { phase_missing("component_process"); }
BuiltMolecule build_molecule(BuildState&, PtNode&) { phase_missing("build_molecule"); }

std::vector<std::string> take_build_warnings(BuildState& state) { return std::move(state.warnings); }
std::vector<std::string> pending_axial_descriptors(const BuildState& state) { return state.pending_axial_descriptors; }
bool unlocanted_rs_as_axial(const BuildState& state) { return state.unlocanted_rs_as_axial; }

void apply_axial_descriptors(MoleculeGraph&, const std::vector<std::string>& descriptors) {
  if (!descriptors.empty()) phase_missing("axial stereo");
}

}  // namespace quorvane::naming
