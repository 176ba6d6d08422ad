// Names as chemists write them that a literal reading of the tokens gets wrong: each
// must give the structure meant, or be refused, never a different compound.
#include <gtest/gtest.h>

#include <string>

#include "naming/n2s/name_cases.h"

namespace quorvane::naming {
namespace {

using fixture::expect_names_give;
using fixture::smiles_of_name;

TEST(LiteralReadings, YlthioBeforeAnAcidIsASulfanylPrefix) {
  expect_names_give({
      {"phenylthioacetic acid", "OC(=O)CSc1ccccc1"},
      {"methylthioacetic acid", "CSCC(=O)O"},
      {"ethylthioacetic acid", "CCSCC(=O)O"},
      {"phenylthioacetate", "[O-]C(=O)CSc1ccccc1"},
      {"thioacetic acid", "CC(=O)S"},  // the thio acid itself: the S-acid every bottle holds
      {"(phenylthio)acetic acid", "OC(=O)CSc1ccccc1"},
      {"methylthioacetone", "CSCC(C)=O"},
      {"phenylthioacetone", "CC(=O)CSc1ccccc1"},
      {"thioacetone", "CC(C)=S"},
      {"methylthioacetaldehyde", "CSCC=O"},
      {"methylthioacetophenone", "CSCC(=O)c1ccccc1"},
  });
}

// The letter of an S-, Se- or O-acid names the chalcogen that carries the acid's
// hydrogen (the S-acids read in the audit list); a letter no acid atom carries names
// another compound.
TEST(LiteralReadings, AnAcidLetterThatNoAcidAtomCarriesIsRefused) {
  fixture::expect_names_refused({"thioacetic Se-acid", "acetic S-acid", "ethanethioic Se-acid", "ethaneselenoic S-acid"});
}

TEST(LiteralReadings, ThiochromoneHasItsSulfurInTheRing) {
  expect_names_give({
      {"thiochromone", "O=C1C=CSc2ccccc12"},
      {"6-chlorothiochromone", "O=C1C=CSc2ccc(Cl)cc12"},
      {"chromone", "O=C1C=COc2ccccc12"},
  });
}

// An acetyl written after a prefix carries it, as a methyl does ("chloromethyl"): the
// locant before the pair is where the acyl group sits. Read as two prefixes, the
// chloro went onto morpholine's nitrogen and the acetyl onto a ring carbon.
TEST(LiteralReadings, AcetylTakesThePrefixBeforeIt) {
  expect_names_give({
      {"4-phenylacetylmorpholine", "O=C(Cc1ccccc1)N1CCOCC1"},
      {"4-chloroacetylmorpholine", "ClCC(=O)N1CCOCC1"},
      {"N-phenylacetylglycine", "OC(=O)CNC(=O)Cc1ccccc1"},
      {"N-trifluoroacetylglycine", "OC(=O)CNC(=O)C(F)(F)F"},
      {"2-chloroacetylpyridine", "ClCC(=O)c1ccccn1"},
      {"4-acetylmorpholine", "CC(=O)N1CCOCC1"},
      {"1-acetyl-4-phenylpiperazine", "CC(=O)N1CCN(CC1)c1ccccc1"},
      {"trichloroacetyl chloride", "ClC(Cl)(Cl)C(=O)Cl"},
      {"ethyl 4-chloroacetoacetate", "CCOC(=O)CC(=O)CCl"},
  });
}

// A ring ketone named without its added hydrogen: the hydrogen goes to a ring
// nitrogen where the rest of the ring still pairs (the pyridone tautomer chemists
// mean), else to the carbon beside the carbonyl as before.
TEST(LiteralReadings, AddedHydrogenLeftOutGoesToTheRingNitrogen) {
  expect_names_give({
      {"pyridin-4-one", "O=c1cc[nH]cc1"},
      {"quinolin-4-one", "O=c1cc[nH]c2ccccc12"},
      {"2-methylquinolin-4-one", "Cc1cc(=O)c2ccccc2[nH]1"},
      {"7-chloroquinolin-4-one", "O=c1cc[nH]c2cc(Cl)ccc12"},
      {"cinnolin-4-one", "O=c1cn[nH]c2ccccc12"},
      {"1,8-naphthyridin-4-one", "O=c1cc[nH]c2ncccc12"},
      {"quinazolin-4-one", "O=c1[nH]cnc2ccccc12"},
      {"pyrimidin-4-one", "O=c1ccnc[nH]1"},
      {"isoquinolin-1-one", "O=c1[nH]ccc2ccccc12"},
      {"naphthalen-1-one", "O=C1CC=Cc2ccccc12"},
      {"anthracen-9-one", "O=C1c2ccccc2Cc2ccccc12"},
  });
}

// Brackets round one multiplied simple prefix only set it apart from the prefix
// before it: the multiplier was left unused and the name refused.
TEST(LiteralReadings, BracketsRoundAMultipliedPrefixSetItApart) {
  expect_names_give({
      {"chloro(trimethyl)silane", "C[Si](C)(C)Cl"},
      {"ethynyl(trimethyl)silane", "C#C[Si](C)(C)C"},
      {"chloro(diphenyl)methane", "ClC(c1ccccc1)c1ccccc1"},
      {"methyl(triphenyl)silane", "C[Si](c1ccccc1)(c1ccccc1)c1ccccc1"},
      {"ethyl(dimethyl)amine", "CCN(C)C"},
      {"bis(2-chloroethyl)amine", "ClCCNCCCl"},
      {"tris(trimethylsilyl)silane", "C[Si](C)(C)[SiH]([Si](C)(C)C)[Si](C)(C)C"},
  });
}

// The p- belongs to toluidino, not to the benzoic acid; with no locant for the
// ring of the acid the name does not say where the group stands and is refused, as
// "methylbenzoic acid" is (the toluic acids are three).
TEST(LiteralReadings, LetterLocantStaysWithTheToluidinoGroup) {
  expect_names_give({
      {"2-(p-toluidino)benzoic acid", "Cc1ccc(cc1)Nc1ccccc1C(=O)O"},
      {"4-(p-toluidino)benzoic acid", "Cc1ccc(cc1)Nc1ccc(cc1)C(=O)O"},
  });
  fixture::expect_names_refused({"p-toluidinobenzoic acid", "methylbenzoic acid"});
}

// A leading locant before "<group>thio<acid>" is the parent's for an alkyl or phenyl
// (read as a thio acid, "4-methylthiobenzoic acid" lost its sulfur from the ring; a
// thioaldehyde is no compound one means by "4-methylthiobenzaldehyde") and
// the group's own for a ring group ("2-pyridylthioacetic acid" read as the thio acid
// of 2-pyridylacetic acid); "3-indolylbutyric acid" is indole-3-butyric acid.
TEST(LiteralReadings, LeadingLocantGoesToTheGroupThatHasIt) {
  expect_names_give({
      {"4-methylthiobenzoic acid", "CSc1ccc(cc1)C(=O)O"},
      {"p-methylthiobenzoic acid", "CSc1ccc(cc1)C(=O)O"},
      {"4-methylthiobenzaldehyde", "CSc1ccc(cc1)C=O"},
      {"p-ethylthiobenzaldehyde", "CCSc1ccc(cc1)C=O"},
      {"3-methylthiopropionic acid", "CSCCC(=O)O"},
      {"p-tolylthioacetic acid", "Cc1ccc(cc1)SCC(=O)O"},
      {"2-pyridylthioacetic acid", "OC(=O)CSc1ccccn1"},
      {"2-benzothiazolylthioacetic acid", "OC(=O)CSc1nc2ccccc2s1"},
      {"3-indolylacetic acid", "OC(=O)Cc1c[nH]c2ccccc12"},
      {"3-indolylpropanoic acid", "OC(=O)CCc1c[nH]c2ccccc12"},
      {"3-indolylbutyric acid", "OC(=O)CCCc1c[nH]c2ccccc12"},
      {"4-benzyloxybenzoic acid", "OC(=O)c1ccc(OCc2ccccc2)cc1"},
      {"4-chlorophenylthioacetic acid", "OC(=O)CSc1ccc(Cl)cc1"},
      {"4-methylthiobenzamide", "Cc1ccc(cc1)C(N)=S"},  // thiobenzamide keeps its thio
  });
}

// "4-ethylthiophenylacetic acid" is (4-ethylsulfanylphenyl)acetic acid or an
// ethylthiophenyl group whose attachment the name leaves open: it is refused (it was
// read as (4-ethylthiophen-2-yl)acetic acid), inside brackets too. The locanted
// thiophenyl still reads.
TEST(LiteralReadings, AlkylBeforeUnlocantedThiophenylIsRefused) {
  for (const char* name : {"4-ethylthiophenylacetic acid", "p-methylthiophenyl acetate", "2-phenylthiophenylmethanol",
                           "2-(4-methylthiophenyl)ethanol", "N-(4-methylthiophenyl)acetamide",
                           "bis(4-methylthiophenyl) sulfide"})
    EXPECT_EQ(smiles_of_name(name).substr(0, 1), "!") << name << " " << smiles_of_name(name);
  expect_names_give({
      {"(4-ethylthiophen-2-yl)acetic acid", "CCc1csc(CC(=O)O)c1"},
      {"[4-(ethylsulfanyl)phenyl]acetic acid", "CCSc1ccc(CC(=O)O)cc1"},
      {"4-chlorothiophenol", "Sc1ccc(Cl)cc1"},
      {"2-(5-methylthiophen-2-yl)ethanol", "Cc1ccc(CCO)s1"},
  });
}

// Names whose literal reading put a group somewhere else or split one group in two.
TEST(LiteralReadings, GroupsSitWhereChemistsMeanThem) {
  expect_names_give({
      {"2-(phenylhydrazino)ethanol", "OCCNNc1ccccc1"},
      {"2-(dimethylhydrazino)ethanol", "OCCNN(C)C"},
      {"2-(1-phenylhydrazinyl)ethanol", "NN(CCO)c1ccccc1"},
      {"methyl malonyl chloride", "COC(=O)CC(=O)Cl"},
      {"ethyl malonyl chloride", "CCOC(=O)CC(=O)Cl"},
      {"ethyl oxalyl chloride", "CCOC(=O)C(=O)Cl"},
      {"methyl succinyl chloride", "COC(=O)CCC(=O)Cl"},
      {"malonyl chloride", "ClC(=O)CC(=O)Cl"},
      {"4-benzoylformylmorpholine", "O=C(C(=O)N1CCOCC1)c1ccccc1"},
      {"methyl benzoylformate", "COC(=O)C(=O)c1ccccc1"},
      {"4-anisoylmorpholine", "COc1ccc(cc1)C(=O)N1CCOCC1"},
      {"4-anisoylbenzoic acid", "COc1ccc(cc1)C(=O)c1ccc(cc1)C(=O)O"},
      {"4-anisoyl chloride", "COc1ccc(cc1)C(=O)Cl"},
      {"phenylmercuric acetate", "CC(=O)O[Hg]c1ccccc1"},
      {"methylmercuric acetate", "CC(=O)O[Hg]C"},
      {"phenylmercuric chloride", "Cl[Hg]c1ccccc1"},
      {"dithioformic acid", "SC=S"},
  });
}

// Refused outright: each literal reading names another compound.
TEST(LiteralReadings, RefusesGroupsThatCannotSitWhereNamed) {
  for (const char* name : {"4-azoxybenzoic acid", "4-azoxyphenol", "4-diazobenzoic acid",
                           "4-semicarbazonobenzoic acid", "4-oxobenzoic acid", "4-hydrazonobenzoic acid",
                           "thiodilactic acid", "oxydilactic acid", "methylenedisalicylic acid",
                           // the 4 may be the tolyl's or the benzoic acid's
                           "4-tolyloxybenzoic acid", "4-tolylthiobenzoic acid", "2-pyridylthiopropionic acid",
                           // formic acid has two oxygens to replace
                           "trithioformate", "trithioformic acid"})
    EXPECT_EQ(smiles_of_name(name).substr(0, 1), "!") << name << " " << smiles_of_name(name);
  EXPECT_NE(smiles_of_name("4-semicarbazonobenzoic acid").find("aromatic ring atom"), std::string::npos);
}

TEST(LiteralReadings, BridgesAndRingDoubleBondsStillRead) {
  expect_names_give({
      {"azoxybenzene", "[O-][N+](=Nc1ccccc1)c1ccccc1"},
      {"4,4'-azoxydibenzoic acid", "OC(=O)c1ccc(cc1)N=[N+]([O-])c1ccc(cc1)C(=O)O"},
      {"quinolin-4(1H)-one", "O=c1cc[nH]c2ccccc12"},
      {"4-oxo-1,4-dihydroquinoline-3-carboxylic acid", "OC(=O)c1c[nH]c2ccccc2c1=O"},
      {"4-semicarbazonocyclohexanecarboxylic acid", "NC(=O)NN=C1CCC(CC1)C(=O)O"},
      {"2-diazo-1-phenylethanone", "[N-]=[N+]=CC(=O)c1ccccc1"},
      {"2,2'-thiodipropanoic acid", "CC(SC(C)C(=O)O)C(=O)O"},
      {"5,5'-methylenedisalicylic acid", "OC(=O)c1cc(Cc2ccc(O)c(c2)C(=O)O)ccc1O"},
      {"lactic acid", "CC(O)C(=O)O"},
      {"5-methylsalicylic acid", "Cc1ccc(O)c(c1)C(=O)O"},
  });
}

// Both aldehyde groups of an unlocanted "dial" end the chain, as both acid groups of
// a "dioic acid" do (butanedial was read as 2-oxobutanal).
TEST(LiteralReadings, DialsTakeBothChainEnds) {
  expect_names_give({
      {"ethanedial", "O=CC=O"},
      {"propanedial", "O=CCC=O"},
      {"butanedial", "O=CCCC=O"},
      {"pentanedial", "O=CCCCC=O"},
      {"2-methylbutanedial", "O=CC(C)CC=O"},
      {"hexanedial dioxime", "ON=CCCCCC=NO"},
      {"hexanedial dihydrazone", "NN=CCCCCC=NN"},
      {"butanal", "CCCC=O"},
  });
}

// The O-, S-, Se- and Te-acids of chalcogen acids: the named atom carries the
// acid's hydrogen (these had been refused).
TEST(LiteralReadings, ChalcogenAcidsPutTheNamedAtomOnTheHydroxy) {
  expect_names_give({
      {"ethanethioic O-acid", "CC(=S)O"},
      {"ethanethioic S-acid", "CC(=O)S"},
      {"benzenecarbothioic S-acid", "O=C(S)c1ccccc1"},
      {"ethaneselenoic Se-acid", "CC(=O)[SeH]"},
      {"ethaneselenoic O-acid", "CC(=[Se])O"},
      {"ethaneselenothioic S-acid", "CC(=[Se])S"},
  });
}

// An unlocanted ene or yne unsaturates the parent chain, never the bond to the
// suffix's atom: a one-atom chain has no bond to raise ("selenol" was SeO,
// "methenol" formaldehyde).
TEST(LiteralReadings, UnsaturationStaysInTheParentChain) {
  expect_names_give({
      {"ethenol", "C=CO"},
      {"propenal", "C=CC=O"},
      {"butenone", "C=CC(C)=O"},
      {"ethynol", "C#CO"},
      {"cyclohexenone", "O=C1C=CCCC1"},
  });
  for (const char* name : {"selenol", "methenol", "ethyl silenol", "ethyl arsenol"})
    EXPECT_EQ(smiles_of_name(name).substr(0, 1), "!") << name << " " << smiles_of_name(name);
}

// An unlocanted alkene oxide is the epoxide of its one kind of C=C bond; where
// the parent has unlike ones (limonene, indene, naphthalene) the name does not say
// which, and is refused (naphthalene oxide was read across a 2,3-bond).
TEST(LiteralReadings, UnlocantedEpoxidesNeedOneKindOfDoubleBond) {
  expect_names_give({
      {"styrene oxide", "C1OC1c1ccccc1"},
      {"styrene epoxide", "C1OC1c1ccccc1"},
      {"butadiene monoxide", "C=CC1CO1"},
      {"1,5-cyclooctadiene monoxide", "C1=CCCC2OC2CC1"},
      {"benzene oxide", "C1=CC2OC2C=C1"},
      {"cyclohexene episulfide", "C1CCC2SC2C1"},
      {"limonene dioxide", "CC12CCC(CC1O2)C1(C)CO1"},
      {"butadiene diepoxide", "C1OC1C1CO1"},
  });
  // An epoxide is never an N- or P-oxide, nor a second oxide across a benzene ring.
  for (const char* name : {"limonene oxide", "isoprene oxide", "indene epoxide", "naphthalene oxide",
                           "phenanthrene oxide", "pyridine epoxide", "triphenylphosphine epoxide",
                           "styrene dioxide"})
    EXPECT_EQ(smiles_of_name(name).substr(0, 1), "!") << name << " " << smiles_of_name(name);
}

}  // namespace
}  // namespace quorvane::naming
