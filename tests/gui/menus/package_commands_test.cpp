// A .docx package opened as the document and written back with fresh previews.
#include "gui/menus/package_commands.h"
#include "workspace/sheets/document_open.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <thread>

#include "chem/smiles_reader.h"
#include "document/document_fixtures.h"
#include "export/emf_picture.h"
#include "formats/cdxml/cdx_transcode.h"
#include "formats/office/compound_file.h"
#include "formats/office/zip_archive.h"
#include "layout2d/coordgen_layout.h"
#include "menu_fixtures.h"
#include "platform/files.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/sheets/editor_document.h"

using quorvane::MoleculeGraph;

namespace {

// An EMF header of 100 bytes whose frame is 4000 x 1000 (aspect 4).
std::string old_emf_preview() {
  std::string b(100, '\0');
  // memcpy can write a 32-bit value at any byte offset without an aligned pointer. The highest
  // offset used is 40, so the last write ends at byte 44, well inside the 100 bytes.
  auto put = [&](size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); };
  put(0, 1);
  put(4, 100);
  // The frame runs left, top, right, bottom: (4000 - 0) / (1000 - 0) = 4, the aspect that the
  // redrawn preview must still have after saving.
  put(24, 0), put(28, 0), put(32, 4000), put(36, 1000);
  put(40, 0x464D4520);
  return b;
}

// Coordinates are made here so that opening the package finishes at once; a graph passed in
// straight from the SMILES parser has none and takes the background route instead.
MoleculeGraph laid_out_ethanol() {
  MoleculeGraph g = quorvane::parse_smiles("CCO");
  quorvane::layout_2d(g, 1.0f);
  return g;
}

// A package with one embedded drawing of the structure (ethanol) and its EMF preview.
std::string write_package(const std::string& path, MoleculeGraph structure = laid_out_ethanol()) {
  quorvane::Document drawing;
  quorvane::PlacedFragment ethanol;
  ethanol.graph = std::move(structure);
  ethanol.x = ethanol.y = 30;
  ethanol.scale = 7;
  // The first sheet is used without being added, so this relies on a new Document already holding
  // one.
  drawing.sheets[0].objects.emplace_back(ethanol);
  std::ostringstream cdx;
  // EXPECT is used throughout this helper because gtest's ASSERT macros return without a value and
  // so cannot stand in a function that returns a string.
  EXPECT_TRUE(quorvane::write_cdx_document(drawing, cdx, ""));
  quorvane::OleFile ole;
  // The literal is split after \x01 because a hex escape takes in every hex digit that follows:
  // joined up, the C of CompObj would become part of the escape.
  ole.streams = {{"\x01" "CompObj", "compobj"}, {"CONTENTS", cdx.str()}};
  std::string object;
  EXPECT_TRUE(quorvane::write_olecf(ole, object));
  // This target starts with a slash, so it resolves from the package root and must lead to the
  // entry stored as word/document.xml.
  const std::string rels =
      "<?xml version=\"1.0\"?><Relationships xmlns=\"p\"><Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
      "Target=\"/word/document.xml\"/></Relationships>";
  // These targets are relative to the word folder: rId4 leads to the compound file and rId5 to its
  // picture. The ids must match those used in the document XML below.
  const std::string doc_rels =
      "<?xml version=\"1.0\"?><Relationships xmlns=\"p\">"
      "<Relationship Id=\"rId4\" Type=\"x/oleObject\" Target=\"embeddings/oleObject1.bin\"/>"
      "<Relationship Id=\"rId5\" Type=\"x/image\" Target=\"media/image1.emf\"/></Relationships>";
  // The picture reference and the OLEObject share one w:object element, which is what ties the
  // preview rId5 to the drawing rId4.
  const std::string document =
      "<?xml version=\"1.0\"?><w:document xmlns:w=\"w\" xmlns:v=\"v\" xmlns:o=\"o\" xmlns:r=\"r\">"
      "<w:body><w:p><w:r><w:object><v:shape id=\"s\"><v:imagedata r:id=\"rId5\"/></v:shape>"
      "<o:OLEObject Type=\"Embed\" ProgID=\"Drawing.Document.6\" ObjectID=\"_1\" r:id=\"rId4\"/>"
      "</w:object></w:r></w:p></w:body></w:document>";
  // Six entries go in. Saving back rewrites the object and its preview, which leaves the four
  // copied parts that the save message counts.
  quorvane::ZipWriter zip;
  zip.add("[Content_Types].xml", "<Types/>");
  zip.add("_rels/.rels", rels);
  zip.add("word/document.xml", document);
  zip.add("word/_rels/document.xml.rels", doc_rels);
  zip.add("word/embeddings/oleObject1.bin", object);
  zip.add("word/media/image1.emf", old_emf_preview());
  const std::string bytes = zip.finish();
  EXPECT_TRUE(quorvane::platform::write_file_atomic(path, bytes));
  return path;
}

