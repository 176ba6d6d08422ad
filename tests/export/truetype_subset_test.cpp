/*
 * Checks the reading of a TrueType face's licence bits and the cutting of a font down to chosen
 * glyphs. Test fonts are made from Liberation Sans, by patching bytes or through fontTools, and
 * written to a scratch folder for load_label_font to read. The subsets are then opened with
 * fontTools, an independent reader, and compared with the original font. Glyph numbers must stay
 * the same in a subset, and the comparisons rely on that to find a glyph's name.
 */
#include "export/truetype_subset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/oracle.h"
#include "support/scratch_folder.h"

namespace quorvane {
namespace {

const char* const kLiberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

std::vector<char> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file's bytes with its OS/2 embedding bits replaced.
std::vector<char> with_fs_type(std::vector<char> bytes, uint16_t fs_type) {
  // Font files are big-endian. The cast to uint8_t matters where char is signed: a byte of 0x80 or
  // more would otherwise turn negative and spoil the sum.
  auto u16 = [&](size_t at) { return size_t(uint8_t(bytes[at])) << 8 | uint8_t(bytes[at + 1]); };
  auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
  // The table count is at byte 4, and the 16-byte table records start at byte 12. A record holds
  // the tag, a checksum, the table's offset at byte 8 and its length.
  for (size_t i = 0, n = u16(4); i < n; ++i)
    if (std::string(&bytes[12 + 16 * i], 4) == "OS/2") {
      // The embedding bits are the two bytes at offset 8 of the OS/2 table.
      const size_t at = u32(12 + 16 * i + 8) + 8;
      bytes[at] = char(fs_type >> 8), bytes[at + 1] = char(fs_type & 0xFF);
    }
  return bytes;
}

TEST(TrueTypeFaceInfo, EmbeddingFollowsTheLicenceBits) {
  QV_NEED_ORACLE(std::filesystem::exists(kLiberation), "fonts-liberation2");
  const test::ScratchFolder dir;
  const std::vector<char> original = file_bytes(kLiberation);
  struct Case {
    uint16_t fs_type;
    bool embeddable, subsettable;
  };
  // Bit 0x0002 forbids embedding and 0x0200 allows bitmaps only, so neither face may have its
  // outlines embedded. Bit 0x0100 forbids subsetting but not embedding: 0x0104 is embeddable and
  // not subsettable.
  for (const Case c : {Case{0x0000, true, true}, Case{0x0002, false, true}, Case{0x0004, true, true},
                       Case{0x0008, true, true}, Case{0x0104, true, false}, Case{0x0200, false, true}}) {
    const std::vector<char> bytes = with_fs_type(original, c.fs_type);
    const std::string path = dir.write("face.ttf", std::string(bytes.begin(), bytes.end()));
    const std::shared_ptr<const LabelFont> font = load_label_font(path);
    ASSERT_TRUE(font);
    const TrueTypeFaceInfo info = truetype_face_info(*font);
    EXPECT_EQ(info.embeddable, c.embeddable) << std::hex << c.fs_type;
    EXPECT_EQ(info.subsettable, c.subsettable) << std::hex << c.fs_type;
    // Only a ban on embedding makes the result empty. For 0x0104 data still comes back, so a
    // caller who cares about subsetting has to look at the subsettable flag.
    EXPECT_EQ(truetype_subset(*font, {}).empty(), !c.embeddable) << std::hex << c.fs_type;
  }
  const TrueTypeFaceInfo info = truetype_face_info(*load_label_font(kLiberation));
  EXPECT_EQ(info.postscript_name, "LiberationSans");
  EXPECT_EQ(info.units_per_em, 2048);
}

TEST(TrueTypeSubset, KeepsTheGlyphsAskedForTheirComponentsAndGlyphZero) {
  using namespace test;
  QV_NEED_ORACLE(std::filesystem::exists(kLiberation) && have_python_module("fontTools"),
                 "fonts-liberation2 and python3-fonttools");
  const std::shared_ptr<const LabelFont> font = load_label_font(kLiberation);
  ASSERT_TRUE(font);
  // "H" and the composite e-acute, which is drawn from "e" and the acute accent.
  const std::vector<int> asked = {stbtt_FindGlyphIndex(&font->info, 'H'), stbtt_FindGlyphIndex(&font->info, 0xE9)};
  const std::vector<uint8_t> subset = truetype_subset(*font, asked);
  ASSERT_FALSE(subset.empty());
  // The whole file sums to the font format's magic number once its adjustment is in.
  uint32_t sum = 0;
  // Adds the file up as big-endian 32-bit words. The sum is meant to wrap modulo 2^32, as font
  // checksums do.
  for (size_t i = 0; i < subset.size(); i += 4)
    sum += uint32_t(subset[i]) << 24 | uint32_t(subset[i + 1]) << 16 | uint32_t(subset[i + 2]) << 8 | subset[i + 3];
  EXPECT_EQ(sum, 0xB1B0AFBAu);
  EXPECT_EQ(subset.size() % 4, 0u);

  const ScratchFolder dir;
  const std::string path = dir.write("subset.ttf", std::string(subset.begin(), subset.end()));
  // Glyphs that were dropped keep their number but have no contours, so the script takes those
  // with contours as the kept ones. It compares their outlines with the original's and looks up
  // their names there by number.
  const CommandResult r = run_python(
      "import sys\n"
      "from fontTools.ttLib import TTFont\n"
      "a = TTFont(sys.argv[1]); b = TTFont(sys.argv[2])\n"
      "ga, gb = a['glyf'], b['glyf']\n"
      "oa, ob = a.getGlyphOrder(), b.getGlyphOrder()\n"
      "kept = [i for i in range(len(ob)) if gb[ob[i]].numberOfContours != 0]\n"
      "same = all(ga[oa[i]].getCoordinates(ga)[0] == gb[ob[i]].getCoordinates(gb)[0] for i in kept)\n"
      "h = oa.index('H')\n"
      "print(' '.join(sorted(oa[i] for i in kept)), same, len(ob) == len(oa), b['head'].indexToLocFormat,\n"
      "      'cmap' in b, b['hmtx'][ob[h]] == a['hmtx']['H'])\n",
      std::string("'") + kLiberation + "' '" + path + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  // The names show glyph zero, the two glyphs asked for and the two parts of the e-acute. Then
  // come equal outlines, an unchanged glyph count, long glyph offsets (1), no cmap table, and an
  // unchanged advance for "H".
  EXPECT_EQ(r.output, ".notdef H acute e eacute True True 1 False True\n");
}

// A composite glyph's component may carry a scale, x and y scales or a matrix
// before the next component's record: the accent after a transformed "A" in an
// A-acute is kept all the same. The three fonts are Liberation Sans with the A
// of its A-acute so transformed.
TEST(TrueTypeSubset, KeepsTheComponentAfterATransformedOne) {
  using namespace test;
  QV_NEED_ORACLE(std::filesystem::exists(kLiberation) && have_python_module("fontTools"),
                 "fonts-liberation2 and python3-fonttools");
  const ScratchFolder dir;
  // The three transforms give the three stored forms: one scale (2 bytes), separate x and y scales
  // (4 bytes) and a full matrix (8 bytes). A reader that skips the wrong number of bytes would
  // take the accent's record from the wrong place. The assertion in the script makes sure that the
  // accent does come after the transformed "A".
  const CommandResult made = run_python(
      "import sys\n"
      "from fontTools.ttLib import TTFont\n"
      "for name, t in (('scale', [[0.5, 0], [0, 0.5]]), ('xy-scale', [[0.5, 0], [0, 0.75]]),\n"
      "                ('matrix', [[0.5, 0.25], [0, 0.5]])):\n"
      "  f = TTFont(sys.argv[1])\n"
      "  g = f['glyf']['Aacute']\n"
      "  assert [k.glyphName for k in g.components] == ['A', 'acute.uc']\n"
      "  g.components[0].transform = t\n"
      "  f.save(sys.argv[2] + '/' + name + '.ttf')\n",
      std::string("'") + kLiberation + "' '" + dir.file("") + "'");
  ASSERT_EQ(made.status, 0);
  std::string subsets;
  for (const char* name : {"scale", "xy-scale", "matrix"}) {
    const std::shared_ptr<const LabelFont> font = load_label_font(dir.file(std::string(name) + ".ttf"));
    ASSERT_TRUE(font) << name;
    // Only the A-acute (0xC1) is asked for, so "A" and the accent can get into the subset only as
    // its components.
    const std::vector<uint8_t> subset = truetype_subset(*font, {stbtt_FindGlyphIndex(&font->info, 0xC1)});
    ASSERT_FALSE(subset.empty()) << name;
    // Each path is quoted and led by a space, so the list can be added to the command's arguments
    // as it is.
    subsets += " '" + dir.write(std::string(name) + "-subset.ttf", std::string(subset.begin(), subset.end())) + "'";
  }
  // Names come from the original font, looked up by glyph number, which works because a subset
  // keeps the numbering.
  const CommandResult r = run_python(
      "import sys\n"
      "from fontTools.ttLib import TTFont\n"
      "names = TTFont(sys.argv[1]).getGlyphOrder()\n"
      "for path in sys.argv[2:]:\n"
      "  b = TTFont(path); g = b['glyf']; order = b.getGlyphOrder()\n"
      "  print(path.split('/')[-1], *sorted(names[i] for i in range(len(order)) if g[order[i]].numberOfContours != 0))\n",
      std::string("'") + kLiberation + "'" + subsets);
  ASSERT_EQ(r.status, 0) << r.output;
  // All three lines must list the same glyphs: a missing "acute.uc" in one of them points to the
  // form of transform that was misread.
  EXPECT_EQ(r.output,
            "scale-subset.ttf .notdef A Aacute acute.uc\n"
            "xy-scale-subset.ttf .notdef A Aacute acute.uc\n"
            "matrix-subset.ttf .notdef A Aacute acute.uc\n");
}

}  // namespace
}  // namespace quorvane
