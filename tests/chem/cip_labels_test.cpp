// CIP labels with known answers, the work limits, the per-thread cache and the
// ligand comparison.
#include "chem/cip_labels.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "chem/double_bond_marks.h"
#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "support/drawn_structure.h"

namespace quorvane {
namespace {

// Labels by SMILES atom position ("a3") and by the positions of a bond's ends ("b1-2").
std::map<std::string, char> labels_by_position(const MoleculeGraph& g) {
  const CipLabels l = assign_cip_labels(g);
  std::map<std::string, char> out;
  for (int32_t a : g.atom_slots())
    if (l.atom_labels[size_t(a)])
      out["a" + std::to_string(g.atoms[size_t(a)].input_index)] = l.atom_labels[size_t(a)];
  for (int32_t b : g.bond_slots()) {
    if (!l.bond_labels[size_t(b)]) continue;
    int i = g.atoms[size_t(g.bonds[size_t(b)].atom1)].input_index;
    int j = g.atoms[size_t(g.bonds[size_t(b)].atom2)].input_index;
    if (i > j) std::swap(i, j);
    out["b" + std::to_string(i) + "-" + std::to_string(j)] = l.bond_labels[size_t(b)];
  }
  return out;
}

int32_t atom_at(const MoleculeGraph& g, int position) {
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].input_index == position) return a;
  return -1;
}

struct KnownCase {
  const char* smiles;
  std::map<std::string, char> labels;
};

TEST(CipLabelsTest, KnownAnswers) {
  const KnownCase cases[] = {
      {"F[C@H](Cl)Br", {{"a1", 'R'}}},
      {"F[C@@H](Cl)Br", {{"a1", 'S'}}},  // mirror image
      {"[C@H](F)(Cl)Br", {{"a0", 'S'}}},
      {"[C@@H](F)(Cl)Br", {{"a0", 'R'}}},
      {"F/C=C/F", {{"b1-2", 'E'}}},
      {"F/C=C\\F", {{"b1-2", 'Z'}}},
      // 2,3,4-Trihydroxyglutaric acid: the two meso forms have a pseudo-asymmetric
      // C3 (r or s); in the chiral form C3 is no stereocentre.
      {"OC(=O)[C@H](O)[C@@H](O)[C@H](O)C(=O)O", {{"a3", 'R'}, {"a5", 's'}, {"a7", 'S'}}},
      {"OC(=O)[C@H](O)[C@H](O)[C@H](O)C(=O)O", {{"a3", 'R'}, {"a5", 'r'}, {"a7", 'S'}}},
      {"OC(=O)[C@H](O)[C@@H](O)[C@@H](O)C(=O)O", {{"a3", 'R'}, {"a7", 'R'}}},
      // cis- and trans-1,4-dimethylcyclohexane.
      {"C[C@H]1CC[C@@H](C)CC1", {{"a1", 's'}, {"a4", 's'}}},
      {"C[C@H]1CC[C@H](C)CC1", {{"a1", 'r'}, {"a4", 'r'}}},
      {"C[C@@H]1CC[C@@H](C)CC1", {{"a1", 'r'}, {"a4", 'r'}}},  // its own mirror image
      // Rule 1b and duplicates: vinyl below isopropyl, ethynyl below tert-butyl.
      {"C[C@H](C=C)C(C)C", {{"a1", 'S'}}},
      {"C[C@H](C#C)C(C)(C)C", {{"a1", 'S'}}},
      // Isotopes (rule 2) and a lone pair as the fourth ligand.
      {"C[C@H]([2H])O", {{"a1", 'S'}}},
      {"C[S@](=O)c1ccccc1", {{"a1", 'S'}}},
      // Rule 3: Z-propenyl above E-propenyl.
      {"C/C=C/[C@H](O)/C=C\\C", {{"a3", 'S'}, {"b1-2", 'E'}, {"b5-6", 'Z'}}},
      // (4-Methylcyclohexylidene)acetic acid: the ring branches of C1 differ by the
      // E/Z sense of the double bond as seen from each (rule 3), and the branches at
      // the double bond's ring end by the enantiomorphic C1 (rule 5, a strong
      // decision reported as E/Z).
      {"C[C@H]1CC/C(=C/C(=O)O)CC1", {{"a1", 'S'}, {"b4-5", 'E'}}},
      {"C[C@@H]1CC/C(=C/C(=O)O)CC1", {{"a1", 'R'}, {"b4-5", 'Z'}}},
      // Two identical ligands: no descriptor.
      {"F[C@@](Cl)(C1CCCCC1)C1CCCCC1", {}},
  };
  for (const KnownCase& c : cases) {
    const MoleculeGraph g = parse_smiles(c.smiles);
    EXPECT_EQ(labels_by_position(g), c.labels) << c.smiles;
  }
}

