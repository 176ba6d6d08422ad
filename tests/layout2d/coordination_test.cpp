/*
 * Checks how metal contacts are recognised from connectivity: rings, side-on pairs, allyls, and
 * separate ions that get joined into a sandwich. The find_ functions return their groups directly,
 * while perceive_coordination collects bond sets and ring centres in g.coordination and stamps
 * them with the topology hash. Connectivity and coordinates age separately there: ring centres are
 * refreshed from moved atoms while the stamp stays the same. The expected counts follow from the
 * number of rings and contacts in each molecule.
 */
#include "layout2d/coordination.h"

#include <gtest/gtest.h>

#include "layout2d/metal_fixtures.h"
#include "support/sketch_builder.h"

using namespace quorvane;
using namespace quorvane::testing;

TEST(HaptoTest, FerroceneCache) {
  int32_t fe = -1;
  MoleculeGraph g = ferrocene(&fe);
  const auto groups = find_hapto_groups(g);
  ASSERT_EQ(groups.size(), 2u);
  for (const HaptoGroup& h : groups) {
    EXPECT_EQ(h.metal, fe);
    EXPECT_EQ(h.contacts.size(), 5u);
    EXPECT_EQ(h.ring_atoms.size(), 5u);
  }
  const auto& cache = perceive_coordination(g);
  EXPECT_EQ(cache.stamp, g.topology_hash());
  // Two rings with five contacts each give ten hidden bonds, and two ring centres stand in their
  // place. The ten ring_bonds are the C-C bonds, five in each ring.
  EXPECT_EQ(cache.hidden_bonds.size(), 10u);
  EXPECT_EQ(cache.ring_centres.size(), 2u);
  EXPECT_EQ(cache.contact_bonds.size(), 10u);
  EXPECT_EQ(cache.ring_bonds.size(), 10u);
  EXPECT_TRUE(find_eta2_pairs(g).empty());  // ring pairs are not reported again

  const MetalLigandGroups groups_of = metal_ligand_groups(g, fe);
  EXPECT_EQ(groups_of.group_count, 2);
  EXPECT_TRUE(groups_of.merged);
  for (int size : groups_of.group_size) EXPECT_EQ(size, 5);
  // A copy made by copy_structure starts without the cache.
  EXPECT_EQ(g.copy_structure().coordination.get().stamp, 0u);
  // A plain copy keeps the cache, unlike copy_structure.
  EXPECT_EQ(MoleculeGraph(g).coordination.get().hidden_bonds.size(), 10u);
}

TEST(HaptoTest, CentroidsFollowCoordinatesWithoutRecomputing) {
  MoleculeGraph g = ferrocene();
  for (int32_t a : g.atom_slots()) {
    g.atoms[size_t(a)].x = float(a);
    g.atoms[size_t(a)].y = 0.0f;
  }
  perceive_coordination(g);
  // Taken by value, because the second call updates the centre in place.
  const float before = g.coordination.get().ring_centres[0].x;
  const uint64_t stamp = g.coordination.get().stamp;
  // Only coordinates change, so the topology hash and the stamp stay valid. Moving all the atoms
  // of one ring by 10 moves their mean by 10.
  for (int32_t a : g.coordination.get().ring_centres[0].ring_atoms) g.atoms[size_t(a)].x += 10.0f;
  perceive_coordination(g);
  EXPECT_EQ(g.coordination.get().stamp, stamp);
  EXPECT_FLOAT_EQ(g.coordination.get().ring_centres[0].x, before + 10.0f);
}

TEST(HaptoTest, PartialAndNonCarbonRings) {
  {
    // Cp bonded by three of its five carbons: a group, contacts kept, no centre.
    MoleculeGraph g;
    const int32_t m = g.add_atom(42);
    // The last argument is the number of ring atoms bonded to the metal. Three of five is enough
    // for a group, but the bonds are hidden behind a centre only when the whole ring is bound.
    add_cp_ring(g, m, 3);
    const auto groups = find_hapto_groups(g);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].contacts.size(), 3u);
    const auto& cache = perceive_coordination(g);
    EXPECT_EQ(cache.contact_bonds.size(), 3u);
    EXPECT_TRUE(cache.hidden_bonds.empty());
    EXPECT_TRUE(cache.ring_centres.empty());
  }
  // Every ring atom is bonded to the metal in these cases, so the ring itself rules them out: a
  // nitrogen among five atoms, or a size of four or eight.
  struct Case {
    int ring_size;
    int16_t first_element;
  } never[] = {{5, 7}, {4, 6}, {8, 6}};
  for (const Case& c : never) {
    MoleculeGraph g;
    const int32_t m = g.add_atom(26);
    add_cp_ring(g, m, c.ring_size, c.ring_size, c.first_element);
    EXPECT_TRUE(find_hapto_groups(g).empty()) << c.ring_size << " " << c.first_element;
  }
  // A ring closed only through the metal is not a ring.
  MoleculeGraph chelate = build_sketch("[Ni]1CCCC1");
  // The ring reaches five members only by counting nickel along with its four carbons.
  EXPECT_TRUE(find_hapto_groups(chelate).empty());
}

