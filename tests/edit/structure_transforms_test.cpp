/*
 * Tests operations that rewrite a graph directly, without the editor or its undo history: adding
 * and removing explicit hydrogens, switching between aromatic and alternating bonds, and marking
 * stereo groups and wavy bonds. Many run a call a second time and expect 0, since a finished job
 * must not be done again. Where stereo is involved the graph is laid out first, because wedges and
 * hydrogen positions depend on coordinates, and the stored parity is then compared with the
 * drawing. An empty atom list stands for the whole graph.
 */
#include <gtest/gtest.h>

#include "chem/smiles_reader.h"
#include "chem/sssr.h"
#include "edit/edit_fixture.h"
#include "edit/structure_transforms.h"
#include "chem/stereo_recheck.h"
#include "layout2d/wedge_restoration.h"
#include "support/graph_builder.h"
#include "layout2d/coordgen_layout.h"

namespace quorvane::testing {
namespace {

std::vector<double> hydrogen_angles(const MoleculeGraph& g, int32_t heavy) {
  std::vector<double> out;
  for (int32_t n : g.neighbors(heavy))
    if (g.atoms[size_t(n)].elem == 1) out.push_back(angle_deg(g, heavy, n));
  // Sorted, so the expected angles do not depend on the order in which the hydrogens were added.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(StructureTransforms, MethaneGetsFourHydrogensAtRightAngles) {
  MoleculeGraph g;
  // The -1 is an automatic hydrogen count, from which a lone carbon gets four.
  g.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0);
  EXPECT_EQ(add_explicit_hydrogens(g, {}, 1.0f), 4);
  const std::vector<double> angles = hydrogen_angles(g, 0);
  ASSERT_EQ(angles.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(angles[size_t(i)], 90.0 * i, 1e-3);
  for (int32_t n : g.neighbors(0)) EXPECT_NEAR(distance(g, 0, n), 1.0f, 1e-5);
  // The hydrogens now exist as atoms, so none are left to add.
  EXPECT_EQ(add_explicit_hydrogens(g, {}, 1.0f), 0);
}

TEST(StructureTransforms, HydrogensSplitTheWidestGap) {
  MoleculeGraph g;
  g.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0);
  g.add_atom(6, 0, 0, 0, 3, 0, false, 1, 0);
  g.add_atom(6, 0, 0, 0, 3, 0, false, float(std::cos(2 * M_PI / 3)), float(std::sin(2 * M_PI / 3)));
  g.add_bond(0, 1);
  g.add_bond(0, 2);
  // The neighbours lie at 0 and 120 degrees, leaving a gap of 240 between 120 and 360. Two
  // hydrogens cut it into three parts of 80, at 200 and 280. The scope {0} leaves the two end
  // carbons alone.
  EXPECT_EQ(add_explicit_hydrogens(g, {0}, 1.0f), 2);
  const std::vector<double> angles = hydrogen_angles(g, 0);
  ASSERT_EQ(angles.size(), 2u);
  EXPECT_NEAR(angles[0], 200.0, 1e-3);
  EXPECT_NEAR(angles[1], 280.0, 1e-3);
}

TEST(StructureTransforms, ExplicitHydrogenKeepsTheConfiguration) {
  MoleculeGraph g = parse_smiles("C[C@H](F)Cl");
  layout_2d(g, 1.0f);
  int32_t c = -1;
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].chirality != 0) c = a;
  ASSERT_GE(c, 0);
  // The parity code is read against this neighbour order, so the order and the code have to be
  // checked together.
  const std::vector<int32_t> before = g.reference_order(c);
  ASSERT_EQ(before.size(), 3u);
  const uint8_t parity = g.atoms[size_t(c)].chirality;
  EXPECT_EQ(add_explicit_hydrogens(g, {c}, 1.0f), 1);
  const std::vector<int32_t> after = g.reference_order(c);
  ASSERT_EQ(after.size(), 4u);
  // The new hydrogen takes second place, right after the preceding atom, which is where SMILES
  // counts the H of [C@H].
  EXPECT_EQ(g.atoms[size_t(after[1])].elem, 1);
  EXPECT_EQ(g.atoms[size_t(c)].chirality, parity);
}

TEST(StructureTransforms, RemovingHydrogensMovesTheirWedge) {
  // A centre whose only wedge goes to an explicit hydrogen.
  MoleculeGraph g = parse_smiles("C[C@H](F)Cl");
  layout_2d(g, 1.0f);
  int32_t c = -1;
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].chirality != 0) c = a;
  add_explicit_hydrogens(g, {c}, 1.0f);
  // Clears what the layout drew, so the bond to the hydrogen becomes the only one that shows the
  // configuration.
  for (int32_t b : g.bond_slots()) g.bonds[size_t(b)].stereo = BS_NONE;
  int32_t h = -1;
  for (int32_t n : g.neighbors(c))
    if (g.atoms[size_t(n)].elem == 1) h = n;
  const int32_t hb = g.bond_between(c, h);
  g.bonds[size_t(hb)].stereo = uint8_t(g.wedge_code_for_parity(c, hb));
  // The narrow end belongs at the centre, and that end is atom1.
  if (g.bonds[size_t(hb)].atom1 != c) std::swap(g.bonds[size_t(hb)].atom1, g.bonds[size_t(hb)].atom2);
  ASSERT_NE(g.bonds[size_t(hb)].stereo, 0);
  const int removed = remove_explicit_hydrogens(g, {});
  EXPECT_GE(removed, 1);
  int wedges = 0;
  for (int32_t b : g.incident_bonds(c)) wedges += g.bonds[size_t(b)].atom1 == c && g.bonds[size_t(b)].stereo != BS_NONE;
  // With its hydrogen gone, the wedge must reappear on one of the remaining bonds, again starting
  // at the centre.
  EXPECT_EQ(wedges, 1);
  // The drawing reads the same configuration as the stored one.
  MoleculeGraph copy = g.copy_structure();
  EXPECT_EQ(recheck_stereo(copy, nullptr), 0);
  EXPECT_NE(g.atoms[size_t(c)].chirality, 0);
}

