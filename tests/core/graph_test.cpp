/*
 * Checks MoleculeGraph's bookkeeping: atom ids are slot indices that stay put when other atoms are
 * removed, while serials count up from 1 and serve for lookup. The tests build a small graph, then
 * change it by removal, copy, move or a direct write to a record, and compare counts, ids, lookups
 * and the topology hash. Several share one three-atom graph with a dead slot, so that live counts
 * and slot counts differ. Failure texts are compared word for word, so rewording a message in the
 * graph breaks a test.
 */
#include "core/graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace quorvane;

namespace {

// Matches the type as well as the text: an exception that is not an E passes the catch clause and
// fails the running test. FAIL() returns from this helper only, so later checks in the caller
// still run.
template <class E, class F>
void expect_throw_text(F f, const char* text) {
  try {
    f();
    FAIL() << "expected: " << text;
  } catch (const E& e) {
    EXPECT_STREQ(e.what(), text);
  }
}

// Ethanol C-C-O with a removed extra atom in the middle of the slots.
MoleculeGraph ethanol_with_gap() {
  // Leaves atoms 0, 2 and 3 alive and slot 1 dead, with bond 0 joining 0-2 and bond 1 joining 2-3.
  MoleculeGraph g;
  int c1 = g.add_atom(6);
  int gone = g.add_atom(8);
  int c2 = g.add_atom(6);
  int o = g.add_atom(8);
  g.add_bond(c1, c2);
  g.add_bond(c2, o);
  g.remove_atom(gone);
  return g;
}

}  // namespace

TEST(GraphTest, NewGraphIsEmpty) {
  MoleculeGraph g;
  EXPECT_EQ(g.live_atom_count, 0);
  EXPECT_EQ(g.next_atom_serial, 1);
  EXPECT_EQ(g.next_bond_serial, 1);
  // A literal, not a second graph's hash, so a changed seed shows up even when graphs still
  // compare equal to each other.
  EXPECT_EQ(g.topology_hash(), 0x14650fb0739d0383ULL);
  EXPECT_EQ(g.atom_slots().begin(), g.atom_slots().end());
}

TEST(GraphTest, IdsStayStableAndRemovedSlotsStayDead) {
  MoleculeGraph g = ethanol_with_gap();
  EXPECT_EQ(g.atom_slot_count, 4);
  EXPECT_EQ(g.live_atom_count, 3);
  EXPECT_FALSE(g.is_atom_live(1));
  EXPECT_FALSE(g.is_atom_live(-1));
  EXPECT_FALSE(g.is_atom_live(4));
  int n = g.add_atom(7);
  EXPECT_EQ(n, 4);  // never the removed slot
  // The four earlier adds used serials 1 to 4, and removing an atom does not give its serial back.
  EXPECT_EQ(g.atoms[4].serial, 5);
  std::vector<int> ids;
  for (int id : g.atom_slots()) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int>{0, 2, 3, 4}));

  MoleculeGraph copy = g;
  EXPECT_FALSE(copy.is_atom_live(1));
  EXPECT_EQ(copy.topology_hash(), g.topology_hash());
  g.conformers.push_back(Conformer{});
  g.conformer_stamp = 7;
  // copy_structure leaves conformers and their stamp behind but keeps the dead slot, so ids taken
  // from the source remain valid in the result.
  MoleculeGraph structure = g.copy_structure();
  EXPECT_TRUE(structure.conformers.empty());
  EXPECT_EQ(structure.conformer_stamp, 0u);
  EXPECT_FALSE(structure.is_atom_live(1));
  EXPECT_EQ(structure.atom_slot_count, 5);
}

TEST(GraphTest, MovedFromGraphIsValidAndEmpty) {
  MoleculeGraph g = ethanol_with_gap();
  MoleculeGraph h = std::move(g);
  EXPECT_EQ(h.live_atom_count, 3);
  EXPECT_EQ(g.atom_slot_count, 0);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(g.live_atom_count, 0);
  EXPECT_EQ(g.topology_hash(), MoleculeGraph().topology_hash());
  // Usable again: a new atom gets id 0.
  EXPECT_EQ(g.add_atom(6), 0);
  MoleculeGraph k;
  k = std::move(h);
  EXPECT_EQ(k.live_bond_count, 2);
  EXPECT_EQ(h.live_bond_count, 0);  // NOLINT(bugprone-use-after-move)
  MoleculeGraph& same = k;  // a move onto itself, out of the compilers' sight
  // A move that emptied its source without checking for self-assignment would leave k with no
  // bonds here.
  k = std::move(same);
  EXPECT_EQ(k.live_bond_count, 2);
}

