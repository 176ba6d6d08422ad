// Spiro and dispiro names from side components: the split of component names,
// their order on the central parent, the bracket texts and the merged suffixes;
// and the names that would leave a ring or a locant's owner out, declined.
#include <utility>

#include <gtest/gtest.h>

#include "naming/oc/base/oc_unported.h"
#include "naming/oc/groups/spiro_prefixes.h"
#include "naming/oc/ring_systems/spiro_names.h"

namespace quorvane::naming::oc {
namespace {

struct Split {
  std::vector<std::string> prefixes;
  std::string parent;
  SuffixPairs suffixes;
};

SpiroComponent comp(const std::string& parent_locant, const std::string& component_locant, const std::string& name,
                    std::vector<std::string> prefixes = {}, SuffixPairs suffixes = {}) {
  return SpiroComponent{parent_locant, component_locant, name, std::move(prefixes), std::move(suffixes)};
}

Split split(const std::string& text) {
  Split s;
  split_spiro_component_name(text, s.prefixes, s.parent, s.suffixes);
  return s;
}

TEST(SpiroComponentNames, SplitIntoPrimedPrefixesParentAndSuffixes) {
  struct Case {
    const char* text;
    std::vector<std::string> prefixes;
    const char* parent;
    SuffixPairs suffixes;
  };
  const Case cases[] = {
      {"2-methyloxirane", {"2'-methyl"}, "oxirane", {}},
      {"3-methyl-1-azacyclopentane", {"3'-methyl"}, "pyrrolidine", {}},
      {"2,2-dimethyl-1-oxacyclopentane", {"2',2'-dimethyl"}, "1-oxacyclopentane", {}},
      {"cyclohexan-1-ol", {}, "cyclohexane", {{"1", "ol"}}},
      {"cyclopentan-1-one", {}, "cyclopentane", {{"1", "one"}}},
      {"cyclohex-2-en-1-one", {}, "cyclohex-2-ene", {{"1", "one"}}},
      // A multiplied suffix leaves the parent its final e.
      {"cyclohexane-1,2-diol", {}, "cyclohexane", {{"1", "ol"}, {"2", "ol"}}},
      {"9H-xanthene-3,6-diol", {}, "9H-xanthene", {{"3", "ol"}, {"6", "ol"}}},
      {"cyclohexane-1,2-triol", {}, "cyclohexane-1,2-triol", {}},
      {"9H-xanthen-3-amine", {}, "9H-xanthene", {{"3", "amine"}}},
      {"(cyclopropane)", {}, "cyclopropane", {}},
      {"2-oxabicyclo[2.2.1]heptane", {"2'-oxa"}, "bicyclo[2.2.1]heptane", {}},
      {"bicyclo[2.2.1]heptane", {}, "bicyclo[2.2.1]heptane", {}},
      {"7,7-dimethylbicyclo[2.2.1]heptane", {}, "7,7-dimethylbicyclo[2.2.1]heptane", {}},
      {"1,2-dimethylcyclohexane", {"1',2'-dimethyl"}, "cyclohexane", {}},
      {"2-methyl-aziridine", {"2'-methyl"}, "aziridine", {}},
      {"pyrrolidinium", {}, "pyrrolidin-1-ium", {}},
      {"4-methylpiperidine", {"4'-methyl"}, "piperidine", {}},
      {"2,3-dihydro-1H-indene", {}, "2,3-dihydro-1H-indene", {}},
      {"2-methylindane", {"2'-methyl"}, "indane", {}},
      // Every locant list of the prefix is primed, not only the leading one.
      {"3-ethyl-2-methylcyclohexane", {"3'-ethyl-2'-methyl"}, "cyclohexane", {}},
      {"2-(2-chloroethyl)cyclopropane", {"2'-(2-chloroethyl)"}, "cyclopropane", {}},
  };
  for (const Case& c : cases) {
    const Split s = split(c.text);
    EXPECT_EQ(s.prefixes, c.prefixes) << c.text;
    EXPECT_EQ(s.parent, c.parent) << c.text;
    EXPECT_EQ(s.suffixes, c.suffixes) << c.text;
  }
  // A prefix without locants and one with a letter locant: declined, never
  // written with locants of the wrong owner.
  for (const char* text : {"methylcyclohexane", "1H-methylcyclopropane"}) EXPECT_THROW(split(text), OcUnported) << text;
  // The stereodescriptors go to the caller that takes them, else they are dropped.
  const Split chiral = split("(1R,2S)-2-methylcyclopropane");
  EXPECT_EQ(chiral.prefixes, std::vector<std::string>{"2'-methyl"});
  EXPECT_EQ(chiral.parent, "cyclopropane");
  Split kept;
  std::string stereo;
  split_spiro_component_name("(1R,2S)-2-methylcyclopropane", kept.prefixes, kept.parent, kept.suffixes, {}, &stereo);
  EXPECT_EQ(stereo, "1R,2S");
  EXPECT_EQ(kept.prefixes, chiral.prefixes);
  const IonicParentInfo info = ionic_n_parent_lookup("pyrrolidinium");
  EXPECT_EQ(info.ring_size, 5);
  EXPECT_EQ(info.display_name, "pyrrolidin-1-ium");
  EXPECT_EQ(ionic_n_parent_lookup("piperidin-1-ium").ring_size, 6);
  EXPECT_EQ(ionic_n_parent_lookup("oxirane").ring_size, 0);
  EXPECT_EQ(ionic_n_parent_lookup("oxirane").locant, "");
}

TEST(SpiroComponentNames, OrderedByTheirLocantOnTheParent) {
  std::vector<SpiroComponent> v{comp("10", "1", "b"), comp("9", "1", "c"), comp("9", "1", "a"), comp("1", "1", "z")};
  order_spiro_components(v);
  EXPECT_EQ(v[0].parent_locant + v[1].name + v[2].name + v[3].parent_locant, "1ac10");
  for (const char* bad : {"1a", ""}) {
    std::vector<SpiroComponent> w{comp(bad, "1", "x"), comp("1", "1", "y")};
    EXPECT_THROW(order_spiro_components(w), std::runtime_error) << bad;
  }
  const SpiroComponent n = normalize_spiro_component(comp("1", "1", "2-methyloxirane", {"4'-chloro"}, {}));
  EXPECT_EQ(n.name, "oxirane");
  EXPECT_EQ(n.prefixes, (std::vector<std::string>{"4'-chloro", "2'-methyl"}));
}

TEST(SpiroNames, SpiroAndDispiroTexts) {
  struct Case {
    const char* stem;
    const char* suffix;
    std::vector<SpiroComponent> components;
    const char* name;
  };
  const Case cases[] = {
      {"cyclohex", "e", {comp("1", "1", "cyclopropane")}, "spiro[cyclohexane-1,1'-cyclopropane]"},
      {"cyclohex", "e", {comp("1", "2", "oxirane")}, "spiro[cyclohexane-1,2'-oxirane]"},
      {"cyclohex", "-4-one", {comp("1", "1", "cyclopropane")}, "spiro[cyclohexane-1,1'-cyclopropane]-4-one"},
      {"cyclohex", "-4-ol", {comp("1", "1", "cyclopropane", {}, {{"2", "ol"}})},
       "spiro[cyclohexane-1,1'-cyclopropane]-2',4-diol"},
      {"cyclohex", "e", {comp("1", "1", "cyclopropane", {"2'-methyl"})}, "2'-methylspiro[cyclohexane-1,1'-cyclopropane]"},
      {"cyclohex", "e", {comp("1", "1", "2-methyloxirane")}, "2'-methylspiro[cyclohexane-1,1'-oxirane]"},
      {"cyclohex", "e", {comp("1", "1", "piperidine")}, "spiro[cyclohexane-1,4'-piperidine]"},
      {"cyclohex", "e", {comp("1", "1", "1H-indene")}, "spiro[cyclohexane-1,1'-(1H-indene)]"},
      {"cycloprop", "e", {comp("1", "1", "cyclohexane", {"2'-oxa"})}, "2'-oxaspiro[cyclopropane-1,1'-cyclohexane]"},
      {"cyclohex", "e", {comp("4", "1", "cyclopropane"), comp("1", "1", "cyclopropane")},
       "dispiro[cyclopropane-1,1'-cyclohexane-4',1''-cyclopropane]"},
      // The first component of a dispiro name is numbered unprimed, as in its
      // bracket; the second component's prefixes take double primes.
      {"cyclohex", "e", {comp("4", "1", "cyclopropane"), comp("1", "2", "oxirane", {"3'-methyl"})},
       "3-methyldispiro[oxirane-2,1'-cyclohexane-4',1''-cyclopropane]"},
      {"cyclohex", "e", {comp("1", "1", "cyclopropane"), comp("4", "1", "cyclobutane", {"2-methyl"})},
       "2''-methyldispiro[cyclopropane-1,1'-cyclohexane-4',1''-cyclobutane]"},
      // The spiro atom stands in for the parent's indicated hydrogen, and a parent
      // led by its locants takes them in square brackets.
      {"1H-inden", "", {comp("1", "1", "cyclopropane")}, "spiro[indene-1,1'-cyclopropane]"},
      {"1,2,3,4-tetrahydronaphthalen", "", {comp("1", "1", "cyclohexane")},
       "1,2,3,4-tetrahydrospiro[naphthalene-1,1'-cyclohexane]"},
  };
  for (const Case& c : cases) {
    std::string name, suffix_out = "unset";
    const bool retained = std::string(c.stem).find('-') != std::string::npos;
    assemble_spiro_name(c.stem, retained ? "" : "an", c.suffix, c.components, name, suffix_out);
    EXPECT_EQ(name, c.name) << c.stem << c.suffix;
    EXPECT_EQ(suffix_out, "");
  }
  std::string name, suffix_out;
  assemble_spiro_name("cyclohex", "an", "-1-ol", {}, name, suffix_out);
  EXPECT_EQ(name, "cyclohexan-1-ol");
  EXPECT_EQ(suffix_out, "-1-ol");
  EXPECT_EQ(prime_replacement_before_spiro("1-methyl-2-oxaspiro[cyclopropane-1,1'-cyclohexane]"),
            "1-methyl-2'-oxaspiro[cyclopropane-1,1'-cyclohexane]");
  for (const char* same : {"cyclopropane", "bicyclo[2.2.1]heptane", "7,7-dimethylbicyclo[2.2.1]heptane", ""})
    EXPECT_EQ(bracket_component_name(same), same);
  EXPECT_EQ(bracket_component_name("cyclohex-2-ene"), "cyclohex-2-ene");
  for (const char* bracketed : {"1H-indene", "pyrrolidin-1-ium"})
    EXPECT_EQ(bracket_component_name(bracketed), "(" + std::string(bracketed) + ")");
  EXPECT_EQ(bracket_component_name("1,3-benzoxazole"), "[1,3]benzoxazole");
  EXPECT_EQ(bracket_component_name("1,3-dioxolane"), "[1,3]dioxolane");
  // Inside a dispiro name the central parent's own locants are primed: its suffix
  // and the hydro prefixes of a parent named with them.
  assemble_spiro_name("cyclohex", "an", "-3-ol", {comp("4", "1", "cyclopropane"), comp("1", "2", "oxirane")}, name,
                      suffix_out);
  EXPECT_EQ(name, "dispiro[oxirane-2,1'-cyclohexane-4',1''-cyclopropane]-3'-ol");
  assemble_spiro_name("cyclohex", "an", "-2'(3'H)-one", {comp("4", "1", "cyclopropane"), comp("1", "1", "cyclopropane")},
                      name, suffix_out);
  EXPECT_EQ(name, "dispiro[cyclopropane-1,1'-cyclohexane-4',1''-cyclopropane]-2'(3'H)-one") << "primed once";
  assemble_spiro_name("1,2,3,4-tetrahydronaphthalen", "", "-2-ol",
                      {comp("1", "1", "cyclopropane"), comp("4", "1", "cyclopropane")}, name, suffix_out);
  EXPECT_EQ(name, "1',2',3',4'-tetrahydrodispiro[cyclopropane-1,1'-naphthalene-4',1''-cyclopropane]-2'-ol");
  // A parent name without a final "e" keeps its own ending.
  assemble_spiro_name("2-benzofuran", "", "", {comp("1", "4", "piperidine")}, name, suffix_out, "");
  EXPECT_EQ(name, "spiro[[2]benzofuran-1,4'-piperidine]");
  assemble_spiro_name("2H-1-benzopyran", "", "", {comp("2", "4", "piperidine")}, name, suffix_out, "");
  EXPECT_EQ(name, "spiro[[1]benzopyran-2,4'-piperidine]");
}

TEST(SpiroNames, MergedSuffixesTakeTheirMultiplier) {
  EXPECT_EQ(merge_suffix_pairs("-1-ol", {{"1'", "ol"}}), "-1,1'-diol");
  EXPECT_EQ(merge_suffix_pairs("-1-one", {{"1'", "ol"}}), "-1-one-1'-ol");
  EXPECT_EQ(merge_suffix_pairs("-2-ol", {{"1'", "ol"}, {"3''", "one"}}), "-1',2-diol-3''-one");
  EXPECT_EQ(merge_suffix_pairs("-1,2-diol", {{"1'", "ol"}}), "-1,1',2-triol");
  EXPECT_EQ(merge_suffix_pairs("-1-ol", {}), "-1-ol");
  // Five locants are a pentaol, not a bare "ol" that reads as one group.
  EXPECT_EQ(merge_suffix_pairs("-1-ol", {{"1'", "ol"}, {"2'", "ol"}, {"3'", "ol"}, {"4'", "ol"}}), "-1,1',2',3',4'-pentaol");
  EXPECT_EQ(render_suffix_pairs({{"1'", "ol"}, {"2", "one"}}), "-1'-ol-2-one");
  EXPECT_EQ(render_suffix_pairs({{"3'", "ol"}, {"6'", "ol"}}), "-3',6'-diol");
}

// A "spiro[" parent takes only the prefixes and suffixes of its components; three
// components on one parent, and a prefix whose locants cannot be primed, are
// declined.
TEST(SpiroNames, SpiroParentsAndNamesThatWouldLoseARing) {
  std::string name, suffix_out = "unset";
  assemble_spiro_name("spiro[4.5]dec", "an", "-1-ol", {comp("1", "1", "cyclopropane")}, name, suffix_out);
  EXPECT_EQ(name, "spiro[4.5]decan-1-ol");
  EXPECT_EQ(suffix_out, "");
  assemble_spiro_name("spiro[4.5]dec", "an", "-1-ol", {comp("1", "1", "cyclopropane", {"2'-methyl"}, {{"2", "ol"}})},
                      name, suffix_out);
  EXPECT_EQ(name, "2'-methylspiro[4.5]decane-1,2'-diol");
  const std::vector<SpiroComponent> three{comp("1", "1", "cyclopropane"), comp("3", "1", "cyclopropane"), comp("5", "1", "oxirane")};
  EXPECT_THROW(assemble_spiro_name("cyclohex", "an", "e", three, name, suffix_out), OcUnported);
  // A component prefix whose locants cannot be primed.
  EXPECT_THROW(assemble_spiro_name("cyclohex", "an", "e", {comp("1", "1", "cyclopropane", {"methyl"})}, name, suffix_out),
               OcUnported);
  EXPECT_EQ(prime_prefix_locants("2,3-dimethyl", "''"), "2'',3''-dimethyl");
  EXPECT_EQ(prime_prefix_locants("2'-ethyl-3-methyl", "'"), "2'-ethyl-3'-methyl");
}

// A side component's suffix below the central parent's principal group becomes a
// prefix; one that ranks with it or above it stays a suffix and is merged.
TEST(SpiroNames, SideSuffixesAgainstTheCentralPrincipalGroup) {
  const auto merged = [](const std::string& principal, const std::string& word) {
    NameParts parts;
    parts.has_principal_group = true;
    parts.principal_group.key = principal;
    parts.principal_group.locants = {"4"};
    std::vector<SpiroComponent> components{comp("1", "1", "cyclohexane", {}, {{"3", word}})};
    merge_component_prefixes(parts, components);
    std::string prefixes;
    for (const PrefixEntry& e : parts.substituent_prefixes)
      for (const std::string& l : e.locants) prefixes += l + "-" + e.text + " ";
    return prefixes + "|" + render_suffix_pairs(components.front().suffixes);
  };
  EXPECT_EQ(merged("ketone", "ol"), "3'-hydroxy |");
  EXPECT_EQ(merged("ketone", "one"), "|-3-one");
  EXPECT_EQ(merged("amine", "one"), "|-3-one") << "it outranks the central group: merged, not refused";
  EXPECT_EQ(merge_suffix_pairs("-4-amine", {{"3'", "one"}}), "-4-amine-3'-one");
}

}  // namespace
}  // namespace quorvane::naming::oc
