#include "formats/crystal/crystal_bond_orders.h"

#include <gtest/gtest.h>

#include "chem/smiles_writer.h"
#include "formats/crystal/bonds_from_3d.h"
#include "formats/crystal/crystal_fixtures.h"

namespace quorvane {
namespace {

using test::Atom3;

MoleculeGraph crystal_graph(const std::vector<Atom3>& atoms) {
  return perceive_bonds_from_3d(test::frame_of(atoms, false));
}

std::string smiles_after(MoleculeGraph g) {
  g.fold_explicit_hydrogens();
  return write_smiles(g);
}

TEST(CrystalBondOrders, EmptyGraphAndFreeIons) {
  MoleculeGraph empty;
  const CrystalBondReport r = perceive_crystal_bonds(empty);
  EXPECT_EQ(r.double_bonds + r.charged_atoms + r.hydrogen_valences, 0);
  EXPECT_TRUE(r.valence_fills.empty());
  MoleculeGraph ions = crystal_graph({{11, 0, 0, 0}, {26, 10, 0, 0}, {22, 20, 0, 0}, {17, 30, 0, 0}});
  const CrystalBondReport ir = perceive_crystal_bonds(ions);
  EXPECT_EQ(ions.atoms[0].charge, 1);
  EXPECT_EQ(ions.atoms[1].charge, 2);
  EXPECT_EQ(ions.atoms[2].charge, 0);
  EXPECT_EQ(ions.atoms[3].charge, -1);
  EXPECT_EQ(ir.charged_atoms, 3);
  EXPECT_EQ(ir.net_charge, 2);
}

// Structures a chemist knows, checked with RDKit.
TEST(CrystalBondOrders, ChemistsStructures) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "python3-rdkit");
  struct Case {
    const char* name;
    std::vector<Atom3> atoms;
    const char* smiles;
  };
  const Case cases[] = {
      {"ethanol", test::ethanol_atoms(), "CCO"},
      {"acetonitrile", test::acetonitrile_atoms(), "CC#N"},
      {"sodium acetate", test::joined(test::acetate_atoms(), {{11, 8, 0, 0}}), "CC(=O)[O-].[Na+]"},
      {"hexafluorophosphate", test::hexafluorophosphate_atoms(), "F[P-](F)(F)(F)(F)F"},
      {"azide", test::azide_atoms(), "[N-]=[N+]=[N-]"},
  };
  for (const Case& c : cases) {
    MoleculeGraph g = crystal_graph(c.atoms);
    perceive_crystal_bonds(g);
    EXPECT_TRUE(test::same_structure(smiles_after(g), c.smiles)) << c.name;
  }
}

TEST(CrystalBondOrders, SpecialGroupRules) {
  // Carboxylates, with the charge on the rule's oxygen or left to the search and
  // the charge step: always one C=O and one C-O-, the longer bond charged.
  struct Case {
    double d1, d2;
  };
  for (const Case& c : {Case{1.25, 1.26}, Case{1.25, 1.30}, Case{1.28, 1.30}, Case{1.26, 1.25}}) {
    std::vector<Atom3> atoms = test::acetate_atoms();
    atoms[2] = {8, 1.52 + 0.5 * c.d1, 0.866 * c.d1, 0};
    atoms[3] = {8, 1.52 + 0.5 * c.d2, -0.866 * c.d2, 0};
    MoleculeGraph g = crystal_graph(atoms);
    const CrystalBondReport r = perceive_crystal_bonds(g);
    const int longer = c.d1 > c.d2 ? 2 : 3;
    EXPECT_EQ(g.atoms[size_t(longer)].charge, -1) << c.d1 << "/" << c.d2;
    EXPECT_EQ(g.atoms[size_t(5 - longer)].charge, 0);
    EXPECT_EQ(g.bonds[size_t(g.bond_between(1, 5 - longer))].order, 2);
    EXPECT_EQ(r.double_bonds, 1);
  }
  // Ammonium-like nitrogen with four neighbours: +1 and no double bond.
  MoleculeGraph nh4 = crystal_graph({{7, 0, 0, 0}, {1, 1.0, 0, 0}, {1, -0.33, 0.94, 0},
                                     {1, -0.33, -0.47, 0.82}, {1, -0.33, -0.47, -0.82}});
  const CrystalBondReport r = perceive_crystal_bonds(nh4);
  EXPECT_EQ(nh4.atoms[0].charge, 1);
  EXPECT_EQ(r.double_bonds, 0);
  // A bent azide is left to the search: no charges from the azide rule.
  MoleculeGraph bent = crystal_graph({{7, -1.17, 0, 0}, {7, 0, 0, 0}, {7, 0.6, 1.0, 0}});
  perceive_crystal_bonds(bent);
  EXPECT_EQ(bent.atoms[1].charge, 0);
}

TEST(CrystalBondOrders, SandwichComplexBalancesTheMetal) {
  MoleculeGraph g = crystal_graph(test::sandwich_atoms(26));
  const CrystalBondReport r = perceive_crystal_bonds(g);
  EXPECT_EQ(r.double_bonds, 4);  // two per five-membered ring
  EXPECT_EQ(r.metals_assigned, 1);
  EXPECT_EQ(g.atoms[0].charge, 2);
  EXPECT_EQ(r.net_charge, 0);
  EXPECT_EQ(r.metal_site_valences, 2);
  ASSERT_EQ(r.valence_fills.size(), 2u);
  EXPECT_TRUE(r.valence_fills[0].donor);
  EXPECT_EQ(g.atoms[0].explicit_h, 0);
}

TEST(CrystalBondOrders, FailedBalanceClearsDonorCharges) {
  // Sodium bonded to two oxide-like terminal oxygens: Na can only be +1, the donors
  // want -2 each, no combination is neutral.
  MoleculeGraph g = crystal_graph({{11, 0, 0, 0}, {8, 2.2, 0, 0}, {8, -2.2, 0, 0}});
  const CrystalBondReport r = perceive_crystal_bonds(g);
  EXPECT_EQ(r.metals_assigned, 0);
  EXPECT_EQ(g.atoms[1].charge, 0);
  EXPECT_EQ(g.atoms[2].charge, 0);
  EXPECT_EQ(r.metal_site_valences, 4);
}

TEST(CrystalBondOrders, SearchLimitsHold) {
  // A large flat sheet of three-connected carbons: every search stays within its
  // bounds and the structure comes back in one piece.
  std::vector<Atom3> atoms;
  const int n = 40;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double x = i * 2.46 + j * 1.23, y = j * 2.13;
      atoms.push_back({6, x, y, 0});
      atoms.push_back({6, x + 1.23, y + 0.71, 0});
    }
  MoleculeGraph g = crystal_graph(atoms);
  const CrystalBondReport r = perceive_crystal_bonds(g);
  EXPECT_GT(r.double_bonds, 1000);
  EXPECT_LE(r.stopped_searches, 2);
  EXPECT_EQ(g.live_atom_count, int(atoms.size()));
}

}  // namespace
}  // namespace quorvane
