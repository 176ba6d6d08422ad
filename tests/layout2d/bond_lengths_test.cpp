/*
 * Checks bond lengths, radii, spin and oxidation helpers and donor codes against fixed numbers.
 * The table helpers take bare element numbers; the graph-based ones run on small molecules that
 * each test builds for itself, so no state passes between tests. Most graph-based length checks
 * come in pairs, the length and then the BLS_ code of the rule that supplied it, because different
 * rules can give the same number. Tests that take a bond index from g.coordination must call
 * perceive_coordination first, since that call fills the sets they read. A lookup with no answer
 * gives -1, compared exactly.
 */
#include "layout2d/bond_lengths.h"

#include <gtest/gtest.h>

#include "layout2d/coordination.h"
#include "layout2d/metal_fixtures.h"

using namespace quorvane;
using namespace quorvane::testing;

namespace {

// Forwards to metal_ligand_bond_length, which serves organic bonds here as well as metal ones;
// source receives the code of the rule used.
float length_of(const MoleculeGraph& g, int32_t bond, int* source) {
  return metal_ligand_bond_length(g, bond, source);
}

// [Fe+2] with six ammine ligands bonded datively (N -> Fe), each N carrying 3 H.
MoleculeGraph hexammine_iron(int32_t* first_bond) {
  // The hydrogens are a count on each nitrogen, not atoms, so the graph has seven atoms and six
  // bonds. All six bonds are equivalent, which is why handing back the first is enough.
  MoleculeGraph g;
  const int32_t fe = g.add_atom(26, 0, 2);
  for (int i = 0; i < 6; ++i) {
    const int32_t n = g.add_atom(7, 0, 0, 0, 3);
    const int32_t b = g.add_bond(n, fe, 1, BT_DATIVE);
    if (i == 0) *first_bond = b;
  }
  return g;
}

// [FeCl4]2- with the charge on iron.
MoleculeGraph tetrachloroferrate(int32_t* first_bond) {
  int32_t fe = -1;
  MoleculeGraph g = simple_complex(26, -2, 17, 4, &fe);
  *first_bond = g.incident_bonds(fe)[0];
  return g;
}

}  // namespace

TEST(MetalClassTest, MetalsAndNonMetals) {
  // The p block is where the boundary shows: Al, Ga, In, Sn and Tl to Po count as metals, while
  // Ge, As, Sb, Te and At do not. 118 is the last element accepted; 0, -1 and 119 must give false.
  for (int z : {3, 4, 11, 13, 26, 31, 49, 50, 81, 82, 83, 84, 92, 118}) EXPECT_TRUE(is_metal(z)) << z;
  for (int z : {0, 1, 2, 5, 6, 7, 8, 9, 10, 14, 15, 16, 17, 18, 32, 33, 34, 35, 36, 51, 52, 53, 54,
                85, 86, 119, -1})
    EXPECT_FALSE(is_metal(z)) << z;
}

TEST(BondLengthTest, RadiiAndStandardLengths) {
  EXPECT_FLOAT_EQ(pyykko_covalent_radius(6, 1), 0.75f);
  EXPECT_FLOAT_EQ(pyykko_covalent_radius(6, 2), 0.67f);
  EXPECT_FLOAT_EQ(pyykko_covalent_radius(6, 3), 0.60f);
  EXPECT_FLOAT_EQ(pyykko_covalent_radius(26, 1), 1.16f);
  EXPECT_FLOAT_EQ(pyykko_covalent_radius(26, 2), 1.09f);
  EXPECT_FLOAT_EQ(pyykko_covalent_radius(26, 3), 1.02f);
  EXPECT_EQ(pyykko_covalent_radius(1, 2), -1.0f);  // no double-bond radius published
  EXPECT_EQ(pyykko_covalent_radius(6, 4), -1.0f);
  EXPECT_EQ(pyykko_covalent_radius(119, 1), -1.0f);
  // Hydrogen has no double-bond radius, so the sum must be -1 as a whole and not -1 + 0.67.
  EXPECT_EQ(covalent_radius_sum(1, 6, 2), -1.0f);

  bool found = false;
  EXPECT_FLOAT_EQ(standard_bond_length(8, 6, 2, &found), 1.21f);
  EXPECT_TRUE(found);
  EXPECT_FLOAT_EQ(standard_bond_length(34, 8, 2, &found), 1.61f);
  EXPECT_TRUE(found);
  // With no tabulated C-O triple bond the function still returns a usable 1.5, so only found tells
  // a default from a real entry. It was true after the previous call, which shows that a miss
  // clears it.
  EXPECT_FLOAT_EQ(standard_bond_length(6, 8, 3, &found), 1.5f);
  EXPECT_FALSE(found);
  EXPECT_FLOAT_EQ(aromatic_bond_length(7, 6), 1.34f);
  // Not listed as aromatic: mean of the single and double lengths (C-P double from radii).
  EXPECT_FLOAT_EQ(aromatic_bond_length(6, 15), 0.5f * (1.84f + 0.67f + 1.02f));
  EXPECT_FLOAT_EQ(ideal_bond_length(14, 1, 1), 1.16f + 0.32f);
  // The last argument is a bond type, not an order: 4 gives the aromatic C-C length, whereas order
  // 4 has no radius at all.
  EXPECT_FLOAT_EQ(ideal_bond_length_for_type(6, 6, 4), 1.40f);
  EXPECT_FLOAT_EQ(ideal_bond_length_for_type(6, 6, 3), 1.20f);
  EXPECT_FLOAT_EQ(van_der_waals_radius(6), 1.70f);
  EXPECT_FLOAT_EQ(van_der_waals_radius(102), 2.46f);
  EXPECT_EQ(van_der_waals_radius(103), -1.0f);
}