using PackageCommandsTest = qvtest::MenuTest;

}  // namespace

TEST_F(PackageCommandsTest, ADrawingOpensFromAPackageAndIsWrittenBackWithAFreshPreview) {
  const std::string path = write_package(dir.file("paper.docx"));
  ASSERT_TRUE(cmd_open_docx_drawing(*app, path)) << status();
  // rfind with position 0 can match only at the start, so a result of 0 means the status begins
  // with this text.
  EXPECT_EQ(status().rfind("opened the drawing in " + path + ": ", 0), 0u) << status();
  EXPECT_NE(status().find(" | 1 page(s), 1 fragment(s)"), std::string::npos) << status();
  EXPECT_EQ(app->document_info.package_path, path);
  ASSERT_EQ(app->document_info.package.objects.size(), 1u);

  // The answer has to be queued before the command runs, since the command asks for confirmation
  // while it is running. Each save below gets its own answer.
  queue_confirm_answer(false);  // Cancel writes nothing and says nothing
  // The message left by opening is cleared first; otherwise the empty status expected after Cancel
  // would prove nothing.
  app->status_text.clear();
  std::vector<unsigned char> before;
  ASSERT_TRUE(quorvane::read_file_bytes(path, before));
  cmd_save_back_into_document(*app);
  EXPECT_EQ(status(), "");
  std::vector<unsigned char> after;
  ASSERT_TRUE(quorvane::read_file_bytes(path, after));
  EXPECT_EQ(after, before);

  queue_confirm_answer(true);
  cmd_save_back_into_document(*app);
  EXPECT_EQ(status(), "saved " + path +
                          ": 1 drawing(s) written, 1 preview(s) redrawn, 4 part(s) copied unchanged");
  // The new preview is an EMF padded to the old one's aspect.
  ASSERT_TRUE(quorvane::read_file_bytes(path, after));
  std::vector<quorvane::ZipEntry> entries;
  ASSERT_TRUE(quorvane::read_zip(std::string(after.begin(), after.end()), entries));
  const int at = quorvane::find_zip_entry(entries, "word/media/image1.emf");
  // The index is checked before the cast below, because a negative one turned into size_t would
  // read far outside the vector.
  ASSERT_GE(at, 0);
  const std::string& preview = entries[size_t(at)].data;
  EXPECT_NEAR(quorvane::emf_frame_aspect(reinterpret_cast<const uint8_t*>(preview.data()),
                                         preview.size()),
              4.0, 0.01);
}

