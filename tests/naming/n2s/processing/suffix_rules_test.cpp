// Suffixes on their groups: the rule lookup, suffix fragments and prefixes, the
// attachment of each suffix (locanted, searched, ketone preference, charges, open
// valences), cycle-forming suffixes, and the spare-valency and isotope services
// they use. Structures are checked against RDKit.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "chem/smiles_writer.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/processing/suffix_rules.h"
#include "support/oracle.h"
#include "naming/n2s/tree_fixture.h"
#include "support/error_text.h"
#include "naming/n2s/processing/structural_modifiers.h"

namespace quorvane::naming {
namespace {

using ::quorvane::test::error_of;

// Checks how a suffix in a name changes its group, from the rule lookup to the finished fragment,
// along with the double-bond and isotope services. Suffixed builds the group's fragment from XML;
// its run then builds the suffix fragments, attaches their prefixes and applies the rules, in that
// order, and returns the SMILES. The structures from run are gathered in pairs with the expected
// SMILES and compared in one RDKit process. Open valences, charges and labels are read from the
// fragment itself, and refusals are matched by their error text.
std::vector<std::string> names_of(const std::vector<SuffixInstruction>& list) {
  std::vector<std::string> out;
  for (const auto& i : list) out.push_back(i.name);
  return out;
}

// A component whose first group has a "value" and "labels": the group's fragment
// is built, then the suffix steps run as the suffix preparation and the driver run them.
struct Suffixed {
  BuildState state;
  std::unique_ptr<PtNode> root;
  PtNode* group = nullptr;
  explicit Suffixed(const std::string& xml) : root(parse_tree_from_xml(xml)) {
    group = fixture::first_named(*root, "group");
    state.build_smiles_fragment(group->attribute_or("value", ""), group, group->attribute_or("labels", "none"));
  }
  std::vector<PtNode*> suffixes() const { return group->parent->children_named("suffix"); }
  Frag& frag() { return *state.frag_of(group); }
  // The order matters: prefixes are attached to suffix fragments that must already exist, and the
  // rules then join the completed fragments to the group. The suffix list is taken once, before
  // the tree can change.
  std::string run() {
    const auto s = suffixes();
    build_suffix_fragments(state, s, frag(), group->attribute_or("type", ""), group->attribute_or("subType", ""));
    attach_suffix_prefixes(state, s);
    apply_suffix_rules(state, group, s);
    return write_smiles(frag().graph);
  }
};

// The default subType makes the group an alkane stem, for which an unlocanted suffix is placed
// without a warning.
std::string chain(const char* value, const std::string& suffixes, const char* sub = "alkaneStem") {
  return std::string("<root><group type=\"chain\" subType=\"") + sub + "\" value=\"" + value +
         "\" labels=\"numeric\">c</group>" + suffixes + "</root>";
}

TEST(SuffixRuleLookup, ApplicabilityAndRules) {
  // The subType chooses the rule: for "ylForAcyl" the group is added before the open valence is
  // set, while "ylForYl" sets the open valence alone. The instructions are compared in order,
  // since they run in that order.
  EXPECT_EQ(names_of(applicable_suffix_instructions("acidStem", "yl", "ylForAcyl")),
            (std::vector<std::string>{"addSuffixPrefixIfNonePresentAndCyclic", "addgroup", "setOutAtom"}));
  EXPECT_EQ(names_of(applicable_suffix_instructions("acidStem", "yl", "ylForYl")), std::vector<std::string>{"setOutAtom"});
  // The empty subType leaves two spaces in a row in the message.
  EXPECT_EQ(error_of([] { applicable_suffix_instructions("acidStem", "yl", ""); }),
            "Suffix: yl does not apply to the group it was associated with (type: acidStem) due to the group's subType:  "
            "according to suffixApplicability.xml");
  // A known type without this suffix and a type without an entry, as in the next check, are told
  // apart by their messages.
  EXPECT_EQ(error_of([] { applicable_suffix_instructions("substituent", "ol", ""); }),
            "Suffix: ol does not apply to the group it was associated with (type: substituent) according to "
            "suffixApplicability.xml");
  EXPECT_EQ(error_of([] { applicable_suffix_instructions("chain", "ol", ""); }),
            "Suffix Type: chain does not have a corresponding groupType entry in suffixApplicability.xml");
  EXPECT_EQ(names_of(applicable_suffix_instructions("nonCarboxylicAcid", "oyl", "")),
            std::vector<std::string>{"convertHydroxyGroupsToOutAtoms"});
  EXPECT_EQ(names_of(applicable_suffix_instructions("aminoAcid", "al", "endInIne")),
            (std::vector<std::string>{"addSuffixPrefixIfNonePresentAndCyclic", "addgroup"}));
  EXPECT_EQ(error_of([] { suffix_rule_instructions("nosuch"); }), "Suffix rule nosuch not found in suffixRules.xml");
  EXPECT_TRUE(has_suffix_applicability_entry("acidStem"));
  EXPECT_TRUE(has_suffix_applicability_entry("standardGroup"));
  // Chains and rings have no entry of their own, although the suffix cases below use groups of
  // these types. The plain lookup throws for such a type, so a caller has to check first and
  // choose another entry.
  for (const char* no : {"chain", "ring", ""}) EXPECT_FALSE(has_suffix_applicability_entry(no)) << no;
  const auto one = applicable_suffix_instructions("standardGroup", "one", "");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].attribute_or("SMILES", ""), "[*]=O");
  // This attribute is what sends an unlocanted "one" to an inner carbon: propanone in the rows
  // below has its oxygen on carbon 2, where an unlocanted "ol" goes to the chain end.
  EXPECT_EQ(one[0].attribute_or("ketoneLocant", ""), "yes");
}

