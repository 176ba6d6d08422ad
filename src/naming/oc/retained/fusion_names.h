// Systematic fusion names (thieno[2,3-b]pyridine, dibenzo[b,d]furan) of a small
// ortho-fused ring system without a retained name, best first.
//
// This first version proposes no names; the fused-parent namer then declines.
#pragma once

#include <string>
#include <vector>

#include "core/graph.h"

namespace quorvane::naming::oc {

std::vector<std::string> fusion_namer(const MoleculeGraph& ring_graph);

}  // namespace quorvane::naming::oc
