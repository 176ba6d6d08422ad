// What a PDF needs of a TrueType font to embed it: the numbers of its font
// descriptor, whether its licence lets it be embedded, and a copy of the file
// that keeps the outlines of the glyphs a document uses.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "export/label_font.h"

namespace quorvane {

struct TrueTypeFaceInfo {
  // Outlines in a 'glyf' table and an embedding licence other than "restricted"
  // or "bitmaps only" (OS/2 fsType).
  bool embeddable = false;
  bool subsettable = true;  // fsType does not forbid subsetting
  std::string postscript_name;
  int units_per_em = 0;
  int glyph_count = 0;
  std::array<int, 4> bbox{};  // xMin, yMin, xMax, yMax in font units
  int ascent = 0, descent = 0, cap_height = 0;
  float italic_angle = 0;
  bool fixed_pitch = false;
  bool bold = false;
};

TrueTypeFaceInfo truetype_face_info(const LabelFont& font);

// The font file with only the outlines of `glyphs`, the glyphs they are composed
// of and glyph 0; the other glyphs stay in the tables, empty, so glyph numbers do
// not change. Only the tables a PDF viewer draws with are kept (no character map
// or names: the PDF maps text to glyphs itself). Empty when the font's tables
// cannot be read.
std::vector<uint8_t> truetype_subset(const LabelFont& font, const std::vector<int>& glyphs);

}  // namespace quorvane
