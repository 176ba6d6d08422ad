/*
 * Checks what the basic edits keep consistent around the change itself: stereo parity and its
 * reference order, double bond marks, aromatic bond orders, hydrogen counts, group numbers, ring
 * perception and undo steps. Most tests put a small graph into the fixture's working structure,
 * apply one edit and compare the stored fields. The step counts come from the revision of the
 * working structure, so building a graph directly adds none. The last test loads whole drawings
 * and tells a kept one from a new layout by its shape.
 */
#include <gtest/gtest.h>

#include "chem/kekule_patterns.h"
#include "chem/ring_cache.h"
#include "chem/smiles_reader.h"
#include "chem/sssr.h"
#include "edit/atom_edits.h"
#include "edit/bond_edits.h"
#include "edit/edit_fixture.h"
#include "edit/edit_frame.h"

namespace quorvane::testing {
namespace {

class EditFrame : public EditTest {
 protected:
  // A carbon at the origin with the given neighbours (carbons unless noted) and
  // reference order 1..n in neighbour order, parity 1, no wedge.
  int32_t centre_with(int neighbours) {
    MoleculeGraph m;
    const int32_t c = m.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0);
    // Four different elements keep the neighbours distinguishable, and the array limits the
    // argument to four. They are spread evenly round the centre, for three at 0, 120 and 240
    // degrees.
    const int elements[4] = {9, 17, 35, 8};
    std::vector<int32_t> order;
    for (int i = 0; i < neighbours; ++i) {
      const double t = i * 2 * M_PI / neighbours;
      const int32_t n = m.add_atom(int16_t(elements[i]), 0, 0, 0, -1, 0, false, float(std::cos(t)),
                                   float(std::sin(t)));
      m.add_bond(c, n);
      order.push_back(n);
    }
    // A parity only has meaning relative to a neighbour order, so the two are set together, by
    // hand and without a wedge to derive them from.
    m.atoms[size_t(c)].chirality = 1;
    m.set_reference_order(c, order);
    set_graph(std::move(m));
    return c;
  }
};

TEST_F(EditFrame, EachEditIsOneDocumentStep) {
  const int32_t a = add(6, 0, 0);
  for (int i = 1; i <= 51; ++i) {
    // Closes the previous frame before the next edit; otherwise all 51 edits would count as one
    // document step. The first call finds nothing to close, the next 50 count one frame each, and
    // document_steps adds the frame still open.
    next_frame();
    ASSERT_TRUE(set_atom_isotope(ed, a, i));
  }
  EXPECT_EQ(graph_steps(), 51u);
  EXPECT_EQ(document_steps(), 51u);
  EXPECT_EQ(g().atoms[size_t(a)].iso, 51);
}

TEST_F(EditFrame, WorkingStructureWithoutCallbackIsEditedAlike) {
  // Shadows the fixture's member, so the edit runs on a structure with nothing but default
  // settings.
  GraphWithStyle ed;
  ed.graph.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0);
  EXPECT_TRUE(set_atom_charge(ed, 0, 1));
  EXPECT_EQ(ed.graph.atoms[0].charge, 1);
}

TEST_F(EditFrame, DeadIdsRecordNothingAndChangeNothing) {
  load("CC(O)C=C");
  const MoleculeGraph before = g();
  // Past the last slot, so no atom has this id. The calls below also try negative ids and bonds
  // beyond the end.
  const int32_t dead = g().atom_slot_count + 3;
  delete_atom(ed, dead);
  delete_bond(ed, g().bond_slot_count + 2);
  set_atom_element(ed, dead, 7);
  EXPECT_FALSE(add_bond_between(ed, 0, dead, 0));
  EXPECT_FALSE(merge_atoms(ed, 0, dead, true));
  EXPECT_FALSE(set_atom_charge(ed, -1, 1));
  EXPECT_EQ(set_bond_order(ed, -4, 2, 0), 0);
  EXPECT_FALSE(set_bond_type(ed, 999, 4));
  EXPECT_EQ(graph_steps(), 0u);
  EXPECT_EQ(document_steps(), 0u);
  EXPECT_EQ(g().topology_hash(), before.topology_hash());
  // Positions are compared separately from the topology hash.
  for (int32_t a : g().atom_slots()) EXPECT_EQ(g().atoms[size_t(a)].x, before.atoms[size_t(a)].x);
}

