// Descriptors of stored stereo elements, bond descriptors, double-bond CIP
// references and the E/Z letter of a drawn double bond.
#include "chem/stereo_descriptors.h"

#include <gtest/gtest.h>

#include "chem/cip_labels.h"
#include "chem/helicene.h"
#include "chem/smiles_reader.h"
#include "support/drawn_structure.h"
#include "support/graph_builder.h"

namespace quorvane {
namespace {

using quorvane::testing::Biaryl;
using test::build_graph;

int32_t atom_at(const MoleculeGraph& g, int position) {
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].input_index == position) return a;
  return -1;
}

TEST(StereoDescriptorsTest, AxisElementLetters) {
  // 2-Chloro-2'-methylbiphenyl: at each axis end the substituted ortho carbon wins.
  Biaryl bi;
  MoleculeGraph& g = bi.d.g;
  g.add_bond(bi.a[1], g.add_atom(17));
  g.add_bond(bi.b[1], g.add_atom(6));
  StereoElement e;
  e.kind = SE_AXIS;
  e.config = 1;
  e.end0 = bi.a[0];
  e.end1 = bi.b[0];
  e.ref1 = bi.a[0];
  e.ref2 = bi.b[0];
  e.ref0 = bi.a[1];
  e.ref3 = bi.b[1];
  ASSERT_TRUE(g.is_stereo_element_valid(e));
  EXPECT_EQ(stereo_element_label(g, e, false), 'P');
  EXPECT_EQ(stereo_element_label(g, e, true), 'S');
  e.ref0 = bi.a[5];  // one side's stored reference is now the lower-ranked atom
  EXPECT_EQ(stereo_element_label(g, e, false), 'M');
  e.ref3 = bi.b[5];
  EXPECT_EQ(stereo_element_label(g, e, false), 'P');
  e.config = 2;
  EXPECT_EQ(stereo_element_label(g, e, false), 'M');
  EXPECT_EQ(stereo_element_label(g, e, true), 'R');
  // Given references must be one of the two candidates of their side.
  EXPECT_EQ(stereo_element_label(g, e, false, std::make_pair(bi.a[5], bi.b[5])), 'M');
  EXPECT_EQ(stereo_element_label(g, e, false, std::make_pair(bi.a[1], bi.b[5])), 'P');
  EXPECT_EQ(stereo_element_label(g, e, false, std::make_pair(bi.a[2], bi.b[5])), 0);
  e.config = 0;
  EXPECT_EQ(stereo_element_label(g, e, false), 0);
}

TEST(StereoDescriptorsTest, CumuleneAndHelicalElementLetters) {
  // Penta-2,3-diene; a reference equal to its end stands for the implicit hydrogen.
  MoleculeGraph g = build_graph("C C C C C", "0-1=2=3-4");
  StereoElement e;
  e.kind = SE_CUMULENE;
  e.config = 1;
  e.focus = 2;
  e.end0 = 1;
  e.end1 = 3;
  e.ref0 = 0;
  e.ref1 = 1;
  e.ref2 = 4;
  e.ref3 = 3;
  ASSERT_TRUE(g.is_stereo_element_valid(e));
  EXPECT_EQ(stereo_element_label(g, e, false), 'M');
  EXPECT_EQ(stereo_element_label(g, e, true), 'R');
  std::swap(e.ref0, e.ref1);
  EXPECT_EQ(stereo_element_label(g, e, false), 'P');
  // A helical element reads P or M in either form.
  StereoElement helix;
  helix.kind = SE_HELICAL;
  helix.config = 2;
  MoleculeGraph chain = build_graph("C C C C", "0-1-2-3");
  helix.ref0 = 0;
  helix.ref1 = 1;
  helix.ref2 = 2;
  helix.ref3 = 3;
  helix.atoms = {0, 1, 2, 3};
  EXPECT_EQ(stereo_element_label(chain, helix, true), 'M');
  helix.config = 1;
  EXPECT_EQ(stereo_element_label(chain, helix, false), 'P');
  // An allene read from SMILES gets its letter here and nowhere in the CIP labels.
  const MoleculeGraph allene = parse_smiles("CC=[C@]=CC");
  ASSERT_EQ(allene.stereo_elements.size(), 1u);
  const char letter = stereo_element_label(allene, allene.stereo_elements[0], false);
  EXPECT_TRUE(letter == 'M' || letter == 'P');
  const MoleculeGraph other = parse_smiles("CC=[C@@]=CC");
  EXPECT_EQ(stereo_element_label(other, other.stereo_elements.at(0), false),
            letter == 'M' ? 'P' : 'M');
}

