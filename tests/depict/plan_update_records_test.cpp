// The partial redraw against the whole drawing for edits that reach the drawing
// through records other than positions and bonds: every side record an atom's
// key reads, Kekulé orders that shift along bonds the edit never touched, and a
// thick bond cut at its far end by a new bond crossing it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "depict/bond_strokes.h"
#include "depict/plan_update.h"
#include "plan_update_checks.h"
#include "support/structure_fixtures.h"

namespace quorvane {
namespace {

using Edit = std::function<void(MoleculeGraph&)>;
struct EditRow {
  const char* what;
  Edit edit;
};

int32_t ring_atom(int unit, int k) { return 7 * unit + k; }  // ring_chain_fixture's numbering
int32_t substituent(int unit) { return 7 * unit + 6; }

bool same_drawing(const StructurePlan& a, const StructurePlan& b) {
  if (a.shapes.size() != b.shapes.size()) return false;
  for (size_t i = 0; i < a.shapes.size(); ++i) {
    const SceneItem &x = a.shapes[i], &y = b.shapes[i];
    if (x.kind != y.kind || x.fill != y.fill || x.font_family != y.font_family || x.bold != y.bold ||
        x.points.size() != y.points.size() || x.runs.size() != y.runs.size())
      return false;
    for (size_t k = 0; k < x.points.size(); ++k)
      if (x.points[k].x != y.points[k].x || x.points[k].y != y.points[k].y) return false;
    for (size_t k = 0; k < x.runs.size(); ++k)
      if (x.runs[k].text != y.runs[k].text || x.runs[k].size != y.runs[k].size || x.runs[k].dx != y.runs[k].dx)
        return false;
  }
  return true;
}

// Each row on the base: the edit drawn in part over the base's plan equals the
// whole drawing, and so does the undo. The edit must change the drawing.
void expect_rows_drawn_in_part(const MoleculeGraph& base, const RingCache& rings, const std::vector<EditRow>& rows,
                               const Style& style = {}) {
  PlanOptions options;
  options.graph_origin = true;
  const StructurePlan before = build_structure_plan(base, rings, style, {}, {}, options);
  for (const EditRow& row : rows) {
    StructurePlan plan;
    std::shared_ptr<PlanTrace> trace;
    update_structure_plan(plan, trace, base, rings, style, {}, {}, options, 1);
    RingCache edited_rings;
    MoleculeGraph g = base;
    row.edit(g);
    g = prepared(std::move(g), edited_rings);
    const StructurePlan whole = build_structure_plan(g, edited_rings, style, {}, {}, options);
    EXPECT_FALSE(same_drawing(whole, before)) << row.what << ": the edit changes nothing drawn";
    EXPECT_TRUE(update_structure_plan(plan, trace, g, edited_rings, style, {}, {}, options, 1)) << row.what;
    expect_same_plan(plan, whole, row.what);
    EXPECT_TRUE(update_structure_plan(plan, trace, base, rings, style, {}, {}, options, 1)) << row.what;
    expect_same_plan(plan, before, std::string(row.what) + " undone");
  }
}

TEST(PlanUpdateRecords, EachRecordAnAtomsDrawingReadsIsDrawnAgain) {
  MoleculeGraph g = testing::ring_chain_fixture(210);
  g.atoms[size_t(substituent(3))].charge = -1;
  g.charge_marks[substituent(3)] = {0.3f, -0.2f, 1.0f};
  g.atoms[size_t(substituent(6))].charge = -1;
  g.atoms[size_t(substituent(4))].elem = 0;  // a query atom, drawn by its label
  g.atom_queries[substituent(4)] = AtomQuery{2, {}, "Ph", {}, 0, ""};
  RingCache rings;
  const MoleculeGraph base = prepared(std::move(g), rings);
  expect_rows_drawn_in_part(
      base, rings,
      {
          {"charge mark moved", [](MoleculeGraph& m) { m.charge_marks[substituent(3)].dx += 0.4f; }},
          {"charge mark scaled", [](MoleculeGraph& m) { m.charge_marks[substituent(3)].scale = 1.6f; }},
          {"charge mark added", [](MoleculeGraph& m) { m.charge_marks[substituent(6)] = {0.2f, 0.3f, 1.0f}; }},
          {"charge mark removed", [](MoleculeGraph& m) { m.charge_marks.erase(substituent(3)); }},
          {"query label", [](MoleculeGraph& m) { m.atom_queries[substituent(4)].group_label = "Bn"; }},
          {"label font", [](MoleculeGraph& m) { m.label_family[substituent(5)] = "Courier New"; }},
          {"radical", [](MoleculeGraph& m) { m.atoms[size_t(substituent(8))].radical = 2; }},
          {"hydrogen count", [](MoleculeGraph& m) { m.atoms[size_t(substituent(10))].explicit_h = 0; }},
          {"bold label", [](MoleculeGraph& m) { m.atoms[size_t(substituent(9))].label_flags = 1; }},
      });
}

// Anthracene units side by side, joined by single bonds: the Kekulé pattern
// drawn for a unit is the ring record's, and one edit can shift it along bonds
// of the unit that the edit does not touch.
MoleculeGraph anthracene_chain(int units) {
  MoleculeGraph g;
  const float r3 = std::sqrt(3.0f);
  int32_t previous = -1;
  for (int u = 0; u < units; ++u) {
    std::vector<std::pair<VecPt, int32_t>> placed;
    auto atom_at = [&](float x, float y) {
      for (const auto& [p, id] : placed)
        if (std::fabs(p.x - x) < 1e-3f && std::fabs(p.y - y) < 1e-3f) return id;
      const int32_t id = g.add_atom(6, 0, 0, 0, -1, 0, true, x, y);
      placed.push_back({{x, y}, id});
      return id;
    };
    const float x0 = float(u) * (3 * r3 + 1);
    int32_t left = -1, right = -1;
    for (int ring = 0; ring < 3; ++ring) {
      int32_t v[6];
      for (int k = 0; k < 6; ++k) {
        const float a = float((90 + 60 * k) * M_PI / 180);
        v[k] = atom_at(x0 + float(ring) * r3 + std::cos(a), std::sin(a));
      }
      for (int k = 0; k < 6; ++k)
        if (g.bond_between(v[k], v[(k + 1) % 6]) < 0) {
          const int32_t b = g.add_bond(v[k], v[(k + 1) % 6], 1, BT_AROMATIC);
          g.bonds[size_t(b)].aromatic = 1;
        }
      if (ring == 0) left = v[1];
      if (ring == 2) right = v[5];
    }
    if (previous >= 0) g.add_bond(previous, left, 1);
    previous = right;
  }
  return g;
}

TEST(PlanUpdateRecords, KekuleOrdersShiftedAlongUntouchedBondsAreDrawnAgain) {
  RingCache rings;
  const MoleculeGraph base = prepared(anthracene_chain(24), rings);
  const int32_t at = 14 * 5 + 2;  // an outer atom of unit 5
  const std::vector<EditRow> rows = {
      {"ring atom made nitrogen", [at](MoleculeGraph& g) { g.atoms[size_t(at)].elem = 7; }},
      {"ring bond made single", [at](MoleculeGraph& g) {
         const int32_t b = g.incident_bonds(at).front();
         g.bonds[size_t(b)].aromatic = 0;
         g.bonds[size_t(b)].bond_type = BT_SINGLE;
       }},
  };
  // Each edit redraws bonds away from the atom it touches with the other order.
  for (const EditRow& row : rows) {
    MoleculeGraph g = base;
    row.edit(g);
    RingCache edited;
    g = prepared(std::move(g), edited);
    int shifted = 0;
    for (int32_t b : g.bond_slots()) {
      const BondRecord& r = g.bonds[size_t(b)];
      if (r.atom1 != at && r.atom2 != at && base.is_bond_live(b))
        shifted += drawn_bond_order(g, edited.kekule, b) != drawn_bond_order(base, rings.kekule, b);
    }
    EXPECT_GT(shifted, 2) << row.what;
  }
  expect_rows_drawn_in_part(base, rings, rows);
}

// Thick bonds: a new bond crossing a long link at a shallow angle cuts the
// link's line to its far (second) end, which then no longer joins the ring
// bonds there; those are outlined again although nothing near them changed.
TEST(PlanUpdateRecords, AThickBondCutToItsSecondEndHasItsNeighboursOutlinedAgain) {
  const int unit = 10;
  MoleculeGraph g = testing::ring_chain_fixture(210);
  for (int32_t a : g.atom_slots())
    if (a >= ring_atom(unit + 1, 0)) g.atoms[size_t(a)].x += 3;  // the link into unit 11: 4 long
  RingCache rings;
  const MoleculeGraph base = prepared(std::move(g), rings);
  const int32_t link = base.bond_between(ring_atom(unit, 0), ring_atom(unit + 1, 3));
  ASSERT_EQ(base.bonds[size_t(link)].atom2, ring_atom(unit + 1, 3));
  Style style;
  style.bond_width = 6;
  style.font_size = 8;
  expect_rows_drawn_in_part(base, rings,
                            {{"bond crossing the link near its second end",
                              [](MoleculeGraph& m) {
                                m.add_bond(ring_atom(unit - 1, 1), m.add_atom(6, 0, 0, 0, -1, 0, false, 33.4f, 0.01f),
                                           1);
                              }}},
                            style);
}

}  // namespace
}  // namespace quorvane
