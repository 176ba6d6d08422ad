/*
 * Checks the path from a whole name to word trees, in which the words are grouped under word
 * rules. A name may give several trees, one for each interpretation that fits, and failures
 * surface as exceptions whose message tells the user why. Around this lie two steps on the raw
 * text: reading a component ratio off the end of the name, and turning an inverted CAS index name
 * back into normal word order. Several tests compare compact strings made by the two helpers
 * below, so their format is part of the expectations.
 */
#include "naming/n2s/parse/word_trees.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "naming/n2s/parse/cas_uninversion.h"

namespace quorvane::naming {
namespace {

// Returns the message of whatever exception the name raises, or an empty string when it parses.
// Comparing with a full message therefore also fails for a name that is wrongly accepted, but a
// check that some text is absent passes for a name that parses.
std::string error_of(const char* name) {
  try {
    build_word_trees(name, false);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// "rule(value) rule(value) ..." of each tree's top-level word rules, trees joined by " | ".
std::string rules_of(const char* name) {
  // A missing wordRule shows up as "?", so an ungrouped word is visible in a failed comparison and
  // not silently skipped.
  std::string out;
  for (const auto& tree : build_word_trees(name, false)) {
    if (!out.empty()) out += " | ";
    std::string one;
    for (const auto& c : tree->children) {
      if (!one.empty()) one += " ";
      one += c->attribute_or("wordRule", "?") + "(" + c->attribute_or("value", "") + ")";
    }
    out += one;
  }
  return out;
}

// Order matters in the expected strings, both of the rules within a tree and of the trees.
TEST(WordTrees, GroupsWordsUnderWordRules) {
  struct Case {
    const char* name;
    const char* rules;
  };
  // Similar names can part ways. Aluminium chloride is one covalent additionCompound, while
  // aluminium fluoride stays two separate ions. Titanium chloride is covalent when a count or an
  // oxidation state is given, and two simple words when neither is.
  const Case cases[] = {
      {"ethyl acetate", "ester(ethyl acetate)"},
      {"ethanol", "simple(ethanol)"},
      {"2-chloro ethanol", "simple(2-chloroethanol)"},
      {"sodium chloride", "simple(sodium) simple(chloride)"},
      {"aluminium chloride", "additionCompound(aluminium chloride)"},
      {"aluminium fluoride", "simple(aluminium) simple(fluoride)"},
      {"magnesium chloride", "simple(magnesium) simple(chloride)"},
      {"methylmagnesium chloride", "additionCompound(methylmagnesium chloride)"},
      {"titanium tetrachloride", "additionCompound(titanium tetrachloride)"},
      {"titanium(IV) chloride", "additionCompound(titanium(IV) chloride)"},
      {"titanium chloride", "simple(titanium) simple(chloride)"},
      {"phosphorus trichloride", "additionCompound(phosphorus trichloride)"},
      {"sodium oxide", "simple(sodium) simple(oxide)"},
      {"acetone oxime", "carbonylDerivative(acetone oxime)"},
      {"benzaldehyde phenylhydrazone", "carbonylDerivative(benzaldehyde phenylhydrazone)"},
      {"acetyl chloride", "monovalentFunctionalGroup(acetyl chloride)"},
      {"diethyl ether", "divalentFunctionalGroup(diethyl ether)"},
      {"ethyl methyl ketone", "divalentFunctionalGroup(ethyl methyl ketone)"},
      {"benzoic anhydride", "anhydride(benzoic anhydride)"},
      {"acetic formic anhydride", "anhydride(acetic formic anhydride)"},
      {"ethane-1,2-diyl diacetate", "ester(ethane-1,2-diyl diacetate)"},
      // "hydrogen" reads as an element and as a substituent: one tree each.
      {"methyl hydrogen sulfate", "simple(methylhydrogen) simple(sulfate) | multiEster(methyl hydrogen sulfate)"},
      {"sodium chloride; water", "simple(sodium) simple(chloride) simple(water)"},
      {"dihydrogen", "simple(dihydrogen) | simple(dihydrogen)"},
      {"Acetic acid, ethyl ester", "ester(ethyl Acetate)"},
  };
  for (const Case& c : cases) EXPECT_EQ(rules_of(c.name), c.rules) << c.name;
}

TEST(WordTrees, RewritesOxidesAndStampsRatios) {
  // An ionic oxide becomes its own word with the oxide ion; a peroxide chain when
  // the metal's maximum oxidation state is below 3.
  const auto oxide = build_word_trees("sodium oxide", false);
  // The first child is the metal's word rule, the second the oxide's.
  const PtNode* group = oxide[0]->children[1]->descendants_named("group")[0];
  EXPECT_EQ(*group->attribute("value"), "[O-2]");
  // Barium reaches +2 at most, so "dioxide" is read as one O2 2- ion and not as two oxide ions.
  // The multiplier is used up by that and has to disappear, or the peroxide would be counted
  // twice.
  const auto peroxide = build_word_trees("barium dioxide", false);
  const PtNode* chain = peroxide[0]->children[1]->descendants_named("group")[0];
  EXPECT_EQ(*chain->attribute("value"), "[O-][O-]");
  EXPECT_TRUE(peroxide[0]->children[1]->descendants_named("multiplier").empty());
  EXPECT_EQ(rules_of("silver oxide"), "simple(silver) simple(oxide)");

  const auto ratio = build_word_trees("ethanol acetate (1:1)", false);
  // The ratio is cut off before the name is stored, and its numbers go to the components in order.
  EXPECT_EQ(*ratio[0]->attribute("name"), "ethanol acetate");
  for (const auto& c : ratio[0]->children) EXPECT_EQ(*c->attribute("stoichiometry"), "1");
  EXPECT_EQ(error_of("ethanol acetate (1:2:3)"), "Component and stoichiometry indication mismatch");
  // In a name of marked parts each part is one component, a salt's ions together.
  const auto salt = build_word_trees("calcium sulfate compound with water (1/2)", false);
  // Each stamp is the ratio number followed directly by the group number, if there is one. "10"
  // thus means ratio 1 in group 0, shared by calcium and sulfate, and "2" is the water, which has
  // no group.
  std::string stamps;
  for (const auto& c : salt[0]->children)
    stamps += c->attribute_or("stoichiometry", "-") + c->attribute_or("stoichiometryGroup", "") + " ";
  EXPECT_EQ(stamps, "10 10 2 ");
  // Three numbers fail although the name has three component words, because the two ions count as
  // one part.
  EXPECT_EQ(error_of("calcium sulfate compound with water (1/1/2)"), "Component and stoichiometry indication mismatch");
  // Both trees have the same rule and value; they differ in the group inside, and the second holds
  // the H2 molecule.
  const auto lone = build_word_trees("dihydrogen", false);
  ASSERT_EQ(lone.size(), 2u);
  EXPECT_EQ(*lone[1]->descendants_named("group")[0]->attribute("value"), "[H][H]");
  // A word written "-acid" has the value "acid"; merged words join their values.
  const auto merged = build_word_trees("2-chloro ethanol", false);
  // The space between the merged words leaves one hyphen element in the tree, though the joined
  // value "2-chloroethanol" does not show it.
  EXPECT_EQ(merged[0]->descendants_named("hyphen").size(), 1u);
}

TEST(WordTrees, ReportsWhyANameFails) {
  // With the second argument false a bare substituent is refused; the last check of this test
  // passes true and gets the "substituent" rule for the same name.
  EXPECT_EQ(error_of("ethyl"),
            "ethyl could be parsed but ZODEV was unsure of the meaning of the words (a name that is just a "
            "substituent fails by default)");
  EXPECT_EQ(error_of("ethanol xyz"),
            "ethanol xyz is unparsable due to the following being uninterpretable: xyz The following was not "
            "parseable: xyz");
  EXPECT_EQ(error_of("ethyl (2-"), "Unmatched opening bracket found in: ethyl (2-");
  // The temporary strings here and below live until the full expression ends, so the pointer stays
  // valid during the call.
  EXPECT_EQ(error_of(std::string(3000, 'a').c_str()), "ZODEV: name longer than 2048 bytes; refusing to parse it");
  EXPECT_EQ(error_of((std::string(40, '(') + "ethyl" + std::string(40, ')') + "ethanol").c_str()),
            "ZODEV: brackets nested more than 32 deep; refusing to parse the name");
  // Numbers past six digits fit no locant, count or mass (and would overflow the
  // integers they are read into); leading zeros do not count.
  for (const char* name : {"(99999999999999H)methane", "1lambda99999999-sulfane", "bicyclo[1000000.1.1]heptane"})
    EXPECT_EQ(error_of(name).substr(0, 16), "ZODEV: the numbe") << name;
  EXPECT_EQ(error_of("(99999999999999H)methane"), "ZODEV: the number 99999999999999 in the name is out of range; refusing it");
  // Ten digits, but the value is 2, so the range check must not fire. Nothing is asserted about
  // other errors.
  EXPECT_EQ(error_of("0000000002-chloropropane").find("ZODEV: the number"), std::string::npos);
  EXPECT_EQ(build_word_trees("ethyl", true).front()->children[0]->attribute_or("wordRule", ""), "substituent");
}

// The cut is the length of the name left once the ratio and the space before it are gone: "ethanol
// acetate (1:1)" gives 15. A "?" counts as 1, a single number is no ratio, and the closing bracket
// must match the opening one.
TEST(WordTrees, ReadsComponentRatios) {
  struct Case {
    const char* name;
    bool found;
    std::vector<int> ratios;
    size_t cut;
  };
  const Case cases[] = {
      {"ethanol acetate (1:1)", true, {1, 1}, 15},
      {"x[1/2]", true, {1, 2}, 1},
      {"x(?:2)", true, {1, 2}, 1},
      {"(1:2)", true, {1, 2}, 0},
      {"x (2)", false, {}, 0},
      {"x (a:b)", false, {}, 0},
      {"x (1:2]", false, {}, 0},
      {"1:2)", false, {}, 0},
  };
  for (const Case& c : cases) {
    std::vector<int> ratios;
    // 99 is a value no case expects, so a cut that was never written is noticed.
    size_t cut = 99;
    EXPECT_EQ(read_component_ratios(c.name, ratios, cut), c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(ratios, c.ratios) << c.name;
      EXPECT_EQ(cut, c.cut) << c.name;
    }
  }
  std::vector<int> r;
  size_t cut = 0;
  // Mixing the two separators throws, and so does an empty field, with a different exception type.
  EXPECT_THROW(read_component_ratios("x (1:2/3)", r, cut), std::runtime_error);
  EXPECT_THROW(read_component_ratios("x (1::2)", r, cut), std::invalid_argument);
}

// Prefix terms move in front of the parent, a later one going before an earlier one: "4-methyl-,
// 2-chloro-" becomes "2-chloro-4-methyl". An ester term puts its alkyl in front as a separate word
// and turns the acid into its "ate" form. A bracket left open in a term is closed at the very end
// of the name.
TEST(CasUninversion, RewritesIndexNames) {
  struct Case {
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"Benzoic acid, 2-hydroxy-", "2-hydroxyBenzoic acid"},
      {"Acetic acid, ethyl ester", "ethyl Acetate"},
      {"Propanoic acid, 2-methyl-, methyl ester", "methyl 2-methylPropanoate"},
      {"Benzoic acid, 4-methyl-, 2-chloro-", "2-chloro-4-methylBenzoic acid"},
      {"D-Glucose, 2-deoxy-", "2-deoxy-D-Glucose"},
      {"Benzene (9CI), 1,2-dimethyl-", "1,2-dimethylBenzene"},
      {"Ethanol, 2-amino-", "2-aminoEthanol"},
      {"Benzoic acid, 4-(1-methylethyl-", "4-(1-methylethylBenzoic acid)"},
      {"Ethanol, compd. with water", "Ethanol compd. with water"},
  };
  for (const Case& c : cases) EXPECT_EQ(uninvert_cas_name(c.name), c.expected) << c.name;
  struct Bad {
    const char* name;
    const char* error;
  };
  // A double space produces an empty term, hence the gap in the third message. One open bracket
  // can be repaired, as above, but two terms that each leave one open cannot.
  const Bad bad[] = {
      {"Acetic acid, ester", "ester encountered but no substituents were specified in potential CAS name!"},
      {"Acetic acid, ethyl ester, ethyl ester", "ester formation was mentioned more than once in CAS name!"},
      {"Acetic acid, ethyl  ester", "Unable to interpret:  (as part of a CAS index name)"},
      {"Ethanol, 4-(a-, 3-(b-", "Close bracket appears to be missing"},
      {"Ethanol xyz, 2-amino-", "Invalid CAS name. Parent compound was followed by an unexpected term"},
  };
  for (const Bad& b : bad) {
    try {
      uninvert_cas_name(b.name);
      // ADD_FAILURE records the name and lets the loop go on, where FAIL would end the test at the
      // first bad case.
      ADD_FAILURE() << b.name;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), b.error) << b.name;
    }
  }
  // The ending is rewritten in front of a closing bracket, which is kept. Amino acid names in
  // "ine" become "inate", and a name with no acid ending throws.
  EXPECT_EQ(uninvert_cas_ester("benzoic acid)"), "benzoate)");
  EXPECT_EQ(uninvert_cas_ester("alanine"), "alaninate");
  EXPECT_THROW(uninvert_cas_ester("ethanol"), std::runtime_error);
  // The hyphen between prefix and parent must stay when the parent itself starts with a hyphenated
  // descriptor, as in "2-deoxy-D-Glucose". "alpha" alone has no such hyphen, so it may be joined
  // directly.
  EXPECT_FALSE(may_drop_hyphen_before_parent("D-Glucose"));
  EXPECT_FALSE(may_drop_hyphen_before_parent("tert-butanol"));
  EXPECT_FALSE(may_drop_hyphen_before_parent("alpha-D-x"));
  EXPECT_TRUE(may_drop_hyphen_before_parent("alpha"));
  EXPECT_TRUE(may_drop_hyphen_before_parent("Benzene"));
}

}  // namespace
}  // namespace quorvane::naming
