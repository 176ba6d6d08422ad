/*
 * Checks how drawings embedded in a .docx package are found, read, and written back into it. The
 * helpers build a package from the inside out: text sheets become a CONTENTS stream, that stream a
 * compound file, and this a part beside its XML and relationships in a ZIP. An import fills a
 * Document and a DocxImportState, and the write-back needs both, because the state ties ranges of
 * sheets to package parts. Most cases use a small codec made here, so that failures can be set up
 * with plain text. The tests named DocxOracle let Python build and check the archive, and one of
 * them runs the program's own CDX code.
 */
#include "formats/office/docx_package.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "chem/smiles_reader.h"
#include "document/qvd_reader.h"
#include "document/qvd_writer.h"
#include "formats/cdxml/cdx_transcode.h"
#include "platform/files.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"
#include "layout2d/coordgen_layout.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Stands in for the CDX codec: "VjCD0100" and a native document; each
// "<unreadable>" in it counts as one element the reader did not know.
DocxDrawingCodec test_codec() {
  DocxDrawingCodec c;
  c.read = [](std::string_view cdx, Document& out, CdxmlImportReport& report) {
    // False is the codec's way to say that this is no drawing; the import then passes the object
    // over and still counts it among the embedded ones.
    if (cdx.substr(0, 8) != "VjCD0100") return false;
    read_document_text(cdx.substr(8), out);
    // The report is filled anew for each drawing, so counts from an earlier object cannot leak
    // into this one.
    report = {};
    report.pages = int32_t(out.sheets.size());
    for (size_t at = cdx.find("<unreadable>"); at != std::string_view::npos; at = cdx.find("<unreadable>", at + 1))
      ++report.unknown_ignored;
    return true;
  };
  // Puts the signature in front, since read() above and the write-back both look for it.
  c.write = [](const Document& doc) {
    std::ostringstream text;
    write_document(text, doc);
    return "VjCD0100" + text.str();
  };
  return c;
}

Sheet text_sheet(const std::string& text) {
  Sheet s;
  PlacedText t;
  t.text = text;
  s.objects.push_back(t);
  return s;
}

// Gives an empty string for a sheet without objects. std::get throws if the first object is not a
// text, so this suits just the sheets made by text_sheet().
std::string sheet_text(const Sheet& s) {
  return s.objects.empty() ? "" : std::get<PlacedText>(s.objects[0].value).text;
}

// An OLE object part holding a drawing of one sheet per text.
std::string object_part(const std::vector<std::string>& texts, const std::string& extra = "") {
  Document d;
  // A new Document already comes with a sheet, which would otherwise be written as an extra page
  // in front of the texts.
  d.sheets.clear();
  for (const std::string& t : texts) d.sheets.push_back(text_sheet(t));
  OleFile f;
  // The class id is not all zero, because sixteen zero bytes would read back as empty and the
  // check that a write-back keeps it would prove little.
  f.clsid = std::string("\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA\xBB\xCC\xDD\xEE\xF0\x01", 16);
  // The four streams are there for the write-back: CONTENTS is replaced, EPRINT is dropped, and
  // the two others must come through in their order.
  f.streams = {{"\x01" "CompObj", "compobj"},
               {"CONTENTS", test_codec().write(d) + extra},
               {"\x03" "EPRINT", "old print picture"},
               {"\x01" "Ole", "ole stream"}};
  std::string out;
  EXPECT_TRUE(write_olecf(f, out));
  return out;
}

// An object with nothing but CONTENTS, for data that the codec or the length check turns down.
std::string ole_with_contents(const std::string& contents) {
  OleFile f;
  f.streams = {{"CONTENTS", contents}};
  std::string out;
  EXPECT_TRUE(write_olecf(f, out));
  return out;
}

// An empty image_rid leaves out the picture element, so the object has no preview.
struct ObjectXml {
  std::string ole_rid, image_rid, prog_id = "Drawing.Document.6";
};