TEST(SuffixRules, SuffixesJoinTheirGroups) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  struct Row {
    std::string xml;
    const char* expected;  // SMILES of the group fragment afterwards
    // The exact number of warnings is checked, so a needless warning fails a row as much as a
    // missing one.
    size_t warnings;
  };
  // With a locant the suffix goes to that atom: "ol" at 2 on CCC gives CC(C)O. For the lactone,
  // locant 4 is the far end of the ring: carbon 1 becomes the carbonyl and its oxygen closes on
  // carbon 4, so four carbons and one oxygen form O=C1CCCO1.
  const std::vector<Row> rows = {
      {chain("CCC", "<suffix value=\"ol\" locant=\"2\">ol</suffix>"), "CC(C)O", 0},
      {chain("CCC", "<suffix value=\"ol\">ol</suffix>"), "CCCO", 0},
      {chain("CCC", "<suffix value=\"one\">one</suffix>"), "CC(C)=O", 0},
      {chain("CCCC", "<suffix value=\"al\" type=\"inline\" subType=\"terminal\">al</suffix>"), "CCCC=O", 0},
      {"<root><group type=\"ring\" subType=\"alkaneStem\" value=\"C1CCCCC1\" labels=\"numeric\">hex</group>"
       "<suffix value=\"one\">one</suffix></root>",
       "O=C1CCCCC1", 0},
      {"<root><group type=\"ring\" subType=\"alkaneStem\" value=\"C1CCCCC1\" labels=\"numeric\">hex</group>"
       "<suffix value=\"carboxylic\">carboxylic acid</suffix></root>",
       "OC(=O)C1CCCCC1", 0},
      // Without the alkane-stem exception an unlocanted guess is warned about.
      {"<root><group type=\"ring\" value=\"C1CCCCC1\" labels=\"numeric\">c</group><suffix value=\"ol\">ol</suffix></root>",
       "OC1CCCCC1", 1},
      // Two copies go to different atoms: ethane-1,2-diol, not the gem-diol.
      {chain("CC", "<suffix value=\"ol\">ol</suffix><suffix value=\"ol\">ol</suffix>"), "OCCO", 0},
      {chain("CCCC", "<suffix value=\"lactone\" subType=\"cycleformer\" locant=\"4\">olactone</suffix>"), "O=C1CCCO1", 0},
      {"<root><group type=\"ring\" value=\"c1ccccc1\" labels=\"numeric\">benz</group>"
       "<suffix value=\"ol\" locant=\"1\">ol</suffix></root>",
       "Oc1ccccc1", 0},
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const Row& r : rows) {
    Suffixed s(r.xml);
    pairs.emplace_back(s.run(), r.expected);
    EXPECT_EQ(s.state.warnings.size(), r.warnings) << r.xml;
    if (r.warnings) {
      // The warning names the group by its text in the tree, which is "c" in that row.
      EXPECT_EQ(s.state.warnings[0], "Addition of ol suffix to: c");
    }
  }
  // Where the atoms that could take the copies differ (propane-1,2- or -1,3-diol;
  // the lowest locants had made it the 1,1-gem-diol) the build refuses.
  EXPECT_NE(error_of([] { Suffixed(chain("CCC", "<suffix value=\"ol\">ol</suffix><suffix value=\"ol\">ol</suffix>")).run(); })
                .find("positions differ"),
            std::string::npos);
  // Single quotes keep the shell from reading the brackets, "=" and "#" of a SMILES as its own
  // syntax; SMILES itself has no single quote.
  std::string args;
  for (const auto& [a, b] : pairs) args += " '" + a + "' '" + b + "'";
  // The script prints one line for each pair, in order. Canonical SMILES are compared, so atom
  // order does not matter, and a SMILES that RDKit cannot read counts as different.
  const auto out = test::run_python(
      "import sys\nfrom rdkit import Chem\na=sys.argv[1:]\nfor i in range(0,len(a),2):\n"
      "    x,y=Chem.MolFromSmiles(a[i]),Chem.MolFromSmiles(a[i+1])\n"
      "    print('same' if x and y and Chem.MolToSmiles(x)==Chem.MolToSmiles(y) else 'differs '+a[i])\n",
      args);
  ASSERT_EQ(out.status, 0);
  size_t at = 0;
  for (const auto& [ours, theirs] : pairs) {
    // The output is walked line by line in step with the pairs, so the script must print nothing
    // else.
    const size_t end = out.output.find('\n', at);
    EXPECT_EQ(out.output.substr(at, end - at), "same") << ours << " vs " << theirs;
    at = end + 1;
  }
}

