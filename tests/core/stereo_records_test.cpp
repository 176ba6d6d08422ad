/*
 * Checks the stereo data a MoleculeGraph keeps beside its atoms and bonds: stereo elements, stereo
 * groups and reference orders. The tests build small graphs by hand, without coordinates, then
 * store, overwrite, copy or invalidate records, or query the predicates for centres, cumulenes and
 * rings. The axis tests share a four-atom fixture but construct their own instance, so no state
 * passes between tests. Several expected values rest on a new graph numbering its atoms from 0 in
 * the order of the add_atom calls.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/graph.h"

using namespace quorvane;

namespace {

// Biaryl-like axis: r0 - e0 - e1 - r3, with extra neighbours.
struct Axis {
  MoleculeGraph g;
  // These become slots 0, 1, 2 and 3; the copy test relies on that when it bonds its target as
  // 0-1, 1-2 and 2-3.
  int r0, e0, e1, r3;
  Axis() {
    r0 = g.add_atom(6);
    e0 = g.add_atom(6);
    e1 = g.add_atom(6);
    r3 = g.add_atom(6);
    g.add_bond(r0, e0);
    g.add_bond(e0, e1);
    g.add_bond(e1, r3);
  }
  // Reads the same axis from either end: the refs are (0, 1, 2, 3), or (3, 2, 1, 0) when reversed.
  // ref1 and ref2 are copied from the ends, so the ends must be set first.
  StereoElement element(uint8_t config, bool reversed = false) const {
    StereoElement e;
    e.kind = SE_AXIS;
    e.config = config;
    e.end0 = reversed ? e1 : e0;
    e.end1 = reversed ? e0 : e1;
    e.ref0 = reversed ? r3 : r0;
    e.ref1 = e.end0;
    e.ref2 = e.end1;
    e.ref3 = reversed ? r0 : r3;
    return e;
  }
};

}  // namespace

TEST(StereoRecordsTest, SameSiteOverwrites) {
  Axis a;
  EXPECT_EQ(a.g.add_stereo_element(a.element(1)), 0);
  // Index 0 comes back again because swapped ends still name the same site; the later config
  // replaces the earlier one.
  EXPECT_EQ(a.g.add_stereo_element(a.element(2, true)), 0);
  ASSERT_EQ(a.g.stereo_elements.size(), 1u);
  EXPECT_EQ(a.g.stereo_elements[0].config, 2);
  EXPECT_EQ(a.g.find_stereo_element(2, a.e1, a.e0), 0);

  StereoElement p;
  p.kind = SE_PLANAR;
  p.config = 1;
  p.ref0 = 0, p.ref1 = 1, p.ref2 = 2, p.ref3 = 3;
  StereoElement q = p;
  q.ref0 = 3, q.ref3 = 0;
  q.atoms = {1};
  EXPECT_EQ(a.g.add_stereo_element(p), 1);
  EXPECT_EQ(a.g.add_stereo_element(q), 1);  // same refs as a multiset
  StereoElement none = p;
  // Config 0 is refused even for a site that already holds a record, so adding cannot serve to
  // clear one.
  none.config = 0;
  EXPECT_THROW(a.g.add_stereo_element(none), std::invalid_argument);
}

TEST(StereoRecordsTest, ConfigSetterChecksRangeFirst) {
  Axis a;
  a.g.add_stereo_element(a.element(1));
  // An index without a record returns quietly before the config is looked at; the same 7 throws
  // once the index is valid.
  EXPECT_NO_THROW(a.g.set_stereo_element_config(99, 7));
  EXPECT_THROW(a.g.set_stereo_element_config(0, 7), std::invalid_argument);
  a.g.set_stereo_element_config(0, 2);
  EXPECT_EQ(a.g.stereo_elements[0].config, 2);
  a.g.remove_stereo_element(5);
  EXPECT_EQ(a.g.stereo_elements.size(), 1u);
}

TEST(StereoRecordsTest, GroupsAndReferenceOrders) {
  MoleculeGraph g;
  int c = g.add_atom(6);
  EXPECT_EQ(g.stereo_group(c), pack_stereo_group(0, 1));
  g.set_stereo_group(c, pack_stereo_group(1, 3));
  EXPECT_EQ(stereo_group_number(g.stereo_group(c)), 3);
  // With 0 in the first field nothing is kept: the entry left by (1, 3) is erased and the number 3
  // is lost.
  g.set_stereo_group(c, pack_stereo_group(0, 3));
  EXPECT_TRUE(g.stereo_groups.empty());
  // Only atom 0 exists, so the listed neighbours are not checked against the graph; the atom that
  // owns the order is, as the throw for atom 7 shows.
  g.set_reference_order(c, {1, 2});
  g.set_reference_order(c, {});
  EXPECT_TRUE(g.reference_order(c).empty());
  EXPECT_THROW(g.set_reference_order(7, {1}), std::out_of_range);
  EXPECT_THROW(g.set_stereo_group(7, 1), std::out_of_range);
}

TEST(StereoRecordsTest, RemovalsKeepRecordsConsistent) {
  // Centre c with neighbours f, cl, br, and a methyl m whose order names c.
  MoleculeGraph g;
  int c = g.add_atom(6), f = g.add_atom(9), cl = g.add_atom(17), br = g.add_atom(35);
  g.add_bond(c, f);
  g.add_bond(c, cl);
  g.add_bond(c, br);
  g.atoms[size_t(c)].chirality = 1;
  g.set_reference_order(c, {f, cl, br});
  g.set_stereo_group(c, pack_stereo_group(1, 1));
  EXPECT_TRUE(g.has_stereo_groups());
  // A parity has meaning only relative to its neighbour order, so losing a listed neighbour clears
  // parity, order and group together.
  g.remove_atom(br);
  EXPECT_EQ(g.atoms[size_t(c)].chirality, 0);
  EXPECT_TRUE(g.reference_order(c).empty());
  EXPECT_TRUE(g.stereo_groups.empty());

  Axis a;
  a.g.add_stereo_element(a.element(1));
  // The axis bond e0-e1 survives, but ref3 is no longer attached to its end, which is enough to
  // drop the element.
  a.g.remove_bond(a.g.bond_between(a.e1, a.r3));
  EXPECT_TRUE(a.g.stereo_elements.empty());
  Axis b;
  b.g.add_stereo_element(b.element(1));
  b.g.remove_atom(b.r0);
  EXPECT_TRUE(b.g.stereo_elements.empty());
}

TEST(StereoRecordsTest, AxisValidity) {
  Axis a;
  EXPECT_TRUE(a.g.is_stereo_element_valid(a.element(1)));
  a.g.bonds[size_t(a.g.bond_between(a.e0, a.e1))].order = 2;
  EXPECT_FALSE(a.g.is_stereo_element_valid(a.element(1)));
}

TEST(StereoRecordsTest, CumuleneEnds) {
  // Chain of n cumulated double bonds, each end with a methyl.
  auto chain = [](int doubles, std::vector<int>& ids) {
    MoleculeGraph g;
    ids.clear();
    // Chain atoms take the first slots and the methyls follow: with two double bonds the chain is
    // 0 to 2 and the methyls are 3 and 4, used as ref1 and ref2 below.
    for (int i = 0; i <= doubles; ++i) ids.push_back(g.add_atom(6));
    for (int i = 0; i < doubles; ++i) g.add_bond(ids[size_t(i)], ids[size_t(i + 1)], 2);
    g.add_bond(ids.front(), g.add_atom(6));
    g.add_bond(ids.back(), g.add_atom(6));
    return g;
  };
  std::vector<int> ids;
  int32_t ends[2], inner[2];
  MoleculeGraph four = chain(4, ids);
  EXPECT_TRUE(four.find_cumulene_ends(ids[2], -1, ends, inner));
  // Either direction may come first, so inner[0] tells which side ends[0] must lie on.
  EXPECT_EQ(ends[0], ids[1] == inner[0] ? ids[0] : ids[4]);
  MoleculeGraph three = chain(3, ids);
  // Three double bonds join four atoms, leaving no middle one: ids[1] has one double bond on one
  // side and two on the other.
  EXPECT_FALSE(three.find_cumulene_ends(ids[1], -1, ends, inner));
  EXPECT_FALSE(three.find_cumulene_ends(ids[2], -1, ends, inner));

  // Allene C(Me)H=C=C(Me)H: ref0 == end0 stands for the one implicit hydrogen.
  MoleculeGraph allene = chain(2, ids);
  StereoElement e;
  e.kind = SE_CUMULENE;
  e.config = 1;
  e.focus = ids[1];
  e.end0 = ids[0];
  e.end1 = ids[2];
  e.ref0 = ids[0];
  e.ref1 = 3;
  e.ref2 = 4;
  e.ref3 = ids[2];
  EXPECT_TRUE(allene.is_stereo_element_valid(e));
  // With the hydrogen count fixed at 0, ref0 has no hydrogen left to stand for.
  allene.atoms[size_t(ids[0])].explicit_h = 0;
  EXPECT_FALSE(allene.is_stereo_element_valid(e));
}

TEST(StereoRecordsTest, CopyUnderMapCountsDropped) {
  Axis a;
  a.g.add_stereo_element(a.element(1));
  MoleculeGraph target;
  for (int i = 0; i < 4; ++i) target.add_atom(6);
  target.add_bond(0, 1);
  target.add_bond(1, 2);
  target.add_bond(2, 3);
  std::unordered_map<int32_t, int32_t> full{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  EXPECT_EQ(a.g.copy_stereo_elements_to(target, full), 0);
  EXPECT_EQ(target.stereo_elements.size(), 1u);
  // Atom 3 is ref3, so one unmapped reference drops the whole element and counts as 1.
  std::unordered_map<int32_t, int32_t> partial{{0, 0}, {1, 1}, {2, 2}};
  MoleculeGraph t2 = target;
  t2.stereo_elements.clear();
  EXPECT_EQ(a.g.copy_stereo_elements_to(t2, partial), 1);
  EXPECT_TRUE(t2.stereo_elements.empty());
}

TEST(StereoRecordsTest, StereocentrePredicate) {
  MoleculeGraph g;
  int c = g.add_atom(6), s = g.add_atom(16);
  int a1 = g.add_atom(6), a2 = g.add_atom(6), o = g.add_atom(8);
  g.add_bond(c, a1);
  g.add_bond(c, a2);
  g.add_bond(c, s);
  // c holds slot 0, so a1 is 2 and gets this bond; s ends up with four neighbours.
  g.add_bond(s, a1 == 0 ? a2 : a1);
  g.add_bond(s, o, 2);
  g.add_bond(s, g.add_atom(6));
  EXPECT_TRUE(g.can_be_stereocentre(c));
  EXPECT_TRUE(g.can_be_stereocentre(s));  // sulfoxide-like: element above 10
  g.atoms[size_t(c)].aromatic = 1;
  EXPECT_FALSE(g.can_be_stereocentre(c));
  EXPECT_FALSE(g.can_be_stereocentre(99));
}

TEST(StereoRecordsTest, RingPredicates) {
  // Six-ring 0..5 with a tail 6 on atom 0.
  MoleculeGraph g;
  for (int i = 0; i < 7; ++i) g.add_atom(6);
  for (int i = 0; i < 6; ++i) g.add_bond(i, (i + 1) % 6);
  g.add_bond(0, 6);
  EXPECT_TRUE(g.bond_in_ring(0, 1));
  EXPECT_FALSE(g.bond_in_ring(0, 6));
  EXPECT_TRUE(g.bond_in_small_ring(0, 1, 7));
  // The size limit is inclusive: a six-membered ring passes at 6 and fails at 5.
  EXPECT_TRUE(g.bond_in_small_ring(0, 1, 6));
  EXPECT_FALSE(g.bond_in_small_ring(0, 1, 5));
}