// Deleting one neighbour of a four-neighbour centre without wedges: the parity
// stays when the neighbour stood at index 1 or 3 of the reference order and
// flips at 0 or 2.
TEST_F(EditFrame, DeletedNeighbourKeepsOrFlipsParityByItsIndex) {
  // The expected values follow from counting swaps: bringing index k to index 1 takes |k - 1| of
  // them. That is one for k = 0 and 2, which flips parity 1 to 2, and none or two for k = 1 and 3,
  // which leaves it.
  const uint8_t expected[4] = {2, 1, 2, 1};
  for (int k = 0; k < 4; ++k) {
    const int32_t c = centre_with(4);
    // Copied before the deletion, because the edit rewrites the stored order.
    const std::vector<int32_t> order = g().reference_order(c);
    delete_atom(ed, order[size_t(k)]);
    std::vector<int32_t> rest = order;
    rest.erase(rest.begin() + k);
    EXPECT_EQ(g().atoms[size_t(c)].chirality, expected[k]) << "index " << k;
    EXPECT_EQ(g().reference_order(c), rest);
  }
}

TEST_F(EditFrame, NewNeighbourOfThreeNeighbourCentreEntersAtIndexOne) {
  const int32_t c = centre_with(3);
  const std::vector<int32_t> order = g().reference_order(c);
  const int32_t n = add_bonded_atom(ed, -0.5f, -0.5f, 6, c);
  EXPECT_EQ(g().atoms[size_t(c)].chirality, 1);
  // This mirrors deleting the neighbour at index 1, which also leaves the parity unchanged.
  EXPECT_EQ(g().reference_order(c), (std::vector<int32_t>{order[0], n, order[1], order[2]}));
}

TEST_F(EditFrame, ReplacedNeighbourTakesTheOldPlace) {
  const int32_t c = centre_with(4);
  const std::vector<int32_t> order = g().reference_order(c);
  const int32_t free_atom = add(53, 3, 3);
  forget_history();
  // The first atom survives and takes over the bond of the second. The others keep their places,
  // so no swap occurs and the parity stands.
  ASSERT_TRUE(merge_atoms(ed, free_atom, order[2], true));
  EXPECT_EQ(g().atoms[size_t(c)].chirality, 1);
  EXPECT_EQ(g().reference_order(c), (std::vector<int32_t>{order[0], order[1], free_atom, order[3]}));
  EXPECT_EQ(graph_steps(), 1u);
}

TEST_F(EditFrame, CentreLeftWithTwoNeighboursLosesItsParity) {
  const int32_t c = centre_with(3);
  // Two remaining neighbours cannot define a parity, so it is cleared rather than carried over as
  // it is from four to three.
  delete_atom(ed, g().reference_order(c)[0]);
  EXPECT_EQ(g().atoms[size_t(c)].chirality, 0);
}

TEST_F(EditFrame, PinnedDoubleBondKeepsItsHandSetMark) {
  // cis-2-butene: both methyls below the double bond.
  MoleculeGraph m;
  const int32_t c0 = m.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0);
  const int32_t c1 = m.add_atom(6, 0, 0, 0, -1, 0, false, 1, 0);
  const int32_t c2 = m.add_atom(6, 0, 0, 0, -1, 0, false, -0.5f, 0.87f);
  const int32_t c3 = m.add_atom(6, 0, 0, 0, -1, 0, false, 1.5f, 0.87f);
  const int32_t db = m.add_bond(c0, c1, 2, BT_DOUBLE);
  m.add_bond(c0, c2);
  m.add_bond(c1, c3);
  // The mark deliberately contradicts the drawing, which gives BS_DB_CONF1. Only the pin can
  // therefore explain why it survives the first refresh; once unpinned, the mark is derived from
  // the positions again.
  m.bonds[size_t(db)].stereo = BS_DB_CONF2;
  set_graph(m);
  ed.pinned_bonds.insert(db);
  refresh_double_bond_stereo(ed);
  EXPECT_EQ(g().bonds[size_t(db)].stereo, BS_DB_CONF2);
  ed.pinned_bonds.clear();
  refresh_double_bond_stereo(ed);
  EXPECT_EQ(g().bonds[size_t(db)].stereo, BS_DB_CONF1);
}

TEST_F(EditFrame, ChargeOnAromaticSystemKeepsItsKekuleOrders) {
  load("c1ccncc1");
  int32_t n = -1;
  for (int32_t a : g().atom_slots())
    if (g().atoms[size_t(a)].elem == 7) n = a;
  // Taken before the edit as the reference, keyed by bond id. A ring has two equally valid
  // alternations, and the edit must not switch to the other one.
  const std::map<int32_t, int> before = compute_kekule_orders(g(), find_sssr(g()));
  ASSERT_TRUE(set_atom_charge(ed, n, 1));
  for (const auto& [bond, order] : before) {
    EXPECT_TRUE(g().bonds[size_t(bond)].aromatic) << bond;
    EXPECT_EQ(g().bonds[size_t(bond)].order, order) << bond;
  }
}

