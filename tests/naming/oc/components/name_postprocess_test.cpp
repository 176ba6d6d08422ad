// The post-processing of assembled names: the built-in tables against their
// transcription, the order-dependent rewrites on the cases that show them, the
// protection of long locant lists, the text primitives with their guards, and every
// regular expression of the sequence against Node's engine, whose look-behind our
// matcher emulates.
#include "naming/oc/components/name_postprocess.h"

#include <sstream>

#include <gtest/gtest.h>

#include "naming/oc/base/namer_rules.h"
#include "naming/oc/feature_switch.h"
#include "naming/oc/ions/text_rewrites.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"

namespace quorvane::naming::oc {
namespace {

// from|to|left mode|hyphen form, in the order the rows are applied.
const char* const kLegacyTranscript = R"(
1-hydroxymethanoic acid|carbonic acid|0|0
1-hydroxymethanoate|carbonate|0|0
1-hydroxymethanamide|carbamic acid|0|0
1-hydroxymethanenitrile|cyanic acid|0|0
1-hydroxymethanoyl|carboxy|0|0
1-hydroxymethanoic anhydride|dicarbonic acid|0|0
hydroxymethanoic acid|carbonic acid|0|0
hydroxymethanoate|carbonate|0|0
hydroxymethanamide|carbamic acid|1|0
hydroxymethanenitrile|cyanic acid|0|0
hydroxymethanoyl|carboxy|0|0
hydroxymethanoic anhydride|dicarbonic acid|0|0
benzene-1-carboxylic acid|benzoic acid|0|0
benzene-1-carboxamide|benzamide|0|0
benzene-1-carboxylate|benzoate|0|0
benzene-1-carbonitrile|benzonitrile|0|0
benzene-1-carbaldehyde|benzaldehyde|0|0
benzene-1-carbonyl|benzoyl|0|0
benzenecarboxylic acid|benzoic acid|0|0
benzenecarboxamide|benzamide|0|0
benzenecarboxylate|benzoate|0|0
benzenecarbonitrile|benzonitrile|0|0
benzenecarbaldehyde|benzaldehyde|0|0
methanoic acid|formic acid|0|0
methanamide|formamide|0|0
methanoate|formate|0|0
methanoyl|formyl|0|0
ethanoic acid|acetic acid|0|0
ethanamide|acetamide|0|0
ethanenitrile|acetonitrile|0|0
ethanoate|acetate|0|0
ethanoyl|acetyl|0|0
propanenitrile|propionitrile|0|0
butanenitrile|butyronitrile|0|0
2-methylpropan-2-yl|tert-butyl|1|0
1,1-dimethylethyl|tert-butyl|1|0
(1,1-dimethylethyl)oxy|tert-butoxy|0|0
(tert-butyl)oxy|tert-butoxy|0|0
tert-butyloxy|tert-butoxy|0|0
methylcarbonyloxy|acetoxy|0|0
methylcarbonyl|acetyl|0|0
ethylcarbonyl|propionyl|2|0
propylcarbonyl|butyryl|2|0
phenylcarbonyl|benzoyl|0|0
(methylcarbonyl)oxy|acetoxy|0|0
(ethylcarbonyl)oxy|propionyloxy|0|0
(phenylcarbonyl)oxy|benzoyloxy|0|0
aminocarbonothioyl|carbamothioyl|0|0
ethan-1-ol|ethanol|0|0
methan-1-ol|methanol|0|0
ethan-1-amine|ethanamine|0|0
methan-1-amine|methanamine|0|0
(phenylsulfonyl)amino|benzenesulfonamido|0|0
phenylsulfonylamino|benzenesulfonamido|0|0
(benzenesulfonyl)amino|benzenesulfonamido|0|0
benzenesulfonylamino|benzenesulfonamido|0|0
(methanesulfonyl)amino|methanesulfonamido|0|0
methanesulfonylamino|methanesulfonamido|0|0
(ethanesulfonyl)amino|ethanesulfonamido|0|0
ethanesulfonylamino|ethanesulfonamido|0|0
(chloromethyl)carbonyl|chloroacetyl|0|0
((chloromethyl)carbonyl)amino|2-chloroacetamido|0|0
(prop-2-enoyl)amino|acrylamido|0|0
prop-2-enoylamino|acrylamido|0|0
prop-2-enoyloxy|acryloyloxy|0|0
1-oxoethan-1-yl|acetyl|0|0
1-oxopropan-1-yl|propionyl|0|0
1-oxobutan-1-yl|butyryl|0|0
1-oxopentan-1-yl|pentanoyl|0|0
1-oxohexan-1-yl|hexanoyl|0|0
1-oxoethyl|acetyl|0|0
1-oxopropyl|propionyl|0|0
1-oxobutyl|butyryl|0|0
1-oxopentyl|pentanoyl|0|0
1-oxohexyl|hexanoyl|0|0
benzene-1-sulfonic acid|benzenesulfonic acid|0|0
benzene-1-sulfonamide|benzenesulfonamide|0|0
benzene-1-thiol|benzenethiol|0|0
ethanedioic acid|oxalic acid|0|0
propanedioic acid|malonic acid|0|0
butanedioic acid|succinic acid|0|0
pentanedioic acid|glutaric acid|0|0
hexanedioic acid|adipic acid|0|0
phenylmethyl|benzyl|0|0
benzylcarbonyl|phenylacetyl|0|0
phenylmethoxy|benzyloxy|0|0
methanehydrazine|methylhydrazine|0|0
ethanehydrazine|ethylhydrazine|0|0
propanehydrazine|propylhydrazine|0|0
benzenehydrazine|phenylhydrazine|0|0
fluoroethanoate|fluoroacetate|0|0
chloroethanoate|chloroacetate|0|0
bromoethanoate|bromoacetate|0|0
iodoethanoate|iodoacetate|0|0
fluoroethanoic acid|fluoroacetic acid|0|0
chloroethanoic acid|chloroacetic acid|0|0
bromoethanoic acid|bromoacetic acid|0|0
iodoethanoic acid|iodoacetic acid|0|0
fluoroethanoyl|fluoroacetyl|0|0
chloroethanoyl|chloroacetyl|0|0
bromoethanoyl|bromoacetyl|0|0
iodoethanoyl|iodoacetyl|0|0
1-azacyclobutane|azetidine|0|1
1-azacyclobutan-|azetidin-|0|0
1-azacyclopentane|pyrrolidine|0|1
1-azacyclopentan-|pyrrolidin-|0|0
1-azacyclohexane|piperidine|0|1
1-azacyclohexan-|piperidin-|0|0
1-oxacyclopentane|oxolane|0|1
1-oxacyclopentan-|oxolan-|0|0
1-oxacyclohexane|oxane|0|1
1-oxacyclohexan-|oxan-|0|0
1-thiacyclopentane|thiolane|0|1
1-thiacyclopentan-|thiolan-|0|0
1-thiacyclohexane|thiane|0|1
1-thiacyclohexan-|thian-|0|0
)";

// Rows are compared by position because their order decides results. "1-hydroxymethanoic acid"
// must come before "methanoic acid", or the shorter row would leave 1-hydroxyformic acid; and
// phenylmethyl has to become benzyl before the row for benzylcarbonyl can match what it produced.
TEST(Postprocess, BuiltInTablesAreTheTranscribedOnes) {
  std::istringstream lines(kLegacyTranscript);
  std::string line;
  size_t i = 0;
  const std::vector<LegacyReplacement>& rows = legacy_replacements();
  while (std::getline(lines, line)) {
    // The raw string opens with a line break, so the first line read is empty and must not count
    // as a row.
    if (line.empty()) continue;
    std::vector<std::string> f;
    std::istringstream cells(line);
    // Splits the line at each bar. The check for four cells stands before the first use of f, so a
    // malformed line ends the test and f[3] is never read out of range.
    for (std::string c; std::getline(cells, c, '|');) f.push_back(c);
    ASSERT_EQ(f.size(), 4u) << line;
    // A transcript longer than the table stops here, before rows[i] would run past the end; a
    // shorter one shows up in the two counts after the loop.
    ASSERT_LT(i, rows.size());
    EXPECT_EQ(rows[i].from, f[0]) << "row " << i + 1;
    EXPECT_EQ(rows[i].to, f[1]) << "row " << i + 1;
    EXPECT_EQ(rows[i].left_mode, std::stoi(f[2])) << "row " << i + 1;
    EXPECT_EQ(rows[i].hyphen_form, f[3] == "1") << "row " << i + 1;
    ++i;
  }
  // Both counts are needed: i says how many transcript lines were compared, rows.size() that the
  // table holds no further rows behind them.
  EXPECT_EQ(i, 116u);
  EXPECT_EQ(rows.size(), 116u);
  ASSERT_EQ(postprocess_regex_rules().size(), 6u);
  EXPECT_STREQ(postprocess_regex_rules()[4].replacement, "1H-pyrrole");
  for (const RegexRule& r : postprocess_regex_rules()) EXPECT_EQ(r.boundary_mode, 1);
  // The tables from here on are pinned mostly by their size, so adding or removing a row means
  // changing its number as well.
  EXPECT_EQ(small_ring_literals().size(), 18u);
  EXPECT_STREQ(small_ring_literals().back().to, "hydrazono");
  EXPECT_EQ(acetyl_regex_rows().size(), 7u);
  EXPECT_EQ(hydrazone_nitrooxy_literals().size(), 8u);
  const NamerRules& rules = namer_rules();
  EXPECT_EQ(rules.postprocess_literal_replacements.size(), 17u);
  EXPECT_EQ(rules.postprocess_regex_replacements.size(), 13u);
  EXPECT_EQ(rules.postprocess_exact_replacements.size(), 1u);
  // The vectors are compared whole, so the order of the terms is fixed too.
  EXPECT_EQ(rules.postprocess_acyl_amido_terms, (std::vector<std::string>{"benzoyl", "acetyl", "propionyl", "formyl"}));
  EXPECT_EQ(rules.postprocess_n_substituted_functional_suffixes.size(), 5u);
}

TEST(Postprocess, RewritesInTheirOrder) {
  // Each input passes through the entire sequence, so an output can be the work of several rules.
  // "(ethylcarbonyl)oxy" shows the order: the row for ethylcarbonyl comes first and leaves
  // "(propionyl)oxy", after which the later row for the bracketed form finds nothing to match. In
  // "2-methyl-1-azacyclopentane" the replaced text includes the locant 1, so the hyphen before it
  // goes as well and the result is 2-methylpyrrolidine.
  const std::pair<const char*, const char*> cases[] = {
      {"1-azacyclopentane", "pyrrolidine"},
      {"2-methyl-1-azacyclopentane", "2-methylpyrrolidine"},
      {"1-azacyclopentan-2-yl", "pyrrolidin-2-yl"},
      {"1-azacyclopenta-2,4-diene", "1H-pyrrole"},
      {"x1-azacyclopent-2-ene", "x1-azacyclopent-2-ene"},
      {"methanoic acid", "formic acid"},
      {"ethanoic acid", "acetic acid"},
      {"thioxomethyl", "carbonothioyl"},
      {"(oxo)methyl", "formyl"},
      {"(oxo)(phenyl)methyl", "(phenyl)carbonyl"},
      {"(phenyl)(oxo)methyl", "(phenyl)carbonyl"},
      {"benzen-1-ol", "phenol"},
      {"benzene-1-carboxylic acid", "benzoic acid"},
      {"4-chlorobenzen-1-amine", "4-chloroaniline"},
      {"methanenitrile", "hydrogen cyanide"},
      {" methanenitrile ", "hydrogen cyanide"},
      {"chloromethanenitrile", "chloromethanenitrile"},
      {"2-methylpropan-2-yl", "tert-butyl"},
      {"2-(2-methylpropan-2-yl)", "2-(tert-butyl)"},
      {"3,2-methylpropan-2-yl", "3,2-methylpropan-2-yl"},
      {"ethylcarbonyl", "propionyl"},
      {"(ethylcarbonyl)oxy", "(propionyl)oxy"},
      {"ethyloxy", "ethoxy"},
      {"(benzyl)amine", "benzylamine"},
      {"x(benzyl)amine", "x(benzyl)amine"},
      {"1-formyl", "formyl"},
      {"2-[(4-methylbenzoyl)amino]ethanol", "2-[4-methylbenzoylamido]ethanol"},
      {"(N-methylacetyl)amino", "N-methylacetylamino"},
      {"acetylaminomethyl", "acetylaminomethyl"},
      {"ethan-1-ol", "ethanol"},
      {"propane-1,2-diyl", "propan-1,2-diyl"},
      {"butane-2-yl", "butan-2-yl"},
      {"ethyl 1-(4-chlorophenyl)cyclopropane-1-carboxylate", "ethyl 1-(4-chlorophenyl)cyclopropane-1-carboxylate"},
      {"(2R)butan-2-ol", "(2R)-butan-2-ol"},
      // a rewrite that drops the ring locants takes their hyphen too
      {"2-methyl-1-oxacyclopropane", "2-methyloxirane"},
      {"2-thioxo-1,3-thiazolidine", "2-thioxothiazolidine"},
      {"2-methyl-1,3-dioxacyclopentane", "2-methyl-1,3-dioxolane"},
      {"4-((4-chlorophenyl)carbonyl)benzoic acid", "4-(4-chlorobenzoyl)benzoic acid"},
      {"bis((2,4-dichlorophenyl)carbonyl)", "bis(2,4-dichlorobenzoyl)"},
  };
  // Pairs with equal sides pin the guards. "chloromethanenitrile" stays because the hydrogen
  // cyanide rule wants the whole name, apart from outer blanks, and "3,2-methylpropan-2-yl" stays
  // because its first 2 belongs to a locant list.
  for (const auto& [in, out] : cases) EXPECT_EQ(postprocess_name(in), out) << in;
}

TEST(Postprocess, LongLocantListsStayUntouched) {
  std::vector<std::string> lists;
  // Seven locants are too few for protection; the next call has eight, which is enough.
  EXPECT_EQ(protect_long_locant_lists("1,2,3,4,5,6,7-x", lists), "1,2,3,4,5,6,7-x");
  EXPECT_TRUE(lists.empty());
  // The list is swapped for a marker, 98765 followed by a three-digit running number, and its text
  // is stored in lists. The second run also has eight numbers, but the C directly before it keeps
  // it from being taken.
  EXPECT_EQ(protect_long_locant_lists("1,2,3,4,5,6,7,8a-x C12,3,4,5,6,7,8,9", lists), "98765001-x C12,3,4,5,6,7,8,9");
  EXPECT_EQ(lists, std::vector<std::string>{"1,2,3,4,5,6,7,8a"});
  // Emptied so that the size checked below covers the next call alone.
  lists.clear();
  // A primed locant counts like any other, and repeats count singly, so eight times 2 is a long
  // list too. The second list gets the next number, 002.
  EXPECT_EQ(protect_long_locant_lists("1,1',2,3,4,5,6,7-a 2,2,2,2,2,2,2,2-b", lists), "98765001-a 98765002-b");
  EXPECT_EQ(lists.size(), 2u);
  // The full pass puts the stored list back: the eight locants return unchanged while methyloxy
  // and ethan-1-ol around them are rewritten.
  EXPECT_EQ(postprocess_name("1,2,3,4,5,6,7,8-octa(methyloxy)ethan-1-ol"), "1,2,3,4,5,6,7,8-octa(methoxy)ethanol");
}

TEST(Postprocess, TextPrimitivesAndTheirGuards) {
  // The scan runs from the left without overlap: the first two letters become b and the third is
  // left over.
  EXPECT_EQ(replace_all_literal("aaa", "aa", "b"), "ba");
  // An empty search text would match at every position without moving forward, so it replaces
  // nothing.
  EXPECT_EQ(replace_all_literal("abc", "", "x"), "abc");
  // The first "aba" is refused by its left guard; the one starting inside it is taken.
  const MatchPredicate not_first = [](const std::string&, size_t p) { return p != 0; };
  // After a refusal the scan moves on by one character, not by the length of the match; skipping
  // all three would miss the start at position 2.
  EXPECT_EQ(replace_literal_if("ababa", "aba", "X", not_first, accept_any_position), "abX");
  const std::regex re("o", std::regex::ECMAScript);
  EXPECT_EQ(regex_replace_if("foo", re, "0", [](const std::string&, size_t) { return false; }), "foo");
  // The predicate gets the text and the start of a match and looks only at what stands before it.
  // At 3 the text before is "thi" and the match is refused; at 0 there is nothing and at 2 only
  // "di", so both are accepted.
  const MatchPredicate thi = left_not_preceded_by("thi");
  EXPECT_FALSE(thi("thioxomethyl", 3));
  EXPECT_TRUE(thi("dioxomethyl", 0));
  EXPECT_TRUE(thi("dioxomethyl", 2));
  // ECMAScript expressions in std::regex have no look-behind. The leading group is therefore
  // turned into one that consumes the character before the match, or matches the start of the
  // text, and "$1" in the format writes that character back.
  std::string pattern = "(?<![)\\w])\\(benzyl\\)(?!\\()", format = "benzyl";
  EXPECT_TRUE(emulate_leading_lookbehind(pattern, format));
  EXPECT_EQ(pattern, "(^|(?![)\\w])[\\s\\S])\\(benzyl\\)(?!\\()");
  EXPECT_EQ(format, "$1benzyl");
  // The added group becomes number 1, so the pattern's own group moves to 2 and its reference in
  // the format must move with it.
  std::string groups = "(?<!x)(a)", group_format = "($1)";
  EXPECT_TRUE(emulate_leading_lookbehind(groups, group_format));
  EXPECT_EQ(group_format, "$1($2)");
  // Without a closing bracket the look-behind cannot be delimited; the call reports false and
  // leaves the pattern as it was.
  std::string open = "(?<!abc", open_format = "f";
  EXPECT_FALSE(emulate_leading_lookbehind(open, open_format));
  EXPECT_EQ(open, "(?<!abc");
  // "$$" and "$&" are not group references and stay. The digit is raised as a single character,
  // which turns 9 into the colon that follows it in ASCII, so references must not exceed $8 to
  // remain usable.
  EXPECT_EQ(shift_group_references("$$1 $& $9"), "$$1 $& $:");
  // Rule tables write groups as "\1". A literal dollar sign is doubled, since a format string
  // would otherwise read it as the start of a reference.
  EXPECT_EQ(rule_replacement_format("(\\1)$"), "($1)$$");
  // The bracket to keep has another one inside it, so its end is the closing bracket that balances
  // it and not the first one found.
  EXPECT_EQ(contract_oxo_methyl("(oxo)(a(b)c)methyl x"), "(a(b)c)carbonyl x");
  // The methyl here is only the beginning of methylene, so the text is not contracted.
  EXPECT_EQ(contract_oxo_methyl("(oxo)(phenyl)methylene"), "(oxo)(phenyl)methylene");
  EXPECT_EQ(contract_oxo_methyl("(oxo)(unclosed"), "(oxo)(unclosed");
  EXPECT_EQ(drop_redundant_one_locants("methyl 1-(4-chlorophenyl)octanoate"), "methyl (4-chlorophenyl)octanoate");
  EXPECT_EQ(drop_redundant_one_locants("methyl 1-(4-chlorophenyl)propanoate"), "methyl 1-(4-chlorophenyl)propanoate");
  EXPECT_EQ(drop_redundant_one_locants("1-(4-chlorophenyl)propane"), "1-(4-chlorophenyl)propane");
  EXPECT_EQ(drop_redundant_one_locants("x 1-(a)2,5,8-trioxaundecane"), "x 1-(a)2,5,8-trioxaundecane");
  EXPECT_EQ(drop_redundant_one_locants("x 1-(a)2-oxabicyclo"), "x (a)2-oxabicyclo");
  // The inner brackets are dropped and "N-" takes their place, while the outer pair stays.
  EXPECT_EQ(mark_n_substituent_brackets("((methyl)sulfonamido)"), "(N-methylsulfonamido)");
}

TEST(Postprocess, SwitchedOffItReturnsTheNameAsAssembled) {
  // The checks run only where the helper reports that the feature is off; in the ordinary run the
  // test ends at this line.
  if (!test::in_switched_off_child("postprocess")) return;
  // With the feature on, these two inputs would become ethanol and pyrrolidine, so an unchanged
  // result proves that no rewrite ran.
  EXPECT_EQ(postprocess_name("ethan-1-ol"), "ethan-1-ol");
  EXPECT_EQ(postprocess_name("1-azacyclopentane"), "1-azacyclopentane");
}

// One expression of the sequence, as Node runs it: with the look-behind in the
// pattern where ours emulates it (a leading look-behind rewritten into a consuming
// group, or a guard on the match start).
struct DifferentialRow {
  std::string ours;         // the pattern our engine compiles
  std::string lookbehind;   // prepended for Node: the guard as a real look-behind
  std::string format;
  MatchPredicate guard;     // our guard on the match start, or none
  // Stays the last field because the rows are filled by position and most of them leave it out.
  bool rule_row = false;    // a rule-table row: emulated look-behind, "\1" replacement
};

// Serves both to write the JSON files and to compare with what JSON.stringify prints. It escapes
// quotes and backslashes only, so the patterns and inputs must contain no control characters.
std::string quote_js(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) out += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
  return out + "\"";
}

