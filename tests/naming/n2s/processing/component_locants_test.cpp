// Locants and multipliers of components: attributes of the component or its word,
// multiplicative locants, and a multiplier that copies a whole word.
#include <gtest/gtest.h>

#include <string>

#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/tree_fixture.h"

namespace quorvane::naming {
namespace {

// Runs the pass under a chosen word rule and returns the resulting XML. A result that starts with
// "!" is the message of the error the pass threw.
std::string after(const std::string& xml, const char* rule = "") {
  BuildState state;
  state.word_rule = rule;
  return fixture::after_pass(xml, "substituent", [&](PtNode* e) { assign_locant_and_multiplier(state, e); });
}

TEST(ComponentLocants, LocantsAndMultipliersBecomeAttributes) {
  // Two locants agree with a multiplier of two, so both become attributes. The locant element is
  // removed, but the multiplier element stays in the tree beside its attribute.
  EXPECT_EQ(after("<word><substituent><locant>2,3</locant><multiplier value=\"2\">di</multiplier><group/></substituent>"
                  "<root/></word>"),
            "<word><substituent multiplier=\"2\" locant=\"2,3\"><multiplier value=\"2\">di</multiplier><group/>"
            "</substituent><root/></word>");
  // One locant cannot serve two copies, so the name is refused rather than reusing the locant or
  // leaving a copy without one.
  EXPECT_EQ(after("<word><substituent><locant>2</locant><multiplier value=\"2\">di</multiplier><group/></substituent>"
                  "<root/></word>"),
            "!Multiplier and locant count failed to agree; All locants could not be assigned!");
  EXPECT_EQ(after("<word><root at=\"\"><locant>2</locant><group/></root></word>"), "!Unable to assign all locants (root)");
  // Only a hyphen follows the substituent, so the word has no other component that the locant
  // could refer to.
  EXPECT_EQ(after("<word><substituent><locant>2</locant><group/></substituent><hyphen/></word>"),
            "!Unable to assign all locants");
  // The same components are accepted in a full word under the carbonylDerivative rule, and the
  // locant stays on the substituent.
  EXPECT_EQ(after("<word type=\"full\"><substituent><locant>2</locant><group/></substituent><hyphen/></word>",
                  "carbonylDerivative"),
            "<word type=\"full\"><substituent locant=\"2\"><group/></substituent><hyphen/></word>");
  // A substituent that is the only child of its word is left exactly as it was, with no attribute
  // and no error. The ester case below is the exception, where the locant moves up to the word.
  EXPECT_EQ(after("<word><substituent><multiplier value=\"2\"/><locant>1,2</locant><group/></substituent></word>"),
            "<word><substituent><multiplier value=\"2\"/><locant>1,2</locant><group/></substituent></word>");
  EXPECT_EQ(after("<word><substituent><multiplier/><multiplier/></substituent><root/></word>"),
            "!substituent has multiple multipliers, unable to determine meaning!");
  // The message is built from the text of the group. The refusal comes although the multiplier has
  // a valid value.
  EXPECT_EQ(after("<word><substituent><multiplier value=\"2\"/><group subType=\"perhalogeno\">perchloro</group>"
                  "</substituent><root/></word>"),
            "!perchloro cannot be multiplied");
  // Under "ester" the locant of the last word's only component is the word's.
  EXPECT_EQ(after("<wordRule><word type=\"full\"><root/></word><word type=\"substituent\"><substituent><locant>2</locant>"
                  "<group/></substituent></word></wordRule>",
                  "ester"),
            "<wordRule><word type=\"full\"><root/></word><word type=\"substituent\" locant=\"2\"><substituent><group/>"
            "</substituent></word></wordRule>");
  // The two multiplicative locants match the multiplier of two and move into inLocants. As above,
  // the multiplier element itself stays.
  EXPECT_EQ(fixture::after_pass("<word><root><multiplicativeLocant>1,1'</multiplicativeLocant><multiplier value=\"2\"/>"
                                "<group/></root></word>",
                                "root", assign_multiplicative_locants),
            "<word><root inLocants=\"1,1'\"><multiplier value=\"2\"/><group/></root></word>");
  // Without multiplicative locants the attribute is still written, with the word "default", so a
  // later reader finds it in either case.
  EXPECT_EQ(fixture::after_pass("<word><group/><root><multiplier value=\"3\"/></root></word>", "root",
                                assign_multiplicative_locants),
            "<word><group/><root inLocants=\"default\"><multiplier value=\"3\"/></root></word>");
  EXPECT_EQ(fixture::after_pass("<word><group/><root><multiplicativeLocant>1</multiplicativeLocant><multiplier value=\"3\"/>"
                                "</root></word>",
                                "root", assign_multiplicative_locants),
            "!Mismatch between number of locants and number of roots");
  // Here the root is the top node of the tree, with no word around it, which the pass treats as a
  // wrong call and not as a bad name.
  EXPECT_EQ(fixture::after_pass("<root><multiplier value=\"3\"/></root>", "root", assign_multiplicative_locants),
            "!ZODEV bug: Unacceptable input to function");
}

TEST(ComponentLocants, WordLevelMultipliersCopyTheWord) {
  BuildState state;
  state.word_rule = "ester";
  auto root = parse_tree_from_xml("<wordRule><word type=\"full\"><root/></word><word type=\"substituent\"><substituent>"
                                  "<locant>1,2,4</locant><multiplier value=\"3\">tri</multiplier><group>methyl</group>"
                                  "</substituent></word></wordRule>");
  // The last argument equals the number of words under the wordRule in each call of this test. The
  // word is kept and two copies are inserted after it, and the locants 1, 2 and 4 are dealt out in
  // order, one to each word, while the locant and multiplier elements disappear.
  multiply_word_level_substituent(state, root->children[1].get(), 2);
  EXPECT_EQ(parse_tree_to_xml(*root),
            "<wordRule><word type=\"full\"><root/></word><word type=\"substituent\" locant=\"1\"><substituent>"
            "<group>methyl</group></substituent></word><word type=\"substituent\" locant=\"2\"><substituent>"
            "<group>methyl</group></substituent></word><word type=\"substituent\" locant=\"4\"><substituent>"
            "<group>methyl</group></substituent></word></wordRule>");
  auto lone = parse_tree_from_xml("<wordRule><word><substituent><multiplier value=\"2\">di</multiplier><group/>"
                                  "</substituent></word></wordRule>");
  // With a single word the multiplier is not turned into copies, so the tree still has one child.
  multiply_word_level_substituent(state, lone->children[0].get(), 1);
  EXPECT_EQ(lone->children.size(), 1u);
  auto non = parse_tree_from_xml("<wordRule><word><substituent><multiplier value=\"9\">non</multiplier><group/>"
                                 "</substituent></word><word/></wordRule>");
  // ADD_FAILURE is reached only if the call returns normally, so a missing error fails the test.
  // An exception of another type is not caught here and fails it too.
  try {
    // The value 9 alone is not the trouble: the text "non" could also be a negation, and the
    // message asks for "nona" instead.
    multiply_word_level_substituent(state, non->children[0].get(), 2);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "\"non\" probably means \"not\". If a multiplier of value 9 was intended \"nona\" should be used");
  }
  // Differs from the lone word above by its locant. Leaving the word alone would drop the meaning
  // of that locant, so this case is refused.
  auto located = parse_tree_from_xml("<wordRule><word><substituent><locant>1</locant><multiplier value=\"2\"/><group/>"
                                     "</substituent></word></wordRule>");
  try {
    multiply_word_level_substituent(state, located->children[0].get(), 1);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    // EXPECT_STREQ compares the characters, where EXPECT_EQ on two C strings would compare their
    // pointers.
    EXPECT_STREQ(e.what(), "ZODEV port: deferred feature: word-level multiplied substituent with locants");
  }
}

}  // namespace
}  // namespace quorvane::naming
