// Export Sheet: the offscreen picture's size and its cap, cropping, and the
// vector files of a whole page checked by independent readers.
#include "gui/menus/sheet_export.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <filesystem>

#include "app/dialogs.h"
#include "app/page_scenes.h"
#include "app/textures.h"
#include "document/document_fixtures.h"
#include "gui/menus/sheet_scenes.h"
#include "menu_fixtures.h"
#include "support/oracle.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/number_fields.h"

using quorvane::test::have_program;
using quorvane::test::run_command;

TEST(SheetExportScaleTest, APageGetsTheAskedResolutionUntilTheFrameIsCapped) {
  float scale = 0, p = 0;
  // A canvas that fills a 1280 x 800 window.
  sheet_export_scale_for(297, 210, 300, 1280, 800, 1280, 800, scale, p);
  EXPECT_NEAR(p, 11.811f, 1e-3f);
  EXPECT_EQ(std::lround(p * 297), 3508);
  EXPECT_EQ(std::lround(p * 210), 2480);
  EXPECT_NEAR(25.4 * p, 300, 1e-3);
  // 1200 dpi needs 14031 x 9921 pixels of page. That fits a frame grown from
  // 1280 x 800, but one grown from 1920 x 1080 would be 17645 pixels wide: it is
  // capped, and the resolution falls below the asked one.
  sheet_export_scale_for(297, 210, 1200, 1280, 800, 1280, 800, scale, p);
  EXPECT_NEAR(25.4 * p, 1200, 1e-3);
  sheet_export_scale_for(297, 210, 1200, 1920, 1080, 1920, 1080, scale, p);
  EXPECT_LT(25.4 * p, 1199);
  EXPECT_LE(std::ceil(scale * 1920), 16384.5);
  EXPECT_LE(std::ceil(scale * 1920) * std::ceil(scale * 1080), 1.8e8 * 1.001);
  EXPECT_LE(p * 297 + 4, scale * 1920 + 0.01);  // the page still fits the frame
  // A tiny resolution still gives one pixel per millimetre.
  sheet_export_scale_for(297, 210, 10, 1280, 800, 1280, 800, scale, p);
  EXPECT_EQ(p, 1.0f);
  EXPECT_EQ(scale, 1.0f);
}

TEST(CropToContentTest, TheContentBoxGrowsByTheMarginWithinTheImage) {
  quorvane::RasterImage image;
  image.width = 20;
  image.height = 10;
  image.pixels.assign(20 * 10 * 3, 255);
  auto set = [&](int x, int y, uint8_t v) {
    for (int c = 0; c < 3; ++c) image.pixels[(size_t(y) * 20 + size_t(x)) * 3 + size_t(c)] = v;
  };
  quorvane::RasterImage blank = image;
  crop_to_content(blank, 2);
  EXPECT_EQ(blank.width, 20);  // without content the image stays
  set(5, 4, 250);               // within the tolerance of 6: not content
  set(10, 5, 0);
  set(12, 6, 0);
  crop_to_content(image, 2);
  EXPECT_EQ(std::pair(image.width, image.height), std::pair(7, 6));  // x 8..14, y 3..8
  EXPECT_EQ(image.pixels.size(), size_t(7 * 6 * 3));
  EXPECT_EQ(image.pixels[(size_t(2) * 7 + 2) * 3], 0);  // the pixel at (10, 5)
}

namespace {

class SheetExportTest : public qvtest::MenuTest {
 protected:
  void SetUp() override {
    load_document(*app, quorvane::testing::busy_document());
    draw("c1ccccc1O");
  }
};

}  // namespace

