#include "formats/cdxml/xml_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::xmlt {
namespace {

struct Parsed {
  bool result;
  bool ok;
  XmlNode root;
  // The tree's views point into the text and the reader's storage.
  std::shared_ptr<std::string> text;
  std::shared_ptr<XmlReader> reader;
};

Parsed parse(const std::string& text) {
  auto kept = std::make_shared<std::string>(text);
  auto r = std::make_shared<XmlReader>(*kept);
  Parsed p{false, true, {}, kept, r};
  p.result = r->parse_element(p.root);
  p.ok = r->ok;
  return p;
}

TEST(XmlReader, AttributesQuotesBareWordsAndRepeats) {
  Parsed p = parse("<a x='1' y=\"2\"/>");
  ASSERT_TRUE(p.result);
  EXPECT_EQ(p.root.attrs.at("x"), "1");
  EXPECT_EQ(p.root.attrs.at("y"), "2");
  EXPECT_TRUE(p.root.children.empty());
  EXPECT_EQ(p.root.text, "");

  p = parse("<a k=bare/>");
  ASSERT_TRUE(p.result);
  EXPECT_EQ(p.root.attrs.size(), 2u);
  EXPECT_EQ(p.root.attrs.at("k"), "");
  EXPECT_EQ(p.root.attrs.at("bare"), "");

  p = parse("<a k='1' k='2'/>");
  EXPECT_EQ(p.root.attrs.at("k"), "2");
}

// A tag with many attributes, written in descending order and with repeats far
// apart: they come out ascending, each found by name, the last of a repeat kept.
TEST(XmlReader, ManyAttributesSortAndKeepTheLastRepeat) {
  constexpr int kCount = 20000;
  std::string text = "<a";
  for (int i = kCount - 1; i >= 0; --i) {
    char name[16];
    std::snprintf(name, sizeof name, "n%05d", i);
    text += std::string(" ") + name + "='" + std::to_string(i) + "'";
    if (i == kCount / 2) text += " n00007='first'";
  }
  text += " n00007='last'/>";
  Parsed p = parse(text);
  ASSERT_TRUE(p.result);
  ASSERT_EQ(p.root.attrs.size(), size_t(kCount));
  std::string_view before;
  for (const XmlAttr& a : p.root.attrs) {
    EXPECT_LT(before, a.name);
    before = a.name;
  }
  EXPECT_EQ(p.root.attrs.at("n00007"), "last");
  EXPECT_EQ(p.root.attrs.at("n00000"), "0");
  EXPECT_EQ(p.root.attrs.at("n19999"), "19999");
  EXPECT_EQ(p.root.attrs.count("n20000"), 0u);
  EXPECT_EQ(p.root.attrs.count(""), 0u);
}

TEST(XmlReader, EntitiesAndNumericReferences) {
  Parsed p = parse("<a>&lt;&amp;&nbsp;&#65;&#x42; &</a>");
  ASSERT_TRUE(p.result);
  EXPECT_EQ(p.root.text, "<&&nbsp;AB &");
  p = parse("<a>&#xE9;&#8364;&#x1F600;</a>");
  EXPECT_EQ(p.root.text, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  // Numbers that are no Unicode scalar value, however long, give U+FFFD.
  for (const char* ref : {"&#xD800;", "&#x110000;", "&#99999999;", "&#xFFFFFFF;", "&#-5;"}) {
    p = parse(std::string("<a>") + ref + "</a>");
    EXPECT_EQ(p.root.text, std::string(ref) == "&#-5;" ? std::string(1, '\0') : "\xEF\xBF\xBD") << ref;
  }
  // Past nine bytes between the ampersand and the semicolon nothing is decoded.
  EXPECT_EQ(parse("<a>&#xFFFFFFFFF;</a>").root.text, "&#xFFFFFFFFF;");
}

TEST(XmlReader, CdataCommentsPrologAndWhiteSpace) {
  Parsed p = parse("<?xml version='1.0'?><!-- c --><!DOCTYPE r [ <!ENTITY x '>'> ]>\n"
                   "<r>x<![CDATA[<&amp;]]>y<!-- z -->\n  <c/>\n</r>");
  ASSERT_TRUE(p.result);
  EXPECT_EQ(p.root.name, "r");
  EXPECT_EQ(p.root.text, "x<&amp;y\n  \n");
  ASSERT_EQ(p.root.children.size(), 1u);
  // A closing tag of another name is accepted.
  p = parse("<a><b></c></a>");
  EXPECT_TRUE(p.result);
}

TEST(XmlReader, FailuresKeepOrClearOk) {
  struct Case {
    const char* text;
    bool ok_after;
  } cases[] = {
      {"", true},               {"text", true},          {"\xEF\xBB\xBF<a/>", true},
      {"<a><?pi?>text</a>", true}, {"<a><?pi?></a>", true}, {"<a>", false},
      {"<a x='1>", false},      {"<a>text", false},      {"<a><![CDATA[x</a>", false},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.text);
    EXPECT_FALSE(p.result) << c.text;
    EXPECT_EQ(p.ok, c.ok_after) << c.text;
  }
  Parsed p = parse("<a><?pi?><b/></a>");
  EXPECT_TRUE(p.result);
  EXPECT_EQ(p.root.children.size(), 1u);
}

TEST(XmlReader, DeepNestingIsASyntaxError) {
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  Parsed p = parse(deep);
  EXPECT_FALSE(p.result);
  EXPECT_FALSE(p.ok);
  std::string fine;
  for (int i = 0; i < 100; ++i) fine += "<a>";
  for (int i = 0; i < 100; ++i) fine += "</a>";
  EXPECT_TRUE(parse(fine).result);
}

TEST(XmlReader, NodeBudgetStopsTheTree) {
  // Every element counts, the root included.
  for (const auto& [text, fits] : {std::pair{"<r><a/><a/></r>", true}, std::pair{"<r><a/><a/><a/></r>", false},
                                   std::pair{"<r><a><b/></a></r>", true}, std::pair{"<r><a><b/><c/></a></r>", false}}) {
    const std::string input = text;
    XmlReader r(input, 3);
    XmlNode root;
    EXPECT_EQ(r.parse_element(root), fits) << text;
    EXPECT_EQ(r.ok, fits) << text;
    EXPECT_EQ(r.over_budget, !fits) << text;
  }
  // A 4 MB text of empty elements stops at the default budget.
  std::string flood = "<w:document>";
  for (size_t i = 0; i < kMaxXmlNodes; ++i) flood += "<a/>";
  flood += "</w:document>";
  XmlReader r(flood);
  XmlNode root;
  EXPECT_FALSE(r.parse_element(root));
  EXPECT_TRUE(r.over_budget);
}

TEST(XmlReader, StreamingReadsChildrenOneAtATime) {
  const std::string text =
      "<?xml version='1.0'?><r k='v'>t<a x='1'><b/></a><!-- c --><p n='2'><c/><d>e</d></p><e/></r>";
  XmlReader r(text);
  XmlNode root, child, inner;
  ASSERT_TRUE(r.open_element(root));
  EXPECT_EQ(root.name, "r");
  EXPECT_EQ(root.attrs.at("k"), "v");
  EXPECT_TRUE(root.children.empty());
  ASSERT_TRUE(r.next_child(child));
  EXPECT_EQ(child.name, "a");
  ASSERT_EQ(child.children.size(), 1u);
  EXPECT_EQ(child.children[0].name, "b");
  ASSERT_TRUE(r.enter_child(child));
  EXPECT_EQ(child.name, "p");
  EXPECT_EQ(child.attrs.at("n"), "2");
  EXPECT_EQ(r.open_depth(), 2u);
  std::vector<std::string> names;
  while (r.next_child(inner)) names.emplace_back(inner.name);
  EXPECT_EQ(names, (std::vector<std::string>{"c", "d"}));
  EXPECT_EQ(r.open_depth(), 1u);
  ASSERT_TRUE(r.enter_child(child));
  EXPECT_EQ(child.name, "e");
  EXPECT_FALSE(r.next_child(inner)) << "an empty element has no children";
  EXPECT_FALSE(r.next_child(inner)) << "the root ends";
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.open_depth(), 0u);

