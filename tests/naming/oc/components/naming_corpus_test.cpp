// The namer against lists of structures: the development list of names with their
// structures (every name we give must be the list's or a listed alternative), and
// 3,000 NCI structures, every name read back through the name parser (a name that
// reads back to another structure is a fault; wrong must stay zero).
//
// Each test compares its results, row by row, with a committed table in
// tests/data/naming/ (names_dev_oc.tsv, nci_oc.tsv): the name given or
// "declined: <reason class>", and how the name reads back ("same", "not readable",
// "wrong"). Any changed row fails, naming the row. After a change that improves
// names, run with QV_REWRITE_CORPUS_TABLES=1 to rewrite the tables, and review the
// diff: a row may only get better.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "naming/oc/adapter/read_back.h"
#include "naming/oc/base/name_parser.h"
#include "naming/oc/components/component_driver.h"
#include "naming/oc/named_read_back.h"
#include "support/corpus_table.h"
#include "support/oracle.h"
#include "support/sanitized_build.h"

namespace quorvane::naming::oc {
namespace {

std::string name_or_empty(const MoleculeGraph& g, std::string* reason = nullptr) {
  try {
    std::vector<NamedComponent> records;
    return name_structure(g, records);
  } catch (const std::exception& e) {
    if (reason) *reason = e.what();
    return "";
  }
}

// How a name reads back through the name parser: "same", "not readable" or
// "wrong" (another structure).
std::string read_back(const std::string& name, const MoleculeGraph& g) {
  MoleculeGraph back;
  try {
    back = name_to_graph(name);
  } catch (const std::exception&) {
    return "not readable";
  }
  return write_smiles(back) == write_smiles(g) ? "same" : "wrong";
}

std::string table_path(const char* file) { return std::string(QV_SOURCE_DIR) + "/tests/data/naming/" + file; }

// Case, blanks and the kind of enclosing mark do not count.
std::string normalised(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == ' ') continue;
    if (c == '[' || c == '{') c = '(';
    if (c == ']' || c == '}') c = ')';
    out.push_back(char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  }
  return out;
}

TEST(NamingCorpus, DevelopmentListNamesOrTheirListedAlternatives) {
  // Our names that differ from the list's: equally valid systematic names of the
  // same structures (the retained and functional-class names come later).
  const std::map<std::string, std::string> alternatives = {
      {"toluene", "methylbenzene"},
      {"tert-butylbenzene", "(tert-butyl)benzene"},
      {"trifluoroacetic acid", "2,2,2-trifluoroacetic acid"},
      {"hydroxyacetic acid", "2-hydroxyacetic acid"},
      {"4,4'-methylenedianiline", "4-((4-aminophenyl)methyl)aniline"},
      {"4,4'-(propane-2,2-diyl)diphenol", "4-(2-(4-hydroxyphenyl)propan-2-yl)phenol"},
      {"1,1',1''-methanetriyltribenzene", "(diphenylmethyl)benzene"},
      {"ethyl methyl ketone", "butan-2-one"},
      {"tert-butyl alcohol", "2-methylpropan-2-ol"},
      {"methyl iodide", "iodomethane"},
      // Substituted mononuclear parent hydrides: nitrogen centres are azanes, and a
      // prefix that occurs once among several distinct ones is bracketed.
      {"N-methylmethanamine", "dimethylazane"},
      {"chlorotrimethylsilane", "(chloro)trimethylsilane"},
      {"ethynyl(trimethyl)silane", "(ethynyl)trimethylsilane"},
      // Silicon and boron centres named as prefixes on a carbon parent.
      {"hexamethyldisiloxane", "(((trimethylsilyl)oxy)dimethylsilyl)methane"},
      // The retained "aniline" is not used for its cation yet.
      {"anilinium chloride", "benzenaminium chloride"},
      // A retained cation name carries the charge of its nitrogen.
      {"piperidin-1-ium", "piperidinium"},
      {"1,1-dimethylpiperidin-1-ium iodide", "1,1-dimethylpiperidinium iodide"},
      // Homonuclear chain parents cite every prefix locant.
      {"phenylhydrazine", "1-phenylhydrazine"},
      {"(2H4)methane", "(1,1,1,1-2H4)methane"},
      {"D-fructose", "(3S,4R,5R)-1,3,4,5,6-pentahydroxyhexan-2-one"},
      {"D-ribose", "(2R,3R,4R)-2,3,4,5-tetrahydroxypentanal"},
      {"L-arabinose", "(2R,3S,4S)-2,3,4,5-tetrahydroxypentanal"},
      {"D-mannitol", "(2R,3R,4R,5R)-hexane-1,2,3,4,5,6-hexaol"},
      {"D-gluconic acid", "(2R,3S,4R,5R)-2,3,4,5,6-pentahydroxyhexanoic acid"},
      {"glycine", "2-aminoacetic acid"},
      {"D-alanine", "(2R)-2-aminopropanoic acid"},
      {"L-serine", "(2S)-2-amino-3-hydroxypropanoic acid"},
      {"L-valine", "(2S)-2-amino-3-methylbutanoic acid"},
      {"L-proline", "(2S)-pyrrolidine-2-carboxylic acid"},
      {"L-phenylalanine", "(2S)-2-amino-3-phenylpropanoic acid"},
      {"L-lysine", "(2S)-2,6-diaminohexanoic acid"},
      {"L-glutamic acid", "(2S)-2-aminopentanedioic acid"},
      {"beta-alanine", "3-aminopropanoic acid"},
      {"glycylglycine", "2-(2-aminoacetamido)acetic acid"},
      {"N-acetyl-L-cysteine", "(2R)-2-acetamido-3-sulfanylpropanoic acid"},
      {"Ethanol, 2-amino-", "2-aminoethan-1-ol"},
      {"Pyridine, 3-methyl-", "3-methylpyridine"},
      {"benzeneethanamine", "2-phenylethan-1-amine"},
      {"glycerol", "propane-1,2,3-triol"},
      {"[1-(aminomethyl)cyclohexyl]acetic acid", "2-(1-(aminomethyl)cyclohexyl)acetic acid"},
      // Locants the omission search finds implied and the spellings of the
      // post-processing.
      {"2-methylprop-1-ene", "2-methylpropene"},
      {"propa-1,2-diene", "propadiene"},
      {"formaldehyde", "methanal"},
      {"acetaldehyde", "ethanal"},
      {"butanedioic acid", "succinic acid"},
      {"N,N-dimethylformamide", "N,N-dimethylmethanamide"},
      {"1,3-thiazolidine", "thiazolidine"},
      {"Phenol, 4-nitro-", "4-nitrophenol"},
      {"anilinium chloride", "benzenaminium chloride"},
      {"2-(2-methyl-5-nitro-1H-imidazol-1-yl)ethan-1-ol", "2-(2-methyl-5-nitro-1H-imidazol-1-yl)ethanol"},
      {"beta-D-glucopyranose", "(2R,3R,4S,5S,6R)-6-(hydroxymethyl)oxane-2,3,4,5-tetraol"},
      {"alpha-D-mannopyranose", "(2S,3S,4S,5S,6R)-6-(hydroxymethyl)oxane-2,3,4,5-tetraol"},
      {"L-tryptophan", "(2S)-2-amino-3-(1H-indol-3-yl)propanoic acid"},
      // Systematic names of what the retained, functional-class and carbonic
      // names stand for, and ring ketones with the hydrogen the suffix implies.
      {"trifluoromethanesulfonic acid", "1,1,1-trifluoromethanesulfonic acid"},
      {"N,N'-dimethylurea", "1,3-dimethylurea"},
      {"N-phenylhydroxylamine", "N-hydroxyaniline"},
      {"phenylhydrazine", "hydrazinylbenzene"},
      {"methyl 2-hydroxybenzoate", "methyl 2-hydroxybenzene-1-carboxylate"},
      {"chloroacetyl chloride", "2-chloroacetyl chloride"},
      {"benzaldehyde phenylhydrazone", "N-phenylbenzaldehyde hydrazone"},
      {"ethanethioic O-acid", "1-thioxoethan-1-ol"},
      {"uridine", "1-((2R,3R,4S,5R)-3,4-dihydroxy-5-(hydroxymethyl)oxolan-2-yl)pyrimidine-2,4(1H,3H)-dione"},
      {"cytidine", "4-amino-1-((2R,3R,4S,5R)-3,4-dihydroxy-5-(hydroxymethyl)oxolan-2-yl)pyrimidin-2(1H)-one"},
      {"thymidine", "1-((2R,4S,5R)-4-hydroxy-5-(hydroxymethyl)oxolan-2-yl)-5-methylpyrimidine-2,4(1H,3H)-dione"},
      {"2'-deoxyadenosine", "(2R,3S,5R)-5-(6-amino-9H-purin-9-yl)-2-(hydroxymethyl)oxolan-3-ol"},
      {"L-glutamine", "(2S)-2-amino-4-carbamoylbutanoic acid"},
      {"2-Propenoic acid, 2-methyl-, methyl ester", "methyl 2-methylprop-2-enoate"},
      {"ethyl 4-aminobenzoate", "ethyl 4-aminobenzene-1-carboxylate"},
      {"4-amino-N-(5-methyl-1,2-oxazol-3-yl)benzene-1-sulfonamide",
       "4-amino-N-(5-methylisoxazol-3-yl)benzenesulfonamide"},
      // A saturated fused skeleton without a fusion name of ours takes its von
      // Baeyer name.
      // Substituents on oxygen and nitrogen named as prefixes, where the list has a
      // functional-class or retained name.
      {"dimethyl carbonate", "methyl methoxymethanoate"},
      {"ethane-1,2-diyl diacetate", "2-(acetyloxy)ethyl acetate"},
      {"propane-1,2,3-triyl triacetate", "2,3-bis(acetyloxy)propyl acetate"},
      {"diethyl ether", "ethoxyethane"},
      {"acetone semicarbazone", "propan-2-one semicarbazone"},
      {"O-methyl ethanethioate", "1-methoxy-1-thioxoethane"},
      {"1,1'-sulfanediyldibenzene", "(phenylsulfanyl)benzene"},
      {"carbonothioyl dichloride", "dichloro(thioxo)methane"},
      {"L-methionine", "(2S)-2-amino-4-(methylsulfanyl)butanoic acid"},
      {"(methanesulfinyl)benzene", "(methylsulfinyl)benzene"},
      {"(methanesulfonyl)methane", "(methylsulfonyl)methane"},
      {"dimethyl sulfate", "(methoxysulfonyloxy)methane"},
      {"ethyl nitrite", "1-(nitrosooxy)ethane"},
      {"methyl hydrogen sulfate", "(hydroxysulfonyloxy)methane"},
      {"methyl L-alpha-aspartyl-L-phenylalaninate",
       "(3S)-3-amino-3-(((2S)-1-methoxy-1-oxo-3-phenylpropan-2-yl)carbamoyl)propanoic acid"},
      {"2-(diethylamino)ethyl 4-aminobenzoate", "2-(diethylamino)ethyl 4-aminobenzene-1-carboxylate"},
      {"2-(diphenylmethoxy)-N,N-dimethylethan-1-amine", "2-((diphenylmethyl)oxy)-N,N-dimethylethan-1-amine"},
      {"4-[2-(tert-butylamino)-1-hydroxyethyl]-2-(hydroxymethyl)phenol",
       "4-(2-((tert-butyl)amino)-1-hydroxyethyl)-2-(hydroxymethyl)phenol"},
      {"androst-4-ene-3,17-dione",
       "(1S,2R,10R,11S,15S)-2,15-dimethyltetracyclo[8.7.0.0^{2,7}.0^{11,15}]heptadec-6-ene-5,14-dione"},
  };
  std::ifstream list(std::string(QV_SOURCE_DIR) + "/data/naming/names-dev.tsv");
  ASSERT_TRUE(list) << "data/naming/names-dev.tsv";
  std::string line;
  std::getline(list, line);
  std::map<std::string, std::array<int, 3>> by_class;  // equal, alternative, declined
  ::quorvane::test::CorpusTable table(table_path("names_dev_oc.tsv"), "listed name\tour name\tread back");
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    std::string cls, name, smiles;
    std::getline(fields, cls, '\t');
    std::getline(fields, name, '\t');
    std::getline(fields, smiles, '\t');
    const MoleculeGraph g = parse_smiles(smiles);
    std::string reason;
    const std::string ours = name_or_empty(g, &reason);
    std::array<int, 3>& counts = by_class[cls];
    if (std::getenv("QV_CORPUS_TRACE") && normalised(ours) != normalised(name))
      std::printf("dev %s | %s | %s | %s\n", cls.c_str(), name.c_str(), ours.c_str(), smiles.c_str());
    if (ours.empty()) {
      ++counts[2];
      table.add(name, {::quorvane::test::reason_class("declined", reason), "-"});
      continue;
    }
    std::string back = read_back(ours, g);
    // The list's own name read back to another drawing of the same substance (the
    // charge-separated perchloric acid as the expanded-valence one) is no fault.
    if (back == "wrong" && normalised(ours) == normalised(name)) back = "other drawing (listed name)";
    EXPECT_NE(back, "wrong") << cls << ": '" << name << "' named '" << ours << "' reads back as another structure";
    table.add(name, {ours, back});
    if (normalised(ours) == normalised(name)) {
      ++counts[0];
    } else {
      ++counts[1];
      const auto it = alternatives.find(name);
      EXPECT_TRUE(it != alternatives.end() && it->second == ours) << cls << ": '" << name << "' named '" << ours << "'";
    }
  }
  int equal = 0, alternative = 0, declined = 0;
  std::ostringstream report;
  for (const auto& [cls, c] : by_class) {
    equal += c[0];
    alternative += c[1];
    declined += c[2];
    report << cls << " " << c[0] << "/" << c[1] << "/" << c[2] << "; ";
  }
  std::printf("names-dev: %d as listed, %d alternatives, %d declined (by class, as listed/alternative/declined: %s)\n",
              equal, alternative, declined, report.str().c_str());
  table.check();
}

