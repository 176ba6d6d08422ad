/*
 * Writes scenes as PDF bytes and checks them twice: by searching the text of the file for exact
 * objects and drawing operators, and by letting qpdf and the poppler tools read the file. The text
 * searches work because page content is written uncompressed. Scene units are 96 to the inch with
 * y downward; a matrix at the top of the page content turns them into points with y upward. Text
 * takes an embedded TrueType face when the font_file option yields a usable file, and otherwise
 * one of the standard PDF fonts or Symbol.
 */
#include "export/pdf_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "depict/chem_label.h"
#include "export/label_font.h"
#include "export/raster_files.h"
#include "support/ink_boxes.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"
#include "support/svg_check.h"

namespace quorvane {
namespace {

std::string text_of(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

// The content stream of the first page: between "stream\n" and "endstream".
std::string first_content(const std::string& pdf) {
  // 7 is the length of "stream\n". The first match is the page content only because it is written
  // ahead of picture and font streams.
  const size_t a = pdf.find("stream\n") + 7;
  return pdf.substr(a, pdf.find("endstream", a) - a);
}

VectorScene page(float w = 200, float h = 100) {
  VectorScene s;
  s.width = w, s.height = h;
  return s;
}

// Writes the bytes into the scratch folder and returns the file's path for use in shell commands.
std::string save(const test::ScratchFolder& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  return dir.write(name, std::string(bytes.begin(), bytes.end()));
}

TEST(PdfText, NumbersStringsAndAlphaLevels) {
  // Three decimals at most, without trailing zeros. A tiny negative becomes "0" and not "-0", and
  // infinity becomes "0" because PDF has no notation for it.
  const std::pair<double, const char*> numbers[] = {
      {0.5, "0.5"}, {2, "2"}, {595.2756, "595.276"}, {-0.0004, "0"}, {1.0 / 0.0, "0"}, {-12.25, "-12.25"},
      // Beyond 32-bit integers readers refuse the number (qpdf: "overflow").
      {1e30, "2147483647"}, {-3e12, "-2147483647"}};
  for (const auto& [v, want] : numbers) EXPECT_EQ(pdf_number(v), want) << v;
  // Parentheses and the backslash would otherwise end or alter the string; the tab is written as
  // an octal escape, while bytes above 127 go in raw.
  EXPECT_EQ(pdf_string_literal("f(x)\t\\"), "(f\\(x\\)\\011\\\\)");
  EXPECT_EQ(pdf_string_literal("\xE9"), "(\xE9)");
  EXPECT_EQ(pdf_alpha_level(0.5f), 128);
  // 0.9985 * 255 is 254.6, yet the level must stay at 254: 255 is kept for full opacity. Values
  // below zero are clamped.
  EXPECT_EQ(pdf_alpha_level(0.9985f), 254);
  EXPECT_EQ(pdf_alpha_level(-1), 0);
}

// Family names are matched by kind, and a name of no known kind, such as "Inter", ends at
// Helvetica.
TEST(PdfText, BaseFontsFollowTheFamily) {
  struct Case {
    const char* family;
    bool bold, italic;
    const char* want;
  } cases[] = {
      {"Times New Roman", true, true, "Times-BoldItalic"}, {"Arial", false, true, "Helvetica-Oblique"},
      {"Courier New", true, false, "Courier-Bold"},        {"Aptos Mono", false, false, "Courier"},
      {"sans-serif", false, false, "Helvetica"},           {"serif", false, false, "Times-Roman"},
      {"Liberation Serif", true, false, "Times-Bold"},     {"Inter", true, true, "Helvetica-BoldOblique"},
  };
  // "sans-serif" contains "serif" but must give Helvetica, so the order in which names are tested
  // matters.
  for (const Case& c : cases) EXPECT_EQ(pdf_base_font(c.family, c.bold, c.italic), c.want) << c.family;
  EXPECT_EQ(pdf_regular_base_font("Times"), "Times-Roman");
}

TEST(PdfText, SegmentsSplitSymbolFromWinAnsi) {
  // In the Symbol font, alpha has the code of the letter "a". A change of font starts a new
  // segment, which is why one string gives two.
  auto segs = split_pdf_text("\xCE\xB1-D");  // alpha, hyphen, D
  ASSERT_EQ(segs.size(), 2u);
  EXPECT_TRUE(segs[0].symbol);
  EXPECT_EQ(segs[0].bytes, "a");
  EXPECT_FALSE(segs[1].symbol);
  EXPECT_EQ(segs[1].bytes, "-D");
  const std::pair<const char*, const char*> plain[] = {
      {"\xC3\xA9", "\xE9"},            // e acute
      {"\xE2\x82\xAC", "?"},           // euro sign has no WinAnsi byte here
      {"e\xCC\x81", "e"},              // combining acute dropped
      {"\xE2\x80\x94", "\x97"},        // em dash
      {"\xE2\x88\x92", "-"},           // minus sign
      {"\xC3", "?"},                   // truncated sequence
      {"\xE2\x28\xA1", "?"},           // bad continuation: one "?" for the whole sequence
  };
  for (const auto& [in, want] : plain) {
    segs = split_pdf_text(in);
    ASSERT_EQ(segs.size(), 1u) << in;
    EXPECT_EQ(segs[0].bytes, want) << in;
  }
  segs = split_pdf_text("\xE2\x86\x92\xE2\x89\xA4");  // right arrow, less-or-equal
  // Neighbouring characters from the same font share a segment.
  ASSERT_EQ(segs.size(), 1u);
  EXPECT_EQ(segs[0].bytes, "\xAE\xA3");
}

TEST(PdfWriter, EmptyScenesGiveNoBytes) {
  EXPECT_TRUE(write_scene_pdf(page(0, 10), {}).empty());
  const VectorScene empty = page(0, 0);
  // An empty page and a null page are both skipped, and with no page left there is no file.
  EXPECT_TRUE(write_pdf_pages({&empty, nullptr}, {}).empty());
}

TEST(PdfWriter, BareScenesGiveACompleteFileWithOneFont) {
  const std::string pdf = text_of(write_scene_pdf(page(), {}));
  // rfind with position 0 tests the start of the string only. The bytes above 127 in the second
  // line mark the file as binary for transfer tools.
  EXPECT_EQ(pdf.rfind("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", 0), 0u);
  EXPECT_NE(pdf.find("3 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"),
            std::string::npos);
  EXPECT_NE(pdf.find("/Kids [4 0 R ] /Count 1"), std::string::npos);
  // 0.75 is 72 points over 96 units. The negative factor flips y, and 75 = 100 * 0.75 moves the
  // origin to the top of the page.
  EXPECT_EQ(first_content(pdf), "0.75 0 0 -0.75 0 75 cm\n1 1 1 rg\n0 0 200 100 re f\n");
  EXPECT_NE(pdf.find("<< /Producer (Quorvane) >>"), std::string::npos);
  EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
  // Every cross-reference entry points at its object.
  const size_t xref = pdf.find("xref\n");
  for (int n = 1; n <= 6; ++n) {
    // The heading takes 5 + 4 = 9 bytes and an entry exactly 20. Entry 0 is the head of the free
    // list, so object n is found at 9 + 20 * n.
    const size_t entry = xref + 9 + 20 * size_t(n);  // after "xref\n0 7\n"
    const size_t off = std::stoul(pdf.substr(entry, 10));
    // The length is the digits of n plus the six characters of " 0 obj", so a match proves that
    // the offset hits the object's first byte.
    EXPECT_EQ(pdf.compare(off, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"), 0) << n;
  }
}

TEST(PdfWriter, StrokeStateIsCachedAndDashesSwitch) {
  VectorScene s = page();
  s.add_line(0, 0, 10, 0, "#ff0000", 2);
  s.add_line(0, 5, 10, 5, "#ff0000", 2);
  s.add_line(0, 9, 10, 9, "#ff0000", 3);
  s.items.back().dash = 2, s.items.back().gap = 1;
  s.add_line(0, 12, 10, 12, "#ff0000", 3);
  PdfOptions o;
  o.background = false;
  const std::string c = first_content(text_of(write_scene_pdf(s, o)));
  // The second line repeats colour, width and cap, so just its path is written. The third has a
  // dash of 2 under a width of 3 and becomes dots: zero-length dashes with round caps, 2 + 1
  // apart. The fourth must reset dash and cap or it would be dotted too, but keeps the width.
  EXPECT_EQ(c,
            "0.75 0 0 -0.75 0 75 cm\n"
            "1 0 0 RG\n2 w\n0 J\n0 0 m 10 0 l S\n"
            "0 5 m 10 5 l S\n"
            "3 w\n1 J\n[0 3] 0 d\n0 9 m 10 9 l S\n"
            "[] 0 d\n0 J\n0 12 m 10 12 l S\n");
}

TEST(PdfWriter, FillsOutlinesAlphaAndText) {
  VectorScene s = page();
  s.add_polygon({{0, 0}, {10, 0}, {10, 10}}, "#ff7f7f");
  s.items.back().fill_translucent = "#ff0000";
  s.items.back().fill_opacity = 0.5f;
  s.add_polygon({{0, 0}, {10, 0}}, "none");
  s.items.back().stroke = "#000000";
  s.items.back().stroke_width = 1;
  SceneItem t;
  t.kind = kSceneText;
  t.points = {{5, 6}};
  t.fill = "none";  // not drawn, but its font is listed
  t.runs.push_back({"x", 10, 0, 0, -1, -1, "", "Times"});
  s.items.push_back(t);
  t.fill = "#000000";
  t.runs = {{"f(x)", 10, 1, 2, 1, -1, "", ""}};
  s.items.push_back(t);
  PdfOptions o;
  o.background = false;
  const std::string pdf = text_of(write_scene_pdf(s, o));
  // Level 128 is written as 128 / 255 = 0.502. The opaque state is listed as well, because the
  // page has to switch back to it.
  EXPECT_NE(pdf.find("/ExtGState << /GA128 << /ca 0.502 >> /GA255 << /ca 1 >> >>"), std::string::npos);
  EXPECT_NE(pdf.find("/BaseFont /Times-Roman"), std::string::npos);
  // The trailing space keeps this from matching Helvetica-BoldOblique.
  EXPECT_NE(pdf.find("/BaseFont /Helvetica-Bold "), std::string::npos);
  const std::string c = first_content(pdf);
  // The translucent colour is drawn at its opacity instead of the pre-blended #ff7f7f, and opacity
  // is restored right after the fill.
  EXPECT_NE(c.find("/GA128 gs\n1 0 0 rg\n0 0 m\n10 0 l\n10 10 l\nf\n/GA255 gs\n"), std::string::npos);
  EXPECT_NE(c.find("0 0 0 RG\n1 w\n0 J\n0 0 m\n10 0 l\ns\n"), std::string::npos);
  // The visible run holds "(x)" too, but with its parentheses escaped, so this search can match
  // just the run that must not be drawn.
  EXPECT_EQ(c.find("(x) Tj"), std::string::npos);
  // x is 5 + 1, and the baseline y is 6 + 2 + 0.8 * 10 = 16. The -1 in the matrix undoes the
  // page's flip, which would leave glyphs upside down. The font is F2 because the invisible run's
  // Times was listed first.
  EXPECT_NE(c.find("BT\n1 0 0 -1 6 16 Tm\n/F2 10 Tf\n(f\\(x\\)) Tj\nET\n"), std::string::npos);
}

TEST(PdfWriter, ImagesRawJpegAndFallbacks) {
  RasterImage img;
  img.width = 2, img.height = 2, img.pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
  const std::vector<uint8_t> jpeg = encode_jpeg_bytes(img, 90);
  ASSERT_FALSE(jpeg.empty());
  auto image_item = [&](std::vector<uint8_t> bytes, std::vector<uint8_t> rgb) {
    SceneItem it;
    it.kind = kSceneImage;
    it.points = {{10, 10}, {30, 20}};
    it.image_bytes = std::move(bytes);
    it.image_pixels = std::move(rgb);
    it.image_width = 2, it.image_height = 2;
    return it;
  };
  VectorScene s = page();
  s.items.push_back(image_item({0x89, 'P', 'N', 'G'}, img.pixels));  // raw RGB
  s.items.push_back(image_item(jpeg, {}));                              // passes through
  std::vector<uint8_t> grey = jpeg;                                     // frame header says one component
  // Finds the frame header marker and overwrites its component count, which follows two bytes each
  // of marker, length, height and width and one of precision: offset 9. The loop starts past the
  // two-byte start marker.
  for (size_t i = 2; i + 9 < grey.size(); ++i)
    if (grey[i] == 0xFF && grey[i + 1] == 0xC0) grey[i + 9] = 1;
  s.items.push_back(image_item(grey, img.pixels));  // decoded pixels instead
  s.items.push_back(image_item(grey, {}));          // nothing usable: left out
  // A 2 x 2 picture needs 12 bytes of RGB, and this one has 3.
  s.items.push_back(image_item({}, {1, 2, 3}));     // too short: left out
  const std::string pdf = text_of(write_scene_pdf(s, {}));
  // Objects 1 to 5 are taken by the file's bare structure, so pictures start at 6. Pictures left
  // out use up neither a name nor an object.
  EXPECT_NE(pdf.find("/XObject << /Im1 6 0 R /Im2 7 0 R /Im3 8 0 R >>"), std::string::npos);
  EXPECT_EQ(pdf.find("/Im4"), std::string::npos);
  const std::string deflated =
      "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors 3 "
      "/BitsPerComponent 8 /Columns 2 >> /Length ";
  EXPECT_NE(pdf.substr(pdf.find("6 0 obj\n"), 300).find(deflated), std::string::npos);
  // The JPEG goes in byte for byte, which its unchanged length shows.
  EXPECT_NE(pdf.find("/Filter /DCTDecode /Length " + std::to_string(jpeg.size()) + " >>"), std::string::npos);
  const std::string third = pdf.substr(pdf.find("8 0 obj\n"), 300);
  EXPECT_EQ(third.find("DCTDecode"), std::string::npos) << third;
  EXPECT_NE(third.find(deflated), std::string::npos) << third;
  // PDF draws a picture into a unit square with y upward. Width 20 and height -10 from the lower
  // left corner (10, 20) fill the rectangle from (10, 10) to (30, 20) the right way up.
  EXPECT_NE(first_content(pdf).find("q\n20 0 0 -10 10 20 cm\n/Im1 Do\nQ\n"), std::string::npos);
}

// Pictures are deflated as PNG rows are (8 of 8192 x 8192 pixels made a 609 MB
// file when they were stored as they are): a plain one takes almost nothing, and
// the viewer's reading of each gives back its pixels exactly.
TEST(PdfWriter, PicturesAreDeflatedAndReadBackExactly) {
  using namespace test;
  QV_NEED_ORACLE(have_program("qpdf") && have_program("pdfimages"), "qpdf and poppler-utils");
  auto image_item = [](int w, int h, auto colour) {
    SceneItem it;
    it.kind = kSceneImage;
    it.points = {{10, 10}, {10.0f + float(w) / 4, 10.0f + float(h) / 4}};
    it.image_width = w, it.image_height = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) it.image_pixels.push_back(colour(x, y, c));
    return it;
  };
  VectorScene s = page(400, 300);
  s.items.push_back(
      image_item(61, 47, [](int x, int y, int c) { return uint8_t(c == 0 ? x * 4 : c == 1 ? y * 5 : (x ^ y) * 3); }));
  s.items.push_back(image_item(1024, 1024, [](int, int, int c) { return uint8_t(c == 2 ? 200 : 40); }));
  const std::vector<uint8_t> bytes = write_scene_pdf(s, {});
  // The plain 1024 x 1024 picture is 3,145,728 bytes by itself, so this fails if its pixels are
  // stored uncompressed.
  EXPECT_LT(bytes.size(), 40000u) << "3 MB of pixels in all";
  const ScratchFolder dir;
  const std::string path = save(dir, "pictures.pdf", bytes);
  CommandResult r = run_command("qpdf --check '" + path + "' 2>&1");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("No syntax or stream encoding errors"), std::string::npos) << r.output;
  r = run_command("pdfimages -list '" + path + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("image      61    47  rgb     3   8  image  no"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("image    1024  1024  rgb     3   8  image  no"), std::string::npos) << r.output;
  ASSERT_EQ(run_command("pdfimages -png '" + path + "' '" + dir.file("im") + "'").status, 0);
  for (size_t k = 0; k < 2; ++k) {
    testing::RgbaImage read;
    ASSERT_TRUE(testing::load_png(dir.file("im-00" + std::to_string(k) + ".png"), read)) << k;
    const SceneItem& it = s.items[k];
    ASSERT_EQ(read.width, it.image_width);
    ASSERT_EQ(read.height, it.image_height);
    size_t differ = 0;
    for (size_t p = 0; p < size_t(read.width) * size_t(read.height); ++p)
      for (size_t c = 0; c < 3; ++c) differ += read.pixels[p * 4 + c] != it.image_pixels[p * 3 + c];
    EXPECT_EQ(differ, 0u) << k;
  }
}

TEST(PdfWriter, OraclesReadPageSizeFontsAndTranslucency) {
  using namespace test;
  QV_NEED_ORACLE(have_program("qpdf") && have_program("pdfinfo") && have_program("pdffonts") &&
                     have_program("pdftoppm"),
                 "qpdf and poppler-utils");
  VectorScene s = page(1122.52f, 793.7f);  // A4 landscape
  s.add_polygon({{0, 0}, {600, 0}, {600, 400}, {0, 400}}, "#ff7f7f");
  s.items.back().fill_translucent = "#ff0000";
  s.items.back().fill_opacity = 0.5f;
  SceneItem t;
  t.kind = kSceneText;
  t.points = {{700, 500}};
  t.fill = "#000000";
  t.runs = {{"Ring \xCE\xB1 f(x)", 20, 0, 0, -1, -1, "", "Times"}, {"bold", 20, 200, 0, 1, -1, "", "Arial"}};
  s.items.push_back(t);
  const ScratchFolder dir;
  const std::string path = save(dir, "a4.pdf", write_scene_pdf(s, {}));
  CommandResult r = run_command("qpdf --check '" + path + "' 2>&1");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("No syntax or stream encoding errors"), std::string::npos) << r.output;
  r = run_command("pdfinfo '" + path + "'");
  // 1122.52 * 0.75 = 841.89 and 793.7 * 0.75 = 595.275.
  EXPECT_NE(r.output.find("841.89 x 595.275 pts"), std::string::npos) << r.output;
  r = run_command("pdffonts '" + path + "'");
  for (const char* font : {"Times-Roman", "Helvetica-Bold", "Symbol"})
    EXPECT_NE(r.output.find(font), std::string::npos) << r.output;
  // pdffonts prints "yes" for an embedded or subset font, and without the font_file option the
  // standard fonts are just named.
  EXPECT_EQ(r.output.find(" yes "), std::string::npos) << "fonts must not be embedded:\n" << r.output;
  // At 24 dpi a pixel is 4 scene units, so pixel (10, 10) lies near (40, 40) inside the polygon.
  // The crop leaves one pixel, whose RGB values are the last three bytes of the PPM file.
  r = run_command("pdftoppm -r 24 -x 10 -y 10 -W 1 -H 1 '" + path + "' " + dir.file("px") + " && od -An -tu1 -j " +
                  "$(($(wc -c < " + dir.file("px-1.ppm") + ") - 3)) " + dir.file("px-1.ppm"));
  int red = 0, green = 0, blue = 0;
  ASSERT_EQ(std::sscanf(r.output.c_str(), "%d %d %d", &red, &green, &blue), 3) << r.output;
  EXPECT_EQ(red, 255);
  // Half red over white leaves about half of green and blue; the tolerance absorbs the renderer's
  // rounding.
  EXPECT_NEAR(green, 128, 2);
  EXPECT_NEAR(blue, 128, 2);
}

TEST(PdfWriter, MultiPageFilesShareFonts) {
  using namespace test;
  QV_NEED_ORACLE(have_program("qpdf") && have_program("pdfinfo"), "qpdf and poppler-utils");
  VectorScene a = page(), b = page(300, 300);
  SceneItem t;
  t.kind = kSceneText;
  t.points = {{5, 5}};
  t.fill = "#000000";
  t.runs = {{"x", 10, 0, 0, -1, -1, "", ""}};
  b.items.push_back(t);
  const std::vector<uint8_t> bytes = write_pdf_pages({&a, nullptr, &b}, {});
  const std::string pdf = text_of(bytes);
  // The null page is skipped. Pages take objects 4 and 6, with a content stream after each, and
  // the shared font keeps object 3.
  EXPECT_NE(pdf.find("/Kids [4 0 R 6 0 R ] /Count 2"), std::string::npos);
  const ScratchFolder dir;
  const std::string path = save(dir, "two.pdf", bytes);
  EXPECT_EQ(run_command("qpdf --check '" + path + "' >/dev/null 2>&1").status, 0);
  const std::string info = run_command("pdfinfo '" + path + "' 2>&1").output;
  int pages = 0;
  const size_t at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos) << info;
  std::sscanf(info.c_str() + at + 6, "%d", &pages);
  EXPECT_EQ(pages, 2) << info;
}

const char* const kLiberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// Runs placed as the sheet scene places them: each after the advance its face
// measures, the subscript lowered and smaller.
TEST(PdfWriter, TextIsSetInTheTrueTypeFaceItWasMeasuredWith) {
  using namespace test;
  QV_NEED_ORACLE(std::filesystem::exists(kLiberation) && have_program("pdftoppm") && have_program("pdffonts") &&
                     have_program("pdftotext") && have_program("qpdf"),
                 "fonts-liberation2, poppler-utils and qpdf");
  const std::shared_ptr<const LabelFont> font = load_label_font(kLiberation);
  ASSERT_TRUE(font);
  ASSERT_NE(ttf_kern_units(*font, 'A', 'V'), 0);  // the pair is kerned, so the file must kern it too
  VectorScene s = page(300, 90);
  SceneItem t;
  t.kind = kSceneText;
  t.points = {{20, 15}};
  t.fill = "#000000";
  t.font_family = "Arial";
  float pen = 0;
  auto add_run = [&](const std::string& text, int script) {
    // Script -1 is the subscript: its size and baseline shift derive from the label's 40, and the
    // next run starts after the advance of the smaller text.
    const float size = script_font_size(40, script);
    t.runs.push_back({text, size, pen, script_baseline_offset(40, script), -1, -1, "", ""});
    pen += ttf_measure_text(*font, text, size).x;
  };
  add_run("AVA H", 0);
  add_run("3", -1);
  add_run("O", 0);
  s.items.push_back(t);
  PdfOptions o;
  // The file is returned for whatever family is asked, so "Arial" is set in Liberation Sans, the
  // face the runs were measured in.
  o.font_file = [](const std::string&, bool, bool) { return std::string(kLiberation); };
  const ScratchFolder dir;
  const std::string path = save(dir, "embedded.pdf", write_scene_pdf(s, o));

  EXPECT_EQ(run_command("qpdf --check '" + path + "' >/dev/null 2>&1").status, 0);
  const std::string fonts = run_command("pdffonts '" + path + "'").output;
  EXPECT_NE(fonts.find("+LiberationSans"), std::string::npos) << fonts;
  // The three columns say embedded, subset and with a Unicode map; without the map, text could not
  // be copied or searched.
  EXPECT_NE(fonts.find("CID TrueType      Identity-H       yes yes yes"), std::string::npos) << fonts;
  // No space may appear around the "3", which would point to a gap between runs.
  EXPECT_EQ(run_command("pdftotext '" + path + "' -").output.substr(0, 8), "AVA H3O\n");

  // Every glyph's ink where the measurer's advances and the font's glyph boxes
  // put it, at 2 pixels to a scene unit.
  ASSERT_EQ(run_command("pdftoppm -r 192 -png -singlefile '" + path + "' '" + dir.file("page") + "'").status, 0);
  testing::RgbaImage image;
  ASSERT_TRUE(testing::load_png(dir.file("page.png"), image));
  std::vector<testing::PixelBox> expected;
  for (const SceneTextRun& run : t.runs) {
    std::vector<labelink::GlyphInk> ink;
    ChemRun chem;
    chem.text = run.text;
    ttf_glyph_ink(*font, chem, run.size, ink);
    // Ink boxes are relative to the run's left edge and text top, so the item's point and the
    // run's offsets are added before doubling to pixels.
    float x = t.points[0].x + run.dx;
    for (const labelink::GlyphInk& g : ink) {
      if (g.visible)
        expected.push_back({int(std::lround(2 * (x + g.x0))), int(std::lround(2 * (t.points[0].y + run.dy + g.y0))),
                            int(std::lround(2 * (x + g.x1))), int(std::lround(2 * (t.points[0].y + run.dy + g.y1)))});
      // The space adds no box but still moves x; skipping it would shift the "H".
      x += g.advance;
    }
  }
  const std::vector<testing::PixelBox> drawn = testing::ink_groups(image, {0, 0, image.width - 1, image.height - 1});
  // Six glyphs have ink: A, V, A, H, 3 and O. Asserted first, because the loop pairs both lists by
  // index.
  ASSERT_EQ(drawn.size(), expected.size());
  for (size_t i = 0; i < drawn.size(); ++i) {
    const testing::PixelBox &d = drawn[i], &e = expected[i];
    // Within a scene unit: the reader's edge pixels fall below the ink threshold
    // (a missing kerning of A and V would move the V by three units).
    EXPECT_TRUE(std::abs(d.x0 - e.x0) <= 2 && std::abs(d.x1 - e.x1) <= 2 && std::abs(d.y0 - e.y0) <= 2 &&
                std::abs(d.y1 - e.y1) <= 2)
        << "glyph " << i << ": drawn " << testing::to_string(d) << ", measured " << testing::to_string(e);
  }
}

TEST(PdfWriter, WhatTheEmbeddedFaceLacksFallsBackOnSymbolOrTheStandardFace) {
  QV_NEED_ORACLE(std::filesystem::exists(kLiberation), "fonts-liberation2");
  VectorScene s = page();
  SceneItem t;
  t.kind = kSceneText;
  t.points = {{5, 5}};
  t.fill = "#000000";
  // Greek alpha is in the face; the equilibrium harpoons are not, but in Symbol.
  t.runs = {{"\xCE\xB1\xE2\x87\x8C", 10, 0, 0, -1, -1, "", "Arial"}};
  s.items.push_back(t);
  PdfOptions o;
  o.font_file = [](const std::string&, bool, bool) { return std::string(kLiberation); };
  const std::string pdf = text_of(write_scene_pdf(s, o));
  EXPECT_NE(pdf.find("/Subtype /Type0 /BaseFont /"), std::string::npos);
  EXPECT_NE(pdf.find("/BaseFont /Symbol"), std::string::npos);
  const std::string c = first_content(pdf);
  // The embedded face is addressed by glyph numbers in hex, hence the "<", while Symbol takes a
  // literal string of one-byte codes.
  EXPECT_NE(c.find("/F1 10 Tf\n<"), std::string::npos) << c;
  EXPECT_NE(c.find("/F2 10 Tf\n(\xDB) Tj\n"), std::string::npos) << c;
  // A file that is no usable font leaves the run in the standard face, by name.
  o.font_file = [](const std::string&, bool, bool) { return std::string("/no/such/font.ttf"); };
  // An unreadable file must not lose the text or spoil the document: the family name "Arial" then
  // selects Helvetica, as if no file had been offered.
  const std::string plain = text_of(write_scene_pdf(s, o));
  EXPECT_EQ(plain.find("/Type0"), std::string::npos);
  EXPECT_NE(plain.find("/BaseFont /Helvetica /Encoding /WinAnsiEncoding"), std::string::npos);
}

}  // namespace
}  // namespace quorvane