// `more` goes into the body as raw XML after the generated objects, for structures that ObjectXml
// cannot express.
std::string document_xml(const std::vector<ObjectXml>& objects, const std::string& more = "") {
  std::string body;
  for (const ObjectXml& o : objects) {
    body += "<w:p><w:r><w:object w:dxaOrig=\"100\">";
    if (!o.image_rid.empty()) body += "<v:shape id=\"s\"><v:imagedata r:id=\"" + o.image_rid + "\" o:title=\"\"/></v:shape>";
    body += "<o:OLEObject Type=\"Embed\" ProgID=\"" + o.prog_id + "\" ObjectID=\"_1\" r:id=\"" + o.ole_rid +
            "\"/></w:object></w:r></w:p>";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
         "<w:document xmlns:w=\"w\" xmlns:v=\"v\" xmlns:o=\"o\" xmlns:r=\"r\"><w:body>" +
         body + more + "</w:body></w:document>";
}

// Takes id, target and mode for each relationship; an empty mode leaves out TargetMode, and
// "External" makes the target a link. The pictures get the oleObject type as well, so the import
// has to find a preview by its id and not by its type.
std::string rels_xml(const std::vector<std::array<std::string, 3>>& rels) {
  std::string s = "<?xml version=\"1.0\"?><Relationships xmlns=\"p\">";
  for (const auto& [id, target, mode] : rels) {
    s += "<Relationship Id=\"" + id + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/oleObject\" Target=\"" + target + "\"" + (mode.empty() ? "" : " TargetMode=\"" + mode + "\"") +
         "/>";
  }
  return s + "</Relationships>";
}

// The relationship to the main part comes second, and the type of the first also has
// "officeDocument" in its path. The main part must therefore be told by the end of the type,
// neither by position nor by a loose search. Its target starts with a slash, which counts from the
// package root.
const std::string kPackageRels =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"p\">"
    "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "extended-properties\" Target=\"docProps/app.xml\"/>"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "officeDocument\" Target=\"/word/document.xml\"/></Relationships>";

using Parts = std::vector<std::pair<std::string, std::string>>;

// The parts of a package with two drawings (two sheets and one), an EMF and a
// PNG preview, and the usual parts around them.
Parts two_drawing_parts() {
  // The tests use positions in this list: 5 and 7 are the objects, 6 and 8 their previews. The
  // folder entry at the end has no data but counts as a part, which makes ten.
  return {{"[Content_Types].xml", "<Types/>"},
          {"_rels/.rels", kPackageRels},
          {"docProps/app.xml", "<Properties/>"},
          {"word/document.xml", document_xml({{"rId4", "rId5"}, {"rId6", "rId7"}})},
          {"word/_rels/document.xml.rels",
           rels_xml({{"rId4", "embeddings/oleObject1.bin", ""},
                     {"rId5", "media/image1.emf", ""},
                     {"rId6", "embeddings/oleObject2.bin", ""},
                     {"rId7", "media/image2.png", ""}})},
          {"word/embeddings/oleObject1.bin", object_part({"first page", "second page"})},
          {"word/media/image1.emf", "old emf"},
          {"word/embeddings/oleObject2.bin", object_part({"other drawing"})},
          {"word/media/image2.png", "old png"},
          {"word/media/", ""}};
}

// Adds the parts in the given order, so entry k of the archive is parts[k].
std::string zip_of(const Parts& parts) {
  ZipWriter w;
  for (const auto& [name, data] : parts) w.add(name, data);
  return w.finish();
}

// The path is just recorded in the state; the package is read from the bytes, so no such file has
// to exist.
bool import(const std::string& bytes, Document& doc, DocxImportState* state, std::string* message) {
  return import_docx_package(bytes, "/nowhere/test.docx", doc, state, nullptr, message, test_codec());
}

// A renderer that draws only EMF previews, with the first text of the sheet.
bool emf_renderer(const Sheet& sheet, const std::string& ext, const std::string& current, std::string& out) {
  // Turning down a format leaves the old picture in place, and the write-back then counts that
  // preview as stale.
  if (ext != "emf") return false;
  // The result names the sheet's text and the old picture, so a test can see that the right sheet
  // and the current bytes were handed over.
  out = "new emf of " + sheet_text(sheet) + " over " + current;
  return true;
}

// The package of the parts as Python's zipfile writes it, media stored and the
// rest deflated, all dated 9 March 2024 10:11:12; the parts stay beside it as
// parts/<k>, listed in order in "manifest". Empty when Python failed.
std::string python_package(ScratchFolder& dir, const Parts& parts, const std::string& file) {
  // The parts are saved under their numbers because their names contain slashes and one of them is
  // a folder. The manifest ties number and name together, and the Python scripts split its lines
  // at the first space.
  std::string manifest;
  for (size_t k = 0; k < parts.size(); ++k) {
    dir.write("parts/" + std::to_string(k), parts[k].second);
    manifest += std::to_string(k) + " " + parts[k].first + "\n";
  }
  dir.write("manifest", manifest);
  const CommandResult made = run_python(R"(
import sys, os, zipfile
d, file = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(os.path.join(d, file), 'w') as z:
    for line in open(os.path.join(d, 'manifest')).read().splitlines():
        k, name = line.split(' ', 1)
        info = zipfile.ZipInfo(name, (2024, 3, 9, 10, 11, 12))
        info.compress_type = zipfile.ZIP_STORED if name.startswith('word/media') else zipfile.ZIP_DEFLATED
        z.writestr(info, open(os.path.join(d, 'parts', k), 'rb').read())
print('ok')
)", "'" + dir.path() + "' '" + file + "'");
  // Anything but the final "ok" counts as a failure, which callers check through the empty path.
  return made.output == "ok\n" ? dir.file(file) : std::string();
}

}  // namespace

