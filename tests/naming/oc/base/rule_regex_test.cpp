#include "naming/oc/base/rule_regex.h"

#include <sstream>

#include <gtest/gtest.h>

#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/oc_unported.h"
#include "naming/oc/components/name_postprocess.h"
#include "naming/oc/test_molecules.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"

namespace quorvane::naming::oc {
namespace {

TEST(RuleRegex, LookBehindIsTestedOnThePrecedingCharacter) {
  const RulePattern p("(?<![)\\w])\\(benzyl\\)(?!\\()");
  EXPECT_EQ(p.replace_all("(benzyl)amine", "benzyl"), "benzylamine");
  EXPECT_EQ(p.replace_all("2-(benzyl)amine", "benzyl"), "2-benzylamine");
  EXPECT_EQ(p.replace_all("x(benzyl)amine", "benzyl"), "x(benzyl)amine") << "after a word character";
  EXPECT_EQ(p.replace_all("(a)(benzyl)amine", "benzyl"), "(a)(benzyl)amine") << "after a closing parenthesis";
  EXPECT_EQ(p.replace_all("(benzyl)(x)", "benzyl"), "(benzyl)(x)") << "before an opening parenthesis";
  EXPECT_EQ(p.replace_all("x(benzyl)y (benzyl)z", "benzyl"), "x(benzyl)y benzylz");
  EXPECT_EQ(RulePattern("\\b1-(formyl|formamide)\\b").replace_all("1-formyl 21-formyl", "\\1"), "formyl 21-formyl");
  EXPECT_EQ(ecmascript_replacement("(\\1)$"), "($1)$$");
  size_t at = 0, length = 0;
  EXPECT_TRUE(p.search("a (benzyl) (benzyl)", 0, at, length));
  EXPECT_EQ(at, 2u);
  EXPECT_TRUE(p.search("a (benzyl) (benzyl)", 3, at, length));
  EXPECT_EQ(at, 11u);
}

TEST(RuleRegex, OverLongTextsAreDeclinedBeforeAnyExpressionRuns) {
  const std::string long_name(kMaxRuleText + 1, 'a');
  EXPECT_NO_THROW(RulePattern("a+").replace_all(std::string(kMaxRuleText, 'a'), "b"));
  EXPECT_EQ(test::error_of([&] { RulePattern("a+").replace_all(long_name, "b"); }),
            "vadezedevuv port (unported): name text of 2001 characters is longer than the rule patterns take");
  EXPECT_THROW(postprocess_name(long_name), OcUnported);
}

// Every pattern of the rule documents against Node's ECMAScript engine (look-behind
// included) on the same inputs: replacements, and first matches of the patterns
// that only match.
TEST(RuleRegex, AgreesWithNodeOnEveryRulePattern) {
  QV_NEED_ORACLE(::quorvane::test::have_program("node"), "node (Debian's nodejs)");
  const NamerRules& rules = namer_rules();
  struct Row {
    std::string pattern;
    bool replace;
    std::string replacement;
  };
  std::vector<Row> rows;
  for (const PostprocessReplacement& r : rules.postprocess_regex_replacements) rows.push_back({r.pattern, true, r.replacement});
  for (const AnionSuffixPlacement& a : rules.anion_suffix_placements)
    if (!a.suffix_pattern.empty()) rows.push_back({a.suffix_pattern, false, ""});
  rows.push_back({rules.substituent_sort_prefix_pattern, false, ""});
  rows.push_back({"(\\((?:\\d+[A-Za-z]*[RS]|[EZ])(?:,(?:\\d+[A-Za-z]*[RS]|[EZ]))*\\))(?=[A-Za-z])", true, "$1-"});
  const std::vector<std::string> inputs = {
      "(benzyloxy)benzene", "2-(benzyloxy)ethanol", "x(benzyloxy)y", ")(benzyloxy)", "(benzyloxy)(methyl)",
      "(benzyl)amine", "N-(benzyl)-N-(ethenyl)amine", "1-(ethenyl)cyclohexane", "4-(ethenyl)(phenyl)",
      "1-formyl", "1-formate", "21-formyl", "x1-formyl", "1-formic acid", "(1-formamide)", "(1-formonitrile)ethane",
      "propane-1,3-dione", "butane-2,3-diamine", "ethan-1-aminium", "benzene-1,4-diazonium", "hexane-1,6-dione",
      "2,3-dimethyl", "1'-chloro", "n,n-dimethyl", "tert-butyl", "sec-butyl", "alpha-methyl", "2a,3b'-x", "(2R,3S)butane",
      "(E)but-2-ene", "(E)-but-2-ene", "(2R)2-chloro", "(1R) 5", "(E,2R)hex", "", "methyl", "((benzyl))",
  };
  ::quorvane::test::ScratchFolder folder;
  std::string spec = "[";
  const auto quote = [](const std::string& s) {
    std::string out = "\"";
    for (const char c : s) out += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
  };
  for (size_t i = 0; i < rows.size(); ++i)
    spec += (i ? "," : "") + std::string("[") + quote(rows[i].pattern) + "," + (rows[i].replace ? "true" : "false") +
            "," + quote(ecmascript_replacement(rows[i].replacement)) + "]";
  spec += "]";
  std::string in = "[";
  for (size_t i = 0; i < inputs.size(); ++i) in += (i ? "," : "") + quote(inputs[i]);
  in += "]";
  const std::string spec_path = folder.write("rows.json", spec), in_path = folder.write("inputs.json", in);
  const std::string script = folder.write("check.js", R"JS(
const fs = require('fs');
const rows = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const inputs = JSON.parse(fs.readFileSync(process.argv[3], 'utf8'));
for (const [pattern, replace, replacement] of rows) {
  for (const text of inputs) {
    if (replace) {
      console.log('R ' + JSON.stringify(text.replace(new RegExp(pattern, 'g'), replacement)));
    } else {
      const m = new RegExp(pattern).exec(text);
      console.log(m ? 'M ' + m.index + ' ' + m[0].length : 'M -');
    }
  }
}
)JS");
  const ::quorvane::test::CommandResult r =
      ::quorvane::test::run_command("node '" + script + "' '" + spec_path + "' '" + in_path + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream lines(r.output);
  for (const Row& row : rows) {
    const RulePattern pattern(row.pattern);
    for (const std::string& text : inputs) {
      std::string node;
      ASSERT_TRUE(std::getline(lines, node));
      std::string ours;
      if (row.replace) {
        ours = "R " + quote(pattern.replace_all(text, row.replacement));
      } else {
        size_t at = 0, length = 0;
        ours = pattern.search(text, 0, at, length) ? "M " + std::to_string(at) + " " + std::to_string(length) : "M -";
      }
      EXPECT_EQ(ours, node) << "pattern " << row.pattern << " on '" << text << "'";
    }
  }
}

}  // namespace
}  // namespace quorvane::naming::oc