TEST(SuffixRules, ChargesOpenValencesAndRefusals) {
  {  // an unlocanted "ium" charges the one nitrogen
    Suffixed s("<root><group type=\"ring\" value=\"n1ccccc1\" labels=\"numeric\">pyridin</group>"
               "<suffix value=\"ium\">ium</suffix></root>");
    s.run();
    const int32_t n = s.frag().atom_position_by_locant("1");
    EXPECT_EQ(s.frag().graph.atoms[size_t(n)].charge, 1);
    // The charge comes from an added proton, not from a lost electron, and the two are recorded
    // side by side; a charge without the adjustment would give a wrong hydrogen count.
    EXPECT_EQ(s.frag().proton_adjustment[size_t(n)], 1);
  }
  // Pyrimidine has two nitrogens that could take the charge, so the build refuses instead of
  // picking one.
  EXPECT_EQ(error_of([] {
              Suffixed("<root><group type=\"ring\" value=\"n1cnccc1\" labels=\"numeric\">pyrimidin</group>"
                       "<suffix value=\"ium\">ium</suffix></root>")
                  .run();
            }),
            "ZODEV port: deferred feature: ambiguous charge suffix target (multiple candidate atoms)");
  {  // "ium" on an aromatic ring carbon: the ring gets its double bonds first
    Suffixed s("<root><group type=\"ring\" value=\"c1ccccc1\" labels=\"numeric\">benzen</group>"
               "<suffix value=\"ium\" locant=\"1\">ium</suffix></root>");
    s.run();
    const int32_t c1 = s.frag().atom_position_by_locant("1");
    EXPECT_EQ(s.frag().graph.atoms[size_t(c1)].charge, 1);
    // The aromatic flag is gone because the ring now holds explicit single and double bonds.
    EXPECT_EQ(s.frag().graph.atoms[size_t(c1)].aromatic, 0);
  }
  {  // "yl" unlocanted: an open valence on the first atom that may still move
    Suffixed s(chain("CC", "<suffix value=\"yl\">yl</suffix>"));
    s.run();
    ASSERT_EQ(s.frag().out_atoms.size(), 1u);
    // The flag records whether the name fixed the position. Without a locant it stays false,
    // whereas "ylidene" at locant 2 below sets it, with valency 2 for a double bond.
    EXPECT_FALSE(s.frag().out_atoms[0].set_explicitly);
    Suffixed t(chain("CCC", "<suffix value=\"ylidene\" locant=\"2\">ylidene</suffix>"));
    t.run();
    ASSERT_EQ(t.frag().out_atoms.size(), 1u);
    EXPECT_TRUE(t.frag().out_atoms[0].set_explicitly);
    EXPECT_EQ(t.frag().out_atoms[0].valency, 2);
  }
  {  // acetyl: the "=O" is merged before the open valence is placed
    Suffixed s("<root><group type=\"acidStem\" subType=\"ylForAcyl\" value=\"CC\" labels=\"1/2\">acet</group>"
               "<suffix value=\"yl\">yl</suffix></root>");
    // The SMILES shows the merged oxygen but not the open valence, which is why out_atoms is
    // checked as well.
    EXPECT_EQ(s.run(), "CC=O");
    ASSERT_EQ(s.frag().out_atoms.size(), 1u);
    // Oxygen and open valence sit on the same carbon, locant 1; on carbon 2 the result would be
    // another substituent.
    EXPECT_EQ(s.frag().out_atoms[0].atom, s.frag().atom_position_by_locant("1"));
  }
  // An O-acid suffix builds; an S-acid suffix whose acid atom no thio infix or
  // prefix has made sulfur names another compound (the sulfur is placed by name).
  EXPECT_EQ(error_of([] {
              // An empty string from error_of means that nothing was thrown.
              Suffixed("<root><group type=\"acidStem\" value=\"CC\" labels=\"1/2\">acet</group>"
                       "<suffix value=\"ic_O_acid\">ic</suffix></root>")
                  .run();
            }),
            "");
  // The group's text says "thioacet", but its fragment is built from CC and holds no sulfur. The
  // text alone does not satisfy the rule, and it appears in the message.
  EXPECT_EQ(error_of([] {
              Suffixed("<root><group type=\"acidStem\" value=\"CC\" labels=\"1/2\">thioacet</group>"
                       "<suffix value=\"ic_S_acid\">ic</suffix></root>")
                  .run();
            }),
            "ZODEV: the S-acid of thioacet has no acid S atom");
  EXPECT_EQ(error_of([] {
              Suffixed("<root><group type=\"ring\" value=\"c1cccc2ccccc12\" labels=\"1/2/3/4/4a/5/6/7/8/8a\">naphth</group>"
                       "<suffix value=\"lactone\" subType=\"cycleformer\">olactone</suffix></root>")
                  .run();
            }),
            "ZODEV port: deferred feature: unlocanted cycle-forming suffix");
  // Both ends of the ring are given as atom 3, and a ring cannot close on the atom it starts from.
  EXPECT_EQ(error_of([] {
              Suffixed(chain("CCCC", "<suffix value=\"lactone\" subType=\"cycleformer\" locant=\"3,3\">olactone</suffix>"))
                  .run();
            }),
            "cycle forming suffix: olactone attempted to form a cycle involving the same atom twice!");
  // A single locant is accepted, as in the lactone row above, and two name both ends; a third has
  // no end to belong to.
  EXPECT_EQ(error_of([] {
              Suffixed(chain("CCCC", "<suffix value=\"lactone\" subType=\"cycleformer\" locant=\"1,2,3\">olactone</suffix>"))
                  .run();
            }),
            "Incorrect number of locants associated with cycle forming suffix, expected 2 found: 3");
  EXPECT_EQ(error_of([] { Suffixed(chain("CCC", "<suffix value=\"ol\" locant=\"7\">ol</suffix>")).run(); }),
            "Unable to find atom with locant: 7");
  // An unknown suffix gives false here, while the rule lookup above throws for an unknown rule
  // name.
  EXPECT_FALSE(suffix_bonds_multiply_to_heteroatom(parse_tree_from_xml("<suffix value=\"nosuch\"/>").get(), "chain", ""));
  EXPECT_TRUE(suffix_bonds_multiply_to_heteroatom(parse_tree_from_xml("<suffix value=\"lactam\"/>").get(), "chain", ""));
}

