// Checks of the partial redraw: a structure prepared as the canvas prepares it,
// and two plans compared field by field.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "chem/ring_cache.h"
#include "depict/structure_plan.h"
#include "depict/structure_scene.h"

namespace quorvane {

// Takes the graph by value, so the caller's copy stays as it was unless moved in. The ring record
// is brought up to date after the preparation, because that step may change the graph, and the
// record has to describe the graph returned here.
inline MoleculeGraph prepared(MoleculeGraph g, RingCache& rings) {
  prepare_for_depiction(g, rings);
  update_ring_cache(g, rings);
  return g;
}

// Every field of every shape and tag, in order.
inline void expect_same_plan(const StructurePlan& got, const StructurePlan& want,
                             const std::string& what) {
  // The sizes are asserted because the loop below indexes both plans with the same i. A failed
  // ASSERT leaves only this function; a caller that should stop as well has to check
  // HasFatalFailure itself.
  ASSERT_EQ(got.shapes.size(), want.shapes.size()) << what;
  ASSERT_EQ(got.tags.size(), want.tags.size()) << what;
  EXPECT_EQ(got.first_atom_item, want.first_atom_item) << what;
  EXPECT_EQ(got.map.scale, want.map.scale) << what;
  for (size_t i = 0; i < want.shapes.size(); ++i) {
    const SceneItem& a = got.shapes[i];
    const SceneItem& b = want.shapes[i];
    const std::string at = what + ", item " + std::to_string(i);
    ASSERT_EQ(a.kind, b.kind) << at;
    ASSERT_EQ(a.points.size(), b.points.size()) << at;
    for (size_t k = 0; k < a.points.size(); ++k) {
      // Coordinates are compared exactly, with no tolerance: a plan drawn in part must give the
      // very same floats as a whole build, so even a last-digit rounding difference fails.
      EXPECT_EQ(a.points[k].x, b.points[k].x) << at;
      EXPECT_EQ(a.points[k].y, b.points[k].y) << at;
    }
    EXPECT_EQ(a.fill, b.fill) << at;
    EXPECT_EQ(a.stroke, b.stroke) << at;
    EXPECT_EQ(a.stroke_width, b.stroke_width) << at;
    EXPECT_EQ(a.radius, b.radius) << at;
    EXPECT_EQ(a.dash, b.dash) << at;
    EXPECT_EQ(a.gap, b.gap) << at;
    EXPECT_EQ(a.round_cap, b.round_cap) << at;
    EXPECT_EQ(a.font_family, b.font_family) << at;
    EXPECT_EQ(a.bold, b.bold) << at;
    EXPECT_EQ(a.italic, b.italic) << at;
    ASSERT_EQ(a.runs.size(), b.runs.size()) << at;
    for (size_t k = 0; k < a.runs.size(); ++k) {
      EXPECT_EQ(a.runs[k].text, b.runs[k].text) << at;
      EXPECT_EQ(a.runs[k].size, b.runs[k].size) << at;
      EXPECT_EQ(a.runs[k].dx, b.runs[k].dx) << at;
      EXPECT_EQ(a.runs[k].color, b.runs[k].color) << at;
    }
    // Tags run parallel to shapes: tag i describes shape i, so the order of items is checked too.
    const PlanTag& s = got.tags[i];
    const PlanTag& t = want.tags[i];
    EXPECT_EQ(s.argb, t.argb) << at;
    EXPECT_EQ(s.atom, t.atom) << at;
    EXPECT_EQ(s.bond, t.bond) << at;
    EXPECT_EQ(int(s.part), int(t.part)) << at;
  }
}

}  // namespace quorvane