TEST(BondLengthTest, OrganicBondSources) {
  MoleculeGraph g;
  const int32_t c1 = g.add_atom(6), c2 = g.add_atom(6), n = g.add_atom(7), si = g.add_atom(14),
                h = g.add_atom(1);
  const int32_t cc = g.add_bond(c1, c2, 2, BT_DOUBLE);
  const int32_t cn = g.add_bond(c2, n, 1, BT_AROMATIC, BS_NONE, true);
  const int32_t sih = g.add_bond(si, h);
  int source = -1;
  EXPECT_FLOAT_EQ(length_of(g, cc, &source), 1.34f);
  EXPECT_EQ(source, BLS_STANDARD);
  EXPECT_FLOAT_EQ(length_of(g, cn, &source), 1.34f);
  // 1.34 is also the C=C length checked above, so only the source shows that the aromatic rule was
  // used.
  EXPECT_EQ(source, BLS_AROMATIC);
  EXPECT_FLOAT_EQ(length_of(g, sih, &source), 1.16f + 0.32f);
  EXPECT_EQ(source, BLS_COVALENT);
}

TEST(BondLengthTest, MetalHydrogenAndMetalMetalSkipTheTables) {
  MoleculeGraph g;
  const int32_t fe = g.add_atom(26, 0, 2), h = g.add_atom(1), ru = g.add_atom(44);
  const int32_t feh = g.add_bond(fe, h);
  const int32_t feru = g.add_bond(fe, ru);
  int source = -1;
  // Iron carries a charge of +2, yet both bonds must come from plain radius sums: 1.48 for Fe-H
  // and 2.41 for Fe-Ru.
  EXPECT_FLOAT_EQ(length_of(g, feh, &source), 1.16f + 0.32f);
  EXPECT_EQ(source, BLS_COVALENT);
  EXPECT_FLOAT_EQ(length_of(g, feru, &source), 1.16f + 1.25f);
  EXPECT_EQ(source, BLS_COVALENT);
}

TEST(BondLengthTest, HaptoContactOfFerrocene) {
  MoleculeGraph g = ferrocene();
  perceive_coordination(g);
  const int32_t contact = *g.coordination.get().contact_bonds.begin();
  const int32_t ring_bond = *g.coordination.get().ring_bonds.begin();
  int source = -1;
  // The radii give 1.16 + 0.75 = 1.91, and a contact to a ring carbon adds 0.15, making 2.06.
  EXPECT_NEAR(length_of(g, contact, &source), 1.16 + 0.75 + 0.15, 1e-5);
  EXPECT_EQ(source, BLS_HAPTO);
  EXPECT_FLOAT_EQ(length_of(g, ring_bond, &source), 1.40f);
  EXPECT_EQ(source, BLS_AROMATIC);
}

TEST(BondLengthTest, DistanceTableThenIonicRadii) {
  int32_t bond = -1;
  MoleculeGraph g = hexammine_iron(&bond);
  int source = -1;
  EXPECT_FLOAT_EQ(length_of(g, bond, &source), 2.061f);
  EXPECT_EQ(source, BLS_TABLE_TIER0);
  // The arguments are metal, oxidation state, donor code and number of neighbours, so this is a
  // plain carbon donor on six-coordinate Fe(II).
  EXPECT_FLOAT_EQ(metal_ligand_distance_lookup(26, 2, 6, 6), 1.975f);
  EXPECT_EQ(metal_ligand_distance_lookup(26, 2, 7, 5), -1.0f);  // no pooled rows held
  EXPECT_EQ(metal_ligand_distance_lookup(26, -100, 7, 6), -1.0f);

  // No table row for a tetrachloroferrate(II) whose charge sits on iron: ionic radii,
  // Fe2+ high spin at four neighbours (0.63) plus Cl- (1.81).
  MoleculeGraph f = tetrachloroferrate(&bond);
  // The formal charge on iron is -2; counting each chloride as -1 gives -2 + 4 = +2, the state
  // that the 0.63 radius belongs to.
  EXPECT_FLOAT_EQ(length_of(f, bond, &source), 0.63f + 1.81f);
  EXPECT_EQ(source, BLS_IONIC);
}