TEST(DocxNames, PackageNameRules) {
  struct Case {
    std::string base, target, resolved;
  };
  // The base is a folder, not a part name. In "./a//b/../c" the dot and the empty segment vanish
  // and ".." removes b, which leaves word/a/c. A ".." at the root has nothing to remove and is
  // dropped. A target with a leading slash loses the slash and is otherwise taken as it stands.
  const Case cases[] = {
      {"", "/word/document.xml", "word/document.xml"},
      {"", "word/document.xml", "word/document.xml"},
      {"word", "embeddings/oleObject1.bin", "word/embeddings/oleObject1.bin"},
      {"word", "../media/x.emf", "media/x.emf"},
      {"word", "./a//b/../c", "word/a/c"},
      {"", "../../x", "x"},
      {"word", "/abs/../y", "abs/../y"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve_part_target(c.base, c.target), c.resolved) << c.target;
  EXPECT_EQ(rels_part_name("word/document.xml"), "word/_rels/document.xml.rels");
  EXPECT_EQ(rels_part_name("doc.xml"), "_rels/doc.xml.rels");
  EXPECT_EQ(part_directory("word/document.xml"), "word");
  EXPECT_EQ(part_directory("x"), "");
  EXPECT_EQ(xml_local_name("o:OLEObject"), "OLEObject");
  // The local name starts after the last colon.
  EXPECT_EQ(xml_local_name("a:b:c"), "c");
  EXPECT_EQ(xml_local_name("plain"), "plain");
}

TEST(DocxImport, FindsDrawingsAndKeepsTheirRecords) {
  Document doc;
  DocxImportState state;
  std::string message;
  ASSERT_TRUE(import(zip_of(two_drawing_parts()), doc, &state, &message)) << message;
  ASSERT_EQ(doc.sheets.size(), 3u);
  EXPECT_EQ(sheet_text(doc.sheets[0]), "first page");
  EXPECT_EQ(sheet_text(doc.sheets[2]), "other drawing");
  EXPECT_EQ(doc.active_sheet, 0);
  EXPECT_EQ(state.path, "/nowhere/test.docx");
  ASSERT_EQ(state.objects.size(), 2u);
  EXPECT_EQ(state.objects[0].part, "word/embeddings/oleObject1.bin");
  EXPECT_EQ(state.objects[0].preview, "word/media/image1.emf");
  EXPECT_EQ(state.objects[0].prog_id, "Drawing.Document.6");
  // Sheets of all drawings go into one document one after another: the first object owns sheets 0
  // and 1, the second starts at 2. The write-back uses these ranges to split the document again.
  EXPECT_EQ(state.objects[0].first_sheet, 0);
  EXPECT_EQ(state.objects[0].sheet_count, 2);
  EXPECT_EQ(state.objects[1].first_sheet, 2);
  EXPECT_EQ(state.objects[1].sheet_count, 1);
  // The import keeps all streams, the print picture included; it is the write-back that leaves
  // that one out.
  EXPECT_EQ(state.objects[0].ole.streams.size(), 4u);
  EXPECT_EQ(state.summary(), "10 part(s), 2 embedded object(s), 2 readable drawing(s), 3 sheet(s)");
  // Objects read with id 0 got ids in sheet order.
  EXPECT_EQ(std::get<PlacedText>(doc.sheets[0].objects[0].value).id, 1);
  EXPECT_EQ(std::get<PlacedText>(doc.sheets[2].objects[0].value).id, 3);
  // Three objects took the ids 1 to 3, so the next free one is 4.
  EXPECT_EQ(doc.next_object_id, 4);
}

TEST(DocxImport, SkipsAndRefusals) {
  const std::string drawing = object_part({"only"});
  // Builds a package without _rels/.rels, so the main part is found under its usual name. Unless a
  // case passes its own object, the part holds a readable drawing, and the case then fails for the
  // one thing it changes.
  auto package = [&](const std::string& document, const std::string& rels,
                     const std::string& object = std::string()) {
    Parts parts = {{"word/document.xml", document}, {"word/_rels/document.xml.rels", rels}};
    parts.push_back({"word/embeddings/o.bin", object.empty() ? drawing : object});
    return zip_of(parts);
  };
  const std::string one_rel = rels_xml({{"rId1", "embeddings/o.bin", ""}});
  std::string flood = "<w:document>";
  // The loop adds 1,000,001 elements of four bytes each, just past the limit of 1,000,000.
  for (int i = 0; i <= 1000000; ++i) flood += "<a/>";
  flood += "</w:document>";
  // This message tells that objects were found and counted but gave no drawing; a package in which
  // none were found gets a different one.
  const std::string none_readable = "the package holds 1 embedded object(s), none of them a readable CDX drawing";
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    std::string message;
  };
  const Case cases[] = {
      {"no package relationships: word/document.xml", package(document_xml({{"rId1", ""}}), one_rel), true, ""},
      {"legacy .doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0'), false,
       "this is a legacy .doc container, not a .docx package (its embeddings live in an ObjectPool storage; not "
       "supported)"},
      {"seven bytes go to the ZIP reader", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A", 7), false,
       "not a readable OOXML package: file too small to be a ZIP"},
      {"no objects", package(document_xml({}), one_rel), false, "no embedded drawing in this package"},
      {"linked object", package(document_xml({{"rId1", ""}}), rels_xml({{"rId1", "embeddings/o.bin", "External"}})),
       false, none_readable},
      {"missing relationship", package(document_xml({{"rId9", ""}}), one_rel), false, none_readable},
      {"short CONTENTS", package(document_xml({{"rId1", ""}}), one_rel, ole_with_contents("VjCD")), false,
       none_readable},
      {"foreign CONTENTS", package(document_xml({{"rId1", ""}}), one_rel, ole_with_contents("NotCDX at all")), false,
       none_readable},
      {"not a compound file", package(document_xml({{"rId1", ""}}), one_rel, "plain bytes"), false, none_readable},
      // One object is counted, and the later id inside it wins.
      {"object inside an object is not found on its own",
       package(document_xml({}, "<w:object><o:OLEObject r:id=\"rId1\"/><w:object><o:OLEObject r:id=\"rId8\"/>"
                                "</w:object></w:object>"),
               one_rel),
       false, none_readable},
      {"unparsable document part", package("<w:document><unclosed></w:document>", one_rel), false,
       "no embedded drawing in this package"},
      // Four bytes an element: a small compressed part must not build a tree of gigabytes.
      {"element flood", package(flood, one_rel), false,
       "word/document.xml holds more than 1000000 XML elements; the package is not read"},
  };
  for (const Case& c : cases) {
    Document doc;
    DocxImportState state;
    // The odd count serves as a marker: a failed import must return with the caller's state as it
    // was.
    state.object_count = 99;
    std::string message;
    EXPECT_EQ(import(c.bytes, doc, &state, &message), c.ok) << c.what;
    EXPECT_EQ(message, c.message) << c.what;
    if (c.ok) {
      ASSERT_EQ(state.objects.size(), 1u) << c.what;
      EXPECT_EQ(state.objects[0].preview, "") << "no image data";
      EXPECT_EQ(doc.sheets.size(), 1u);
    } else {
      EXPECT_EQ(state.object_count, 99) << "state untouched: " << c.what;
      // A new Document has a sheet, so an empty list shows that the failed import cleared the
      // document, unlike the state.
      EXPECT_TRUE(doc.sheets.empty()) << c.what;
    }
  }
  Document doc;
  std::string message;
  EXPECT_FALSE(open_docx_drawing("/nonexistent/x.docx", doc, nullptr, nullptr, &message));
  EXPECT_EQ(message, "could not open /nonexistent/x.docx");
}

