/*
 * Exercises the edits on existing bonds: wedges and other stereo marks, orders, types, double-bond
 * configuration and the side on which the second line is drawn. Most tests build a small graph,
 * give it coordinates with place(), since parity and configuration are read from the drawing, and
 * then call an edit on ed. Results are read from the bond and atom records, and graph_steps()
 * tells whether the edit was recorded. ed.pinned_bonds is state that outlives a call: it keeps a
 * configuration chosen by hand from being derived again when atoms move.
 */
#include <gtest/gtest.h>

#include "chem/kekule_patterns.h"
#include "chem/sssr.h"
#include "edit/atom_geometry.h"
#include "edit/bond_edits.h"
#include "edit/edit_fixture.h"
#include "support/graph_builder.h"

namespace quorvane::testing {
namespace {

class BondEdits : public EditTest {
 protected:
  // Atoms of a graph_builder graph get coordinates from a list.
  void place(std::initializer_list<VecPt> points) {
    // Points go to atoms 0, 1, 2 and so on, so a list must not be longer than the graph's atoms.
    // The coordinates are written directly, without an edit, so marks that depend on them are not
    // updated here.
    int32_t i = 0;
    for (const VecPt& p : points) {
      g().atoms[size_t(i)].x = p.x;
      g().atoms[size_t(i)].y = p.y;
      ++i;
    }
  }
  // 2-butanol-like centre C1 with neighbours C0, O2, C3; the bond 2-1 is drawn
  // from the terminal oxygen.
  void butanol() {
    set_graph(test::build_graph("C C O C C", "0-1 2-1 1-3-4"));
    place({{-1, 0}, {0, 0}, {0, -1}, {0.87f, 0.5f}, {1.87f, 0.5f}});
  }
};

TEST_F(BondEdits, WedgeGetsItsNarrowEndOnTheStereocentre) {
  butanol();
  // Positions 1 and 2 are sides relative to the direction from atom1 to atom2. Setting the wedge
  // swaps the ends from 2-1 to 1-2, so the stored side has to become 2 for the line to stay where
  // it was drawn.
  g().bonds[1].dblpos = 1;
  set_bond_wedge(ed, 1, BS_WEDGE);
  EXPECT_EQ(g().bonds[1].atom1, 1);
  EXPECT_EQ(g().bonds[1].atom2, 2);
  EXPECT_EQ(g().bonds[1].dblpos, 2);
  EXPECT_EQ(g().bonds[1].stereo, BS_WEDGE);
  EXPECT_NE(g().atoms[1].chirality, 0);
  EXPECT_EQ(graph_steps(), 1u);
  next_frame();
  set_bond_wedge(ed, 1, BS_WEDGE);  // already so: nothing recorded
  EXPECT_EQ(graph_steps(), 1u);
  // Back to a plain bond: the centre loses the parity its only wedge gave it.
  set_bond_wedge(ed, 1, BS_NONE);
  EXPECT_EQ(g().atoms[1].chirality, 0);
}

TEST_F(BondEdits, WedgeBetweenTwoCandidatesKeepsAtomOneWithThreeNeighbours) {
  set_graph(test::build_graph("C C F Cl Br I", "0-1 0-2 0-3 1-4 1-5"));
  place({{0, 0}, {1, 0}, {-0.5f, 0.87f}, {-0.5f, -0.87f}, {1.5f, 0.87f}, {1.5f, -0.87f}});
  // Both ends have three neighbours and qualify as the narrow end, so there is no reason to swap
  // and atom 0 stays first.
  set_bond_wedge(ed, 0, BS_HASH);
  EXPECT_EQ(g().bonds[0].atom1, 0);
}

TEST_F(BondEdits, AnotherWedgeKeepsTheParity) {
  butanol();
  set_bond_wedge(ed, 1, BS_WEDGE);
  const uint8_t parity = g().atoms[1].chirality;
  ASSERT_NE(parity, 0);
  const int32_t other = g().bond_between(1, 3);
  // The second mark is computed to depict the parity the centre already has. The narrow end is at
  // atom1, hence the check that this bond starts at the centre; otherwise the mark would say
  // nothing about atom 1.
  g().bonds[size_t(other)].stereo = uint8_t(g().wedge_code_for_parity(1, other));
  ASSERT_EQ(g().bonds[size_t(other)].atom1, 1);
  // The remaining wedge still defines the centre, so removing the first one does not clear the
  // parity, unlike for a centre with a single wedge.
  set_bond_wedge(ed, 1, BS_NONE);
  EXPECT_EQ(g().atoms[1].chirality, parity);
}

TEST_F(BondEdits, NewDoubleBondTakesTheMarkItsDrawingImplies) {
  set_graph(test::build_graph("C C C C", "0-1-2-3"));
  place({{-0.5f, 0.87f}, {0, 0}, {1, 0}, {1.5f, 0.87f}});
  // The pin is planted beforehand to show that setting the order releases it. Both outer carbons
  // lie above the bond, and that same-side drawing gives BS_DB_CONF1.
  ed.pinned_bonds.insert(1);
  EXPECT_EQ(set_bond_order(ed, 1, 2, 0), 1);
  EXPECT_EQ(g().bonds[1].stereo, BS_DB_CONF1);
  EXPECT_FALSE(ed.pinned_bonds.count(1));
}

TEST_F(BondEdits, StereoOnATripleBondMakesADoubleBond) {
  // The sulfur can stay a stereocentre with a double bond, so its wedge stays; a
  // carbon end could not, and loses the wedge rooted at it.
  set_graph(test::build_graph("S N C C", "0#1 0-2 0-3"));
  place({{0, 0}, {1, 0}, {-0.5f, 0.87f}, {-0.5f, -0.87f}});
  EXPECT_EQ(set_bond_stereo(ed, 0, BS_WEDGE), 1);
  EXPECT_EQ(g().bonds[0].order, 2);
  EXPECT_EQ(g().bonds[0].bond_type, BT_DOUBLE);
  EXPECT_EQ(g().bonds[0].stereo, BS_WEDGE);

  set_graph(test::build_graph("C C C", "0#1-2"));
  place({{0, 0}, {1, 0}, {2, 0}});
  // The call reports a change even though the wedge is not kept, for the order has fallen from 3
  // to 2.
  EXPECT_EQ(set_bond_stereo(ed, 0, BS_WEDGE), 1);
  EXPECT_EQ(g().bonds[0].order, 2);
  EXPECT_EQ(g().bonds[0].stereo, BS_NONE);
}

TEST_F(BondEdits, AromaticBondOrdersGoThroughAKekuleStructure) {
  load("c1ccccc1");
  // In an aromatic ring, the Kekulé assignment tells which bonds count as single. The loop keeps
  // the last of these.
  const std::map<int32_t, int> kekule = compute_kekule_orders(g(), find_sssr(g()));
  int32_t single = -1;
  for (const auto& [b, order] : kekule)
    if (order == 1) single = b;
  ASSERT_GE(single, 0);
  // The order it already has records nothing.
  EXPECT_TRUE(set_aromatic_bond_order(ed, single, 1, -1));
  EXPECT_EQ(graph_steps(), 0u);
  // Making a single bond double means moving the whole ring to the other alternating form, so the
  // bond remains aromatic.
  EXPECT_EQ(set_bond_order(ed, single, 2, 0), 1);
  EXPECT_EQ(graph_steps(), 1u);
  EXPECT_EQ(g().bonds[size_t(single)].order, 2);
  EXPECT_TRUE(g().bonds[size_t(single)].aromatic);

  next_frame();
  // No alternating form contains a triple bond, so here the aromatic flag goes from the bond and
  // from both of its atoms.
  EXPECT_EQ(set_bond_order(ed, single, 3, 0), 1);
  const BondRecord& t = g().bonds[size_t(single)];
  EXPECT_EQ(t.order, 3);
  EXPECT_EQ(t.bond_type, BT_TRIPLE);
  EXPECT_FALSE(t.aromatic);
  EXPECT_FALSE(g().atoms[size_t(t.atom1)].aromatic);
  EXPECT_FALSE(g().atoms[size_t(t.atom2)].aromatic);
}

TEST_F(BondEdits, BondTypes) {
  butanol();
  set_bond_wedge(ed, 1, BS_WEDGE);
  next_frame();
  // The wedge set before has turned the bond to 1-2. The dative type removes the mark but not that
  // direction, so reversing it gives atom1 = 2.
  EXPECT_TRUE(set_bond_type(ed, 1, BT_DATIVE));
  EXPECT_EQ(g().bonds[1].stereo, BS_NONE);
  EXPECT_EQ(g().bonds[1].order, 1);
  EXPECT_EQ(reverse_dative_bond(ed, 1), 1);
  EXPECT_EQ(g().bonds[1].atom1, 2);
  EXPECT_TRUE(set_bond_type(ed, 0, BT_HYDROGEN));
  EXPECT_EQ(g().bonds[0].order, 0);
  EXPECT_EQ(g().bonds[0].stereo, 0);
  // Bond 0 is now a hydrogen bond, not a dative one, so there is nothing to reverse and the result
  // is 0.
  EXPECT_EQ(reverse_dative_bond(ed, 0), 0);
}

TEST_F(BondEdits, ReversingAHollowWedgeTouchesNoParity) {
  butanol();
  g().atoms[1].chirality = 1;
  g().set_reference_order(1, {0, 2, 3});
  // The bond still runs 2-1, and reversing it puts the centre first. The parity set by hand must
  // survive, as a hollow wedge does not define one.
  g().bonds[1].stereo = BS_HOLLOW_WEDGE;
  EXPECT_TRUE(reverse_stereo_bond(ed, 1));
  EXPECT_EQ(g().bonds[1].atom1, 1);
  EXPECT_EQ(g().atoms[1].chirality, 1);
  EXPECT_FALSE(reverse_stereo_bond(ed, 0));
}

TEST_F(BondEdits, DoubleBondPositionsCycleFromTheDefault) {
  set_graph(test::build_graph("C C C C O", "0-1=2-3 1-4"));
  place({{0, 0}, {1, 0}, {1.5f, -0.87f}, {2.5f, -0.87f}, {1.5f, 0.87f}});
  const int32_t db = g().bond_between(1, 2);
  const int first = default_double_bond_position(ed.graph, db);
  const int next = cycle_double_bond_position(ed, db);
  // No position has been stored yet, so the cycle 1, 2, 3, 1 starts from the default that is
  // currently shown: a default of 2 leads to 3.
  EXPECT_EQ(next, first == 1 ? 2 : first == 2 ? 3 : 1);
  ASSERT_TRUE(set_double_bond_position(ed, db, 3));
  EXPECT_EQ(cycle_double_bond_position(ed, db), 1);
  // Only 1 to 3 are positions, so 4 is refused; bond 0 is single and gives -1.
  EXPECT_FALSE(set_double_bond_position(ed, db, 4));
  EXPECT_EQ(cycle_double_bond_position(ed, 0), -1);
}

TEST_F(BondEdits, CentredDefaultWhenNeitherEndCarriesHydrogen) {
  for (const char* smiles : {"CC(C)=O", "CC(C)=C(C)C"}) {
    load(smiles);
    int32_t db = -1;
    for (int32_t b : g().bond_slots())
      if (g().bonds[size_t(b)].order == 2) db = b;
    EXPECT_EQ(default_double_bond_position(ed.graph, db), 3) << smiles;
  }
  load("C1=CCCCC1");
  int32_t db = -1;
  for (int32_t b : g().bond_slots())
    if (g().bonds[size_t(b)].order == 2) db = b;
  // In a ring the second line goes inside: position 1 when the centre is on the
  // positive side of the bond.
  const BondRecord& r = g().bonds[size_t(db)];
  float cx = 0, cy = 0;
  for (int32_t a : g().atom_slots()) {
    cx += g().atoms[size_t(a)].x / 6;
    cy += g().atoms[size_t(a)].y / 6;
  }
  const AtomRecord& a = g().atoms[size_t(r.atom1)];
  const AtomRecord& b = g().atoms[size_t(r.atom2)];
  // Cross product of the bond vector with the vector from the bond's midpoint to the ring centre.
  // For a bond from (0, 0) to (1, 0) and a centre at (0.5, 0.87) it is 0.87, positive, hence
  // position 1.
  const float side = (b.x - a.x) * (cy - (a.y + b.y) / 2) - (b.y - a.y) * (cx - (a.x + b.x) / 2);
  EXPECT_EQ(default_double_bond_position(ed.graph, db), side > 0 ? 1 : 2);
}

TEST_F(BondEdits, ToggledConfigurationSurvivesMovesUntilTheOrderIsSet) {
  set_graph(test::build_graph("C C C C", "0-1=2-3"));
  place({{-0.5f, 0.87f}, {0, 0}, {1, 0}, {1.5f, 0.87f}});
  // place() left the mark underived, so it is read from the drawing first; the toggle then has a
  // definite configuration to switch.
  refresh_double_bond_stereo(ed);
  ASSERT_EQ(g().bonds[1].stereo, BS_DB_CONF1);
  toggle_double_bond_config(ed, 1);
  EXPECT_EQ(g().bonds[1].stereo, BS_DB_CONF2);
  EXPECT_TRUE(ed.pinned_bonds.count(1));
  next_frame();
  // The drawing still shows both carbons on the same side, which alone would give BS_DB_CONF1. The
  // pin keeps the toggled mark.
  move_atom(ed, 3, 1.5f, 0.9f, true);
  EXPECT_EQ(g().bonds[1].stereo, BS_DB_CONF2);
  next_frame();
  // The order is already 2, but setting it again drops the pin, so the drawing decides once more.
  set_bond_order(ed, 1, 2, 0);
  EXPECT_EQ(g().bonds[1].stereo, BS_DB_CONF1);
}

TEST_F(BondEdits, BoldAndCrossedMarks) {
  load("c1ccccc1CC=CC");
  const int32_t ring_bond = 0;
  set_bond_wedge(ed, ring_bond, BS_BOLD);
  EXPECT_EQ(g().bonds[size_t(ring_bond)].stereo, BS_BOLD);
  next_frame();
  set_bond_wedge(ed, ring_bond, BS_NONE);
  EXPECT_EQ(g().bonds[size_t(ring_bond)].stereo, BS_NONE);
  // A crossed double bond takes the direction marks off its neighbours.
  int32_t db = -1;
  for (int32_t b : g().bond_slots())
    if (g().bonds[size_t(b)].order == 2 && !g().bonds[size_t(b)].aromatic) db = b;
  ASSERT_GE(db, 0);
  const int32_t end = g().bonds[size_t(db)].atom1;
  int32_t side = -1;
  for (int32_t b : g().incident_bonds(end))
    if (b != db) side = b;
  // Written straight into the record, so it adds no step; the three counted below are bold, its
  // removal and the crossed mark.
  g().bonds[size_t(side)].stereo = BS_UP;
  next_frame();
  set_bond_wedge(ed, db, 10);
  EXPECT_EQ(g().bonds[size_t(db)].stereo, 10);
  EXPECT_EQ(g().bonds[size_t(side)].stereo, BS_NONE);
  EXPECT_EQ(graph_steps(), 3u);
}

TEST_F(BondEdits, MixedBondSwapsTheOrderTheChemistryCounts) {
  set_graph(test::build_graph("C C", "0-1"));
  place({{0, 0}, {1, 0}});
  // A plain single bond has no second order to swap with, so nothing happens until the mark 12 is
  // set. After that, each toggle switches between 1 and 2 and leaves the mark alone.
  EXPECT_EQ(toggle_mixed_bond_order(ed, 0), 0);
  EXPECT_EQ(set_bond_stereo(ed, 0, 12), 1);
  EXPECT_EQ(toggle_mixed_bond_order(ed, 0), 1);
  EXPECT_EQ(g().bonds[0].order, 2);
  EXPECT_EQ(g().bonds[0].stereo, 12);
  EXPECT_EQ(toggle_mixed_bond_order(ed, 0), 1);
  EXPECT_EQ(g().bonds[0].order, 1);
}

}  // namespace
}  // namespace quorvane::testing
