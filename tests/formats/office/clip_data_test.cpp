/*
 * Checks the forms in which a drawing goes to the clipboard, from single byte layouts up to the
 * complete ordered list. A document is packed into a payload, the payload into a compound file,
 * and that file is offered with a descriptor as an embedded object. The collecting step then
 * chooses between this route and the classic one and puts the picture, text and CDXML forms in
 * order. Order matters throughout, so the tests compare whole lists of names. Empty or unusable
 * input is expected to give an empty result or to leave a form out.
 */
#include "formats/office/clip_data.h"

#include <gtest/gtest.h>

#include "core/document_records.h"
#include "document/qvd_reader.h"
#include "document/qvd_writer.h"
#include "formats/little_endian.h"
#include "formats/office/compound_file.h"
#include "formats/office/deflate_test_support.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Puts a zero byte after each character, which is UTF-16LE for ASCII text only, and ends with a
// two-byte NUL. "Quorvane" with its 8 characters thus takes 18 bytes.
std::string utf16z(std::string_view ascii) {
  std::string s;
  for (char c : ascii) {
    s.push_back(c);
    s.push_back('\0');
  }
  return s + std::string(2, '\0');
}

std::vector<std::string> names(const ClipData& d) {
  std::vector<std::string> out;
  for (const ClipFormat& f : d.formats()) out.push_back(f.name);
  return out;
}

}  // namespace

TEST(ClipData, ObjectDescriptorAndClassId) {
  // The first three groups of the id are stored with their low byte first, so 6A3B1E52 becomes 52
  // 1E 3B 6A. The last eight bytes stay in written order.
  EXPECT_EQ(to_hex(clsid_bytes(kQuorvaneOleClsid)), "52 1E 3B 6A 4D 9C 1A 4F B7 E3 2D 5C 8F 0A 9E 61");
  // The refused texts are an empty one, one without braces, one with a "G" among the digits, and
  // one of the right length with a hyphen in the wrong place.
  for (const char* bad : {"", "6A3B1E52-9C4D-4F1A-B7E3-2D5C8F0A9E61", "{6A3B1E52-9C4D-4F1A-B7E3-2D5C8F0A9E6G}",
                          "{6A3B1E529-C4D-4F1A-B7E3-2D5C8F0A9E61}"})
    EXPECT_EQ(clsid_bytes(bad), "") << bad;

  const std::string d = make_object_descriptor(2540, 1270);
  // The size is 52 bytes of fixed fields, 34 for "Quorvane Drawing" and 18 for "Quorvane", each
  // with its NUL. The two offsets checked below, 52 and 86, follow from the same sum.
  ASSERT_EQ(d.size(), 104u);
  EXPECT_EQ(le32(d, 0), 104u);
  EXPECT_EQ(d.substr(4, 16), clsid_bytes(kQuorvaneOleClsid));
  EXPECT_EQ(le32(d, 20), 1u);
  EXPECT_EQ(le32(d, 24), 2540u);
  EXPECT_EQ(le32(d, 28), 1270u);
  EXPECT_EQ(d.substr(32, 12), std::string(12, '\0'));
  EXPECT_EQ(le32(d, 44), 52u);
  EXPECT_EQ(le32(d, 48), 86u);
  EXPECT_EQ(d.substr(52, 34), utf16z("Quorvane Drawing"));
  EXPECT_EQ(d.substr(86, 18), utf16z("Quorvane"));
}