TEST(DocxWriteBack, RebuildsDrawingsAndCopiesEverythingElse) {
  ScratchFolder dir;
  const std::string path = dir.write("paper.docx", zip_of(two_drawing_parts()));
  Document doc;
  DocxImportState state;
  std::string message;
  ASSERT_TRUE(open_docx_drawing(path, doc, &state, nullptr, &message, test_codec())) << message;
  // Just one sheet is edited, yet both objects are written: the write-back encodes each imported
  // drawing again and does not look for changes.
  std::get<PlacedText>(doc.sheets[0].objects[0].value).text = "edited first page";

  DocxWriteReport report;
  ASSERT_TRUE(write_back_docx(path, doc, state, emf_renderer, &report, &message, false, test_codec())) << message;
  // Of ten entries two are objects and one is the redrawn EMF, which leaves seven copied. The PNG
  // is among these, since emf_renderer turns it down, and is also the one stale preview.
  EXPECT_EQ(report.summary(),
            "2 drawing(s) written, 1 preview(s) redrawn, 1 preview(s) STALE (the document will show the old "
            "picture until activated), 7 part(s) copied unchanged");

  std::vector<ZipEntry> after;
  ASSERT_TRUE(read_zip(dir.read("paper.docx"), after));
  // The rewritten archive must keep the number, order, names and dates of its entries; only the
  // three replaced ones may differ in their stored form.
  ASSERT_EQ(after.size(), state.entries.size());
  for (size_t i = 0; i < after.size(); ++i) {
    const ZipEntry &a = after[i], &b = state.entries[i];
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.dos_date, b.dos_date);
    const bool replaced = a.name == "word/embeddings/oleObject1.bin" || a.name == "word/embeddings/oleObject2.bin" ||
                          a.name == "word/media/image1.emf";
    EXPECT_EQ(a.stored == b.stored, !replaced) << a.name;
  }
  // An object with several sheets gets its preview from its first sheet, here with the edit
  // already in it.
  EXPECT_EQ(after[6].data, "new emf of edited first page over old emf");

  // The rebuilt object: CONTENTS replaced, the print picture gone, the rest kept.
  OleFile ole;
  ASSERT_TRUE(read_olecf(after[5].data, ole));
  // Four streams went in and three come back, in the same order.
  ASSERT_EQ(ole.streams.size(), 3u);
  EXPECT_EQ(ole.streams[0].name, "\x01" "CompObj");
  EXPECT_EQ(ole.streams[0].data, "compobj");
  EXPECT_EQ(ole.streams[1].name, "CONTENTS");
  EXPECT_EQ(ole.streams[2].name, "\x01" "Ole");
  EXPECT_EQ(ole.clsid, state.objects[0].ole.clsid);
  Document reread;
  DocxImportState again;
  ASSERT_TRUE(open_docx_drawing(path, reread, &again, nullptr, &message, test_codec())) << message;
  EXPECT_EQ(sheet_text(reread.sheets[0]), "edited first page");
  EXPECT_EQ(sheet_text(reread.sheets[1]), "second page");

  // The state stays valid: a second write-back rewrites the same parts.
  ASSERT_TRUE(write_back_docx(path, doc, state, nullptr, &report, &message, false, test_codec())) << message;
  EXPECT_EQ(report.written, 2);
  // Without a renderer no preview can be redrawn, so the EMF counts as stale this time too.
  EXPECT_EQ(report.stale, 2);
  // No temporary file is left beside the package.
  EXPECT_EQ(list_files_with_suffix(dir.path(), "").size(), 1u);
}

