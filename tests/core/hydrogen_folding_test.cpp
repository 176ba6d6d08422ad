#include "core/hydrogen_folding.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/graph.h"

using namespace quorvane;

namespace {

// Carbon with three heavy substituents and one explicit hydrogen; the
// hydrogen stands at `h_pos` of the reference order.
struct Centre {
  MoleculeGraph g;
  int c, f, cl, br, h;
  explicit Centre(int h_pos, uint8_t parity) {
    c = g.add_atom(6);
    f = g.add_atom(9);
    cl = g.add_atom(17);
    br = g.add_atom(35);
    h = g.add_atom(1);
    g.add_bond(c, f);
    g.add_bond(c, cl);
    g.add_bond(c, br);
    g.add_bond(c, h);
    std::vector<int> order{f, cl, br};
    order.insert(order.begin() + h_pos, h);
    g.atoms[size_t(c)].chirality = parity;
    g.set_reference_order(c, order);
  }
};

}  // namespace

TEST(HydrogenFoldingTest, OnlyPlainHydrogensOnListedElementsFold) {
  struct Case {
    const char* what;
    int heavy_elem;
    void (*tweak)(MoleculeGraph&, int h, int heavy);
  };
  const Case cases[] = {
      {"on iron", 26, nullptr},
      {"on hydrogen", 1, nullptr},
      {"on germanium", 32, nullptr},
      {"deuterium", 6, [](MoleculeGraph& g, int h, int) { g.atoms[size_t(h)].iso = 2; }},
      {"charged", 6, [](MoleculeGraph& g, int h, int) { g.atoms[size_t(h)].charge = 1; }},
      {"radical", 6, [](MoleculeGraph& g, int h, int) { g.atoms[size_t(h)].radical = 1; }},
      {"mapped", 6, [](MoleculeGraph& g, int h, int) { g.atoms[size_t(h)].atom_map = 3; }},
      {"aromatic", 6, [](MoleculeGraph& g, int h, int) { g.atoms[size_t(h)].aromatic = 1; }},
      {"bridging", 6,
       [](MoleculeGraph& g, int h, int) { g.add_bond(h, g.add_atom(6)); }},
      {"double bond", 6,
       [](MoleculeGraph& g, int h, int) { g.bonds[0].order = 2; g.bonds[0].bond_type = 1; (void)h; }},
      {"aromatic bond", 6,
       [](MoleculeGraph& g, int h, int) { g.bonds[0].aromatic = 1; (void)h; }},
  };
  for (const Case& c : cases) {
    MoleculeGraph g;
    int heavy = g.add_atom(int16_t(c.heavy_elem));
    int h = g.add_atom(1);
    g.add_bond(heavy, h);
    if (c.tweak) c.tweak(g, h, heavy);
    g.fold_explicit_hydrogens();
    EXPECT_TRUE(g.is_atom_live(h)) << c.what;
  }
  for (int elem : {5, 6, 7, 8, 9, 14, 15, 16, 17, 33, 34, 35, 53}) {
    MoleculeGraph g;
    int heavy = g.add_atom(int16_t(elem));
    int h = g.add_atom(1);
    g.add_bond(heavy, h);
    g.fold_explicit_hydrogens();
    EXPECT_FALSE(g.is_atom_live(h)) << elem;
  }
}

TEST(HydrogenFoldingTest, CountsFollowTheStatedHydrogenCount) {
  for (int8_t start : {int8_t(-1), int8_t(0)}) {
    MoleculeGraph g;
    int c = g.add_atom(6, 0, 0, 0, start);
    for (int i = 0; i < 4; ++i) g.add_bond(c, g.add_atom(1));
    g.fold_explicit_hydrogens();
    EXPECT_EQ(g.live_atom_count, 1);
    EXPECT_EQ(g.live_bond_count, 0);
    EXPECT_EQ(g.atoms[size_t(c)].explicit_h, start < 0 ? -1 : 4);
    EXPECT_EQ(g.implicit_hydrogens(c), 4);
  }
}

