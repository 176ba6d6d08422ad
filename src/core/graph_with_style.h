// The editor's working structure: a graph with its style, a change callback
// and a bounded history of structure snapshots.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/graph.h"
#include "core/style.h"

namespace quorvane {

struct GraphWithStyle {
  static constexpr size_t kHistoryLimit = 50;

  MoleculeGraph graph;
  Style style;
  std::function<void()> on_change;
  std::set<int32_t> pinned_bonds;
  std::string source_text;
  std::vector<MoleculeGraph> undo_history;
  std::vector<MoleculeGraph> redo_history;

  GraphWithStyle() {
    style.bond_width = 1.8f;
    style.font_size = 15;
  }

  // Records the structure before an edit: at most 50 snapshots are kept, redo
  // is emptied, and the change callback (a whole-document undo step) runs.
  void snapshot();
};

}  // namespace quorvane