TEST(DocxWriteBack, RefusalsAndSheetMatching) {
  ScratchFolder dir;
  Parts parts = two_drawing_parts();
  // Two markers after the drawing text make the codec report two unknown elements for the second
  // object.
  parts[7].second = object_part({"other drawing"}, "<unreadable><unreadable>");
  const std::string original = zip_of(parts);
  const std::string path = dir.write("paper.docx", original);
  Document doc;
  DocxImportState state;
  std::string message;
  ASSERT_TRUE(open_docx_drawing(path, doc, &state, nullptr, &message, test_codec())) << message;

  // With false for the argument before the codec, a write that would lose content is refused; the
  // later calls pass true to get past this check and reach the others. A refusal must leave the
  // file byte for byte as it was.
  EXPECT_FALSE(write_back_docx(path, doc, state, emf_renderer, nullptr, &message, false, test_codec()));
  EXPECT_EQ(message,
            "refusing to save: 2 object(s) could not be read in from the document (a metafile picture, or an element "
            "this reader does not know), and writing it back would delete them from it");
  EXPECT_TRUE(dir.read("paper.docx") == original);

  // Without the third sheet the first object still has its range 0 to 1, but the second needs
  // sheet 2, so the message names the second object.
  Document fewer = doc;
  fewer.sheets.pop_back();
  EXPECT_FALSE(write_back_docx(path, fewer, state, emf_renderer, nullptr, &message, true, test_codec()));
  EXPECT_EQ(message,
            "sheet count changed since import; cannot match sheets back to word/embeddings/oleObject2.bin (adding or "
            "removing sheets is not supported for a document opened from a package)");
  EXPECT_TRUE(dir.read("paper.docx") == original);

  DocxDrawingCodec broken = test_codec();
  // The result lacks the CDX signature, which the write-back takes as no drawing. It stops at the
  // first object instead of storing the text.
  broken.write = [](const Document&) { return std::string("nope"); };
  EXPECT_FALSE(write_back_docx(path, doc, state, emf_renderer, nullptr, &message, true, broken));
  EXPECT_EQ(message, "the CDX writer produced no drawing for word/embeddings/oleObject1.bin");

  // An empty state has no package to copy the other parts from. The next case has the package but
  // no record of a drawing in it, and gets its own message.
  EXPECT_FALSE(write_back_docx(path, doc, DocxImportState{}, emf_renderer, nullptr, &message, true, test_codec()));
  EXPECT_EQ(message, "no source package to write back into");
  DocxImportState no_objects = state;
  no_objects.objects.clear();
  EXPECT_FALSE(write_back_docx(path, doc, no_objects, emf_renderer, nullptr, &message, true, test_codec()));
  EXPECT_EQ(message, "nothing to write back: the package holds no drawing this document was imported from");

  // The folder does not exist, so the failure comes at the last step, when the finished package is
  // to be stored.
  const std::string elsewhere = dir.file("missing/paper.docx");
  EXPECT_FALSE(write_back_docx(elsewhere, doc, state, emf_renderer, nullptr, &message, true, test_codec()));
  EXPECT_EQ(message, "write failed for " + elsewhere);

  Document more = doc;
  // A sheet added at the end does not stop the write as a missing one does, because the ranges of
  // both objects still exist.
  more.sheets.push_back(text_sheet("added"));
  DocxWriteReport report;
  ASSERT_TRUE(write_back_docx(path, more, state, emf_renderer, &report, &message, true, test_codec())) << message;
  // The loss that was refused above is now accepted and reported, with the same count of two.
  EXPECT_EQ(report.lost, 2);
  EXPECT_NE(report.summary().find(", 2 OBJECT(S) LOST (they could not be read in and are now gone from the file)"),
            std::string::npos);
}

