/*
 * Checks the table of word rules and the tests that decide whether a word fits a rule's pattern. A
 * pattern can ask for a functional group type or for a kind of ending, and endings are judged
 * either on the word's text or on the tokens of its parsed element. The last test covers the
 * element data used to tell covalent pairs from ionic ones.
 */
#include "naming/n2s/parse/word_rules.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "naming/n2s/parse/word_rule_assignment.h"

namespace quorvane::naming {
namespace {

// Positions count from 0 in table order, so adding, removing or moving a rule shifts these indexes
// and the size.
TEST(WordRules, TableLoadsInOrder) {
  const auto& rules = word_rules();
  ASSERT_EQ(rules.size(), 73u);
  EXPECT_EQ(rules[0].name, "monovalentFunctionalGroup");
  EXPECT_EQ(rules[0].words[1].functional_group_type, "monoValentGroup");
  EXPECT_EQ(rules[51].name, "hydrateOrHydrohalide");
  EXPECT_EQ(rules[51].words[1].functional_group_type, "addedMolecule");
  EXPECT_EQ(rules[71].name, "polymer");
  EXPECT_EQ(rules[71].type, "polymer");
  EXPECT_EQ(rules[4].name, "dialkylPhosphite");
  EXPECT_EQ(rules[7].name, "dialkylPhosphate");
  EXPECT_EQ(rules[52].name, "baseSalt");
  EXPECT_EQ(rules[20].words.size(), 9u);
  // Equal addresses show that repeated calls hand back the same table, not a fresh copy.
  EXPECT_EQ(&word_rules(), &rules);
}

TEST(WordRules, EndingTests) {
  // Case is ignored and the word "acid" may follow with or without a space, but "acid" alone has
  // no "ic" or "ous" before it and fails.
  for (const char* yes : {"ethanoic acid", "ethanoicacid", "sulfurous", "ACETIC"}) EXPECT_TRUE(is_acid_ending(yes)) << yes;
  for (const char* no : {"acid", "ethanol", ""}) EXPECT_FALSE(is_acid_ending(no)) << no;
  // Amides count here as well as the "ate" and "ite" endings.
  for (const char* yes : {"acetate", "nitrite", "acetamide", "ate"}) EXPECT_TRUE(is_ate_ending(yes)) << yes;
  EXPECT_FALSE(is_ate_ending("chloride"));
  EXPECT_EQ(strip_closing_brackets("ol)]}"), "ol");
}

// The pattern has to reach the end of the word: "ol" with optional closing brackets accepts
// "ethanol)" but not "ethanolate". The lookbehind pattern inverts the test, so "iron" passes
// because it ends in neither "ic" nor "ous".
TEST(WordRules, EndsWithRegexCases) {
  struct Case {
    const char* pattern;
    const char* word;
    bool expected;
  };
  const Case cases[] = {
      {"ol[\\]\\)\\}]*", "ethanol)", true},
      {"ol[\\]\\)\\}]*", "propanol]}", true},
      {"ol[\\]\\)\\}]*", "ethanolate", false},
      {"(?<!ic|ous)", "sulfuric", false},
      {"(?<!ic|ous)", "sulfurous", false},
      {"(?<!ic|ous)", "iron", true},
      {"^(N,N-)?diacet(ic[ ]?acid|at[e]?)", "N,N-diacetic acid", true},
      {"^(N,N-)?diacet(ic[ ]?acid|at[e]?)", "diacetate", true},
      {"^(N,N-)?diacet(ic[ ]?acid|at[e]?)", "diacetyl", false},
      {"amid[e]?[\\]\\)\\}]*", "acetamide)", true},
      {"(diyl|ylen[e]?)[\\]\\)\\}]*", "ethylene", true},
      {"(diyl|triyl|tetrayl|pentayl|hexayl|heptayl|octayl|nonayl|decayl)[\\]\\)\\}]*", "propane-1,2,3-triyl", true},
      {"(triyl|tetrayl|pentayl|hexayl|heptayl|octayl|nonayl|decayl)[\\]\\)\\}]*", "ethane-1,2-diyl", false},
  };
  for (const Case& c : cases) EXPECT_EQ(matches_ends_with_regex(c.pattern, c.word), c.expected) << c.pattern << " " << c.word;
  // Although "x+" is a valid regular expression that would match "x", it throws: just a limited
  // set of pattern forms is understood, so a rule with a new form needs support added in the
  // matcher.
  EXPECT_THROW(matches_ends_with_regex("x+", "x"), std::runtime_error);
}

// A word element with one chunk holding the given tokens (name, text, attributes).
std::unique_ptr<PtNode> word_of(const char* type, const char* value,
                                std::initializer_list<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>> tokens) {
  auto w = std::make_unique<PtNode>("word");
  w->set_attribute("type", type);
  w->set_attribute("value", value);
  // The new node belongs to the word; this raw pointer stays usable as long as the word lives.
  PtNode* chunk = w->add_new_child(std::string(type) == "full" ? "root" : std::string(type) == "functionalTerm" ? "functionalTerm" : "substituent");
  for (const auto& [name, attrs] : tokens) {
    PtNode* t = chunk->add_new_child(name);
    for (const auto& [k, v] : attrs) t->set_attribute(k, v);
  }
  return w;
}

TEST(WordRules, WordEndingsLookPastClosingBrackets) {
  auto olate = word_of("full", "x", {{"suffix", {{"value", "ate"}}}, {"suffix", {{"value", "olate"}}}});
  EXPECT_TRUE(word_ends_with(*olate, "ateGroup"));  // through the earlier "ate"
  // Without an "ate" token before it, "olate" does not count as an ateGroup, which shows that the
  // earlier token decided the case above.
  auto only_olate = word_of("full", "x", {{"suffix", {{"value", "olate"}}}});
  EXPECT_FALSE(word_ends_with(*only_olate, "ateGroup"));
  auto bracketed = word_of("full", "x", {{"suffix", {{"value", "ic"}}}, {"closebracket", {}}});
  EXPECT_TRUE(word_ends_with(*bracketed, "acid"));
  // Once the closing bracket is skipped this term has no token left to compare, and that is an
  // error, not a mismatch.
  auto term = word_of("functionalTerm", "x", {{"closebracket", {}}});
  WordPattern p;
  p.type = "functionalTerm";
  p.functional_group_type = "monoValentGroup";
  EXPECT_THROW(element_matches(*term, p), std::runtime_error);
}

// An element without a value, such as helium, never makes a covalent pair here. Of the others, P
// and Cl lie close enough together, Na and Cl too far apart.
TEST(WordRuleSpecials, ElectronegativityDecidesCovalentPairs) {
  EXPECT_TRUE(is_covalent_pair("P", "Cl"));
  EXPECT_FALSE(is_covalent_pair("Na", "Cl"));
  EXPECT_FALSE(is_covalent_pair("He", "Cl"));
  EXPECT_EQ(*electronegativity("Lr"), 1.30);
  EXPECT_FALSE(electronegativity("He"));
  EXPECT_TRUE(is_halogen("At"));
  EXPECT_FALSE(is_halogen("O"));
  PtNode g("group");
  // The symbol is read the same way with or without the square brackets of an atom's SMILES.
  g.set_attribute("value", "[Na]");
  EXPECT_EQ(elementary_atom_symbol(g), "Na");
  g.set_attribute("value", "[Ti]");
  EXPECT_EQ(elementary_atom_symbol(g), "Ti");
  g.set_attribute("value", "Fe");
  EXPECT_EQ(elementary_atom_symbol(g), "Fe");
}

}  // namespace
}  // namespace quorvane::naming