TEST_F(SheetExportTest, VectorPagesAreValidFilesOfThePageSize) {
  QV_NEED_ORACLE(have_program("pdfinfo") && have_program("xmllint"), "pdfinfo and xmllint");
  std::string message;
  app->export_frame.sheet_export_path = dir.file("page.pdf");
  ASSERT_TRUE(export_sheet_file(*app, 3, message));
  const std::string info = run_command("pdfinfo '" + app->export_frame.sheet_export_path + "'").output;
  const quorvane::Sheet& s = *app->document.current_sheet();
  const size_t at = info.find("Page size:");
  ASSERT_NE(at, std::string::npos) << info;
  double w = 0, h = 0;
  ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h), 2);
  EXPECT_NEAR(w, s.page_width / 25.4 * 72, 0.1);  // the whole page, never cropped
  EXPECT_NEAR(h, s.page_height / 25.4 * 72, 0.1);
  app->export_frame.sheet_export_path = dir.file("page.svg");
  ASSERT_TRUE(export_sheet_file(*app, 4, message));
  EXPECT_EQ(message, "");
  EXPECT_EQ(run_command("xmllint --noout '" + app->export_frame.sheet_export_path + "' 2>&1").status, 0);
  app->export_frame.sheet_export_path = dir.file("page.emf");
  ASSERT_TRUE(export_sheet_file(*app, 5, message));
  app->export_frame.sheet_export_path = dir.file("no/folder/page.pdf");
  EXPECT_FALSE(export_sheet_file(*app, 3, message));
  EXPECT_EQ(message, "could not write the file");
  app->document.sheets.clear();
  EXPECT_FALSE(export_sheet_file(*app, 4, message));
  EXPECT_EQ(message, "no active sheet");
}

TEST_F(SheetExportTest, ReportNotesNameUndecodedImagesOfPdfsOnly) {
  quorvane::SheetSceneReport report;
  report.images_not_decoded = 2;
  EXPECT_EQ(export_report_note(report, 3), " (2 image(s) could not be decoded)");
  EXPECT_EQ(export_report_note(report, 4), "");
  EXPECT_EQ(export_report_note(report, 5), "");
  report.images_not_decoded = 0;
  EXPECT_EQ(export_report_note(report, 3), "");
}

TEST_F(SheetExportTest, ACroppedCaptureIsSavedInTheCropFormat) {
  QV_NEED_ORACLE(quorvane::test::have_python_module("PIL"), "PIL");
  quorvane::RasterImage page;
  page.width = 300;
  page.height = 200;
  page.pixels.assign(300 * 200 * 3, 255);
  for (int y = 90; y < 110; ++y)
    for (int x = 140; x < 160; ++x) page.pixels[(size_t(y) * 300 + size_t(x)) * 3] = 0;
  app->settings.sheet_export_dpi = 300;  // a 2 mm margin is 24 pixels
  app->export_frame.sheet_export_image.crop = true;
  app->export_frame.sheet_export_image.crop_format = 1;
  app->export_frame.sheet_export_path = dir.file("crop.jpg");
  ASSERT_TRUE(write_capture_png(*app, page));
  EXPECT_FALSE(app->export_frame.sheet_export_image.crop);
  const auto r = quorvane::test::run_python(
      "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\nprint(im.format, im.size)",
      "'" + app->export_frame.sheet_export_path + "'");
  EXPECT_EQ(r.output, "JPEG (68, 68)\n");
  quorvane::RasterImage empty;
  EXPECT_FALSE(write_capture_png(*app, empty));
}

TEST_F(SheetExportTest, ScenesOfMissingSheetsAreEmptyAndWhite) {
  quorvane::SheetSceneReport report;
  const quorvane::VectorScene s = sheet_scene_at(*app, 7, report);
  EXPECT_EQ(s.width, 0);
  EXPECT_EQ(s.background, "white");
  EXPECT_TRUE(s.items.empty());
  EXPECT_GT(sheet_scene_at(*app, 0, report).width, 0);
  app->document.sheets.clear();
  EXPECT_EQ(sheet_scene_now(*app, report).width, 0);
}

TEST_F(SheetExportTest, AnExportedPageShowsCycleArcsAndNumberedFields) {
  QV_NEED_ORACLE(quorvane::test::have_python_module("xml"), "Python's xml");
  // Three one-atom intermediates of a red cycle and a caption with two fields.
  quorvane::Document doc;
  quorvane::Sheet& sheet = doc.sheets[0];
  const float pts[3][2] = {{60, 40}, {160, 40}, {110, 120}};
  for (int i = 0; i < 3; ++i) {
    quorvane::PlacedFragment f;
    f.id = i + 1;
    f.x = pts[i][0], f.y = pts[i][1], f.scale = 1;
    const int a = f.graph.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0, 0);
    f.graph.atoms[size_t(a)].cycle_tag = uint16_t((1 << 8) | (i + 1));
    sheet.objects.emplace_back(std::move(f));
  }
  quorvane::PlacedText caption;
  caption.id = 4;
  caption.x = 20, caption.y = 180;
  caption.text = "see [[ester]], then [[acid]] and [[ester]]";
  caption.tchem = false;
  sheet.objects.emplace_back(caption);
  quorvane::CatalyticCycle c;
  c.id = 1;
  c.nodes = {1, 2, 3};
  c.color = 0xC03020;
  sheet.cycles.push_back(c);
  doc.next_object_id = 5;
  load_document(*app, std::move(doc));
  refresh_number_fields(*app);
  std::string message;
  app->export_frame.sheet_export_path = dir.file("cycle.svg");
  ASSERT_TRUE(export_sheet_file(*app, 4, message)) << message;
  const auto r = quorvane::test::run_python(
      "import sys, xml.etree.ElementTree as ET\n"
      "root = ET.parse(sys.argv[1]).getroot()\n"
      "arcs = [e for e in root.iter() if e.get('stroke', '').lower() == '#c03020']\n"
      "text = ''.join(''.join(e.itertext()) for e in root.iter() if e.tag.endswith('text'))\n"
      "print(len(arcs) >= 3, text)",
      "'" + app->export_frame.sheet_export_path + "'");
  EXPECT_EQ(r.output, "True see 1, then 2 and 1\n");
  EXPECT_EQ(app->document.sheets[0].cycles.size(), 1u) << "the export bakes a copy";
}

