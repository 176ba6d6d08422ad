// The editor's working structure: a graph with its style and a change callback.
#pragma once

#include <functional>
#include <set>
#include <string>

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
  MoleculeGraph graph;
  Style style;
  std::function<void()> on_change;
  uint64_t revision = 0;  // raised by every edit, before it changes the structure
  std::set<int32_t> pinned_bonds;
  std::string source_text;
  RingRecordLink rings;  // the canvas lends its record of this structure

  GraphWithStyle() {
    style.bond_width = 1.8f;
    style.font_size = 15;
  }

  // Before an edit: the change callback records the whole-document undo step
  // (the document's snapshot; the structure keeps no history of its own).
  void snapshot();
};

}  // namespace quorvane
