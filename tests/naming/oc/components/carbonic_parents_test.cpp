// A formic acid or ester with a group on its carbon is named from carbonic or
// oxalic acid (carbonates, carbonohalidates, hydrazinecarboxylates, hydrogen
// oxalates) or as a substituted methanoic acid, each name read back to the drawn
// structure.
#include <gtest/gtest.h>

#include "naming/oc/named_read_back.h"

namespace quorvane::naming::oc::test {
namespace {

TEST(CarbonicParents, EstersOfCarbonicAndOxalicAcidsReadBack) {
  expect_named_and_read_back({
      {"COC(=O)OC", "dimethyl carbonate"},
      {"COC(=O)OCC=CCOC(=O)OC", "4-((methoxycarbonyl)oxy)but-2-en-1-yl methyl carbonate"},
      {"COC(=O)OCCOC(=O)OCC", "2-((ethoxycarbonyl)oxy)ethyl methyl carbonate"},
      {"ClC1=CC(=C(OC(=O)OCCOCCOC(=O)OC2=C(Cl)C=C(Cl)C(=C2)Cl)C=C1Cl)Cl",
       "2,4,5-trichlorophenyl 2-(2-(((2,4,5-trichlorophenoxy)carbonyl)oxy)ethoxy)ethyl carbonate"},
      {"COC(=O)OCCOc1ccccc1", "methyl 2-phenoxyethyl carbonate"},
      {"CCOC(=O)Cl", "ethyl carbonochloridate"},
      {"CCOC(=O)F", "ethyl carbonofluoridate"},
      {"OC(=O)Cl", "carbonochloridic acid"},
      {"ClC(=O)OCCOCCOC(Cl)=O", "2-(2-((chlorocarbonyl)oxy)ethoxy)ethyl carbonochloridate"},
      {"CCOC(=O)NNC(=O)OCC", "ethyl N'-(ethoxycarbonyl)hydrazinecarboxylate"},
      {"CCOC(=O)NN(C)C", "ethyl N',N'-dimethylhydrazinecarboxylate"},
      {"OC(=O)NNc1ccccc1", "N'-phenylhydrazinecarboxylic acid"},
      {"CCOC(=O)C(O)=O", "ethyl hydrogen oxalate"},
      {"CCOC(=O)NC", "ethyl methylcarbamate"},
      {"OC(=O)O", "carbonic acid"},
  });
}

// A group with no carbonic name takes the general path of a substituted
// methanoic acid.
TEST(CarbonicParents, OtherGroupsOnTheFormicCarbonNameAMethanoicAcid) {
  expect_named_and_read_back({
      {"OC(=O)C#N", "1-cyanomethanoic acid"},
      {"OC(=O)S", "1-sulfanylmethanoic acid"},
      {"OC(=O)N=[N+]=[N-]", "1-azidomethanoic acid"},
      {"OC(=O)[N+](=O)[O-]", "1-nitromethanoic acid"},
      {"CCOC(=O)C#N", "ethyl cyanomethanoate"},
      {"[Na+].[O-]C(=O)C#N", "sodium cyanomethanoate"},
  });
}

// An acyl group on the formic carbon makes an oxalic acid derivative, and an acid
// or ester group inside the substituent belongs in the parent (diethyl diazene-
// 1,2-dicarboxylate; the carboxysulfanyl of OC(=O)SC(=O)O): declined rather than
// named as a substituted formic acid.
TEST(CarbonicParents, AcylGroupsOnTheFormicCarbonAreDeclined) {
  for (const char* smiles :
       {"CCOC(=O)C(=O)Cl", "CCOC(=O)C(N)=O", "OC(=O)C(N)=O", "CCOC(=O)N=NC(=O)OCC", "OC(=O)SC(=O)O"}) {
    std::string name, error;
    try {
      name = named(smiles);
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_NE(error, "") << smiles << " named " << name;
  }
}

}  // namespace
}  // namespace quorvane::naming::oc::test
