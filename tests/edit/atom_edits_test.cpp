#include <gtest/gtest.h>

#include "chem/aromaticity.h"
#include "chem/smiles_writer.h"
#include "chem/sssr.h"
#include "edit/atom_edits.h"
#include "edit/edit_fixture.h"
#include "support/graph_builder.h"

namespace quorvane::testing {
namespace {

using AtomEdits = EditTest;

TEST_F(AtomEdits, GrowingFromNothingAddsAnUnbondedAtom) {
  add(6, 0, 0);
  for (uint8_t type : {uint8_t(0), uint8_t(BT_HYDROGEN)}) {
    next_frame();
    const int32_t id = add_bonded_atom(ed, 2, 2, 8, 57, type);
    EXPECT_TRUE(g().is_atom_live(id));
    EXPECT_TRUE(g().incident_bonds(id, true).empty());
    EXPECT_EQ(g().atoms[size_t(id)].explicit_h, -1);
    EXPECT_TRUE(std::isnan(g().atoms[size_t(id)].z));
  }
  EXPECT_EQ(graph_steps(), 2u);
}

TEST_F(AtomEdits, HydrogenBondsHaveOrderZeroAndLeaveHydrogenCounts) {
  const int32_t o = g().add_atom(8, 0, 0, 0, 2, 0, false, 0, 0);
  const int32_t n = g().add_atom(7, 0, 0, 0, 1, 0, false, 3, 0);
  forget_history();
  const int32_t h = add_bonded_atom(ed, 1, 0, 8, o, BT_HYDROGEN);
  const int32_t b = g().incident_bonds(h, true)[0];
  EXPECT_EQ(g().bonds[size_t(b)].order, 0);
  EXPECT_EQ(g().bonds[size_t(b)].bond_type, BT_HYDROGEN);
  next_frame();
  ASSERT_TRUE(add_bond_between(ed, o, n, BT_HYDROGEN));
  EXPECT_EQ(g().atoms[size_t(o)].explicit_h, 2);
  EXPECT_EQ(g().atoms[size_t(n)].explicit_h, 1);
  // Already joined by a hydrogen bond: refused.
  next_frame();
  EXPECT_FALSE(add_bond_between(ed, n, o, 0));
  EXPECT_FALSE(add_bond_between(ed, n, n, 0));
  EXPECT_EQ(graph_steps(), 2u);
}

TEST_F(AtomEdits, FourthBondOnBenzeneCarbonKeepsTheKekuleForm) {
  load("Cc1ccccc1");
  int32_t ipso = -1;
  for (int32_t a : g().atom_slots())
    if (g().atoms[size_t(a)].aromatic && g().neighbors(a).size() == 3) ipso = a;
  ASSERT_GE(ipso, 0);
  add_bonded_atom(ed, g().atoms[size_t(ipso)].x, g().atoms[size_t(ipso)].y - 1, 6, ipso);
  int doubles = 0, aromatic = 0;
  for (int32_t b : g().bond_slots()) {
    doubles += g().bonds[size_t(b)].order == 2 && g().bonds[size_t(b)].bond_type == BT_DOUBLE;
    aromatic += g().bonds[size_t(b)].aromatic;
  }
  EXPECT_EQ(doubles, 3);
  EXPECT_EQ(aromatic, 0);
  EXPECT_EQ(g().neighbors(ipso).size(), 4u);
}

TEST_F(AtomEdits, GrowingFromAtomWithOneHandSetHydrogenMakesItAutomatic) {
  g().add_atom(7, 0, 0, 0, 1, 0, false, 0, 0);
  forget_history();
  add_bonded_atom(ed, 1, 0, 6, 0);
  EXPECT_EQ(g().atoms[0].explicit_h, -1);
}

TEST_F(AtomEdits, DeletionTakesHiddenAtomsAndStaleRecordsAlong) {
  load("CC(C)(C)c1ccccc1");
  // tBu head: the quaternary carbon; its three methyls are hidden.
  int32_t head = -1;
  for (int32_t a : g().atom_slots())
    if (!g().atoms[size_t(a)].aromatic && g().neighbors(a).size() == 4) head = a;
  Contraction c;
  c.head = head;
  c.label = "tBu";
  for (int32_t n : g().neighbors(head))
    if (!g().atoms[size_t(n)].aromatic) c.hidden.push_back(n);
  g().contractions.push_back(c);
  Highlight only_head;
  only_head.atoms = {head};
  g().highlights.push_back(only_head);
  std::vector<int32_t> ring;
  for (int32_t a : g().atom_slots())
    if (g().atoms[size_t(a)].aromatic) ring.push_back(a);
  ASSERT_EQ(ring.size(), 6u);
  // A fill needs its atoms in ring order.
  RingFill fill;
  fill.atoms.push_back(ring[0]);
  while (fill.atoms.size() < 6)
    for (int32_t n : g().neighbors(fill.atoms.back()))
      if (g().atoms[size_t(n)].aromatic &&
          std::find(fill.atoms.begin(), fill.atoms.end(), n) == fill.atoms.end()) {
        fill.atoms.push_back(n);
        break;
      }
  g().ring_fills.push_back(fill);
  forget_history();

  delete_atom(ed, head);
  EXPECT_EQ(g().live_atom_count, 6);
  EXPECT_TRUE(g().contractions.empty());
  EXPECT_TRUE(g().highlights.empty());
  EXPECT_EQ(g().ring_fills.size(), 1u);
  next_frame();
  delete_bond(ed, g().bond_between(fill.atoms[0], fill.atoms[1]));
  EXPECT_TRUE(g().ring_fills.empty());
  EXPECT_EQ(graph_steps(), 2u);
}

TEST_F(AtomEdits, MergingAtomsWithASharedNeighbourKeepsOneBond) {
  set_graph(test::build_graph("C C C O", "0-1 2-1 2-3"));
  for (int i = 0; i < 4; ++i) {
    g().atoms[size_t(i)].x = float(i);
    g().atoms[size_t(i)].y = 0;
  }
  const int32_t keep_bond = g().bond_between(0, 1);
  ASSERT_TRUE(merge_atoms(ed, 0, 2, true));
  EXPECT_FALSE(g().is_atom_live(2));
  EXPECT_EQ(g().neighbors(0), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(g().bond_between(0, 1), keep_bond);
  EXPECT_FLOAT_EQ(g().atoms[0].x, 2.0f);
  EXPECT_FALSE(merge_atoms(ed, 1, 1, true));
}

TEST_F(AtomEdits, ClampingSettersRecordOnlyRealChanges) {
  add(6, 0, 0);
  EXPECT_TRUE(set_atom_charge(ed, 0, 7));
  EXPECT_EQ(g().atoms[0].charge, 4);
  next_frame();
  EXPECT_FALSE(set_atom_charge(ed, 0, 4));
  next_frame();
  adjust_atom_charge(ed, 0, -9);
  EXPECT_EQ(g().atoms[0].charge, -4);
  next_frame();
  EXPECT_TRUE(set_atom_explicit_h(ed, 0, 20));
  EXPECT_EQ(g().atoms[0].explicit_h, 15);
  next_frame();
  EXPECT_TRUE(set_atom_explicit_h(ed, 0, -5));
  EXPECT_EQ(g().atoms[0].explicit_h, -1);
  next_frame();
  EXPECT_FALSE(set_atom_isotope(ed, 0, 0));
  EXPECT_TRUE(set_atom_isotope(ed, 0, 13));
  next_frame();
  EXPECT_TRUE(set_atom_label_show(ed, 0, 1));
  EXPECT_FALSE(set_atom_label_show(ed, 0, 1));
  EXPECT_EQ(graph_steps(), 6u);
  EXPECT_EQ(document_steps(), 6u);
}

TEST_F(AtomEdits, RadicalFixesAndReleasesTheHydrogenCount) {
  set_graph(test::build_graph("C C", "0-1"));
  EXPECT_TRUE(set_atom_radical(ed, 0, 1));
  EXPECT_EQ(g().atoms[0].radical, 1);
  EXPECT_EQ(g().atoms[0].explicit_h, 2);
  next_frame();
  EXPECT_TRUE(set_atom_radical(ed, 0, 0));
  EXPECT_EQ(g().atoms[0].explicit_h, -1);
  EXPECT_TRUE(set_atom_radical(ed, 0, 9));
  EXPECT_EQ(g().atoms[0].radical, 3);
}

TEST_F(AtomEdits, AnElementThatCannotTakeTheRingsDoubleBondLeavesTheOthers) {
  struct Case {
    const char* smiles;
    int atom, element;
    int doubles;   // Kekule double bonds left in the ring system
    bool aromatic; // the changed ring is aromatic afterwards
  };
  // Atom 0 of benzene, atom 1 of toluene (the ring carbon bearing the methyl).
  const Case cases[] = {
      {"c1ccccc1", 0, 16, 2, false},
      {"c1ccccc1", 0, 8, 2, false},
      {"Cc1ccccc1", 1, 8, 2, false},
      {"c1ccccc1", 0, 7, 0, true},  // pyridine stays aromatic
  };
  for (const Case& c : cases) {
    load(c.smiles);
    set_atom_element(ed, c.atom, c.element);
    int doubles = 0, aromatic = 0;
    for (int32_t b : g().bond_slots()) {
      const BondRecord& r = g().bonds[size_t(b)];
      doubles += r.order == 2 && !r.aromatic;
      aromatic += r.aromatic;
      if (!c.aromatic && (r.atom1 == c.atom || r.atom2 == c.atom)) {
        EXPECT_EQ(r.order, 1) << c.smiles << " -> " << c.element << ": a double bond at the new atom";
      }
    }
    EXPECT_EQ(doubles, c.doubles) << c.smiles << " -> " << c.element;
    EXPECT_EQ(aromatic == 6, c.aromatic) << c.smiles << " -> " << c.element;
  }
}

TEST_F(AtomEdits, ElementChangeDropsTheQuery) {
  add(0, 0, 0);
  AtomQuery q;
  q.kind = 1;
  q.r_numbers = {1};
  g().atom_queries[0] = q;
  set_atom_element(ed, 0, 7);
  EXPECT_EQ(g().atoms[0].elem, 7);
  EXPECT_FALSE(g().atom_queries.count(0));
  EXPECT_EQ(graph_steps(), 1u);
  next_frame();
  set_atom_element(ed, 0, 7);  // nothing would change
  EXPECT_EQ(graph_steps(), 1u);
}

// A selection deleted at once is one edit: one undo step, the structure's
// aromaticity perceived once and its rings searched once, whatever the number of
// items, and it leaves what deleting them one by one leaves (the bond set first,
// then the atoms), also where one structure cut has no Kekulé form left (the
// pyridine without its nitrogen): the others keep their double bonds. Whole
// structures taken away perceive nothing: the others stay as they were.
TEST_F(AtomEdits, ASelectionGoesAsOneEditPerceivedOnce) {
  // A naphthalene and a phenyl ring joined by a chain with a fluorine (atoms 0 to
  // 20), a pyridine (21 to 26) and an ethanol (27 to 29).
  const MoleculeGraph drawn = test::build_graph(
      "c c c c c c c c c c C C F C C c c c c c c n c c c c c C C O",
      "0:1:2:3:4:5:0 4:6:7:8:9:5 9-10-11-12 11-13-14-15 15:16:17:18:19:20:15 21:22:23:24:25:26:21 27-28-29");
  struct Items {
    std::vector<int32_t> bonds, atoms;
  };
  // Each ring system cut once (a bond at a fusion atom, a phenyl bond, an atom of
  // the pyridine) and the fluorine and an ethanol atom; or the two small molecules whole.
  const Items cut{{drawn.bond_between(3, 4), drawn.bond_between(17, 18)}, {12, 21, 29}};
  const Items whole{{}, {21, 22, 23, 24, 25, 26, 27, 28, 29}};
  for (const Items* items : {&cut, &whole}) {
    set_graph(drawn);
    GraphWithStyle one_by_one = ed;
    for (int32_t b : items->bonds) delete_bond(one_by_one, b);
    for (int32_t a : items->atoms) delete_atom(one_by_one, a);

    const bool parts = items == &whole;
    const uint64_t perceived = aromaticity_perception_count(), searched = sssr_perception_count();
    delete_atoms_and_bonds(ed, items->bonds, items->atoms);
    EXPECT_EQ(aromaticity_perception_count() - perceived, parts ? 0u : 1u);
    EXPECT_EQ(sssr_perception_count() - searched, parts ? 0u : 1u);
    EXPECT_EQ(graph_steps(), 1u);
    EXPECT_EQ(g().live_atom_count, parts ? 21 : 27);
    EXPECT_EQ(write_smiles(g()), write_smiles(one_by_one.graph)) << parts;
  }
  // Nothing live: no step.
  next_frame();
  const size_t steps = graph_steps();
  delete_atoms_and_bonds(ed, {9999}, {-1, 9999});
  EXPECT_EQ(graph_steps(), steps);
}

}  // namespace
}  // namespace quorvane::testing
