/*
 * Checks the functions that clean up a chemical name's text. normalise_name turns markup, Greek
 * letters and typographic characters into ASCII spellings and throws std::runtime_error, with the
 * message pinned word for word, on input it cannot use. Two separate rewrites move bonding numbers
 * and spiro hydrogens to the place the expected text shows, and give back the same text where they
 * do not apply. The replacement table and the UTF-8 decoder are also tested directly. The tests
 * share no state, so their order does not matter.
 */
#include "naming/n2s/parse/name_normalisation.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace quorvane::naming {
namespace {

// Both fields are C strings, so a case ends at its first NUL; a name with a NUL inside needs a
// string_view with an explicit length, as in the NUL test below.
struct NormCase {
  const char* input;
  const char* expected;
};

// Only known markup is replaced: "&alphax;" and "<b>" come through as written. Spelling is matched
// without regard to case but written in lower case, hence "sulfURIC ACID". A superscript character
// gets a caret only after a digit, one for the whole run (10^23).
TEST(NameNormalisation, CleansMarkupAndNonAsciiText) {
  // Some literals are cut in two, as in "a\xC2\xAD" "b", because a hex escape takes every hex
  // digit after it and would swallow the b.
  const NormCase cases[] = {
      {"  benzene\t", "benzene"},
      {"ethyl\tacetate", "ethyl acetate"},
      {"$a-pinene", "alpha-pinene"},
      {"&alpha;-pinene", "alpha-pinene"},
      {"&ALPHA;-pinene", "alpha-pinene"},
      {".alpha.-pinene", "alpha-pinene"},
      {".a.-pinene", "alpha-pinene"},
      {"\xCE\xB1-pinene", "alpha-pinene"},
      {"&alphax;-pinene", "&alphax;-pinene"},
      {"A.fwdarw.B", "A->B"},
      {"2.5.", "2.5."},
      {"Sulphuric acid", "sulfuric acid"},
      {"SULPHURIC ACID", "sulfURIC ACID"},
      {"Fe<SUP>3+</sup>", "Fe^3+"},
      {"a<b>c", "a<b>c"},
      {"x<", "x<"},
      {"H\xE2\x82\x82O", "H2O"},               // subscript two
      {"10\xC2\xB2", "10^2"},                   // superscript two after a digit
      {"x\xC2\xB2", "x2"},                      // after a letter: plain digit
      {"\xC2\xB2\xC2\xB3", "23"},               // two superscripts at the start
      {"10\xC2\xB2\xC2\xB3", "10^23"},
      {"2\xE2\x80\xB2", "2'"},                  // prime
      {"2\xE2\x80\xB3", "2''"},                 // double prime
      {"2\xE2\x80\xB4", "2'''"},
      {"2\xE2\x81\x97", "2''''"},
      {"2\"", "2''"},
      {"2`", "2'"},
      {"\xE2\x80\x98x\xE2\x80\x99", "'x'"},
      {"\xC3\x9F-carotene", "beta-carotene"},   // sharp s reads as beta
      {"\xCE\xB2-D-glucose", "beta-D-glucose"},
      {"\xCF\x82", "stigma"},
      {"\xCF\x89", "omega"},
      {"caf\xC3\xA9ine", "cafeine"},
      {"\xEF\xAC\x81ne", "fine"},               // fi ligature
      {"a\xC2\xAD" "b", "ab"},                     // soft hyphen vanishes
      {"a\xC2\xA0" "b", "a b"},
      {"1\xE2\x80\x93" "2", "1-2"},             // en dash
      {"\xEF\xBC\x88" "x\xEF\xBC\x89", "(x)"},
      {"a\x01" "b", "ab"},
      {"a\x7f", "a\x7f"},
      {"\xC1\x81", "A"},                        // overlong A is ASCII
  };
  for (const NormCase& c : cases) EXPECT_EQ(normalise_name(c.input), c.expected) << c.input;
}

// The bonding number moves out of the ring's locant list while the bare locant stays in it:
// 1,3,2lambda^4- becomes 2lambda^4-1,3,2-. A list belonging to an earlier prefix, such as
// 1,1-dioxo, is not touched.
TEST(NameNormalisation, BondingNumbersLeaveTheRingLocants) {
  const std::pair<const char*, const char*> cases[] = {
      {"2-oxo-1,3,2lambda^4-dioxathiolane", "2-oxo-2lambda^4-1,3,2-dioxathiolane"},
      {"1,1-dioxo-1lambda^6,2-benzothiazol-3(2H)-one", "1,1-dioxo-1lambda^6-1,2-benzothiazol-3(2H)-one"},
      {"3-(1,3,2lambda^5-dioxaphospholan-2-yl)propane", "3-(2lambda^5-1,3,2-dioxaphospholan-2-yl)propane"},
      // Replacement prefixes and von Baeyer names keep their locants; a list
      // without a bonding number is no business of this pass.
      {"7,7-dioxo-2,7lambda^6-dithia-4-azabicyclo[3.3.0]oct-3-ene", "7,7-dioxo-2,7lambda^6-dithia-4-azabicyclo[3.3.0]oct-3-ene"},
      {"1,3-dioxolane", "1,3-dioxolane"},
      {"1,3,5-triaza-2lambda^5,4lambda^5,6lambda^5-triphosphabenzene",
       "1,3,5-triaza-2lambda^5,4lambda^5,6lambda^5-triphosphabenzene"},
      {"1lambda^6-thiane", "1lambda^6-thiane"},
  };
  for (const auto& [name, rewritten] : cases) EXPECT_EQ(lambda_before_ring_locants(name), rewritten) << name;
}

// Hydrogen written after the spiro locant, as in 1(3H), goes before "spiro" but after any
// substituent prefixes, and keeps its prime (2'H). In the second case [9H] sits on the spiro atom
// 9' itself and is dropped, so only 3H moves.
TEST(NameNormalisation, SpiroHydrogenGoesToTheFront) {
  const std::pair<const char*, const char*> cases[] = {
      {"spiro[isobenzofuran-1(3H),9'-xanthene]-3-one", "3H-spiro[isobenzofuran-1,9'-xanthene]-3-one"},
      {"3',6'-dihydroxyspiro[isobenzofuran-1(3H),9'-[9H]xanthen]-3-one",
       "3',6'-dihydroxy-3H-spiro[isobenzofuran-1,9'-xanthen]-3-one"},
      {"spiro[cyclohexane-1,1'(2'H)-naphthalene]", "2'H-spiro[cyclohexane-1,1'-naphthalene]"},
      // Hydrogen bracketed at another atom than the spiro atom stays for the parser
      // to judge; spiro texts without hydrogen, and dispiro ones, are left alone.
      {"spiro[cyclohexane-1,9'-[10H]anthracene]", "spiro[cyclohexane-1,9'-[10H]anthracene]"},
      {"spiro[cyclohexane-1,1'-indene]", "spiro[cyclohexane-1,1'-indene]"},
      {"dispiro[cyclopropane-1,1'(2'H)-naphthalene-4',1''-cyclopropane]",
       "dispiro[cyclopropane-1,1'(2'H)-naphthalene-4',1''-cyclopropane]"},
  };
  for (const auto& [name, rewritten] : cases) EXPECT_EQ(spiro_hydrogen_to_front(name), rewritten) << name;
}

TEST(NameNormalisation, RefusesBlankNamesAndUnknownCharacters) {
  for (const char* blank : {"", "   ", " \t\n\r "}) {
    try {
      normalise_name(blank);
      // FAIL records the failure and returns from the test, so the blanks after an accepted one
      // are not tried.
      FAIL() << "accepted a blank name";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Input chemical name was blank!");
    }
  }
  // A well-formed character without a replacement and a malformed byte sequence give the same
  // message. The first entry is U+00D1, which the table test below also expects to have no
  // replacement.
  const char* unknown[] = {"\xC3\x91" "a",  // N tilde
                           "\xCE\x91",      // capital alpha
                           "a\x80" "b",     // stray continuation byte
                           "ab\xE2\x82",    // cut sequence
                           "\xC2\x85"};     // C1 control
  for (const char* name : unknown) {
    try {
      normalise_name(name);
      FAIL() << "accepted " << name;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Unrecognised unicode character in chemical name");
    }
  }
}

TEST(NameNormalisation, RefusesANulInsideTheName) {
  try {
    // The length 8 counts three letters, the NUL and four letters; built from the bare literal,
    // the view would stop at "eth" and the test would check nothing.
    normalise_name(std::string_view("eth\0anol", 8));
    FAIL() << "read past a NUL";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Chemical name holds a NUL byte");
  }
  // Trailing control bytes, a C string's terminator among them, are trimmed.
  EXPECT_EQ(normalise_name(std::string_view("ethanol\0", 8)), "ethanol");
  // Another control byte inside the name is dropped, not refused; NUL is the exception.
  EXPECT_EQ(normalise_name("eth\x01" "anol"), "ethanol");
}

// Counts the entries from U+0080 to U+FFFF, so adding or removing one there means changing the
// number here. Subscript and superscript nine both give a plain "9": the table's text carries no
// caret.
TEST(NameNormalisation, ReplacementTableHas181CodePoints) {
  int count = 0;
  for (uint32_t cp = 0x80; cp < 0x10000; ++cp)
    if (unicode_replacement(cp)) ++count;
  EXPECT_EQ(count, 181);
  EXPECT_FALSE(unicode_replacement(0x00D1));
  EXPECT_FALSE(unicode_replacement(0x00D8));
  EXPECT_EQ(*unicode_replacement(0x2089), "9");
  EXPECT_EQ(*unicode_replacement(0x2079), "9");
}

// Each call returns one code point and moves pos past the bytes it used, here 1, 2, 3, 4 and then
// 1. A byte that cannot start a character gives U+FFFD and still advances, so a loop over the text
// comes to an end.
TEST(NameNormalisation, DecodesUtf8ByTheLeadByte) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF";
  size_t pos = 0;
  EXPECT_EQ(decode_utf8_at(text, pos), 'a');
  EXPECT_EQ(decode_utf8_at(text, pos), 0xE9u);
  EXPECT_EQ(decode_utf8_at(text, pos), 0x20ACu);
  EXPECT_EQ(decode_utf8_at(text, pos), 0x1F600u);
  EXPECT_EQ(decode_utf8_at(text, pos), 0xFFFDu);
  EXPECT_EQ(pos, text.size());
  // The lead byte asks for three bytes and two are left: the result is U+FFFD and pos stops at the
  // end of the text, not beyond it.
  const std::string cut = "\xE2\x82";
  pos = 0;
  EXPECT_EQ(decode_utf8_at(cut, pos), 0xFFFDu);
  EXPECT_EQ(pos, cut.size());
}

}  // namespace
}  // namespace quorvane::naming
