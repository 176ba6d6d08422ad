#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "depict/hit_grid.h"
#include "depict/polymer_brackets.h"
#include "support/structure_fixtures.h"

namespace quorvane {
namespace {

using testing::add_fixture_atom;

TEST(PolymerBrackets, RepeatUnitGetsTwoBracketsAndOneLabel) {
  const MoleculeGraph g = testing::polymer_fixture();
  const GroupLabelAnchors a = group_label_anchors(g);
  ASSERT_EQ(a.brackets.size(), 2u);
  ASSERT_EQ(a.labels.size(), 1u);
  const BracketLabel& l = a.labels[0];
  EXPECT_EQ(l.text, "n");
  EXPECT_GT(l.nx, 0.5f);  // pointing out of the group, to the right
  EXPECT_NEAR(l.bond_length, 1, 1e-4);
  // The label sits at the lower end (larger y) of the right-hand bracket.
  const auto& right = a.brackets[1];
  EXPECT_FLOAT_EQ(l.y, std::max(right[1].y, right[2].y));
  // Each bracket is 0.9 bond lengths long with ticks 0.15 long bent inward.
  const float dx = right[2].x - right[1].x, dy = right[2].y - right[1].y;
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 0.9f, 1e-4);
  const float tx = right[0].x - right[1].x, ty = right[0].y - right[1].y;
  EXPECT_NEAR(std::sqrt(tx * tx + ty * ty), 0.15f, 1e-4);
  EXPECT_LT(tx, 0);  // toward the group on the left
}

TEST(PolymerBrackets, CopolymerLabelsAndDegenerateBonds) {
  MoleculeGraph g = testing::polymer_fixture();
  g.polymer_sgroups[0].type = 1;
  g.polymer_sgroups[0].label.clear();
  const char* expected[] = {"co", "ran", "alt", "blk"};
  for (uint8_t sub = 0; sub < 4; ++sub) {
    g.polymer_sgroups[0].subtype = sub;
    EXPECT_EQ(group_label_anchors(g).labels.at(0).text, expected[sub]);
  }
  g.polymer_sgroups[0].type = 2;  // a monomer without a label: brackets only
  EXPECT_TRUE(group_label_anchors(g).labels.empty());
  EXPECT_EQ(group_label_anchors(g).brackets.size(), 2u);
  // No crossing bond: nothing at all; a zero-length crossing bond: neither bracket nor label.
  MoleculeGraph lone;
  add_fixture_atom(lone, "C", 0, 0);
  add_fixture_atom(lone, "C", 0, 0);
  lone.add_bond(0, 1, 1);
  PolymerSGroup sg;
  sg.atoms = {0};
  lone.polymer_sgroups.push_back(sg);
  const GroupLabelAnchors none = group_label_anchors(lone);
  EXPECT_TRUE(none.brackets.empty());
  EXPECT_TRUE(none.labels.empty());
}

TEST(PolymerBrackets, EqualMidpointsKeepTheFirstBracket) {
  // Two vertical crossing bonds above and below the group: same midpoint x.
  MoleculeGraph g;
  add_fixture_atom(g, "C", 0, 0);
  add_fixture_atom(g, "C", 0, -1);
  add_fixture_atom(g, "C", 0, 1);
  g.add_bond(0, 1, 1);
  g.add_bond(0, 2, 1);
  PolymerSGroup sg;
  sg.atoms = {0};
  g.polymer_sgroups.push_back(sg);
  const GroupLabelAnchors a = group_label_anchors(g);
  ASSERT_EQ(a.labels.size(), 1u);
  EXPECT_FLOAT_EQ(a.labels[0].y, -0.5f);  // horizontal bracket: its ends share y, the second end wins
  EXPECT_FLOAT_EQ(a.labels[0].ny, -1);
}

TEST(AtomBondGrid, CellSizeFromMedianBondLength) {
  auto graph_with = [](std::initializer_list<float> lengths) {
    MoleculeGraph g;
    float x = 0;
    for (float l : lengths) {
      const int a = add_fixture_atom(g, "C", x, 10);
      const int b = add_fixture_atom(g, "C", x + l, 10);
      g.add_bond(a, b, 1);
      x += 10;
    }
    return g;
  };
  AtomBondGrid grid;
  grid.build(MoleculeGraph{}, 0);
  EXPECT_FLOAT_EQ(grid.cell_size, 1);
  grid.build(graph_with({1, 2, 3}), 0);
  EXPECT_FLOAT_EQ(grid.cell_size, 2);
  grid.build(graph_with({4, 1, 3, 2}), 0);
  EXPECT_FLOAT_EQ(grid.cell_size, 3);
}

TEST(AtomBondGrid, QueriesAndStaleness) {
  MoleculeGraph g;
  add_fixture_atom(g, "C", -0.5f, 0);
  add_fixture_atom(g, "C", 0.5f, 0);
  add_fixture_atom(g, "C", 100, 100);
  add_fixture_atom(g, "C", 0, 0);
  g.add_bond(0, 1, 1);
  g.add_bond(3, 2, 1);  // (0, 0) to (100, 100): oversized at cell size 1
  AtomBondGrid grid;
  std::vector<int32_t> ids;
  grid.query_atoms(0, 0, 1, ids);
  EXPECT_TRUE(ids.empty());  // not built
  grid.build(g, 1);
  EXPECT_EQ(grid.atom_cells[0].cx0, -1);  // floor, not truncation
  EXPECT_EQ(grid.atom_cells[1].cx0, 0);
  EXPECT_EQ(grid.bond_cells[1].mode, 2);
  grid.query_bonds(50, -40, 0.1f, ids);
  EXPECT_EQ(ids, std::vector<int32_t>{1});
  grid.query_atoms(0.2f, 0.2f, 0.1f, ids);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 3}));
  grid.query_atoms(0.2f, 0.2f, 0.1f, ids);  // the stamp changes: same answer again
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 3}));
  grid.query_atoms(-0.1f, 0, 0.5f, ids);  // two cells: each atom once
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 3}));
  grid.query_cells(grid.atom_cell_map, 1, 0, 0, 1, ids);
  EXPECT_TRUE(ids.empty());
  EXPECT_TRUE(grid.is_current(g));
  g.atoms[0].elem = 7;
  EXPECT_TRUE(grid.is_current(g));
  g.atoms[0].x += 1e-3f;
  EXPECT_FALSE(grid.is_current(g));
}

TEST(AtomBondGrid, HugeCoordinatesStayInRange) {
  MoleculeGraph g;
  add_fixture_atom(g, "C", 3e38f, -3e38f);
  add_fixture_atom(g, "C", -3e38f, 3e38f);
  add_fixture_atom(g, "C", 1, 1);
  g.add_bond(0, 1, 1);
  AtomBondGrid grid;
  grid.build(g, 1);
  EXPECT_EQ(grid.bond_cells[0].mode, 2);
  EXPECT_EQ(grid.atom_cells[0].cx0, std::numeric_limits<int32_t>::max());
  std::vector<int32_t> ids;
  grid.query_atoms(0, 0, 1000, ids);  // cell numbers far from the huge ones
  EXPECT_EQ(ids, std::vector<int32_t>{2});
  grid.query_atoms(3e38f, -3e38f, 1, ids);
  EXPECT_EQ(ids, std::vector<int32_t>{0});
}

}  // namespace
}  // namespace quorvane
