// Locants and brackets the name leaves out: chain-end suffix pairs, the locant of a
// cycle-forming suffix, aminoacyl chains, doubled locants and implicit brackets
// around joiner substituents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/tree_fixture.h"

namespace quorvane::naming {
namespace {

// Every "group" with a "value" gets its fragment (labels from "labels").
struct Tree {
  BuildState state;
  std::unique_ptr<PtNode> root;
  // A group without a value keeps no fragment. Several trees below rely on this, because their
  // passes need only the shape of the tree.
  explicit Tree(const std::string& xml) : root(parse_tree_from_xml(xml)) {
    for (PtNode* g : root->descendants_named("group"))
      if (const std::string* v = g->attribute("value")) state.build_smiles_fragment(*v, g, g->attribute_or("labels", "none"));
  }
  PtNode* first(std::string_view name) { return fixture::first_named(*root, name); }
  // Taken before and after a pass, the text shows that a refused case left the tree exactly as it
  // was.
  std::string xml() const { return parse_tree_to_xml(*root); }
};

const char* kButane = "<group type=\"chain\" subType=\"alkaneStem\" value=\"CCCC\" labels=\"numeric\">but</group>";

TEST(SuffixLocants, ChainEndPairsAndCycleFormers) {
  {
    // Three suffixes for a chain with two ends: the first two form the pair, even though the
    // second is inline rather than terminal, and the third must stay without a locant.
    Tree t(std::string("<root>") + kButane + "<suffix subType=\"terminal\">al</suffix><suffix type=\"inline\">al</suffix>"
           "<suffix subType=\"terminal\">al</suffix></root>");
    locant_terminal_suffix_pair(t.state, t.first("root"));
    const auto s = t.first("root")->children_named("suffix");
    EXPECT_EQ(s[0]->attribute_or("locant", ""), "1");
    // The second suffix gets the far end of the chain, which is 4 for the four carbons of but.
    EXPECT_EQ(s[1]->attribute_or("locant", ""), "4");
    EXPECT_FALSE(s[2]->attribute("locant"));
  }
  // Two reasons to leave the pair alone: a locant element stands between the suffixes, or one
  // suffix already has its own locant.
  for (const std::string& suffixes :
       {std::string("<suffix subType=\"terminal\">al</suffix><locant/><suffix subType=\"terminal\">al</suffix>"),
        std::string("<suffix subType=\"terminal\" locant=\"2\">al</suffix><suffix subType=\"terminal\">al</suffix>")}) {
    Tree t(std::string("<root>") + kButane + suffixes + "</root>");
    const std::string before = t.xml();
    locant_terminal_suffix_pair(t.state, t.first("root"));
    EXPECT_EQ(t.xml(), before);
  }
  {  // a chain whose atom 3 is not bonded to atom 2 is two atoms long
    // The dot in CC.C separates the third atom from the first two. The chain end is therefore
    // found by following bonds, not by counting atoms, and the second suffix gets 2 instead of 3.
    Tree t("<root><group type=\"chain\" value=\"CC.C\" labels=\"numeric\">x</group><suffix subType=\"terminal\">al</suffix>"
           "<suffix subType=\"terminal\">al</suffix></root>");
    locant_terminal_suffix_pair(t.state, t.first("root"));
    EXPECT_EQ(t.first("root")->children_named("suffix")[1]->attribute_or("locant", ""), "2");
  }
  {
    // The locant before the group names a real atom of butane, so it belongs to the ring-forming
    // suffix. The unsaturator in between does not prevent this.
    Tree t(std::string("<root><locant>4</locant>") + kButane +
           "<unsaturator value=\"1\"/><suffix subType=\"cycleformer\">olactone</suffix></root>");
    assign_cycleformer_locant(t.state, t.first("root"));
    // The element is gone because its text became an attribute of the suffix, so no later step can
    // read it a second time.
    EXPECT_EQ(t.first("locant"), nullptr);
    EXPECT_EQ(t.first("suffix")->attribute_or("locant", ""), "4");
  }
  // Each tree breaks one condition: the locant is a list, 7 lies beyond the four atoms, another
  // suffix comes first, or two locant elements stand before the group. In each case the locant
  // stays where it is.
  for (const std::string& xml :
       {std::string("<root><locant>1,2</locant>") + kButane + "<suffix subType=\"cycleformer\"/></root>",
        std::string("<root><locant>7</locant>") + kButane + "<suffix subType=\"cycleformer\"/></root>",
        std::string("<root><locant>2</locant>") + kButane + "<suffix/><suffix subType=\"cycleformer\"/></root>",
        std::string("<root><locant>2</locant><locant>4</locant>") + kButane + "<suffix subType=\"cycleformer\"/></root>"}) {
    Tree t(xml);
    const std::string before = t.xml();
    assign_cycleformer_locant(t.state, t.first("root"));
    EXPECT_EQ(t.xml(), before) << xml;
  }
}

TEST(ImplicitBrackets, AminoacylChainsAndDoubledLocants) {
  {  // alanyl glycyl valyl leucine: each residue becomes a substituent of the next
    // Grouping runs from the left, ((alan glyc) val) leuc. Four residues need only two brackets,
    // because the last joint is with the root itself.
    Tree t("<molecule><word><substituent><group type=\"aminoAcid\">alan</group></substituent>"
           "<substituent><group type=\"aminoAcid\">glyc</group></substituent>"
           "<substituent><group type=\"aminoAcid\">val</group></substituent>"
           "<root><group type=\"aminoAcid\">leuc</group></root></word></molecule>");
    // Inserted brackets are also reported through this list, which lets a caller process the new
    // nodes.
    std::vector<PtNode*> brackets;
    bracket_aminoacyl_chains(t.root->descendants_named("group"), brackets);
    EXPECT_EQ(brackets.size(), 2u);
    EXPECT_EQ(t.xml(),
              "<molecule><word><bracket type=\"implicit\"><bracket type=\"implicit\"><substituent><group type=\"aminoAcid\">"
              "alan</group></substituent><substituent><group type=\"aminoAcid\">glyc</group></substituent></bracket>"
              "<substituent><group type=\"aminoAcid\">val</group></substituent></bracket><root><group type=\"aminoAcid\">"
              "leuc</group></root></word></molecule>");
  }
  {  // a locanted residue stays where its locant says
    // The glyc would otherwise follow a substituent just as in the chain above; its own locant N6
    // is what stops the bracket.
    Tree t("<molecule><word><substituent><group/></substituent><substituent><locant>N6</locant>"
           "<group type=\"aminoAcid\">glyc</group></substituent><root><group>lys</group></root></word></molecule>");
    std::vector<PtNode*> brackets;
    bracket_aminoacyl_chains(t.root->descendants_named("group"), brackets);
    EXPECT_TRUE(brackets.empty());
  }
  {
    // The outer locant 2 moves to the bracket and the inner 4 stays with nitro, which reads as
    // 2-(4-nitrophenyl).
    Tree t("<word><substituent><locant>2</locant><locant>4</locant><group>nitro</group></substituent>"
           "<substituent><group>phenyl</group></substituent><root><group/></root></word>");
    std::vector<PtNode*> brackets;
    bracket_doubled_locant(t.first("substituent"), brackets);
    EXPECT_EQ(t.xml(), "<word><bracket type=\"implicit\"><locant>2</locant><substituent><locant>4</locant><group>nitro"
                       "</group></substituent><substituent><group>phenyl</group></substituent></bracket><root><group/>"
                       "</root></word>");
  }
  // The first tree has a list, 2,3, as its outer locant. In the second, the following substituent
  // already has a locant of its own, so it does not need the doubled one.
  for (const char* xml : {"<word><substituent><locant>2,3</locant><locant>4</locant><group/></substituent>"
                          "<substituent><group/></substituent></word>",
                          "<word><substituent><locant>2</locant><locant>4</locant><group/></substituent>"
                          "<substituent><locant>1</locant><group/></substituent></word>"}) {
    Tree t(xml);
    std::vector<PtNode*> brackets;
    bracket_doubled_locant(t.first("substituent"), brackets);
    EXPECT_TRUE(brackets.empty()) << xml;
  }
  // The next group lies in another word, behind a bracket whose substituent holds only a hyphen.
  // The search has to leave the first word and pass over the bracket without finding a group in
  // it.
  Tree n("<molecule><wordRule><word><root><group>a</group></root></word><word><bracket><substituent><hyphen/>"
         "</substituent></bracket><root><group>b</group></root></word></wordRule></molecule>");
  // A fatal check, because the next line dereferences the result.
  ASSERT_NE(n.first("group")->next_group(), nullptr);
  EXPECT_EQ(n.first("group")->next_group()->value, "b");
  // The last group of the document has no successor, which is reported as null.
  EXPECT_EQ(n.root->descendants_named("group")[1]->next_group(), nullptr);
}

// The numeric labels give this fragment the single locant 1, so any other locant cannot refer to
// the methyl. The yl suffix is not part of the constant; the cases add it where they need it.
const char* kMethyl = "<group type=\"chain\" subType=\"alkaneStem\" value=\"C\" labels=\"numeric\" usableAsAJoiner=\"yes\">meth</group>";

TEST(ImplicitBrackets, JoinerSubstituentsTakeTheirPrefixes) {
  // The second substituent is the joiner under test, and at(1) throws if the XML has fewer than
  // two. The tree dies when the lambda returns, so only the number of brackets and a copy of the
  // XML leave it, never node pointers.
  auto bracket = [](const std::string& xml, std::string* out_xml = nullptr) {
    Tree t(xml);
    std::vector<PtNode*> brackets;
    std::vector<PtNode*> subs = t.root->descendants_named("substituent");
    insert_implicit_bracket(t.state, subs.at(1), brackets);
    if (out_xml) *out_xml = t.xml();
    return brackets.size();
  };
  // chloromethylbenzene: the chloro goes onto the methyl
  std::string xml;
  EXPECT_EQ(bracket(std::string("<word><substituent><group value=\"-Cl\">chloro</group></substituent><substituent>") +
                        kMethyl + "<suffix>yl</suffix></substituent><root><group value=\"c1ccccc1\">benzene</group></root>"
                                  "</word>",
                    &xml),
            1u);
  // Only the start of the XML is compared: the bracket must open before the chloro substituent, so
  // that chloro and methyl end up inside it together.
  EXPECT_TRUE(xml.starts_with("<word><bracket type=\"implicit\"><substituent><group value=\"-Cl\">chloro")) << xml;
  // a locant that names no methyl atom moves into the bracket
  EXPECT_EQ(bracket(std::string("<word><substituent><locant>2</locant><group value=\"-Cl\">chloro</group></substituent>"
                                "<substituent>") +
                        kMethyl + "<suffix>yl</suffix></substituent><root><group value=\"c1ccccc1\">benzene</group></root>"
                                  "</word>",
                    &xml),
            1u);
  // The locant stands inside the bracket but ahead of the first substituent, so it now places the
  // bracket as a whole, as in 2-(chloromethyl)benzene.
  EXPECT_TRUE(xml.starts_with("<word><bracket type=\"implicit\"><locant>2</locant><substituent>")) << xml;
  // the joiner is locanted itself, has no group before it, or is not a joiner
  EXPECT_EQ(bracket(std::string("<word><substituent><group value=\"-Cl\">chloro</group></substituent><substituent>"
                                "<locant>1</locant>") +
                    kMethyl + "</substituent><root><group/></root></word>"),
            0u);
  // This meth lacks the usableAsAJoiner mark, which alone keeps the chloro from being bracketed
  // with it.
  EXPECT_EQ(bracket("<word><substituent><group value=\"-Cl\">chloro</group></substituent><substituent>"
                    "<group value=\"C\">meth</group></substituent><root><group/></root></word>"),
            0u);
  // two alkyl chains side by side stay apart: 2-methylbutyl...
  EXPECT_EQ(bracket(std::string("<word><substituent>") + kMethyl + "<suffix>yl</suffix></substituent><substituent>" +
                    "<group type=\"chain\" subType=\"alkaneStem\" value=\"CC\" labels=\"numeric\" usableAsAJoiner=\"yes\">eth"
                    "</group><suffix>yl</suffix></substituent><root><group/></root></word>"),
            0u);
  // A previous substituent with nothing but a hyphen is quietly passed over, unlike the one with a
  // suffix in the next case, which throws.
  EXPECT_EQ(bracket("<word><substituent><hyphen/></substituent><substituent>" + std::string(kMethyl) +
                    "</substituent><root/></word>"),
            0u);
  // A previous component without a group cannot lend its prefixes.
  try {
    bracket(std::string("<word><substituent><suffix/></substituent><substituent>") + kMethyl +
            "</substituent><root><group/></root></word>");
    // Reached only if no exception was thrown. Without it, the test would pass even when the
    // component without a group was accepted.
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "No group where group was expected");
  }
}

TEST(ImplicitBrackets, Helpers) {
  auto root = parse_tree_from_xml("<word><substituent><group/></substituent><substituent><multiplier value=\"2\"/>"
                                  "<group/></substituent><substituent><group/></substituent></word>");
  PtNode* last = root->children[2].get();
  // The second argument is the number of groups wanted, counted back from the last component, with
  // a multiplied component counting as its multiplier. The counts are 1 for the last, 1 + 2 = 3
  // with the middle one, and 1 + 2 + 1 = 4 with the first.
  EXPECT_EQ(joiner_run_start(last, 1), last);
  EXPECT_EQ(joiner_run_start(last, 3), root->children[1].get());
  EXPECT_EQ(joiner_run_start(last, 4), root->children[0].get());
  // Nine is more than the four available, so the start falls back to the last component itself.
  EXPECT_EQ(joiner_run_start(last, 9), last);
  BuildState s;
  // The first carbon has two neighbours, which leaves 4 - 2 = 2 valencies free.
  Frag* c = s.build_smiles_fragment("C(C)C", nullptr, "none");
  EXPECT_EQ(c->free_valency(c->atoms[0]), 2);
  // Once an atom may not carry hydrogen, its open valencies no longer count as places for a
  // substituent, so the result drops from 2 to 0.
  c->may_carry_hydrogen[size_t(c->atoms[0])] = 0;
  EXPECT_EQ(c->free_valency(c->atoms[0]), 0);
  Tree t("<word><substituent><group value=\"CC\" labels=\"numeric\">eth</group></substituent>"
         "<bracket><substituent><group value=\"CCC\" labels=\"numeric\">prop</group></substituent></bracket>"
         "<root><group value=\"C\" labels=\"numeric\">meth</group></root></word>");
  PtNode* start = t.first("substituent");
  // Locant 1 is found on the meth of the root, the component that the strict pass does look at.
  EXPECT_TRUE(later_component_has_locant(t.state, start, "1"));
  // The strict pass passes over brackets without a type; having seen the root it
  // does not fall back to the lenient pass.
  EXPECT_FALSE(later_component_has_locant(t.state, start, "3"));
  // The search looks only at what follows the start inside its own parent.
  EXPECT_FALSE(later_component_has_locant(t.state, t.first("bracket")->children[0].get(), "1"));
  // The same bracket as before but without a root: now the lenient pass runs, enters the bracket
  // and finds atom 3 of prop.
  Tree only_bracket("<word><substituent><group value=\"CC\" labels=\"numeric\">eth</group></substituent>"
                    "<bracket><substituent><group value=\"CCC\" labels=\"numeric\">prop</group></substituent></bracket>"
                    "</word>");
  EXPECT_TRUE(later_component_has_locant(only_bracket.state, only_bracket.first("substituent"), "3"));
  // The group has no value and no fragment, so the decision rests on the tree alone. An
  // unsaturator of value 1 stands for a single bond and leaves the alkane plain.
  EXPECT_TRUE(is_plain_alkane_root(parse_tree_from_xml("<root><group type=\"chain\" subType=\"alkaneStem\"/>"
                                                       "<unsaturator value=\"1\"/></root>")
                                       .get()));
}

}  // namespace
}  // namespace quorvane::naming