TEST(GraphTest, FixedErrorTexts) {
  MoleculeGraph g;
  int a = g.add_atom(6);
  int b = g.add_atom(6);
  int bond = g.add_bond(a, b);
  // No atom 3 exists either, so this also fixes the order of the checks: equal endpoints are
  // reported before a dead id.
  expect_throw_text<std::invalid_argument>([&] { g.add_bond(3, 3); }, "bond endpoints must differ");
  expect_throw_text<std::out_of_range>([&] { g.add_bond(a, 9); }, "no live atom with id");
  expect_throw_text<std::out_of_range>([&] { g.remove_atom(9); }, "no live atom with id");
  expect_throw_text<std::out_of_range>([&] { g.neighbors(-1); }, "no live atom with id");
  expect_throw_text<std::invalid_argument>([&] { g.other_atom(bond, 5); },
                                           "atom is not an endpoint of bond");
  g.remove_bond(bond);
  expect_throw_text<std::out_of_range>([&] { g.remove_bond(bond); }, "no live bond with id");
  // The same call gave the endpoint error while the bond was live; now the bond lookup fails
  // first.
  expect_throw_text<std::out_of_range>([&] { g.other_atom(bond, 5); }, "no live bond with id");
  EXPECT_EQ(g.live_atom_count, 2);  // nothing changed by the failures
  EXPECT_EQ(g.bond_slot_count, 1);
}

TEST(GraphTest, BondTypeFollowsPlainOrder) {
  struct Case {
    uint8_t order, type;
    bool aromatic;
    // With type 0 and no aromatic flag the stored type is order - 1, so order 2 gives 1. A nonzero
    // type is kept, as is 0 on an aromatic bond.
    uint8_t stored;
  } cases[] = {{2, 0, false, 1}, {3, 0, false, 2}, {2, 0, true, 0}, {3, 4, false, 4}, {1, 0, false, 0}};
  for (const Case& c : cases) {
    MoleculeGraph g;
    int a = g.add_atom(6), b = g.add_atom(6);
    int bond = g.add_bond(a, b, c.order, c.type, 0, c.aromatic);
    EXPECT_EQ(g.bonds[size_t(bond)].bond_type, c.stored) << int(c.order) << " " << int(c.type);
  }
}

TEST(GraphTest, HydrogenBondsAreContactsNotConnections) {
  MoleculeGraph g;
  int o = g.add_atom(8), h = g.add_atom(1), n = g.add_atom(7);
  // Added before the O-H bond, so it has the lower id and comes first in the incident list below.
  int hb = g.add_bond(h, n, 1, BT_HYDROGEN);
  int ob = g.add_bond(o, h);
  EXPECT_TRUE(g.neighbors(n).empty());
  EXPECT_EQ(g.neighbors(n, true), std::vector<int>{h});
  EXPECT_EQ(g.bond_between(h, n), -1);
  EXPECT_EQ(g.bond_between(h, o), ob);
  EXPECT_EQ(g.connection_bonds(), std::vector<int>{ob});
  EXPECT_EQ(g.incident_bonds(h, true), (std::vector<int>{hb, ob}));
}

TEST(GraphTest, SerialLookups) {
  MoleculeGraph g = ethanol_with_gap();
  EXPECT_EQ(g.atom_by_serial(3), 2);
  EXPECT_EQ(g.atom_by_serial(2), -1);  // removed atom
  EXPECT_EQ(g.bond_by_serial(2), 1);
  // Serial 0 cannot be looked up: the result is -1 although atom 0 now carries it.
  g.atoms[0].serial = 0;
  EXPECT_EQ(g.atom_by_serial(0), -1);
}

TEST(GraphTest, TopologyHashSeesTopologyNotGeometry) {
  MoleculeGraph g = ethanol_with_gap();
  const uint64_t h0 = g.topology_hash();
  g.atoms[0].x = 3.0f;
  g.atoms[0].atom_map = 4;
  EXPECT_EQ(g.topology_hash(), h0);
  g.bonds[0].stereo = BS_WEDGE;
  const uint64_t h1 = g.topology_hash();
  EXPECT_NE(h1, h0);
  g.set_stereo_group(2, pack_stereo_group(1, 2));
  // Compared with h1, not h0, since the wedge is still set and would by itself make the hash
  // differ from h0.
  EXPECT_NE(g.topology_hash(), h1);
  MoleculeGraph other = ethanol_with_gap();
  other.atoms[3].charge = -1;
  EXPECT_NE(other.topology_hash(), h0);
}

TEST(GraphTest, BoundingBoxIgnoresNaNAndHiddenAtoms) {
  MoleculeGraph g;
  // These two atoms get no coordinates. They must not count, so the box collapses to zero until
  // placed atoms arrive.
  g.add_atom(6);
  g.add_atom(6);
  float x0, y0, x1, y1;
  g.bounding_box(x0, y0, x1, y1);
  EXPECT_EQ(x0, 0.0f);
  EXPECT_EQ(x1, 0.0f);
  int head = g.add_atom(6, 0, 0, 0, -1, 0, false, 1.0f, 2.0f);
  int hidden = g.add_atom(6, 0, 0, 0, -1, 0, false, 10.0f, -5.0f);
  g.add_atom(8, 0, 0, 0, -1, 0, false, -1.0f, 3.0f);
  Contraction c;
  c.head = head;
  // If the hidden atom at (10, -5) counted, x1 would be 10 and y0 would be -5.
  c.hidden = {hidden};
  g.contractions.push_back(c);
  g.bounding_box(x0, y0, x1, y1);
  EXPECT_EQ(x0, -1.0f);
  EXPECT_EQ(x1, 1.0f);
  EXPECT_EQ(y0, 2.0f);
  EXPECT_EQ(y1, 3.0f);
}