TEST(StereoDescriptorsTest, BondLabelsAndComparisons) {
  const MoleculeGraph marked = parse_smiles("F/C=C/F");
  const MoleculeGraph plain = parse_smiles("FC=CF");
  const int32_t mb = marked.bond_between(atom_at(marked, 1), atom_at(marked, 2));
  const int32_t pb = plain.bond_between(atom_at(plain, 1), atom_at(plain, 2));
  EXPECT_EQ(cip_bond_label(marked, mb), 'E');
  EXPECT_EQ(cip_bond_label(plain, pb), 0);
  EXPECT_EQ(cip_bond_label(plain, 99), 0);
  const MoleculeGraph g = parse_smiles("F[C@H](Cl)Br");
  EXPECT_EQ(cip_compare_ligands(g, atom_at(g, 1), atom_at(g, 3), atom_at(g, 2)), -1);
  EXPECT_EQ(cip_atom_label(g, atom_at(g, 1)), 'R');
  // Mancude comparison: a 2-pyridyl ring atom outranks a phenyl one.
  const MoleculeGraph het = parse_smiles("C(c1ccccn1)c1ccccc1");
  EXPECT_EQ(cip_compare_ligands_mancude(het, atom_at(het, 0), atom_at(het, 1), atom_at(het, 7)), -1);
  EXPECT_EQ(cip_compare_atoms_mancude(het, atom_at(het, 6), atom_at(het, 1)), -1);  // N above C
}

TEST(StereoDescriptorsTest, DoubleBondReferencesAndTheDrawnLetter) {
  // Seven-membered rings have no references, eight-membered ones do.
  const MoleculeGraph seven = parse_smiles("C1CCC=CCC1");
  int32_t ra, rb;
  const int32_t d7 = seven.bond_between(atom_at(seven, 3), atom_at(seven, 4));
  EXPECT_FALSE(double_bond_cip_references(seven, d7, ra, rb));
  EXPECT_EQ(ra, -1);
  const MoleculeGraph eight = parse_smiles("C1CCC=CCCC1");
  const int32_t d8 = eight.bond_between(atom_at(eight, 3), atom_at(eight, 4));
  EXPECT_TRUE(double_bond_cip_references(eight, d8, ra, rb));
  EXPECT_TRUE(atoms_bonded(eight, eight.bonds[size_t(d8)].atom1, ra));
  EXPECT_TRUE(atoms_bonded(eight, eight.bonds[size_t(d8)].atom2, rb));
  // Two substituents: the higher-ranked one; a tie gives none.
  const MoleculeGraph tri = parse_smiles("ClC(C)=CC");
  const int32_t tb = tri.bond_between(atom_at(tri, 1), atom_at(tri, 3));
  ASSERT_TRUE(double_bond_cip_references(tri, tb, ra, rb));
  const bool chloro_first = tri.bonds[size_t(tb)].atom1 == atom_at(tri, 1);
  EXPECT_EQ(tri.atoms[size_t(chloro_first ? ra : rb)].elem, 17);
  const MoleculeGraph tie = parse_smiles("CC(C)=CC");
  EXPECT_FALSE(double_bond_cip_references(tie, tie.bond_between(atom_at(tie, 1), atom_at(tie, 3)),
                                          ra, rb));

  testing::DrawnStructure d;
  const int a = d.atom(6, 0, 0), b = d.atom(6, 1, 0);
  const int fa = d.atom(9, -0.5, -0.8), fb = d.atom(9, 1.5, -0.8);
  const int db = d.bond(a, b, 2);
  d.bond(a, fa);
  d.bond(b, fb);
  EXPECT_EQ(drawn_ez_letter(d.g, db, fa, fb), 'Z');
  d.g.atoms[size_t(fb)].y = 0.8f;  // dragged across the bond line
  EXPECT_EQ(drawn_ez_letter(d.g, db, fa, fb), 'E');
  d.g.atoms[size_t(fb)].y = 0.0f;  // on the line
  EXPECT_EQ(drawn_ez_letter(d.g, db, fa, fb), 0);
  EXPECT_EQ(drawn_ez_letter(d.g, db, fa, 99), 0);
}

TEST(StereoDescriptorsTest, MarksKeptOnlyWhereTheLabellerSeesStereo) {
  // The double bond's carbon carries two CH(OH)CH3 groups of one constitution: a
  // mark survives only when they differ in configuration.
  const MoleculeGraph unlike = parse_smiles("C[C@H](O)/C(=C/C)[C@@H](C)O");
  const int32_t ub = unlike.bond_between(atom_at(unlike, 3), atom_at(unlike, 4));
  EXPECT_NE(unlike.bonds[size_t(ub)].stereo, 0);
  EXPECT_EQ(cip_bond_label(unlike, ub), 'Z');
  const MoleculeGraph like = parse_smiles("C[C@H](O)/C(=C/C)[C@H](C)O");
  EXPECT_EQ(like.bonds[size_t(like.bond_between(atom_at(like, 3), atom_at(like, 4)))].stereo, 0);
}

}  // namespace
}  // namespace quorvane
