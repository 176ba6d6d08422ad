// One whole-document undo step.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/document_records.h"

namespace quorvane {

struct UndoSnapshot {
  MoleculeGraph graph;  // structure copy of the working structure
  Style style;
  std::vector<Sheet> sheets;  // every structure a structure copy
  int32_t active_sheet = 0;
  std::unordered_map<int32_t, std::string> typed_atom_labels;
  int32_t edited_fragment = -1;
};

}  // namespace quorvane
