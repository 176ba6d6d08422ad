// Compound and complex prefixes inside other prefixes keep their own enclosing
// marks, and substituted alkoxy and aryloxy groups take their contracted forms,
// so that every name we write can be read back one way only.
#include <gtest/gtest.h>

#include "chem/smiles_reader.h"
#include "naming/oc/adapter/naming_adapter.h"
#include "naming/oc/components/component_driver.h"

namespace quorvane::naming::oc {
namespace {

std::string full_name(const std::string& smiles) {
  try {
    const AdaptedMolecule a = to_naming_molecule(parse_smiles(smiles));
    std::vector<NamedComponent> records;
    return name_molecule_components(a.molecule, records, true);
  } catch (const std::exception&) {
    return "";
  }
}

TEST(PrefixEnclosing, CompoundAcylAndSulfonylPrefixesAreEnclosed) {
  const std::pair<const char*, const char*> cases[] = {
      {"OC(=O)CC[CH](NC(=O)OCC1=CC=CC=C1)C(O)=O", "2-((benzyloxycarbonyl)amino)glutaric acid"},
      {"CCOC(=O)NC(C)NC(=O)OCC", "ethyl (1-((ethoxycarbonyl)amino)ethyl)carbamate"},
      {"CCOC(=O)CNS(=O)(=O)C1=CC=CC=C1", "ethyl 2-(benzenesulfonamido)acetate"},
      {"O=S(=O)(NCCNS(=O)(=O)C1=CC=CC=C1)C2=CC=CC=C2", "N-(2-(benzenesulfonamido)ethyl)benzenesulfonamide"},
      {"NC(=S)NNS(=O)(=O)C1=CC=CC=C1", "1-amino-N-(benzenesulfonamido)methanethioamide"},
      {"CS(=O)(=O)OCCCCOS(C)(=O)=O", "4-((methylsulfonyl)oxy)butyl methanesulfonate"},
      {"ClCS(=O)(=O)C(Cl)(Cl)Cl", "trichloro((chloromethyl)sulfonyl)methane"},
      {"CS(=O)(=O)NS(C)(=O)=O", "((methylsulfonyl)sulfamoyl)methane"},
      {"CCCCOS(=O)OCCCC", "1-((butoxysulfinyl)oxy)butane"},
      {"CC1=CC=C(C=C1)S(=O)(=O)NS(=O)(=O)C2=CC=C(C)C=C2", "1-methyl-4-(((4-methylphenyl)sulfonyl)sulfamoyl)benzene"},
      {"CCNS(=O)(=O)NCC", "N-(ethylsulfamoyl)ethanamine"},
      {"NNS(=O)(=O)C1=CC=CC=C1", "(aminosulfamoyl)benzene"},
      {"OC(=O)C1=CC=C(NC(=O)C)C=C1", "4-acetamidobenzoic acid"},
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(full_name(smiles), name) << smiles;
}

// A sulfonic acid group cited as a prefix is sulfo with its OH, sulfonato with
// its O- (the anion had been cited as sulfo, the name read back uncharged).
TEST(PrefixEnclosing, SulfoAndSulfonatoPrefixes) {
  const std::pair<const char*, const char*> cases[] = {
      {"OC(=O)c1ccc(S(=O)(=O)[O-])cc1.[Na+]", "sodium 4-sulfonatobenzoic acid"},
      {"OS(=O)(=O)c1ccc(S(=O)(=O)[O-])cc1.[Na+]", "sodium 4-sulfonatobenzene-1-sulfonic acid"},
      {"OS(=O)(=O)c1ccc(C(=O)[O-])cc1.[Na+]", "sodium 4-sulfobenzoate"},
      {"OC(=O)c1ccc(S(=O)(=O)O)cc1", "4-sulfobenzoic acid"},
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(full_name(smiles), name) << smiles;
}

TEST(PrefixEnclosing, SubstitutedAlkoxyAndPhenoxyAreContracted) {
  const std::pair<const char*, const char*> cases[] = {
      {"ClS(=O)(=O)C1=CC=C(OC2=CC=C(C=C2)S(Cl)(=O)=O)C=C1", "4-(4-(chlorosulfonyl)phenoxy)benzene-1-sulfonyl chloride"},
      {"CCC(CC)(CC)[CH](OC(=O)C1=C(C=CC=C1)C(O)=O)C2=CC=CC=C2", "2-((2,2-diethyl-1-phenylbutoxy)carbonyl)benzoic acid"},
      {"O=S(=O)(OCCOCCOS(=O)(=O)C1=CC=CC=C1)C2=CC=CC=C2", "2-(2-((phenylsulfonyl)oxy)ethoxy)ethyl benzenesulfonate"},
      {"ClCCOc1ccccc1", "(2-chloroethoxy)benzene"},
      {"ClCOc1ccccc1", "(chloromethoxy)benzene"},
      {"CN(C)CCOC(c1ccccc1)c1ccccc1", "2-(diphenylmethoxy)-N,N-dimethylethan-1-amine"},
      // A cyclo- or iso- word is another parent and keeps its oxy.
      {"CC1CC1Oc1ccccc1", "((2-methylcyclopropyl)oxy)benzene"},
      {"CC(C)(Cl)COc1ccccc1", "(2-chloro-2-methylpropoxy)benzene"},
      {"CC(C)Oc1ccccc1", "isopropoxybenzene"},
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(full_name(smiles), name) << smiles;
}





TEST(PrefixEnclosing, AzoBenzoylAndPrefixOrderUnderTheirFinalNames) {
  const std::pair<const char*, const char*> cases[] = {
      // diazenyl sorts before hydrazono, whatever the words were composed from
      {"CC(=O)C(=NNC1=CC=CC=C1)N=NC2=CC=CC=C2", "1-(phenyldiazenyl)-1-(phenylhydrazono)propan-2-one"},
      {"NC1=NC(=C(N=NC2=CC=C(C=C2)C(=O)N)C(=N1)O)N", "4-((2,4-diamino-6-hydroxypyrimidin-5-yl)diazenyl)benzamide"},
      {"OC(=O)C1=CC=C(C=C1)C(=O)C2=CC=C(C=C2)C(=O)C3=CC=C(C=C3)C(O)=O",
       "4-(4-(4-carboxybenzoyl)benzoyl)benzoic acid"},
      {"CC(=O)OC1=CC=C(C=C1)C(=O)C2=CC=C(OC(C)=O)C=C2", "4-(4-(acetyloxy)benzoyl)phenyl acetate"},
      {"OC1=C(C=CC=C1)C(=O)OC2=CC=CC(=C2)OC(=O)C3=C(O)C=CC=C3", "3-((2-hydroxybenzoyl)oxy)phenyl 2-hydroxybenzoate"},
      {"OC(=O)C1=CC=C(C=C1)C(=O)C2=CC=CC=C2", "4-benzoylbenzoic acid"},
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(full_name(smiles), name) << smiles;
}

// A formic acid or ester with a substituent on its carbon is an oxalic or carbonic
// acid derivative and is named so.
TEST(PrefixEnclosing, SubstitutedFormicAcidsTakeCarbonicNames) {
  const std::pair<const char*, const char*> named[] = {
      {"COC(=O)OCC=CCOC(=O)OC", "4-((methoxycarbonyl)oxy)but-2-en-1-yl methyl carbonate"},
      {"CCOC(=O)NNC(=O)OCC", "ethyl N'-(ethoxycarbonyl)hydrazinecarboxylate"},
      {"CCOC(=O)C(O)=O", "ethyl hydrogen oxalate"},
      {"CCOC(=O)C(=O)N(CCC(O)=O)C1=CC=CC=C1", "3-((2-ethoxy-1,2-dioxoethyl)(phenyl)amino)propanoic acid"},
      {"CCOC(=O)NC", "ethyl methylcarbamate"},
      {"OC(=O)O", "carbonic acid"},
  };
  for (const auto& [smiles, name] : named) EXPECT_EQ(full_name(smiles), name) << smiles;
}

// A hypervalent ring atom of a named parent says so with a lambda descriptor.
TEST(PrefixEnclosing, NamedRingParentsCarryTheirLambdaDescriptors) {
  const std::pair<const char*, const char*> cases[] = {
      {"O=S1(=O)CCCC1", "1,1-dioxo-1lambda^6-thiolane"},
      {"CC(=O)NC1CCS(=O)(=O)C1", "N-(1,1-dioxo-1lambda^6-thiolan-3-yl)acetamide"},
      {"O=S1(=O)C2=CC=CC=C2OC3=C1C=CC=C3", "10,10-dioxo-10lambda^6-phenoxathiine"},
      {"CN1C2=C(C=CC=C2)S(=O)C3=C1C=CC=C3", "10-methyl-5-oxo-10H-5lambda^4-phenothiazine"},
      {"O=S1(=O)CS(=O)(=O)CS(=O)(=O)C1", "1,1,3,3,5,5-hexaoxo-1lambda^6,3lambda^6,5lambda^6-trithiane"},
      {"O=S1CCSCC1", "1-oxo-1lambda^4,4-dithiane"},
      {"C1CCSC1", "thiolane"},
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(full_name(smiles), name) << smiles;
}

// A ring name rewrite that drops the ring's locants drops the hyphen before them.
TEST(PrefixEnclosing, RingRewritesLeaveNoDanglingHyphen) {
  const std::pair<const char*, const char*> cases[] = {
      {"S=C1NCCS1", "thiazolidine-2-thione"},
      {"OC(=O)C1CSC(=S)N1", "2-thioxothiazolidine-4-carboxylic acid"},
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(full_name(smiles), name) << smiles;
}

}  // namespace
}  // namespace quorvane::naming::oc
