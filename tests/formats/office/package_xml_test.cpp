/*
 * Feeds literal XML strings to parse_package_xml and checks either the tree of names, attributes
 * and children it fills in, or that it returns false.
 */
#include "formats/office/package_xml.h"

#include <gtest/gtest.h>

using namespace quorvane;

TEST(PackageXml, ElementsAttributesAndReferences) {
  const std::string text =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<!DOCTYPE r [ <!ENTITY x \"y\"> ]>\n"
      "<r:root z=\"1\" a='&lt;&amp;&gt;&quot;&apos;' m=\"&#65;&#x42;&#x20AC;\"><!-- <skip/> -->"
      "<w:p>text &amp; more<![CDATA[<not an element/>]]></w:p><empty/></r:root>\n";
  PackageXmlNode root;
  ASSERT_TRUE(parse_package_xml(text, root));
  EXPECT_EQ(root.name, "r:root");
  // Attributes come back ordered by name, not as written: z is first in the input but read at
  // index 2. ASSERT stops the test on a wrong count, before the indexing below.
  ASSERT_EQ(root.attributes.size(), 3u);
  EXPECT_EQ(root.attributes[0], (std::pair<std::string, std::string>{"a", "<&>\"'"}));
  // Decimal 65 and hex 42 give A and B; hex 20AC becomes three UTF-8 bytes.
  EXPECT_EQ(root.attributes[1], (std::pair<std::string, std::string>{"m", "AB\xE2\x82\xAC"}));
  EXPECT_EQ(root.attributes[2].first, "z");
  // The commented-out skip element must not count as a child.
  ASSERT_EQ(root.children.size(), 2u);
  EXPECT_EQ(root.children[0].name, "w:p");
  EXPECT_TRUE(root.children[0].children.empty());
  EXPECT_EQ(root.children[1].name, "empty");
}

TEST(PackageXml, RefusesWhatIsNotWellFormed) {
  const char* bad[] = {
      "",
      "   ",
      "<a>",
      "<a></b>",
      "<a/><b/>",
      "<a/>trailing",
      "text<a/>",
      "<a x=1/>",
      "<a x=\"1\"y=\"2\"/>",
      "<a x=\"&bogus;\"/>",
      "<a x=\"&#xZZ;\"/>",
      "<a x=\"<\"/>",
      "<a x=\"1/>",
      "<a><!-- open </a>",
      "</a>",
      "<a><b></a></b>",
  };
  for (const char* text : bad) {
    PackageXmlNode root;
    EXPECT_FALSE(parse_package_xml(text, root)) << text;
  }
  // Each tag is closed, so only depth can cause the refusal; the limit may lie anywhere from 500
  // to 599.
  std::string deep;
  for (int i = 0; i < 600; ++i) deep += "<d>";
  for (int i = 0; i < 600; ++i) deep += "</d>";
  PackageXmlNode root;
  EXPECT_FALSE(parse_package_xml(deep, root)) << "nesting beyond the limit";
  std::string ok;
  for (int i = 0; i < 500; ++i) ok += "<d>";
  for (int i = 0; i < 500; ++i) ok += "</d>";
  EXPECT_TRUE(parse_package_xml(ok, root));
}
