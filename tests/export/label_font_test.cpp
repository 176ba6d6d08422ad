/*
 * Loads TrueType files and checks what labels need from them: text widths, ink boxes of glyphs,
 * and the handling of combining marks. cached_label_font hands out a reference to one shared slot,
 * so a font obtained from it has to be used before another path is requested. Widths and boxes
 * scale linearly with the font size, and fontTools supplies independent numbers for comparison.
 */
#include "export/label_font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "depict/bond_strokes.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"

namespace quorvane {
namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kLiberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

bool have_fonts() { return std::filesystem::exists(kDejaVu) && std::filesystem::exists(kLiberation); }

TEST(LabelFont, OneSlotReloadsAfterAnotherPath) {
  QV_NEED_ORACLE(have_fonts(), "fonts-dejavu-core and fonts-liberation2");
  const test::ScratchFolder dir;
  const std::string a = dir.file("a.ttf");
  std::filesystem::copy_file(kDejaVu, a);
  EXPECT_TRUE(cached_label_font(a).ok);
  EXPECT_TRUE(cached_label_font(kLiberation).ok);
  // Liberation has taken the slot by now, so asking for a.ttf again must read the replaced file
  // rather than return the earlier font.
  dir.write("a.ttf", "not a font");
  EXPECT_FALSE(cached_label_font(a).ok);  // read again from disk
  EXPECT_FALSE(cached_label_font("").ok);
  // A font that failed to load still measures, by estimate: three characters at size 10 give 16.5,
  // or 5.5 apiece.
  EXPECT_FLOAT_EQ(ttf_measure_text(cached_label_font(""), "OMe", 10).x, 16.5f);
}

TEST(LabelFont, MeasuresDropCombiningMarksAndInkIsPerByte) {
  QV_NEED_ORACLE(have_fonts(), "fonts-dejavu-core and fonts-liberation2");
  const LabelFont& f = cached_label_font(kDejaVu);
  ASSERT_TRUE(f.ok);
  EXPECT_FLOAT_EQ(ttf_measure_text(f, "e\xCC\x81", 20).x, ttf_measure_text(f, "e", 20).x);
  EXPECT_GT(ttf_measure_text(f, "\xC3\xA9", 20).x, 0);
  std::vector<labelink::GlyphInk> ink;
  ChemRun run;
  run.text = "\xC3\xA9";
  ttf_glyph_ink(f, run, 20, ink);
  // The one character is two UTF-8 bytes and yields two entries, so indices into the ink list
  // follow the bytes of the text.
  EXPECT_EQ(ink.size(), 2u);
  ink.clear();
  run.text = "OD ";
  ttf_glyph_ink(f, run, 20, ink);
  ASSERT_EQ(ink.size(), 3u);
  EXPECT_TRUE(ink[0].is_round);
  EXPECT_FALSE(ink[1].is_round);
  EXPECT_FALSE(ink[2].visible);  // a space has no outline but an advance
  EXPECT_GT(ink[2].advance, 0);
  // Ink boxes of a label set from its left edge around a centre lie around it.
  const float width = ttf_measure_text(f, "NH", 20).x;
  // Left edge is the centre 100 minus half the width, top is 50 minus half the size of 20; the
  // boxes must then centre on x = 100 and stay between y = 40 and 60.
  const std::vector<labelink::InkBox> boxes =
      runs_ink_boxes(chem_label_runs("NH"), 20, 100 - width / 2, 50 - 10,
                     [&f](const ChemRun& r, float s, std::vector<labelink::GlyphInk>& out) { ttf_glyph_ink(f, r, s, out); });
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NEAR((boxes.front().x0 + boxes.back().x1) / 2, 100, 2);
  EXPECT_GT(boxes[0].y0, 40);
  EXPECT_LT(boxes[0].y1, 60);

  TextMeasure measure;
  labelink::GlyphInkProvider provider;
  // A failed load must leave both callables as they were, here empty.
  EXPECT_FALSE(ttf_label_metrics("/no/such/font.ttf", measure, provider));
  EXPECT_FALSE(measure);
  ASSERT_TRUE(ttf_label_metrics(kDejaVu, measure, provider));
  cached_label_font(kLiberation);  // the callable fetches its own font again
  EXPECT_FLOAT_EQ(measure("Cl", 30).x, ttf_measure_text(cached_label_font(kDejaVu), "Cl", 30).x);
}

TEST(LabelFont, CombiningMarksAreU0300ToU036F) {
  // After an "e": a mark takes no place, the code points just outside the range do.
  const struct {
    const char* utf8;
    int cp;
    bool mark;
  } cases[] = {
      {"\xCB\xBF", 0x2FF, false}, {"\xCC\x80", 0x300, true}, {"\xCD\xAF", 0x36F, true}, {"\xCD\xB0", 0x370, false}};
  // The code point check needs no font, so this test still runs it when the font files are absent;
  // just the width check is dropped.
  const LabelFont* f = have_fonts() ? &cached_label_font(kDejaVu) : nullptr;
  for (const auto& c : cases) {
    const std::string text = std::string("e") + c.utf8;
    const std::vector<int> kept = c.mark ? std::vector<int>{'e'} : std::vector<int>{'e', c.cp};
    EXPECT_EQ(label_code_points(text), kept) << std::hex << c.cp;
    if (f && f->ok)
      EXPECT_EQ(ttf_measure_text(*f, text, 20).x == ttf_measure_text(*f, "e", 20).x, c.mark) << std::hex << c.cp;
  }
}

TEST(LabelFont, MetricsEqualFontToolsNumbers) {
  using namespace test;
  QV_NEED_ORACLE(have_python_module("fontTools") && have_fonts(), "python3-fonttools and fonts-dejavu-core");
  const CommandResult r = run_python(
      "import sys\n"
      "from fontTools.ttLib import TTFont\n"
      "f = TTFont(sys.argv[1])\n"
      "cmap = f.getBestCmap(); hm = f['hmtx']; glyf = f['glyf']\n"
      "print(f['head'].unitsPerEm, f['hhea'].ascent, f['hhea'].descent)\n"
      "for ch in 'HOg1':\n"
      "    g = cmap[ord(ch)]; b = glyf[g]\n"
      "    print(hm[g][0], b.xMin, b.yMin, b.xMax, b.yMax)\n",
      kDejaVu);
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream in(r.output);
  // Values are read in the order the script prints them: the font's three numbers, then five per
  // character in the order of "HOg1".
  double upm, ascent, descent;
  in >> upm >> ascent >> descent;
  // Descent is negative in the font, so the difference is the full line height.
  EXPECT_NEAR(ttf_em_ratio(kDejaVu), upm / (ascent - descent), 1e-5);
  const LabelFont& f = cached_label_font(kDejaVu);
  const float size = 100;
  for (const char* ch : {"H", "O", "g", "1"}) {
    double adv, x0, y0, x1, y1;
    in >> adv >> x0 >> y0 >> x1 >> y1;
    EXPECT_NEAR(ttf_measure_text(f, ch, size).x, adv * size / upm, 1e-3) << ch;
    std::vector<labelink::GlyphInk> ink;
    ChemRun run;
    run.text = ch;
    ttf_glyph_ink(f, run, size, ink);
    ASSERT_EQ(ink.size(), 1u);
    EXPECT_NEAR(ink[0].x0, x0 * size / upm, 1e-3) << ch;
    EXPECT_NEAR(ink[0].x1, x1 * size / upm, 1e-3) << ch;
    // Font coordinates rise from the baseline, while ink boxes go down from the text's top with
    // the baseline at 0.8 of the size. The glyph's highest point therefore gives y0: half an em up
    // at size 100 is 80 - 50 = 30.
    EXPECT_NEAR(ink[0].y0, 0.8 * size - y1 * size / upm, 1e-3) << ch;
    EXPECT_NEAR(ink[0].y1, 0.8 * size - y0 * size / upm, 1e-3) << ch;
  }
}

}  // namespace
}  // namespace quorvane
