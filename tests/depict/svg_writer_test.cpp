/*
 * Checks the text that write_svg makes from hand-built scenes, mostly by searching it for exact
 * elements, and the helpers for font families, image types, base64 and escaping. Floats are tested
 * by sending them through a polygon and reading its points back, then comparing them with an exact
 * conversion by the standard library. With SvgFaces the writer can swap the family name and place
 * characters one by one; without it a run has a single x. The last two tests also write their SVG
 * to the artifact directory, where an XML check reads it and, for the circle, a renderer turns it
 * into pixels.
 */
#include "depict/svg_writer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>

#include "support/svg_check.h"

namespace quorvane {
namespace {

using testing::artifact_dir;

TEST(SvgWriter, EmptySceneIsRootBackgroundAndEnd) {
  VectorScene s;
  s.width = 40;
  s.height = 40;
  EXPECT_EQ(write_svg(s),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
            "width=\"40\" height=\"40\" viewBox=\"0 0 40 40\"><rect width=\"100%\" height=\"100%\" "
            "fill=\"white\"/></svg>");
  // The page size is cut to a whole number, not rounded: 100.9 gives 100, in the width and in the
  // viewBox alike.
  s.width = 100.9f;
  EXPECT_NE(write_svg(s).find("width=\"100\" height=\"40\" viewBox=\"0 0 100 40\""), std::string::npos);
}

// The numbers write_svg writes for these values: the x of a polygon's points.
std::vector<std::string> written_numbers(const std::vector<float>& values) {
  VectorScene s;
  s.width = s.height = 10;
  std::vector<VecPt> points;
  for (float v : values) points.push_back({v, 0});
  s.add_polygon(points, "#000000");
  const std::string svg = write_svg(s);
  // The scene holds one polygon, so the first match is the right one; 8 is the length of the
  // searched text, which puts the start on the first digit.
  const size_t from = svg.find("points=\"") + 8, to = svg.find('"', from);
  std::vector<std::string> out;
  std::istringstream pairs(svg.substr(from, to - from));
  // Points are separated by blanks and x from y by a comma, so reading by whitespace yields one
  // pair per value, and the part before the comma is the number under test.
  for (std::string pair; pairs >> pair;) out.push_back(pair.substr(0, pair.find(',')));
  return out;
}

TEST(SvgWriter, Numbers) {
  // The product overflows float to infinity, which has no SVG notation; the writer must put 0.0 in
  // its place.
  const float inf = 1e30f * 1e30f;
  EXPECT_EQ(written_numbers({12.34f, 0, -4.5f, 0.35f, inf}),
            (std::vector<std::string>{"12.3", "0.0", "-4.5", "0.3", "0.0"}));  // 0.35 lies just below
}

// The quick path agrees with the library's exact fixed format on every kind of
// float: halves of a tenth (0.25, 0.75: to even), negative zero and tiny
// negatives ("-0.0"), large magnitudes, and a random sweep over the exponents.
TEST(SvgWriter, NumbersMatchTheExactFormat) {
  // The longest finite float has 39 digits before the point; with sign, point and one decimal that
  // is 42 characters, so the buffer of 64 cannot run out.
  auto exact = [](float v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1).ptr);
  };
  std::vector<float> values = {0.25f, 0.75f, -0.25f, 2.25f, 0.05f, -0.0f, -0.04f, 0.04f, 1e15f, 1e20f, -3e38f,
                               123456.789f, 0.95f, 9.95f};
  // The fixed seed repeats the same values on each run with a given standard library, so a failure
  // can be reproduced.
  std::mt19937 random(9);
  std::uniform_int_distribution<uint32_t> bits;
  for (int i = 0; i < 200000; ++i) {
    const uint32_t b = bits(random);
    float v;
    std::memcpy(&v, &b, sizeof v);
    // Random bits also form infinities and NaN. They must stay out, because to_chars spells them
    // as words while the writer puts a number.
    if (std::isfinite(v)) values.push_back(v);
    // The steps are 1/40 from -50000 up to just under 50000, and one in twenty is an exact tie:
    // 10/40 is 0.25, 30/40 is 0.75. The cast to int comes before the subtraction, since unsigned
    // arithmetic would wrap instead of going negative.
    values.push_back(float(int(b % 4000000) - 2000000) / 40.0f);  // many exact halves of a tenth
  }
  const std::vector<std::string> written = written_numbers(values);
  // The loop indexes both lists together, so a lost or extra point has to stop the test here.
  ASSERT_EQ(written.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) ASSERT_EQ(written[i], exact(values[i])) << values[i];
}