TEST(CipLabelsTest, SingleAtomAndBondDescriptors) {
  const MoleculeGraph g = parse_smiles("C/C=C/[C@H](O)/C=C\\C");
  EXPECT_EQ(cip_atom_descriptor(g, atom_at(g, 3)), 'S');
  // An atom without a stored parity gets nothing.
  EXPECT_EQ(cip_atom_descriptor(g, atom_at(g, 0)), 0);
  EXPECT_EQ(cip_atom_descriptor(g, 999), 0);
  const int32_t z_bond = g.bond_between(atom_at(g, 5), atom_at(g, 6));
  EXPECT_EQ(cip_bond_descriptor(g, z_bond), 'Z');
  EXPECT_EQ(cip_bond_descriptor(g, g.bond_between(atom_at(g, 3), atom_at(g, 4))), 0);
  // The strong rule-5 decision at the exocyclic double bond reads as plain E.
  const MoleculeGraph axial = parse_smiles("C[C@H]1CC/C(=C/C(=O)O)CC1");
  EXPECT_EQ(cip_bond_descriptor(axial, axial.bond_between(atom_at(axial, 4), atom_at(axial, 5))),
            'E');
}

TEST(CipLabelsTest, StoredCumuleneElementsAreNotInTheLabels) {
  const MoleculeGraph g = parse_smiles("CC=[C@]=CC");
  ASSERT_EQ(g.stereo_elements.size(), 1u);
  const CipLabels l = assign_cip_labels(g);
  for (char c : l.atom_labels) EXPECT_EQ(c, 0);
  for (char c : l.bond_labels) EXPECT_EQ(c, 0);
}

TEST(CipLabelsTest, OddCumulenesFromADrawing) {
  // 1,4-Dichloro-1,4-difluorobutatriene drawn flat, the chlorines on one side.
  auto drawn = [](double cl_y_far, int far_second = 9) {
    testing::DrawnStructure d;
    int c[4];
    for (int i = 0; i < 4; ++i) c[i] = d.atom(6, i, 0);
    for (int i = 0; i < 3; ++i) d.bond(c[i], c[i + 1], 2);
    d.bond(c[0], d.atom(9, -0.5, -0.87));
    d.bond(c[0], d.atom(17, -0.5, 0.87));
    d.bond(c[3], d.atom(far_second, 3.5, -cl_y_far));
    d.bond(c[3], d.atom(17, 3.5, cl_y_far));
    return d.g;
  };
  MoleculeGraph z = drawn(0.87);
  EXPECT_EQ(perceive_double_bond_marks(z), 1);
  const int32_t central = z.bond_between(1, 2);
  EXPECT_TRUE(z.bonds[size_t(central)].stereo == BS_CUMULENE_CONF1 || z.bonds[size_t(central)].stereo == BS_CUMULENE_CONF2);
  EXPECT_EQ(assign_cip_labels(z).bond_labels[size_t(central)], 'Z');
  EXPECT_EQ(cip_bond_descriptor(z, central), 'Z');
  MoleculeGraph e = drawn(-0.87);
  perceive_double_bond_marks(e);
  EXPECT_EQ(assign_cip_labels(e).bond_labels[size_t(central)], 'E');
  // Two chlorines at one end: not stereogenic, the labeller takes the mark back.
  MoleculeGraph same = drawn(0.87, 17);
  EXPECT_EQ(perceive_double_bond_marks(same), 0);
  EXPECT_EQ(same.bonds[size_t(central)].stereo, 0);
}

