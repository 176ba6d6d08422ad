/*
 * Loads one installed TrueType face per process and turns text into widths and ink boxes at a
 * given em size. Measuring and ink extraction step through the text with the same UTF-8 decoder
 * and use the same scale and kerning, so the advances of a run add up to its measured width, up to
 * rounding. The closures handed to the scene call back into the shared face object.
 */
#include "support/font_metrics.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace quorvane::testing {

struct TrueTypeMetrics::Face {
  stbtt_fontinfo info;
};

namespace {

// Next code point of UTF-8 text; malformed bytes read as themselves.
uint32_t next_code_point(const std::string& s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  // A sequence cut off by the end of the text falls back to one byte, so i can't pass the end and
  // callers' loops finish.
  if (i + size_t(len) > s.size()) len = 1;
  uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
  for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
  i += size_t(len);
  return cp;
}

}  // namespace

// Defined here because destroying the unique_ptr needs the complete Face, which the header only
// declares.
TrueTypeMetrics::~TrueTypeMetrics() = default;

std::shared_ptr<const TrueTypeMetrics> TrueTypeMetrics::sans() {
  // The static keeps the first outcome, null included, so the files are searched once per process.
  static const std::shared_ptr<const TrueTypeMetrics> loaded = []() -> std::shared_ptr<const TrueTypeMetrics> {
    const char* paths[] = {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                           "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    for (const char* p : paths) {
      std::ifstream f(p, std::ios::binary);
      if (!f) continue;
      // The constructor is private, which rules out std::make_shared.
      std::shared_ptr<TrueTypeMetrics> m(new TrueTypeMetrics());
      m->data_.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
      m->face_ = std::make_unique<Face>();
      // stb_truetype keeps a pointer into data_ instead of copying it, so the bytes must be loaded
      // before this call and stay unchanged while the face is used.
      if (stbtt_InitFont(&m->face_->info, m->data_.data(), stbtt_GetFontOffsetForIndex(m->data_.data(), 0)))
        return m;
    }
    return nullptr;
  }();
  return loaded;
}

VecPt TrueTypeMetrics::measure(const std::string& text, float size) const {
  const float scale = stbtt_ScaleForMappingEmToPixels(&face_->info, size);
  float width = 0;
  size_t i = 0;
  uint32_t prev = 0;
  while (i < text.size()) {
    const uint32_t cp = next_code_point(text, i);
    int advance, bearing;
    stbtt_GetCodepointHMetrics(&face_->info, int(cp), &advance, &bearing);
    // prev is 0 before the first character, which has no pair to kern with.
    if (prev) width += scale * float(stbtt_GetCodepointKernAdvance(&face_->info, int(prev), int(cp)));
    width += scale * float(advance);
    prev = cp;
  }
  return {width, size};
}

void TrueTypeMetrics::glyph_ink(const ChemRun& run, float size, std::vector<labelink::GlyphInk>& out) const {
  const float scale = stbtt_ScaleForMappingEmToPixels(&face_->info, size);
  const std::string& text = run.text;
  size_t i = 0;
  while (i < text.size()) {
    const uint32_t cp = next_code_point(text, i);
    // A second cursor looks ahead, so i still moves one character per round.
    size_t j = i;
    const uint32_t next = j < text.size() ? next_code_point(text, j) : 0;
    int advance, bearing;
    stbtt_GetCodepointHMetrics(&face_->info, int(cp), &advance, &bearing);
    labelink::GlyphInk g;
    // Kerning with the next character goes into this glyph's advance; the last one has none.
    g.advance = scale * float(advance + (next ? stbtt_GetCodepointKernAdvance(&face_->info, int(cp), int(next)) : 0));
    int x0, y0, x1, y1;
    g.visible = stbtt_GetCodepointBox(&face_->info, int(cp), &x0, &y0, &x1, &y1) != 0 && cp != ' ';
    if (g.visible) {
      // Font units grow upward from the baseline, which lies 0.8 sizes below the top.
      g.x0 = scale * float(x0);
      g.x1 = scale * float(x1);
      // The flip swaps the edges, so the font's upper y1 gives the top y0: at size 10, ink
      // reaching 7 above the baseline starts at 8 - 7 = 1.
      g.y0 = 0.8f * size - scale * float(y1);
      g.y1 = 0.8f * size - scale * float(y0);
    }
    g.is_round = cp == '0' || cp == 'O' || cp == 'Q' || cp == 'o';
    out.push_back(g);
  }
}

TextMeasure TrueTypeMetrics::measurer() const {
  // Captures the bare pointer, so the face object must outlive the returned function; the one from
  // sans() is held by its static until exit.
  return [this](const std::string& t, float s) { return measure(t, s); };
}

labelink::GlyphInkProvider TrueTypeMetrics::ink_provider() const {
  return [this](const ChemRun& r, float s, std::vector<labelink::GlyphInk>& out) { glyph_ink(r, s, out); };
}

}  // namespace quorvane::testing