// Node runs each pattern on each input with real look-behinds and prints one line per pair; the
// same pairs are then computed here and compared line by line.
TEST(Postprocess, EveryExpressionAgreesWithNode) {
  QV_NEED_ORACLE(::quorvane::test::have_program("node"), "node (Debian's nodejs)");
  std::vector<DifferentialRow> rows;
  // These patterns carry their look-behind themselves, so the separate field stays empty and the
  // rewriting for std::regex happens in the comparison loop.
  for (const PostprocessReplacement& r : namer_rules().postprocess_regex_replacements)
    rows.push_back({r.pattern, "", r.replacement, nullptr, true});
  // The list is indexed by boundary mode, so the entries must stay in the order 0, 1, 2. Mode 1
  // refuses a letter or digit before the match, mode 2 only a letter.
  const std::pair<int, const char*> modes[] = {{0, ""}, {1, "(?<![A-Za-z0-9])"}, {2, "(?<![A-Za-z])"}};
  for (const RegexRule& r : postprocess_regex_rules()) {
    const int mode = r.boundary_mode;
    // The mode is captured by value because the guard is called long after this iteration has
    // ended.
    rows.push_back({r.pattern, modes[mode].second, r.replacement, [mode](const std::string& t, size_t p) {
                      return mode == 1 ? not_preceded_by_alnum(t, p) : mode == 2 ? not_preceded_by_letter(t, p) : true;
                    }});
  }
  // The look-behind for Node and the guard for our engine state the same condition twice, so they
  // must be changed together.
  for (const LiteralRow& r : acetyl_regex_rows()) rows.push_back({r.from, "(?<!m)", r.to, left_not_preceded_by("m")});
  // Without the guard, thioxomethyl would turn into thiformyl.
  rows.push_back({"oxomethyl\\b", "(?<!thi)", "formyl", left_not_preceded_by("thi")});
  // These expressions are written out here and not read from a table, so a change to one in the
  // sequence has to be repeated in this list. As an example, "propane-1,2-diyl" matches the "ane-"
  // row with $1 as 1,2 and $2 as diyl, which gives "propan-1,2-diyl".
  const std::pair<const char*, const char*> plain[] = {
      {"-1-formate\\b", "-formate"},
      {"\\b1-\\((.*?)amino\\)methanenitrile\\b", "$1cyanamide"},
      {"\\b1-([a-zA-Z0-9\\-\\[\\]\\(\\)\\,]+?)aminomethanenitrile\\b", "$1cyanamide"},
      {"benzen-1-ol\\b", "phenol"},
      {"benzen-1-amine\\b", "aniline"},
      {"benzenol\\b", "phenol"},
      {"benzenamine\\b", "aniline"},
      {"benzene-1-carboxylic acid\\b", "benzoic acid"},
      {"benzene-1-carbaldehyde\\b", "benzaldehyde"},
      {"benzene-1-carboxamide\\b", "benzamide"},
      {"benzene-1-carbonitrile\\b", "benzonitrile"},
      {"\\bbenzenecarbonitrile\\b", "benzonitrile"},
      {"\\bbenzenecarboxamide\\b", "benzamide"},
      {"\\b1-methanethiol\\b", "methanethiol"},
      {"-1-methanethiol\\b", "methanethiol"},
      {"\\b([a-z]+o)iminomethyl\\b", "$1carbonimidoyl"},
      {"\\bimino\\(([a-z]+o)\\)methyl\\b", "$1carbonimidoyl"},
      {"\\bimino([a-z]+o)methyl\\b", "$1carbonimidoyl"},
      {"ane-(\\d+(?:,\\d+)*)-((?:di|tri)?yl(?:idene|idyne)?)\\b", "an-$1-$2"},
      {"ene-(\\d+(?:,\\d+)*)-((?:di|tri)?yl(?:idene|idyne)?)\\b", "en-$1-$2"},
      {"yne-(\\d+(?:,\\d+)*)-((?:di|tri)?yl(?:idene|idyne)?)\\b", "yn-$1-$2"},
      {"one-(\\d+(?:,\\d+)*)-((?:di|tri)?yl(?:idene|idyne)?)\\b", "on-$1-$2"},
      {"\\b(amino|imino)([a-z]+oxy)methyl\\b", "$1($2)methyl"},
      {"\\b(amino|imino)([a-z]+oxy)methylidene\\b", "$1($2)methylidene"},
      {"ane-(\\d+(?:,\\d+)*)-hydrazine\\b", "an-$1-ylhydrazine"},
      {"ene-(\\d+(?:,\\d+)*)-hydrazine\\b", "en-$1-ylhydrazine"},
      {"yne-(\\d+(?:,\\d+)*)-hydrazine\\b", "yn-$1-ylhydrazine"},
      {"\\b(amino|imino)\\(", "($1)("},
  };
  for (const auto& [pattern, format] : plain) rows.push_back({pattern, "", format, nullptr});
  // Near misses stand beside the hits: "benzenolate" contains benzenol but no word boundary after
  // it, and "21-formyl" has a digit before its 1. The empty text is included as well.
  const std::vector<std::string> inputs = {
      "(benzyloxy)benzene", "2-(benzyloxy)ethanol", "x(benzyloxy)y", ")(benzyl)x", "(ethenyl)(ethenyl)",
      "1-(ethenyl)cyclohexane", "1-formyl", "21-formyl 1-formic acid", "(1-formamide)", "x1-formaldehyde",
      "1-azacyclopent-2-ene", "21-azacyclopent-3-en-2-yl", "a1-azacyclopenta-2,4-dien-3-ylidene",
      "-1-azacyclopent-2-en-1-yl", "methanoic acid", "ethanoic acid", "2-chloroethanoate", "methanehydrazide",
      "ethanehydrazide", "thioxomethyl", "dioxomethyl", "2-oxomethylx", "ethyl-1-formate", "1-(methylamino)methanenitrile",
      "1-(2-chloro)aminomethanenitrile", "benzen-1-ol", "4-benzen-1-amine", "benzenolate", "benzenecarbonitrile",
      "benzene-1-carboxylic acid", "1-methanethiol", "x-1-methanethiol", "ethoxyiminomethyl", "imino(methoxo)methyl",
      "iminoethoxomethyl", "propane-1,2-diyl", "butane-2-ylidene", "pent-2-ene-1-yl", "pent-1-yne-3-yl",
      "butane-1,4-diyl", "propan-2-one-1-yl", "aminomethoxymethyl", "iminoethoxymethylidene", "propane-2-hydrazine",
      "but-2-ene-1-hydrazine", "amino(phenyl)", "imino(x)", "", "x",
  };
  ::quorvane::test::ScratchFolder folder;
  std::string spec = "[", in = "[";
  for (size_t i = 0; i < rows.size(); ++i) {
    const DifferentialRow& r = rows[i];
    // Both engines read $1, $& and $$ alike, so one format serves Node and std::regex once the
    // "\1" of the rule tables is converted.
    const std::string node_format = r.rule_row ? rule_replacement_format(r.format) : r.format;
    spec += std::string(i ? "," : "") + "[" + quote_js(r.lookbehind + r.ours) + "," + quote_js(node_format) + "]";
  }
  for (size_t i = 0; i < inputs.size(); ++i) in += (i ? "," : "") + quote_js(inputs[i]);
  const std::string rows_path = folder.write("rows.json", spec + "]"), in_path = folder.write("inputs.json", in + "]");
  // The rows form the outer loop and the inputs the inner one, an order the comparison below
  // relies on. The g flag replaces every match, as std::regex_replace does, and JSON.stringify
  // keeps each result on one line.
  const std::string script = folder.write("check.js", R"JS(
const fs = require('fs');
const rows = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const inputs = JSON.parse(fs.readFileSync(process.argv[3], 'utf8'));
for (const [pattern, format] of rows)
  for (const text of inputs) console.log(JSON.stringify(text.replace(new RegExp(pattern, 'g'), format)));
)JS");
  // The script takes the rows file first and the inputs file second. The paths stand in single
  // quotes, so they must not contain one.
  const ::quorvane::test::CommandResult r =
      ::quorvane::test::run_command("node '" + script + "' '" + rows_path + "' '" + in_path + "'");
  // A pattern that Node rejects ends the script with an error, so the test stops here and shows
  // its output.
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream lines(r.output);
  for (const DifferentialRow& row : rows) {
    std::string pattern = row.ours, format = row.rule_row ? rule_replacement_format(row.format) : row.format;
    // The format must already be converted at this point, because the rewriting renumbers
    // references of the form $1 and not "\1".
    if (row.rule_row) emulate_leading_lookbehind(pattern, format);
    const std::regex re(pattern, std::regex::ECMAScript);
    for (const std::string& text : inputs) {
      std::string node;
      // If Node printed too few lines, the test stops here and does not compare against an empty
      // string.
      ASSERT_TRUE(std::getline(lines, node));
      // Rows without a guard go directly through std::regex_replace; the others need the loop that
      // asks the guard at each match.
      const std::string ours = row.guard ? regex_replace_if(text, re, format, row.guard) : std::regex_replace(text, re, format);
      // Our result is quoted first because Node's line is still in its JSON form.
      EXPECT_EQ(quote_js(ours), node) << "pattern " << row.lookbehind << row.ours << " on '" << text << "'";
    }
  }
}

}  // namespace
}  // namespace quorvane::naming::oc