// The central bond of [3]- and [5]-cumulenes from SMILES direction marks: an
// odd cumulene is planar like a double bond, so the marks at the chain's ends
// read as across one. Letters derived by hand; the written text keeps them.
TEST(CipLabelsTest, OddCumulenesFromDirectionMarks) {
  const struct {
    const char* smiles;
    char letter;
  } cases[] = {
      {"Br\\C=C=C=C\\Cl", 'E'},            // Br and Cl on opposite sides
      {"Br/C=C=C=C\\Cl", 'Z'},
      {"C/C=C=C=C\\C", 'Z'},
      {"C/C=C=C=C/C", 'E'},
      {"C/C=C=C=C=C=C/C", 'E'},
      {"C/C=C=C=C=C=C\\C", 'Z'},
      {"Cl/C(C)=C=C=C/Br", 'E'},               // the marked substituent ranks first
      {"C\\C(Cl)=C=C=C/Br", 'E'},            // the marked one ranks second
      {"Br/C=C=C=C(/Cl)C", 'E'},               // the mark inside a branch
      {"C/C=C=C=C(\\C)CC", 'E'},             // ethyl over methyl at the far end
      {"Cl/C(C)=C=C=C=C=C/Br", 'E'},
      {"OC(=O)/C=C=C=C/C(=O)O", 'E'},
      {"CC(C)=C=C=C/C", 0},                    // two methyls at one end
      {"F/C=C=C/F", 0},                        // an allene has no central bond
  };
  for (const auto& c : cases) {
    const MoleculeGraph g = parse_smiles(c.smiles);
    char found = 0;
    for (int32_t b : g.bond_slots())
      if (const char l = cip_bond_descriptor(g, b)) found = l;
    EXPECT_EQ(found, c.letter) << c.smiles;
    const MoleculeGraph again = parse_smiles(write_smiles(g));
    char found_again = 0;
    for (int32_t b : again.bond_slots())
      if (const char l = cip_bond_descriptor(again, b)) found_again = l;
    EXPECT_EQ(found_again, c.letter) << c.smiles << " -> " << write_smiles(g);
  }
}

// A [5]-cumulene drawn flat takes its letter from the drawing.
TEST(CipLabelsTest, HexapentaeneFromADrawing) {
  for (const double far_y : {0.87, -0.87}) {
    testing::DrawnStructure d;
    int c[6];
    for (int i = 0; i < 6; ++i) c[i] = d.atom(6, i, 0);
    for (int i = 0; i < 5; ++i) d.bond(c[i], c[i + 1], 2);
    d.bond(c[0], d.atom(17, -0.5, 0.87));
    d.bond(c[5], d.atom(35, 5.5, far_y));
    perceive_double_bond_marks(d.g);
    EXPECT_EQ(cip_bond_descriptor(d.g, d.g.bond_between(c[2], c[3])), far_y > 0 ? 'Z' : 'E');
  }
}

std::string chain_with_centre(int atoms) {
  return "C[C@H](O)" + std::string(size_t(atoms - 3), 'C');
}

TEST(CipLabelsTest, GraphsAboveOneThousandAtomsGetNothing) {
  const MoleculeGraph big = parse_smiles(chain_with_centre(1001));
  ASSERT_EQ(big.live_atom_count, 1001);
  const CipLabels l = assign_cip_labels(big);
  EXPECT_EQ(l.atom_labels.size(), size_t(big.atom_slot_count));
  for (char c : l.atom_labels) EXPECT_EQ(c, 0);
  const int32_t centre = atom_at(big, 1);
  EXPECT_EQ(cip_atom_descriptor(big, centre), 0);
  EXPECT_EQ(cip_compare(big, centre, atom_at(big, 0), atom_at(big, 2), 0), 0);
  EXPECT_FALSE(get_cip_record(big, 0));

  const MoleculeGraph limit = parse_smiles(chain_with_centre(1000));
  EXPECT_EQ(cip_atom_descriptor(limit, atom_at(limit, 1)), 'S');
}