TEST(SvgWriter, ElementsByKind) {
  VectorScene s;
  s.width = s.height = 100;
  s.add_circle(20, 20, 3.5f, "#1a1a1a");
  SceneItem t;
  t.kind = kSceneText;
  t.points = {{10, 5}};
  t.fill = "#000000";
  t.font_family = "Arial";
  // The item's y is the top of the text and the SVG wants the baseline, 0.8 of the size lower: 5 +
  // 0.8 * 27 = 26.6. The run's own offset adds to that, so R&D below lands at 5 + 2 + 15.552,
  // written 22.6. A -1 or an empty string in a run leaves the item's setting in force.
  t.runs.push_back({"OH", 27, 0, 0, -1, -1, "", ""});
  t.runs.push_back({"", 27, 0, 0, -1, -1, "", ""});
  t.runs.push_back({"R&D", 19.44f, 1, 2, 1, 1, "#ff0000", "Times"});
  t.runs.push_back({" cat.", 27, 40, 0, -1, -1, "", ""});  // the blank after a subscript stays
  s.items.push_back(t);
  s.add_line(0, 0, 10, 0, "#000", 2);
  s.items.back().dash = 0.2f;
  s.items.back().gap = 5.12f;
  s.items.back().round_cap = true;
  s.add_line(0, 0, 10, 0, "#000", 2);
  s.add_polygon({{0, 0}, {1, 0}, {1, 1}}, "#ff0000");
  s.items.back().fill_translucent = "#00ff00";
  s.items.back().fill_opacity = 0.5f;
  // The same translucent colour as above, but the opacity keeps its default of 1, so the plain
  // fill is the one expected.
  s.add_polygon({{0, 0}, {1, 0}, {1, 1}}, "#ff0000");
  s.items.back().fill_translucent = "#00ff00";
  s.add_open_polyline({{0, 0}, {2, 2}, {4, 0}}, "#000", 1);
  s.items.back().miter_join = true;
  s.add_open_polyline({{0, 0}}, "#000", 1);  // too short: skipped
  // The third and fourth numbers are the opposite corner, not a size: from 5,5 to 2,9 gives width
  // -3 and height 4. A radius of 0 writes no corner attribute.
  s.add_rounded_rect(5, 5, 2, 9, "#00f", 0);
  SceneItem img;
  img.kind = kSceneImage;
  img.points = {{8, 9}, {2, 3}};
  img.image_bytes = {'B', 'M', 1, 2};
  s.items.push_back(img);
  img.image_bytes.clear();  // an image without bytes is skipped
  // The expected image element runs straight on into the closing svg tag, so anything written for
  // this second image would break that match.
  s.items.push_back(img);
  const std::string svg = write_svg(s);
  const char* expected[] = {
      "<circle cx=\"20.0\" cy=\"20.0\" r=\"3.5\" fill=\"#1a1a1a\" stroke=\"none\"/>",
      "<text x=\"10.0\" y=\"26.6\" font-family=\"'Arial', Arial, sans-serif\" font-size=\"27\" "
      "fill=\"#000000\">OH</text>",
      "<text x=\"11.0\" y=\"22.6\" font-family=\"'Times', 'Times New Roman', serif\" font-size=\"19.44\" "
      "fill=\"#ff0000\" font-weight=\"bold\" font-style=\"italic\">R&amp;D</text>",
      "<text x=\"50.0\" y=\"26.6\" font-family=\"'Arial', Arial, sans-serif\" font-size=\"27\" "
      "fill=\"#000000\" xml:space=\"preserve\"> cat.</text>",
      "<line x1=\"0.0\" y1=\"0.0\" x2=\"10.0\" y2=\"0.0\" stroke=\"#000\" stroke-width=\"2.0\" "
      "stroke-linecap=\"round\" stroke-dasharray=\"0.2,5.1\"/>",
      "<line x1=\"0.0\" y1=\"0.0\" x2=\"10.0\" y2=\"0.0\" stroke=\"#000\" stroke-width=\"2.0\"/>",
      "<polygon points=\"0.0,0.0 1.0,0.0 1.0,1.0\" fill=\"#00ff00\" fill-opacity=\"0.5\" stroke=\"none\"/>",
      "<polygon points=\"0.0,0.0 1.0,0.0 1.0,1.0\" fill=\"#ff0000\" stroke=\"none\"/>",
      "<polyline points=\"0.0,0.0 2.0,2.0 4.0,0.0\" fill=\"none\" stroke=\"#000\" stroke-width=\"1.0\" "
      "stroke-linejoin=\"miter\" stroke-miterlimit=\"3\" stroke-linecap=\"butt\"/>",
      "<rect x=\"5.0\" y=\"5.0\" width=\"-3.0\" height=\"4.0\" fill=\"#00f\" stroke=\"none\"/>",
      "<image x=\"2.0\" y=\"3.0\" width=\"6.0\" height=\"6.0\" preserveAspectRatio=\"none\" "
      "xlink:href=\"data:image/bmp;base64,Qk0BAg==\"/></svg>",
  };
  // Each element is searched for on its own, so this loop does not check their order.
  for (const char* e : expected) EXPECT_NE(svg.find(e), std::string::npos) << e << "\n" << svg;
  // The empty run between the two writes no element.
  const size_t oh = svg.find("OH</text>");
  // The next text element after OH has to be the one at x 11.0; an element for the empty run would
  // come first and shift the match.
  EXPECT_EQ(svg.find("<text", oh), svg.find("<text x=\"11.0\""));
  EXPECT_EQ(std::count(svg.begin(), svg.end(), '\n'), 0);
  // The quote right after the first pair matches a polyline of a single point; the three-point one
  // starts alike but goes on with a blank.
  EXPECT_EQ(svg.find("<polyline points=\"0.0,0.0\""), std::string::npos);
}

