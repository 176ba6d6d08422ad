// Names that leave out a position chemists take as settled by long use: each reads
// to that structure (judged by RDKit), and where usage is split the name is refused
// rather than read at the first position of the parent.
#include <gtest/gtest.h>

#include <string>

#include "naming/n2s/name_cases.h"

namespace quorvane::naming {
namespace {

// Toluene's ring positions: an unlocanted prefix is refused (ring or side chain),
// but trinitrotoluene is the 2,4,6-compound by long use.
TEST(UsualPositionReadings, NitroToluenes) {
  fixture::expect_names_give({
      {"trinitrotoluene", "Cc1c([N+](=O)[O-])cc([N+](=O)[O-])cc1[N+](=O)[O-]"},
      {"alpha-chlorotoluene", "ClCc1ccccc1"},
      {"p-nitrotoluene", "Cc1ccc(cc1)[N+](=O)[O-]"},
      {"2,4-dinitrotoluene", "Cc1ccc(cc1[N+](=O)[O-])[N+](=O)[O-]"},
  });
}

// An alkylene or alkylidene bridge joins unlocanted amides at their nitrogens; a
// heteroatom bridge stays on the acid's chain; a ring bridge may be either.
TEST(UsualPositionReadings, BridgedAmidesJoinAtTheirNitrogens) {
  fixture::expect_names_give({
      {"methylenebisacrylamide", "C=CC(=O)NCNC(=O)C=C"},
      {"N,N'-methylenebisacrylamide", "C=CC(=O)NCNC(=O)C=C"},
      {"ethylenebisstearamide", "CCCCCCCCCCCCCCCCCC(=O)NCCNC(=O)CCCCCCCCCCCCCCCCC"},
      {"hexamethylenebisacetamide", "CC(=O)NCCCCCCNC(C)=O"},
      {"methylenediformamide", "O=CNCNC=O"},
      {"ethylidenebisacetamide", "CC(=O)NC(C)NC(C)=O"},
      {"oxydiacetamide", "NC(=O)COCC(N)=O"},
      {"thiodiacetamide", "NC(=O)CSCC(N)=O"},
      {"2,2'-methylenediacetamide", "NC(=O)CCCC(N)=O"},
      {"1,4-phenylenediacrylic acid", "OC(=O)C=Cc1ccc(C=CC(O)=O)cc1"},
  });
  fixture::expect_names_refused({"phenylenediacetamide", "1,4-phenylenediacetamide"});
}

// An unlocanted aryl group of a ring chemists use at several positions is refused
// (it went to position 1; on biphenyl to 2); carbazolyl and indolyl keep the position long use gives
// them (N-carbazolyl, the indol-3-yl of indolylacetic acid and tryptophan).
TEST(UsualPositionReadings, UnlocantedArylGroupsOfFusedRings) {
  fixture::expect_names_give({
      {"carbazolylbenzene", "c1ccc(cc1)-n1c2ccccc2c2ccccc21"},
      {"3-carbazolylbenzene", "c1ccc(cc1)-c1ccc2[nH]c3ccccc3c2c1"},
      {"indolylacetic acid", "OC(=O)Cc1c[nH]c2ccccc12"},
      {"1-indolylacetic acid", "OC(=O)Cn1ccc2ccccc21"},
      {"indolylmethanol", "OCc1c[nH]c2ccccc12"},
      {"9-anthrylmethanol", "OCc1c2ccccc2cc2ccccc12"},
      {"anthracen-9-ylmethanol", "OCc1c2ccccc2cc2ccccc12"},
      {"9-phenanthrylamine", "Nc1cc2ccccc2c2ccccc12"},
      {"2-naphthylamine", "Nc1ccc2ccccc2c1"},
      {"8-quinolyl acetate", "CC(=O)Oc1cccc2cccnc12"},
      {"beta-naphthol", "Oc1ccc2ccccc2c1"},
      {"quinolin-8-ol", "Oc1cccc2cccnc12"},
      {"4-biphenylylacetic acid", "OC(=O)Cc1ccc(cc1)-c1ccccc1"},
      {"biphenyl-4-ol", "Oc1ccc(cc1)-c1ccccc1"},
  });
  fixture::expect_names_refused({"biphenylylacetic acid", "biphenylol", "anthrylmethanol", "anthracenylmethanol", "phenanthrylamine", "quinolylmethanol",
                  "quinolinylmethanol", "isoquinolyl chloride", "naphthylamine", "naphthyl acetate", "naphthol",
                  "naphthoic acid", "naphthalenesulfonic acid", "quinolinol"});
}

// A lone unlocanted carbon prefix on carbazole is on its nitrogen (N-vinylcarbazole);
// any other unlocanted prefix there is refused.
TEST(UsualPositionReadings, CarbonPrefixesOnCarbazoleGoToItsNitrogen) {
  fixture::expect_names_give({
      {"vinylcarbazole", "C=Cn1c2ccccc2c2ccccc21"},
      {"ethylcarbazole", "CCn1c2ccccc2c2ccccc21"},
      {"acetylcarbazole", "CC(=O)n1c2ccccc2c2ccccc21"},
      {"3-nitrocarbazole", "[O-][N+](=O)c1ccc2[nH]c3ccccc3c2c1"},
      {"carbazole", "c1ccc2c(c1)[nH]c1ccccc12"},
  });
  fixture::expect_names_refused({"nitrocarbazole", "dimethylcarbazole"});
}

// A multiplied benzene with one group, or a multiplied phenyl whose free valence has
// no locant, takes an unlocanted bridge para: the 4,4'-compounds (MDI, MDA, ODA,
// dapsone); a stated locant still holds.
TEST(UsualPositionReadings, BridgedBenzenesArePara) {
  fixture::expect_names_give({
      {"methylenediphenyl diisocyanate", "O=C=Nc1ccc(Cc2ccc(N=C=O)cc2)cc1"},
      {"2,4'-methylenediphenyl diisocyanate", "O=C=Nc1ccc(Cc2ccccc2N=C=O)cc1"},
      {"methylenedianiline", "Nc1ccc(Cc2ccc(N)cc2)cc1"},
      {"oxydianiline", "Nc1ccc(Oc2ccc(N)cc2)cc1"},
      {"sulfonyldianiline", "Nc1ccc(S(=O)(=O)c2ccc(N)cc2)cc1"},
      {"thiodiphenol", "Oc1ccc(Sc2ccc(O)cc2)cc1"},
      {"2,2'-oxydianiline", "Nc1ccccc1Oc1ccccc1N"},
      {"methylenebis(oxy)dibenzene", "C(Oc1ccccc1)Oc1ccccc1"},
  });
}

// An unlocanted bridge multiplying indole or carbazole stands where their yl does
// (3,3'-diindolylmethane, 9,9'-methylenedicarbazole; the indoles were joined at 2);
// on naphthalene or quinoline it is refused; a stated locant holds.
TEST(UsualPositionReadings, BridgedFusedRingsTakeTheirUsualPosition) {
  fixture::expect_names_give({
      {"methylenediindole", "C(c1c[nH]c2ccccc12)c1c[nH]c2ccccc12"},
      {"1,1'-methylenediindole", "C(n1ccc2ccccc21)n1ccc2ccccc21"},
      {"methylenedicarbazole", "C(n1c2ccccc2c2ccccc21)n1c2ccccc2c2ccccc21"},
      {"1,1'-methylenedinaphthalene", "C(c1cccc2ccccc12)c1cccc2ccccc12"},
  });
  fixture::expect_names_refused({"methylenedinaphthalene", "methylenediquinoline"});
}

// A straight-chain alkyl without a locant on an aniline or an amide is the N-alkyl
// compound (N-methylaniline, DMAc); it went to the ring's or the chain's first carbon.
// Branched alkyls, and stated locants, keep their places.
TEST(UsualPositionReadings, StraightAlkylsOnAnilinesAndAmidesGoToTheNitrogen) {
  fixture::expect_names_give({
      {"methylaniline", "CNc1ccccc1"},
      {"dimethylaniline", "CN(C)c1ccccc1"},
      {"diethylaniline", "CCN(CC)c1ccccc1"},
      {"methyl-4-nitroaniline", "CNc1ccc(cc1)[N+](=O)[O-]"},
      {"dimethylacetamide", "CC(=O)N(C)C"},
      {"methylacetamide", "CNC(C)=O"},
      {"butylacetamide", "CCCCNC(C)=O"},
      {"dimethylbenzamide", "CN(C)C(=O)c1ccccc1"},
      {"diethylnicotinamide", "CCN(CC)C(=O)c1cccnc1"},
      {"dimethylformamide", "CN(C)C=O"},
      {"2-methylaniline", "Cc1ccccc1N"},
      {"4-methylaniline", "Cc1ccc(N)cc1"},
      {"2-methylpropanamide", "CC(C)C(N)=O"},
      {"phenylacetamide", "NC(=O)Cc1ccccc1"},
      // The amide further down a bracket is not the prefix's parent: the ethyl stays
      // on the amino it names (it had gone onto the acetamido nitrogen).
      {"4-(ethyl(3-acetamidopropyl)amino)butan-1-ol", "CCN(CCCCO)CCCNC(C)=O"},
      {"4-(ethyl(2-acetamidophenyl)amino)butan-1-ol", "CCN(CCCCO)c1ccccc1NC(C)=O"},
      {"N-(4-((2-hydroxyethyl)(3-acetamidopropyl)amino)butyl)acetamide", "CC(=O)NCCCCN(CCO)CCCNC(C)=O"},
  });
}

// An acyl written before an alkyl joiner substitutes the joiner, as the CAS
// compound prefixes mean it; "carbamoylmethylbenzene" had read as 2-methylbenzamide.
TEST(UsualPositionReadings, AnAcylBeforeAnAlkylJoinerIsTheJoiners) {
  fixture::expect_names_give({
      {"carbamoylmethylbenzene", "NC(=O)Cc1ccccc1"},
      {"benzoylmethylbenzene", "O=C(Cc1ccccc1)c1ccccc1"},
      {"formylmethylbenzene", "O=CCc1ccccc1"},
      {"carboxymethylbenzene", "OC(=O)Cc1ccccc1"},
  });
}

}  // namespace
}  // namespace quorvane::naming
