// What the exports of a sheet hold, made by the real program in a window under
// Xvfb: a fixture sheet with a structure, an arrow, a caption and a rectangle, each
// in its own part of the page, must show ink in each part of every export, and the
// picture exports hold the page (or the drawing with even margins) and nothing of
// the window around it.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/page_scenes.h"
#include "app_test_support.h"
#include "gui/canvas/stoich_canvas.h"
#include "gui/menus/sheet_export.h"
#include "reaction/stoich_model.h"
#include "program/program_session.h"
#include "support/ink_boxes.h"
#include "support/office_render.h"
#include "support/oracle.h"
#include "support/test_app.h"
#include "window_driver.h"
#include "workspace/files/file_types.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"
#include "workspace/sheets/placement.h"

using qvtest::ScratchFolder;
using quorvane::test::have_program;
using quorvane::test::have_python_module;
using quorvane::test::run_command;
using quorvane::test::run_python;

namespace {

// The fixture's four objects by the page fractions they lie in: structure, arrow,
// caption, rectangle.
constexpr std::array<std::array<float, 4>, 4> kParts{{{0.05f, 0.1f, 0.35f, 0.4f},
                                                      {0.55f, 0.15f, 0.9f, 0.35f},
                                                      {0.1f, 0.65f, 0.45f, 0.85f},
                                                      {0.6f, 0.6f, 0.9f, 0.9f}}};
constexpr const char* kPartNames[] = {"structure", "arrow", "caption", "rectangle"};

// The dark pixels of each part of a picture as PIL reads it: "n n n n", or the
// reader's complaint.
std::string ink_by_pil(const std::string& png) {
  const char* script =
      "import sys\n"
      "from PIL import Image\n"
      "im = Image.open(sys.argv[1]).convert('L'); w, h = im.size; px = im.load()\n"
      "parts = [(0.05,0.1,0.35,0.4),(0.55,0.15,0.9,0.35),(0.1,0.65,0.45,0.85),(0.6,0.6,0.9,0.9)]\n"
      "print(' '.join(str(sum(1 for y in range(int(b*h), int(d*h)) for x in range(int(a*w), int(c*w)) "
      "if px[x, y] < 160)) for a, b, c, d in parts))\n";
  return run_python(script, "'" + png + "'").output;
}

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const { return &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]; }
  // Pixels of the box (fractions of the picture) darker than 160 on average.
  int ink(float fx0, float fy0, float fx1, float fy1) const {
    int n = 0;
    for (int y = int(fy0 * float(h)); y < int(fy1 * float(h)); ++y)
      for (int x = int(fx0 * float(w)); x < int(fx1 * float(w)); ++x)
        n += at(x, y)[0] + at(x, y)[1] + at(x, y)[2] < 3 * 160;
    return n;
  }
  // Pixels of the box (fractions of the picture) that are not white.
  int marked(float fx0, float fy0, float fx1, float fy1) const {
    int n = 0;
    for (int y = int(fy0 * float(h)); y < int(fy1 * float(h)); ++y)
      for (int x = int(fx0 * float(w)); x < int(fx1 * float(w)); ++x)
        n += at(x, y)[0] < 250 || at(x, y)[1] < 250 || at(x, y)[2] < 250;
    return n;
  }
  // The box of the pixels that are not near white: x0, y0, x1, y1 (inclusive).
  std::array<int, 4> content() const {
    std::array<int, 4> b{w, h, -1, -1};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (at(x, y)[0] < 235 || at(x, y)[1] < 235 || at(x, y)[2] < 235)
          b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
    return b;
  }
};

Picture read_png(const std::string& path) {
  Picture p;
  int n = 0;
  unsigned char* px = stbi_load(path.c_str(), &p.w, &p.h, &n, 3);
  if (!px) return Picture{};
  p.rgb.assign(px, px + size_t(p.w) * size_t(p.h) * 3);
  stbi_image_free(px);
  return p;
}

class SheetExportWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.start({}));
    app = std::make_unique<qvtest::TestApp>(*session.app());
    frames(5);
    // A page wider than the window's shape, so that the export frame's canvas is
    // only as wide as the page and its scroll bar runs along the page's edge. Its
    // quarters: the start-up benzene moved to the upper left, an arrow upper
    // right, a caption lower left and a rectangle lower right.
    quorvane::Sheet& sheet = *app->document.current_sheet();
    sheet.size = quorvane::PAGE_CUSTOM;
    sheet.page_width = 400;
    sheet.page_height = 210;
    quorvane::PlacedFragment* f = active_fragment(*app);
    f->x = 50;
    f->y = 40;
    quorvane::PlacedArrow arrow;
    arrow.x1 = 240, arrow.y1 = 50, arrow.x2 = 340, arrow.y2 = 50, arrow.cx = 290, arrow.cy = 50;
    add_arrow_to_sheet(*app, arrow);
    quorvane::PlacedText caption;
    caption.id = app->document.next_object_id++;
    caption.x = 50, caption.y = 150, caption.text = "Scheme 1", caption.font_size = 24;
    sheet.objects.emplace_back(caption);
    quorvane::PlacedGraphic box;
    box.id = app->document.next_object_id++;
    box.kind = 1;
    box.x = 260, box.y = 140, box.w = 80, box.h = 40, box.stroke = 2;
    sheet.objects.emplace_back(box);
    ++app->sheet_change_counter;
    frames(5);
  }
  void TearDown() override { session.finish(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(session.run_frame());
  }
  // Runs an image export through the frame loop until it is done.
  void run_image_export() {
    for (int i = 0; i < 20 && app->export_frame.sheet_export_state != 0; ++i) ASSERT_TRUE(session.run_frame());
    ASSERT_EQ(app->export_frame.sheet_export_state, 0);
  }

  void expect_ink_in_every_part(const std::string& png, const std::string& what) {
    std::istringstream counts(ink_by_pil(png));
    for (const char* name : kPartNames) {
      int n = -1;
      counts >> n;
      EXPECT_GT(n, 10) << what << ": no ink for the " << name;
    }
  }

  // The reagent texts between the fixture's four objects.
  void add_reagent_texts() {
    qvtest::add_reagent_texts(*app, 160, 95);
    frames(3);
  }

  struct Rendering {
    std::string png;     // the page at 300 dpi as another reader drew it
    const char* reader;
    int slack;           // pixels each edge of a run's ink may lie off the PNG's
  };
  // Every run of the reagent texts has ink in each rendering, in a box within its
  // slack of the page PNG's (exported here at 300 dpi).
  void expect_runs_where_the_png_has_them(const std::vector<Rendering>& renderings) {
    app->settings.sheet_export_dpi = 300;
    begin_sheet_image_export(*app, work.file("texts.png"));
    run_image_export();
    namespace qt = quorvane::testing;
    constexpr float kPx = 300.0f / 96.0f;
    quorvane::SheetSceneReport report;
    const quorvane::VectorScene scene = sheet_scene_now(*app, report);
    qt::RgbaImage png;
    ASSERT_TRUE(qt::load_png(work.file("texts.png"), png));
    const std::vector<qt::RunInk> from_png = qt::text_run_ink(png, scene, kPx);
    // H3O+ ends in four runs, Pd(PPh3)4 and K2CO3 in four each, H2SO4 cat. in five
    ASSERT_EQ(from_png.size(), 4u + 4u + 4u + 5u);
    for (const qt::RunInk& r : from_png) ASSERT_FALSE(r.box.empty()) << r.text;
    for (const Rendering& rendering : renderings) {
      qt::RgbaImage other;  // one grid (the readers round the page size)
      ASSERT_TRUE(qt::load_png(rendering.png, other)) << rendering.reader;
      ASSERT_NEAR(other.width, png.width, 3) << rendering.reader;
      ASSERT_NEAR(other.height, png.height, 3) << rendering.reader;
      EXPECT_EQ(qt::runs_off(from_png, qt::text_run_ink(other, scene, kPx), rendering.slack, rendering.reader), "");
    }
  }

  ScratchFolder work;
  qvtest::ScopedEnv state{"LOCALAPPDATA", work.path()};
  qvtest::ScopedEnv runtime{"XDG_RUNTIME_DIR", work.path()};
  qvtest::ScopedExeFolder exe{work.path()};
  ProgramSession session;
  std::unique_ptr<qvtest::TestApp> app;
};

}  // namespace

