// The chain tool's zig-zag carbon chain: a pure plan rebuilt on every frame of
// the drag for the preview, and the commit that adds the planned atoms.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/graph_with_style.h"
#include "core/vec_pt.h"

namespace quorvane {

struct ChainPlan {
  bool ok = false;
  std::string error;  // "bad bond length", "no such atom" or empty
  int32_t start_atom = -1;
  VecPt start_point;
  std::vector<VecPt> points;  // the atoms to create, in chain order
};

// At most 200 bonds; a drag shorter than half a step plans nothing.
ChainPlan build_chain_plan(const MoleculeGraph& graph, int32_t start_atom, VecPt start_point,
                           VecPt target, bool zigzag, float bond_length);
// The id of the last new atom, or -1 when nothing was added.
int32_t commit_chain_plan(GraphWithStyle& ed, const ChainPlan& plan);

}  // namespace quorvane