TEST(DocxOracle, PythonBuiltPackageOpensAndWritesBack) {
  QV_NEED_ORACLE(have_python_module("zipfile"), "python3 zipfile");
  ScratchFolder dir;
  // Python builds the package; after the write-back it checks the archive and
  // every part.
  const std::string path = python_package(dir, two_drawing_parts(), "paper.docx");
  ASSERT_FALSE(path.empty());
  Document doc;
  DocxImportState state;
  std::string message;
  ASSERT_TRUE(open_docx_drawing(path, doc, &state, nullptr, &message, test_codec())) << message;
  ASSERT_EQ(doc.sheets.size(), 3u);
  // Sheet 2 belongs to the second object, so the edit lands in oleObject2.bin.
  std::get<PlacedText>(doc.sheets[2].objects[0].value).text = "changed";
  DocxWriteReport report;
  ASSERT_TRUE(write_back_docx(path, doc, state, emf_renderer, &report, &message, false, test_codec())) << message;

  // testzip() gives None when the CRCs of all entries are right. The script then compares the
  // names and their order with the manifest and prints each part whose bytes changed, with its
  // date.
  const CommandResult checked = run_python(R"(
import sys, os, zipfile
d = sys.argv[1]
z = zipfile.ZipFile(os.path.join(d, 'paper.docx'))
print(z.testzip())
names = [line.split(' ', 1)[1] for line in open(os.path.join(d, 'manifest')).read().splitlines()]
print([i.filename for i in z.infolist()] == names)
for line in open(os.path.join(d, 'manifest')).read().splitlines():
    k, name = line.split(' ', 1)
    same = z.read(name) == open(os.path.join(d, 'parts', k), 'rb').read()
    if not same: print('changed', name, z.getinfo(name).date_time)
)", "'" + dir.path() + "'");
  // The first object is listed although its sheets were not edited, since rewriting it drops the
  // print picture. The PNG is missing from the list because nothing redrew it. The date survives
  // to the second, as 12 is even and ZIP times count in steps of two seconds.
  EXPECT_EQ(checked.output,
            "None\nTrue\n"
            "changed word/embeddings/oleObject1.bin (2024, 3, 9, 10, 11, 12)\n"
            "changed word/media/image1.emf (2024, 3, 9, 10, 11, 12)\n"
            "changed word/embeddings/oleObject2.bin (2024, 3, 9, 10, 11, 12)\n");
}

