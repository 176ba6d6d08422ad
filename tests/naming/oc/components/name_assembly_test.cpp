// The final assembly of a name from its parts and the hydrogen texts of ring
// parents: indicated hydrogen, hydro prefixes (with and without locants) and added
// hydrogen behind the suffix locant; the stereodescriptor group, leading prefixes
// and the front-modifier words of functional-class names.
#include "naming/oc/components/name_assembly.h"

#include <gtest/gtest.h>

#include "naming/oc/components/hydrogen_texts.h"
#include "naming/oc/test_molecules.h"

namespace quorvane::naming::oc {
namespace {

// The citation field takes only two values: "additive_hydrogen" keeps its name, while both
// "indicated_hydrogen" and "added_hydrogen" become "indicated_hydrogen". The last two can
// therefore be told apart by kind alone.
HydrogenCitation citation(const std::string& kind, std::vector<std::string> locants) {
  HydrogenCitation c;
  c.kind = kind;
  c.locants = std::move(locants);
  c.citation = kind == "additive_hydrogen" ? "additive_hydrogen" : "indicated_hydrogen";
  return c;
}

// The name may already contain its indicated hydrogen ("1H-indene") or leave it to the citations
// ("pyran"). The spiro case clears has_parent_name again to get a ring without a name.
NameParts retained_ring(const std::string& name, int atoms) {
  NameParts p;
  p.ring_system = true;
  p.parent_atom_count = atoms;
  p.parent_name = name;
  p.has_parent_name = true;
  return p;
}

TEST(NameAssembly, HydroIndicatedAndAddedHydrogen) {
  NameParts indene = retained_ring("1H-indene", 9);
  indene.has_retained_template = true;
  indene.retained_template.hydrogen_position_count = 1;
  // The locants arrive as 3, 2 and are written as 2,3; their count, two, gives the "di" of
  // dihydro.
  indene.hydrogen_citations = {citation("additive_hydrogen", {"3", "2"})};
  EXPECT_EQ(assemble_name(indene), "2,3-dihydro-1H-indene");
  // These eight locants and the 1H of the name cover all nine ring atoms.
  indene.hydrogen_citations = {citation("additive_hydrogen", {"2", "3", "3a", "4", "5", "6", "7", "7a"})};
  EXPECT_EQ(assemble_name(indene), "octahydro-1H-indene") << "every position saturated: no hydro locants";

  NameParts quinolinone = retained_ring("quinoline", 10);
  quinolinone.has_principal_group = true;
  quinolinone.principal_group.key = "ketone";
  quinolinone.principal_group.locants = {"2"};
  // Kind "added_hydrogen" places 1H behind the suffix locant, as in 2(1H), and not before the
  // parent. Locant 1 is also in indicated_h_locants below, yet it is written once.
  quinolinone.hydrogen_citations = {citation("added_hydrogen", {"1"})};
  quinolinone.indicated_h_locants = {"1"};
  EXPECT_EQ(assemble_name(quinolinone), "quinolin-2(1H)-one");

  NameParts pyran = retained_ring("pyran", 6);
  // The indicated hydrogen is listed first here but ends up next to the parent, with the hydro
  // prefix in front of it.
  pyran.hydrogen_citations = {citation("indicated_hydrogen", {"4"}), citation("additive_hydrogen", {"2", "3"})};
  EXPECT_EQ(assemble_name(pyran), "2,3-dihydro-4H-pyran");
  pyran.hydrogen_citations = {citation("indicated_hydrogen", {"2"}), citation("indicated_hydrogen", {"2"})};
  EXPECT_EQ(assemble_name(pyran), "2H-pyran") << "a repeated locant is written once";

  NameParts pyridinium = retained_ring("pyridine", 6);
  pyridinium.indicated_h_locants = {"1"};
  pyridinium.charged_atoms = {ChargedAtom{"1", "N", 1, 0}};
  EXPECT_EQ(assemble_name(pyridinium), "pyridin-1-ium") << "no indicated hydrogen on a charged nitrogen";
}

TEST(NameAssembly, HydrogenTextHelpers) {
  // The whole comma-joined group goes, together with its hyphen.
  EXPECT_EQ(strip_indicated_hydrogen_prefix("2H,4H-pyran"), "pyran");
  EXPECT_EQ(strip_indicated_hydrogen_prefix("pyran"), "pyran");
  // Locants sort by number and then by letter, so 4a falls between 4 and 10; plain byte order
  // would put 10 first.
  EXPECT_EQ(sorted_unique_locants({"10", "4a", "4", "2", "4"}), (std::vector<std::string>{"2", "4", "4a", "10"}));
  NameParts spiro = retained_ring("", 6);
  spiro.has_parent_name = false;
  spiro.hydrogen_citations = {citation("additive_hydrogen", {"1", "2", "3", "4", "5", "6"})};
  // Six locants fill all six atoms in both calls, but only the benzene text loses them; the spiro
  // text keeps its full list.
  EXPECT_EQ(apply_hydro_and_indicated_hydrogen(spiro, "spiro[x]"), "1,2,3,4,5,6-hexahydrospiro[x]");
  EXPECT_EQ(apply_hydro_and_indicated_hydrogen(spiro, "benzene"), "hexahydrobenzene");
  NameParts one = retained_ring("x", 6);
  one.hydrogen_citations = {citation("additive_hydrogen", {"2"})};
  EXPECT_EQ(apply_hydro_and_indicated_hydrogen(one, "1H-x"), "2-hydro-1H-x");
  // Added hydrogen moves only when all of it stands in the indicated group and the
  // suffix starts with its locants.
  NameParts added = retained_ring("x", 10);
  added.hydrogen_citations = {citation("added_hydrogen", {"1"})};
  // Both strings are edited in place, so each case sets them again. Here 1H leaves the group
  // "1H,4H-", 4H stays in front, and "(1H)" goes in behind the 2 of the suffix.
  std::string parent = "2,3-dihydro-1H,4H-x", suffix = "-2-one";
  apply_added_hydrogen_text(added, parent, suffix);
  EXPECT_EQ(parent + suffix, "2,3-dihydro-4H-x-2(1H)-one");
  // With 1H as its only entry the group vanishes along with its hyphen, so dihydro runs straight
  // into x.
  parent = "2,3-dihydro-1H-x";
  suffix = "-2-one";
  apply_added_hydrogen_text(added, parent, suffix);
  EXPECT_EQ(parent + suffix, "2,3-dihydrox-2(1H)-one");
  parent = "3H-x";
  suffix = "-2-one";
  apply_added_hydrogen_text(added, parent, suffix);
  EXPECT_EQ(parent + suffix, "3H-x-2-one") << "the added hydrogen is not in the group: nothing moves";
}

TEST(NameAssembly, OuterLayers) {
  NameParts p;
  p.parent_atom_count = 4;
  // The repeated 2R is written once, the E without a locant leads, and the rest follow by locant.
  // Of the two descriptors at locant 1 only S appears in the result.
  p.stereo_descriptors = {{"2", "R"}, {"", "E"}, {"2", "R"}, {"1", "E"}, {"1", "S"}};
  EXPECT_EQ(apply_stereo_descriptors(p, "hex-3-en-2-ol"), "(E,1S,2R)-hex-3-en-2-ol");
  // Leading prefixes keep the order given, rel before cis, and a repeat is dropped.
  p.leading_prefixes = {"rel", "cis", "rel"};
  EXPECT_EQ(apply_leading_prefixes(p, "x"), "rel-cis-x");

  NameParts ester;
  // The override text is used as the parent as it stands, while the front words are still put
  // before it, each paired with the locant at the same index.
  ester.override_text = "propanedioate";
  ester.has_override_text = true;
  ester.front_modifier_names = {"ethyl", "methyl"};
  ester.front_modifier_locants = {"1", "3"};
  EXPECT_EQ(assemble_name(ester), "1-ethyl 3-methyl propanedioate");
  ester.front_modifier_names = {"ethyl", "ethyl"};
  EXPECT_EQ(assemble_name(ester), "diethyl propanedioate") << "one word repeated: multiplied, no locants";
  ester.front_modifier_names = {"tert-butyl", "ethyl"};
  // One locant for two words does not pair up, so the list is ignored altogether and ethyl
  // precedes tert-butyl by its first letter.
  ester.front_modifier_locants = {"1"};
  EXPECT_EQ(assemble_name(ester), "ethyl tert-butyl propanedioate") << "without locants: plain byte order";
  ester.front_modifier_locants = {"1", "3"};
  EXPECT_EQ(assemble_name(ester), "1-tert-butyl 3-ethyl propanedioate") << "with locants: tert- does not count";
  ester.front_modifier_names = {"methyl", "methyl", "ethyl"};
  // Each locant stays with its word: methyl owns 10 and 2, which are sorted to 2,10 under one
  // dimethyl. Ethyl leads by its letter, not by its locant, since 5 is larger than 2.
  ester.front_modifier_locants = {"10", "2", "5"};
  EXPECT_EQ(assemble_name(ester), "5-ethyl 2,10-dimethyl propanedioate");
  // The key drops "sec-" and the opening bracket and lowers the case, but a closing bracket stays
  // in it.
  EXPECT_EQ(alphanumeric_sort_key("sec-(Butyl)"), "butyl)");
  EXPECT_EQ(join_strings({}, ','), "");
}

TEST(NameAssembly, TheFusedIonRegistryRefusesByTopLevelName) {
  NameParts p = retained_ring("templates", 6);
  // No charge is set on these parts, so the parent name is enough to bring about the refusal, and
  // it is quoted in the message.
  EXPECT_EQ(test::error_of([&] { assemble_name(p); }),
            "vadezedevuv port (unported): fused ion operation for retained parent 'templates' (phase P8)");
  NameParts quinoline = retained_ring("quinoline", 10);
  EXPECT_EQ(assemble_name(quinoline), "quinoline") << "the rows themselves refuse nothing";
}

TEST(NameAssembly, PresetTextsAndHyphens) {
  NameParts urea;
  // The second parent text replaces the ring name, so the hydrogen citation below is dropped
  // although ring_system is set. The leading text is joined on without a hyphen.
  urea.second_parent_text = "urea";
  urea.has_second_parent_text = true;
  urea.ring_system = true;
  urea.hydrogen_citations = {citation("indicated_hydrogen", {"1"})};
  urea.leading_text = "thio";
  EXPECT_EQ(assemble_name(urea), "thiourea") << "no hydrogen text on a functional parent";
  NameParts chain;
  // No parent name is set, so the atom count supplies it: three atoms give propane.
  chain.parent_atom_count = 3;
  // PrefixEntry is filled by position, text first and locants second, so a change in the order of
  // its fields has to be carried over here.
  chain.substituent_prefixes = {PrefixEntry{"chloro", {"1"}, {}, {}, {}, false, {}, {}, {}, false}};
  EXPECT_EQ(assemble_name(chain), "1-chloropropane");
  // A retained cation with its prefixes, nitrogen charge and indicated hydrogen
  // keeps the hyphen before the parent.
  NameParts forced = retained_ring("indole", 9);
  forced.substituent_prefixes = {PrefixEntry{"methyl", {"1"}, {}, {}, {}, false, {}, {}, {}, false}};
  forced.charged_atoms = {ChargedAtom{"1", "N", 1, 0}};
  forced.indicated_h_locants = {"1"};
  EXPECT_EQ(assemble_name(forced), "1-methyl-indol-1-ium");
  // Only the charge and the indicated hydrogen are removed; the prefix stays, so the lost hyphen
  // is due to those two.
  forced.charged_atoms.clear();
  forced.indicated_h_locants.clear();
  EXPECT_EQ(assemble_name(forced), "1-methylindole");
}

}  // namespace
}  // namespace quorvane::naming::oc
