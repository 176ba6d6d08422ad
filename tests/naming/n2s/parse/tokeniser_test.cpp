/*
 * Cuts chemical names into words and checks the word texts, the kind each word's symbols give it
 * and the component_end marks between parts of a mixture. The boolean passed to tokenise_name
 * decides whether a stray space may be closed up: "ethan ol" becomes one word with true and leaves
 * "ol" over with false. Text that cannot be read comes back in the result, while unbalanced
 * brackets throw. The later tests feed the helpers hand-made symbol lists.
 */
#include "naming/n2s/parse/tokeniser.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quorvane::naming {
namespace {

std::vector<std::string> texts(const TokenisedName& t) {
  std::vector<std::string> out;
  for (const NameWord& w : t.words) out.push_back(w.text);
  return out;
}

TEST(Tokeniser, SplitsNamesIntoWords) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
  };
  // Word boundaries follow the grammar, not the spaces: "benzoic acid" stays one word,
  // "ethylchloride" becomes two, and a collective index note such as "(9CI)" leaves no word.
  const Case cases[] = {
      {"ethyl acetate", {"ethyl", "acetate"}},
      {"benzoic acid", {"benzoic acid"}},
      {"ethylchloride", {"ethyl", "chloride"}},
      {"Ethylchloride", {"ethyl", "chloride"}},
      {"benzene (9CI)", {"benzene"}},
      {"2-(4-methyl phenyl)ethanol", {"2-(4-methylphenyl)ethanol"}},
      {"ethan ol", {"ethanol"}},
      {"meth anol", {"methanol"}},
      {"sodium chloride; water", {"sodium", "chloride", "water"}},
      {"ethanol compound with water", {"ethanol", "water"}},
  };
  for (const Case& c : cases) {
    const TokenisedName t = tokenise_name(c.name, true);
    EXPECT_TRUE(t.unparsed.empty()) << c.name << ": " << t.unparsed;
    EXPECT_EQ(texts(t), c.words) << c.name;
  }
  const TokenisedName ester = tokenise_name("ethyl acetate", true);
  EXPECT_EQ(word_kind_of(ester.words[0].readings[0].symbols), WordKind::substituent);
  EXPECT_EQ(word_kind_of(ester.words[1].readings[0].symbols), WordKind::full);
  EXPECT_FALSE(ester.words[0].component_end || ester.words[1].component_end);
  const TokenisedName salt = tokenise_name("sodium chloride; water", true);
  // The mark sits on the last word before the separator, here "chloride" at index 1, so "sodium"
  // stays unmarked.
  EXPECT_TRUE(salt.words[1].component_end);
  EXPECT_FALSE(salt.words[0].component_end);
  EXPECT_TRUE(tokenise_name("ethanol compound with water", true).words[0].component_end);
  // The component phrase does not follow a substituent word.
  const TokenisedName sub = tokenise_name("ethyl compound with water", true);
  ASSERT_FALSE(sub.words.empty());
  EXPECT_FALSE(sub.words[0].component_end);
}

TEST(Tokeniser, ReportsTheFirstFailure) {
  const TokenisedName strict = tokenise_name("ethan ol", false);
  EXPECT_EQ(strict.unparsed, "ol");
  EXPECT_EQ(strict.reported_uninterpretable, "ol");
  EXPECT_EQ(strict.reported_unparseable, "ol");
  const TokenisedName bad = tokenise_name("ethanol xyz", true);
  EXPECT_EQ(bad.unparsed, "xyz");
  EXPECT_EQ(bad.reported_uninterpretable, "xyz");
  try {
    tokenise_name("(2-methyl", true);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unmatched opening bracket found in: (2-methyl");
  }
  try {
    remove_spaces_inside_brackets("a) b");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unmatched closing bracket found in: a) b");
  }
  // Order matters less than balance here: ")(" comes back unchanged, while the lone bracket of "a)
  // b" throws.
  EXPECT_EQ(remove_spaces_inside_brackets(")("), ")(");
  EXPECT_EQ(remove_spaces_inside_brackets(""), "");
  EXPECT_EQ(remove_spaces_inside_brackets("a (b c) d"), "a (bc) d");
}

TEST(Tokeniser, RecognisesCollectiveIndexNotes) {
  for (const char* yes : {"(9CI)", "[8CI,9CI]", "(9ci)(8ci)", "9CI", "12ci", "{8CI 9CI}"})
    EXPECT_TRUE(is_cas_collective_index(yes)) << yes;
  // Refused for, among others, a mismatched pair, a zero, a missing bracket, three digits or text
  // after the note.
  for (const char* no : {"", "(9CI]", "(0CI)", "(9CI", "123ci", "9C", "(CI)", "(9CI) x"})
    EXPECT_FALSE(is_cas_collective_index(no)) << no;
}

TEST(Tokeniser, TypesWordsByTheirLastSymbol) {
  EXPECT_EQ(word_kind_of({'a', kEndOfMainGroup}), WordKind::full);
  EXPECT_EQ(word_kind_of({'a', kEndOfSubstituent}), WordKind::substituent);
  EXPECT_EQ(word_kind_of({kEndOfFunctionalGroup}), WordKind::functionalTerm);
  EXPECT_THROW(word_kind_of({}), std::runtime_error);
  EXPECT_THROW(word_kind_of({'a'}), std::runtime_error);
  // A chunk closes with its end symbol, giving sizes 3 and 2; the trailing 'x' has no end symbol
  // after it and forms no chunk.
  const auto chunks = split_annotations_into_words({'l', 'a', kEndOfSubstituent, 'a', kEndOfMainGroup, 'x'});
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0].size(), 3u);
  EXPECT_EQ(chunks[1].size(), 2u);
  // Tokens and symbols run in parallel. The end symbol's token is empty, so joining "eth", "yl"
  // and "" gives "ethyl".
  WordReading sub{{"eth", "yl", ""}, {'a', 'i', kEndOfSubstituent}, {0, 0, 0}};
  WordReading full{{"x", ""}, {'a', kEndOfMainGroup}, {0, 0}};
  // The last reading decides: the substituent alone gives false, and adding a full word after it
  // gives true.
  EXPECT_FALSE(ends_in_full_word_or_functional_term({sub}));
  EXPECT_TRUE(ends_in_full_word_or_functional_term({sub, full}));
  EXPECT_THROW(ends_in_full_word_or_functional_term({WordReading{}}), std::runtime_error);
  EXPECT_EQ(join_tokens(sub), "ethyl");
}

}  // namespace
}  // namespace quorvane::naming
