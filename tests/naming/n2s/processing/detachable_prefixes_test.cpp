// Detachable hydro, subtractive and ring-bridge prefixes, multiplied elements and
// the deoxy of nucleosides.
#include <gtest/gtest.h>

#include <string>

#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/tree_fixture.h"
#include "support/error_text.h"

namespace quorvane::naming {
namespace {

// Checks passes that rearrange prefixes in the parse tree, mostly by comparing the serialised tree
// before and after. The detachable passes take a substituent that has a prefix but no group, move
// its content to a later component and report whether they found such a prefix. Expansion of
// multiplied elements then replaces a multiplier with one copy per unit. The nucleoside deoxy step
// differs in that it also edits the fragment's atoms, so it is judged by the atom count.
struct Tree {
  BuildState state;
  std::unique_ptr<PtNode> root;
  // Groups without a value get no fragment, which suits the subtractive prefix cases: their
  // carbohydrate is marked by its type alone.
  explicit Tree(const std::string& xml) : root(parse_tree_from_xml(xml)) {
    for (PtNode* g : root->descendants_named("group"))
      if (const std::string* v = g->attribute("value")) state.build_smiles_fragment(*v, g, g->attribute_or("labels", "none"));
  }
  PtNode* first(std::string_view name) { return fixture::first_named(*root, name); }
  // Serialising the whole tree means a leftover empty substituent or an element in the wrong place
  // fails the comparison too. Attribute order counts as well.
  std::string xml() const { return parse_tree_to_xml(*root); }
};

using ::quorvane::test::error_of;

// Neither group carries a type attribute, so ring and chain differ here in their structure, which
// comes from the value.
const char* kRing = "<group value=\"c1ccccc1\">benzen</group>";
const char* kChain = "<group value=\"CCC\">prop</group>";

TEST(DetachablePrefixes, HydroSubtractiveAndBridges) {
  {
    // The ring is in the very next component, so the locants travel with the hydro and keep their
    // order in front of the group. The hyphen is dropped and the emptied substituent disappears.
    Tree t(std::string("<word><substituent><locant>1,2</locant><hydro>hydro</hydro><hyphen/></substituent><root>") + kRing +
           "</root></word>");
    EXPECT_TRUE(process_detachable_hydro(t.state, t.first("substituent")));
    EXPECT_EQ(t.xml(), "<word><root><locant>1,2</locant><hydro>hydro</hydro><group value=\"c1ccccc1\">benzen</group>"
                       "</root></word>");
  }
  {  // the next component is a chain: hydro goes to the ring root, stereo to the chain
    Tree t(std::string("<word><substituent><stereoChemistry>(R)</stereoChemistry><hydro>hydro</hydro></substituent>"
                       "<substituent>") +
           kChain + "</substituent><root>" + kRing + "</root></word>");
    // The prefix content is split between two components here, so the original substituent can
    // vanish only after both parts have found a new place.
    EXPECT_TRUE(process_detachable_hydro(t.state, t.first("substituent")));
    EXPECT_EQ(t.xml(), "<word><substituent><stereoChemistry>(R)</stereoChemistry><group value=\"CCC\">prop</group>"
                       "</substituent><root><hydro>hydro</hydro><group value=\"c1ccccc1\">benzen</group></root></word>");
  }
  EXPECT_EQ(error_of([&] {
              // Same layout as the previous case, with a chain between hydro and ring, but with a
              // locant instead of stereochemistry. A locant is accepted only when it can move
              // along with the hydro, as in the first case, and the message quotes its text, 2.
              Tree t(std::string("<word><substituent><locant>2</locant><hydro>hydro</hydro></substituent><substituent>") +
                     kChain + "</substituent><root>" + kRing + "</root></word>");
              process_detachable_hydro(t.state, t.first("substituent"));
            }),
            "Unexpected term found before detachable hydro prefix: 2");
  EXPECT_EQ(error_of([&] {
              // The only later component is a chain, so the search for a ring runs out and the
              // pass throws instead of returning false.
              Tree t(std::string("<word><substituent><hydro>hydro</hydro></substituent><root>") + kChain + "</root></word>");
              process_detachable_hydro(t.state, t.first("substituent"));
            }),
            "Cannot find ring for hydro substituent to apply to");
  {
    Tree t("<word><substituent><subtractivePrefix>deoxy</subtractivePrefix></substituent><substituent><locant>2</locant>"
           "<group type=\"carbohydrate\">x</group></substituent><root><group>y</group></root></word>");
    // The finder chooses the carbohydrate x over the root group y, even though a locant stands
    // before x. This block only queries the tree; the move itself is tested on the tree below.
    EXPECT_EQ(find_subtractive_prefix_target(t.first("substituent"))->value, "x");
    Tree u("<word><substituent><subtractivePrefix>deoxy</subtractivePrefix></substituent><substituent>"
           "<group type=\"carbohydrate\">x</group></substituent><root><group>y</group></root></word>");
    // This pass takes no build state: it works from the tree alone. The prefix lands directly
    // before x, and the root group y keeps its place.
    EXPECT_TRUE(process_detachable_subtractive_prefix(u.first("substituent")));
    EXPECT_EQ(u.xml(), "<word><substituent><subtractivePrefix>deoxy</subtractivePrefix><group type=\"carbohydrate\">x"
                       "</group></substituent><root><group>y</group></root></word>");
  }
  EXPECT_EQ(error_of([] {
              // No group exists anywhere in the word, and the message identifies the prefix by its
              // text.
              Tree t("<word><substituent><subtractivePrefix>deoxy</subtractivePrefix></substituent></word>");
              process_detachable_subtractive_prefix(t.first("substituent"));
            }),
            "Unable to find group for: deoxy to apply to!");
  {
    Tree t(std::string("<word><substituent><locant>1,4</locant><fusedRingBridge>epoxy</fusedRingBridge></substituent>"
                       "<root>") +
           kRing + "</root></word>");
    // The bridge needs both of its ends, so the locant 1,4 must move with epoxy and stay in front
    // of it.
    EXPECT_TRUE(process_detachable_ring_bridge(t.state, t.first("substituent")));
    EXPECT_EQ(t.xml(), "<word><root><locant>1,4</locant><fusedRingBridge>epoxy</fusedRingBridge>"
                       "<group value=\"c1ccccc1\">benzen</group></root></word>");
  }
  // A substituent with only a hyphen has none of the three prefixes. Returning false is the normal
  // answer for such input, in contrast to the exceptions above, which need a prefix without a
  // valid target.
  Tree none("<word><substituent><hyphen/></substituent><root><group/></root></word>");
  EXPECT_FALSE(process_detachable_hydro(none.state, none.first("substituent")));
  EXPECT_FALSE(process_detachable_subtractive_prefix(none.first("substituent")));
  EXPECT_FALSE(process_detachable_ring_bridge(none.state, none.first("substituent")));
}

TEST(MultipliedElements, OneElementPerUnit) {
  // Two locants for a multiplier of 2: each copy takes one as an attribute, 1 and then 3, and the
  // locant and multiplier elements are removed.
  EXPECT_EQ(fixture::after_pass("<root><group/><locant>1,3</locant><multiplier value=\"2\">di</multiplier>"
                                "<unsaturator value=\"2\">en</unsaturator></root>",
                                "root", expand_multiplied_elements),
            "<root><group/><unsaturator value=\"2\" multiplied=\"multiplied\" locant=\"1\">en</unsaturator>"
            "<unsaturator value=\"2\" multiplied=\"multiplied\" locant=\"3\">en</unsaturator></root>");
  // One locant cannot be shared out between two copies, so it stays as an element in front of
  // them. The suffix is still doubled, without locant attributes.
  EXPECT_EQ(fixture::after_pass("<root><group/><locant>1</locant><multiplier value=\"2\">di</multiplier>"
                                "<suffix value=\"one\">one</suffix></root>",
                                "root", expand_multiplied_elements),
            "<root><group/><locant>1</locant><suffix value=\"one\" multiplied=\"multiplied\">one</suffix>"
            "<suffix value=\"one\" multiplied=\"multiplied\">one</suffix></root>");
  // The text 2:3- is split at the colon and its trailing hyphen is ignored, which leaves the
  // locants 2 and 3 for the two hydro copies.
  EXPECT_EQ(fixture::after_pass("<root><colonOrSemiColonDelimitedLocant>2:3-</colonOrSemiColonDelimitedLocant>"
                                "<multiplier value=\"2\"/><hydro>hydro</hydro><group/></root>",
                                "root", expand_multiplied_elements),
            "<root><hydro multiplied=\"multiplied\" locant=\"2\">hydro</hydro>"
            "<hydro multiplied=\"multiplied\" locant=\"3\">hydro</hydro><group/></root>");
  // A multiplier of type group does not multiply the heteroatom after it, so the tree comes back
  // unchanged.
  EXPECT_EQ(fixture::after_pass("<root><multiplier type=\"group\" value=\"2\"/><heteroatom>oxa</heteroatom><group/></root>",
                                "root", expand_multiplied_elements),
            "<root><multiplier type=\"group\" value=\"2\"/><heteroatom>oxa</heteroatom><group/></root>");
  // With a multiplier of 1 there is a single element, which takes the locant but not the
  // multiplied mark.
  EXPECT_EQ(fixture::after_pass("<root><group/><locant>2</locant><multiplier value=\"1\"/><suffix/></root>", "root",
                                expand_multiplied_elements),
            "<root><group/><suffix locant=\"2\"/></root>");
  // Labels are split at slashes, one entry per atom and possibly empty: in OCC(O) the two carbons
  // are 1' and 2', and both oxygens have no label.
  Tree t("<root><subtractivePrefix type=\"deoxy\" value=\"O\">deoxy</subtractivePrefix>"
         "<group value=\"OCC(O)\" labels=\"/1'/2'/\">adenosin</group></root>");
  apply_nucleoside_deoxy(t.state, t.root->descendants_named("group"));
  EXPECT_EQ(t.first("subtractivePrefix"), nullptr);
  // One of the four atoms is removed, which leaves 4 - 1 = 3, and the prefix that caused it is
  // used up.
  EXPECT_EQ(t.state.frag_of(t.first("group"))->graph.live_atom_count, 3);
  Tree keep("<root><subtractivePrefix type=\"deoxy\" value=\"O\" locant=\"3'\">deoxy</subtractivePrefix>"
            "<group value=\"OCC(O)\" labels=\"/1'/2'/\">adenosin</group></root>");
  // This prefix carries the locant 3', which neither labelled carbon has. It must survive the
  // step.
  apply_nucleoside_deoxy(keep.state, keep.root->descendants_named("group"));
  EXPECT_NE(keep.first("subtractivePrefix"), nullptr);
}

}  // namespace
}  // namespace quorvane::naming