TEST(NamingCorpus, NciStructuresNamedDeclinedAndNeverReadBackWrong) {
  const std::string path = "/usr/share/RDKit/Data/NCI/first_5K.smi";
  QV_NEED_ORACLE(std::filesystem::exists(path), "RDKit's NCI sample (rdkit-data)");
  std::ifstream in(path);
  std::string line;
  int total = 0, named = 0, declined = 0, read_same = 0, unread = 0, wrong = 0;
  std::map<std::string, int> reasons;
  // The sanitizer build takes the first 1,000: all 3,000 take it over two minutes.
  const int wanted = ::quorvane::test::scaled(3000, 3);
  ::quorvane::test::CorpusTable table(table_path("nci_oc.tsv"), "NCI id\tSMILES\tour name\tread back");
  while (total < wanted && std::getline(in, line)) {
    const std::string smiles = line.substr(0, line.find_first_of(" \t"));
    MoleculeGraph g;
    try {
      g = parse_smiles(smiles);
    } catch (const std::exception&) {
      continue;
    }
    ++total;
    std::string id = line.substr(std::min(line.size(), smiles.size() + 1));
    while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
    std::string reason;
    const std::string name = name_or_empty(g, &reason);
    if (name.empty()) {
      ++declined;
      ++reasons[reason.substr(0, reason.find(':', 30))];
      table.add(id, {smiles, ::quorvane::test::reason_class("declined", reason), "-"});
      continue;
    }
    ++named;
    if (std::getenv("QV_CORPUS_ALL")) std::printf("name %s | %s\n", smiles.c_str(), name.c_str());
    MoleculeGraph back;
    try {
      back = name_to_graph(name);
    } catch (const std::exception& e) {
      if (std::getenv("QV_CORPUS_TRACE")) std::printf("unread %s | %s | %s\n", smiles.c_str(), name.c_str(), e.what());
      ++unread;
      table.add(id, {smiles, name, "not readable"});
      continue;
    }
    if (write_smiles(back) == write_smiles(g)) {
      ++read_same;
      table.add(id, {smiles, name, "same"});
    } else {
      ++wrong;
      table.add(id, {smiles, name, "wrong"});
      ADD_FAILURE() << smiles << " named '" << name << "' reads back as " << write_smiles(back);
    }
  }
  std::printf("NCI: %d structures, %d named (%d read back the same, %d not readable yet, %d wrong), %d declined\n", total,
              named, read_same, unread, wrong, declined);
  EXPECT_EQ(total, wanted);
  EXPECT_EQ(wrong, 0);
  table.check(wanted == 3000);
}

