// Fusion names as chemists write them, read to structures RDKit must find equal
// to a reference drawn for each from the parent's own numbering and bond letters:
// benzo, naphtho and dibenzo fusions on acenes, phenacenes, pyrene, fluoranthene
// and perylene, and the heterocyclic fusions of medicinal and materials chemistry,
// with substituents and hydro prefixes at locants of the fused system.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "naming/n2s/name_cases.h"

namespace quorvane::naming {
namespace {

// Parents whose atoms are written out of locant order (tetracene starts at 2), or
// carry no locants in their token (chrysene, picene, aceanthrylene), or are built from a
// multiplier and a class stem (pentaphene): the bond letters must still run from
// 1-2 round the periphery in the direction of the numbering.
TEST(FusionNames, BondLettersFollowTheParentNumbering) {
  fixture::expect_names_give({
      {"benzo[a]tetracene", "c1ccc2cc3cc4c(ccc5ccccc54)cc3cc2c1"},
      {"benzo[b]chrysene", "c1ccc2cc3c(ccc4c5ccccc5ccc34)cc2c1"},
      {"pentaphene", "c1ccc2cc3c(ccc4cc5ccccc5cc43)cc2c1"},
      {"benzo[g]chrysene", "c1ccc2c(c1)ccc1c3ccccc3c3ccccc3c21"},
      {"1-methylpicene", "Cc1cccc2ccc3c4ccc5ccccc5c4ccc3c12"},
      {"picene-13,14-dione", "O=C1C(=O)c2c(ccc3ccccc23)-c2ccc3ccccc3c21"},
      {"3-methylaceanthrylene", "Cc1ccc2cc3ccccc3c3c2c1C=C3"},
      {"4-methylacephenanthrylene", "CC1=Cc2cc3ccccc3c3cccc1c23"},
  });
}

TEST(FusionNames, CommonFusedSystemsWithLocants) {
  fixture::expect_names_give({
      {"7,12-dimethylbenz[a]anthracene", "Cc1c2ccccc2c(C)c2c1ccc1ccccc12"},
      {"dibenz[a,h]anthracene", "c1ccc2c(c1)ccc1cc3c(ccc4ccccc43)cc12"},
      {"dibenz[a,j]anthracene", "c1ccc2c(c1)ccc1cc3ccc4ccccc4c3cc12"},
      {"benzo[c]phenanthrene", "c1ccc2c(c1)ccc1ccc3ccccc3c12"},
      {"5-methylbenzo[c]phenanthrene", "Cc1cc2ccc3ccccc3c2c2ccccc12"},
      {"dibenzo[c,g]phenanthrene", "c1ccc2c(c1)ccc1ccc3ccc4ccccc4c3c12"},
      {"5-methylchrysene", "Cc1cc2ccccc2c2ccc3ccccc3c12"},
      {"6-nitrochrysene", "O=[N+]([O-])c1cc2c3ccccc3ccc2c2ccccc12"},
      {"naphtho[2,3-a]anthracene", "c1ccc2cc3c(ccc4cc5ccccc5cc43)cc2c1"},
      {"naphtho[2,1-a]anthracene", "c1ccc2cc3c(ccc4c5ccccc5ccc34)cc2c1"},
      {"dibenzo[a,j]tetracene", "c1ccc2c(c1)ccc1cc3cc4c(ccc5ccccc54)cc3cc12"},
      {"benzo[c]chrysene", "c1ccc2c(c1)ccc1c2ccc2ccc3ccccc3c21"},
      {"benzo[a]pyrene", "c1ccc2c(c1)cc1ccc3cccc4ccc2c1c34"},
      {"6-methylbenzo[a]pyrene", "Cc1c2ccccc2c2ccc3cccc4ccc1c2c43"},
      {"3-methyl-1,2-dihydrobenzo[j]aceanthrylene", "Cc1ccc2cc3c4ccccc4ccc3c3CCc1c23"},
      {"benzo[a]pyren-3-ol", "Oc1ccc2ccc3c4ccccc4cc4ccc1c2c43"},
      {"7,8,9,10-tetrahydrobenzo[a]pyrene", "c1cc2ccc3cc4c(c5ccc(c1)c2c35)CCCC4"},
      {"dibenzo[a,l]pyrene", "c1ccc2c(c1)cc1ccc3cccc4c5ccccc5c2c1c34"},
      {"benzo[b]fluoranthene", "c1ccc2c(c1)-c1cccc3c1c-2cc1ccccc13"},
      {"benzo[j]fluoranthene", "c1ccc2c3c(ccc2c1)-c1cccc2cccc-3c12"},
      {"benzo[k]fluoranthene", "c1ccc2cc3c(cc2c1)-c1cccc2cccc-3c12"},
      {"3-methylperylene", "Cc1ccc2c3cccc4cccc(c5cccc1c52)c43"},
      {"11H-benzo[b]fluorene", "c1ccc2c(c1)Cc1cc3ccccc3cc1-2"},
      {"7H-benzo[c]fluorene", "c1ccc2c(c1)Cc1ccc3ccccc3c1-2"},
      {"7-methoxy-1-methyl-9H-pyrido[3,4-b]indole", "COc1ccc2c(c1)[nH]c1c(C)nccc12"},
      {"5H-pyrido[4,3-b]indole", "c1ccc2c(c1)[nH]c1ccncc12"},
      {"7H-dibenzo[c,g]carbazole", "c1ccc2c(c1)ccc1[nH]c3ccc4ccccc4c3c12"},
      {"benzo[h]quinolin-10-ol", "Oc1cccc2ccc3cccnc3c12"},
      {"3-methylbenzo[f]quinoline", "Cc1ccc2c(ccc3ccccc32)n1"},
      {"5-chlorobenzo[g]quinoline", "Clc1c2ccccc2cc2ncccc12"},
      {"2,5-dibromothieno[3,2-b]thiophene", "Brc1cc2sc(Br)cc2s1"},
      {"2-methylthieno[2,3-b]pyridine", "Cc1cc2cccnc2s1"},
      {"5-[(2-chlorophenyl)methyl]-4,5,6,7-tetrahydrothieno[3,2-c]pyridine", "Clc1ccccc1CN1CCc2sccc2C1"},
      {"5-bromo-1H-pyrrolo[2,3-b]pyridine", "Brc1cnc2[nH]ccc2c1"},
      {"4-chloro-7H-pyrrolo[2,3-d]pyrimidine", "Clc1ncnc2[nH]ccc12"},
      {"4-chlorothieno[2,3-d]pyrimidine", "Clc1ncnc2sccc12"},
      {"1H-pyrazolo[3,4-d]pyrimidin-4-amine", "Nc1ncnc2[nH]ncc12"},
      {"1,5-dihydro-4H-pyrazolo[3,4-d]pyrimidin-4-one", "O=c1[nH]cnc2[nH]ncc12"},
      {"N,N-dimethyl-2-[6-methyl-2-(4-methylphenyl)imidazo[1,2-a]pyridin-3-yl]acetamide", "Cc1ccc(-c2nc3ccc(C)cn3c2CC(=O)N(C)C)cc1"},
      {"6-chloroimidazo[1,2-b]pyridazine", "Clc1ccc2nccn2n1"},
      {"3-methyl[1,2,4]triazolo[4,3-a]pyridine", "Cc1nnc2ccccn12"},
      {"5,7-dimethyl-[1,2,4]triazolo[1,5-a]pyrimidine", "Cc1cc(C)n2ncnc2n1"},
      {"7-phenylpyrazolo[1,5-a]pyrimidine-3-carbonitrile", "N#Cc1cnn2c(-c3ccccc3)ccnc12"},
      {"6-phenyl-2,3,5,6-tetrahydroimidazo[2,1-b][1,3]thiazole", "c1ccc(C2CN3CCSC3=N2)cc1"},
      {"2-methylnaphtho[2,3-b]furan", "Cc1cc2cc3ccccc3cc2o1"},
      {"naphtho[2,3-b]furan-4,9-dione", "O=C1c2ccccc2C(=O)c2occc21"},
      {"2-methylnaphtho[1,2-b]furan", "Cc1cc2ccc3ccccc3c2o1"},
      {"2-methylnaphtho[2,1-b]furan", "Cc1cc2c(ccc3ccccc32)o1"},
      {"1,1,2-trimethyl-1H-benzo[e]indole", "CC1=Nc2ccc3ccccc3c2C1(C)C"},
      {"2-methyl-1H-benzo[g]indole", "Cc1cc2ccc3ccccc3c2[nH]1"},
      {"3-methyl-1H-benzo[f]indole", "Cc1c[nH]c2cc3ccccc3cc12"},
      {"2,3,7,8-tetrachlorodibenzo[b,d]furan", "Clc1cc2oc3cc(Cl)c(Cl)cc3c2cc1Cl"},
      {"4,6-dimethyldibenzo[b,d]thiophene", "Cc1cccc2c1sc1c(C)cccc12"},
      {"2,3,7,8-tetrachlorodibenzo[b,e][1,4]dioxine", "Clc1cc2c(cc1Cl)Oc1cc(Cl)c(Cl)cc1O2"},
      {"5,11-dihydroindolo[3,2-b]carbazole", "c1ccc2c(c1)[nH]c1cc3c(cc12)[nH]c1ccccc13"},
      {"anthra[2,1-a]anthracene", "c1ccc2cc3c(ccc4c5cc6ccccc6cc5ccc34)cc2c1"},
      {"benzo[a]perylene", "c1ccc2c(c1)cc1cccc3c4cccc5cccc(c54)c2c13"},
      {"5-methyltetracene", "Cc1c2ccccc2cc2cc3ccccc3cc12"},
      {"benzo[a]pentacene", "c1ccc2cc3cc4cc5c(ccc6ccccc65)cc4cc3cc2c1"},
      {"benzo[1,2-b:4,3-b']dithiophene", "c1cc2c(ccc3sccc32)s1"},
      {"benzo[a]phenazine", "c1ccc2c(c1)ccc1nc3ccccc3nc12"},
      {"thieno[3,2-b]indole", "c1ccc2c(c1)[nH]c1ccsc12"},
      {"benzo[c]acridine", "c1ccc2nc3c(ccc4ccccc43)cc2c1"},
  });
}

// Acenaphtho as a fusion prefix, fused at its 1,2 (the five-membered ring's CH=CH).
TEST(FusionNames, AcenaphthoFusesAtItsFiveMemberedRing) {
  fixture::expect_names_give({
      {"acenaphtho[1,2-b]pyrazine", "c1cnc2c(n1)-c1cccc3cccc-2c13"},
      {"acenaphtho[1,2-d]imidazole", "c1nc2c([nH]1)-c1cccc3cccc-2c13"},
      {"acenaphtho[1,2-b]thiophene", "c1cc2c(s1)-c1cccc3cccc-2c13"},
      {"acenaphtho[1,2-b]pyridine", "c1cnc2c(c1)-c1cccc3cccc-2c13"},
  });
}

// Peri-fusion letters written together ([de], [cd], [def], [ghi]): each name reads
// as its reference, and each as the ortho-fused name of the same compound.
TEST(FusionNames, PeriFusedNamesReadAsTheirOrthoFusedSynonyms) {
  fixture::expect_names_give({
      {"benzo[ghi]fluoranthene", "c1cc2c3c(c1)ccc1ccc4cccc-2c4c13"},
      {"benzo[ghi]perylene", "c1cc2ccc3ccc4ccc5cccc6c(c1)c2c3c4c56"},
      {"4H-cyclopenta[def]phenanthrene", "C1c2cccc3ccc4cccc1c4c23"},
      {"7H-benzo[de]anthracene", "C1c2ccccc2-c2cccc3cccc1c23"},
      {"dibenzo[def,mno]chrysene", "c1cc2ccc3cc4cccc5ccc6cc(c1)c2c3c6c54"},
      {"naphtho[1,8-bc]furan", "C1Oc2cccc3cccc1c23"},
      {"benzo[cd]indole", "C1=Nc2cccc3cccc1c23"},
  });
  for (const auto& [peri, ortho] : std::vector<std::pair<const char*, const char*>>{
           {"naphtho[1,2,3,4-def]chrysene", "dibenzo[a,e]pyrene"},
           {"benzo[rst]pentaphene", "dibenzo[a,i]pyrene"},
           {"naphtho[1,2,3,4-pqr]tetraphene", "dibenzo[a,l]pyrene"},
           {"dibenzo[b,def]chrysene", "dibenzo[a,h]pyrene"},
       }) {
    const std::string a = fixture::smiles_of_name(peri);
    EXPECT_NE(a.substr(0, 1), "!") << peri << " " << a;
    EXPECT_EQ(a, fixture::smiles_of_name(ortho)) << peri << " against " << ortho;
  }
}

// Replacement ("a") names on fused hydrocarbons keep the hydrocarbon's numbering.
// Only N, P, As or Sb in place of a CH of a parent without indicated hydrogen leaves
// its double bonds as they were; an O or S there, an atom at a fusion, or indene
// needs the hydrogen the name must give, and without it the name is refused.
TEST(FusionNames, ReplacementNamesOnFusedHydrocarbons) {
  fixture::expect_names_give({
      {"1-azanaphthalene", "c1ccc2ncccc2c1"},
      {"2-azanaphthalene", "c1ccc2cnccc2c1"},
      {"2,3-diazanaphthalene", "c1ccc2cnncc2c1"},
      {"1,8-diazanaphthalene", "c1cnc2ncccc2c1"},
      {"1-azaanthracene", "c1ccc2cc3ncccc3cc2c1"},
      {"9-azaanthracene", "c1ccc2nc3ccccc3cc2c1"},
      {"9,10-diazaanthracene", "c1ccc2nc3ccccc3nc2c1"},
      {"4-azaphenanthrene", "c1ccc2c(c1)ccc1cccnc12"},
      {"1-azaazulene", "n1ccc2cccccc21"},
      {"2-methyl-1-azanaphthalene", "Cc1ccc2ccccc2n1"},
      {"1-azanaphthalen-4-ol", "Oc1ccnc2ccccc12"},
      {"10H-9-thiaanthracene", "C1c2ccccc2Sc2ccccc21"},
      {"1H-4-azaindene", "C1C=Cc2ncccc21"},
      {"1-azaisoquinoline", "c1ccc2nnccc2c1"},
      {"9,10-dihydro-9-azaanthracene", "C1c2ccccc2Nc2ccccc21"},
  });
  for (const char* name : {"9-thiaanthracene", "1-oxanaphthalene", "4-azaindene", "4a-azanaphthalene", "1,2,3,4-tetrahydro-9-thiaanthracene",
                           "azanaphthalene", "1-boranaphthalene", "1-azaindole"})
    EXPECT_EQ(fixture::smiles_of_name(name).substr(0, 1), "!") << name << " " << fixture::smiles_of_name(name);
}

// A ring hydrogen the name leaves out goes to the parent's own place for it when it
// has one between two fusion atoms (fluorene's 9), never to a ring nitrogen instead.
TEST(FusionNames, AzafluorenesKeepTheHydrogenAtNine) {
  fixture::expect_names_give({
      {"1-azafluorene", "C1c2ccccc2-c2cccnc21"},
      {"4-azafluorene", "C1c2ccccc2-c2ncccc21"},
      {"1,8-diazafluorene", "C1c2ncccc2-c2cccnc21"},
      {"9H-1-azafluorene", "C1c2ccccc2-c2cccnc21"},
  });
}

// A fusion name without fusion letters names one compound only when the components
// can share one kind of bond; otherwise it is refused, not read as one isomer. Benzo
// on a five-membered ring is the b-fused isomer, and locants before "benzo" (or on
// its Hantzsch-Widman prefixes) fix the isomer of the larger rings. A ring nitrogen
// shared by both components counts: imidazo[2,1-b]thiazole is an imidazothiazole too.
// A system that needs indicated hydrogen must be given it where more than one place
// keeps its benzene rings ("3-benzazepine": 1H or 3H).
TEST(FusionNames, UnlocantedFusionsReadOnlyWhenOneIsomerFits) {
  fixture::expect_names_refused({"pyrrolopyrrole", "thienopyridine", "pyrrolopyridine", "furopyridine",
                                 "pyridopyrimidine", "pyrazolopyrimidine", "triazolopyridine", "imidazopyridine",
                                 "thiazolopyrimidine", "benzodiazepine", "benzoxazine", "benzazepine",
                                 "dibenzazepine", "benzopyran", "benzopyridazine", "thienothiophene",
                                 "diphenyldiketopyrrolopyrrole", "imidazothiazole", "thiazoloimidazole",
                                 "imidazoimidazole", "imidazopyrazine", "triazolopyrimidine", "3-benzazepine",
                                 "1,4-benzodiazepine", "1,5-benzodiazepine"});
  fixture::expect_names_give({
      {"benzofuran", "o1ccc2ccccc12"},
      {"dibenzofuran", "c1ccc2c(c1)oc1ccccc12"},
      {"benzothiophene", "s1ccc2ccccc12"},
      {"benzimidazole", "c1ccc2[nH]cnc2c1"},
      {"benzothiazole", "c1ccc2scnc2c1"},
      {"benzotriazole", "c1ccc2[nH]nnc2c1"},
      {"quinazoline", "c1ccc2ncncc2c1"},
      {"benzopyrazine", "c1ccc2nccnc2c1"},
      {"dibenzothiophene", "c1ccc2c(c1)sc1ccccc12"},
      {"benzodioxole", "C1Oc2ccccc2O1"},
      {"3H-3-benzazepine", "C1=CC2=CC=CC=C2C=CN1"},
      {"1H-1,4-benzodiazepine", "C1=CN=Cc2ccccc2N1"},
      {"1H-1,5-benzodiazepine", "N1C=CC=Nc2ccccc12"},
      {"2H-1,4-benzoxazine", "C1Oc2ccccc2N=C1"},
      {"furo[3,2-b]pyridine", "o1ccc2ncccc12"},
      {"imidazo[2,1-b]thiazole", "c1cn2ccsc2n1"},
      {"4H-imidazo[4,5-d]thiazole", "c1nc2[nH]cnc2s1"},
      // Its hydrogen on the imidazole nitrogen keeps both rings aromatic: 4H, the lower.
      {"imidazo[4,5-d]thiazole", "c1nc2[nH]cnc2s1"},
      {"[1,2,4]triazolo[1,5-a]pyrimidine", "c1cnc2ncnn2c1"},
      {"3,6-diphenylpyrrolo[3,4-c]pyrrole-1,4(2H,5H)-dione", "O=C1NC(c2ccccc2)=C2C(=O)NC(c3ccccc3)=C12"},
  });
}

}  // namespace
}  // namespace quorvane::naming
