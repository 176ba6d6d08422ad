/*
 * Checks the composition helpers on hand-built molecules and parsed SMILES strings.
 * molecule_composition reads a Molecule and graph_composition a MoleculeGraph, and both must agree
 * for one structure. Component splitting, component charges and metal symbols are checked apart
 * from that.
 */
#include "naming/oc/components/composition.h"

#include <gtest/gtest.h>

#include "chem/smiles_reader.h"
#include "naming/oc/test_molecules.h"

namespace quorvane::naming::oc {
namespace {

TEST(ReadBackComposition, BothSidesCountTheSame) {
  Molecule m;
  m.add_atom("H", 0, 1, "", "", false, 0, 0, 0);
  m.add_atom("O", 1, 0, "", "", false, 0, 2, 0);
  const Composition c = molecule_composition(m);
  // The oxygen's own 2 hydrogens and the separate H atom add up to 3.
  EXPECT_EQ(c.counts, (std::map<std::string, int>{{"#H", 3}, {"O", 1}}));
  EXPECT_EQ(c.charge, 1);
  EXPECT_EQ(molecule_composition(Molecule{}).counts.at("#H"), 0);
  for (const char* smiles : {"CC(=O)[O-].[Na+]", "c1ccncc1.Cl", "[Cu+2].[O-]S(=O)(=O)[O-].O.O", "ClC(Cl)(Cl)Cl"})
    EXPECT_EQ(molecule_composition(test::molecule_of(smiles)), graph_composition(parse_smiles(smiles))) << smiles;
  MoleculeGraph g;
  const int32_t h = g.add_atom(1, 0, 0, 0, /*explicit_h=*/3);
  g.add_bond(g.add_atom(6), h);
  EXPECT_EQ(graph_composition(g).counts.at("#H"), 4) << "a hydrogen atom counts once whatever its own counts";
}

TEST(ReadBackComposition, ComponentsChargesAndMetals) {
  Molecule m;
  for (int i : {5, 1, 3}) m.add_atom("C", i, 0, "", "", false, 0, 3, 0);
  m.add_bond(5, 3, 1, -1, "", false);
  const std::vector<std::set<int>> parts = connected_components(m);
  ASSERT_EQ(parts.size(), 2u);
  // The pair comes first although atom 1 has the lowest index, so parts are not sorted by index.
  EXPECT_EQ(parts[0], (std::set<int>{3, 5}));
  EXPECT_EQ(parts[1], std::set<int>{1});
  // The sodium ion leaves no entry, whereas neutral methane below leaves a 0.
  EXPECT_EQ(graph_component_charges(parse_smiles("CC(=O)[O-].[Na+]")), std::multiset<int>{-1});
  EXPECT_EQ(graph_component_charges(parse_smiles("C")), std::multiset<int>{0});
  EXPECT_TRUE(graph_component_charges(parse_smiles("[NH4+]")).empty());
  // Even the unknown symbol Xx counts as a metal.
  for (const char* metal : {"Na", "Fe", "Al", "Bi", "Po", "Xx"}) EXPECT_TRUE(is_metal_symbol(metal)) << metal;
  for (const char* non : {"Ge", "As", "Sb", "Te", "At", "C", "H"}) EXPECT_FALSE(is_metal_symbol(non)) << non;
}

}  // namespace
}  // namespace quorvane::naming::oc
