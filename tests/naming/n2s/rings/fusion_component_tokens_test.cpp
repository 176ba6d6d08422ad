// Every fusion-prefix token of the grammar in a name: the structure the parser
// builds from the name is judged by RDKit against one written for the test, and
// no token of the fusion-component lists goes without such a name.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chem/smiles_writer.h"
#include "naming/n2s/pipeline/name_entry.h"
#include "naming/n2s/rdkit_compare.h"
#include "support/oracle.h"

namespace quorvane::naming {
namespace {

// Holds a table of fusion names with reference structures and uses it in two independent ways. The
// first test parses each name, writes the resulting graph as SMILES and hands all pairs to RDKit
// for comparison. The second reads the grammar's XML file and requires that each token in the
// fusion-ring lists is used as a prefix by some name in the table, or is on the short list of
// exceptions. Together they tie the grammar to working examples: a prefix added there without a
// name here makes the second test fail.
struct FusionName {
  // Also searched as plain text by the second test, so the spelling of the prefix matters and not
  // just the compound it leads to.
  const char* name;
  // Written by hand and compared as a structure, so its atom order need not match what the SMILES
  // writer produces.
  const char* smiles;
};

// Rows exist for the sake of the prefix, so two may share one structure: furazano and
// [1,2,5]oxadiazolo on pyrazine, or tetraceno and naphthaceno on quinoxaline. To count for a
// token, a prefix must stand directly before an opening bracket, as in "cyclobuta[b]pyrazine".
constexpr FusionName kNames[] = {
    // heteroatom locants in brackets place the heteroatoms of the component
    {"[1,2]oxazolo[4,5-b]pyridine", "c1cnc2cnoc2c1"},
    {"benzo[e][1,2,4]triazine", "c1ccc2nncnc2c1"},
    {"[1,2,4]triazolo[4,3-b]pyridazine", "c1cc2nncn2nc1"},
    {"telluropheno[2,3-b]pyrazine", "c1cnc2[te]ccc2n1"},
    {"[1,3]selenazolo[4,5-b]pyrazine", "c1cnc2nc[se]c2n1"},
    {"[1,3]tellurazolo[4,5-b]pyrazine", "c1cnc2nc[te]c2n1"},
    {"isoselenazolo[4,5-b]pyrazine", "c1cnc2cn[se]c2n1"},
    {"isotellurazolo[4,5-b]pyrazine", "c1cnc2cn[te]c2n1"},
    {"furazano[3,4-b]pyrazine", "c1cnc2nonc2n1"},
    {"[1,2,5]selenadiazolo[3,4-b]pyrazine", "c1cnc2n[se]nc2n1"},
    {"[1,2,5]telluradiazolo[3,4-b]pyrazine", "c1cnc2n[te]nc2n1"},
    {"2H-[1,3]dioxolo[4,5-b]pyridine", "C1Oc2cccnc2O1"},
    {"2H-[1,3]dithiolo[4,5-b]pyridine", "C1Sc2cccnc2S1"},
    {"2H-[1,3]oxathiolo[4,5-b]pyridine", "C1Oc2cccnc2S1"},
    {"2H-[1,3]diselenolo[4,5-b]pyridine", "C1[Se]c2cccnc2[Se]1"},
    {"2H-[1,3]oxaselenolo[4,5-b]pyridine", "C1Oc2cccnc2[Se]1"},
    {"2H-[1,3]thiaselenolo[4,5-b]pyridine", "C1Sc2cccnc2[Se]1"},
    {"2H-thiopyrano[2,3-b]pyridine", "C1=Cc2cccnc2SC1"},
    {"2H-selenopyrano[2,3-b]pyridine", "C1=Cc2cccnc2[Se]C1"},
    {"2H-telluropyrano[2,3-b]pyridine", "C1=Cc2cccnc2[Te]C1"},
    {"[1,4]dioxino[2,3-b]pyrazine", "c1cnc2OC=COc2n1"},
    {"[1,4]dithiino[2,3-b]pyrazine", "c1cnc2SC=CSc2n1"},
    {"[1,4]oxathiino[2,3-b]pyrazine", "c1cnc2OC=CSc2n1"},
    {"[1,4]diselenino[2,3-b]pyrazine", "c1cnc2[Se]C=C[Se]c2n1"},
    {"[1,4]oxaselenino[2,3-b]pyrazine", "c1cnc2OC=C[Se]c2n1"},
    {"[1,4]thiaselenino[2,3-b]pyrazine", "c1cnc2SC=C[Se]c2n1"},
    {"2H-[1,4]oxazino[2,3-b]pyrazine", "C1C=Nc2nccnc2O1"},
    {"2H-[1,4]thiazino[2,3-b]pyrazine", "C1C=Nc2nccnc2S1"},
    {"2H-[1,4]selenazino[2,3-b]pyrazine", "C1C=Nc2nccnc2[Se]1"},
    {"5H-[1,2,4]triazino[5,6-b]indole", "c1ccc2c(c1)c1nncnc1[nH]2"},
    {"[1,2,3,4]tetrazino[5,6-b]quinoxaline", "c1ccc2nc3nnnnc3nc2c1"},
    {"phosphinino[2,3-b]pyrazine", "c1cnc2pcccc2n1"},
    {"oxepino[2,3-b]pyrazine", "c1cnc2OC=CC=Cc2n1"},
    {"thiepino[2,3-b]pyrazine", "c1cnc2SC=CC=Cc2n1"},
    {"selenepino[2,3-b]pyrazine", "c1cnc2[Se]C=CC=Cc2n1"},
    {"tellurepino[2,3-b]pyrazine", "c1cnc2[Te]C=CC=Cc2n1"},
    {"[1,4]oxazepino[2,3-b]quinoxaline", "c1ccc2nc3OC=CC=Nc3nc2c1"},
    {"[1,4]thiazepino[2,3-b]quinoxaline", "c1ccc2nc3SC=CC=Nc3nc2c1"},
    {"[1,4]selenazepino[2,3-b]quinoxaline", "c1ccc2nc3[Se]C=CC=Nc3nc2c1"},
    {"cycloocta[b]pyrazine", "c1cnc2C=CC=CC=Cc2n1"},
    {"azocino[2,3-b]quinoxaline", "c1ccc2nc3N=CC=CC=Cc3nc2c1"},
    {"[1,4]dioxocino[2,3-b]pyrazine", "c1cnc2OC=CC=COc2n1"},
    {"[1,4]dithiocino[2,3-b]pyrazine", "c1cnc2SC=CC=CSc2n1"},
    {"[1,4]oxathiocino[2,3-b]pyrazine", "c1cnc2OC=CC=CSc2n1"},
    {"azeto[2,3-b]pyrazine", "c1cnc2N=Cc2n1"},
    {"[1,2]diazeto[3,4-b]pyrazine", "c1cnc2N=Nc2n1"},
    {"oxireno[2,3-b]pyrazine", "C1=CN=C2OC2=N1"},
    {"thiireno[2,3-b]pyrazine", "C1=CN=C2SC2=N1"},
    {"selenireno[2,3-b]pyrazine", "C1=CN=C2[Se]C2=N1"},
    {"isoquino[3,4-b]quinoxaline", "c1ccc2nc3ncc4ccccc4c3nc2c1"},
    {"quinoxalino[2,3-b]quinoxaline", "c1ccc2nc3nc4ccccc4nc3nc2c1"},
    {"indolizino[1,2-b]quinoxaline", "c1ccc2nc3c4ccccn4cc3nc2c1"},
    {"azuleno[1,2-b]quinoxaline", "c1ccc2nc3c4cccccc4cc3nc2c1"},
    {"pentaleno[1,2-b]quinoxaline", "c1ccc2nc3c4cccc4cc3nc2c1"},
    {"11H-indeno[1,2-b]quinoxaline", "C1c2ccccc2-c2nc3ccccc3nc21"},
    {"benzofuro[3,2-d]pyrimidine", "c1ccc2c(c1)oc1cncnc12"},
    {"[1]benzothieno[2,3-d]pyrimidine", "c1ccc2c(c1)sc1ncncc12"},
    {"biphenyleno[2,3-b]quinoxaline", "c1ccc2nc3cc4c5ccccc5c4cc3nc2c1"},
    {"dibenzofuro[2,3-b]quinoxaline", "c1ccc2nc3cc4c5ccccc5oc4cc3nc2c1"},
    {"dibenzothieno[2,3-b]quinoxaline", "c1ccc2nc3cc4c5ccccc5sc4cc3nc2c1"},
    {"phenazino[2,3-b]phenazine", "c1ccc2nc3cc4cc5nc6ccccc6nc5cc4cc3nc2c1"},
    {"thianthreno[2,3-b]quinoxaline", "c1ccc2nc3cc4sc5ccccc5sc4cc3nc2c1"},
    {"acrido[2,3-b]phenazine", "c1ccc2nc3cc4cc5cc6ccccc6nc5cc4cc3nc2c1"},
    {"phenanthridino[2,3-b]phenazine", "c1ccc2nc3cc4cc5c6ccccc6cnc5cc4cc3nc2c1"},
    {"triphenyleno[2,3-b]quinoxaline", "c1ccc2nc3cc4c5ccccc5c5ccccc5c4cc3nc2c1"},
    {"tetraceno[2,3-b]quinoxaline", "c1ccc2nc3cc4cc5cc6ccccc6cc5cc4cc3nc2c1"},
    {"naphthaceno[2,3-b]quinoxaline", "c1ccc2nc3cc4cc5cc6ccccc6cc5cc4cc3nc2c1"},
    {"2H-[1,3]ditellurolo[4,5-b]pyridine", "C1[Te]c2cccnc2[Te]1"},
    {"2H-[1,3]oxatellurolo[4,5-b]pyridine", "C1Oc2cccnc2[Te]1"},
    {"2H-[1,3]thiatellurolo[4,5-b]pyridine", "C1Sc2cccnc2[Te]1"},
    {"[1,4]ditellurino[2,3-b]pyrazine", "c1cnc2[Te]C=C[Te]c2n1"},
    {"[1,4]oxatellurino[2,3-b]pyrazine", "c1cnc2OC=C[Te]c2n1"},
    {"[1,4]thiatellurino[2,3-b]pyrazine", "c1cnc2SC=C[Te]c2n1"},
    {"arsinino[2,3-b]pyrazine", "c1cnc2[as]cccc2n1"},
    {"[1,4]tellurazepino[2,3-b]quinoxaline", "c1ccc2nc3[Te]C=CC=Nc3nc2c1"},
    {"[1,3,4]oxadiazepino[6,7-b]quinoxaline", "c1ccc2nc3OC=NN=Cc3nc2c1"},
    {"[1,3,4]thiadiazepino[6,7-b]quinoxaline", "c1ccc2nc3SC=NN=Cc3nc2c1"},
    {"[1,3,4]selenadiazepino[6,7-b]quinoxaline", "c1ccc2nc3[Se]C=NN=Cc3nc2c1"},
    {"[1,4]diazocino[2,3-b]quinoxaline", "c1ccc2nc3N=CC=CC=Nc3nc2c1"},
    {"[1,4]diselenocino[2,3-b]pyrazine", "c1cnc2[Se]C=CC=C[Se]c2n1"},
    {"[1,4]oxaselenocino[2,3-b]pyrazine", "c1cnc2OC=CC=C[Se]c2n1"},
    {"[1,4]thiaselenocino[2,3-b]pyrazine", "c1cnc2SC=CC=C[Se]c2n1"},
    {"oxonino[2,3-b]pyrazine", "c1cnc2OC=CC=CC=Cc2n1"},
    {"thionino[2,3-b]pyrazine", "c1cnc2SC=CC=CC=Cc2n1"},
    {"selenonino[2,3-b]pyrazine", "c1cnc2[Se]C=CC=CC=Cc2n1"},
    {"telluronino[2,3-b]pyrazine", "c1cnc2[Te]C=CC=CC=Cc2n1"},
    {"cyclodeca[b]pyrazine", "c1cnc2C=CC=CC=CC=Cc2n1"},
    {"[1,2]dithieto[3,4-b]pyrazine", "c1cnc2SSc2n1"},
    {"[1,2]dioxeto[3,4-b]pyrazine", "c1cnc2OOc2n1"},
    {"[1,2]oxathieto[3,4-b]pyrazine", "c1cnc2SOc2n1"},
    {"tellurireno[2,3-b]pyrazine", "C1=CN=C2[Te]C2=N1"},
    {"[1]benzoselenopheno[2,3-d]pyrimidine", "c1ccc2c(c1)[se]c1ncncc12"},
    {"[1]benzotelluropheno[2,3-d]pyrimidine", "c1ccc2c(c1)[te]c1ncncc12"},
    {"dibenzoselenopheno[2,3-b]quinoxaline", "c1ccc2nc3cc4c5ccccc5[se]c4cc3nc2c1"},
    {"dibenzotelluropheno[2,3-b]quinoxaline", "c1ccc2nc3cc4c5ccccc5[te]c4cc3nc2c1"},
    {"selenanthreno[2,3-b]quinoxaline", "c1ccc2nc3cc4[se]c5ccccc5[se]c4cc3nc2c1"},
    {"telluranthreno[2,3-b]quinoxaline", "c1ccc2nc3cc4[te]c5ccccc5[te]c4cc3nc2c1"},
    {"phenoxathiino[2,3-b]quinoxaline", "c1ccc2nc3cc4oc5ccccc5sc4cc3nc2c1"},
    {"phenoxaselenino[2,3-b]quinoxaline", "c1ccc2nc3cc4oc5ccccc5[se]c4cc3nc2c1"},
    {"phenoxatellurino[2,3-b]quinoxaline", "c1ccc2nc3cc4oc5ccccc5[te]c4cc3nc2c1"},
    {"pentaceno[2,3-b]quinoxaline", "c1ccc2nc3cc4cc5cc6cc7ccccc7cc6cc5cc4cc3nc2c1"},
    {"hexaceno[2,3-b]quinoxaline", "c1ccc2nc3cc4cc5cc6cc7cc8ccccc8cc7cc6cc5cc4cc3nc2c1"},
    {"benzo[g]quinoxaline", "c1ccc2cc3nccnc3cc2c1"},
    {"naphtho[2,3-b]thiophene", "c1ccc2cc3sccc3cc2c1"},
    {"anthra[2,3-b]thiophene", "c1ccc2cc3cc4sccc4cc3cc2c1"},
    {"phenanthro[9,10-b]pyrazine", "c1ccc2c(c1)c1nccnc1c1ccccc21"},
    {"acenaphtho[1,2-b]quinoxaline", "c1ccc2nc3c(nc2c1)-c1cccc2cccc-3c12"},
    {"furo[2,3-b]pyridine", "c1cnc2occc2c1"},
    {"thieno[3,2-b]pyridine", "c1cnc2ccsc2c1"},
    {"selenopheno[2,3-b]pyrazine", "c1cnc2[se]ccc2n1"},
    {"1H-pyrrolo[2,3-c]pyridine", "c1cc2cc[nH]c2cn1"},
    {"imidazo[1,5-a]pyridine", "c1ccn2cncc2c1"},
    {"1H-pyrazolo[3,4-b]pyridine", "c1cnc2[nH]ncc2c1"},
    {"oxazolo[4,5-b]pyridine", "c1cnc2ncoc2c1"},
    {"thiazolo[4,5-c]pyridine", "c1cc2scnc2cn1"},
    {"pyrido[2,3-d]pyrimidine", "c1cnc2ncncc2c1"},
    {"pyrimido[4,5-d]pyrimidine", "c1ncc2cncnc2n1"},
    {"pyrazino[2,3-b]pyrazine", "c1cnc2nccnc2n1"},
    {"pyridazino[4,5-b]quinoxaline", "c1ccc2nc3cnncc3nc2c1"},
    {"2H-pyrano[2,3-b]pyridine", "C1=Cc2cccnc2OC1"},
    {"quino[2,3-b]quinoxaline", "c1ccc2nc3nc4ccccc4cc3nc2c1"},
    {"6H-indolo[2,3-b]quinoxaline", "c1ccc2c(c1)[nH]c1nc3ccccc3nc12"},
    {"isoxazolo[4,5-b]pyrazine", "c1cnc2cnoc2n1"},
    {"isothiazolo[4,5-b]pyrazine", "c1cnc2cnsc2n1"},
    {"[1,2,4]triazolo[1,5-a]pyridine", "c1ccn2ncnc2c1"},
    {"tetrazolo[1,5-a]pyridine", "c1ccn2nnnc2c1"},
    {"[1,2,5]oxadiazolo[3,4-b]pyrazine", "c1cnc2nonc2n1"},
    {"[1,2,5]thiadiazolo[3,4-b]pyrazine", "c1cnc2nsnc2n1"},
    {"cyclobuta[b]pyrazine", "c1cnc2C=Cc2n1"},
    {"2H-[1,3]selenatellurolo[4,5-b]pyridine", "C1[Se]c2cccnc2[Te]1"},
    {"[1,4]selenatellurino[2,3-b]pyrazine", "c1cnc2[Se]C=C[Te]c2n1"},
    {"[1,4]ditellurocino[2,3-b]pyrazine", "c1cnc2[Te]C=CC=C[Te]c2n1"},
    {"[1,4]oxatellurocino[2,3-b]pyrazine", "c1cnc2OC=CC=C[Te]c2n1"},
    {"[1,4]thiatellurocino[2,3-b]pyrazine", "c1cnc2SC=CC=C[Te]c2n1"},
    {"[1,2]diseleneto[3,4-b]pyrazine", "c1cnc2[Se][Se]c2n1"},
};

// Components of the lists that names elsewhere exercise (odd-membered
// carbocycles and azepine need indicated hydrogen of the whole system).
const std::set<std::string> kElsewhere = {"cyclohepta", "cyclopenta", "cyclopropa", "azepino"};

TEST(FusionComponentTokens, EveryPrefixBuildsItsRing) {
  QV_NEED_ORACLE(::quorvane::test::have_python_module("rdkit"), "RDKit");
  // Pairs are collected first and judged in one call at the end, not name by name.
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const FusionName& n : kNames) {
    // The try is inside the loop, so a name that cannot be parsed is reported with its reason and
    // the remaining names are still checked.
    try {
      // The pair is added only after both parsing and writing have succeeded; a name that throws
      // leaves no half-filled entry for the comparison.
      pairs.emplace_back(write_smiles(parse_name(n.name).graph), n.smiles);
    } catch (const std::exception& e) {
      ADD_FAILURE() << n.name << ": " << e.what();
    }
  }
  // RDKit decides whether the structures are equal. Comparing the strings would fail for the same
  // molecule written from another atom or with other bond notation.
  fixture::expect_rdkit_equal(pairs);
}

TEST(FusionComponentTokens, EveryTokenOfTheFusionListsHasAName) {
  // The path is joined at compile time from the source directory macro, so the test reads the
  // grammar in the source tree whatever the working directory is.
  std::ifstream in(QV_SOURCE_DIR "/data/naming/grammar/fusionComponents.xml");
  std::stringstream text;
  text << in.rdbuf();
  const std::string xml = text.str();
  // Opening a missing file does not throw, it just leaves the text empty. Without this stop the
  // loops below would find no tokens and check no prefix at all.
  ASSERT_FALSE(xml.empty());
  std::string names;
  // Each name gets a space on both sides, so that a prefix at the very start of a name also has a
  // character in front of it for the search pattern to match.
  for (const FusionName& n : kNames) names += std::string(" ") + n.name + " ";
  // The body is matched with [\s\S] because a dot does not match line breaks here, and lazily, so
  // that a match ends at the first closing tag and does not run on into the next list.
  const std::regex list(R"re(<tokenList [^>]*subType="fusionRing"[^>]*>([\s\S]*?)</tokenList>)re");
  // The space after "token" keeps the pattern from matching a tokenList tag. The group takes the
  // text up to the next tag.
  const std::regex token(R"re(<token [^>]*>([^<]*)</token>)re");
  int tokens = 0;
  for (auto l = std::sregex_iterator(xml.begin(), xml.end(), list); l != std::sregex_iterator(); ++l) {
    // A named copy is needed: the inner iterators point into this string for the whole loop and
    // would dangle if it were a temporary.
    const std::string body = (*l)[1];
    for (auto t = std::sregex_iterator(body.begin(), body.end(), token); t != std::sregex_iterator(); ++t) {
      ++tokens;
      const std::string spellings = (*t)[1];
      // One spelling in use is enough for the token, since the alternatives in its text, separated
      // by '|', stand for the same component.
      bool used = false;
      std::stringstream split(spellings);
      // Each spelling must follow a space, a closing bracket or a hyphen and be followed by an
      // opening bracket. "furo" is thus found in " furo[2,3-b]pyridine" but not inside
      // "benzofuro[3,2-d]pyrimidine", where a letter comes before it. Spellings in kElsewhere pass
      // without a name. A token with empty text yields no spelling, so it stays unused and is
      // reported.
      for (std::string s; std::getline(split, s, '|');)
        used = used || kElsewhere.count(s) || std::regex_search(names, std::regex("[ \\]-]" + s + "\\["));
      EXPECT_TRUE(used) << "no name uses the fusion prefix " << spellings;
    }
  }
  // The exact count guards the loop itself: if the patterns stopped matching the file, no token
  // would be checked and nothing above would fail. Adding or removing a fusion prefix in the
  // grammar means changing this number too.
  EXPECT_EQ(tokens, 135);
  int all = 0;
  // Counts token tags in the whole file without the patterns above. "<token" is six characters
  // long, so at + 6 is the character after it: a space or '>' marks a token, while the 'L' of
  // "<tokenList" adds nothing.
  for (size_t at = xml.find("<token"); at != std::string::npos; at = xml.find("<token", at + 1))
    all += xml[at + 6] == ' ' || xml[at + 6] == '>';
  // The total exceeds the 135 above by 12, the tokens the fusion-ring loop does not count. A token
  // added outside those lists therefore shows up here even though no name is demanded for it.
  EXPECT_EQ(all, 147) << "fusion prefixes, fused hydrocarbon classes and ring bridges";
}

}  // namespace
}  // namespace quorvane::naming
