// The editor's working structure: a graph with its style and a count of its edits.
#pragma once

#include <cstdint>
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
  // Raised by every edit of the structure before it changes it: the act's undo
  // step (opened above the editing library) tells from it that the act changed
  // the structure.
  uint64_t revision = 0;
  std::set<int32_t> pinned_bonds;
  std::string source_text;
  RingRecordLink rings;  // the canvas lends its record of this structure

  GraphWithStyle() {
    style.bond_width = 1.8f;
    style.font_size = 15;
  }
};

}  // namespace quorvane