TEST(ClipData, EmbedSourceStorageHoldsTheDocument) {
  Document doc;
  doc.sheets[0].objects.push_back(PlacedText{});
  const EmbedPayload payload = make_embed_payload(doc, 30, 20);
  ScratchFolder dir;
  ASSERT_TRUE(save_document(doc, dir.file("saved.qvd")));
  EXPECT_TRUE(payload.document == dir.read("saved.qvd")) << "the bytes a save would write";

  const std::string storage = make_embed_source_storage(payload.document);
  OleFile f;
  std::string error;
  ASSERT_TRUE(read_olecf(storage, f, &error)) << error;
  EXPECT_EQ(f.clsid, clsid_bytes(kQuorvaneOleClsid));
  ASSERT_EQ(f.streams.size(), 2u);
  // The literal is split because a hex escape takes as many hex digits as follow: the "C" of
  // "CompObj" would otherwise become part of the escape.
  EXPECT_EQ(f.streams[0].name, "\x01" "CompObj");
  EXPECT_NE(f.streams[0].data.find("Quorvane Drawing"), std::string::npos);
  EXPECT_NE(f.streams[0].data.find(utf16z("Quorvane Drawing")), std::string::npos);
  EXPECT_EQ(f.streams[1].name, "QuorvaneDocument");
  EXPECT_TRUE(f.streams[1].data == payload.document);
  Document back;
  read_document_text(f.streams[1].data, back);
  EXPECT_EQ(back.sheets.size(), 1u);
  EXPECT_EQ(back.sheets[0].objects.size(), 1u);
  EXPECT_EQ(make_embed_source_storage(""), "");

  ClipData data;
  // An empty document is refused and leaves no forms behind: the list checked below holds none
  // from this call.
  EXPECT_FALSE(build_ole_embedding(data, "", 1, 1));
  data.add_emf("emf bytes");
  ASSERT_TRUE(build_ole_embedding(data, payload.document, 3000, 2000));
  // The picture was added first, but the two embedding forms are placed ahead of it.
  EXPECT_EQ(names(data), (std::vector<std::string>{"Embed Source", "Object Descriptor", "CF_ENHMETAFILE"}));
  // The storage is offered as a storage only.
  EXPECT_EQ(data.get_data("Embed Source", uint32_t(ClipMedium::HGlobal)), nullptr);
  // The media are a bit mask, and one matching bit is enough for the form to be given.
  const ClipFormat* es = data.get_data("Embed Source", uint32_t(ClipMedium::Storage) | 1u);
  ASSERT_NE(es, nullptr);
  EXPECT_TRUE(es->bytes == storage);
  EXPECT_EQ(data.get_data("Object Descriptor", uint32_t(ClipMedium::HGlobal))->bytes.size(), 104u);
  EXPECT_EQ(data.get_data("CF_ENHMETAFILE", uint32_t(ClipMedium::HGlobal)), nullptr);
}

TEST(ClipData, EmbedSourceReadsInOlefile) {
  QV_NEED_ORACLE(have_python_module("olefile"), "python3-olefile");
  ScratchFolder dir;
  const std::string path = dir.write("embed.bin", make_embed_source_storage("qvd document text"));
  // An independent reader opens the file, so a mistake shared by this program's own writer and
  // reader would still show. It prints the class id without braces.
  const CommandResult res = run_python(R"(
import sys, olefile
o = olefile.OleFileIO(sys.argv[1])
print(o.root.clsid, o.openstream('QuorvaneDocument').read().decode(), o.exists('\x01CompObj'))
)", "'" + path + "'");
  EXPECT_EQ(res.output, "6A3B1E52-9C4D-4F1A-B7E3-2D5C8F0A9E61 qvd document text True\n");
}