TEST(DocxImport, PartsWithByteOrderMarksPrefixesAndReferences) {
  // Parts as other package writers make them: a byte-order mark before the
  // declaration, other prefixes, apostrophes, and references in the values.
  const std::string bom = "\xEF\xBB\xBF";
  // The main part is not called document.xml, so it has to be found through the package
  // relationships, and its own relationships part follows its name. The reference in
  // "m&#97;in.xml" must be resolved to "main.xml" before the part is looked up, and "&amp;"
  // likewise in the object's target.
  const Parts parts = {
      {"_rels/.rels", bom + "<?xml version='1.0'?><pr:Relationships xmlns:pr='p'><pr:Relationship Id='rId1' "
                            "Type='x/officeDocument' Target='/word/m&#97;in.xml'/></pr:Relationships>"},
      {"word/main.xml", bom + "<?xml version='1.0'?><!-- made elsewhere --><x:document xmlns:x='w'><x:body>"
                              "<x:object><vml:imagedata rel:id='rId2'/><ole:OLEObject ProgID='A&amp;B' "
                              "rel:id='rId1'/></x:object></x:body></x:document>"},
      {"word/_rels/main.xml.rels",
       bom + "<Relationships><Relationship Id='rId1' Target='embeddings/o&amp;1.bin'/>"
             "<Relationship Id='rId2' Target=\"../media/p.emf\"/></Relationships>"},
      {"word/embeddings/o&1.bin", object_part({"found"})},
  };
  Document doc;
  DocxImportState state;
  std::string message;
  ASSERT_TRUE(import(zip_of(parts), doc, &state, &message)) << message;
  ASSERT_EQ(state.objects.size(), 1u);
  EXPECT_EQ(state.objects[0].part, "word/embeddings/o&1.bin");
  // The target "../media/p.emf" is taken from the folder word and gives media/p.emf. The name is
  // recorded although the package holds no such part.
  EXPECT_EQ(state.objects[0].preview, "media/p.emf");
  EXPECT_EQ(state.objects[0].prog_id, "A&B");
  EXPECT_EQ(sheet_text(doc.sheets[0]), "found");
}

