/*
 * Checks the conversion between CDXML text and CDX bytes in both directions, then the import and
 * write entry points built on it. The small byte helpers assemble the expected stream by hand: a
 * header, then nested objects holding properties, then a closing zero word. The conversion
 * wrappers expect success and return the output, so a test can compare whole streams at once.
 * Refusals call the converters directly, since they also check that the output string keeps its
 * old content or that the last error gives a reason.
 */
#include "formats/cdxml/cdx_transcode.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/base64.h"
#include "formats/cdxml/cdx_values.h"
#include "formats/cdxml/cdxml_reader.h"

namespace quorvane {
namespace {

// The explicit length 12 covers the eight signature characters and the four bytes after them, and
// ten zero bytes follow. The header is thus 22 bytes, which the offsets and sizes in the tests
// below count on.
const std::string kHeader = std::string("VjCD0100\x04\x03\x02\x01", 12) + std::string(10, '\0');

// Low byte first. Negative numbers must be passed as their 16-bit pattern, and bits above the
// sixteenth are dropped.
std::string u16(uint32_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
std::string u32(uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); }
// An object is its tag, a 32-bit id, its properties and children, and a zero word that ends it. An
// empty one therefore takes 2 + 4 + 2 = 8 bytes. Nesting is done by passing finished objects as
// the body of another.
std::string object(uint16_t tag, uint32_t id, const std::string& body) {
  return u16(tag) + u32(id) + body + u16(0);
}

// The expectation is not fatal: after a failure the caller still gets whatever is in the string,
// and its own comparison reports a second failure beside the input shown here.
std::string to_cdx(const std::string& cdxml) {
  std::string out;
  EXPECT_TRUE(cdxml_to_cdx(cdxml, out)) << cdxml;
  return out;
}

std::string to_cdxml(const std::string& cdx) {
  std::string out;
  EXPECT_TRUE(cdx_to_cdxml(cdx, out));
  return out;
}

// An empty root gives 22 header bytes, 8 for the object and 2 for the zero word after it, 32 in
// all. A root in the wrong case, another element as root and an unclosed root are refused, and the
// output is not touched.
TEST(CdxmlToCdx, RootAndRefusals) {
  EXPECT_EQ(to_cdx("<CDXML/>"), kHeader + object(0x8000, 0, "") + u16(0));
  EXPECT_EQ(to_cdx("<CDXML/>").size(), 32u);
  std::string out = "keep";
  for (const char* bad : {"<cdxml/>", "<page/>", "<CDXML>"}) {
    EXPECT_FALSE(cdxml_to_cdx(bad, out)) << bad;
    EXPECT_EQ(out, "keep");
  }
}

// The node lands directly in the root because the unknown wrapper adds no level, and its unknown
// attribute leaves no bytes. BoundingBox comes before p although the source has them the other way
// round, since a capital B sorts before a small p. The id goes into the object header instead of
// becoming a property.
TEST(CdxmlToCdx, PropertiesInNameOrderAndUnknownElementsFlattened) {
  const std::string cdx = to_cdx(
      "<CDXML><wrapper junk='1'><n id='5' p='1 2' BoundingBox='0 0 0 0' Unknown='x'/></wrapper></CDXML>");
  std::string point, box;
  // Values come from the encoder, which has its own tests; only the tags, the lengths and the
  // order are written out by hand here.
  cdx::encode_cdx_value(*cdx::property_by_name("p"), "1 2", point);
  cdx::encode_cdx_value(*cdx::property_by_name("BoundingBox"), "0 0 0 0", box);
  const std::string node = object(0x8004, 5, u16(0x0204) + u16(16) + box + u16(0x0200) + u16(8) + point);
  EXPECT_EQ(cdx, kHeader + object(0x8000, 0, node) + u16(0));
}

TEST(CdxmlToCdx, TextRunsTablesAndRepresents) {
  std::string cdx = to_cdx(
      "<CDXML><colortable><color r='2' g='-1' b='0.5'/></colortable>"
      "<fonttable><font id='3' charset='iso-8859-1' name='Arial'/><font id='4' charset='x' name='B'/></fonttable>"
      "<t><s>abc</s><s font='2' size='10' face='1' color='3'>defg</s><represent attribute='0x12' object='9'/></t>"
      "</CDXML>");
  // One colour after its count of 1. Components are clamped to 0..1 and scaled to 65535: 2 becomes
  // 65535, -1 becomes 0, and 0.5 gives 32767.5, rounded up to 32768.
  const std::string colors = u16(0x0300) + u16(8) + u16(1) + u16(65535) + u16(0) + u16(32768);
  // The length is 4 for the two leading words, 6 + 5 for Arial and 6 + 1 for B. Each entry holds
  // the id, the charset, the name length and the name. The known charset becomes 1252 and the
  // unknown one 0.
  const std::string fonts = u16(0x0100) + u16(4 + 11 + 7) + u16(1) + u16(2) + u16(3) + u16(1252) +
                            u16(5) + "Arial" + u16(4) + u16(0) + u16(1) + "B";
  // After the run count, each run gives its first character, font, face, size and colour. The
  // first run has no attributes and takes font 1, face 0, size 12 and colour 0. Sizes are in
  // twentieths of a point, so 12 is 240 and 10 is 200. The second run starts at 3, behind "abc".
  const std::string runs = u16(2) + u16(0) + u16(1) + u16(0) + u16(240) + u16(0) + u16(3) + u16(2) +
                           u16(1) + u16(200) + u16(3);
  const std::string text = u16(0x0700) + u16(uint32_t(runs.size() + 7)) + runs + "abcdefg";
  // The object id comes first in 32 bits, then the attribute's tag in 16, the reverse of the order
  // in the element.
  const std::string represent = u16(0x000E) + u16(6) + u32(9) + u16(0x12);
  EXPECT_EQ(cdx, kHeader + object(0x8000, 0, colors + fonts + object(0x8006, 0, text + represent)) + u16(0));
  // A text without runs but with its own text has a run count of 0; none at all, no property.
  EXPECT_EQ(to_cdx("<CDXML><t>hi</t></CDXML>"),
            kHeader + object(0x8000, 0, object(0x8006, 0, u16(0x0700) + u16(4) + u16(0) + "hi")) + u16(0));
  EXPECT_EQ(to_cdx("<CDXML><t/></CDXML>"), kHeader + object(0x8000, 0, object(0x8006, 0, "")) + u16(0));
}

// 90000 base64 characters decode to 67500 bytes, too many for a 16-bit length. The length field
// then holds 0xFFFF as a marker, and the real length follows in 32 bits.
TEST(CdxmlToCdx, LargePropertyUsesTheLongLength) {
  const std::string data(90000, 'A');
  const std::string cdx = to_cdx("<CDXML><embeddedobject PNGPicture='" + data + "'/></CDXML>");
  const std::string bytes = base64_decode(data);
  ASSERT_GE(bytes.size(), 65535u);
  // The comparison sits inside EXPECT_TRUE so that a failure does not print both streams of more
  // than 67000 bytes.
  EXPECT_TRUE(cdx == kHeader + object(0x8000, 0, object(0x8009, 0, u16(0x0A70) + u16(0xFFFF) +
                                                                       u32(uint32_t(bytes.size())) + bytes)) +
                         u16(0));
}

TEST(CdxToCdxml, HeaderChecks) {
  std::string out = "keep";
  // Wrong both in length and in signature; the next input is long enough but differs in the last
  // digit of the signature.
  EXPECT_FALSE(cdx_to_cdxml(std::string(15, 'V'), out));
  EXPECT_FALSE(cdx_to_cdxml("VjCD0101" + std::string(20, '\0'), out));
  EXPECT_EQ(out, "keep");
  EXPECT_NE(cdx_last_error(), "");
  const std::string doc = object(0x8000, 7, "") + u16(0);
  EXPECT_NE(to_cdxml(kHeader + doc).find("<CDXML id=\"7\"/>"), std::string::npos);
  // Six more zero bytes before the root are accepted, so the root may start at offset 28 as well
  // as 22. With 44 bytes of 0x11 behind the signature it would start at offset 52, and that stream
  // is refused.
  EXPECT_NE(to_cdxml(kHeader + std::string(6, '\0') + doc).find("<CDXML id=\"7\"/>"), std::string::npos);
  EXPECT_FALSE(cdx_to_cdxml(std::string("VjCD0100") + std::string(44, '\x11') + doc, out));
}

TEST(CdxToCdxml, DamagedStreamsFailWithAReason) {
  // There is no zero word after the root, and the stream must still be accepted. It is 44 bytes
  // long: the header to 22, the root's tag and id to 28, the node to 42 and the root's end word.
  const std::string good = kHeader + object(0x8000, 0, object(0x8004, 2, u16(0x0402) + u16(2) + u16(8)));
  std::string out;
  ASSERT_TRUE(cdx_to_cdxml(good, out));
  // Starts right behind the root's tag and id, and ends before 42, where only the root's own end
  // word would be gone. The last cut, 41, splits the end word of the node.
  for (size_t cut = 28; cut < good.size() - 2; ++cut) {
    EXPECT_FALSE(cdx_to_cdxml(good.substr(0, cut), out)) << cut;
    EXPECT_NE(cdx_last_error().find("truncated"), std::string::npos) << cut;
  }
  // A 32-bit length past the end.
  EXPECT_FALSE(cdx_to_cdxml(kHeader + u16(0x8000) + u32(0) + u16(0x0402) + u16(0xFFFF) + u32(1000) + "xx", out));
}

// The body is wrapped from the inside out, so the count is of objects below the root, which does
// not count itself. 64 pass, 65 fail, and the error names the limit.
TEST(CdxToCdxml, NestingLimit) {
  auto nested = [](int levels) {
    std::string body;
    for (int i = 0; i < levels; ++i) body = object(0x8002, 0, body);
    return kHeader + object(0x8000, 0, body) + u16(0);
  };
  std::string out;
  EXPECT_TRUE(cdx_to_cdxml(nested(64), out));
  EXPECT_FALSE(cdx_to_cdxml(nested(65), out));
  EXPECT_NE(cdx_last_error().find("64"), std::string::npos);
}

TEST(CdxToCdxml, ElementsRunsAndTables) {
  // The length is 2 for the run count, 2 x 10 for the runs and 9 for the characters. The second
  // run starts at 5, so the text splits into "abcde" and "fghi", with sizes 200 / 20 = 10 and 240
  // / 20 = 12.
  const std::string text9 = u16(0x0700) + u16(2 + 20 + 9) + u16(2) + u16(0) + u16(3) + u16(1) + u16(200) +
                            u16(4) + u16(5) + u16(3) + u16(0) + u16(240) + u16(0) + "abcdefghi";
  const std::string colors = u16(0x0300) + u16(8) + u16(1) + u16(65535) + u16(0) + u16(32768);
  const std::string fonts = u16(0x0100) + u16(4 + 6 + 1 + 6 + 1) + u16(1) + u16(2) + u16(1) + u16(1252) +
                            u16(1) + "A" + u16(2) + u16(0) + u16(1) + "B";
  // The unknown tag 0xF777 must survive as an element that carries the tag. Its position property
  // has 4 bytes where 8 are needed, so it is left out without failing the read, while the Element
  // property behind it is still read. The second text has a run count of 0 and no characters, and
  // yields one empty run.
  const std::string cdx = kHeader +
                          object(0x8000, 0, colors + fonts + object(0x8006, 3, text9) +
                                                object(0x8006, 4, u16(0x0700) + u16(2) + u16(0)) +
                                                object(0x7777 | 0x8000, 5, u16(0x0200) + u16(4) + u32(0) +
                                                                               u16(0x0402) + u16(2) + u16(8))) +
                          u16(0);
  const std::string x = to_cdxml(cdx);
  EXPECT_EQ(x.substr(0, x.find('\n')), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
  for (const char* want :
       {"<CDXML>\n<colortable>\n<color r=\"1\" g=\"0\" b=\"0.5\"/>\n</colortable>\n",
        "<font id=\"1\" charset=\"iso-8859-1\" name=\"A\"/>\n<font id=\"2\" charset=\"0\" name=\"B\"/>\n",
        "<t id=\"3\">\n<s font=\"3\" size=\"10\" color=\"4\" face=\"1\">abcde</s>\n"
        "<s font=\"3\" size=\"12\" color=\"0\" face=\"0\">fghi</s>\n</t>\n",
        "<t id=\"4\">\n<s></s>\n</t>\n", "<cdxunknown id=\"5\" CDXTag=\"0xF777\" Element=\"8\"/>\n"}) {
    EXPECT_NE(x.find(want), std::string::npos) << want << "\n" << x;
  }
}

// The comparison starts at the first binary, not at the source text, because the first conversion
// drops the junk element and puts the attributes in its own order. From then on text and bytes
// must reproduce each other, including rounded numbers, negative charges and a line break inside a
// run.
TEST(CdxTranscode, RoundTripIsByteStableAfterOnePass) {
  const std::string cdxml =
      "<CDXML Name='n' BondLength='30'><colortable><color r='1' g='0' b='0'/></colortable>"
      "<fonttable><font id='1' charset='iso-8859-1' name='Arial'/></fonttable><page id='1' BoundingBox='0 0 500 400'>"
      "<fragment id='2'><n id='3' p='10 20' Element='7' Charge='-1' NodeType='Element'/>"
      "<n id='4' p='40 20.5'/><b id='5' B='3' E='4' Order='1.5' Display='WedgeBegin' DoublePosition='Left'/></fragment>"
      "<t id='6' p='1 2' LineStarts='3 5' Justification='Center'><s font='1' size='12.5' face='96'>ab\ncd</s></t>"
      "<arrow id='7' LineType='Dashed Bold' AngularSize='12.3' CurvePoints='1 2 3 4'/><junk><graphic id='8'/></junk>"
      "</page></CDXML>";
  const std::string first = to_cdx(cdxml);
  const std::string back = to_cdx(to_cdxml(first));
  EXPECT_EQ(back, first);
  EXPECT_EQ(to_cdx(to_cdxml(back)), back);
}

// The sheet list is emptied before the import, so the one sheet found afterwards must come from
// the bytes. The width passes through file units and back, hence the tolerance. A bare signature
// and a file that does not exist both fail and leave the default document with its one sheet.
TEST(CdxEntryPoints, ImportAndWrite) {
  Document doc;
  doc.sheets[0].page_width = 100;
  std::stringstream cdx;
  ASSERT_TRUE(write_cdx_document(doc, cdx, "name"));
  Document back;
  back.sheets.clear();
  CdxmlImportReport report;
  ASSERT_TRUE(import_cdx_bytes(cdx.str(), back, &report));
  ASSERT_EQ(back.sheets.size(), 1u);
  EXPECT_NEAR(back.sheets[0].page_width, 100, 1e-3);
  EXPECT_EQ(report.pages, 1);
  Document untouched;
  EXPECT_FALSE(import_cdx_bytes("VjCD0100", untouched));
  EXPECT_FALSE(import_cdx_file("/nonexistent/file.cdx", untouched));
  EXPECT_EQ(untouched.sheets.size(), 1u);
}

}  // namespace
}  // namespace quorvane
