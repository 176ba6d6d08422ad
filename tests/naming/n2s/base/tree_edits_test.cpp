/*
 * Reads trees from XML text, writes them back, and uses trees read that way to check sibling
 * searches, document-order steps and detaching. The last test covers the text helpers for locants
 * and numbers, including the exact messages of the exceptions they throw. Each test builds its own
 * input, so none depends on another.
 */
#include "naming/n2s/base/tree_edits.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/tree_fixture.h"

namespace quorvane::naming {
namespace {

TEST(ParseTreeXml, ReadsAndWritesTheFixtureForm) {
  const std::string xml =
      "<?xml version=\"1.0\"?><!-- a fixture -->\n"
      "<molecule name=\"2-methylpropane\">\n"
      "  <word type=\"full\">\n"
      "    <substituent><locant>2-</locant><group type=\"chain\" value=\"C\">meth</group></substituent>\n"
      "    <root><group value=\"CCC&lt;&amp;&quot;\" labels='numeric'>prop</group><unsaturator value=\"1\"/></root>\n"
      "  </word>\n"
      "</molecule>";
  auto root = parse_tree_from_xml(xml);
  ASSERT_EQ(root->children.size(), 1u);
  const PtNode* word = root->children[0].get();
  EXPECT_EQ(word->parent, root.get());
  const PtNode* prop = word->children[1]->children[0].get();
  EXPECT_EQ(prop->value, "prop");
  // Entities are decoded on reading, and attributes keep the order of the source text, so index 0
  // is "value".
  EXPECT_EQ(prop->attributes[0], std::make_pair(std::string("value"), std::string("CCC<&\"")));
  EXPECT_EQ(prop->attributes[1].first, "labels");
  const std::string compact = parse_tree_to_xml(*root);
  EXPECT_TRUE(compact.starts_with(
      "<molecule name=\"2-methylpropane\"><word type=\"full\"><substituent><locant>2-</locant><group type"))
      << compact;
  // Compact output is a fixed point: reading and writing it again must change nothing, which also
  // covers the escaping of the decoded characters.
  EXPECT_EQ(parse_tree_to_xml(*parse_tree_from_xml(compact)), compact);
  // In turn: an unclosed element, a mismatched end tag, an unquoted value, two top-level elements,
  // a repeated attribute and an unknown entity.
  for (const char* bad : {"<a>", "<a></b>", "<a x=1/>", "<a/><b/>", "<a x=\"1\" x=\"2\"/>", "<a>&bogus;</a>"})
    EXPECT_THROW(parse_tree_from_xml(bad), std::runtime_error) << bad;
}

TEST(TreeEdits, SiblingSearchesAndDocumentOrder) {
  auto root = parse_tree_from_xml(
      "<molecule><wordRule><word><substituent><locant>2</locant><multiplier/><group>a</group><suffix/></substituent>"
      "<bracket><substituent><group>b</group></substituent></bracket>"
      "<root><group>c</group><suffix/></root></word></wordRule></molecule>");
  PtNode* word = fixture::first_named(*root, "word");
  PtNode* sub = word->children[0].get();
  PtNode* locant = sub->children[0].get();
  PtNode* group_a = sub->children[2].get();
  PtNode* group_c = fixture::first_named(*word->children[2], "group");
  EXPECT_EQ(locant->next_sibling_skipping({"multiplier"}), group_a);
  EXPECT_EQ(locant->next_sibling_skipping({}), sub->children[1].get());
  // Skipping both names runs off the front of the sibling list, which gives null instead of moving
  // up to the parent.
  EXPECT_EQ(group_a->previous_sibling_skipping({"multiplier", "locant"}), nullptr);
  EXPECT_EQ(group_a->previous_sibling_named("locant"), locant);
  EXPECT_EQ(locant->previous_sibling_named("locant"), nullptr);
  EXPECT_EQ(sub->children.back()->next_sibling_named("suffix"), nullptr);
  EXPECT_EQ(sub->children_named_either("group", "locant").size(), 2u);
  EXPECT_EQ(sub->last_child_named_any({"locant", "multiplier"}), sub->children[1].get());
  // A group after a bracket: the element before it is the last leaf inside the bracket.
  EXPECT_EQ(preceding_element(group_c)->value, "b");
  EXPECT_EQ(preceding_element(locant), nullptr);
  EXPECT_EQ(preceding_element_unbounded(root->children[0].get()), nullptr);
  // Going forward stops at the bracket element itself, whereas going backward descends to the last
  // leaf inside it.
  EXPECT_EQ(following_element(sub->children.back().get()), word->children[1].get());
  EXPECT_EQ(following_element(word->children[2]->children.back().get()), nullptr);
  EXPECT_EQ(enclosing_word_rule(group_c)->name, "wordRule");
  auto moved = sub->children[1]->detach_from_parent();
  EXPECT_EQ(moved->parent, nullptr);
  EXPECT_EQ(sub->children[1].get(), group_a);
}

TEST(TreeEdits, LocantTextsAndNumbers) {
  EXPECT_EQ(strip_trailing_hyphen("3-"), "3");
  EXPECT_EQ(strip_trailing_hyphen("3--"), "3-");
  EXPECT_EQ(strip_trailing_hyphen(""), "");
  // A letter from these rows is lowered only directly after digits; "4H" keeps its capital, and so
  // do a lone letter and one after a prime.
  for (auto [in, out] : {std::pair{"4A", "4a"}, {"12B", "12b"}, {"10G", "10g"}, {"4H", "4H"}, {"A", "A"},
                         {"4'A", "4'A"}, {"N", "N"}})
    EXPECT_EQ(lowercase_locant_letter(in), out) << in;
  EXPECT_EQ(split_at_commas("1,,2"), (std::vector<std::string>{"1", "", "2"}));
  EXPECT_EQ(split_at_commas(""), (std::vector<std::string>{""}));
  EXPECT_EQ(text_to_int(" +12x"), 12);
  // The lowest 32-bit value is accepted, while 2147483648, one above the highest, is out of range
  // below.
  EXPECT_EQ(text_to_int("-2147483648"), -2147483648);
  for (const char* bad : {"", "x1", "-"}) {
    try {
      text_to_int(bad);
      // Reached only if nothing was thrown; without it a silent success would pass.
      ADD_FAILURE() << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "invalid stoi argument");
    }
  }
  for (const char* big : {"2147483648", "99999999999999999999999"}) {
    try {
      text_to_int(big);
      ADD_FAILURE() << big;
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), "stoi argument out of range");
    }
  }
  EXPECT_EQ(leading_number("12ab3"), 12);
  // No leading digits gives 0 here, where text_to_int throws.
  EXPECT_EQ(leading_number("ab"), 0);
  try {
    throw_deferred_feature("x");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "ZODEV port: deferred feature: x");
  }
}

}  // namespace
}  // namespace quorvane::naming