TEST_F(SheetExportWindow, ThePagePngHoldsThePageAndEveryObjectOnIt) {
  const std::string out = work.file("sheet.png");
  app->settings.sheet_export_dpi = 300;
  begin_sheet_image_export(*app, out);
  run_image_export();
  const Picture pic = read_png(out);
  ASSERT_EQ(std::pair(pic.w, pic.h), std::pair(app->export_frame.sheet_export_image.width, app->export_frame.sheet_export_image.height));
  // Every quarter holds its object, and the page's edges are bare page.
  EXPECT_GT(pic.ink(0.05f, 0.1f, 0.35f, 0.4f), 30) << "structure";
  EXPECT_GT(pic.ink(0.55f, 0.15f, 0.9f, 0.35f), 30) << "arrow";
  EXPECT_GT(pic.ink(0.1f, 0.65f, 0.45f, 0.85f), 30) << "caption";
  EXPECT_GT(pic.ink(0.6f, 0.6f, 0.9f, 0.9f), 30) << "rectangle";
  for (const auto& edge : {std::array<float, 4>{0, 0.97f, 1, 1}, std::array<float, 4>{0.97f, 0, 1, 1},
                           std::array<float, 4>{0, 0, 1, 0.03f}, std::array<float, 4>{0, 0, 0.03f, 1}})
    EXPECT_EQ(pic.marked(edge[0], edge[1], edge[2], edge[3]), 0) << "something of the window at an edge";
}

TEST_F(SheetExportWindow, TheCroppedPngHoldsTheDrawingWithEvenMargins) {
  const std::string out = work.file("drawing.png");
  app->settings.sheet_export_dpi = 300;
  begin_sheet_image_export(*app, out);
  app->export_frame.sheet_export_image.crop = true;  // as Save / Export As starts it
  app->export_frame.sheet_export_image.crop_format = 0;
  run_image_export();
  const Picture pic = read_png(out);
  ASSERT_GT(pic.w, 0);
  const std::array<int, 4> b = pic.content();
  const int left = b[0], top = b[1], right = pic.w - 1 - b[2], bottom = pic.h - 1 - b[3];
  const int margin = 24;  // 2 mm at 300 dpi
  for (const int m : {left, top, right, bottom}) EXPECT_NEAR(m, margin, 2) << left << " " << top << " " << right << " " << bottom;
}

TEST_F(SheetExportWindow, EveryObjectOfTheSheetHasInkInTheVectorAndPictureExports) {
  QV_NEED_ORACLE(have_program("pdftoppm"), "poppler-utils");
  QV_NEED_ORACLE(have_program("rsvg-convert"), "librsvg2-bin");
  QV_NEED_ORACLE(have_python_module("PIL"), "python3-pil");
  std::string message;
  app->export_frame.sheet_export_path = work.file("sheet.pdf");
  ASSERT_TRUE(export_sheet_file(*app, 3, message)) << message;
  ASSERT_EQ(run_command("pdftoppm -r 40 -png -singlefile '" + work.file("sheet.pdf") + "' '" +
                        work.file("from_pdf") + "'").status, 0);
  expect_ink_in_every_part(work.file("from_pdf.png"), "PDF");
  // The page's size in points: 400 x 210 mm.
  const std::string info = run_command("pdfinfo '" + work.file("sheet.pdf") + "'").output;
  EXPECT_NE(info.find("1133.86 x 595.276 pts"), std::string::npos) << info;

  app->export_frame.sheet_export_path = work.file("sheet.svg");
  ASSERT_TRUE(export_sheet_file(*app, 4, message)) << message;
  ASSERT_EQ(run_command("rsvg-convert -o '" + work.file("from_svg.png") + "' '" + work.file("sheet.svg") + "'").status, 0);
  expect_ink_in_every_part(work.file("from_svg.png"), "SVG");

  app->settings.sheet_export_dpi = 96;
  begin_sheet_image_export(*app, work.file("sheet.png"));
  run_image_export();
  expect_ink_in_every_part(work.file("sheet.png"), "PNG");
}

