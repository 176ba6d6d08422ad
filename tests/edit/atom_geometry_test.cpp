/*
 * Exercises the edits that flip, move, translate and rotate atoms, and the choice of direction for
 * a new bond. A test fills the fixture's graph, calls an edit on ed, then reads coordinates,
 * parities and bond marks back through g(). graph_steps() shows whether the edit was recorded, and
 * next_frame() between edits keeps their steps apart. The direction tests only query the graph and
 * record nothing.
 */
#include <gtest/gtest.h>

#include "edit/atom_geometry.h"
#include "edit/edit_fixture.h"
#include "support/graph_builder.h"

namespace quorvane::testing {
namespace {

class AtomGeometry : public EditTest {
 protected:
  // C(F)(Cl)(Br)H drawn with a wedge to F; the parity comes from the wedge.
  int32_t wedged_centre() {
    MoleculeGraph m;
    const int32_t c = m.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0);
    m.add_atom(9, 0, 0, 0, -1, 0, false, 1, 0);
    m.add_atom(17, 0, 0, 0, -1, 0, false, -0.5f, 0.87f);
    m.add_atom(35, 0, 0, 0, -1, 0, false, -0.5f, -0.87f);
    m.add_bond(c, 1, 1, BT_SINGLE, BS_WEDGE);
    m.add_bond(c, 2);
    m.add_bond(c, 3);
    // The parity is read from the wedge, so this has to follow the bonds and coordinates. Only the
    // centre then gets a z; the other atoms keep NaN, which the flip tests rely on.
    m.perceive_missing_stereo();
    m.atoms[size_t(c)].z = 0.5f;
    set_graph(std::move(m));
    return c;
  }
  std::vector<int32_t> all() {
    std::vector<int32_t> ids;
    for (int32_t a : g().atom_slots()) ids.push_back(a);
    return ids;
  }
};

TEST_F(AtomGeometry, SingleAtomFlipsOnlyAboutAGivenAxis) {
  add(6, 1, 2);
  // Without an axis the flip goes about the middle of the atoms' own box, which for one atom is
  // the atom itself, so nothing moves and no step is recorded. With the axis at 3, x = 1 lands on
  // 2 * 3 - 1 = 5.
  flip_atoms(ed, {0}, true, false);
  EXPECT_FLOAT_EQ(g().atoms[0].x, 1);
  EXPECT_EQ(graph_steps(), 0u);
  flip_atoms(ed, {0}, true, false, 3.0f);
  EXPECT_FLOAT_EQ(g().atoms[0].x, 5);
  EXPECT_EQ(graph_steps(), 1u);
}

TEST_F(AtomGeometry, MirrorInvertsParitiesTurnThroughThePlaneSwapsWedges) {
  int32_t c = wedged_centre();
  const uint8_t parity = g().atoms[size_t(c)].chirality;
  ASSERT_NE(parity, 0);
  flip_atoms(ed, all(), true, false);
  // Parity is 1 or 2, so 3 - parity is the opposite one. The wedge stays as drawn because the
  // mirrored positions already express the inversion.
  EXPECT_EQ(g().atoms[size_t(c)].chirality, 3 - parity);
  EXPECT_EQ(g().bonds[0].stereo, BS_WEDGE);
  EXPECT_FLOAT_EQ(g().atoms[1].x, -0.5f);  // about the box centre x = 0.25

  c = wedged_centre();
  // With the last flag set, the flip is a turn in space: the parity survives, wedge becomes hash
  // and z changes sign, while an atom with no z keeps NaN.
  flip_atoms(ed, all(), false, true);
  EXPECT_EQ(g().atoms[size_t(c)].chirality, parity);
  EXPECT_EQ(g().bonds[0].stereo, BS_HASH);
  EXPECT_FLOAT_EQ(g().atoms[size_t(c)].z, -0.5f);
  EXPECT_TRUE(std::isnan(g().atoms[1].z));
}

TEST_F(AtomGeometry, PartialMirrorInvertsOnlyCentresItHoldsWhole) {
  MoleculeGraph m;
  const int32_t c = m.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0);
  std::vector<int32_t> order;
  for (int i = 0; i < 4; ++i) {
    order.push_back(m.add_atom(int16_t(9 + i), 0, 0, 0, -1, 0, false, float(std::cos(i * 1.57)),
                               float(std::sin(i * 1.57))));
    m.add_bond(c, order.back());
  }
  m.atoms[size_t(c)].chirality = 1;
  m.set_reference_order(c, order);
  set_graph(m);
  // One of the four neighbours stays behind, so the centre keeps parity 1. The second flip
  // includes all four and turns 1 into 2.
  flip_atoms(ed, {c, order[0], order[1], order[2]}, true, false);
  EXPECT_EQ(g().atoms[size_t(c)].chirality, 1);
  flip_atoms(ed, {c, order[0], order[1], order[2], order[3]}, true, false);
  EXPECT_EQ(g().atoms[size_t(c)].chirality, 2);
}

