// Compound and complex substituent prefixes, judged by RDKit: prefixes cited in
// front of a divalent prefix (sulfonyl, carbonyl, oxy, amino ...) belong to it,
// with or without enclosing marks.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chem/smiles_writer.h"
#include "naming/n2s/pipeline/name_entry.h"
#include "naming/n2s/name_cases.h"
#include "naming/n2s/rdkit_compare.h"
#include "support/oracle.h"

namespace quorvane::naming {
namespace {

struct NameRow {
  const char* name;
  const char* smiles;
};

void expect_names(const std::vector<NameRow>& rows) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const NameRow& r : rows) {
    try {
      pairs.emplace_back(write_smiles(parse_name(r.name).graph), r.smiles);
    } catch (const std::exception& e) {
      ADD_FAILURE() << r.name << ": " << e.what();
    }
  }
  fixture::expect_rdkit_equal(pairs);
}

TEST(CompoundPrefixes, SubstitutedDivalentPrefixes) {
  expect_names({
      {"(methylsulfonyl)benzene", "CS(=O)(=O)c1ccccc1"},
      {"1-methyl-4-((4-methylphenyl)sulfonyl)benzene", "Cc1ccc(cc1)S(=O)(=O)c1ccc(C)cc1"},
      {"((benzylsulfinyl)methyl)benzene", "O=S(Cc1ccccc1)Cc1ccccc1"},
      {"1-chloro-2-(methylsulfinyl)ethane", "CS(=O)CCCl"},
      {"3-(methoxycarbonyl)propanoic acid", "COC(=O)CCC(=O)O"},
      {"4-((4-carboxyphenyl)carbonyl)benzoic acid", "OC(=O)c1ccc(cc1)C(=O)c1ccc(cc1)C(=O)O"},
      {"(methylthio)benzene", "CSc1ccccc1"},
      {"2-((tert-butyl)peroxy)-2-methylpropane", "CC(C)(C)OOC(C)(C)C"},
      {"diethyl 2,3-bis(ethoxycarbonyl)butanedioate", "CCOC(=O)C(C(C(=O)OCC)C(=O)OCC)C(=O)OCC"},
      {"N-((dimethylamino)sulfonyl)-N-methylmethanamine", "CN(C)S(=O)(=O)N(C)C"},
  });
}

// A cationic parent's substituent form: its charge suffix stands before the
// "yl" ("pyridin-1-ium-1-yl", "1,1-dimethylpiperidinium-3-yl"), enclosed or not.
TEST(CompoundPrefixes, CationicSubstituentPrefixes) {
  expect_names({
      {"1-(pyridin-1-ium-1-yl)propane", "CCC[n+]1ccccc1"},
      {"2-((pyridin-1-ium-1-yl)methyl)quinoline", "C(c1ccc2ccccc2n1)[n+]1ccccc1"},
      {"1-methyl-2-(pyridin-1-ium-1-ylmethyl)pyridin-1-ium", "C[n+]1ccccc1C[n+]1ccccc1"},
      {"4-(pyridin-1-ium-1-yl)benzoic acid", "OC(=O)c1ccc(cc1)[n+]1ccccc1"},
      {"2-((1-oxidopyridin-1-ium-2-yl)methyl)quinoline", "[O-][n+]1ccccc1Cc1ccc2ccccc2n1"},
      {"2-((1-methylpyrrolidin-1-ium-1-yl)methyl)quinoline", "C[N+]1(CCCC1)Cc1ccc2ccccc2n1"},
      {"3-((1,1-dimethylpiperidinium-3-yl)oxy)-1,1-dimethylpiperidinium", "C[N+]1(C)CCCC(C1)OC1CCC[N+](C)(C)C1"},
  });
}

// The divalent prefixes still join two parents when multiplied.
TEST(CompoundPrefixes, DivalentPrefixesStillMultiply) {
  expect_names({
      {"sulfonyldibenzene", "O=S(=O)(c1ccccc1)c1ccccc1"},
      {"4,4'-carbonyldibenzoic acid", "OC(=O)c1ccc(cc1)C(=O)c1ccc(cc1)C(=O)O"},
      {"4,4'-sulfinyldiphenol", "Oc1ccc(cc1)S(=O)c1ccc(O)cc1"},
  });
}

// A multiplied parent named without locants (camphor, menthol) leaves the joiner no
// place to go: refused, as an unlocanted prefix on it is (both were put on a methyl).
TEST(CompoundPrefixes, AMultipliedParentWithoutLocantsIsRefused) {
  for (const char* name : {"methylenedicamphor", "oxydicamphor", "benzylidenedicamphor", "methylenedimenthol"})
    EXPECT_EQ(fixture::smiles_of_name(name).substr(0, 1), "!") << name << " " << fixture::smiles_of_name(name);
}

