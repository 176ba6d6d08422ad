#include "naming/oc/retained/fusion_names.h"

namespace quorvane::naming::oc {

std::vector<std::string> fusion_namer(const MoleculeGraph&) { return {}; }

}  // namespace quorvane::naming::oc