// A drawing whose structure has no coordinates is laid out off the frame: the
// open document stays while it runs, then the drawing replaces it as the reader's
// own layout on the frame would have it, the package kept and the same message.
TEST_F(PackageCommandsTest, ADrawingsLargeStructureWithoutCoordinatesIsLaidOutOffTheFrame) {
  // The chain of 300 carbons skips laid_out_ethanol, so its atoms are stored without a layout; the
  // 300 returns in the status and in the final atom count.
  const std::string path = write_package(dir.file("chain.docx"), quorvane::parse_smiles(std::string(300, 'C')));
  const std::string before = quorvane::testing::document_text(app->document);
  // True here means that the work was started, not that the drawing is open: the checks below
  // still find the old document in place.
  ASSERT_TRUE(cmd_open_docx_drawing(*app, path)) << status();
  EXPECT_TRUE(background_layout_running(*app));
  EXPECT_EQ(status(), "laying out the structures of " + path + " (300 atoms) ... 0 s");
  EXPECT_EQ(quorvane::testing::document_text(app->document), before);
  // The package path arrives together with the new drawing, so until then the old document is not
  // tied to this package.
  EXPECT_TRUE(app->document_info.package_path.empty());
  while (pump_background_layout(*app)) std::this_thread::sleep_for(std::chrono::milliseconds(2));

  // A second application loads the same file through the direct reader and serves as the reference
  // for the result, the summaries and the layout.
  qvtest::TestApp expected;
  quorvane::Document doc;
  quorvane::DocxImportState state;
  quorvane::CdxmlImportReport report;
  std::string message;
  ASSERT_TRUE(quorvane::open_docx_drawing(path, doc, &state, &report, &message)) << message;
  load_document(expected, std::move(doc));
  EXPECT_EQ(status(), "opened the drawing in " + path + ": " + state.summary() + " | " + report.summary());
  EXPECT_EQ(app->document_info.package_path, path);
  EXPECT_EQ(app->document_info.package.objects.size(), 1u);
  // The structure being edited lives in the editor, apart from the sheets, so both editors are
  // stored back before the two documents are compared as text.
  store_editor_to_sheet(*app);
  store_editor_to_sheet(expected);
  EXPECT_EQ(quorvane::testing::document_text(app->document), quorvane::testing::document_text(expected.document));
  EXPECT_EQ(app->editor.graph.live_atom_count, 300);
}

TEST_F(PackageCommandsTest, RefusalsAndTheEmbeddedDrawing) {
  cmd_save_back_into_document(*app);
  EXPECT_EQ(status(), "this document did not come from a package - use Save / Export As");
  const std::string missing = dir.file("missing.docx");
  EXPECT_FALSE(cmd_open_docx_drawing(*app, missing));
  EXPECT_EQ(status().rfind("ERROR: ", 0), 0u);

  // With no embedding path set the call just returns false; setting the path below is what turns
  // the embedded save on.
  EXPECT_FALSE(save_embedded_drawing(*app, false));  // not embedding
  app->embedding_path = dir.file("embedded.qvd");
  // A successful save brings saved_count up to edit_count, here from its earlier value to 4.
  app->edit_count = 4;
  ASSERT_TRUE(save_embedded_drawing(*app, false));
  EXPECT_EQ(status(), "updated in the document");
  EXPECT_EQ(app->saved_count, 4);
  app->embedding_host = "Word";
  // The parent folder was never created, so the write fails, and the message names the host set
  // just above.
  app->embedding_path = dir.file("no/folder/embedded.qvd");
  EXPECT_FALSE(save_embedded_drawing(*app, false));
  EXPECT_EQ(status(), "ERROR: could not update the drawing in Word: no such folder");
}

TEST_F(PackageCommandsTest, PreviewsAreEmfOnlyAndNeedSomethingDrawn) {
  const quorvane::DocxPreviewRenderer render = docx_preview_renderer(*app);
  std::string out;
  // The format and the old preview are both usable here, so the refusal can only come from the
  // empty sheet.
  EXPECT_FALSE(render(app->document.sheets[0], "emf", old_emf_preview(), out));  // nothing drawn
  draw("CCO");
  EXPECT_FALSE(render(app->document.sheets[0], "png", "", out));
  // An old preview that cannot be read as an EMF does not stop the drawing; there is just no old
  // aspect to match, so only a positive one is expected.
  ASSERT_TRUE(render(app->document.sheets[0], "emf", "not an emf", out));
  EXPECT_GT(quorvane::emf_frame_aspect(reinterpret_cast<const uint8_t*>(out.data()), out.size()), 0);
}
