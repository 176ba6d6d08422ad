/*
 * Checks both directions between styled text cells and HTML: export to a fragment, wrapping it in
 * the clipboard envelope with its byte offsets, and import back into cells. The importer yields
 * one cell per character, so most tests flatten its result to a string, either the text alone or
 * the text with its styles. The envelope test joins the two halves by importing a wrapped fragment
 * and comparing it with the bare one. The last tests cover size limits and the lookup of
 * attributes and CSS properties.
 */
#include "depict/html_format.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvane {
namespace {

RichCell rc(const std::string& t) {
  RichCell c;
  c.text = t;
  return c;
}

// For bold and italic -1 means not set and 1 means on; script is 1 for superscript, -1 for
// subscript and 0 for normal.
RichCell cell(const std::string& t, int bold = -1, int italic = -1, int script = 0) {
  RichCell c = rc(t);
  c.bold = bold;
  c.italic = italic;
  c.script = script;
  return c;
}

// A line break cell contributes its "\n", so breaks show up in the expected text.
std::string text_of(const std::vector<RichCell>& cells) {
  std::string s;
  for (const RichCell& c : cells) s += c.text;
  return s;
}

// The cells as "text/b/i/s" for compact comparison.
std::string styles_of(const std::vector<RichCell>& cells) {
  // Each entry ends in a space, the last one too, so the expected strings do as well.
  std::string s;
  for (const RichCell& c : cells)
    s += (c.is_line_break() ? std::string("BR") : c.text) + "/" + std::to_string(c.bold) + "/" +
         std::to_string(c.italic) + "/" + std::to_string(c.script) + " ";
  return s;
}

unsigned offset_field(const std::string& s, const std::string& name) {
  size_t at = s.find(name + ":");
  EXPECT_NE(at, std::string::npos) << name;
  // Base 10 is given explicitly, so the leading zeros of the padded offsets do not make them
  // octal.
  return static_cast<unsigned>(std::strtoul(s.c_str() + at + name.size() + 1, nullptr, 10));
}

TEST(HtmlFormat, EnvelopeOffsetsOfAOneByteFragment) {
  const std::string s = html_format_clipboard_text("x");
  EXPECT_EQ(s.substr(0, 105),
            "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000000174\r\n"
            "StartFragment:0000000139\r\nEndFragment:0000000140\r\n");
  // 105 bytes of header, 34 before the fragment, 1 of fragment and 34 after it. The numbers are
  // padded to ten digits, so the header's length does not depend on their values.
  EXPECT_EQ(s.size(), 174u);
  EXPECT_EQ(s.substr(105, 6), "<html>");
  EXPECT_EQ(s.substr(139, 1), "x");
}

TEST(HtmlFormat, EnvelopeSlicesBackToTheFragment) {
  // The accented letter takes two bytes, which shows that offsets count bytes and not characters;
  // for the empty fragment both offsets are equal.
  for (const std::string fragment : {"H<sub>2</sub>O", "<b>\xC3\xA9</b><br>a&amp;b", ""}) {
    const std::string s = html_format_clipboard_text(fragment);
    const unsigned sf = offset_field(s, "StartFragment"), ef = offset_field(s, "EndFragment");
    EXPECT_EQ(offset_field(s, "StartHTML"), 105u);
    EXPECT_EQ(offset_field(s, "EndHTML"), s.size());
    EXPECT_EQ(s.substr(sf, ef - sf), fragment);
    EXPECT_EQ(s.substr(ef, 18), "<!--EndFragment-->");
    // And the importer finds the same text through the markers.
    EXPECT_EQ(text_of(import_html_fragment(s)), text_of(import_html_fragment(fragment)));
  }
}

TEST(HtmlFormat, ExportNestsAndEscapes) {
  // Tags nest with bold outside, then italic, then the script; a style that is not set writes no
  // tag.
  EXPECT_EQ(export_html_fragment({cell("H"), cell("2", 1, -1, 1)}), "H<b><sup>2</sup></b>");
  // A break closes the open style and the next cell opens it again, so <br> never stands inside
  // the bold.
  EXPECT_EQ(export_html_fragment({cell("a", 1), cell("\n", 1), cell("b", 1)}),
            "<b>a</b><br><b>b</b>");
  EXPECT_EQ(export_html_fragment({cell("<"), cell("&"), cell(">"), cell("\"")}), "&lt;&amp;&gt;\"");
  // Where the bold ends all tags are closed, and the italic and subscript that go on are opened
  // afresh.
  EXPECT_EQ(export_html_fragment({cell("x", 1, 1, -1), cell("y", -1, 1, -1)}),
            "<b><i><sub>x</sub></i></b><i><sub>y</sub></i>");
  RichCell coloured = cell("c");
  // Colour and size are not exported: the cell comes out as plain text.
  coloured.colour = 0x1FF0000;
  coloured.size = 2;
  EXPECT_EQ(export_html_fragment({coloured}), "c");
  EXPECT_EQ(export_html_fragment({}), "");
}

TEST(HtmlFormat, ImportBasicTags) {
  EXPECT_EQ(styles_of(import_html_fragment("<b>B</b><i>I</i>x<sub>2</sub><sup>+</sup>y<br>z")),
            "B/1/-1/0 I/-1/1/0 x/-1/-1/0 2/-1/-1/-1 +/-1/-1/1 y/-1/-1/0 BR/-1/-1/0 z/-1/-1/0 ");
  // Tag names match in either case, and the break at the end is trimmed.
  EXPECT_EQ(styles_of(import_html_fragment("<STRONG>a<EM>b</EM></STRONG><br/>")),
            "a/1/-1/0 b/1/1/0 ");
  // A closing tag restores what was in force at its opening, even out of order.
  EXPECT_EQ(styles_of(import_html_fragment("<b>a<i>b</b>c")), "a/1/-1/0 b/1/1/0 c/-1/-1/0 ");
  // A closing tag that was never opened changes nothing.
  EXPECT_EQ(styles_of(import_html_fragment("a</i>b")), "a/-1/-1/0 b/-1/-1/0 ");
}

TEST(HtmlFormat, ImportOfficeFragmentReadsBetweenMarkers) {
  const std::string office =
      "Version:1.0\r\nStartHTML:000\r\n<html><head><style>p{x}</style></head><body>"
      "junk<!--StartFragment--><span style='font-weight:700'>Bold</span> "
      "<b><span style=\"font-weight: 400\">plain</span></b><!--EndFragment-->more</body></html>";
  // A weight of 700 counts as bold. A weight of 400 inside <b> switches bold off, and the cells
  // then hold -1, not 0.
  EXPECT_EQ(styles_of(import_html_fragment(office)),
            "B/1/-1/0 o/1/-1/0 l/1/-1/0 d/1/-1/0 "
            " /-1/-1/0 p/-1/-1/0 l/-1/-1/0 a/-1/-1/0 "
            "i/-1/-1/0 n/-1/-1/0 ");
  // Without markers, a "Version:" header is skipped up to the first '<'.
  EXPECT_EQ(text_of(import_html_fragment("Version:0.9\r\nStartHTML:1\r\n<p>hi</p>")), "hi");
  EXPECT_EQ(text_of(import_html_fragment("no tags")), "no tags");
}

TEST(HtmlFormat, ImportCssScriptsAndItalic) {
  auto cells = import_html_fragment(
      "<span style=\"vertical-align: super\">a<sub>b</sub>c</span>"
      "<span style=\"font-style:italic\">d<span style=\"font-style:normal\">e</span></span>");
  // The inner subscript replaces the superscript, which returns after the closing tag; font-style
  // normal likewise clears an inherited italic.
  EXPECT_EQ(styles_of(cells), "a/-1/-1/1 b/-1/-1/-1 c/-1/-1/1 d/-1/1/0 e/-1/-1/0 ");
}

TEST(HtmlFormat, ImportParagraphsAndWhiteSpace) {
  // Two paragraphs give a single break between them and none before the first or after the last.
  EXPECT_EQ(styles_of(import_html_fragment("<p>one</p><p>two</p>")),
            "o/-1/-1/0 n/-1/-1/0 e/-1/-1/0 BR/-1/-1/0 t/-1/-1/0 w/-1/-1/0 o/-1/-1/0 ");
  // Any run of white space becomes one space, with &nbsp; joining the run, and the ends are
  // trimmed.
  EXPECT_EQ(text_of(import_html_fragment("  a \r\n\t  b&nbsp; c  ")), "a b c");
  // Breaks at the start and end go, and the blanks between two breaks go too, but both inner
  // breaks stay and leave an empty line.
  EXPECT_EQ(text_of(import_html_fragment("<br>a<br>  <br>b<br>")), "a\n\nb");
  EXPECT_EQ(text_of(import_html_fragment("<head><title>t</title></head>x<style>y</style>"
                                         "<script>z</script><noscript>n</noscript>")),
            "x");
  // A comment that is never closed swallows the rest.
  EXPECT_EQ(text_of(import_html_fragment("a<!-- hidden -->b<!-- open")), "ab");
  EXPECT_EQ(text_of(import_html_fragment("a<b")), "a");  // an unclosed tag ends the walk
}

TEST(HtmlFormat, ImportEntities) {
  EXPECT_EQ(text_of(import_html_fragment("&#8722;&#x41;&#X42;&amp;&lt;&gt;&quot;&apos;")),
            "\xE2\x88\x92"
            "AB&<>\"'");
  // What cannot be decoded stays as written: code 0, an unknown name, no digits, or a value above
  // 0x10FFFF.
  EXPECT_EQ(text_of(import_html_fragment("&#0;x")), "&#0;x");
  EXPECT_EQ(text_of(import_html_fragment("&bogus;")), "&bogus;");
  EXPECT_EQ(text_of(import_html_fragment("&#;")), "&#;");
  EXPECT_EQ(text_of(import_html_fragment("&#x110000;")), "&#x110000;");
  EXPECT_EQ(text_of(import_html_fragment("a & b")), "a & b");
  // Without the semicolon an entity is not decoded.
  EXPECT_EQ(text_of(import_html_fragment("&amp")), "&amp");
  // 128512 is 0x1F600, beyond the 16-bit range, and takes four bytes in UTF-8.
  EXPECT_EQ(text_of(import_html_fragment("&#128512;")), "\xF0\x9F\x98\x80");
  // Surrogate halves are no characters: left as text, never encoded.
  EXPECT_EQ(text_of(import_html_fragment("&#xD800;&#57343;")), "&#xD800;&#57343;");
}

TEST(HtmlFormat, ImportLimits) {
  EXPECT_TRUE(import_html_fragment("").empty());
  // One byte more than 512 x 1024 gives an empty result, not a shortened one.
  EXPECT_TRUE(import_html_fragment(std::string(524289, 'a')).empty());
  std::string many(30000, 'a');
  many += "<br>";
  auto cells = import_html_fragment(many);
  EXPECT_EQ(cells.size(), 20000u);  // the trailing break is trimmed again
  // Past the limit no more text is appended.
  cells = import_html_fragment(std::string(20000, 'a') + "<br>b<br>c");
  ASSERT_EQ(cells.size(), 20000u);
  EXPECT_EQ(cells.back().text, "a");
}

TEST(HtmlFormat, AttributeAndPropertyLookup) {
  // The name matches in either case and with blanks around the equals sign; the value keeps its
  // case.
  EXPECT_EQ(html_attribute("span STYLE = \"Font-Weight:Bold\"", "style"), "Font-Weight:Bold");
  // The whole name must match, so data-style is passed over; the same holds for mso-font-weight
  // below.
  EXPECT_EQ(html_attribute("span data-style='x' style='y'", "style"), "y");
  EXPECT_EQ(html_attribute("span style=abc class=q", "style"), "abc");
  // A quote left open runs to the end of the tag.
  EXPECT_EQ(html_attribute("span style=\"open", "style"), "open");
  EXPECT_EQ(html_attribute("span style=   ", "style"), "");
  EXPECT_EQ(html_attribute("span", "style"), "");
  // CSS values come back trimmed and in lower case, so callers can compare them directly.
  EXPECT_EQ(css_property("Font-Weight : BOLD ; color:red", "font-weight"), "bold");
  EXPECT_EQ(css_property("mso-font-weight:bold;font-weight:normal", "font-weight"), "normal");
  EXPECT_EQ(css_property("font-family:\"Arial\"", "font-family"), "\"arial");
  EXPECT_EQ(css_property("color:red", "font-weight"), "");
}

}  // namespace
}  // namespace quorvane
