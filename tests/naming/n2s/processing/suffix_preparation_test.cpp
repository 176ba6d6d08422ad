// Suffix preparation: polyacid suffixes, default positions, hydroxy conversions,
// functional atoms removed by the name, and infixes that replace suffix oxygens.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "chem/smiles_writer.h"
#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/rdkit_compare.h"
#include "naming/n2s/tree_fixture.h"
#include "support/error_text.h"

namespace quorvane::naming {
namespace {

using ::quorvane::test::error_of;

// Builds a group's fragment from XML, runs process_group_suffixes on it and checks the suffix
// elements, open valences, functional atoms and charges that result. Prepared owns the state and
// the tree, and its node pointers point into that tree. Its constructor builds the fragment before
// prepare can run, and attach then joins the prepared suffixes to the group and returns the
// SMILES. The infix cases collect such SMILES in pairs with the expected ones and hand them to
// RDKit together, while malformed input is checked by its error text.
struct Prepared {
  BuildState state;
  std::unique_ptr<PtNode> root;
  PtNode* group = nullptr;
  std::vector<PtNode*> suffixes;
  explicit Prepared(const std::string& xml) : root(parse_tree_from_xml(xml)) {
    group = fixture::first_named(*root, "group");
    Frag* f = state.build_smiles_fragment(group->attribute_or("value", ""), group, group->attribute_or("labels", "none"));
    if (const std::string* fids = group->attribute("fids")) {
      // The ids count atoms from 1 in SMILES order: "1,5" on [O-]S(=O)(=O)[O-] marks the two
      // charged oxygens, which are atoms[0] and atoms[4] in the checks below.
      for (const std::string& id : split_string(*fids, ',')) f->functional_atoms.push_back(f->atom_id_at(std::stoi(id)));
      group->remove_attribute("fids");
    }
    suffixes = group->parent->children_named("suffix");
  }
  Frag& frag() { return *state.frag_of(group); }
  // The suffix list is updated in place: a diacid that starts with one suffix has two in it
  // afterwards.
  void prepare() { process_group_suffixes(state, group, suffixes); }
  std::string attach() {
    // The suffixes are read from the tree again, so that those added by the preparation are
    // attached too.
    apply_suffix_rules(state, group, group->parent->children_named("suffix"));
    return write_smiles(frag().graph);
  }
  std::string xml() const { return parse_tree_to_xml(*root); }
};

TEST(SuffixPreparation, PolyacidsAndDefaultPositions) {
  {  // a trivial diacid: one "ic" suffix for each acid position
    Prepared p("<root><group type=\"acidStem\" value=\"CCCC\" labels=\"numeric\" suffixAppliesTo=\"1,4\">succin</group>"
               "<suffix value=\"ic\" type=\"root\">ic acid</suffix></root>");
    p.prepare();
    ASSERT_EQ(p.suffixes.size(), 2u);
    EXPECT_EQ(p.suffixes[0]->attribute_or("locantID", ""), "1");
    EXPECT_EQ(p.suffixes[1]->attribute_or("locantID", ""), "4");
    EXPECT_EQ(p.suffixes[1]->attribute_or("type", ""), "root");
  }
  {  // a triacid: the new suffixes stand after the first in the reverse order of their targets
    Prepared p("<root><group type=\"acidStem\" value=\"CCC\" labels=\"numeric\" suffixAppliesTo=\"1,2,3\">x</group>"
               "<suffix value=\"ic\" locant=\"2\">ic acid</suffix></root>");
    p.prepare();
    const std::vector<PtNode*> in_tree = p.group->parent->children_named("suffix");
    ASSERT_EQ(in_tree.size(), 3u);
    // The original keeps its own locant 2 and gets no locantID. The copies for targets 2 and 3 end
    // up as if each had been put directly behind it, which gives original, 3, 2.
    EXPECT_FALSE(in_tree[0]->attribute("locantID"));
    EXPECT_EQ(in_tree[1]->attribute_or("locantID", ""), "3");
    EXPECT_EQ(in_tree[2]->attribute_or("locantID", ""), "2");
  }
  {  // an amic acid: the second position takes the additional value
    Prepared p("<root><group type=\"acidStem\" value=\"CCCC\" labels=\"numeric\" suffixAppliesTo=\"1,4\">succin</group>"
               "<suffix value=\"ic\" additionalValue=\"amide\">amic acid</suffix></root>");
    p.prepare();
    ASSERT_EQ(p.suffixes.size(), 2u);
    EXPECT_EQ(p.suffixes[1]->attribute_or("value", ""), "amide");
    // The new suffix is of type "root" although the one it came from has no type.
    EXPECT_EQ(p.suffixes[1]->attribute_or("type", ""), "root");
  }
  {  // a cyclic imide of a diacid takes both positions
    Prepared p("<root><group type=\"acidStem\" value=\"CCCC\" labels=\"numeric\" suffixAppliesTo=\"1,4\">succin</group>"
               "<suffix value=\"imide\" subType=\"cycleformer\">imide</suffix></root>");
    p.prepare();
    EXPECT_EQ(p.suffixes.size(), 1u);
    // One suffix carries both positions, because the ring it forms needs two ends; a copy for each
    // position would form two.
    EXPECT_EQ(p.suffixes[0]->attribute_or("locantID", ""), "1,4");
  }
  EXPECT_EQ(error_of([] {
              Prepared("<root><group value=\"CC\" labels=\"numeric\">x</group>"
                       "<suffix value=\"ic\" additionalValue=\"amide\">amic acid</suffix></root>")
                  .prepare();
            }),
            "suffix: amic acid used on an inappropriate group");
  EXPECT_EQ(error_of([] {
              Prepared("<root><group type=\"acidStem\" value=\"CC\" labels=\"numeric\" suffixAppliesTo=\"1,2\">x</group>"
                       "</root>")
                  .prepare();
            }),
            "No suffix where suffix was expected");
  {
    auto root = parse_tree_from_xml("<root><group suffixAppliesToByDefault=\"1,4\"/><suffix type=\"charge\"/>"
                                    "<suffix value=\"a\"/><locant/><suffix value=\"b\"/></root>");
    // The default positions 1 and 4 are dealt out in order to the suffixes that are not charges.
    // Neither the charge suffix in front nor the locant in between uses one up.
    assign_default_suffix_locants(root->children[0].get());
    EXPECT_EQ(parse_tree_to_xml(*root),
              "<root><group suffixAppliesToByDefault=\"1,4\"/><suffix type=\"charge\"/>"
              "<suffix value=\"a\" defaultLocantID=\"1\"/><locant/><suffix value=\"b\" defaultLocantID=\"4\"/></root>");
  }
  {  // phosphonoyl: the hydroxy groups of a non-carboxylic acid become open valences
    Prepared p("<root><group type=\"nonCarboxylicAcid\" value=\"OP(=O)(O)O\" labels=\"none\">phosphor</group>"
               "<suffix value=\"oyl\">oyl</suffix></root>");
    p.prepare();
    EXPECT_EQ(p.frag().out_atoms.size(), 3u);
    // Five atoms less the three hydroxy oxygens leave phosphorus and its double-bonded oxygen.
    EXPECT_EQ(p.frag().graph.live_atom_count, 2);
  }
  {  // functional atoms the name says are used up
    Prepared p("<root><group type=\"nonCarboxylicAcid\" value=\"[O-]S(=O)(=O)[O-]\" labels=\"none\" fids=\"1,5\" "
               "numberOfFunctionalAtomsToRemove=\"1\">sulfur</group></root>");
    p.prepare();
    ASSERT_EQ(p.frag().functional_atoms.size(), 1u);
    // The first functional atom is the one used up, and it loses its charge with its entry; the
    // last stays an anion.
    EXPECT_EQ(p.frag().graph.atoms[size_t(p.frag().atoms[0])].charge, 0);
    EXPECT_EQ(p.frag().graph.atoms[size_t(p.frag().atoms[4])].charge, -1);
  }
}

TEST(SuffixInfixes, ReplaceTheSuffixOxygens) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  // The text in "before" goes between group and suffix, where a multiplier or infix not yet
  // resolved would stand.
  auto acid = [](const std::string& before, const std::string& infix) {
    return "<root><group type=\"chain\" subType=\"alkaneStem\" value=\"CC\" labels=\"numeric\">eth</group>" + before +
           "<suffix value=\"ic\" infix=\"" + infix + "\">ic acid</suffix></root>";
  };
  std::vector<std::pair<std::string, std::string>> structures;
  // In a transformation the part before the colon lists the oxygens that may go, with their bonds,
  // and the part after it is the replacement. Commas separate alternatives and semicolons separate
  // successive replacements. "=O,-O:S" takes the double-bonded oxygen and gives CC(O)=S, and given
  // twice it replaces both oxygens. "=O,-O:S;-O:N" puts sulfur on the double bond and nitrogen on
  // the single one, and "#O:#N" uses up both oxygens for a nitrile.
  for (auto [infix, expected] : {std::pair{"=O,-O:S", "CC(O)=S"}, {"-O:N", "CC(N)=O"}, {"=O,-O:S;=O,-O:S", "CC(S)=S"},
                                 {"=O,-O:S;-O:N", "CC(N)=S"}, {"#O:#N", "CC#N"}}) {
    Prepared p(acid("", infix));
    p.prepare();
    structures.emplace_back(p.attach(), expected);
  }
  {  // an ambiguous multiplied infix left in front of the suffix
    Prepared p(acid("<multiplier value=\"2\">di</multiplier><infix value=\"=O,-O:S\">thio</infix>", "=O,-O:S"));
    p.prepare();
    // The multiplier has been spent on the infix: one listed replacement times two gives the
    // dithio acid.
    EXPECT_EQ(p.group->parent->children_named("multiplier").size(), 0u);
    structures.emplace_back(p.attach(), "CC(=S)S");
  }
  {  // a non-carboxylic acid: the group's own oxygens are replaced
    Prepared p("<root><group type=\"nonCarboxylicAcid\" value=\"OP(=O)(O)O\" labels=\"none\" fids=\"1,4,5\">phosphor"
               "</group><suffix value=\"ic\" infix=\"=O:=S\">ic acid</suffix></root>");
    p.prepare();
    // No attach call is needed, since the preparation has already changed the group's own atoms.
    structures.emplace_back(write_smiles(p.frag().graph), "OP(O)(O)=S");
    // The replaced oxygen is the third atom, outside the functional atoms 1, 4 and 5, so these are
    // unchanged.
    EXPECT_EQ(p.frag().functional_atoms.size(), 3u);
  }
  fixture::expect_rdkit_equal(structures);
  EXPECT_EQ(error_of([&] { Prepared(acid("", "-O-:OO")).prepare(); }),
            "Heteroatom smiles described a fragment with multiple atoms!");
  EXPECT_EQ(error_of([&] { Prepared(acid("", "=OS")).prepare(); }),
            "Atom to be replaced and replacement not specified correctly in infix: =OS");
  EXPECT_EQ(error_of([&] { Prepared(acid("", "O:S")).prepare(); }),
            "Malformed infix transformation. Expected to start with either - or =. Transformation was: O");
  EXPECT_EQ(error_of([&] { Prepared(acid("", "=N:S")).prepare(); }),
            "Only replacement of oxygen is supported. Check infix definitions");
  // The acid has one double-bonded oxygen. The first replacement turns it into sulfur, and the
  // second finds none left.
  EXPECT_EQ(error_of([&] { Prepared(acid("", "=O:S;=O:S")).prepare(); }),
            "Cannot find double bonded oxygen for infix with SMILES: S to modify!");
  EXPECT_EQ(error_of([&] { Prepared(acid("<infix value=\"x\">thio</infix>", "=O,-O:S")).prepare(); }),
            "Multiplier expected in front of ambiguous infix");
  EXPECT_EQ(error_of([&] {
              Prepared(acid("<multiplier value=\"3\">tri</multiplier><infix value=\"x\">thio</infix>", "=O,-O:S")).prepare();
            }),
            "ZODEV port: deferred feature: multiplied infixed suffix");
  // The suffix "yl" opens a valence and brings no atoms of its own, so there is no oxygen for the
  // infix to replace.
  EXPECT_EQ(error_of([] {
              Prepared("<root><group value=\"CC\" labels=\"numeric\">x</group><suffix value=\"yl\" infix=\"=O:S\">yl</suffix>"
                       "</root>")
                  .prepare();
            }),
            "infix has erroneously been assigned to a suffix which does not correspond to a suffix fragment. suffix: yl");
}

}  // namespace
}  // namespace quorvane::naming
