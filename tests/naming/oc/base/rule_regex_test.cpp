/*
 * Tests the layer that applies the rule documents' regular expressions to names. The ECMAScript
 * grammar of std::regex has no look-behind, so that part of a pattern is tested separately on the
 * character before a match. After hand-picked cases and the length limit, the last test runs the
 * rule patterns over a list of inputs both here and in a Node script. The two sides are compared
 * line by line, so they must walk patterns and inputs in the same order.
 */
#include "naming/oc/base/rule_regex.h"

#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/components/name_postprocess.h"
#include "naming/oc/ions/text_rewrites.h"
#include "naming/oc/test_molecules.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"

namespace quorvane::naming::oc {
namespace {

TEST(RuleRegex, LookBehindIsTestedOnThePrecedingCharacter) {
  // Read as: (benzyl) neither preceded by a closing parenthesis or word character nor followed by
  // an opening parenthesis. At the start of the text no character precedes it, so the look-behind
  // holds.
  const std::string p = "(?<![)\\w])\\(benzyl\\)(?!\\()";
  EXPECT_EQ(replace_rule_pattern("(benzyl)amine", p, "benzyl"), "benzylamine");
  EXPECT_EQ(replace_rule_pattern("2-(benzyl)amine", p, "benzyl"), "2-benzylamine");
  EXPECT_EQ(replace_rule_pattern("x(benzyl)amine", p, "benzyl"), "x(benzyl)amine") << "after a word character";
  EXPECT_EQ(replace_rule_pattern("(a)(benzyl)amine", p, "benzyl"), "(a)(benzyl)amine") << "after a closing parenthesis";
  EXPECT_EQ(replace_rule_pattern("(benzyl)(x)", p, "benzyl"), "(benzyl)(x)") << "before an opening parenthesis";
  // A match refused by the look-behind does not end the search: the first (benzyl) follows x and
  // stays, the second follows a space and is replaced.
  EXPECT_EQ(replace_rule_pattern("x(benzyl)y (benzyl)z", p, "benzyl"), "x(benzyl)y benzylz");
  // There is no word boundary between the 2 and the 1 of 21-formyl, so that part stays. The
  // back-reference puts the captured formyl back without its locant.
  EXPECT_EQ(replace_rule_pattern("1-formyl 21-formyl", "\\b1-(formyl|formamide)\\b", "\\1"), "formyl 21-formyl");
  // Matches after the first, whatever stands between them.
  EXPECT_EQ(replace_rule_pattern("a (benzyl) (benzyl)", p, "B"), "a B B");
}

TEST(RuleRegex, OverLongTextsAreDeclinedBeforeAnyExpressionRuns) {
  // One character over the limit. The text of exactly kMaxRuleText characters below must still
  // pass, so the limit is inclusive.
  const std::string long_name(kMaxRuleText + 1, 'a');
  EXPECT_NO_THROW(postprocess_name(std::string(kMaxRuleText, 'a')));
  EXPECT_EQ(test::error_of([&] { postprocess_name(long_name); }),
            "vadezedevuv port (unported): name text of 2001 characters is longer than the rule patterns take");
}

// Every pattern of the rule documents against Node's ECMAScript engine (look-behind
// included) on the same inputs, run as the namer runs them: replacements, and first
// matches of the patterns that only match.
TEST(RuleRegex, AgreesWithNodeOnEveryRulePattern) {
  QV_NEED_ORACLE(::quorvane::test::have_program("node"), "node (Debian's nodejs)");
  const NamerRules& rules = namer_rules();
  // ours is empty in rows that only match. Calling it there would throw, so replace must be
  // checked first.
  struct Row {
    std::string pattern;
    bool replace;
    std::string replacement;  // as Node takes it
    std::function<std::string(const std::string&)> ours;  // the namer's replacement
  };
  std::vector<Row> rows;
  // Node receives the converted replacement, while replace_rule_pattern takes the document's own
  // form. The lambda holds a copy of the rule, so the row does not depend on the loop variable.
  for (const PostprocessReplacement& r : rules.postprocess_regex_replacements)
    rows.push_back({r.pattern, true, rule_replacement_format(r.replacement),
                    [r](const std::string& text) { return replace_rule_pattern(text, r.pattern, r.replacement); }});
  // An empty pattern matches at position 0 of every input and would compare nothing.
  for (const AnionSuffixPlacement& a : rules.anion_suffix_placements)
    if (!a.suffix_pattern.empty()) rows.push_back({a.suffix_pattern, false, "", nullptr});
  rows.push_back({rules.substituent_sort_prefix_pattern, false, "", nullptr});
  // hyphenate_stereo_descriptors takes no pattern, so its rule is spelled out here for Node and
  // must be kept in step with it. The look-ahead leaves the letter outside the match:
  // (2R,3S)butane becomes (2R,3S)-butane.
  rows.push_back({"(\\((?:\\d+[A-Za-z]*[RS]|[EZ])(?:,(?:\\d+[A-Za-z]*[RS]|[EZ]))*\\))(?=[A-Za-z])", true, "$1-",
                  hyphenate_stereo_descriptors});
  // Many inputs are near misses of one another, such as 1-formyl, 21-formyl and x1-formyl, so a
  // wrong boundary or look-behind shows up as a difference.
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
  // Escapes quotes and backslashes, so \d is written as \\d. Texts passed in must hold no control
  // characters, which JSON does not allow raw inside a string.
  const auto quote = [](const std::string& s) {
    std::string out = "\"";
    for (const char c : s) out += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
  };
  for (size_t i = 0; i < rows.size(); ++i)
    spec += (i ? "," : "") + std::string("[") + quote(rows[i].pattern) + "," + (rows[i].replace ? "true" : "false") +
            "," + quote(rows[i].replacement) + "]";
  spec += "]";
  std::string in = "[";
  for (size_t i = 0; i < inputs.size(); ++i) in += (i ? "," : "") + quote(inputs[i]);
  in += "]";
  const std::string spec_path = folder.write("rows.json", spec), in_path = folder.write("inputs.json", in);
  // Node puts itself and the script in argv[0] and argv[1], so the two paths arrive as argv[2] and
  // argv[3]. Replacements use the g flag to cover all matches; the other rows report the first
  // match.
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
  // Same nesting as in the script, one output line for each pattern and input. Position alone ties
  // a line to its pair, so both loops must change together.
  for (const Row& row : rows) {
    for (const std::string& text : inputs) {
      std::string node;
      ASSERT_TRUE(std::getline(lines, node));
      std::string ours;
      // Node counts positions in UTF-16 units and std::smatch in chars; the two agree because the
      // inputs are ASCII.
      std::smatch m;
      if (row.replace)
        ours = "R " + quote(row.ours(text));
      else if (std::regex_search(text, m, cached_regex(row.pattern)))
        ours = "M " + std::to_string(m.position(0)) + " " + std::to_string(m.length(0));
      else
        ours = "M -";
      EXPECT_EQ(ours, node) << "pattern " << row.pattern << " on '" << text << "'";
    }
  }
}

}  // namespace
}  // namespace quorvane::naming::oc
