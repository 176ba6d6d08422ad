/*
 * Pins the string helpers that assemble names: locant order, vowel elision, parentheses,
 * multiplied prefixes, oxy and other heteroatom prefixes, and hyphens. Most tests run a table of
 * inputs with expected results and print the input that fails. The helpers' results have to fit
 * together: 2-chloroethyl counts as complex in is_complex_prefix, takes bis and parentheses in
 * multiply_prefix, and gets inner parentheses in compose_heteroatom_prefix.
 */
#include "naming/oc/base/name_text.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane::naming::oc {
namespace {

TEST(NameText, LocantSortKeys) {
  struct Case {
    std::string text;
    int32_t kind;
    double number;
    std::string letters;
  };
  // Kind 1 marks a locant with a leading number, kind 2 one without, the empty text included,
  // which puts numbers before letters. An added hydrogen in parentheses is dropped, so 1(6H) has
  // the key of 1, while 1lambda^6 keeps its whole text as letters.
  const Case cases[] = {{"", 2, 0, ""},     {"3a", 1, 3, "a"},   {"1(6H)", 1, 1, ""}, {"N'", 2, 0, "N'"},
                        {"2'", 1, 2, "2'"}, {"10", 1, 10, ""},   {"4aH", 1, 4, "aH"}, {"1lambda^6", 1, 1, "1lambda^6"}};
  for (const Case& c : cases) {
    const LocantSortKey k = locant_sort_key(c.text);
    EXPECT_EQ(k.kind, c.kind) << c.text;
    EXPECT_EQ(k.number, c.number) << c.text;
    EXPECT_EQ(k.letters, c.letters) << c.text;
  }
  std::vector<std::string> locants = {"N'", "10", "2a", "2'", "1a", "2", "1'", "N", "1"};
  // Keys compare by kind, number, then letters. An apostrophe precedes letters in ASCII, hence 1,
  // 1', 1a, and 10 follows 2a because numbers compare as values.
  std::stable_sort(locants.begin(), locants.end(),
                   [](const std::string& a, const std::string& b) { return locant_sort_key(a) < locant_sort_key(b); });
  EXPECT_EQ(locants, (std::vector<std::string>{"1", "1'", "1a", "2", "2'", "2a", "10", "N", "N'"}));
  // Such locants tie, so only a stable sort keeps them in the order given.
  EXPECT_EQ(locant_sort_key("2"), locant_sort_key("2(3H)"));
}

TEST(NameText, ElisionVowelsAndParentheses) {
  EXPECT_EQ(join_eliding_final_a("tetraza", "ole"), "tetrazole");
  EXPECT_EQ(join_eliding_final_a("oxa", "thiolane"), "oxathiolane");
  EXPECT_EQ(join_eliding_final_a("tetraza", "Ole"), "tetrazaOle") << "no elision before an upper-case vowel";
  // The letter to drop is the third argument: pentane loses its e before ol.
  EXPECT_EQ(elide_and_join("pentane", "ol", 'e'), "pentanol");
  // Upper case counts as a vowel here, unlike in the elision above, and so does y.
  EXPECT_TRUE(starts_with_vowel("Oxo"));
  EXPECT_TRUE(starts_with_vowel("yl"));
  EXPECT_FALSE(starts_with_vowel(""));
  EXPECT_FALSE(starts_with_vowel("methyl"));
  // The first parenthesis must close at the last character. In (a)(b) it closes earlier, so the
  // text is not one enclosed unit.
  const std::pair<const char*, bool> full[] = {{"()", true}, {"(", false}, {"(a))", false}, {"(a)(b)", false},
                                               {"((a)b)", true}, {"", false}, {"a", false}};
  for (const auto& [t, v] : full) EXPECT_EQ(is_fully_parenthesized(t), v) << t;
  EXPECT_EQ(strip_outer_parentheses("()"), "");
  // Stripping looks at the two end characters without matching them, so a balanced result needs
  // is_fully_parenthesized to hold first. A lone parenthesis cannot be both ends and stays.
  EXPECT_EQ(strip_outer_parentheses("(a)(b)"), "a)(b");
  EXPECT_EQ(strip_outer_parentheses("("), "(");
}

TEST(NameText, ComplexPrefixesAndMultiplication) {
  // Triazolyl and diazenyl count as complex without locant, hyphen or parenthesis: they begin with
  // the letters of tri and di.
  const std::pair<const char*, bool> complex[] = {
      {"methyl", false},          {"phenyl", false},       {"dimethylamino", true}, {"2-chloroethyl", true},
      {"(methylamino)methyl", true}, {"tert-butyl", true}, {"triazolyl", true},     {"diazenyl", true},
      {"1-naphthyl", true},       {"sec butyl", true}};
  for (const auto& [name, v] : complex) EXPECT_EQ(is_complex_prefix(name), v) << name;
  EXPECT_THROW(is_complex_prefix(""), std::runtime_error);
  // Substituted groups keep their marks inside a further prefix; cyclo-, iso- and
  // the like make other parents, and "m" + ethyl is methyl.
  const std::pair<const char*, bool> substituted[] = {
      {"carboxymethyl", true}, {"hydroxymethyl", true},  {"cyclohexylmethyl", true}, {"phenylmethylidene", true},
      {"(4-nitrophenyl)ethyl", true}, {"methyl", false}, {"ethyl", false},           {"phenethyl", false},
      {"isopropyl", false},    {"cyclopropyl", false},   {"biphenyl", false},        {"carbamothioyl", false}};
  for (const auto& [name, v] : substituted) EXPECT_EQ(is_substituted_substituent(name), v) << name;

  EXPECT_EQ(multiply_prefix("methyl", 2, false), "dimethyl");
  EXPECT_EQ(multiply_prefix("2-chloroethyl", 2, false), "bis(2-chloroethyl)");
  EXPECT_EQ(multiply_prefix("(dimethylamino)", 3, false), "tris(dimethylamino)");
  // The flag asks for parentheses even around a simple name taken once; a name already enclosed
  // does not get a second pair.
  EXPECT_EQ(multiply_prefix("ethyl", 1, true), "(ethyl)");
  EXPECT_EQ(multiply_prefix("2-chloroethyl", 1, false), "(2-chloroethyl)");
  EXPECT_EQ(multiply_prefix("(ethyl)", 1, true), "(ethyl)");
  EXPECT_THROW(multiply_prefix("methyl", 0, false), std::runtime_error);

  EXPECT_EQ(join_multiplied_prefixes({"methyl", "methyl"}), "dimethyl");
  // Equal names are counted first and the groups ordered alphabetically, so ethyl moves ahead of
  // methyl. The multiplied group stays bare and the single one is enclosed.
  EXPECT_EQ(join_multiplied_prefixes({"methyl", "ethyl", "ethyl"}), "diethyl(methyl)");
  EXPECT_EQ(join_multiplied_prefixes({"methyl", "ethyl"}), "(ethyl)(methyl)");
  EXPECT_EQ(join_multiplied_prefixes({}), "");
}

TEST(NameText, HyphensOxyFormsAndHeteroatomPrefixes) {
  EXPECT_TRUE(needs_hyphen_join("propan-2", "ol"));
  EXPECT_TRUE(needs_hyphen_join("ethane", "N,N-dimethyl"));
  EXPECT_TRUE(needs_hyphen_join("ethane", "2-ol"));
  EXPECT_FALSE(needs_hyphen_join("ethane", "amine"));
  EXPECT_FALSE(needs_hyphen_join("", "2"));
  // N-locants with the position of their group (several hydrazones).
  for (const char* piece : {"N2-methyl", "N1,N3-diphenyl", "N4a-ethyl", "N4'-methyl"})
    EXPECT_TRUE(needs_hyphen_join("5,5-dimethyl", piece)) << piece;
  // A capital N alone is no locant: what follows it must also fit, as the comma, digits or prime
  // do above.
  EXPECT_FALSE(needs_hyphen_join("methyl", "Naphthyl"));

  // Short alkyls contract, as methyl to methoxy, and substituted ones contract inside parentheses.
  // Where the ending does not contract, oxy is appended, as in pentyloxy; 2-methylcyclopropyl
  // keeps its ring name although it ends in propyl.
  const std::pair<const char*, const char*> oxy[] = {
      {"methyl", "methoxy"},           {"2-methylpropan-2-yl", "tert-butoxy"}, {"(propan-2-yl)", "isopropoxy"},
      {"2-hydroxyethyl", "(2-hydroxyethoxy)"}, {"hydroxymethyl", "(hydroxymethoxy)"}, {"pentyl", "(pentyloxy)"},
      {"2-chloroethyl", "(2-chloroethoxy)"},   {"(4-nitrophenyl)", "(4-nitrophenoxy)"},
      {"chloromethyl", "(chloromethoxy)"},     {"2-methylcyclopropyl", "((2-methylcyclopropyl)oxy)"},
      {"pentan-2-yl", "((pentan-2-yl)oxy)"},   {"methoxycarbonyl", "((methoxycarbonyl)oxy)"}};
  for (const auto& [name, form] : oxy) EXPECT_EQ(oxy_prefix_of(name), form) << name;
  std::string out;
  EXPECT_FALSE(hydroxyalkyl_oxy_prefix("hydroxy", out));

  EXPECT_EQ(compose_heteroatom_prefix("", "ethyl", "sulfanyl", false), "(ethylsulfanyl)");
  EXPECT_EQ(compose_heteroatom_prefix("", "2-chloroethyl", "sulfanyl", false), "((2-chloroethyl)sulfanyl)");
  // The last argument selects the ylidene form, and the substituent's own parentheses are shed
  // before joining.
  EXPECT_EQ(compose_heteroatom_prefix("", "(methyl)", "sulfanyl", true), "(methylsulfanylidene)");
}

TEST(NameText, StereoDescriptorHyphens) {
  // A hyphen is added only where a letter directly follows the descriptor; a hyphen or a space
  // there leaves the name as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"(2R,3S)butane-2,3-diol", "(2R,3S)-butane-2,3-diol"}, {"(Z)but-2-ene", "(Z)-but-2-ene"},
      {"(E)-but-2-ene", "(E)-but-2-ene"},                    {"(2R)-2-chlorobutane", "(2R)-2-chlorobutane"},
      {"(1R) 5", "(1R) 5"},                                   {"(E,2R)hex", "(E,2R)-hex"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(hyphenate_stereo_descriptors(in), out) << in;
}

}  // namespace
}  // namespace quorvane::naming::oc