// The painter lends its ring record: what the edit perceived is current for the
// edited graph, equal to a fresh perception, and the painter perceives nothing
// again. A copy of the structure perceives into a record of its own.
TEST_F(EditFrame, EditsPerceiveIntoTheLentRingRecord) {
  load("c1ccccc1CCO");
  RingCache record;
  ed.rings.record = &record;
  update_ring_cache(g(), record);
  int32_t o = -1;
  for (int32_t a : g().atom_slots())
    if (g().atoms[size_t(a)].elem == 8) o = a;
  set_atom_element(ed, o, 7);
  ASSERT_EQ(g().atoms[size_t(o)].elem, 7);
  // Read after the edit, so the comparison covers only the update that follows. The find_sssr
  // calls for the expected values come after that check, since they perceive rings themselves.
  const uint64_t perceived = sssr_perception_count();
  const RingCache& now = update_ring_cache(g(), record);
  EXPECT_EQ(sssr_perception_count(), perceived);
  EXPECT_EQ(now.rings, find_sssr(g()));
  EXPECT_EQ(now.kekule, compute_kekule_orders(g(), find_sssr(g())));

  // A copy does not inherit the lent record. If it did, editing the copy would overwrite rings
  // that belong to the original, which the last hash comparison would show.
  GraphWithStyle copy = ed;
  EXPECT_EQ(copy.rings.record, nullptr);
  set_atom_element(copy, o, 8);
  EXPECT_EQ(record.hash, g().topology_hash());
}

TEST_F(EditFrame, HandSetHydrogenCountFallsWithTheBondOrder) {
  for (int held : {2, 1}) {
    MoleculeGraph m;
    m.add_atom(6, 0, 0, 0, int8_t(held), 0, false, 0, 0);
    m.add_atom(6, 0, 0, 0, -1, 0, false, 1, 0);
    m.add_bond(0, 1);
    set_graph(m);
    set_bond_order(ed, 0, 2, 0);
    // Raising the bond order by one takes one hydrogen: 2 becomes 1. From 1 the count returns to
    // -1, the value an atom has when no count is set by hand, not to a fixed 0.
    EXPECT_EQ(g().atoms[0].explicit_h, held == 2 ? 1 : -1);
  }
}

TEST_F(EditFrame, ComponentsTakeTheirSmallestGroupNumber) {
  MoleculeGraph m;
  for (int i = 0; i < 5; ++i) m.add_atom(6, 0, 0, 0, -1, 0, false, float(i), 0);
  m.add_bond(0, 1);
  m.add_bond(1, 2);
  m.add_bond(3, 4);
  m.atoms[0].group = 5;
  m.atoms[2].group = 3;
  set_graph(m);
  unify_component_groups(ed);
  // Zero means no group and does not take part in the minimum: 5, 0 and 3 give 3, while the pair
  // without any number stays at 0.
  for (int a : {0, 1, 2}) EXPECT_EQ(g().atoms[size_t(a)].group, 3);
  for (int a : {3, 4}) EXPECT_EQ(g().atoms[size_t(a)].group, 0);
}

TEST_F(EditFrame, InvertedWedgeIsFlippedNotTheParity) {
  MoleculeGraph m;
  const int32_t c = m.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0);
  const int32_t f = m.add_atom(9, 0, 0, 0, -1, 0, false, 1, 0);
  const int32_t cl = m.add_atom(17, 0, 0, 0, -1, 0, false, -0.5f, 0.87f);
  const int32_t br = m.add_atom(35, 0, 0, 0, -1, 0, false, -0.5f, -0.87f);
  const int32_t w = m.add_bond(c, f, 1, BT_SINGLE, BS_WEDGE);
  m.add_bond(c, cl);
  m.add_bond(c, br);
  m.perceive_missing_stereo();
  // Without a perceived parity there would be nothing to invert, and the value chosen below would
  // prove nothing.
  ASSERT_NE(m.atoms[size_t(c)].chirality, 0);
  const uint8_t wanted = m.atoms[size_t(c)].chirality == 1 ? 2 : 1;
  m.atoms[size_t(c)].chirality = wanted;
  EXPECT_EQ(fix_inverted_wedges(m), 1);
  EXPECT_EQ(m.bonds[size_t(w)].stereo, BS_HASH);
  EXPECT_EQ(m.atoms[size_t(c)].chirality, wanted);
  // A second run finds wedge and parity in agreement and changes nothing.
  EXPECT_EQ(fix_inverted_wedges(m), 0);
}

