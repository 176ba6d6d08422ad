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

struct RingCache;  // chem/ring_cache.h

// Where the edits of a working structure leave their ring perception, so that
// the painter of that structure finds it current instead of perceiving the
// rings again. A copy of the structure does not inherit the link: its edits
// perceive into records of their own.
struct RingRecordLink {
  RingCache* record = nullptr;
  RingRecordLink() = default;
  RingRecordLink(const RingRecordLink&) {}
  RingRecordLink& operator=(const RingRecordLink&) { return *this; }
};

struct GraphWithStyle {
  static constexpr size_t kHistoryLimit = 50;

  MoleculeGraph graph;
  Style style;
  std::function<void()> on_change;
  std::set<int32_t> pinned_bonds;
  std::string source_text;
  std::vector<MoleculeGraph> undo_history;
  std::vector<MoleculeGraph> redo_history;
  RingRecordLink rings;  // the canvas lends its record of this structure

  GraphWithStyle() {
    style.bond_width = 1.8f;
    style.font_size = 15;
  }

  // Records the structure before an edit: at most 50 snapshots are kept, redo
  // is emptied, and the change callback (a whole-document undo step) runs.
  void snapshot();
};

}  // namespace quorvane