TEST(BondLengthTest, OxidationAndSpinHelpers) {
  EXPECT_EQ(typical_oxidation_state(26, 0), 2);
  EXPECT_EQ(typical_oxidation_state(26, 3), 3);
  EXPECT_EQ(typical_oxidation_state(6, 0), 4);  // smallest positive ionic-radius charge
  EXPECT_EQ(typical_oxidation_state(2, 0), 0);
  // Iron has eight valence electrons, so +2 leaves six. A state of +9 would leave fewer than none,
  // and aluminium has no d shell to count; both give -1.
  EXPECT_EQ(d_electron_count(26, 2), 6);
  EXPECT_EQ(d_electron_count(26, 9), -1);
  EXPECT_EQ(d_electron_count(13, 3), -1);
  MoleculeGraph g;
  const int32_t fe = g.add_atom(26);
  EXPECT_EQ(spin_state(g, fe, 26, 2), 1);  // typical Fe(II): four unpaired, high spin
  EXPECT_EQ(spin_state(g, fe, 26, 3), 0);  // Fe(III) is not its common state
  // A spin of 0 is a stated value, not an unset one: the same Fe(II) now gives 2, the code that
  // selects the 0.61 low-spin radius below.
  g.atoms[size_t(fe)].spin = 0;
  EXPECT_EQ(spin_state(g, fe, 26, 2), 2);
  EXPECT_FLOAT_EQ(ionic_radius(26, 2, 6, 1), 0.78f);
  EXPECT_FLOAT_EQ(ionic_radius(26, 2, 6, 2), 0.61f);
  EXPECT_FLOAT_EQ(ionic_radius(26, 2, 6, 0), 0.78f);  // low-spin rows cost 1 without a spin
  EXPECT_EQ(ionic_radius(1, 1, 1, 0), -1.0f);         // negative radii never qualify
}

TEST(BondLengthTest, DonorCodes) {
  MoleculeGraph g;
  const int32_t m = g.add_atom(28);
  const int32_t carbonyl = add_carbonyl(g, m);
  const int32_t methyl = g.add_atom(6);
  const int32_t b_methyl = g.add_bond(m, methyl);
  const int32_t n1 = g.add_atom(7), n2 = g.add_atom(7);
  g.add_bond(n1, n2, 3, BT_TRIPLE);
  const int32_t b_n2 = g.add_bond(m, n1);
  const int32_t cl = g.add_atom(17);
  const int32_t b_cl = g.add_bond(m, cl);
  // A donor code starts from the element number. A carbonyl carbon adds 1000, while methyl and
  // chloride keep their plain 6 and 17.
  EXPECT_EQ(ligand_donor_code(g, g.bond_between(m, carbonyl), m, carbonyl), 1006);
  EXPECT_EQ(ligand_donor_code(g, b_methyl, m, methyl), 6);
  // End-on dinitrogen has no donor code, yet it still counts as monodentate in the check below.
  EXPECT_EQ(ligand_donor_code(g, b_n2, m, n1), -1);
  EXPECT_EQ(ligand_donor_code(g, b_cl, m, cl), 17);
  EXPECT_TRUE(all_ligands_monodentate(g, m));
  // An ethylene bonded by both carbons is bridging carbon (2006) and not monodentate.
  const int32_t e1 = g.add_atom(6), e2 = g.add_atom(6);
  g.add_bond(e1, e2, 2, BT_DOUBLE);
  const int32_t b_e1 = g.add_bond(m, e1);
  // This second bond makes the ethylene bridging, so it must exist before the code of the first is
  // read.
  g.add_bond(m, e2);
  EXPECT_EQ(ligand_donor_code(g, b_e1, m, e1), 2006);
  EXPECT_FALSE(all_ligands_monodentate(g, m));
}

TEST(BondLengthTest, AHaptoContactReachesPastTheRadiusSum) {
  MoleculeGraph g = ferrocene();
  perceive_coordination(g);
  const float len = metal_ligand_bond_length(g, *g.coordination.get().contact_bonds.begin());
  EXPECT_NEAR(len, 1.16f + 0.75f + 0.15f, 1e-5f);
}