TEST_F(EditFrame, MergedGraphIsPlacedAndScaledWithoutAnUndoStep) {
  load("CC");
  MoleculeGraph source;
  source.add_atom(8, 0, 0, 0, -1, 0, false, 1, 2, 0.5f);
  // Coordinates are scaled first and then shifted: 1 * 2 + 10 = 12 and 2 * 2 + 20 = 24. The depth
  // passes through unscaled, and the returned map leads from source ids to new ones.
  const auto map = merge_graph_into_editor(ed, source, 10, 20, 2);
  const AtomRecord& o = g().atoms[size_t(map.at(0))];
  EXPECT_FLOAT_EQ(o.x, 12);
  EXPECT_FLOAT_EQ(o.y, 24);
  EXPECT_FLOAT_EQ(o.z, 0.5f);
  EXPECT_EQ(graph_steps(), 0u);
}

TEST_F(EditFrame, ClearAndLoadEmptyThePinnedBonds) {
  load("CC=CC");
  ed.pinned_bonds.insert(1);
  // Pins are bond ids of the old structure, so they must go with it or they would hold unrelated
  // bonds later.
  clear_structure(ed);
  EXPECT_EQ(g().live_atom_count, 0);
  EXPECT_TRUE(ed.pinned_bonds.empty());
  EXPECT_EQ(graph_steps(), 1u);
  next_frame();
  ed.pinned_bonds.insert(1);
  load_graph_into_editor(ed, parse_smiles("CCO"));
  EXPECT_EQ(g().live_atom_count, 3);
  EXPECT_TRUE(ed.pinned_bonds.empty());
  EXPECT_TRUE(std::isfinite(g().atoms[0].x));
}


// A straight chain of four carbons drawn 1.5 apart from (10, 20), which a layout
// would never give (it draws zig-zags); `change` spoils the drawing.
MoleculeGraph straight_chain(void (*change)(MoleculeGraph&)) {
  MoleculeGraph m;
  for (int i = 0; i < 4; ++i) {
    m.add_atom(6, 0, 0, 0, -1, 0, false, 10 + 1.5f * float(i), 20);
    if (i > 0) m.add_bond(i - 1, i);
  }
  if (change) change(m);
  return m;
}

TEST_F(EditFrame, LoadingKeepsAUsableDrawingAtOneBondLengthAndLaysOutTheRest) {
  struct Case {
    const char* what;
    void (*change)(MoleculeGraph&);
    bool kept;
  };
  const Case cases[] = {
      {"a 2D drawing", nullptr, true},
      {"flat z of zero", [](MoleculeGraph& m) { for (AtomRecord& a : m.atoms) a.z = 0; }, true},
      {"all atoms at one point", [](MoleculeGraph& m) { for (AtomRecord& a : m.atoms) a.x = a.y = 3; }, false},
      {"no finite position", [](MoleculeGraph& m) { m.atoms[2].x = m.atoms[2].y = INFINITY; }, false},
      {"a 3D model", [](MoleculeGraph& m) { for (AtomRecord& a : m.atoms) a.z = a.x - 11; }, false},
  };
  for (const Case& c : cases) {
    load_graph_into_editor(ed, straight_chain(c.change));
    const std::vector<AtomRecord>& a = g().atoms;
    for (int i = 1; i < 4; ++i)
      EXPECT_NEAR(std::hypot(a[i].x - a[i - 1].x, a[i].y - a[i - 1].y), 1, 0.02) << c.what;
    // Kept: the ends stay three bond lengths apart on one line, centred on the origin.
    const float span = std::hypot(a[3].x - a[0].x, a[3].y - a[0].y);
    // The kept chain shrinks from 4.5 to 4.5 / 1.5 = 3, whereas a zig-zag with 120 degree angles
    // spans only about 2.65. The span thus separates the two outcomes, although both have unit
    // bonds.
    EXPECT_EQ(std::fabs(span - 3) < 1e-3f, c.kept) << c.what << " span " << span;
    if (c.kept) {
      // The drawing's middle, x = 12.25, moves to the origin: (10 - 12.25) / 1.5 = -1.5.
      EXPECT_NEAR(a[0].x, -1.5f, 1e-4f) << c.what;
      EXPECT_NEAR(a[1].y, 0, 1e-4f) << c.what;
    }
  }
}

}  // namespace
}  // namespace quorvane::testing
