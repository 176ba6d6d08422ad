/*
 * Pins the word parts that names are built from: multipliers, alkane stems, bond infixes and
 * element entries. One numeral appears in several forms: 11 is undeca, undecakis, or aundecaen as
 * an infix. Counts and symbols without an entry must raise an oc_vocab message that repeats the
 * bad value. Composed numerals are cached per thread, which the last test checks.
 */
#include "naming/oc/base/vocabulary.h"

#include <functional>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>
#include "support/error_text.h"

namespace quorvane::naming::oc {
namespace {

using ::quorvane::test::error_of;

TEST(Vocabulary, MultipliersAndNumerals) {
  struct Case {
    int32_t n;
    const char *simple, *complex;
  };
  // Numerals run from units to hundreds: 999 is nona, nonaconta, nonacta. The i of icosa drops
  // after a vowel, so 22 is docosa but 21 henicosa. The complex form adds kis, except that 2 gives
  // bis.
  const Case cases[] = {{2, "di", "bis"},       {4, "tetra", "tetrakis"},      {11, "undeca", "undecakis"},
                        {20, "icosa", "icosakis"}, {21, "henicosa", "henicosakis"}, {22, "docosa", "docosakis"},
                        {30, "triaconta", "triacontakis"}, {31, "hentriaconta", "hentriacontakis"},
                        {99, "nonanonaconta", "nonanonacontakis"}, {100, "hecta", "hectakis"},
                        {101, "henhecta", "henhectakis"}, {102, "dohecta", "dohectakis"},
                        {111, "undecahecta", "undecahectakis"}, {120, "icosahecta", "icosahectakis"},
                        {121, "henicosahecta", "henicosahectakis"}, {200, "dicta", "dictakis"},
                        {999, "nonanonacontanonacta", "nonanonacontanonactakis"}};
  for (const Case& c : cases) {
    EXPECT_EQ(simple_multiplier(c.n), c.simple) << c.n;
    EXPECT_EQ(complex_multiplier(c.n), c.complex) << c.n;
  }
  // Multipliers exist for 2 to 999; a single group takes none, so callers must handle 1
  // themselves.
  for (int32_t bad : {0, 1, 1000, -3})
    EXPECT_EQ(error_of([bad] { simple_multiplier(bad); }), "oc_vocab: no multiplier for count " + std::to_string(bad));
  // composed_numeral refuses 20 although simple_multiplier answers icosa for it, so it cannot
  // stand in for the general lookup.
  for (int32_t bad : {20, 1000})
    EXPECT_EQ(error_of([bad] { composed_numeral(bad); }),
              "oc_vocab: composed numeral out of range: " + std::to_string(bad));
}

TEST(Vocabulary, StemsAndInfixes) {
  EXPECT_EQ(alkane_stem(1), "meth");
  // The stem but is a retained one, while from 5 on stems follow the numerals.
  EXPECT_TRUE(alkane_stem_entry(4).retained_stem);
  EXPECT_FALSE(alkane_stem_entry(5).retained_stem);
  // Longer stems are the multiplier without its final a: triaconta gives triacont.
  EXPECT_EQ(alkane_stem(30), "triacont");
  EXPECT_EQ(alkane_stem(31), "hentriacont");
  EXPECT_EQ(alkane_stem(40), "tetracont");
  EXPECT_EQ(alkane_stem(100), "hect");
  EXPECT_EQ(alkane_stem(101), "henhect");
  EXPECT_EQ(error_of([] { alkane_stem(0); }), "oc_vocab: no stem for length 0");

  EXPECT_EQ(bond_infix("double", 1), "en");
  // Above one bond the infix starts with a linking a: hex and atriyn make hexatriyn.
  EXPECT_EQ(bond_infix("triple", 3), "atriyn");
  EXPECT_EQ(bond_infix("double", 10), "adecaen");
  EXPECT_EQ(bond_infix("double", 11), "aundecaen");
  EXPECT_EQ(bond_infix("triple", 21), "ahenicosayn");
  EXPECT_EQ(bond_infix("single", 11), "aundecaan");
  EXPECT_EQ(bond_infix("single", 1), "an");
  EXPECT_EQ(error_of([] { bond_infix("double", 0); }), "oc_vocab: no double infix for count 0");
  // Single answers for 1 and 11 but not for 2, so an accepted count says nothing about smaller
  // ones.
  EXPECT_EQ(error_of([] { bond_infix("single", 2); }), "oc_vocab: no single infix for count 2");
  EXPECT_EQ(error_of([] { bond_infix("triple", 1000); }), "oc_vocab: no triple infix for count 1000");
  EXPECT_EQ(error_of([] { bond_infix("quadruple", 1); }), "oc_vocab: no bond type 'quadruple'");
  EXPECT_EQ(bond_type_entry("single").parent_infix, "an");
  EXPECT_EQ(bond_type_entry("double").parent_infix, "");
  EXPECT_EQ(bond_type_entry("triple").order, 3);
}

TEST(Vocabulary, Elements) {
  EXPECT_EQ(element_table().size(), 27u);
  // Carbon has an entry but neither prefix, so the has_ flags must be checked before the prefixes
  // are used.
  const ElementVocabEntry& c = element_entry("C");
  EXPECT_FALSE(c.has_replacement_prefix);
  EXPECT_FALSE(c.has_substituent_prefix);
  EXPECT_EQ(element_entry("S").replacement_prefix, "thia");
  EXPECT_EQ(element_entry("S").replacement_seniority, 6);
  EXPECT_EQ(element_entry("Na").replacement_seniority, 88);
  // Sodium has a replacement seniority without a substituent prefix: one does not imply the other.
  EXPECT_FALSE(element_entry("Na").has_substituent_prefix);
  EXPECT_EQ(element_entry("Bi").substituent_prefix, "bismuthanyl");
  EXPECT_EQ(element_entry("Al").name, "aluminium");
  EXPECT_EQ(error_of([] { element_entry("Xe"); }), "oc_vocab: unknown element 'Xe'");
  // Symbols are case-sensitive, so cl is not read as Cl.
  EXPECT_EQ(error_of([] { element_entry("cl"); }), "oc_vocab: unknown element 'cl'");
}

TEST(Vocabulary, ComposedEntriesPerThread) {
  std::string a, b;
  // The result is copied into a string that outlives the thread, since a reference into a thread's
  // cache must not be used after that thread ends. The joins come before a and b are read.
  std::thread t1([&] { a = simple_multiplier(25); });
  std::thread t2([&] { b = simple_multiplier(25); });
  t1.join();
  t2.join();
  EXPECT_EQ(a, "pentacosa");
  EXPECT_EQ(a, b);
  EXPECT_EQ(&simple_multiplier(25), &simple_multiplier(25)) << "served from this thread's cache";
}

}  // namespace
}  // namespace quorvane::naming::oc