// Expected positions are the run's start plus the measured width of the text before each
// character. CO starts at 10 + 10 and its bold C is 7 wide, hence 20.0 27.0. The last run starts
// at 50, its first letter has two bytes of 5 each, hence 50.0 60.0 65.0. The run with the accent
// gets its start x and no list.
TEST(SvgWriter, TheFacesOfThePageNameTheFamilyAndPlaceEveryCharacter) {
  VectorScene s;
  s.width = s.height = 100;
  SceneItem t;
  t.kind = kSceneText;
  t.points = {{10, 0}};
  t.fill = "#000";
  t.font_family = "Aptos";
  t.runs = {{"K", 10, 0, 0, -1, -1, "", ""},
            {"2", 6.2f, 5, 2, -1, -1, "", ""},
            {"CO", 10, 10, 0, 1, -1, "", ""},
            {"e\xCC\x81t", 10, 30, 0, -1, -1, "", ""},   // a combining accent takes no place of its own
            {"\xCE\xB1<b", 10, 40, 0, -1, -1, "", ""}};  // two-byte letters and markup take one each
  s.items.push_back(t);
  SvgFaces faces;
  // The bold face has no file of its own here: it keeps the scene's family.
  faces.family_names = [](const std::string& family, bool bold, bool) {
    return family == "Aptos" && !bold ? std::string("Carlito") : std::string();
  };
  // The measurer is asked for the scene's family, not for the name that family_names puts into the
  // SVG. Its width per byte ignores the size, which keeps the expected positions easy to work out.
  faces.measurer = [](const std::string& family, bool bold, bool) -> TextMeasure {
    EXPECT_EQ(family, "Aptos");
    const float per_byte = bold ? 7.0f : 5.0f;
    return [per_byte](const std::string& text, float) { return VecPt{per_byte * float(text.size()), 0}; };
  };
  const std::string svg = write_svg(s, faces);
  for (const char* e : {"<text x=\"10.0\" y=\"8.0\" font-family=\"'Carlito', Arial, sans-serif\"",
                        "<text x=\"15.0\" y=\"", "<text x=\"20.0 27.0\" y=\"8.0\" font-family=\"'Aptos', Arial, sans-serif\"", "<text x=\"40.0\" y=\"8.0\"",
                        "<text x=\"50.0 60.0 65.0\" y=\"8.0\""})
    EXPECT_NE(svg.find(e), std::string::npos) << e << "\n" << svg;
  // Without faces the scene's own family, one x per run.
  EXPECT_NE(write_svg(s).find("<text x=\"20.0\" y=\"8.0\" font-family=\"'Aptos', Arial, sans-serif\""),
            std::string::npos);
}