TEST(SpareValencies, KekuleStructuresFromFlags) {
  BuildState s;
  // Bond slots can outlive their bonds, so a slot is counted after a check that it is still live.
  auto doubles = [](const Frag& f) {
    int n = 0;
    for (int32_t b = 0; b < f.graph.bond_slot_count; ++b)
      if (f.graph.is_bond_live(b) && f.graph.bonds[size_t(b)].order == 2) ++n;
    return n;
  };
  Frag* benzene = s.build_smiles_fragment("c1ccccc1", nullptr, "none");
  s.convert_spare_valencies(benzene);
  // Six flagged ring atoms pair up into three double bonds.
  EXPECT_EQ(doubles(*benzene), 3);
  for (int32_t a : benzene->atoms) EXPECT_EQ(benzene->graph.atoms[size_t(a)].aromatic, 0);
  Frag* pyrrole = s.build_smiles_fragment("c1cc[nH]c1", nullptr, "none");
  s.convert_spare_valencies(pyrrole);
  EXPECT_EQ(doubles(*pyrrole), 2);
  // The nitrogen is the fourth atom of c1cc[nH]c1. Its lone pair belongs to the aromatic system,
  // so it takes no double bond, and the four carbons pair into two.
  const int32_t nh = pyrrole->atoms[3];
  for (int32_t b : pyrrole->graph.incident_bonds(nh)) EXPECT_EQ(pyrrole->graph.bonds[size_t(b)].order, 1);
  // The chain is put together by hand from one carbon, so the atom list and the per-atom arrays
  // have to be brought up to three atoms before spare_valency can be indexed.
  Frag* path = s.build_smiles_fragment("C", nullptr, "none");
  path->graph.add_atom(6);
  path->graph.add_atom(6);
  path->graph.add_bond(0, 1);
  path->graph.add_bond(1, 2);
  path->atoms = {0, 1, 2};
  path->resize_atom_arrays();
  for (int32_t a : path->atoms) path->spare_valency[size_t(a)] = 1;
  s.convert_spare_valencies(path);
  // Three flagged atoms cannot all be paired. Atom 0 gives up its flag, and atoms 1 and 2 share
  // the double bond.
  EXPECT_EQ(doubles(*path), 1);
  EXPECT_EQ(path->graph.bonds[0].order, 1);  // the end atom was dropped
  // A star of four flagged carbons: one pair forms, two flagged leaves are left over.
  Frag* stuck = s.build_smiles_fragment("C(C)(C)C", nullptr, "none");
  // An even number of flags is not enough: the leaves are bonded to the centre alone, so once it
  // is paired the others have no partner.
  for (int32_t a : stuck->atoms) stuck->spare_valency[size_t(a)] = 1;
  EXPECT_EQ(error_of([&] { s.convert_spare_valencies(stuck); }),
            "ZODEV port: deferred feature: Failed to assign all double bonds! (Check that indicated hydrogens have been "
            "appropriately specified)");
}

