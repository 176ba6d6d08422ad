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

}  // namespace
}  // namespace quorvane::naming
