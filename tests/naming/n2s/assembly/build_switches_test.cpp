// The environment switches of structure building, each run by CTest in a process
// of its own with and without the variable (some are read once per process): the
// phase timing lines, the traces, and the consecutive-substituent guard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "naming/n2s/build_fixture.h"

namespace quorvane::naming {
namespace {

// Feeds small hand-written parse trees to the structure builder while standard error is captured,
// then compares the captured text with what the environment calls for. The tests ask set() at run
// time which outcome to expect, so the same test body serves the run with the variable and the run
// without it; a variable with an empty value still counts as set. The comparisons cover the whole
// captured text, so a trace switched on alongside the one under test would make its lines show up
// as a mismatch.
bool set(const char* name) { return std::getenv(name) != nullptr; }

std::string word(const std::string& inner) {
  return "<molecule><wordRule wordRule=\"simple\"><word type=\"full\">" + inner + "</word></wordRule></molecule>";
}

// Builds the tree and returns what went to standard error.
std::string stderr_of(const std::string& xml, fixture::Built* out = nullptr) {
  // Capture has to begin before the build and end before the check below, so that the text holds
  // only what the build wrote.
  testing::internal::CaptureStderr();
  fixture::Built b = fixture::build_tree_xml(xml);
  const std::string err = testing::internal::GetCapturedStderr();
  // This check is non-fatal, so a failed build is reported and the text still reaches the caller.
  // It must stay ahead of the move, which empties b.
  EXPECT_EQ(b.error, "");
  if (out) *out = std::move(b);
  return err;
}

// A closing newline adds no empty last element, and empty text gives an empty vector, which the
// untimed branch relies on.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

const std::string kEthylAcetate =
    "<molecule><wordRule wordRule=\"ester\"><word type=\"substituent\"><substituent><group value=\"-CC\">eth</group>"
    "</substituent></word><word type=\"full\"><root><group value=\"CC(=O)[O-]\" functionalIDs=\"4\">acet</group>"
    "</root></word></wordRule></molecule>";

TEST(BuildSwitches, TimingLinesOnePerPhase) {
  const std::vector<std::string> got = lines(stderr_of(kEthylAcetate));
  if (!set("QV_N2S_TIMING")) {
    EXPECT_TRUE(got.empty());
    return;
  }
  const std::vector<std::string> phases{"word rules",
                                        "special cases + oxidation",
                                        "convert spare valencies",
                                        "stoichiometry + charge balance",
                                        "unify",
                                        "pending parities",
                                        "apply stereochemistry",
                                        "valence checks"};
  // Fatal on purpose: the loop indexes got by the phase count.
  ASSERT_EQ(got.size(), phases.size());
  for (size_t i = 0; i < phases.size(); ++i) {
    std::string padded = phases[i];
    // Short names are padded to 28 columns: "unify" gains 23 spaces. The 30 characters of
    // "stoichiometry + charge balance" stay whole, where an unguarded resize would cut them.
    if (padded.size() < 28) padded.resize(28, ' ');
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The elapsed time varies and is not compared.
    EXPECT_EQ(got[i].rfind("[n2s timing]   build: " + padded + " ", 0), 0u) << got[i];
    EXPECT_EQ(got[i].back(), 's');
  }
}

TEST(BuildSwitches, OxidoTrace) {
  // The label list "/N//" names only the second atom, the nitrogen. Its three carbons plus the
  // oxido bond give incoming=4, hence charge 1.
  fixture::Built b;
  const std::string err = stderr_of(word("<substituent locant=\"N\"><group value=\"-[O-]\" subType=\"oxidoLike\">oxido"
                                         "</group></substituent><root><group value=\"CN(C)C\" labels=\"/N//\">amine"
                                         "</group></root>"),
                                    &b);
  EXPECT_EQ(err, set("QV_SPECIAL_TRACE") ? "special: oxido on Z=7 incoming=4 -> charge 1\n" : "");
}

TEST(BuildSwitches, HydroTrace) {
  // Four hydro elements give n=4, and the six labelled ring atoms appear as definite=6.
  const std::string err = stderr_of(word("<root><group value=\"c1ccccc1\" labels=\"1/2/3/4/5/6\">benzene</group>"
                                         "<hydro>hydro</hydro><hydro>hydro</hydro><hydro>hydro</hydro>"
                                         "<hydro>hydro</hydro></root>"));
  EXPECT_EQ(err, set("QV_HYDRO_TRACE") ? "[hydro] n=4 definite=6: 1 2 3 4 5 6\n" : "");
}

TEST(BuildSwitches, AdditiveTrace) {
  const std::string err = stderr_of(word("<substituent><group value=\"-Cl\">chloro</group></substituent>"
                                         "<root><group value=\"c1ccccc1\">benzene</group></root>"));
  EXPECT_EQ(err, set("QV_ADDITIVE_TRACE")
                     ? "[add] group=chloro siblings=1 back=benzene addBonds=0 multi=0 outAtoms=0 resolved=0 subH=-1\n"
                     : "");
}

TEST(BuildSwitches, AlcoholEsterTrace) {
  // Neither word has a locant attribute, which the trace shows as '-'.
  const std::string err = stderr_of(
      "<molecule><wordRule wordRule=\"potentialAlcoholEster\"><word type=\"full\" value=\"ethanol\"><root>"
      "<group value=\"CCO\">ethanol</group></root></word><word type=\"full\" value=\"acetate\"><root>"
      "<group value=\"CC(=O)[O-]\" functionalIDs=\"4\">acetate</group></root></word></wordRule></molecule>");
  EXPECT_EQ(err, set("QV_ALCOHOL_ESTER_TRACE") ? "[alcEster] words=2\n"
                                                 "  [0] value='ethanol' locant='-' groups=1\n"
                                                 "        group text='ethanol' value='CCO'\n"
                                                 "  [1] value='acetate' locant='-' groups=1\n"
                                                 "        group text='acetate' value='CC(=O)[O-]'\n"
                                               : "");
}

}  // namespace
}  // namespace quorvane::naming