// A stoichiometry table exports as printed: the frames the canvas draws round
// the cells a click edits are not in the picture, though the canvas showed them
// in the same frame's cells; and a text listed before the table lies under it in
// the picture as in the SVG.
TEST_F(SheetExportWindow, ATableExportsWithoutTheEditorsCellFramesAndOverTheTextBeforeIt) {
  QV_NEED_ORACLE(have_program("rsvg-convert"), "librsvg2-bin");
  quorvane::Sheet& sheet = *app->document.current_sheet();
  quorvane::PlacedText under;
  under.id = app->document.next_object_id++;
  under.x = 70, under.y = 108, under.text = "HIDDEN", under.font_size = 28;
  sheet.objects.emplace_back(under);
  quorvane::PlacedStoichTable table;
  table.id = app->document.next_object_id++;
  table.x = 60, table.y = 100;
  quorvane::stoichtab::StoichEntry row;
  row.formula = "C6H6", row.average_mass = 78.11, row.exact_mass = 78.047;
  table.rows = {row};
  sheet.objects.emplace_back(table);
  ++app->sheet_change_counter;
  frames(5);
  const std::vector<CellHitBox> cells = app->stoich_hit_boxes[table.id];
  ASSERT_FALSE(cells.empty());

  const std::string out = work.file("table.png");
  app->settings.sheet_export_dpi = 300;
  begin_sheet_image_export(*app, out);
  run_image_export();
  const Picture pic = read_png(out);
  ASSERT_GT(pic.w, 0);
  const float p = float(pic.w) / sheet.page_width;
  // The left edge of each editable cell's frame: the row's own colour, no frame's blue.
  int framed = 0, looked = 0;
  for (const CellHitBox& c : cells) {
    quorvane::stoichtab::StoichEntry e = row;
    double fallback = 0;
    if (!quorvane::stoichtab::cell_value(e, c.column, c.product, fallback)) continue;
    ++looked;
    const int x = int((c.x0 - 0.5f) * p);
    for (int y = int((c.y0 + 1.5f) * p); y < int((c.y0 + 3.5f) * p); ++y)
      for (int dx = -2; dx <= 2; ++dx) {
        const unsigned char* px = pic.at(x + dx, y);
        framed += px[2] - px[0] >= 25 && px[0] < 225;
      }
  }
  ASSERT_GT(looked, 2);
  EXPECT_EQ(framed, 0) << "the picture shows the editor's cell frames";

  // The hidden text: as little ink in the picture as in the SVG.
  std::string message;
  app->export_frame.sheet_export_path = work.file("table.svg");
  ASSERT_TRUE(export_sheet_file(*app, 4, message)) << message;
  ASSERT_EQ(run_command("rsvg-convert -w " + std::to_string(pic.w) + " -o '" + work.file("table_svg.png") + "' '" +
                        work.file("table.svg") + "'").status, 0);
  const Picture svg = read_png(work.file("table_svg.png"));
  ASSERT_EQ(svg.w, pic.w);
  const float x0 = 70 / sheet.page_width, x1 = 100 / sheet.page_width;
  const float y0 = 108 / sheet.page_height, y1 = 118 / sheet.page_height;
  EXPECT_NEAR(pic.ink(x0, y0, x1, y1), svg.ink(x0, y0, x1, y1), 0.25 * double(svg.ink(x0, y0, x1, y1)) + 200)
      << "the picture and the SVG stack the text and the table differently";
}

// Reagent texts with sub- and superscripts, exported whole: the PDF (through
// pdftoppm) and the SVG (through rsvg-convert) draw every text run where the
// page's PNG has it, so none runs into the next.
TEST_F(SheetExportWindow, EveryTextRunOfThePdfAndSvgLiesWhereThePngHasIt) {
  QV_NEED_ORACLE(have_program("pdftoppm"), "poppler-utils");
  QV_NEED_ORACLE(have_program("rsvg-convert"), "librsvg2-bin");
  add_reagent_texts();
  std::string message;
  app->export_frame.sheet_export_path = work.file("texts.pdf");
  ASSERT_TRUE(export_sheet_file(*app, 3, message)) << message;
  app->export_frame.sheet_export_path = work.file("texts.svg");
  ASSERT_TRUE(export_sheet_file(*app, 4, message)) << message;
  ASSERT_EQ(run_command("pdftoppm -r 300 -png -singlefile '" + work.file("texts.pdf") + "' '" +
                        work.file("texts_pdf") + "'").status, 0);
  ASSERT_EQ(run_command("rsvg-convert -z 3.125 -o '" + work.file("texts_svg.png") + "' '" +
                        work.file("texts.svg") + "'").status, 0);
  // The PDF is set with the page's own advances; librsvg lays a run out with its
  // own rounded ones from the run's start.
  expect_runs_where_the_png_has_them({{work.file("texts_pdf.png"), "PDF", 3}, {work.file("texts_svg.png"), "SVG", 5}});
}