TEST(ClipData, DeviceIndependentBitmap) {
  // Two rows of one pixel: red on top, blue below; stored bottom-up as BGR
  // with one 0xFF padding byte per row.
  RasterImage img;
  img.width = 1;
  img.height = 2;
  img.pixels = {255, 0, 0, 0, 0, 255};
  const std::string dib = make_dib(img);
  ASSERT_EQ(dib.size(), 48u);
  EXPECT_EQ(to_hex(dib.substr(0, 40)),
            "28 00 00 00 01 00 00 00 02 00 00 00 01 00 18 00 00 00 00 00 08 00 00 00 "
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(to_hex(dib.substr(40)), "FF 00 00 FF 00 00 FF FF");

  RasterImage wide;
  wide.width = 5;
  wide.height = 3;
  wide.pixels.assign(45, 7);
  // A row of 5 pixels has 15 bytes and is padded to a multiple of 4, which makes 16.
  EXPECT_EQ(make_dib(wide).size(), 40u + 16 * 3) << "stride 16 for 15 bytes";
  wide.pixels.resize(44);
  EXPECT_EQ(make_dib(wide), "") << "fewer pixel bytes than the size needs";
  EXPECT_EQ(make_dib(RasterImage{}), "");
}

TEST(ClipData, RouteChoiceAndFormOrder) {
  RasterImage img;
  img.width = 2;
  img.height = 2;
  img.pixels.assign(12, 9);
  EmbedPayload embed{"document", 40, 25};
  // A height of 0 leaves the object without a size. The route and its note stay those of an
  // embedded object, but the two embedding forms are left out.
  EmbedPayload flat{"document", 40, 0};
  EmbedPayload empty_doc{"", 40, 25};
  auto inputs = [&](const EmbedPayload* e) {
    ClipboardInputs in;
    in.text = "c1ccccc1";
    in.image = &img;
    in.emf = "emf";
    in.cdxml = "<CDXML/>";
    in.embed = e;
    in.encode_png = [](const RasterImage&) { return std::string("png"); };
    in.cdxml_to_cdx = [](std::string_view) { return std::string("VjCD0100"); };
    return in;
  };
  using Names = std::vector<std::string>;
  const Names classic = {"CF_ENHMETAFILE", "CF_TEXT", "CF_DIB", "PNG", "Quorvane CDXML", "CDX Interchange Format"};
  struct Case {
    const char* what;
    const EmbedPayload* embed;
    bool registered;
    ClipRoute route;
    std::string note;
    Names names;
  };
  const Case cases[] = {
      {"no embedded form", nullptr, true, ClipRoute::Classic, "", classic},
      {"server not registered", &embed, false, ClipRoute::Classic, "no Quorvane object (OLE server not registered)",
       classic},
      {"empty document", &empty_doc, true, ClipRoute::Classic, "", classic},
      {"embedded object", &embed, true, ClipRoute::Ole, "as Quorvane object",
       {"Embed Source", "Object Descriptor", "CF_ENHMETAFILE", "CF_DIB", "Quorvane CDXML", "CDX Interchange Format"}},
      {"no size", &flat, true, ClipRoute::Ole, "as Quorvane object",
       {"CF_ENHMETAFILE", "CF_DIB", "Quorvane CDXML", "CDX Interchange Format"}},
  };
  for (const Case& c : cases) {
    const ClipboardForms forms = collect_clipboard_forms(inputs(c.embed), c.registered);
    EXPECT_EQ(forms.route, c.route) << c.what;
    EXPECT_EQ(forms.note, c.note) << c.what;
    EXPECT_EQ(names(forms.data), c.names) << c.what;
  }
  const ClipboardForms ole = collect_clipboard_forms(inputs(&embed), true);
  const std::string d = ole.data.get_data("Object Descriptor", 1)->bytes;
  // The descriptor holds a hundred times the payload's size: 40 by 25 becomes 4000 by 2500.
  EXPECT_EQ(le32(d, 24), 4000u);
  EXPECT_EQ(le32(d, 28), 2500u);
  // The length 9 takes in the NUL that ends the 8 characters of the literal.
  EXPECT_EQ(ole.data.get_data("Quorvane CDXML", 1)->bytes, std::string("<CDXML/>", 9)) << "with its NUL";

  // A failed transcoding leaves "Quorvane CDXML" without CDX; nothing to copy
  // gives no forms at all.
  ClipboardInputs in = inputs(nullptr);
  in.cdxml_to_cdx = [](std::string_view) { return std::string(); };
  // Without a PNG encoder the PNG form is left out and the bitmap stays.
  in.encode_png = nullptr;
  EXPECT_EQ(names(collect_clipboard_forms(in, false).data),
            (Names{"CF_ENHMETAFILE", "CF_TEXT", "CF_DIB", "Quorvane CDXML"}));
  EXPECT_TRUE(collect_clipboard_forms(ClipboardInputs{}, true).data.formats().empty());
}

TEST(ClipData, StyledTextForms) {
  // "H₂O 😀" with a stray continuation byte and a cut sequence.
  const ClipData d = text_and_html_forms("H\xE2\x82\x82O \xF0\x9F\x98\x80\x80\xE2\x82", "<b>H</b>");
  ASSERT_EQ(names(d), (std::vector<std::string>{"CF_UNICODETEXT", "HTML Format"}));
  // The subscript two is 2082 and the emoji becomes the surrogate pair D83D DE00, low bytes first.
  // The stray byte and the two bytes of the cut sequence give one FFFD each, and a two-byte NUL
  // ends the text.
  EXPECT_EQ(to_hex(d.formats()[0].bytes), "48 00 82 20 4F 00 20 00 3D D8 00 DE FD FF FD FF FD FF 00 00");
  const std::string& html = d.formats()[1].bytes;
  EXPECT_EQ(html.substr(0, 12), "Version:0.9\r");
  EXPECT_EQ(html.back(), '\0');
  EXPECT_NE(html.find("<!--StartFragment--><b>H</b><!--EndFragment-->"), std::string::npos);
  // Empty HTML gives no HTML form, while empty text still gives its form, holding only the NUL.
  EXPECT_EQ(names(text_and_html_forms("", "")), (std::vector<std::string>{"CF_UNICODETEXT"}));
  EXPECT_EQ(text_and_html_forms("", "").formats()[0].bytes, std::string(2, '\0'));
}
