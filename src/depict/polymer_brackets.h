// Brackets of polymer S-groups: one bracket across every bond leaving a group
// and at most one label per group (n, co, ran, alt, blk), in graph units.
#pragma once

#include <string>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct BracketLabel {
  float x = 0, y = 0;    // the lower end of the group's right-most bracket
  float nx = 0, ny = 0;  // unit vector out of the group along the crossing bond
  float bond_length = 0;
  std::string text;
};

struct GroupLabelAnchors {
  std::vector<std::vector<VecPt>> brackets;  // four points each, ticks bent toward the group
  std::vector<BracketLabel> labels;
};

GroupLabelAnchors group_label_anchors(const MoleculeGraph& graph);

}  // namespace quorvane
