// The ligands of phosphorus, sulfur, selenium and heavier-halogen centres, and the
// prefixes the heteroatom substituent document gives heteroatom and oxoacid centres.
#include "naming/oc/ring_systems/hypervalent_centres.h"

#include <gtest/gtest.h>

#include "naming/oc/groups/consumed_oxygens.h"
#include "naming/oc/groups/heteroatom_substituent_document.h"
#include "naming/oc/test_molecules.h"

namespace quorvane::naming::oc {
namespace {

using test::atoms_with;
using test::molecule_of;

std::set<int> all_atoms(const Molecule& m) {
  return {m.atom_indices.begin(), m.atom_indices.end()};
}

// The kind texts of the centre's ligands in their sorted order, "-" when absent.
std::string kinds_of(const std::string& smiles, const std::string& centre_symbol) {
  const Molecule m = molecule_of(smiles);
  const std::optional<HypervalentCentre> c =
      analyse_hypervalent_centre(m, all_atoms(m), atoms_with(m, centre_symbol).front());
  if (!c) return "-";
  std::string out;
  for (const CentreLigand& l : c->ligands)
    out += (out.empty() ? "" : " ") + ligand_kind_name(l.kind);
  return out;
}

TEST(HypervalentCentres, LigandKindsInTheirOrder) {
  struct Case {
    const char* smiles;
    const char* centre;
    const char* kinds;
  };
  const Case cases[] = {
      {"CS(=O)(=O)C", "S", "oxo oxo sigma sigma"},
      {"C[P+](C)(C)[O-]", "P", "oxo sigma sigma sigma"},  // the P+-O- bond stands for P=O
      {"CP(C)(C)=O", "P", "oxo sigma sigma sigma"},
      {"CSC", "S", "-"},  // single bonds to carbon and no charge
      {"C[S+](C)C", "S", "sigma sigma sigma"},
      {"CS(=O)(=O)OC", "S", "alkoxy oxo oxo sigma"},
      {"CS(=O)(=O)OO", "S", "oxo oxo peroxy sigma"},
      {"CS(=O)(=O)O", "S", "hydroxy oxo oxo sigma"},
      {"CS(=O)(=O)[O-]", "S", "oxido oxo oxo sigma"},
      {"CP(=S)(C)C", "P", "sigma sigma sigma thioxo"},
      {"CS(=O)(=NC)C", "S", "imino oxo sigma sigma"},
      {"C[S+](C)[N-]C", "S", "charge_pair sigma sigma"},
      {"CS(=O)(=O)[N-]C", "S", "imido oxo oxo sigma"},
      {"[O-][Cl+3]([O-])([O-])[O-]", "Cl", "oxo oxo oxo oxo"},
      {"O=Cl(=O)(=O)=O", "Cl", "oxo oxo oxo oxo"},
      {"CP(C)(C)=[Se]", "P", "-"},   // a double bond to selenium is no thioxo
      {"C[O+](C)S(=O)C", "S", "-"},  // an oxonium oxygen
      {"C[N+](C)(C)[O-]", "N", "-"},
      {"CB(C)C", "B", "-"},
  };
  for (const Case& c : cases) EXPECT_EQ(kinds_of(c.smiles, c.centre), c.kinds) << c.smiles;
}

TEST(HypervalentCentres, PartnersBondsAndTheAllowedSet) {
  const Molecule ester = molecule_of("CS(=O)(=O)OC");
  const int sulfur = atoms_with(ester, "S").front();
  const std::optional<HypervalentCentre> c =
      analyse_hypervalent_centre(ester, all_atoms(ester), sulfur);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->element, "S");
  const CentreLigand& alkoxy = c->ligands.front();
  EXPECT_EQ(ligand_kind_name(alkoxy.kind), "alkoxy");
  EXPECT_EQ(ester.atom(alkoxy.partner).symbol, "C");
  EXPECT_EQ(ester.bond_between(sulfur, alkoxy.atom)->index, alkoxy.bond);
  // The ester carbon outside the allowed set: the oxygen cannot be read.
  std::set<int> without = all_atoms(ester);
  without.erase(alkoxy.partner);
  EXPECT_FALSE(analyse_hypervalent_centre(ester, without, sulfur));
  // A neighbour outside the set is skipped; the centre itself must be inside.
  std::set<int> no_methyl = all_atoms(ester);
  for (const int n : ester.neighbors(sulfur))
    if (ester.atom(n).symbol == "C") no_methyl.erase(n);
  EXPECT_TRUE(analyse_hypervalent_centre(ester, no_methyl, sulfur));
  std::set<int> no_centre = all_atoms(ester);
  no_centre.erase(sulfur);
  EXPECT_FALSE(analyse_hypervalent_centre(ester, no_centre, sulfur));
  EXPECT_FALSE(classify_centre_bond(ester, all_atoms(ester), sulfur, alkoxy.partner)) << "no bond";
  EXPECT_THROW(analyse_hypervalent_centre(ester, {99}, 99), std::out_of_range);
  EXPECT_EQ(ligand_kind_name(10), "");
  EXPECT_EQ(ligand_kind_name(-1), "");
}

OxoacidCentre centre_of(const std::string& symbol, const std::vector<int>& kinds) {
  OxoacidCentre c;
  c.symbol = symbol;
  for (size_t i = 0; i < kinds.size(); ++i) c.ligands.push_back({int(i) + 10, kinds[i], -1});
  return c;
}

TEST(HeteroatomSubstituentDocument, PrefixWordsAndOxoacidClasses) {
  EXPECT_EQ(unsubstituted_prefix("S", 2), "sulfonyl");
  EXPECT_EQ(unsubstituted_prefix("S", 3), "");
  EXPECT_EQ(unsubstituted_prefix("Cl", 0), "");
  EXPECT_EQ(unsubstituted_prefix("P", -1), "");
  EXPECT_EQ(unsubstituted_prefix("O", 0), "hydroxy");
  EXPECT_EQ(ligand_deficient_prefix("P", 1), "phosphinoyl");
  EXPECT_EQ(ligand_deficient_prefix("P", 2), "");
  EXPECT_EQ(ligand_deficient_prefix("S", 1), "");
  const std::pair<OxoacidCentre, const char*> cases[] = {
      {centre_of("S", {oxo, oxo, hydroxy}), "sulfo"},
      {centre_of("S", {oxo, oxo, alkoxy}), ""},
      {centre_of("S", {oxo, oxido, oxo}), "sulfonato"},
      {centre_of("P", {oxo, oxido}), "oxido(oxo)phosphanyl"},  // not the oxo-only row before it
      {centre_of("P", {oxo}), "oxophosphanyl"},
      {centre_of("P", {hydroxy, oxo, hydroxy}), "dihydroxyphosphoryl"},
      {centre_of("Te", {oxo, hydroxy}), "(hydroxy)(oxo)-lambda^4-tellanyl"},
      {centre_of("N", {oxo}), ""},
  };
  for (const auto& [centre, prefix] : cases)
    EXPECT_EQ(central_oxo_class_prefix(centre), prefix) << prefix;
}

// How many oxygens each centre absorbs into its prefix word, seen from the branch
// attachment.
TEST(ConsumedOxygens, WhatEachCentreAbsorbs) {
  struct Case {
    const char* smiles;
    const char* centre;
    size_t consumed;
  };
  const Case cases[] = {
      {"CS(=O)(=O)O", "S", 3},       // sulfo: every ligand oxygen
      {"CS(=O)(=O)OC", "S", 2},      // no class row: the hypervalent centre's two oxo
      {"CS(=O)C", "S", 1},           // sulfinyl
      {"CP(=O)([O-])[O-]", "P", 3},  // phosphonato
      {"CSC", "S", 0},
      {"C[S+](C)[O-]", "S", 1},  // the S+-O- bond counts as oxo
  };
  for (const Case& c : cases) {
    const Molecule m = molecule_of(c.smiles);
    // The branch hangs on its first carbon neighbour of the centre.
    const int centre = atoms_with(m, c.centre).front();
    int attachment = -1;
    for (const int n : m.neighbors(centre))
      if (m.atom(n).symbol == "C" && attachment < 0) attachment = n;
    const std::vector<int> consumed = consumed_oxygen_ligands(m, centre, {attachment});
    EXPECT_EQ(consumed.size(), c.consumed) << c.smiles;
    for (const int o : consumed) EXPECT_EQ(m.atom(o).symbol, "O") << c.smiles;
  }
}

}  // namespace
}  // namespace quorvane::naming::oc
