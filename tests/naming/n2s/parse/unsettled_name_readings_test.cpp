// Names whose words, read literally, put a group where chemists never mean it or
// leave its position open: each reads as chemists use it (judged by RDKit) or is
// refused, never read to some other isomer.
#include <gtest/gtest.h>

#include <string>

#include "naming/n2s/name_cases.h"

namespace quorvane::naming {
namespace {

// Toluene, anisole and styrene: an unlocanted suffix or prefix never goes on the
// side chain; the toluenesulfonic acids are the 4-isomer, any other is refused.
TEST(UnsettledNameReadings, SideChainBenzenesTakeNoUnlocantedGroupOnTheSideChain) {
  fixture::expect_names_give({
      {"toluenesulfonic acid", "Cc1ccc(cc1)S(=O)(=O)O"},
      {"methyl toluenesulfonate", "COS(=O)(=O)c1ccc(C)cc1"},
      {"sodium toluenesulfonate", "[Na+].Cc1ccc(cc1)S([O-])(=O)=O"},
      {"toluenesulfonamide", "NS(=O)(=O)c1ccc(C)cc1"},
      {"toluenesulfonohydrazide", "NNS(=O)(=O)c1ccc(C)cc1"},
      {"toluenesulfonyl chloride", "ClS(=O)(=O)c1ccc(C)cc1"},
      {"4-toluenesulfonic acid", "Cc1ccc(cc1)S(=O)(=O)O"},
      {"p-toluenesulfonic acid", "Cc1ccc(cc1)S(=O)(=O)O"},
      {"o-toluenesulfonamide", "Cc1ccccc1S(N)(=O)=O"},
      {"alpha-toluenesulfonic acid", "OS(=O)(=O)Cc1ccccc1"},
      {"toluene-2,4-diamine", "Cc1ccc(N)cc1N"},
      {"pentafluorotoluene", "Cc1c(F)c(F)c(F)c(F)c1F"},
      {"octafluorotoluene", "FC(F)(F)c1c(F)c(F)c(F)c(F)c1F"},
      {"beta-nitrostyrene", "[O-][N+](=O)C=Cc1ccccc1"},
  });
  fixture::expect_names_refused({"toluenediamine", "toluenethiol", "toluenol", "toluenedisulfonic acid", "toluenesulfinic acid",
                  "chlorotoluene", "nitrotoluene", "dinitrotoluene", "trifluorotoluene", "chloroanisole",
                  "anisolesulfonic acid", "chlorostyrene", "styrenesulfonic acid"});
}

// "benzyl hydroxide" is the older name of benzyl alcohol; on a divalent radical a
// hydroxide would make a gem-diol no one names so. Salts keep their hydroxide ion.
TEST(UnsettledNameReadings, HydroxideOnARadicalIsTheAlcohol) {
  fixture::expect_names_give({
      {"benzyl hydroxide", "OCc1ccccc1"},
      {"ethyl hydroxide", "CCO"},
      {"triphenyltin hydroxide", "O[Sn](c1ccccc1)(c1ccccc1)c1ccccc1"},
      {"sodium hydroxide", "[Na+].[OH-]"},
      {"tetramethylammonium hydroxide", "C[N+](C)(C)C.[OH-]"},
  });
  fixture::expect_names_refused({"methylene hydroxide", "benzylidene hydroxide", "ethylene hydroxide"});
}

// An unlocanted prefix written straight before the bracketed prefix of a joiner
// belongs to the joiner (the outer brackets left out).
TEST(UnsettledNameReadings, PrefixBeforeABracketedJoinerPrefixIsTheJoiners) {
  fixture::expect_names_give({
      {"hydroxy(phenyl)phosphinoylbenzene", "O=P(O)(c1ccccc1)c1ccccc1"},
      {"[hydroxy(phenyl)phosphoryl]benzene", "O=P(O)(c1ccccc1)c1ccccc1"},
      {"chloro(phenyl)methylbenzene", "ClC(c1ccccc1)c1ccccc1"},
      {"chloro(methyl)silylbenzene", "C[SiH](Cl)c1ccccc1"},
      {"dimethyl(phenyl)silylbenzene", "C[Si](C)(c1ccccc1)c1ccccc1"},
  });
}

// Trade names that their words misread, and the iso chain whose double bond
// chemists place two ways (isopentenyl).
TEST(UnsettledNameReadings, TradeNamesAndUnlocantedIsoAlkenyls) {
  fixture::expect_names_give({
      {"perchloromethyl mercaptan", "ClSC(Cl)(Cl)Cl"},
      {"fluorouracil", "O=c1[nH]cc(F)c(=O)[nH]1"},
      {"isopent-2-enyl alcohol", "CC(C)=CCO"},
      {"isobutenyl chloride", "CC(C)=CCl"},
      {"isopentyl alcohol", "CC(C)CCO"},
  });
  fixture::expect_names_refused({"isopentenyl pyrophosphate", "N6-isopentenyladenine", "isopentenyl alcohol", "isohexenyl bromide"});
  // A multiplier before a whole-word parent multiplies nothing: not dropped.
  fixture::expect_names_refused({"triphosgene", "diphosgene", "trimethanol"});
}

// A locant written before a chain name with a suffix ("2-propanol", the older
// style) is the suffix's: the saturated "an" takes no locant.
TEST(UnsettledNameReadings, LocantBeforeASaturatedChainNameIsTheSuffixs) {
  fixture::expect_names_give({
      {"2-propanol", "CC(C)O"},
      {"2-methyl-2-propanol", "CC(C)(C)O"},
      {"3-pentanone", "CCC(=O)CC"},
      {"4-heptanone", "CCCC(=O)CCC"},
      {"2-propanamine", "CC(C)N"},
      {"2,3-butanediol", "CC(O)C(C)O"},
      {"2-propanesulfonic acid", "CC(C)S(=O)(=O)O"},
      {"2-butene", "CC=CC"},
      {"2-propen-1-ol", "C=CCO"},
      {"3-hexen-2-one", "CCC=CC(C)=O"},
  });
}

// An unlocanted prefix on a ring or chain whose positions differ names several
// isomers ("dichlorobenzene", "methylpyridine", DMAP written "dimethylaminopyridine"
// is the 4-isomer, "tert-butylaniline" is used for the 4- and the N-compound): the
// lowest locants would be a guess, so such names are refused. Where every placement
// is alike, or the prefixes fill every ring position, or an alkyl keeps off the
// ends of an alkane, the name has one reading.
TEST(UnsettledNameReadings, UnlocantedPrefixAmongDifferingPositionsIsRefused) {
  fixture::expect_names_give({
      {"chlorobenzene", "Clc1ccccc1"},
      {"pentachlorobenzene", "Clc1cc(Cl)c(Cl)c(Cl)c1Cl"},
      {"hexamethylbenzene", "Cc1c(C)c(C)c(C)c(C)c1C"},
      {"methylcyclohexane", "CC1CCCCC1"},
      {"octamethylcyclotetrasiloxane", "C[Si]1(C)O[Si](C)(C)O[Si](C)(C)O[Si](C)(C)O1"},
      {"methylbutane", "CCC(C)C"},
      {"methylpropane", "CC(C)C"},
      {"methylcyclohexylamine", "CNC1CCCCC1"},
      {"2-bromoacetylnaphthalene", "BrCC(=O)c1ccc2ccccc2c1"},
      {"2-chloroacetylthiophene", "ClCC(=O)c1cccs1"},
  });
  fixture::expect_names_refused({"dichlorobenzene", "trichlorobenzene", "tetrachlorobenzene", "dimethylbenzene",
                                 "methylpyridine", "chloropyridine", "dimethylaminopyridine", "methylthiophene",
                                 "methylfuran", "methylpyrrole", "methylimidazole", "methylnaphthalene",
                                 "methylindole", "dimethylpyrimidine", "dimethylpiperazine", "chlorophenol",
                                 "aminophenol", "nitroaniline", "fluorobenzoic acid", "methylcyclohexanol",
                                 "methylcyclohexanamine", "tert-butylaniline", "isopropylaniline",
                                 "methylpentane", "chloropropane", "chlorobutyric acid", "phenylbutyric acid",
                                 "indolylbutyric acid", "indolylpropionic acid", "dichloroethene",
                                 "dimethylbutane", "2-chloropropionylpyridine"});
}

// A metal of several common oxidation states beside a singly charged anion, with
// neither its state nor a count in the name, is two salts in use (CuCl and CuCl2,
// AuCl and AuCl3, FeCl2 and FeCl3, SnCl2 and SnCl4): refused. Where the lowest
// state is the one meant (manganese, cobalt, lead; iodine chloride is ICl), or the
// name states it, the salt reads.
TEST(UnsettledNameReadings, SaltOfAMetalWhoseStateIsOpenIsRefused) {
  fixture::expect_names_give({
      {"copper(I) chloride", "[Cu+].[Cl-]"},
      {"copper(II) chloride", "[Cu+2].[Cl-].[Cl-]"},
      {"cuprous chloride", "[Cu+].[Cl-]"},
      {"copper dichloride", "[Cu+2].[Cl-].[Cl-]"},
      {"iron trichloride", "[Fe+3].[Cl-].[Cl-].[Cl-]"},
      {"mercury(II) chloride", "Cl[Hg]Cl"},
      {"tin(IV) chloride", "Cl[Sn](Cl)(Cl)Cl"},
      {"copper sulfate", "[Cu+2].[O-]S([O-])(=O)=O"},
      {"manganese chloride", "[Mn+2].[Cl-].[Cl-]"},
      {"lead chloride", "Cl[Pb]Cl"},
      {"iodine chloride", "ClI"},
      {"triphenyltin chloride", "Cl[Sn](c1ccccc1)(c1ccccc1)c1ccccc1"},
  });
  fixture::expect_names_refused({"copper chloride", "gold chloride", "iron chloride", "copper nitrate",
                                 "copper acetate", "titanium chloride", "chromium chloride", "tin chloride",
                                 "mercury chloride", "mercury bromide", "antimony chloride",
                                 "phosphorus chloride", "sulfur chloride"});
}

// Names whose words give another formula than the one chemists mean: the double
// salts named without counts, the reagent DPPA and the metallocene spelled as a
// substituent name read as the compounds; a multiplied anion of an element whose
// anions condense (heptamolybdate is Mo7O24 6-) and a cyclopentadienyl on a metal
// other than iron, which the words would bond through one carbon, are refused.
TEST(UnsettledNameReadings, NamesWhoseWordsGiveAnotherFormula) {
  fixture::expect_names_give({
      {"ceric ammonium nitrate",
       "[NH4+].[NH4+].[Ce+4].O=[N+]([O-])[O-].O=[N+]([O-])[O-].O=[N+]([O-])[O-].O=[N+]([O-])[O-]."
       "O=[N+]([O-])[O-].O=[N+]([O-])[O-]"},
      {"sodium calcium edetate", "[Na+].[Na+].[Ca+2].O=C([O-])CN(CC(=O)[O-])CCN(CC(=O)[O-])CC(=O)[O-]"},
      {"diphenylphosphoryl azide", "O=P(N=[N+]=[N-])(Oc1ccccc1)Oc1ccccc1"},
      {"diphenylphosphoryl chloride", "O=P(Cl)(c1ccccc1)c1ccccc1"},
      {"dicyclopentadienyliron", "[Fe+2].[cH-]1cccc1.[cH-]1cccc1"},
      {"cyclopentadienyltrimethylsilane", "C[Si](C)(C)C1=CC=CC1"},
      {"ammonium dimolybdate", "[NH4+].[NH4+].[O-][Mo](=O)(=O)O[Mo]([O-])(=O)=O"},
      {"copper dinitrate", "[Cu+2].O=[N+]([O-])[O-].O=[N+]([O-])[O-]"},
  });
  // One word alone, an alkylcarbamate is the ester without its space or the
  // N-alkyl anion; beside a cation or an ester word it is the anion.
  fixture::expect_names_give({
      {"sodium methylcarbamate", "[Na+].CNC([O-])=O"},
      {"1-naphthyl methylcarbamate", "CNC(=O)Oc1cccc2ccccc12"},
      {"methyl carbamate", "COC(N)=O"},
  });
  fixture::expect_names_refused({"methylcarbamate", "ethylcarbamate"});
  fixture::expect_names_refused({"ammonium heptamolybdate", "sodium tetrasilicate", "dicyclopentadienylnickel",
                                 "cyclopentadienylsodium", "bis(cyclopentadienyl)titanium dichloride",
                                 "cyclopentadienylmagnesium bromide"});
}

// Copies of a prefix on a parent with two like heteroatoms (urea, hydrazine) could
// share one or be spread ("dimethylurea" is 1,1 or 1,3: it had read as 1,1, and
// "dimethylhydrazine" as 1,2): refused. A heteroatom prefix written before an
// unlocanted ring prefix belongs to the ring ("nitrophenylhydrazine" had put the
// nitro on the hydrazine nitrogen, "nitrophenylacetic acid" on the acid's carbon),
// where the name gives no position: refused. Literal readings chemists use stay.
TEST(UnsettledNameReadings, PrefixesWhoseParentOrPlaceTheNameLeavesOpen) {
  fixture::expect_names_give({
      {"methylurea", "CNC(N)=O"},
      {"tetramethylurea", "CN(C)C(=O)N(C)C"},
      {"1,3-dimethylurea", "CNC(=O)NC"},
      {"dimethylacetamide", "CC(=O)N(C)C"},
      {"2-(dimethylhydrazino)ethanol", "OCCNN(C)C"},
      {"4-nitrophenylhydrazine", "NNc1ccc(cc1)[N+](=O)[O-]"},
      {"chlorodiphenylmethane", "ClC(c1ccccc1)c1ccccc1"},
      {"chlorodiphenylphosphine", "ClP(c1ccccc1)c1ccccc1"},
      {"dichlorophenylphosphine", "ClP(Cl)c1ccccc1"},
      {"methylphenylamine", "CNc1ccccc1"},
  });
  fixture::expect_names_refused({"dimethylurea", "diphenylurea", "diethylthiourea", "dimethylhydrazine",
                                 "dimethyloxamide", "nitrophenylhydrazine", "chlorophenylhydrazine",
                                 "nitrophenylacetic acid", "hydroxyphenylacetic acid", "nitrophenylurea",
                                 "chlorophenylamine"});
}

// A heteroatom prefix on ethanol keeps off the carbon that carries the hydroxy:
// "methoxyethanol", "chloroethanol" and "mercaptoethanol" had read as the
// hemiacetal and the alpha-substituted alcohols no one means; they are the
// 2-compounds. Where two bare carbons differ, or the prefix is a carbon group
// (1- and 2-phenylethanol are both in use), the name is refused.
TEST(UnsettledNameReadings, HeteroatomPrefixKeepsOffTheHydroxyCarbon) {
  fixture::expect_names_give({
      {"methoxyethanol", "COCCO"},
      {"ethoxyethanol", "CCOCCO"},
      {"chloroethanol", "OCCCl"},
      {"aminoethanol", "NCCO"},
      {"mercaptoethanol", "OCCS"},
      {"dimethylaminoethanol", "CN(C)CCO"},
  });
  fixture::expect_names_refused({"phenylethanol", "methoxypropanol"});
}

}  // namespace
}  // namespace quorvane::naming