TEST_F(AtomGeometry, NewBondDirections) {
  add(6, 0, 0);
  EXPECT_FLOAT_EQ(new_bond_direction(ed.graph, 0).x, 0);
  EXPECT_FLOAT_EQ(new_bond_direction(ed.graph, 0).y, -1);
  EXPECT_FLOAT_EQ(new_bond_direction(ed.graph, 7).x, 0);  // dead atom: (0, 0)
  EXPECT_FLOAT_EQ(new_bond_direction(ed.graph, 7).y, 0);

  // A terminal atom at the +x end of a horizontal bond: 120 degrees from the
  // bond, on the side with more room.
  add(6, 1, 0);
  g().add_bond(0, 1);
  VecPt d = new_bond_direction(ed.graph, 1);
  EXPECT_NEAR(d.x, 0.5f, 1e-4);
  EXPECT_NEAR(d.y, -0.866f, 1e-3);
  // This oxygen is not bonded, yet it sits almost on the tip of the preferred direction, (1.5,
  // -0.87), so the choice switches to the mirror-image side.
  add(8, 1.5f, -0.9f);
  d = new_bond_direction(ed.graph, 1);
  EXPECT_NEAR(d.x, 0.5f, 1e-4);
  EXPECT_NEAR(d.y, 0.866f, 1e-3);
}

TEST_F(AtomGeometry, FusionAtomContinuesTheSharedBondAndAlkynesRunStraight) {
  load("c1ccc2ccccc2c1");
  int32_t fusion = -1;
  for (int32_t a : g().atom_slots())
    if (g().neighbors(a).size() == 3) fusion = a;
  ASSERT_GE(fusion, 0);
  int32_t other = -1;
  for (int32_t n : g().neighbors(fusion))
    if (g().neighbors(n).size() == 3) other = n;
  // The expected direction is the unit vector from the other fusion atom to this one, which leads
  // out of both rings.
  const VecPt d = new_bond_direction(ed.graph, fusion);
  const float len = distance(g(), fusion, other);
  EXPECT_NEAR(d.x, (g().atoms[size_t(fusion)].x - g().atoms[size_t(other)].x) / len, 1e-3);
  EXPECT_NEAR(d.y, (g().atoms[size_t(fusion)].y - g().atoms[size_t(other)].y) / len, 1e-3);

  set_graph(test::build_graph("C C C", "0#1-2"));
  g().atoms[0] = {};
  for (int i = 0; i < 3; ++i) g().atoms[size_t(i)].elem = 6;
  g().atoms[0].x = 0;  g().atoms[0].y = 0;
  g().atoms[1].x = 0.6f; g().atoms[1].y = 0.8f;
  g().atoms[2].x = 1.6f; g().atoms[2].y = 0.8f;
  // Atom 1 lies at distance 1 along (0.6, 0.8), so a new bond at the triple-bonded end points
  // exactly the opposite way.
  const VecPt e = new_bond_direction(ed.graph, 0);
  EXPECT_NEAR(e.x, -0.6f, 1e-4);
  EXPECT_NEAR(e.y, -0.8f, 1e-4);
}

TEST_F(AtomGeometry, ContractionHeadCarriesItsHiddenAtoms) {
  set_graph(test::build_graph("C C C", "0-1-2"));
  for (int i = 0; i < 3; ++i) {
    g().atoms[size_t(i)].x = float(i);
    g().atoms[size_t(i)].y = 0;
  }
  g().contractions.push_back({1, "Et", {2}, 0});
  // The head moves by (0, 2), and hidden atom 2 gets the same shift, from (2, 0) to (2, 2). Atom 0
  // is bonded to the head but not hidden, so it stays.
  move_atom(ed, 1, 1, 2, true);
  EXPECT_FLOAT_EQ(g().atoms[2].x, 2);
  EXPECT_FLOAT_EQ(g().atoms[2].y, 2);
  EXPECT_FLOAT_EQ(g().atoms[0].y, 0);
  next_frame();
  translate_atoms(ed, {1}, 1, 0, true);
  EXPECT_FLOAT_EQ(g().atoms[2].x, 3);
  next_frame();
  rotate_atoms(ed, {0}, 0, 0, float(M_PI / 2), true);
  EXPECT_NEAR(g().atoms[0].x, 0, 1e-6);
  next_frame();
  // The target is where atom 1 already stands after the translation, and the last argument is
  // false: four calls in four frames leave three steps.
  move_atom(ed, 1, 2, 2, false);
  EXPECT_EQ(graph_steps(), 3u);
}

}  // namespace
}  // namespace quorvane::testing