TEST(HaptoTest, EtaPairsAndAllyl) {
  MoleculeGraph g;
  const int32_t m = g.add_atom(46);
  const int32_t a = g.add_atom(6), b = g.add_atom(6);
  g.add_bond(a, b, 2, BT_DOUBLE);
  g.add_bond(m, a);
  g.add_bond(m, b);
  const int32_t c = g.add_atom(6, 0, 0, 0, -1, 0, true), d = g.add_atom(6, 0, 0, 0, -1, 0, true);
  g.add_bond(c, d, 1, BT_AROMATIC, BS_NONE, true);
  g.add_bond(m, c);
  g.add_bond(m, d);
  // Both carbons touch the metal, but a plain single bond between them makes no pair, which leaves
  // three pairs out of four candidates.
  const int32_t e = g.add_atom(6), f = g.add_atom(6);
  g.add_bond(e, f);
  g.add_bond(m, e);
  g.add_bond(m, f);
  const int32_t h1 = g.add_atom(1), h2 = g.add_atom(1);
  // The H-H bond has order 0 and still counts; dihydrogen is reported as kind 1, the carbon pairs
  // as kind 0.
  g.add_bond(h1, h2, 0, BT_SINGLE);
  g.add_bond(m, h1);
  g.add_bond(m, h2);
  const auto pairs = find_eta2_pairs(g);
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0].atom1, a);
  EXPECT_EQ(pairs[0].kind, 0);
  EXPECT_EQ(pairs[1].atom1, c);
  EXPECT_EQ(pairs[1].kind, 0);
  EXPECT_EQ(pairs[2].atom1, h1);
  EXPECT_EQ(pairs[2].kind, 1);

  // eta3-allyl: C=C-C with all three carbons on the metal; its pairs are not eta2 pairs.
  MoleculeGraph allyl;
  const int32_t pd = allyl.add_atom(46);
  const int32_t c1 = allyl.add_atom(6), c2 = allyl.add_atom(6), c3 = allyl.add_atom(6);
  allyl.add_bond(c1, c2, 2, BT_DOUBLE);
  allyl.add_bond(c2, c3);
  // The metal bonds are added from c3 back to c1, so the expected end1 and end2 show that the
  // result does not follow bond order.
  for (int32_t x : {c3, c2, c1}) allyl.add_bond(pd, x);
  const auto allyls = find_allyl_groups(allyl);
  ASSERT_EQ(allyls.size(), 1u);
  EXPECT_EQ(allyls[0].end1, c1);
  EXPECT_EQ(allyls[0].centre, c2);
  EXPECT_EQ(allyls[0].end2, c3);
  EXPECT_TRUE(find_eta2_pairs(allyl).empty());
  EXPECT_EQ(perceive_coordination(allyl).contact_bonds.size(), 3u);
  const MetalLigandGroups lg = metal_ligand_groups(allyl, pd);
  // Unlike a ring, an allyl is not merged: each carbon stays a group of its own, and the three
  // pairs among them are exempted instead.
  EXPECT_EQ(lg.group_count, 3);
  EXPECT_FALSE(lg.merged);
  EXPECT_EQ(lg.exempt_pairs.size(), 3u);  // (end1, end2) and the centre with both others
}

TEST(HaptoTest, IonicSandwich) {
  MoleculeGraph g = build_sketch("[Fe+2].[cH-]1cccc1.[cH-]1cccc1");
  // A negative explicit_h means that no count was given. The [cH-] atoms already state theirs, so
  // only the other ring carbons are set to one hydrogen.
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].elem == 6 && g.atoms[size_t(a)].explicit_h < 0) g.atoms[size_t(a)].explicit_h = 1;
  EXPECT_EQ(coordinate_ionic_sandwich(g), 2);
  // The return value counts the rings joined, and each brings five bonds to iron, which is atom 0
  // as the first in the string.
  EXPECT_EQ(g.incident_bonds(0).size(), 10u);
  EXPECT_EQ(g.bonds[size_t(g.incident_bonds(0)[0])].bond_type, BT_DATIVE);

  MoleculeGraph three = build_sketch("[Fe+2].[cH-]1cccc1.[cH-]1cccc1.[cH-]1cccc1");
  EXPECT_EQ(coordinate_ionic_sandwich(three), 0);
  // Three rings of five bonds make 15, so the refusal added no metal bond before giving up.
  EXPECT_EQ(three.live_bond_count, 15);
  // A metal that already has a bond is left alone, and so is a negatively charged one below.
  MoleculeGraph bonded = build_sketch("[Fe+2]Cl.[cH-]1cccc1");
  EXPECT_EQ(coordinate_ionic_sandwich(bonded), 0);
  MoleculeGraph negative = build_sketch("[Fe-].[cH-]1cccc1");
  EXPECT_EQ(coordinate_ionic_sandwich(negative), 0);
  // Neutral six-membered rings on an uncharged metal are joined too, so the rings need not be
  // ions.
  MoleculeGraph benzene = build_sketch("[Cr].c1ccccc1.c1ccccc1");
  EXPECT_EQ(coordinate_ionic_sandwich(benzene), 2);
  MoleculeGraph neutral_cp = build_sketch("[Fe+2].c1cccc1");  // charge sum 0 on a 5-ring
  EXPECT_EQ(coordinate_ionic_sandwich(neutral_cp), 0);
}