TEST(StructureTransforms, HandSetCountsTurnAutomaticOnlyWhenTheyMatch) {
  MoleculeGraph g;
  g.add_atom(6, 0, 0, 0, 3, 0, false, 0, 0);
  g.add_atom(6, 0, 0, 0, 1, 0, false, 1, 0);
  g.add_bond(0, 1);
  // No hydrogen atoms exist, so the return value is 0, but the counts are still tidied. In ethane
  // a carbon would carry 3 by itself, so the first becomes automatic (-1); the second was set to
  // 1, which differs, and keeps its value.
  EXPECT_EQ(remove_explicit_hydrogens(g, {}), 0);
  EXPECT_EQ(g.atoms[0].explicit_h, -1);
  EXPECT_EQ(g.atoms[1].explicit_h, 1);
}

TEST(StructureTransforms, AromatizeAndDearomatize) {
  MoleculeGraph g = test::build_graph("C C C C C C", "0-1=2-3=4-5=0");
  EXPECT_EQ(aromatize(g), 6);
  EXPECT_EQ(aromatize(g), 0);
  EXPECT_EQ(dearomatize(g), 6);
  int doubles = 0;
  for (int32_t b : g.bond_slots()) doubles += g.bonds[size_t(b)].bond_type == BT_DOUBLE;
  // Three double bonds show that the ring was given a full alternating pattern; which of the two
  // patterns is not tested.
  EXPECT_EQ(doubles, 3);
  for (int32_t a : g.atom_slots()) EXPECT_FALSE(g.atoms[size_t(a)].aromatic);
  EXPECT_EQ(dearomatize(g), 0);
}

TEST(StructureTransforms, StereoGroupsAndWavyBonds) {
  MoleculeGraph g = parse_smiles("C[C@H](F)CC(O)CC");
  layout_2d(g, 1.0f);
  std::pair<int, int> counts;
  // One centre has a stored configuration and joins a group, the other has none and gets a wavy
  // bond: the pair holds (1, 1) and the return value is their sum. Number 0 lets the function
  // choose, and it gives group 1.
  EXPECT_EQ(set_stereo_group_of_atoms(g, {}, 1, 0, &counts), 2);
  EXPECT_EQ(counts, std::make_pair(1, 1));
  int32_t marked = -1, undefined = -1;
  for (int32_t a : g.atom_slots()) {
    if (g.atoms[size_t(a)].chirality != 0) marked = a;
    if (g.atoms[size_t(a)].elem == 8) undefined = g.neighbors(a)[0];
  }
  EXPECT_EQ(g.stereo_group(marked), pack_stereo_group(1, 1));
  // The wavy bond goes to a terminal neighbour (the OH), starting at the centre.
  int wavy = 0;
  for (int32_t b : g.incident_bonds(undefined))
    if (g.bonds[size_t(b)].stereo == BS_WAVY) {
      ++wavy;
      EXPECT_EQ(g.bonds[size_t(b)].atom1, undefined);
      EXPECT_EQ(g.neighbors(g.other_atom(b, undefined)).size(), 1u);
    }
  EXPECT_EQ(wavy, 1);
  // Again: the centre is grouped and the other already has its wavy bond.
  EXPECT_EQ(set_stereo_group_of_atoms(g, {}, 1, 1), 0);
}

TEST(StructureTransforms, WavyRingBondWhenOnlyRingBondsAreSingle) {
  // Cyclohexanone: ring atom 1 has only ring single bonds.
  MoleculeGraph g = test::build_graph("C C C C C C O", "0-1-2-3-4-5-0 0=6");
  const std::set<int32_t> ring = ring_bond_set(g);
  EXPECT_EQ(ring.size(), 6u);
  // Atom 1 has only the bonds 0-1 and 1-2, both in the ring, so the choice must fall back on a
  // ring bond.
  const int32_t b = choose_wavy_bond(g, 1, ring);
  ASSERT_GE(b, 0);
  EXPECT_TRUE(ring.count(b));
  g.bonds[size_t(g.bond_between(1, 2))].stereo = BS_WEDGE;
  // Bond 0-1 is still plain, so the -1 comes from the centre already having a wedge.
  EXPECT_EQ(choose_wavy_bond(g, 1, ring), -1);
}

TEST(StructureTransforms, StereoHydrogensAtRingFusionCentres) {
  MoleculeGraph g = parse_smiles("C1CC[C@H]2CCCC[C@@H]2C1");
  layout_2d(g, 1.0f);
  // Each of the two carbons shared by the rings receives one hydrogen atom. The centre in the
  // chain below is in no ring and gets none.
  EXPECT_EQ(add_stereo_hydrogens(g), 2);
  MoleculeGraph chain = parse_smiles("C[C@H](F)Cl");
  EXPECT_EQ(add_stereo_hydrogens(chain), 0);
}

TEST(StructureTransforms, StereoGroupLabels) {
  EXPECT_EQ(stereo_group_label(pack_stereo_group(1, 1)), "&1");
  EXPECT_EQ(stereo_group_label(pack_stereo_group(2, 2)), "or2");
  // Type 0 means no group, so the label is empty whatever the number.
  EXPECT_EQ(stereo_group_label(pack_stereo_group(0, 1)), "");
}

}  // namespace
}  // namespace quorvane::testing
