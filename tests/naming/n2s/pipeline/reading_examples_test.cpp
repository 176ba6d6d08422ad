// The examples each reading rule gives of itself, read through parse_name, the
// parser's real entry. Each row of tests/data/naming/reading_examples.tsv names
// the rule it stands for (its "ref"), a name, and what the rule says of it: a
// SMILES, which RDKit judges against the built structure, or "refused: TEXT",
// where the refusal's message must hold TEXT. A row whose reading soundly departs
// from its rule says how in its last column; the row is judged all the same.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chem/smiles_writer.h"
#include "naming/n2s/pipeline/name_entry.h"
#include "naming/n2s/rdkit_compare.h"
#include "support/oracle.h"
#include "support/rule_examples.h"

namespace quorvane::naming {
namespace {

struct Example {
  int line = 0;
  std::string ref, name, expected, departure;
};

std::vector<Example> read_examples(const std::string& path) {
  std::vector<Example> rows;
  for (test::ExampleRow& r : test::read_example_rows(path, 4))
    rows.push_back({r.line, std::move(r.fields[0]), std::move(r.fields[1]), std::move(r.fields[2]), std::move(r.fields[3])});
  return rows;
}

constexpr std::string_view kRefused = "refused: ";

// The rules that must each have at least one row.
using test::RuleGroup;
using test::spans;
const std::vector<RuleGroup>& covered_groups() {
  static const std::vector<RuleGroup> groups = {
      {22, spans({{101, 119}})},

      {23, spans({{101, 108}, {121, 128}, {141, 146}})},

      {24, spans({{101, 108}, {121, 127}, {141, 148}, {161, 167}, {181, 185}})},

      {25, spans({{101, 135}})},

      {26, spans({{101, 108}, {110, 113}, {120, 120}})},

      {27, spans({{101, 106}, {110, 115}})},
  };
  return groups;
}

TEST(ReadingExamples, EachRuleReadsItsOwnExamples) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::vector<Example> rows = read_examples(QV_SOURCE_DIR "/tests/data/naming/reading_examples.tsv");
  ASSERT_FALSE(rows.empty());
  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<const Example*> judged;
  std::set<std::string> refs;
  for (const Example& e : rows) {
    const std::string where = "line " + std::to_string(e.line) + " (" + e.ref + ") " + e.name;
    ASSERT_FALSE(e.ref.empty() || e.name.empty() || e.expected.empty()) << where << ": a row needs ref, name and expected";
    refs.insert(e.ref);
    std::string built, error;
    try {
      built = write_smiles(parse_name(e.name).graph);
    } catch (const std::exception& x) {
      error = x.what();
    }
    if (e.expected.rfind(kRefused, 0) == 0) {
      const std::string text = e.expected.substr(kRefused.size());
      if (error.empty())
        ADD_FAILURE() << where << ": built " << built << ", the rule refuses it (\"" << text << "\")";
      else
        EXPECT_NE(error.find(text), std::string::npos) << where << ": refused with \"" << error << "\", not \"" << text << "\"";
    } else if (!error.empty()) {
      ADD_FAILURE() << where << ": refused (" << error << "), the rule reads " << e.expected;
    } else {
      pairs.emplace_back(built, e.expected);
      judged.push_back(&e);
    }
  }
  const std::vector<std::string> verdicts = pairs.empty() ? std::vector<std::string>{} : fixture::rdkit_compare(pairs);
  ASSERT_EQ(verdicts.size(), pairs.size());
  for (size_t i = 0; i < verdicts.size(); ++i)
    EXPECT_EQ(verdicts[i], "same") << "line " << judged[i]->line << " (" << judged[i]->ref << ") " << judged[i]->name
                                   << " (expected " << judged[i]->expected << ")";
  for (const std::string& ref : test::refs_without_rows(covered_groups(), refs)) ADD_FAILURE() << ref << " has no example row";
}

}  // namespace
}  // namespace quorvane::naming