  // Rewinding after each child keeps only one child's nodes alive.
  std::string many = "<r>";
  for (int i = 0; i < 100; ++i) many += "<a><b/></a>";
  many += "</r>";
  for (bool rewind : {true, false}) {
    XmlReader s(many, 4);
    ASSERT_TRUE(s.open_element(root));
    int read = 0;
    for (;;) {
      const XmlReader::Mark m = s.mark();
      if (!s.next_child(child)) break;
      ++read;
      if (rewind) s.rewind(m);
    }
    EXPECT_EQ(s.ok, rewind);
    EXPECT_EQ(read, rewind ? 100 : 1);
    EXPECT_EQ(s.over_budget, !rewind);
  }
  // A text that ends inside the root is a syntax error, as in a whole read.
  const std::string cut = "<r><a/>";
  XmlReader c(cut);
  ASSERT_TRUE(c.open_element(root));
  EXPECT_FALSE(c.next_child(child));
  EXPECT_FALSE(c.ok);
}

TEST(XmlEscape, ReplacesTheFiveCharacters) {
  // Control characters XML cannot hold are left out (a file with one does not
  // parse); a carriage return, which a parser would turn into a line feed, is a
  // reference; tab, line feed and UTF-8 stay as they are.
  EXPECT_EQ(xml_escape(std::string("plain \x01\xC3\xA9\0\x1F\x0B", 12)), "plain \xC3\xA9");
  EXPECT_EQ(xml_escape("a\rb\tc\nd"), "a&#13;b\tc\nd");
  EXPECT_EQ(xml_escape("<>&\"'&&"), "&lt;&gt;&amp;&quot;&apos;&amp;&amp;");
}

}  // namespace
}  // namespace quorvane::xmlt
