// The whole parser over the development list: every name is read to a structure or
// refused, and RDKit judges each structure against the list's SMILES. A refused name
// is acceptable; a wrong structure never is. The shares per class are printed.
//
// Each list's results ("right" or "refused: <reason>") are compared row by row with
// a committed table in tests/data/naming/ (names_dev_n2s.tsv,
// names_dev_extra_n2s.tsv, names_audit_n2s.tsv, names_steroids_n2s.tsv): a right
// name that becomes a refusal, or any other change, fails with its row. After a
// change that improves reading, run with QV_REWRITE_CORPUS_TABLES=1 to rewrite the
// tables and review the diff.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chem/smiles_writer.h"
#include "naming/n2s/pipeline/name_entry.h"
#include "naming/n2s/rdkit_compare.h"
#include "support/corpus_table.h"
#include "support/oracle.h"

namespace quorvane::naming {
namespace {

struct Row {
  std::string cls, name, smiles;
};

std::vector<Row> rows_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<Row> rows;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;  // a comment heading a block of rows
    std::istringstream fields(line);
    Row r;
    if (std::getline(fields, r.cls, '\t') && std::getline(fields, r.name, '\t') && std::getline(fields, r.smiles, '\t') &&
        !r.name.empty())
      rows.push_back(r);
  }
  return rows;
}

struct Tally {
  int right = 0, refused = 0, wrong = 0;
};

// Reads every row, prints the shares per class and the commonest refusals, fails
// for every wrong structure and compares the results with the table `table_file`.
void judge_list(const std::vector<Row>& rows, const char* table_file) {
  std::vector<std::string> built(rows.size());
  std::vector<std::string> refusal(rows.size());
  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<size_t> judged;
  for (size_t i = 0; i < rows.size(); ++i) {
    try {
      built[i] = write_smiles(parse_name(rows[i].name).graph);
      pairs.emplace_back(built[i], rows[i].smiles);
      judged.push_back(i);
    } catch (const std::exception& e) {
      refusal[i] = e.what();
    }
  }
  const std::vector<std::string> verdicts = pairs.empty() ? std::vector<std::string>{} : fixture::rdkit_compare(pairs);
  if (verdicts.size() != pairs.size()) {
    ADD_FAILURE() << "RDKit gave " << verdicts.size() << " verdicts for " << pairs.size() << " structures";
    return;
  }
  std::map<std::string, Tally> by_class;
  Tally all;
  test::CorpusTable table(std::string(QV_SOURCE_DIR "/tests/data/naming/") + table_file, "name\tresult");
  for (size_t i = 0; i < rows.size(); ++i) by_class[rows[i].cls];
  for (size_t i = 0; i < rows.size(); ++i)
    if (!refusal[i].empty()) {
      ++by_class[rows[i].cls].refused, ++all.refused;
      table.add(rows[i].name, {test::reason_class("refused", refusal[i], rows[i].name)});
    }
  for (size_t k = 0; k < judged.size(); ++k) {
    const Row& r = rows[judged[k]];
    table.add(r.name, {verdicts[k] == "same" ? "right" : "wrong"});
    if (verdicts[k] == "same") {
      ++by_class[r.cls].right, ++all.right;
    } else {
      ++by_class[r.cls].wrong, ++all.wrong;
      ADD_FAILURE() << "wrong structure for " << r.name << ": " << built[judged[k]] << " (expected " << r.smiles << ")";
    }
  }
  std::cout << std::left << std::setw(24) << "class" << " right refused wrong\n";
  for (const auto& [cls, t] : by_class)
    std::cout << std::setw(24) << cls << " " << std::setw(5) << t.right << " " << std::setw(7) << t.refused << " "
              << t.wrong << "\n";
  std::cout << std::setw(24) << "all" << " " << std::setw(5) << all.right << " " << std::setw(7) << all.refused << " "
            << all.wrong << " of " << rows.size() << "\n";
  // The commonest reasons for refusing, to show where reading stops.
  std::map<std::string, int> reasons;
  for (const std::string& r : refusal)
    if (!r.empty()) ++reasons[r.substr(0, 90)];
  std::vector<std::pair<int, std::string>> ranked;
  for (const auto& [text, count] : reasons) ranked.emplace_back(-count, text);
  std::sort(ranked.begin(), ranked.end());
  for (size_t i = 0; i < ranked.size() && i < 15; ++i) std::cout << std::setw(4) << -ranked[i].first << "  " << ranked[i].second << "\n";
  ::testing::Test::RecordProperty("names_right", all.right);
  ::testing::Test::RecordProperty("names_refused", all.refused);
  ::testing::Test::RecordProperty("names_wrong", all.wrong);
  EXPECT_EQ(all.wrong, 0);
  table.check();
}

TEST(NamesDevAccuracy, NoNameReadsToAWrongStructure) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::vector<Row> rows = rows_of(QV_SOURCE_DIR "/data/naming/names-dev.tsv");
  ASSERT_GT(rows.size(), 300u);
  judge_list(rows, "names_dev_n2s.tsv");
}

TEST(NamesDevAccuracy, NoExtraNameReadsToAWrongStructure) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::vector<Row> rows = rows_of(QV_SOURCE_DIR "/data/naming/names-dev-extra.tsv");
  ASSERT_GT(rows.size(), 20u);
  judge_list(rows, "names_dev_extra_n2s.tsv");
}

// Steroids by their systematic names: the configuration the parent implies, 5alpha
// and 5beta, alpha and beta in prefix and suffix locants, unsaturation and aromatic A
// rings. Every row reads to its structure (the table holds "right" for each).
TEST(NamesDevAccuracy, NoSteroidNameReadsToAWrongStructure) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::vector<Row> rows = rows_of(QV_SOURCE_DIR "/data/naming/names-steroids.tsv");
  ASSERT_GE(rows.size(), 25u);
  judge_list(rows, "names_steroids_n2s.tsv");
}

// Names as chemists type them (reagents, drugs, salts, isotopes, stereo inside
// substituents), gathered apart from the grammar's own tokens.
TEST(NamesDevAccuracy, NoAuditNameReadsToAWrongStructure) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::vector<Row> rows = rows_of(QV_SOURCE_DIR "/data/naming/names-audit.tsv");
  ASSERT_GT(rows.size(), 300u);
  judge_list(rows, "names_audit_n2s.tsv");
}

}  // namespace
}  // namespace quorvane::naming