// An unlocanted ylidene that joins two parents bonds both to one atom with two
// hydrogens: adamantylidene is the 2-ylidene, norbornylidene bicyclo[2.2.1]hept-2-ylidene
// (both were split over C1 and C2).
TEST(CompoundPrefixes, AnUnlocantedYlideneJoinsBothParentsOnOneAtom) {
  expect_names({
      {"4,4'-adamantylidenediphenol", "Oc1ccc(cc1)C1(c2ccc(O)cc2)C2CC3CC(C2)CC1C3"},
      {"4,4'-norbornylidenediphenol", "Oc1ccc(cc1)C1(CC2CCC1C2)c1ccc(O)cc1"},
      {"4,4'-(2-adamantylidene)diphenol", "Oc1ccc(cc1)C1(c2ccc(O)cc2)C2CC3CC(C2)CC1C3"},
      {"4,4'-cyclohexylidenediphenol", "Oc1ccc(cc1)C1(CCCCC1)c1ccc(O)cc1"},
      {"4,4'-(3,3,5-trimethylcyclohexylidene)diphenol", "Oc1ccc(cc1)C1(CC(C)CC(C)(C)C1)c1ccc(O)cc1"},
      {"4,4'-sec-butylidenediphenol", "CCC(C)(c1ccc(O)cc1)c1ccc(O)cc1"},
  });
}

// Without enclosing marks the prefixes before a joiner still go onto it.
TEST(CompoundPrefixes, UnbracketedPrefixesGoOntoTheJoiner) {
  expect_names({
      {"2-benzyloxycarbonylaminoacetic acid", "OC(=O)CNC(=O)OCc1ccccc1"},
      {"4-dimethylaminobenzoic acid", "CN(C)c1ccc(cc1)C(=O)O"},
      {"ethyl 2-phenylsulfonylaminoacetate", "CCOC(=O)CNS(=O)(=O)c1ccccc1"},
  });
}

// Hydro prefixes inside a bracketed substituent; several replacement prefixes with
// their own locants; bonding numbers written as superscripts.
TEST(CompoundPrefixes, HydroReplacementAndLambdaPrefixes) {
  expect_names({
      {"1-(9,10-dihydrophenanthren-2-yl)ethan-1-one", "CC(=O)c1ccc2c(c1)CCc1ccccc1-2"},
      {"(2,3-dihydro-1,4-benzodioxin-2-yl)methanol", "OCC1COc2ccccc2O1"},
      {"2-thia-4-azabicyclo[4.2.2]decane", "C1CC2CCC1CNCS2"},
      {"3,6-dioxa-9-thiadecane", "CCOCCOCCSC"},
      {"1,1-dioxo-1lambda^6-thiane", "O=S1(=O)CCCCC1"},
      {"1,1-dioxo-1lambda^{6}-thiolane", "O=S1(=O)CCCC1"},
      {"1-fluoro-4-((4-fluorophenyl)-lambda^2-iodanyl)benzene", "Fc1ccc(cc1)[I]c1ccc(F)cc1"},
      // A bonding number among the ring's heteroatom locants.
      {"2-oxo-1,3,2lambda^4-dioxathiolane", "O=S1OCCO1"},
      {"1,1-dioxo-1lambda^6,2-benzothiazol-3(2H)-one", "O=C1NS(=O)(=O)c2ccccc12"},
      {"1,1-dioxo-1lambda^6,4-thiazinane", "O=S1(=O)CCNCC1"},
      {"2,2-dimethyl-1,3,2lambda^5-dioxaphospholane", "C[PH]1(C)OCCO1"},
  });
}

// A compound locant names both ends of a double bond that does not run to the next
// atom of a von Baeyer skeleton.
TEST(CompoundPrefixes, CompoundLocantsOfDoubleBonds) {
  expect_names({
      {"bicyclo[4.4.0]dec-1(6)-ene", "C1CCC2=C(C1)CCCC2"},
      {"tricyclo[8.4.0.0^{2,7}]tetradeca-1(10),11,13-triene", "c1ccc2c(c1)CCC1CCCCC21"},
      {"11-thiatricyclo[8.4.0.0^{2,7}]tetradeca-1(10),2,4,6,8-pentaene", "C1CSC2=C(C1)C3=C(C=CC=C3)C=C2"},
  });
}

