// Stand-ins for the stages of name to structure that are not built yet. Each stage
// replaces its functions here by its own; a name that reaches a missing stage fails
// with the name of the first phase that is missing.
#include <stdexcept>

#include "naming/n2s/build_stages.h"
#include "naming/n2s/name_stereo.h"
#include "naming/n2s/structure_building.h"
#include "naming/n2s/tree_edits.h"

namespace quorvane::naming {
namespace {

[[noreturn]] void phase_missing(const char* phase) {
  throw std::runtime_error(std::string("ZODEV port: deferred phase: ") + phase + " is not built yet");
}

}  // namespace

// Component processing's step for carbohydrate configurational prefixes; the stereo
// stage calls it when a name has such prefixes.
void apply_carbohydrate_prefix_stereo(BuildState&, PtNode*, Frag&, const FragmentAtomMap&, StereoRegistry&) {
  phase_missing("carbohydrate configurational prefixes");
}

}  // namespace quorvane::naming