TEST(Isotopes, SpecificationsAndTheirAtoms) {
  // The letter "d" stands for hydrogen of mass 2, and the number behind it is the count, which
  // must equal the number of locants when there are any.
  const IsotopeSpec d = parse_isotope_specification("boughtonSystem", "1,2-d2");
  EXPECT_EQ(d.element, 1);
  EXPECT_EQ(d.mass, 2);
  EXPECT_EQ(d.count, 2);
  EXPECT_EQ(d.locants, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(error_of([] { parse_isotope_specification("boughtonSystem", "1,2-d3"); }),
            "Mismatch between number of locants: 2 and number of isotopes requested: 3");
  // Without locants the hyphen before the label is a token of its own: "chloroform-d"
  // hands over "d", "methanol-d4" "d4".
  for (const auto& [text, count] : std::vector<std::pair<const char*, int>>{{"d", 1}, {"d4", 4}, {"-d6", 6}}) {
    const IsotopeSpec bare = parse_isotope_specification("boughtonSystem", text);
    EXPECT_EQ(bare.element, 1) << text;
    EXPECT_EQ(bare.mass, 2) << text;
    EXPECT_EQ(bare.count, count) << text;
    EXPECT_FALSE(bare.has_locants) << text;
  }
  // The escapes are superscript 1 and 3, which are read like the plain digits 13.
  EXPECT_EQ(parse_isotope_specification("iupacSystem", "\u00b9\u00b3C").mass, 13);
  EXPECT_EQ(parse_isotope_specification("iupacSystem", "2H3").count, 3);
  // An unknown symbol gives element 0 instead of an error, yet its mass is still checked: "0Xx" is
  // refused below.
  EXPECT_EQ(parse_isotope_specification("iupacSystem", "13Xx").element, 0);
  // Names write the isotope label in brackets: (2H4)methane, [1-13C]ethanol.
  const IsotopeSpec bracketed = parse_isotope_specification("iupacSystem", "(2H4)");
  EXPECT_EQ(bracketed.element, 1);
  EXPECT_EQ(bracketed.count, 4);
  EXPECT_EQ(parse_isotope_specification("iupacSystem", "[1-13C]").locants, (std::vector<std::string>{"1"}));
  EXPECT_EQ(error_of([] { parse_isotope_specification("iupacSystem", "(2H4"); }), "Malformed isotope specification: (2H4");
  // In this system the mass stands before the symbol, so digits behind it without a mass in front
  // are malformed.
  EXPECT_EQ(error_of([] { parse_isotope_specification("iupacSystem", "C13"); }), "Malformed isotope specification: C13");
  // Mass numbers lie between the protons and 300; counts within the atoms a name may build.
  for (const auto& row : std::vector<std::pair<const char*, const char*>>{
           {"99999999999999H", "H isotope mass number 99999999999999 is out of range"},
           {"5C", "C isotope mass number 5 is out of range"},
           {"301U", "U isotope mass number 301 is out of range"},
           {"0Xx", "Isotope mass number 0 is out of range"},
           {"2H0", "Isotope count 0 is out of range"},
           {"2H2501", "Isotope count 2501 is out of range"}})
    EXPECT_EQ(error_of([&] { parse_isotope_specification("iupacSystem", row.first); }), row.second) << row.first;
  // The mass is too large for a 32-bit integer, but it is reported with its digits intact instead
  // of wrapping round. The "2" before the hyphen is the locant.
  EXPECT_EQ(error_of([] { parse_isotope_specification("boughtonSystem", "2-1000000000000C"); }),
            "C isotope mass number 1000000000000 is out of range");
  BuildState s;
  Frag* methyl = s.build_smiles_fragment("C", nullptr, "none");
  auto holder = parse_tree_from_xml("<root><isotopeSpecification type=\"iupacSystem\">2H3</isotopeSpecification></root>");
  // The last argument chooses the pass: true handles specifications with locants and leaves the
  // others in the tree, and false handles those without.
  apply_isotope_specification(s, *methyl, holder->children[0].get(), false);
  // The element is consumed even though the label has only been handed on.
  EXPECT_TRUE(holder->children.empty());
  // Three of methane's four hydrogens leave a choice: the label goes to the whole
  // compound, whose groups decide it, rather than to three hydrogens picked here.
  EXPECT_EQ(methyl->graph.live_atom_count, 1);
  ASSERT_EQ(s.whole_structure_labels.size(), 1u);
  EXPECT_EQ(s.whole_structure_labels[0].text, "2H3");
  EXPECT_TRUE(s.warnings.empty());
  Frag* ethyl = s.build_smiles_fragment("CC", nullptr, "none");
  auto all = parse_tree_from_xml("<root><isotopeSpecification type=\"iupacSystem\">2H6</isotopeSpecification></root>");
  apply_isotope_specification(s, *ethyl, all->children[0].get(), false);
  // Two carbons and six hydrogens: labelled hydrogens become atoms of their own, whereas the
  // methyl above kept its single atom.
  EXPECT_EQ(ethyl->graph.live_atom_count, 8);  // every hydrogen: no choice
  Frag* ethanol = s.build_smiles_fragment("CCO", nullptr, "numeric");
  auto oxygen = parse_tree_from_xml("<root><isotopeSpecification type=\"iupacSystem\">1-18O</isotopeSpecification></root>");
  // Locant 1 of CCO is a carbon, so a label for oxygen there contradicts the structure and is
  // refused.
  EXPECT_EQ(error_of([&] { apply_isotope_specification(s, *ethanol, oxygen->children[0].get(), true); }),
            "The atom at locant: 1 was not a O");
  auto unlocanted = parse_tree_from_xml("<root><isotopeSpecification type=\"iupacSystem\">18O</isotopeSpecification></root>");
  apply_isotope_specification(s, *ethanol, unlocanted->children[0].get(), true);
  EXPECT_EQ(unlocanted->children.size(), 1u);  // left for the unlocanted pass
  apply_isotope_specification(s, *ethanol, unlocanted->children[0].get(), false);
  // The oxygen is the third atom of CCO and the only one of its element, so no locant is needed to
  // place the label.
  EXPECT_EQ(ethanol->graph.atoms[size_t(ethanol->atoms[2])].iso, 18);
}

}  // namespace
}  // namespace quorvane::naming
