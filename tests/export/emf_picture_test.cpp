/*
 * Writes scenes as EMF bytes, cuts the bytes back into records and checks fields by their position
 * in the record. Word i of a parsed record is the field at byte 8 + 4 * i of the file's record,
 * because type and size are stripped; offsets stored inside records count from the record's start
 * and need 8 subtracted. Most expected numbers are scene units times 16, the supersampling factor.
 * Further tests cover dash planning, the clipboard bitmap, placement on a printed page and a
 * rendering by LibreOffice.
 */
#include "export/emf_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "export/emf_records.h"
#include "export/label_font.h"
#include "export/scene_gdi_paint.h"
#include "depict/structure_scene.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"
#include "support/structure_fixtures.h"

namespace quorvane {
namespace {

struct Record {
  uint32_t type;
  std::vector<int32_t> words;  // after type and size
};

// Walks the chain of records by their size fields. memcpy reads the fields in host byte order, so
// a little-endian machine is assumed.
std::vector<Record> records_of(const std::vector<uint8_t>& b) {
  std::vector<Record> out;
  size_t at = 0;
  while (at + 8 <= b.size()) {
    uint32_t type, size;
    std::memcpy(&type, b.data() + at, 4);
    std::memcpy(&size, b.data() + at + 4, 4);
    // A size under 8 would make the subtraction below wrap or keep the loop from advancing, and
    // one past the end would read outside the buffer. Breaking leaves `at` short of the end, which
    // the check after the loop reports.
    if (size < 8 || at + size > b.size() || size % 4) break;
    Record r{type, std::vector<int32_t>((size - 8) / 4)};
    std::memcpy(r.words.data(), b.data() + at + 8, size - 8);
    out.push_back(std::move(r));
    at += size;
  }
  EXPECT_EQ(at, b.size()) << "records must tile the file";
  return out;
}

int count(const std::vector<Record>& rs, uint32_t type) {
  int n = 0;
  for (const Record& r : rs) n += r.type == type;
  return n;
}

// The pointer refers into rs and lives only as long as that list; it is null when no record has
// the type.
const Record* first(const std::vector<Record>& rs, uint32_t type) {
  for (const Record& r : rs)
    if (r.type == type) return &r;
  return nullptr;
}

VectorScene page(float w = 96, float h = 48) {
  VectorScene s;
  s.width = w, s.height = h;
  return s;
}

EmfOptions gdi_only(int supersample = 16) {
  EmfOptions o;
  o.use_gdiplus = false;
  o.supersample = supersample;
  return o;
}

TEST(EmfPicture, FrameMappingAndHeader) {
  for (bool plus : {false, true}) {
    EmfOptions o = gdi_only();
    o.use_gdiplus = plus;
    const std::vector<uint8_t> b = scene_emf_bytes(page(), o);
    const std::vector<Record> rs = records_of(b);
    ASSERT_FALSE(rs.empty());
    ASSERT_EQ(rs[0].type, EMR_HEADER);
    // Words 4 to 7 are the frame in hundredths of a millimetre: 96 units at 96 to the inch are
    // 25.40 mm, and 48 are 12.70 mm.
    EXPECT_EQ(std::vector<int32_t>(rs[0].words.begin() + 4, rs[0].words.begin() + 8),
              (std::vector<int32_t>{0, 0, 2540, 1270}));
    EXPECT_EQ(uint32_t(rs[0].words[8]), 0x464D4520u);
    // The header repeats the file's byte and record totals, which are known only once the last
    // record is written.
    EXPECT_EQ(size_t(rs[0].words[10]), b.size());
    EXPECT_EQ(size_t(rs[0].words[11]), rs.size());
    EXPECT_EQ(rs.back().type, EMR_EOF);
    EXPECT_EQ(first(rs, EMR_SETMAPMODE)->words[0], 8);
    // A window of 1536 x 768 over a viewport of 96 x 48 gives 16 logical units per scene unit, the
    // supersample value.
    EXPECT_EQ(first(rs, EMR_SETWINDOWEXTEX)->words, (std::vector<int32_t>{1536, 768}));
    EXPECT_EQ(first(rs, EMR_SETVIEWPORTEXTEX)->words, (std::vector<int32_t>{96, 48}));
    EXPECT_DOUBLE_EQ(emf_frame_aspect(b.data(), b.size()), 2.0);
  }
  // Factors 0 and 1 both mean no supersampling. The temporary record list lives until the end of
  // the full expression, so the pointer from first() may be used inside it but not kept.
  for (int k : {0, 1})
    EXPECT_EQ(first(records_of(scene_emf_bytes(page(), gdi_only(k))), EMR_SETWINDOWEXTEX)->words,
              (std::vector<int32_t>{96, 48}));
  EXPECT_FALSE(scene_to_emf(page(0, 48), {}));
  EXPECT_TRUE(scene_emf_bytes(page(0, 48), {}).empty());
}

TEST(EmfPicture, AspectNeedsTheSignature) {
  std::vector<uint8_t> b = scene_emf_bytes(page(), {});
  // Byte 40 is 8 + 4 * 8, the first byte of the signature checked as words[8] above.
  b[40] = 'X';
  EXPECT_EQ(emf_frame_aspect(b.data(), b.size()), 0);
  // The buffer is long enough here, but the stated length is too short for a header; that and a
  // null pointer give 0 as well.
  EXPECT_EQ(emf_frame_aspect(b.data(), 80), 0);
  EXPECT_EQ(emf_frame_aspect(nullptr, 200), 0);
}

TEST(EmfPicture, ItemsBecomeTheirRecords) {
  VectorScene s = page();
  s.add_polygon({{0, 0}, {10, 0}}, "#ff0000");  // two points with a fill: nothing
  s.add_polyline({{0, 0}, {10, 0}}, "#00ff00", 1);  // outline: pen and polygon
  s.add_circle(20, 20, 5, "#ff7f7f");
  s.items.back().fill_translucent = "#ff0000";
  // Red at 128/255 over white leaves 127 in green and blue, which is the 7f of the plain fill
  // above.
  s.items.back().fill_opacity = 128 / 255.0f;
  s.add_line(0, 40, 10, 40, "#000000", 1.5f);
  s.items.back().dash = 1, s.items.back().gap = 2;  // four dots
  s.add_line(5, 5, 5, 5, "#000000", 1);              // zero length: nothing
  SceneItem t;
  t.kind = kSceneText;
  t.points = {{10, 10}};
  t.fill = "#123456";
  t.runs = {{"Ab", 12, 1, 2, -1, -1, "", "Times New Roman"}, {"c", 12, 20, 0, -1, -1, "#ff0000", ""}};
  s.items.push_back(t);
  SceneItem im;
  im.kind = kSceneImage;
  im.points = {{50, 5}, {60, 15}};
  im.image_width = 1, im.image_height = 1, im.image_pixels = {1, 2, 3};
  s.items.push_back(im);

  EmfOptions o = gdi_only();
  o.background = false;
  std::vector<Record> rs = records_of(scene_emf_bytes(s, o));
  EXPECT_EQ(count(rs, EMR_EXTCREATEPEN), 1);
  EXPECT_EQ(count(rs, EMR_POLYGON), 1);
  // One disc and four dots of the dashed line.
  EXPECT_EQ(count(rs, EMR_ELLIPSE), 1 + 4);
  EXPECT_EQ(count(rs, EMR_STRETCHDIBITS), 0);  // the plain path draws no pictures
  // The translucent disc is filled with its blended colour.
  bool blended = false;
  // Word 2 of the brush record is the colour with red in the lowest byte, hence the shifts for
  // green and blue.
  for (const Record& r : rs)
    if (r.type == EMR_CREATEBRUSHINDIRECT && uint32_t(r.words[2]) == (0xFFu | 0x7Fu << 8 | 0x7Fu << 16)) blended = true;
  EXPECT_TRUE(blended);
  // Dots at 0.5, 3.5, 6.5 and 9.5 along the line, radius 0.75, in units of 1/16.
  std::vector<int32_t> lefts;
  // Filtering on the top edge, (40 - 0.75) * 16 = 628, keeps the dots and drops the disc, whose
  // top is 240. The first left edge is (0.5 - 0.75) * 16 = -4.
  for (const Record& r : rs)
    if (r.type == EMR_ELLIPSE && r.words[1] == (40 - 0.75) * 16) lefts.push_back(r.words[0]);
  EXPECT_EQ(lefts, (std::vector<int32_t>{-4, 44, 92, 140}));
  // Text: two fonts, each run at its baseline, the second in its own colour.
  EXPECT_EQ(count(rs, EMR_EXTCREATEFONTINDIRECTW), 2);
  const Record* font = first(rs, EMR_EXTCREATEFONTINDIRECTW);
  // A negative height asks GDI for the character height, without internal leading.
  EXPECT_EQ(font->words[1], -12 * 16);
  EXPECT_EQ(font->words[5], 400);
  EXPECT_EQ(char16_t(font->words[8] & 0xFFFF), u'T');
  const Record* text = first(rs, EMR_EXTTEXTOUTW);
  EXPECT_EQ(text->words[7], 11 * 16);
  // The baseline lies 0.8 of the size below the run's top: 10 + 2 + 9.6 = 21.6, times 16 is 345.6,
  // rounded to 346.
  EXPECT_EQ(text->words[8], int32_t(std::lround((10 + 2 + 0.8 * 12) * 16)));
  EXPECT_EQ(text->words[9], 2);
  EXPECT_EQ(first(rs, EMR_SETTEXTALIGN)->words[0], 24);

  o.use_gdiplus = true;
  rs = records_of(scene_emf_bytes(s, o));
  // The same scene written with GDI+ enabled does carry the picture.
  ASSERT_EQ(count(rs, EMR_STRETCHDIBITS), 1);
  const Record* dib = first(rs, EMR_STRETCHDIBITS);
  EXPECT_EQ(dib->words[4], 50 * 16);
  EXPECT_EQ(dib->words[16], 10 * 16);  // destination width
}

// A run whose face has a font file names that file's family and gives every
// character its advance in it, kerning included, each rounded from the run's
// start; a combining mark advances nothing. A face without a file keeps the
// scene's family and the reader's spacing.
TEST(EmfPicture, TextNamesTheFaceItWasMeasuredWithAndPlacesEveryCharacter) {
  const char* const kLiberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
  QV_NEED_ORACLE(std::filesystem::exists(kLiberation), "fonts-liberation2");
  const std::shared_ptr<const LabelFont> font = load_label_font(kLiberation);
  ASSERT_TRUE(font);
  ASSERT_LT(ttf_kern_units(*font, 'A', 'V'), 0);  // a kerned pair
  VectorScene s = page();
  SceneItem t;
  t.kind = kSceneText;
  t.points = {{10.3f, 10}};
  t.fill = "#000000";
  t.font_family = "Aptos";
  t.runs = {{"AVe\xcc\x81T", 12, 1, 0, -1, -1, "", ""}, {"AV", 12, 30, 0, -1, -1, "", "Unmeasured"}};
  s.items.push_back(t);
  EmfOptions o;
  o.font_file = [&](const std::string& family, bool, bool) {
    return family == "Aptos" ? std::string(kLiberation) : std::string();
  };
  std::vector<Record> fonts, texts;
  for (Record& r : records_of(scene_emf_bytes(s, o))) {
    if (r.type == EMR_EXTCREATEFONTINDIRECTW) fonts.push_back(r);
    if (r.type == EMR_EXTTEXTOUTW) texts.push_back(r);
  }
  ASSERT_EQ(fonts.size(), 2u);
  ASSERT_EQ(texts.size(), 2u);
  auto face = [](const Record& r) {
    std::u16string name;
    for (size_t i = 0; i < 32; ++i) {
      uint16_t unit;
      // 4 bytes of handle and 28 of LOGFONT fields precede the name, which is 32 UTF-16 units long
      // and ends early at a zero.
      std::memcpy(&unit, reinterpret_cast<const uint8_t*>(r.words.data()) + 32 + 2 * i, 2);  // LOGFONT face
      if (!unit) break;
      name += char16_t(unit);
    }
    return name;
  };
  EXPECT_EQ(face(fonts[0]), u"Liberation Sans");
  EXPECT_EQ(face(fonts[1]), u"Unmeasured");

  const std::vector<int32_t>& w = texts[0].words;  // after type and size
  const uint32_t chars = uint32_t(w[9]), off_dx = uint32_t(w[16]);
  ASSERT_EQ(chars, 5u);
  // 76 bytes of fixed fields, then five UTF-16 units of two bytes.
  ASSERT_EQ(off_dx, 76u + 12u);  // after the string of ten bytes, padded to four
  // Checked before the copy below, so that a wrong offset fails the test instead of reading past
  // the record.
  ASSERT_GE(w.size() * 4 + 8, off_dx + 4 * chars);
  std::vector<int32_t> dx(chars);
  std::memcpy(dx.data(), reinterpret_cast<const uint8_t*>(w.data()) + off_dx - 8, 4 * chars);
  const double x0 = 10.3 + 1, px = 16;  // the run's start; logical units per scene unit
  // Positions are rounded from the run's start and spacings are differences of them, so rounding
  // errors cannot add up. The start is 11.3 * 16 = 180.8, which gives 181.
  auto at = [&](double width) { return int32_t(std::lround((x0 + width) * px)); };
  const float av = ttf_code_point_advance(*font, 'A', 'V', 12);
  const float ave = av + ttf_code_point_advance(*font, 'V', 'e', 12);
  // The accent is skipped: "e" is paired with the "T" after it.
  const float avet = ave + ttf_code_point_advance(*font, 'e', 'T', 12);
  EXPECT_EQ(w[7], at(0));
  EXPECT_EQ(dx, (std::vector<int32_t>{at(av) - at(0), at(ave) - at(av), at(avet) - at(ave), 0,
                                      at(ttf_measure_text(*font, "AVe\xcc\x81T", 12).x) - at(avet)}));
  EXPECT_EQ(texts[1].words[16], 0) << "no spacing for a face without a file";
}

TEST(EmfPicture, PictureBitsAreBottomUpBgrRowsPaddedToFourBytes) {
  EmfRecorder rec(100, 100, 100, 100, 10, 10, u"");
  const uint8_t rgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 2 x 2, top row first
  rec.stretch_rgb(0, 0, 20, 20, rgb, 2, 2);
  const std::vector<Record> rs = records_of(rec.finish());
  const Record* dib = first(rs, EMR_STRETCHDIBITS);
  ASSERT_NE(dib, nullptr);
  // 80 bytes of fixed fields plus a 40-byte bitmap header.
  ASSERT_EQ(dib->words[12], 120);  // the bits' offset in the record
  ASSERT_EQ(dib->words[13], 16);
  std::vector<uint8_t> bits(16);
  ASSERT_GE(dib->words.size() * 4, size_t(120 - 8 + 16));
  std::memcpy(bits.data(), reinterpret_cast<const uint8_t*>(dib->words.data()) + 120 - 8, 16);
  // A row is 2 * 3 = 6 bytes padded to 8. The bottom row 7..12 comes first, with the bytes of its
  // pixels reversed.
  EXPECT_EQ(bits, (std::vector<uint8_t>{9, 8, 7, 12, 11, 10, 0, 0, 3, 2, 1, 6, 5, 4, 0, 0}));
}

TEST(EmfPicture, DashPlans) {
  DashPlan p = plan_dashes(10, 1, 2, 1.5f);
  // The dash of 1 is shorter than the stroke width of 1.5, so dots replace it; the first centre is
  // the middle of the first dash, and the rest follow at dash plus gap = 3.
  EXPECT_TRUE(p.dots);
  EXPECT_FLOAT_EQ(p.radius, 0.75f);
  EXPECT_EQ(p.dot_at, (std::vector<float>{0.5f, 3.5f, 6.5f, 9.5f}));
  p = plan_dashes(10, 4, 2, 1);
  EXPECT_FALSE(p.dots);
  ASSERT_EQ(p.dashes.size(), 2u);
  // The second dash starts one period of 4 + 2 in and ends exactly at the line's end.
  EXPECT_FLOAT_EQ(p.dashes[1].first, 6);
  EXPECT_FLOAT_EQ(p.dashes[1].second, 10);
  p = plan_dashes(0.4f, 0.1f, 0.1f, 1);  // period 0.25, n = 1: two dots
  EXPECT_EQ(p.dot_at.size(), 2u);
}

TEST(EmfPicture, ClipboardPixelsAreWhiteWhereNothingIsDrawn) {
  VectorScene s = page(100, 50);
  s.background = "#000000";
  s.add_polygon({{0, 0}, {50, 0}, {50, 50}, {0, 50}}, "#ff0000");
  EmfOptions o;
  // The scene's black background must not show through: undrawn pixels have to come out white.
  o.background = false;
  const std::optional<EmfPicture> pic = scene_to_emf(s, o);
  ASSERT_TRUE(pic);
  std::vector<uint8_t> px;
  ASSERT_TRUE(scene_clipboard_bitmap(&*pic, 20, 10, px));
  ASSERT_EQ(px.size(), 20u * 10 * 3);
  // A pixel covers 5 x 5 scene units, so column 2 lies in the red half and column 17 in the empty
  // one. Green separates red from white.
  EXPECT_EQ(px[(5 * 20 + 2) * 3 + 1], 0);     // red half
  EXPECT_EQ(px[(5 * 20 + 2) * 3], 255);
  EXPECT_EQ(px[(5 * 20 + 17) * 3 + 1], 255);  // empty half is white
  EXPECT_FALSE(scene_clipboard_bitmap(nullptr, 20, 10, px));
  EXPECT_FALSE(scene_clipboard_bitmap(&*pic, 0, 10, px));
}

TEST(PrintedPage, TrueSizeOrFittedToThePrintableArea) {
  PrinterCaps a4;
  a4.dpi_x = a4.dpi_y = 600;
  a4.offset_x = 100, a4.offset_y = 120;
  a4.physical_width = 4961, a4.physical_height = 7016;
  a4.printable_width = 4761, a4.printable_height = 6776;
  PagePlacement p;
  ASSERT_TRUE(place_printed_page(a4, 210, 297, p));
  EXPECT_FALSE(p.scaled_to_fit);
  // 210 mm / 25.4 * 600 = 4960.6 dots, which matches the paper, so the page keeps its true size.
  EXPECT_NEAR(p.width, 4960.6, 0.05);
  EXPECT_NEAR(p.height, 7015.7, 0.05);
  // Device coordinates start at the printable area, so the page begins one margin before it.
  EXPECT_EQ(p.x, -100);
  PrinterCaps small = a4;
  small.physical_width = 4911, small.physical_height = 6946;  // 1 % smaller paper
  ASSERT_TRUE(place_printed_page(small, 210, 297, p));
  EXPECT_TRUE(p.scaled_to_fit);
  // 4761 / 4960.6 = 0.96 scales the height to about 6733, which fits into 6776; the rest is halved
  // above and below, truncated to 21 dots.
  EXPECT_NEAR(p.width, 4761, 0.01);  // the narrower side decides
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, std::trunc((6776 - p.height) / 2));
  EXPECT_FALSE(place_printed_page(a4, 0, 297, p));
}

TEST(EmfPicture, LibreOfficeDrawsBenzeneWhereTheBondsAre) {
  using namespace test;
  const bool have_office = have_program("soffice") && have_python_module("PIL");
  QV_NEED_ORACLE(have_office, "LibreOffice Draw and python3-pil");
  MoleculeGraph g = testing::benzene_fixture(false);
  Style style;
  const VectorScene scene = build_vector_scene(g, style, 0, 0);
  const ScratchFolder dir;
  const std::vector<uint8_t> bytes = scene_emf_bytes(scene, {});
  dir.write("benzene.emf", std::string(bytes.begin(), bytes.end()));
  // HOME points into the scratch folder, so the converter's profile is written there, and the
  // timeout keeps a hanging office from blocking the run.
  const CommandResult conv = run_command("cd '" + dir.path() + "' && HOME='" + dir.path() +
                                         "' timeout 120 soffice --headless --convert-to png benzene.emf >/dev/null 2>&1");
  ASSERT_EQ(conv.status, 0);
  // Ink must lie on the ring's outline and not in its centre.
  const CommandResult r = run_python(
      "import sys\nfrom PIL import Image\n"
      "im = Image.open(sys.argv[1]).convert('L'); w, h = im.size\n"
      "dark = [(x, y) for y in range(h) for x in range(w) if im.getpixel((x, y)) < 128]\n"
      "print(len(dark), w, h, im.getpixel((w // 2, h // 2)))\n",
      dir.file("benzene.png"));
  int dark = 0, w = 0, h = 0, centre = 0;
  ASSERT_EQ(std::sscanf(r.output.c_str(), "%d %d %d %d", &dark, &w, &h, &centre), 4) << r.output;
  EXPECT_GT(dark, 50);
  EXPECT_GT(centre, 200);
}

}  // namespace
}  // namespace quorvane