// Acylamino prefixes of retained acid stems and of carboxamides; hydrazono and
// hydrazinylidene prefixes; an N locant of a hydrazone's prefixes names its free
// nitrogen.
TEST(CompoundPrefixes, AcylaminoAndHydrazonoPrefixes) {
  expect_names({
      {"diethyl 2-benzamidopropanedioate", "CCOC(=O)C(NC(=O)c1ccccc1)C(=O)OCC"},
      {"2-(cyclohexanecarboxamido)benzoic acid", "OC(=O)c1ccccc1NC(=O)C1CCCCC1"},
      {"benzylbenzene", "C(c1ccccc1)c1ccccc1"},
      {"2-(phenylhydrazono)propanoic acid", "CC(=NNc1ccccc1)C(=O)O"},
      {"2-(2-phenylhydrazinylidene)propanoic acid", "CC(=NNc1ccccc1)C(=O)O"},
      {"acetaldehyde hydrazone", "CC=NN"},
      {"N-methylacetaldehyde hydrazone", "CC=NNC"},
  });
}

// Urea numbers its atoms N1, C2, N3 beside N and N', guanidine its nitrogens 1, 3
// and 2 (the imino one) beside N, N' and N''; phosphoryl
// takes the prefixes before it; a multiplier that starts with a vowel follows
// the unsaturation locants without the stem's "a".
TEST(CompoundPrefixes, UreaLocantsPhosphorylAndElidedStemA) {
  expect_names({
      {"1,3-diethylurea", "CCNC(=O)NCC"},
      {"1-(4-ethoxyphenyl)urea", "CCOc1ccc(NC(N)=O)cc1"},
      {"N,N'-diethylurea", "CCNC(=O)NCC"},
      {"1,1-diethyl-3-(phenanthren-9-yl)guanidine", "CCN(CC)C(=N)Nc1cc2ccccc2c2ccccc12"},
      {"N,N'-diphenylguanidine", "N=C(Nc1ccccc1)Nc1ccccc1"},
      {"2-methylguanidine", "CN=C(N)N"},
      {"N-(diethoxyphosphoryl)cyclohexanamine", "CCOP(=O)(NC1CCCCC1)OCC"},
      {"4-(dihydroxyphosphoryl)aniline", "Nc1ccc(cc1)P(=O)(O)O"},
      {"2-thia-13-azatetracyclo[12.4.0.0^{3,12}.0^{4,9}]octadec-1(18),3(12),4,6,8,10,14,16-octaene",
       "c1ccc2c(c1)Nc1ccc3ccccc3c1S2"},
  });
}

// Monocycles of a ring assembly in their own brackets; hydrazinecarboxylic acid.
TEST(CompoundPrefixes, BracketedAssemblyRingsAndHydrazinecarboxylates) {
  expect_names({
      {"[1,1'-bi(cyclohexane)]-1,1'-diol", "OC1(CCCCC1)C1(O)CCCCC1"},
      {"1,1'-bi(cyclohex-2-ene)", "C1=CC(CCC1)C1C=CCCC1"},
      {"1,1'-bi(cyclopropane)-1-carboxylic acid", "OC(=O)C1(CC1)C1CC1"},
      {"ethyl hydrazinecarboxylate", "CCOC(=O)NN"},
      {"2-phenylhydrazinecarboxylic acid", "OC(=O)NNc1ccccc1"},
  });
}

// Joining locants of ring assemblies of three rings; phenoxathiine's numbering
// (oxygen 5, sulfur 10).
TEST(CompoundPrefixes, TerAssembliesAndPhenoxathiine) {
  expect_names({
      {"1,1':4',1''-terphenyl", "c1ccc(cc1)-c1ccc(cc1)-c1ccccc1"},
      {"4'-phenyl-3,2':6',3''-terpyridine", "c1ccc(cc1)-c1cc(nc(c1)-c1cccnc1)-c1cccnc1"},
      {"[1,1':4',1''-terphenyl]-4-ol", "Oc1ccc(cc1)-c1ccc(cc1)-c1ccccc1"},
      {"10,10-dioxophenoxathiine", "O=S1(=O)c2ccccc2Oc2ccccc21"},
      {"phenoxathiin-2-ol", "Oc1ccc2Oc3ccccc3Sc2c1"},
  });
}

// An N locant that the implicit bracket round an unbracketed "dimethylamino" took
// over finds only the bracket's own nitrogen: the name is refused, no bond is made
// from an atom to itself.
TEST(CompoundPrefixes, OwnAtomIsNoPlaceForALocantedBracket) {
  for (const char* name : {"N,N-dimethylaminobenzene", "N-methyl-N-phenylaminoacetic acid"}) {
    try {
      (void)parse_name(name);
      ADD_FAILURE() << name << " was read";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot find in scope fragment with atom with locant N.") << name;
    }
  }
}

}  // namespace
}  // namespace quorvane::naming