// Mono wins over Sans in a name, Sans Serif does not count as a serif face, and a name with a
// comma is taken as a finished list and passed through unquoted.
TEST(SvgWriter, FamiliesAndMime) {
  EXPECT_EQ(svg_font_family(""), "'Arial', Arial, sans-serif");
  EXPECT_EQ(svg_font_family("Courier New"), "'Courier New', 'Courier New', monospace");
  EXPECT_EQ(svg_font_family("DejaVu Sans Mono"), "'DejaVu Sans Mono', 'Courier New', monospace");
  EXPECT_EQ(svg_font_family("Sans Serif"), "'Sans Serif', Arial, sans-serif");
  EXPECT_EQ(svg_font_family("Noto Serif"), "'Noto Serif', 'Times New Roman', serif");
  EXPECT_EQ(svg_font_family("Arial, Helvetica"), "Arial, Helvetica");
  std::vector<uint8_t> jpeg(10, 0);
  jpeg[0] = 0xFF, jpeg[1] = 0xD8, jpeg[2] = 0xFF;
  EXPECT_STREQ(image_mime_type(jpeg), "image/jpeg");
  // A signature has to be complete: four of the six GIF characters are not enough.
  EXPECT_STREQ(image_mime_type({'G', 'I', 'F', '8'}), "application/octet-stream");
  EXPECT_STREQ(image_mime_type({'G', 'I', 'F', '8', '9', 'a'}), "image/gif");
  EXPECT_STREQ(image_mime_type({'B', 'M'}), "image/bmp");
  EXPECT_STREQ(image_mime_type({0x89, 'P', 'N', 'G', 13, 10, 26, 10}), "image/png");
  EXPECT_STREQ(image_mime_type({0x89, 'X', 'N', 'G', 13, 10, 26, 10}), "application/octet-stream");
  EXPECT_EQ(base64_encode({'M', 'a', 'n'}), "TWFu");
  EXPECT_EQ(base64_encode({'M', 'a'}), "TWE=");
  EXPECT_EQ(base64_encode({'M'}), "TQ==");
}