TEST(HydrogenFoldingTest, ParityFollowsThePositionOfTheHydrogen) {
  // The implicit hydrogen of a three-entry order reads at position 1.
  const struct { int pos; uint8_t before, after; } cases[] = {
      {0, 1, 2}, {1, 1, 1}, {2, 1, 2}, {3, 1, 1}, {0, 2, 1}, {2, 2, 1}};
  for (const auto& k : cases) {
    Centre m(k.pos, k.before);
    m.g.fold_explicit_hydrogens();
    EXPECT_FALSE(m.g.is_atom_live(m.h));
    EXPECT_EQ(m.g.atoms[size_t(m.c)].chirality, k.after) << "position " << k.pos;
    EXPECT_EQ(m.g.reference_order(m.c), (std::vector<int>{m.f, m.cl, m.br}));
  }
}

TEST(HydrogenFoldingTest, RestrictionLimitsTheHeavyAtoms) {
  MoleculeGraph g;
  int c = g.add_atom(6);
  int o = g.add_atom(8);
  g.add_bond(c, o);
  int hc = g.add_atom(1);
  int ho = g.add_atom(1);
  g.add_bond(c, hc);
  g.add_bond(o, ho);
  std::vector<int32_t> none;
  g.fold_explicit_hydrogens(&none);
  EXPECT_EQ(g.live_atom_count, 4);
  std::vector<int32_t> only_o{o};
  g.fold_explicit_hydrogens(&only_o);
  EXPECT_TRUE(g.is_atom_live(hc));
  EXPECT_FALSE(g.is_atom_live(ho));
}

TEST(HydrogenFoldingTest, AromaticAtomKeepsItsHydrogen) {
  // Pyrrole nitrogen with its hydrogen drawn as an atom.
  MoleculeGraph g;
  std::vector<int> ring;
  ring.push_back(g.add_atom(7, 0, 0, 0, -1, 0, true));
  for (int i = 0; i < 4; ++i) ring.push_back(g.add_atom(6, 0, 0, 0, -1, 0, true));
  for (int i = 0; i < 5; ++i) g.add_bond(ring[size_t(i)], ring[size_t((i + 1) % 5)], 1, BT_AROMATIC, 0, true);
  int h = g.add_atom(1);
  g.add_bond(ring[0], h);
  EXPECT_EQ(g.implicit_hydrogens(ring[0]), 0);
  g.fold_explicit_hydrogens();
  EXPECT_FALSE(g.is_atom_live(h));
  EXPECT_EQ(g.atoms[size_t(ring[0])].explicit_h, 1);
  EXPECT_EQ(g.implicit_hydrogens(ring[0]), 1);
}

namespace {

// F-C1=C2(-H)(-R): the hydrogen on C2 carries a direction mark; R is a methyl.
struct MarkedEnd {
  MoleculeGraph g;
  int f, c1, c2, h, r, hb, rb;
  MarkedEnd(uint8_t mark, bool r_first, int8_t c2_explicit_h = -1) {
    if (r_first) r = g.add_atom(6);
    f = g.add_atom(9);
    c1 = g.add_atom(6);
    c2 = g.add_atom(6, 0, 0, 0, c2_explicit_h);
    if (!r_first) r = g.add_atom(6);
    h = g.add_atom(1);
    // With R first in id order and its bond the lowest at C2, that bond reads from R.
    if (r_first) rb = g.add_bond(c2, r);
    g.add_bond(f, c1, 1, 0, BS_UP);
    g.add_bond(c1, c2, 2);
    hb = g.add_bond(c2, h, 1, 0, mark);
    if (!r_first) rb = g.add_bond(c2, r);
  }
};

}  // namespace

TEST(HydrogenFoldingTest, DirectionMarkMovesToTheOtherSubstituent) {
  for (uint8_t mark : {BS_UP, BS_DOWN}) {
    // Both bonds read from C2: the substituent takes the opposite code.
    MarkedEnd m(mark, false);
    ASSERT_EQ(bond_reference_end(m.g, m.hb), m.c2);
    ASSERT_EQ(bond_reference_end(m.g, m.rb), m.c2);
    m.g.fold_explicit_hydrogens();
    EXPECT_FALSE(m.g.is_atom_live(m.h));
    EXPECT_EQ(m.g.bonds[size_t(m.rb)].stereo, mark == BS_UP ? BS_DOWN : BS_UP);
    // The substituent bond reads from R instead: the same code.
    MarkedEnd n(mark, true);
    ASSERT_EQ(bond_reference_end(n.g, n.rb), n.r);
    n.g.fold_explicit_hydrogens();
    EXPECT_FALSE(n.g.is_atom_live(n.h));
    EXPECT_EQ(n.g.bonds[size_t(n.rb)].stereo, mark);
  }
}

