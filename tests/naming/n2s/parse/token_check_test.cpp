// Every token of a grammar token list read inside a name: the table of each list
// (tests/data/naming/tokens/LIST.tsv: token spelling, name, reference SMILES)
// gives, for each token of the list, at least one name that uses one of its
// spellings, with a SMILES written for that name. Each name must read, and RDKit
// must find its structure equal to the reference; a token that no row uses fails.
// A row whose SMILES is "!" names what the parser cannot build yet: that name
// must be refused (never read to some structure). A SMILES written "~..." is a
// structure whose valences RDKit does not accept (a ring halogen of replacement
// nomenclature): RDKit then compares the two graphs as written, unsanitised.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "chem/smiles_writer.h"
#include "naming/n2s/parse/grammar_tables.h"
#include "naming/n2s/pipeline/name_entry.h"
#include "support/oracle.h"

namespace quorvane::naming {
namespace {

struct TokenRow {
  int line = 0;
  std::string token, name, smiles;
};

std::vector<TokenRow> token_rows(const std::string& list) {
  std::ifstream in(std::string(QV_SOURCE_DIR "/tests/data/naming/tokens/") + list + ".tsv");
  std::vector<TokenRow> rows;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    if (text.empty() || text[0] == '#' || line == 1) continue;  // the header, comments
    std::istringstream fields(text);
    TokenRow r;
    r.line = line;
    std::getline(fields, r.token, '\t');
    std::getline(fields, r.name, '\t');
    std::getline(fields, r.smiles, '\t');
    rows.push_back(r);
  }
  return rows;
}

// Spellings of every token of the resource, by token node: a resource's nodes are
// its root and the root's descendants.
std::map<uint32_t, std::vector<std::string>> spellings_of(const std::string& file) {
  std::map<uint32_t, std::vector<std::string>> tokens;
  const int32_t root = baked_resource_root(file);
  if (root < 0) return tokens;
  const std::vector<int32_t> nodes = baked_node_descendants(root);
  if (nodes.empty()) return tokens;
  for (const LiteralToken& t : literal_tokens()) {
    if (int32_t(t.token_node) >= nodes.front() && int32_t(t.token_node) < root) tokens[t.token_node].push_back(t.text);
  }
  return tokens;
}

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// "same" per pair when RDKit gives both SMILES one canonical form; a reference
// written "~..." is compared unsanitised (valences RDKit does not accept).
std::vector<std::string> rdkit_verdicts(const std::vector<std::pair<std::string, std::string>>& pairs) {
  const std::string script =
      "import sys\n"
      "from rdkit import Chem, RDLogger\n"
      "RDLogger.DisableLog('rdApp.*')\n"
      "a = sys.argv[1:]\n"
      "for i in range(0, len(a), 2):\n"
      "    ours, ref = a[i], a[i + 1]\n"
      "    raw = ref.startswith('~')\n"
      "    x = Chem.MolFromSmiles(ours, sanitize=not raw)\n"
      "    y = Chem.MolFromSmiles(ref[1:] if raw else ref, sanitize=not raw)\n"
      "    ok = x is not None and y is not None and Chem.MolToSmiles(x) == Chem.MolToSmiles(y)\n"
      "    print('same' if ok else 'differs')\n";
  std::string args;
  for (const auto& [ours, theirs] : pairs) args += " '" + ours + "' '" + theirs + "'";
  const auto r = test::run_python(script, args);
  std::vector<std::string> lines;
  std::istringstream out(r.output);
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  return lines;
}

class TokenCheck : public ::testing::TestWithParam<const char*> {};

TEST_P(TokenCheck, EveryTokenReadsInANameAsRdkitReadsItsReference) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::string list = GetParam();
  const std::vector<TokenRow> rows = token_rows(list);
  ASSERT_FALSE(rows.empty()) << "no table for " << list;
  const auto tokens = spellings_of(list + ".xml");
  ASSERT_FALSE(tokens.empty()) << list;
  std::set<std::string> spellings, used;
  for (const auto& [node, texts] : tokens) spellings.insert(texts.begin(), texts.end());

  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<const TokenRow*> judged;
  for (const TokenRow& r : rows) {
    SCOPED_TRACE(list + ".tsv line " + std::to_string(r.line) + ": " + r.name);
    EXPECT_TRUE(spellings.count(r.token)) << "'" << r.token << "' is no spelling of " << list;
    EXPECT_NE(lower(r.name).find(r.token), std::string::npos) << "the name does not use '" << r.token << "'";
    used.insert(r.token);
    try {
      const std::string built = write_smiles(parse_name(r.name).graph);
      if (r.smiles == "!") {
        ADD_FAILURE() << "reads as " << built << ": give the row its SMILES";
        continue;
      }
      pairs.emplace_back(built, r.smiles);
      judged.push_back(&r);
    } catch (const std::exception& e) {
      if (r.smiles != "!") ADD_FAILURE() << "refused: " << e.what();
    }
  }
  for (const auto& [node, texts] : tokens) {
    bool covered = false;
    for (const std::string& t : texts) covered = covered || used.count(t);
    EXPECT_TRUE(covered) << "no name checks the token '" << texts.front() << "' of " << list;
  }
  // RDKit judges the structures a few hundred at a time (the command line stays short).
  for (size_t begin = 0; begin < pairs.size(); begin += 200) {
    const size_t end = std::min(pairs.size(), begin + 200);
    const std::vector<std::pair<std::string, std::string>> chunk(pairs.begin() + long(begin), pairs.begin() + long(end));
    const std::vector<std::string> verdicts = rdkit_verdicts(chunk);
    ASSERT_EQ(verdicts.size(), chunk.size());
    for (size_t i = 0; i < chunk.size(); ++i)
      EXPECT_EQ(verdicts[i], "same") << list << ".tsv line " << judged[begin + i]->line << ": " << judged[begin + i]->name
                                     << " reads as " << chunk[i].first << ", expected " << chunk[i].second;
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, TokenCheck, ::testing::Values("simpleGroups", "carboxylicAcids", "simpleSubstituents", "groupStemsAllowingInlineSuffixes",
                                           "groupStemsAllowingAllSuffixes", "suffixes", "arylGroups",
                                           "simpleCyclicGroups", "aminoAcids",
                                           "carbohydrates", "carbohydrateSuffixes", "elementaryAtoms",
                                           "heteroAtoms", "hwHeteroAtoms", "hwSuffixes",
                                           "nonCarboxylicAcids", "multiRadicalSubstituents",
                                           "arylSubstituents", "substituents", "functionalTerms",
                                           "infixes", "alkanes", "atomHydrides", "cyclicUnsaturableHydrocarbon",
                                           "inlineSuffixes", "inlineChargeSuffixes", "suffixPrefix",
                                           "chargeAndOxidationNumberSpecifiers", "unsaturators", "phanes", "miscTokens"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace quorvane::naming