TEST(CipLabelsTest, WorkLimitsGiveNoDescriptor) {
  const std::string c60 =
      "c12c3c4c5c1c1c6c7c2c2c8c3c3c9c4c4c%10c5c5c1c1c6c6c%11c7c2c2c7c8c3c3c8c9c4c4c9c%10c5c5"
      "c1c1c6c6c%11c2c2c7c3c3c8c4c4c9c5c1c1c6c2c3c41";
  // A centre between two identical C60 cages: the tie is explored until the work
  // limits stop it, and the centre gets no letter.
  const MoleculeGraph tie = parse_smiles("F[C@H](C" + c60 + ")C" + c60);
  EXPECT_EQ(cip_atom_descriptor(tie, atom_at(tie, 1)), 0);
  // Cages that differ near the centre are told apart before any limit is reached.
  const MoleculeGraph near = parse_smiles("F[C@H](C" + c60 + ")CC" + c60);
  EXPECT_EQ(cip_atom_descriptor(near, atom_at(near, 1)), 'S');
}

TEST(CipLabelsTest, FingerprintFollowsChemistryNotCoordinates) {
  MoleculeGraph g = parse_smiles("F[C@H](Cl)Br");
  const uint64_t before = cip_graph_fingerprint(g);
  for (AtomRecord& a : g.atoms) {
    a.x = 3.0f;
    a.y = -1.0f;
  }
  EXPECT_EQ(cip_graph_fingerprint(g), before);
  g.atoms[size_t(atom_at(g, 0))].iso = 19;
  EXPECT_NE(cip_graph_fingerprint(g), before);
  // The cache follows the change: the labels are those of the new graph.
  MoleculeGraph d = parse_smiles("C[C@H]([2H])O");
  EXPECT_EQ(cip_atom_descriptor(d, atom_at(d, 1)), 'S');
  d.atoms[size_t(atom_at(d, 2))].iso = 0;  // deuterium back to hydrogen: no centre
  EXPECT_EQ(cip_atom_descriptor(d, atom_at(d, 1)), 0);
}

TEST(CipLabelsTest, LigandComparison) {
  const MoleculeGraph g = parse_smiles("F[C@H](Cl)Br");
  const int32_t c = atom_at(g, 1), f = atom_at(g, 0), cl = atom_at(g, 2), br = atom_at(g, 3);
  EXPECT_EQ(cip_compare(g, c, br, cl, 0), -1);
  EXPECT_EQ(cip_compare(g, c, f, cl, 0), 1);
  EXPECT_EQ(cip_compare(g, c, -1, f, 0), 1);  // the implicit hydrogen ranks last
  EXPECT_EQ(cip_compare(g, c, f, f, 0), 0);
  EXPECT_EQ(cip_compare(g, f, cl, br, 0), 0);  // not ligands of that centre
  // Without a centre the two atoms are compared as roots: the heavier isotope wins.
  const MoleculeGraph iso = parse_smiles("[13CH4].C");
  EXPECT_EQ(cip_compare(iso, -1, atom_at(iso, 0), atom_at(iso, 1), 0), -1);
  EXPECT_EQ(cip_compare(iso, -1, atom_at(iso, 1), atom_at(iso, 0), 1), 1);
  // Enantiomorphic ligands are told apart only by rule 5 (R above S).
  const MoleculeGraph meso = parse_smiles("OC(=O)[C@H](O)[C@@H](O)[C@H](O)C(=O)O");
  EXPECT_EQ(cip_compare(meso, atom_at(meso, 5), atom_at(meso, 3), atom_at(meso, 7), 0), -1);
}

}  // namespace
}  // namespace quorvane