// Families of structures a chemist names every day (salts of chiral amines,
// reagents, labelled compounds, azoles, ring cations, ...), with the declines whose
// reason is the cause: every name reads back to the drawing, and RDKit finds the
// structure read back to be the drawn one.
TEST(NamingCorpus, EverydayFamiliesNamedAndReadBack) {
  std::ifstream list(table_path("everyday_families.tsv"));
  ASSERT_TRUE(list) << "tests/data/naming/everyday_families.tsv";
  std::string line;
  std::getline(list, line);
  ::quorvane::test::CorpusTable table(table_path("everyday_families_oc.tsv"), "SMILES\tfamily\tour name\tread back");
  std::vector<std::pair<std::string, std::string>> pairs;
  while (std::getline(list, line)) {
    if (line.empty()) continue;
    const std::string family = line.substr(0, line.find('\t'));
    const std::string smiles = line.substr(family.size() + 1);
    const MoleculeGraph g = parse_smiles(smiles);
    std::string reason;
    const std::string name = name_or_empty(g, &reason);
    if (name.empty()) {
      table.add(smiles, {family, ::quorvane::test::reason_class("declined", reason), "-"});
      continue;
    }
    const std::string back = read_back(name, g);
    EXPECT_EQ(back, "same") << smiles << " named '" << name << "'";
    table.add(smiles, {family, name, back});
    if (back == "same") pairs.emplace_back(smiles, write_smiles(name_to_graph(name)));
  }
  table.check();
  QV_NEED_ORACLE(::quorvane::test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::vector<std::string> verdicts = test::rdkit_verdicts(pairs);
  ASSERT_EQ(verdicts.size(), pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) EXPECT_EQ(verdicts[i], "same") << pairs[i].first;
}

}  // namespace
}  // namespace quorvane::naming::oc
