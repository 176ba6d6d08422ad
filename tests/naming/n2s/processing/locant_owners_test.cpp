// Which element a locant belongs to: several texts and their multiplier or the
// construct that takes them, ring heteroatoms, single items, and locants written
// before a group.
#include <gtest/gtest.h>

#include <string>

#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/name_cases.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/tree_fixture.h"

namespace quorvane::naming {
namespace {

// A parsed XML tree together with the BuildState that the processing steps work on. Calls made
// through one Tree share both, so each check below builds a fresh one and no result depends on an
// earlier case.
struct Tree {
  BuildState state;
  std::unique_ptr<PtNode> root;
  // Only groups with a "value" get a fragment. A bare <group/> stays a plain element, which is
  // enough for cases that look at the order of elements and never at atoms. Without "labels" the
  // fragment is built with "none", so its atoms have no numbers a locant could match.
  explicit Tree(const std::string& xml) : root(parse_tree_from_xml(xml)) {
    for (PtNode* g : root->descendants_named("group"))
      if (const std::string* v = g->attribute("value")) state.build_smiles_fragment(*v, g, g->attribute_or("labels", "none"));
  }
  // Returns null when no element has that name; callers use this to choose between root and
  // substituent.
  PtNode* first(std::string_view name) { return fixture::first_named(*root, name); }
  std::string xml() const { return parse_tree_to_xml(*root); }
};

// Runs assign_multiple_locants on a tree and returns either the rewritten XML or "!" plus the
// error message. Serialized XML starts with "<", so the two outcomes cannot be confused and one
// string comparison covers both.
std::string multiple(const std::string& xml) {
  Tree t(xml);
  try {
    assign_multiple_locants(t.state, nullptr, t.first("root") ? t.first("root") : t.first("substituent"));
  } catch (const std::exception& e) {
    return std::string("!") + e.what();
  }
  return t.xml();
}

TEST(LocantOwners, SeveralTextsFindTheirMultiplier) {
  // Two texts directly before a multiplier of 2 already stand where they belong, so the tree comes
  // back unchanged.
  EXPECT_EQ(multiple("<root><locant>2,3</locant><multiplier value=\"2\"/><group/></root>"),
            "<root><locant>2,3</locant><multiplier value=\"2\"/><group/></root>");
  // The multiplier stands behind the group here, so the locant element moves past the group until
  // it is directly in front of it.
  EXPECT_EQ(multiple("<root><locant>2,3</locant><group/><multiplier value=\"2\"/><suffix/></root>"),
            "<root><group/><locant>2,3</locant><multiplier value=\"2\"/><suffix/></root>");
  // The message gives the locant count first and the multiplier count second, here 3 and 2.
  EXPECT_EQ(multiple("<root><locant>2,3,4</locant><multiplier value=\"2\"/><group/></root>"),
            "!Mismatch between locant and multiplier counts (3 and 2):2,3,4");
  // In a Hantzsch-Widman name the heteroatoms can take the texts without a multiplier: two texts,
  // two heteroatoms. The element stays in front at this step; assign_heteroatom_and_item_locants
  // hands the texts out.
  EXPECT_EQ(multiple("<root><locant>1,3</locant><heteroatom/><heteroatom/><group subType=\"hantzschWidman\"/></root>"),
            "<root><locant>1,3</locant><heteroatom/><heteroatom/><group subType=\"hantzschWidman\"/></root>");
  // A multiplier before a heteroatom counts as that many heteroatoms, so 1,3 falls one short of 3.
  EXPECT_EQ(multiple("<root><locant>1,3</locant><multiplier value=\"3\"/><heteroatom/><group subType=\"hantzschWidman\"/>"
                     "</root>"),
            "!Mismatch between locant and multiplier counts (2 and 3):1,3");
  // An ordinary group has no use for two texts, and nothing else follows that could take them.
  EXPECT_EQ(multiple("<root><locant>1,3</locant><group/></root>"), "!Multiple locants without a multiplier: 1,3");
  // A group with two outIDs takes two texts as its new attachment points: "1,2" becomes "1,4" and
  // the locant element is gone.
  EXPECT_EQ(multiple("<root><locant>1,4</locant><group value=\"CCCC\" labels=\"numeric\" outIDs=\"1,2\"/></root>"),
            "<root><group value=\"CCCC\" labels=\"numeric\" outIDs=\"1,4\"/></root>");
  // A cycleformer suffix needs both ends of its ring closure, so the whole "1,4" goes into its
  // single locant attribute instead of being split.
  EXPECT_EQ(multiple("<root><group/><locant>1,4</locant><suffix subType=\"cycleformer\"/></root>"),
            "<root><group/><suffix subType=\"cycleformer\" locant=\"1,4\"/></root>");
  // An anhydro prefix needs exactly two positions, so three texts are refused even though no
  // multiplier is involved.
  EXPECT_EQ(multiple("<root><locant>1,2,3</locant><subtractivePrefix type=\"anhydro\"/><group/></root>"),
            "!Two locants are required before an anhydro prefix, but found: 1,2,3");
  // An epoxyLike group accepts two texts without a multiplier, and the element is left in front of
  // it.
  EXPECT_EQ(multiple("<root><locant>2,3</locant><group subType=\"epoxyLike\"/></root>"),
            "<root><locant>2,3</locant><group subType=\"epoxyLike\"/></root>");
  // A single text is outside this step, so it neither moves nor raises an error.
  EXPECT_EQ(multiple("<root><locant>2</locant><group/></root>"), "<root><locant>2</locant><group/></root>");
}

TEST(LocantOwners, HeteroatomsItemsAndFrontLocants) {
  // Same convention as multiple(): XML on success, "!" and the message on failure. Both returns
  // must be std::string, since the lambda's return type is deduced from them.
  auto items = [](const std::string& xml) {
    Tree t(xml);
    try {
      assign_heteroatom_and_item_locants(t.state, t.first("root"));
    } catch (const std::exception& e) {
      return std::string("!") + e.what();
    }
    return t.xml();
  };
  // The texts are dealt out in written order, 1 to ox and 3 to az, and the emptied locant element
  // is removed.
  EXPECT_EQ(items("<root><locant>1,3</locant><heteroatom>ox</heteroatom><heteroatom>az</heteroatom>"
                  "<group subType=\"hantzschWidman\">ole</group></root>"),
            "<root><heteroatom locant=\"1\">ox</heteroatom><heteroatom locant=\"3\">az</heteroatom>"
            "<group subType=\"hantzschWidman\">ole</group></root>");
  // Three texts for two heteroatoms is an error, not a partial assignment.
  EXPECT_EQ(items("<root><locant>1,2,4</locant><heteroatom/><heteroatom/><group subType=\"hantzschWidman\"/></root>"),
            "!Mismatch between number of locants and Hantzsch-Widman heteroatoms");
  // With a single heteroatom the surplus is tolerated: 1,2 stays in front as it was and nothing is
  // thrown.
  EXPECT_EQ(items("<root><locant>1,2</locant><heteroatom/><group subType=\"hantzschWidman\"/></root>"),
            "<root><locant>1,2</locant><heteroatom/><group subType=\"hantzschWidman\"/></root>");
  // One text before a single item becomes that item's locant attribute.
  EXPECT_EQ(items("<root><group/><locant>2</locant><suffix>ol</suffix></root>"),
            "<root><group/><suffix locant=\"2\">ol</suffix></root>");
  // An isotopeSpecification in between is passed over, so the 2 still reaches the suffix behind
  // it.
  EXPECT_EQ(items("<root><group/><locant>2</locant><isotopeSpecification/><suffix>ol</suffix></root>"),
            "<root><group/><isotopeSpecification/><suffix locant=\"2\">ol</suffix></root>");
  // "perhydro" saturates the whole ring and has no position of its own, so the 2 is not given to
  // it and stays for a later owner.
  EXPECT_EQ(items("<root><locant>2</locant><hydro>perhydro</hydro><group/></root>"),
            "<root><locant>2</locant><hydro>perhydro</hydro><group/></root>");

  // Runs assign_locants_before_group under a given word rule. Nothing is caught here: these cases
  // expect either a move or an unchanged tree, and an exception fails the test.
  auto front = [](const std::string& xml, const char* rule = "") {
    Tree t(xml);
    // The word rule has to be in the state before the call, because it decides whether a locant
    // may leave a substituent.
    t.state.word_rule = rule;
    assign_locants_before_group(t.state, t.first("root") ? t.first("root") : t.first("substituent"));
    return t.xml();
  };
  // Three carbons numbered 1 to 3, so a 2 names a real atom and a 7 does not.
  const std::string prop = "<group value=\"CCC\" labels=\"numeric\">prop</group>";
  // The unsaturator already has its 1, so the front 2 goes past it to the suffix, the first item
  // still without a locant.
  EXPECT_EQ(front("<word><root><locant>2</locant>" + prop + "<unsaturator locant=\"1\"/><suffix>ol</suffix></root></word>"),
            "<word><root>" + prop + "<unsaturator locant=\"1\"/><suffix locant=\"2\">ol</suffix></root></word>");
  // Two texts are not one suffix position, so they stay in front.
  EXPECT_EQ(front("<word><root><locant>2,3</locant>" + prop + "<suffix>ol</suffix></root></word>"),
            "<word><root><locant>2,3</locant>" + prop + "<suffix>ol</suffix></root></word>");
  // The chain ends at 3; a 7 that fits no atom is left alone and not forced onto the suffix.
  EXPECT_EQ(front("<word><root><locant>7</locant>" + prop + "<suffix>ol</suffix></root></word>"),
            "<word><root><locant>7</locant>" + prop + "<suffix>ol</suffix></root></word>");
  // A multiplier directly after the locant claims it, so it must not jump to the suffix.
  EXPECT_EQ(front("<word><root><locant>2</locant><multiplier/>" + prop + "<suffix>ol</suffix></root></word>"),
            "<word><root><locant>2</locant><multiplier/>" + prop + "<suffix>ol</suffix></root></word>");
  // One carbon offers no second position, so the 2 does not move.
  EXPECT_EQ(front("<word><root><locant>2</locant><group value=\"C\">meth</group><suffix>ol</suffix></root></word>"),
            "<word><root><locant>2</locant><group value=\"C\">meth</group><suffix>ol</suffix></root></word>");
  // The ring has no atom labelled "ortho", but frontLocantsExpected lists the word, and that is
  // enough for it to move. It reaches the suffix as written, not turned into a number.
  EXPECT_EQ(front("<word><root><locant>ortho</locant><group value=\"c1ccccc1\" frontLocantsExpected=\"2,ortho\">"
                  "phenyl</group><suffix>ol</suffix></root></word>"),
            "<word><root><group value=\"c1ccccc1\" frontLocantsExpected=\"2,ortho\">phenyl</group>"
            "<suffix locant=\"ortho\">ol</suffix></root></word>");
  // Under "multiEster" only an ortho/meta/para locant of a lone substituent moves.
  EXPECT_EQ(front("<wordRule><word type=\"substituent\"><substituent><locant>2</locant>" + prop +
                      "<suffix>yl</suffix></substituent></word></wordRule>",
                  "multiEster"),
            "<wordRule><word type=\"substituent\"><substituent><locant>2</locant>" + prop +
                "<suffix>yl</suffix></substituent></word></wordRule>");
}

// A front locant before a ring stem whose atoms differ says where the ring is
// attached when the acid after it has only one place for it.
TEST(LocantOwners, AFrontLocantIdleOnTheAcidGoesToTheRingStem) {
  // The position can be read from the SMILES. In Cc1ccc2ccccc2c1 the attached carbon has only CH
  // neighbours in the ring, which is naphthalene position 2; in Cc1cccc2ccccc12 it closes onto a
  // fusion carbon, which is position 1. An idle locant that was dropped would make these two names
  // equal.
  fixture::expect_names_give({
      {"2-naphthylacetic acid", "OC(=O)Cc1ccc2ccccc2c1"},
      {"1-naphthylacetic acid", "OC(=O)Cc1cccc2ccccc12"},
      {"2-naphthoxyacetic acid", "OC(=O)COc1ccc2ccccc2c1"},
      {"2-naphthylacetonitrile", "N#CCc1ccc2ccccc2c1"},
      {"9-anthrylacetic acid", "OC(=O)Cc1c2ccccc2cc2ccccc12"},
      {"3-phenanthrylacetic acid", "OC(=O)Cc1ccc2ccc3ccccc3c2c1"},
      {"2-pyridylacetic acid", "OC(=O)Cc1ccccn1"},
      {"3-thienylacetic acid", "OC(=O)Cc1ccsc1"},
      {"2-naphthylamine", "Nc1ccc2ccccc2c1"},
      {"1-naphthylmethanol", "OCc1cccc2ccccc12"},
      {"9-anthrylmethanol", "OCc1c2ccccc2cc2ccccc12"},
      {"2-naphthyl acetate", "CC(=O)Oc1ccc2ccccc2c1"},
      // rings whose atoms are alike leave the locant to the parent
      {"2-phenylethanol", "OCCc1ccccc1"},
      {"2-phenylacetic acid", "OC(=O)Cc1ccccc1"},
      {"2-cyclohexylacetic acid", "OC(=O)CC1CCCCC1"},
      {"2-chlorophenylacetic acid", "OC(=O)Cc1ccccc1Cl"},
  });
}

// Unlocanted, fluorenyl and fluorenol are the 9-isomers chemists mean (Fmoc is the
// fluoren-9-ylmethoxycarbonyl group), as are those of xanthene and thioxanthene, and
// dibenzosuberenyl is the 5-yl: the saturated carbon of the ring. A written locant
// still places them, also a 1 before a methane parent, which has no other place for it.
TEST(LocantOwners, UnlocantedGroupsOfFluoreneAndItsKinSitAtTheSaturatedCarbon) {
  // In the unlocanted results the attached carbon is the one between the two benzo rings. In
  // OCc1cccc2c1Cc1ccccc1-2, the 1-isomer, the substituent sits instead on an aromatic carbon
  // beside the fusion carbon that carries the CH2. Each default needs such a locanted partner, so
  // that a default which overrides written locants is noticed.
  fixture::expect_names_give({
      {"fluorenylmethanol", "OCC1c2ccccc2-c2ccccc12"},
      {"fluorenylmethoxycarbonyl chloride", "ClC(=O)OCC1c2ccccc2-c2ccccc12"},
      {"fluorenylmethyl chloroformate", "ClC(=O)OCC1c2ccccc2-c2ccccc12"},
      {"fluorenemethanol", "OCC1c2ccccc2-c2ccccc12"},
      {"fluorenol", "OC1c2ccccc2-c2ccccc12"},
      {"fluorenecarboxylic acid", "OC(=O)C1c2ccccc2-c2ccccc12"},
      {"(2,7-dibromofluorenyl)methanol", "OCC1c2cc(Br)ccc2-c2ccc(Br)cc12"},
      {"1-fluorenylmethanol", "OCc1cccc2c1Cc1ccccc1-2"},
      {"fluoren-1-ylmethanol", "OCc1cccc2c1Cc1ccccc1-2"},
      {"4-fluorenylmethanol", "OCc1cccc2Cc3ccccc3-c12"},
      {"N-(2-fluorenyl)acetamide", "CC(=O)Nc1ccc2c(c1)Cc1ccccc1-2"},
      {"9H-fluoren-2-ol", "Oc1ccc2c(c1)Cc1ccccc1-2"},
      {"fluorene-1-carboxylic acid", "OC(=O)c1cccc2c1Cc1ccccc1-2"},
      {"xanthenol", "OC1c2ccccc2Oc2ccccc12"},
      {"xanthenylmethanol", "OCC1c2ccccc2Oc2ccccc12"},
      {"1-xanthenylmethanol", "OCc1cccc2Oc3ccccc3Cc12"},
      {"thioxanthenol", "OC1c2ccccc2Sc2ccccc12"},
      {"dibenzosuberenyl chloride", "ClC1c2ccccc2C=Cc2ccccc12"},
  });
}

// A locant written before an alkane name places its suffix: "an" places nothing
// (2-propanol, 3-pentanone and 1-chloro-2-propanol read as the 1-ol and 2-one).
TEST(LocantOwners, AFrontLocantOfASaturatedChainPlacesTheSuffix) {
  // The front locant goes to the first item that still needs one. In 1-chloro-2-propanol the 1
  // belongs to chloro and the 2 to "ol". In 3-buten-2-ol "ol" has its own 2, so the front 3 places
  // the double bond between carbons 3 and 4. In 2,3-butanediol the two texts go to the two hydroxy
  // groups.
  fixture::expect_names_give({
      {"2-propanol", "CC(C)O"},
      {"2-methyl-2-propanol", "CC(C)(C)O"},
      {"1-chloro-2-propanol", "CC(O)CCl"},
      {"1,3-dichloro-2-propanol", "OC(CCl)CCl"},
      {"3-hexanol", "CCCC(O)CC"},
      {"3-pentanone", "CCC(=O)CC"},
      {"2-butanamine", "CCC(C)N"},
      {"2-propanethiol", "CC(C)S"},
      {"1-propanol", "CCCO"},
      {"2,3-butanediol", "CC(O)C(C)O"},
      {"3-buten-2-ol", "C=CC(C)O"},
  });
}

// A locant before such a ring is meant for the parent; a parent without that
// locant refuses the name instead of taking the ring anywhere.
TEST(LocantOwners, AFrontLocantOnARingOfAlikeAtomsIsNeverItsAttachment) {
  // A refused name yields a string that starts with "!". Taking substr(0, 1) is also valid on an
  // empty string, which then fails the comparison. Name and result are printed on failure, as the
  // loop would otherwise not show which name was accepted.
  for (const char* name : {"2-phenylchloro acetate", "2-ethylchloro acetate", "2-cyclohexylneophyl acetate"})
    EXPECT_EQ(fixture::smiles_of_name(name).substr(0, 1), "!") << name << " " << fixture::smiles_of_name(name);
  // The counterpart to the refusals: here the parent does have the position. Morpholine 4 and
  // piperidine 1 are the ring nitrogens, and carbon 4 of the geranyl chain carries the phenyl.
  fixture::expect_names_give({
      {"4-phenylmorpholine", "c1ccc(cc1)N1CCOCC1"},
      // phenacyl numbers its ring: the 4 is a ring position of its own
      {"4-phenylphenacyl bromide", "BrCC(=O)c1ccc(cc1)-c1ccccc1"},
      {"1-cyclohexylpiperidine", "C1CCC(CC1)N1CCCCC1"},
      {"2-phenylethyl acetate", "CC(=O)OCCc1ccccc1"},
      {"4-phenylgeranyl alcohol", "OC/C=C(\\C)C(CC=C(C)C)c1ccccc1"},
  });
}

}  // namespace
}  // namespace quorvane::naming