TEST(SvgWriter, EscapesDocumentTextAndDropsIllegalBytes) {
  // The content of a text run as written.
  auto written_text = [](const std::string& text) {
    VectorScene s;
    s.width = s.height = 20;
    SceneItem t;
    t.kind = kSceneText;
    t.points = {{1, 1}};
    t.fill = "black";
    t.runs.push_back({text, 5, 0, 0, -1, -1, "", ""});
    s.items.push_back(t);
    const std::string svg = write_svg(s);
    // The first closing bracket after the tag's start ends the tag, as no attribute here holds a
    // raw one. Brackets in the content are escaped, so the first end tag found is the real one.
    const size_t open = svg.find("<text"), from = svg.find('>', open) + 1;
    return svg.substr(from, svg.find("</text>", from) - from);
  };
  EXPECT_EQ(written_text("R&D <b> \"q\" 'a'"), "R&amp;D &lt;b&gt; \"q\" 'a'");
  EXPECT_EQ(xml_escape_attribute("a\"b'c<"), "a&quot;b&apos;c&lt;");
  // The literal has nine bytes, so a length of 10 takes in its terminating zero as well, which
  // must be dropped like the other control bytes; the tab and the two-byte letter stay.
  EXPECT_EQ(written_text(std::string("a\x01" "b\x1b\tc\xff\xc3\xa9", 10)), "ab\tc\xc3\xa9");
  EXPECT_EQ(written_text("\xed\xa0\x80x"), "x");  // an encoded surrogate is not a character

  // Text that tries to close an attribute or open an element stays text.
  VectorScene s;
  s.width = s.height = 20;
  s.background = "white\" onload=\"alert(1)";
  s.add_circle(5, 5, 2, "red\"/><script>x</script><circle fill=\"blue");
  SceneItem t;
  t.kind = kSceneText;
  t.points = {{1, 1}};
  t.fill = "black";
  t.font_family = "Evil', x'\"><g";
  t.runs.push_back({"</text><script>\x02", 5, 0, 0, -1, -1, "", ""});
  s.items.push_back(t);
  const std::string svg = write_svg(s);
  EXPECT_EQ(svg.find("<script"), std::string::npos);
  // The word onload may still appear inside the fill value; what must not appear is the raw quote
  // after it, which would make it an attribute.
  EXPECT_EQ(svg.find("onload=\""), std::string::npos);
  const std::string path = artifact_dir("svg") + "/injection.svg";
  ASSERT_TRUE(testing::write_text_file(path, svg));
  EXPECT_EQ(testing::xml_problems({path}), "");
}

TEST(SvgWriter, RendersWithStandardRenderer) {
  VectorScene s;
  s.width = s.height = 40;
  s.add_circle(20, 20, 10, "#ff0000");
  const std::string dir = artifact_dir("svg");
  const std::string svg_path = dir + "/circle.svg", png_path = dir + "/circle.png";
  ASSERT_TRUE(testing::write_text_file(svg_path, write_svg(s)));
  EXPECT_EQ(testing::xml_problems({svg_path}), "");
  ASSERT_TRUE(testing::render_svg_to_png(svg_path, png_path));
  testing::RgbaImage img;
  ASSERT_TRUE(testing::load_png(png_path, img));
  // The size is asserted before pixels are read, since the probes below go up to coordinate 37.
  ASSERT_EQ(img.width, 40);
  ASSERT_EQ(img.height, 40);
  auto expect_rgb = [&](int x, int y, int r, int g, int b) {
    const uint8_t* p = img.at(x, y);
    EXPECT_NEAR(p[0], r, 2) << x << "," << y;
    EXPECT_NEAR(p[1], g, 2) << x << "," << y;
    EXPECT_NEAR(p[2], b, 2) << x << "," << y;
    EXPECT_EQ(p[3], 255) << x << "," << y;
  };
  // The probes keep at least two pixels away from the circle's edge at radius 10, so smoothing
  // there cannot affect them: 14,24 is about 7 from the centre and 20,33 is 13.
  expect_rgb(20, 20, 255, 0, 0);  // inside the circle
  expect_rgb(14, 24, 255, 0, 0);
  expect_rgb(2, 2, 255, 255, 255);  // background
  expect_rgb(37, 20, 255, 255, 255);
  expect_rgb(20, 33, 255, 255, 255);
}

}  // namespace
}  // namespace quorvane