TEST(FindFontFileTest, FamiliesBeyondTheBuiltInFiveAndEmptyNamesTakeTheFallbacks) {
  const std::string fallback = find_font_file("", false, false);
  QV_NEED_ORACLE(!fallback.empty(), "a font of the alias table (scripts/setup installs them)");
  EXPECT_EQ(find_font_file("No Such Family", false, false), find_font_file("Arial", false, false));
  EXPECT_NE(find_font_file("Arial", true, false), find_font_file("Arial", false, false));
  // Every style of the Sans family has a face of its own, as the window draws it.
  for (const auto& [bold, italic] : {std::pair(true, false), std::pair(false, true), std::pair(true, true)})
    EXPECT_NE(find_font_file("Aptos", bold, italic), find_font_file("Aptos", false, false)) << bold << italic;
  EXPECT_EQ(label_font_file(99), label_font_file(0));
  EXPECT_TRUE(std::filesystem::exists(default_font_file(true)));
}

TEST_F(SheetExportTest, QuickPngOfAStructureSpreadAcrossThePageIsWritten) {
  // Two parts 60 bond lengths apart: wider than the renderer's canvas at the
  // default quality.
  quorvane::MoleculeGraph& g = app->editor.graph;
  const int32_t far = g.add_atom(8, 0, 0, 0, -1, 0, false, 60, 0);
  ASSERT_TRUE(g.is_atom_live(far));
  const std::string path = dir.file("molecule.png");
  queue_dialog_answer(path);
  cmd_quick_png(*app);
  EXPECT_EQ(status(), "saved PNG: " + path);
  int w = 0, h = 0, n = 0;
  ASSERT_TRUE(stbi_info(path.c_str(), &w, &h, &n)) << "no PNG written";
  EXPECT_GT(w, 8 * h) << "not the whole spread";

  app->editor.graph = quorvane::MoleculeGraph();
  cmd_quick_png(*app);
  EXPECT_EQ(status(), "nothing to export");
}

// The pictures of one export share the picture budget: once it is spent a
// picture is left undecoded (and counted as such), and a picture cut short is
// never decoded into black rows.
TEST_F(SheetExportTest, ExportedPicturesShareThePictureBudget) {
  const std::string png = qvtest::write_png(dir.file("p.png"), 20, 10, [](int, int, uint8_t* p) {
    p[0] = p[1] = p[2] = 90, p[3] = 255;
  });
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(quorvane::read_file_bytes(png, bytes));
  quorvane::set_picture_budget(1000);  // one picture of 800 decoded bytes
  const quorvane::SheetSceneOptions options = sheet_scene_options(*app, false);
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  EXPECT_TRUE(options.decode_image(bytes, w, h, px));
  EXPECT_FALSE(options.decode_image(bytes, w, h, px));
  quorvane::set_picture_budget(0);
  std::vector<uint8_t> bmp(54 + 12 * 3, 0);  // 4 x 4 pixels of 24 bits, one row short
  bmp[0] = 'B', bmp[1] = 'M', bmp[10] = 54, bmp[14] = 40, bmp[18] = 4, bmp[22] = 4, bmp[26] = 1, bmp[28] = 24;
  EXPECT_FALSE(sheet_scene_options(*app, false).decode_image(bmp, w, h, px));
  EXPECT_TRUE(sheet_scene_options(*app, false).decode_image(bytes, w, h, px));
}