// The same texts in the page's EMF, drawn by LibreOffice (into a PDF that
// pdftoppm renders): each run lies where the PNG has it, since the metafile names
// the face the page was measured with and gives every character its advance.
TEST_F(SheetExportWindow, EveryTextRunOfTheEmfLiesWhereThePngHasIt) {
  QV_NEED_ORACLE(have_program("soffice") && have_program("pdftoppm"), "LibreOffice and poppler-utils");
  add_reagent_texts();
  std::string message;
  app->export_frame.sheet_export_path = work.file("texts.emf");
  ASSERT_TRUE(export_sheet_file(*app, 5, message)) << message;
  const std::string drawn = quorvane::testing::office_draws_emf(work.file("texts.emf"), 300, work.file("texts_emf.png"));
  ASSERT_EQ(drawn, "");

  expect_runs_where_the_png_has_them({{work.file("texts_emf.png"), "EMF", 3}});
}

// Save / Export As of a sheet that holds more than its structure writes that
// sheet's drawing, cropped to it. With two sheets and the second active, every
// such type draws the second sheet's objects and none of the first's: a red box
// and "FIRSTSHEET" on the first, a blue box and "SECONDSHEET" on the second.
TEST_F(SheetExportWindow, EveryCroppedSaveTypeDrawsTheActiveSheet) {
  QV_NEED_ORACLE(have_program("pdftotext"), "poppler-utils");
  auto add_marks = [&](const char* text, uint32_t colour) {
    quorvane::Sheet& sheet = *app->document.current_sheet();
    quorvane::PlacedText t;
    t.id = app->document.next_object_id++;
    t.x = 60, t.y = 120, t.text = text, t.font_size = 14;
    sheet.objects.emplace_back(t);
    quorvane::PlacedGraphic box;
    box.id = app->document.next_object_id++;
    box.kind = 1;
    box.x = 120, box.y = 100, box.w = 40, box.h = 30, box.stroke = 3, box.color = colour;
    sheet.objects.emplace_back(box);
    ++app->sheet_change_counter;
  };
  add_marks("FIRSTSHEET", 0xFF0000);
  frames(3);
  add_sheet(*app);
  ASSERT_TRUE(load_smiles_into_editor(*app, "CCO"));
  add_marks("SECONDSHEET", 0x0000FF);
  frames(5);
  ASSERT_EQ(app->document.active_sheet, 1);

  auto save_as = [&](const std::string& name) {
    const std::string path = work.file(name);
    const quorvane::FileFormat* type = quorvane::save_type_named_by(path);
    EXPECT_NE(type, nullptr) << name;
    if (!type) return path;
    const quorvane::SaveOutcome outcome = type->save(*app, path, *type, save_context(*app));
    EXPECT_TRUE(outcome.ok || outcome.deferred) << name;
    return path;
  };
  auto file_text = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  auto utf16 = [](const std::string& ascii) {
    std::string out;
    for (const char c : ascii) out += c, out += '\0';
    return out;
  };
  const std::string svg = file_text(save_as("drawing.svg"));
  EXPECT_NE(svg.find("SECONDSHEET"), std::string::npos);
  EXPECT_EQ(svg.find("FIRSTSHEET"), std::string::npos);
  const std::string pdf = run_command("pdftotext '" + save_as("drawing.pdf") + "' -").output;
  EXPECT_NE(pdf.find("SECONDSHEET"), std::string::npos) << pdf;
  EXPECT_EQ(pdf.find("FIRSTSHEET"), std::string::npos) << pdf;
  const std::string emf = file_text(save_as("drawing.emf"));
  EXPECT_NE(emf.find(utf16("SECONDSHEET")), std::string::npos);
  EXPECT_EQ(emf.find(utf16("FIRSTSHEET")), std::string::npos);
  // The picture is drawn by the next frames: blue ink and no red.
  save_as("drawing.png");
  run_image_export();
  const Picture pic = read_png(work.file("drawing.png"));
  ASSERT_GT(pic.w, 0);
  int blue = 0, red = 0;
  for (int y = 0; y < pic.h; ++y)
    for (int x = 0; x < pic.w; ++x) {
      const unsigned char* p = pic.at(x, y);
      blue += p[2] > 200 && p[0] < 80 && p[1] < 80;
      red += p[0] > 200 && p[1] < 80 && p[2] < 80;
    }
  EXPECT_GT(blue, 50);
  EXPECT_EQ(red, 0);
}
