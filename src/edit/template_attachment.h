// The template tool: a ready-drawn structure laid onto the working structure
// free at a point, on an atom (one anchor atom becomes that atom) or on a bond
// (one anchor bond becomes that bond). Template atoms that land on existing atoms
// fuse with them. A pure plan for the preview, and the commit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/graph_with_style.h"
#include "core/vec_pt.h"

namespace quorvane {

// (x, y) -> (c x' - s y + offset_x, s x' + c y + offset_y), x' = -x when mirrored.
struct TemplatePlacement {
  bool mirror = false;
  float c = 1.0f;
  float s = 0.0f;
  float offset_x = 0.0f;
  float offset_y = 0.0f;
};

struct TemplatePlan {
  bool ok = false;
  std::string error;
  uint8_t anchor_kind = 0;  // 0 free, 1 on an atom, 2 on a bond
  int32_t anchor_atom = -1;
  int32_t anchor_bond = -1;
  std::vector<VecPt> positions;  // per template atom id; NaN for dead ids
  std::vector<int32_t> targets;  // per template atom id: editor atom it fuses with, or -1
};

VecPt template_centroid(const MoleculeGraph& graph, bool mirror);
float average_bond_length_2d(const MoleculeGraph& graph);
TemplatePlan place_template(const MoleculeGraph& editor, const MoleculeGraph& tpl,
                            const TemplatePlacement& placement, float snap_unit);
TemplatePlan plan_template_at_point(const MoleculeGraph& tpl, VecPt point, float scale, bool mirror);
TemplatePlan plan_template_on_atom(const MoleculeGraph& editor, const MoleculeGraph& tpl,
                                   int32_t atom, int32_t anchor_atom, bool mirror);
TemplatePlan plan_template_on_bond(const MoleculeGraph& editor, const MoleculeGraph& tpl,
                                   int32_t bond, int32_t anchor_bond, bool mirror, VecPt pointer);
bool commit_template_plan(GraphWithStyle& ed, const MoleculeGraph& tpl, const TemplatePlan& plan);

}  // namespace quorvane
