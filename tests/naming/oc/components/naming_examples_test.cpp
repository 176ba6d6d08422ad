// The examples each naming rule gives of itself, through structure_name (the name
// the editor shows) and read back through parse_name (the parser's real entry).
// Each row of tests/data/naming/naming_examples.tsv names the rule it stands for
// (its "ref"), a structure as SMILES, and the name the rule gives it; the name must
// come out exactly and read back to the structure, RDKit judging. A row whose name
// soundly departs from its rule says how in its last column; it is judged all the
// same.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "naming/n2s/pipeline/name_entry.h"
#include "naming/oc/adapter/number_atoms.h"
#include "naming/oc/named_read_back.h"
#include "naming/oc/components/composition.h"
#include "support/oracle.h"
#include "support/rule_examples.h"

namespace quorvane::naming::oc {
namespace {

struct Example {
  int line = 0;
  std::string ref, smiles, name, departure;
};

std::vector<Example> read_examples(const std::string& path) {
  std::vector<Example> rows;
  for (::quorvane::test::ExampleRow& r : ::quorvane::test::read_example_rows(path, 4))
    rows.push_back({r.line, std::move(r.fields[0]), std::move(r.fields[1]), std::move(r.fields[2]), std::move(r.fields[3])});
  return rows;
}

// The rules that must each have at least one row.
using ::quorvane::test::RuleGroup;
using ::quorvane::test::spans;
const std::vector<RuleGroup>& covered_groups() {
  static const std::vector<RuleGroup> groups = {
      {28, spans({{101, 106}, {110, 112}, {120, 121}})},
      {29, spans({{101, 105}, {110, 116}, {120, 124}, {201, 204}})},
      {30, spans({{101, 110}})},
      {31, spans({{101, 118}})},
      {32, spans({{101, 121}})},
      {33, spans({{101, 111}, {201, 220}})},
      {34, spans({{101, 123}})},
  };
  return groups;
}

TEST(NamingExamples, EachRuleNamesItsOwnExamplesAndReadsThemBack) {
  QV_NEED_ORACLE(::quorvane::test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::vector<Example> rows = read_examples(QV_SOURCE_DIR "/tests/data/naming/naming_examples.tsv");
  ASSERT_FALSE(rows.empty());
  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<const Example*> judged;
  std::set<std::string> refs;
  for (const Example& e : rows) {
    const std::string where = "line " + std::to_string(e.line) + " (" + e.ref + ") " + e.smiles;
    ASSERT_FALSE(e.ref.empty() || e.smiles.empty() || e.name.empty()) << where << ": a row needs ref, smiles and name";
    refs.insert(e.ref);
    const std::string name = structure_name(parse_smiles(e.smiles));
    EXPECT_EQ(name, e.name) << where;
    std::string back;
    try {
      back = write_smiles(parse_name(e.name).graph);
    } catch (const std::exception& x) {
      ADD_FAILURE() << where << ": \"" << e.name << "\" does not read back: " << x.what();
      continue;
    }
    pairs.emplace_back(e.smiles, back);
    judged.push_back(&e);
  }
  const std::vector<std::string> verdicts = pairs.empty() ? std::vector<std::string>{} : test::rdkit_verdicts(pairs);
  ASSERT_EQ(verdicts.size(), pairs.size());
  for (size_t i = 0; i < verdicts.size(); ++i)
    EXPECT_EQ(verdicts[i], "same") << "line " << judged[i]->line << " (" << judged[i]->ref << ") " << judged[i]->name
                                   << " reads back to another structure";
  for (const std::string& ref : ::quorvane::test::refs_without_rows(covered_groups(), refs))
    ADD_FAILURE() << ref << " has no example row";
}

}  // namespace
}  // namespace quorvane::naming::oc