TEST(HydrogenFoldingTest, MarkedHydrogenStaysWhenTheMarkCannotMove) {
  // A second (implicit) hydrogen on C2.
  MarkedEnd extra_h(BS_UP, false, 1);
  extra_h.g.fold_explicit_hydrogens();
  EXPECT_TRUE(extra_h.g.is_atom_live(extra_h.h));
  // No plain single bond to a heavy substituent.
  MarkedEnd no_sub(BS_UP, false, 0);
  no_sub.g.bonds[size_t(no_sub.rb)].aromatic = 1;
  no_sub.g.fold_explicit_hydrogens();
  EXPECT_TRUE(no_sub.g.is_atom_live(no_sub.h));
  // A substituent bond that has its own mark keeps it; the hydrogen folds.
  MarkedEnd own(BS_UP, false);
  own.g.bonds[size_t(own.rb)].stereo = BS_UP;
  own.g.fold_explicit_hydrogens();
  EXPECT_FALSE(own.g.is_atom_live(own.h));
  EXPECT_EQ(own.g.bonds[size_t(own.rb)].stereo, BS_UP);
}

TEST(HydrogenFoldingTest, MarkKeepsItsMeaningWhenItsFrameMoves) {
  // At C3 the bond to the hydrogen is the lowest one, so the marked bond C2-C3
  // reads from C3; once the hydrogen is gone it reads from C2.
  MoleculeGraph g;
  int c2 = g.add_atom(6);
  int c3 = g.add_atom(6);
  int h = g.add_atom(1);
  g.add_bond(c3, h);
  int marked = g.add_bond(c2, c3, 1, 0, BS_UP);
  g.add_bond(c3, g.add_atom(6), 2);
  ASSERT_EQ(bond_reference_end(g, marked), c3);
  g.fold_explicit_hydrogens();
  ASSERT_FALSE(g.is_atom_live(h));
  EXPECT_EQ(bond_reference_end(g, marked), c2);
  EXPECT_EQ(g.bonds[size_t(marked)].stereo, BS_DOWN);
}

TEST(HydrogenFoldingTest, StereoElementReferencesMoveOffTheHydrogen) {
  // Axis e0-e1 with ref0 a hydrogen on e0 and a second substituent s.
  MoleculeGraph g;
  int e0 = g.add_atom(6);
  int e1 = g.add_atom(6);
  int h = g.add_atom(1);
  int s = g.add_atom(6);
  int r3 = g.add_atom(6);
  g.add_bond(e0, e1);
  g.add_bond(e0, h);
  g.add_bond(e0, s);
  g.add_bond(e1, r3);
  StereoElement axis;
  axis.kind = SE_AXIS;
  axis.config = 1;
  axis.end0 = e0;
  axis.end1 = e1;
  axis.ref0 = h;
  axis.ref1 = e0;
  axis.ref2 = e1;
  axis.ref3 = r3;
  g.add_stereo_element(axis);
  g.fold_explicit_hydrogens();
  ASSERT_EQ(g.stereo_elements.size(), 1u);
  EXPECT_EQ(g.stereo_elements[0].ref0, s);
  EXPECT_EQ(g.stereo_elements[0].config, 2);

  // Allene H(F)C=C=C(F)H with one hydrogen drawn: the reference becomes its end.
  MoleculeGraph a;
  int a0 = a.add_atom(6), a1 = a.add_atom(6), a2 = a.add_atom(6);
  int f0 = a.add_atom(9), f2 = a.add_atom(9), ha = a.add_atom(1);
  a.add_bond(a0, a1, 2);
  a.add_bond(a1, a2, 2);
  a.add_bond(a0, f0);
  a.add_bond(a0, ha);
  a.add_bond(a2, f2);
  StereoElement cum;
  cum.kind = SE_CUMULENE;
  cum.config = 2;
  cum.focus = a1;
  cum.end0 = a0;
  cum.end1 = a2;
  cum.ref0 = f0;
  cum.ref1 = ha;
  cum.ref2 = a2;
  cum.ref3 = f2;
  ASSERT_TRUE(a.is_stereo_element_valid(cum));
  a.add_stereo_element(cum);
  a.fold_explicit_hydrogens();
  ASSERT_EQ(a.stereo_elements.size(), 1u);
  EXPECT_EQ(a.stereo_elements[0].ref1, a0);
  EXPECT_EQ(a.stereo_elements[0].config, 2);
}