// A drawing made and read back by the program's own CDX code, inside a package
// that Python builds: opened, edited, written back and opened again.
TEST(DocxOracle, RealCdxDrawingRoundTrip) {
  QV_NEED_ORACLE(have_python_module("zipfile"), "python3 zipfile");
  Document drawing;
  PlacedFragment ethanol;
  ethanol.graph = parse_smiles("CCO");
  layout_2d(ethanol.graph, 1.0f);
  ethanol.x = ethanol.y = 30;
  ethanol.scale = 7;
  // A new Document already has its first sheet, so the fragment can go straight into it.
  drawing.sheets[0].objects.emplace_back(ethanol);
  std::ostringstream cdx;
  ASSERT_TRUE(write_cdx_document(drawing, cdx, ""));
  ASSERT_EQ(cdx.str().substr(0, 4), "VjCD");
  OleFile ole;
  ole.clsid = std::string("\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA\xBB\xCC\xDD\xEE\xF0\x01", 16);
  ole.streams = {{"\x01" "CompObj", "compobj"}, {"CONTENTS", cdx.str()}, {"\x03" "EPRINT", "old print picture"}};
  std::string object;
  ASSERT_TRUE(write_olecf(ole, object));

  ScratchFolder dir;
  const Parts parts = {{"[Content_Types].xml", "<Types/>"},
                       {"_rels/.rels", kPackageRels},
                       {"word/document.xml", document_xml({{"rId4", "rId5"}})},
                       {"word/_rels/document.xml.rels",
                        rels_xml({{"rId4", "embeddings/oleObject1.bin", ""}, {"rId5", "media/image1.png", ""}})},
                       {"word/embeddings/oleObject1.bin", object},
                       {"word/media/image1.png", "old png"}};
  const std::string path = python_package(dir, parts, "drawing.docx");
  ASSERT_FALSE(path.empty());

  Document doc;
  DocxImportState state;
  CdxmlImportReport report;
  // A wrong count set beforehand shows that opening a package resets the caller's report: the
  // summary below has 0 arrows.
  report.arrows = 99;
  std::string message;
  // No codec is passed here or in the calls below, so the program's own CDX reader and writer do
  // the work.
  ASSERT_TRUE(open_docx_drawing(path, doc, &state, &report, &message)) << message;
  EXPECT_EQ(report.summary(), "1 page(s), 1 fragment(s), 0 arrow(s), 0 text(s), 0 graphic(s)");
  ASSERT_EQ(doc.sheets.size(), 1u);
  ASSERT_EQ(doc.sheets[0].objects.size(), 1u);
  PlacedFragment& read = std::get<PlacedFragment>(doc.sheets[0].objects[0].value);
  ASSERT_EQ(read.graph.atoms.size(), 3u);
  // The import gives ids to the objects it reads, and these start at 1.
  EXPECT_GT(read.id, 0);
  // The edit: the oxygen becomes a nitrogen, and a text joins the drawing.
  for (AtomRecord& atom : read.graph.atoms)
    if (atom.elem == 8) atom.elem = 7;
  doc.sheets[0].objects.push_back(text_sheet("ethylamine").objects[0]);

  DocxWriteReport written;
  // Nothing was lost at import, so the write goes through with false. No renderer is given, so the
  // PNG stays as it was and counts as stale.
  ASSERT_TRUE(write_back_docx(path, doc, state, nullptr, &written, &message, false)) << message;
  EXPECT_EQ(written.summary(),
            "1 drawing(s) written, 0 preview(s) redrawn, 1 preview(s) STALE (the document will show the old "
            "picture until activated), 5 part(s) copied unchanged");
  const CommandResult checked = run_python(R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
print(z.testzip(), [i.filename for i in z.infolist()])
)", "'" + path + "'");
  // None means that the CRCs hold; the names must come in the order in which Python first wrote
  // them.
  EXPECT_EQ(checked.output,
            "None ['[Content_Types].xml', '_rels/.rels', 'word/document.xml', 'word/_rels/document.xml.rels', "
            "'word/embeddings/oleObject1.bin', 'word/media/image1.png']\n");

  Document again;
  DocxImportState again_state;
  ASSERT_TRUE(open_docx_drawing(path, again, &again_state, &report, &message)) << message;
  EXPECT_EQ(report.fragments, 1);
  EXPECT_EQ(report.texts, 1);
  ASSERT_EQ(again.sheets.size(), 1u);
  std::vector<int> elements;
  std::string text;
  for (const SheetObject& o : again.sheets[0].objects) {
    if (const PlacedFragment* f = o.get_if<PlacedFragment>())
      for (const AtomRecord& atom : f->graph.atoms) elements.push_back(atom.elem);
    if (const PlacedText* t = o.get_if<PlacedText>()) text = t->text;
  }
  // Sorting makes the check independent of the order in which the atoms are read back. The 8
  // turned into a 7 gives 6, 6, 7.
  std::sort(elements.begin(), elements.end());
  EXPECT_EQ(elements, (std::vector<int>{6, 6, 7}));
  EXPECT_EQ(text, "ethylamine");
  OleFile rebuilt = again_state.objects[0].ole;
  // Of the three streams written at the start, CompObj and CONTENTS remain, along with the class
  // id.
  ASSERT_EQ(rebuilt.streams.size(), 2u) << "the print picture is gone";
  EXPECT_EQ(rebuilt.streams[0].name, "\x01" "CompObj");
  EXPECT_EQ(rebuilt.streams[1].name, "CONTENTS");
  EXPECT_EQ(rebuilt.clsid, ole.clsid);
}

namespace {

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// string, not an error.
std::string repro_bytes(const char* name) {
  std::ifstream in(std::string(QV_TEST_DATA_DIR "/office_corpus/zip_reader/") + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Packages that list one main part thousands of times, each with thousands of
// object references: the part is read once, and a package of more embedded
// objects than any real document holds is refused with a message that says so.
TEST(DocxImport, RepeatedMainPartsAndTheObjectBudget) {
  struct Case {
    const char* file;
    std::string message;
  };
  // 3,000 objects are within the limit of 10,000, so they are gone through and none turns out
  // readable. 12,000 exceed it, and the package is refused with the other message.
  const Case cases[] = {
      {"repeated-main-part-3000.docx",
       "the package holds 3000 embedded object(s), none of them a readable CDX drawing"},
      {"repeated-main-part-12000.docx",
       "the package lists more than 10000 embedded objects; it is not imported (a damaged or "
       "hostile file)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = repro_bytes(c.file);
    // Stops here if the data file could not be read, as the import would otherwise fail with a
    // message about the ZIP and hide the cause.
    ASSERT_GT(bytes.size(), 1000u);
    Document doc;
    std::string message;
    // The state may be null when the caller does not mean to write back.
    EXPECT_FALSE(import(bytes, doc, nullptr, &message));
    EXPECT_EQ(message, c.message);
    EXPECT_TRUE(doc.sheets.empty());
  }
}
