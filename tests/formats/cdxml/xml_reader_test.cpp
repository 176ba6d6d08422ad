#include "formats/cdxml/xml_reader.h"

#include <gtest/gtest.h>

namespace quorvane::xmlt {
namespace {

struct Parsed {
  bool result;
  bool ok;
  XmlNode root;
};

Parsed parse(const std::string& text) {
  XmlReader r(text);
  Parsed p{false, true, {}};
  p.result = r.parse_element(p.root);
  p.ok = r.ok;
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

TEST(XmlEscape, ReplacesTheFiveCharacters) {
  EXPECT_EQ(xml_escape("plain \x01\xC3\xA9"), "plain \x01\xC3\xA9");
  EXPECT_EQ(xml_escape("<>&\"'&&"), "&lt;&gt;&amp;&quot;&apos;&amp;&amp;");
}

}  // namespace
}  // namespace quorvane::xmlt
