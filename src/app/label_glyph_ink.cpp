/*
 * Walks a label run one code point at a time and turns the loaded font's glyph metrics into ink
 * boxes at the requested size. The face comes from styled_run_face for rich labels and otherwise
 * from the plain ladder. Boxes are added to the caller's list, which is not cleared.
 */
#include "app/label_glyph_ink.h"

#include <imgui.h>

#include <cstdint>
#include <string_view>

#include "app/face_ladder.h"
#include "app/font_registry.h"

namespace quorvane {

namespace {

// Strict UTF-8 decoding of one code point at text[i]; 0 when the bytes there are
// not a well-formed sequence (overlong forms, surrogates and values above
// U+10FFFF included), so the walk stops at them.
uint32_t decode_code_point(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return uint8_t(text[k]); };
  const uint8_t b0 = byte(i);
  int extra;
  uint32_t cp, min;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    // min is the smallest value that needs this length. The bytes C0 80 decode to 0, below 0x80,
    // and are refused.
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // The last byte of the sequence must lie inside the text, so a sequence cut off at the end is
  // refused before it is read.
  if (i + size_t(extra) >= text.size()) return 0;
  for (int k = 1; k <= extra; ++k) {
    const uint8_t b = byte(i + size_t(k));
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  i += size_t(extra) + 1;
  return cp;
}

bool is_round_glyph(uint32_t cp) { return cp == '0' || cp == 'O' || cp == 'Q' || cp == 'o'; }

}  // namespace

void label_glyph_ink(const LabelGlyphInkSource& source, const ChemRun& run, float px,
                     std::vector<labelink::GlyphInk>& out) {
  ImFont* face = nullptr;
  if (source.rich_labels)
    face = styled_run_face(source.ladder, run, source.style_bits, source.family, px);
  else if (source.ladder)
    face = source.ladder->nearest_face(px);
  // Glyph metrics are stored at the face's own size: with a 32 px face and px 16, every measure is
  // halved.
  const float k = face && face->FontSize > 0 ? px / face->FontSize : 1.0f;
  const std::string_view text = run.text;
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = decode_code_point(text, i);
    if (cp == 0) break;
    labelink::GlyphInk ink;
    ink.is_round = is_round_glyph(cp);
    const ImFontGlyph* g = nullptr;
    // The range test comes before the cast, which could otherwise cut a large code point down to a
    // different character.
    if (face && cp <= IM_UNICODE_CODEPOINT_MAX) g = face->FindGlyph(ImWchar(cp));
    if (g) {
      ink.advance = g->AdvanceX * k;
      ink.visible = g->Visible != 0;
      ink.x0 = g->X0 * k;
      ink.y0 = g->Y0 * k;
      ink.x1 = g->X1 * k;
      ink.y1 = g->Y1 * k;
    } else {
      ink.is_round = false;  // a place holder only: no glyph and no fallback
    }
    // Added even without a glyph, so that entries keep matching code points by position.
    out.push_back(ink);
  }
}

// The source must outlive the returned function. scene_label_glyphs captures a copy instead,
// because its source is a local variable.
labelink::GlyphInkProvider make_label_glyph_ink(const LabelGlyphInkSource& source) {
  return [&source](const ChemRun& run, float px, std::vector<labelink::GlyphInk>& out) {
    label_glyph_ink(source, run, px, out);
  };
}

}  // namespace quorvane
