/*
 * Reads TrueType files through stb_truetype and turns their font units into text widths, kerning
 * and glyph boxes at an em size. A font is held either in one process-wide slot, looked up by
 * path, or in a shared pointer of the caller's own; both are filled by load_font and feed the same
 * measuring functions. The other half wraps face queries, which map a family, bold and italic to a
 * file, with caches that limit how often the files are looked up or read. The slot and the caches
 * that fill on demand have no lock, so they belong to one thread at a time.
 */
#include "export/label_font.h"

#include <map>
#include <tuple>

#include "platform/files.h"

namespace quorvane {

namespace {

// Font files larger than this are refused rather than read whole.
constexpr size_t kMaxFontBytes = size_t(64) << 20;

// Leaves f either fully loaded or, when the file can't be read or parsed, in its default state.
// The bytes must be moved into f before stbtt_InitFont, because info keeps a pointer to them; a
// plain copy of a LabelFont would still point into the source's bytes.
bool load_font(const std::string& path, LabelFont& f) {
  f = LabelFont();
  if (path.empty()) return false;
  std::vector<unsigned char> bytes;
  if (!read_file_bytes(path, bytes) || bytes.empty() || bytes.size() > kMaxFontBytes) return false;
  f.bytes = std::move(bytes);
  const int offset = stbtt_GetFontOffsetForIndex(f.bytes.data(), 0);
  // An offset other than 0 means either no font at all (-1) or a font collection, whose first face
  // starts further in; both are refused.
  if (offset != 0 || !stbtt_InitFont(&f.info, f.bytes.data(), 0)) {
    f = LabelFont();
    return false;
  }
  int gap = 0;
  stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &gap);
  const float per_unit = stbtt_ScaleForMappingEmToPixels(&f.info, 1.0f);
  // The scale for a one-pixel em is 1 / unitsPerEm, so its inverse gives the units back; adding
  // 0.5 before the cut absorbs float error, so 1/2048 yields 2048 and not 2047.
  f.units_per_em = per_unit > 0 ? int(1.0f / per_unit + 0.5f) : 0;
  f.ok = f.ascent - f.descent > 0 && f.units_per_em > 0;
  return f.ok;
}

float em_scale(const LabelFont& f, float size) { return size / float(f.units_per_em); }

float advance_units(const LabelFont& f, int cp) {
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&f.info, cp, &adv, &lsb);
  return float(adv);
}

float kern_units(const LabelFont& f, int a, int b) { return float(ttf_kern_units(f, a, b)); }

// One record per byte with the glyph box scaled by sc; top_of maps the
// font's yMax and yMin to the distance below the top of the line.
template <class Top>
void byte_glyph_ink(const LabelFont& f, const std::string& text, float sc, Top top_of,
                    std::vector<labelink::GlyphInk>& out) {
  for (size_t i = 0; i < text.size(); ++i) {
    const int b = static_cast<unsigned char>(text[i]);
    labelink::GlyphInk g;
    g.advance = advance_units(f, b) * sc;
    // Kerning against the next byte goes into this advance, so for ASCII text the advances add up
    // to the width ttf_measure_text gives.
    if (i + 1 < text.size()) g.advance += kern_units(f, b, static_cast<unsigned char>(text[i + 1])) * sc;
    int x0, y0, x1, y1;
    const int glyph = stbtt_FindGlyphIndex(&f.info, b);
    if (glyph && stbtt_GetGlyphBox(&f.info, glyph, &x0, &y0, &x1, &y1) && !stbtt_IsGlyphEmpty(&f.info, glyph)) {
      g.visible = x0 < x1 && y0 < y1;
      g.x0 = float(x0) * sc;
      g.x1 = float(x1) * sc;
      // Font y grows upwards and the result grows downwards, so the box's upper edge y1 becomes
      // the record's y0.
      g.y0 = top_of(float(y1));
      g.y1 = top_of(float(y0));
      g.is_round = b == '0' || b == 'O' || b == 'Q' || b == 'o';
    }
    // A byte without ink, such as a space, still gets its record, so that record i stays the one
    // of byte i.
    out.push_back(g);
  }
}

}  // namespace

std::shared_ptr<const LabelFont> load_label_font(const std::string& path) {
  auto font = std::make_shared<LabelFont>();
  if (!load_font(path, *font)) return nullptr;
  return font;
}

// Tries the Microsoft names first, under two encodings, then the Macintosh Roman one. Microsoft
// names are big-endian 16-bit units: bytes 00 41 give 'A', and a character stored as a surrogate
// pair gives two '?'.
std::string ttf_name_string(const stbtt_fontinfo& font, int name_id) {
  int len = 0;
  if (const char* s = stbtt_GetFontNameString(&font, &len, STBTT_PLATFORM_ID_MICROSOFT, STBTT_MS_EID_UNICODE_BMP,
                                              STBTT_MS_LANG_ENGLISH, name_id);
      s || (s = stbtt_GetFontNameString(&font, &len, STBTT_PLATFORM_ID_MICROSOFT, 10, STBTT_MS_LANG_ENGLISH,
                                        name_id))) {
    std::string out;
    for (int i = 0; i + 1 < len; i += 2) {
      const unsigned unit = (unsigned(uint8_t(s[i])) << 8) | uint8_t(s[i + 1]);
      out += unit < 128 ? char(unit) : '?';
    }
    return out;
  }
  if (const char* s = stbtt_GetFontNameString(&font, &len, STBTT_PLATFORM_ID_MAC, STBTT_MAC_EID_ROMAN,
                                              STBTT_MAC_LANG_ENGLISH, name_id))
    return std::string(s, size_t(len));
  return {};
}

std::string ttf_family_name(const std::string& path) {
  const std::shared_ptr<const LabelFont> font = load_label_font(path);
  if (!font) return {};
  return ttf_name_string(font->info, 1);
}

// The map sits behind a shared pointer, so copies of the returned callable share one cache. It is
// keyed by path, so faces that resolve to the same file read it once; an empty path gives an empty
// name without a read.
SceneFaceQuery face_family_names(SceneFaceQuery files) {
  if (!files) return {};
  auto names = std::make_shared<std::map<std::string, std::string>>();
  return [files = std::move(files), names](const std::string& family, bool bold, bool italic) {
    const std::string path = files(family, bold, italic);
    auto it = names->find(path);
    if (it == names->end()) it = names->emplace(path, path.empty() ? "" : ttf_family_name(path)).first;
    return it->second;
  };
}

SceneFaceQuery face_files_once(SceneFaceQuery files) {
  if (!files) return {};
  auto paths = std::make_shared<std::map<std::tuple<std::string, bool, bool>, std::string>>();
  return [files = std::move(files), paths](const std::string& family, bool bold, bool italic) {
    const auto key = std::make_tuple(family, bold, italic);
    auto it = paths->find(key);
    // An empty answer is stored too, so a face that wasn't found is not looked for again.
    if (it == paths->end()) it = paths->emplace(key, files(family, bold, italic)).first;
    return it->second;
  };
}

// Weight and slant have three cases: 1 turns the style on, -1 takes the item's, and other values
// turn it off even when the item has it. The family is a reference into the run or the item, so
// the result must not outlive them.
RunFace scene_run_face(const SceneItem& item, const SceneTextRun& run) {
  return {run.family.empty() ? item.font_family : run.family, run.weight == 1 || (run.weight == -1 && item.bold),
          run.slant == 1 || (run.slant == -1 && item.italic)};
}

SceneFaceQuery scene_face_files(const VectorScene& scene, const SceneFaceQuery& files) {
  if (!files) return {};
  auto paths = std::make_shared<std::map<std::tuple<std::string, bool, bool>, std::string>>();
  for (const SceneItem& item : scene.items)
    for (const SceneTextRun& run : item.runs) {
      const RunFace face = scene_run_face(item, run);
      auto key = std::make_tuple(face.family, face.bold, face.italic);
      if (paths->count(key) == 0) paths->emplace(key, files(face.family, face.bold, face.italic));
    }
  // The returned query only looks up and never inserts, so the map stays unchanged once it is
  // built.
  return [paths](const std::string& family, bool bold, bool italic) {
    const auto it = paths->find(std::make_tuple(family, bold, italic));
    return it == paths->end() ? std::string() : it->second;
  };
}

// The path is stored before the load, so a file that failed is not read again until another path
// has been asked for. The reference is to the same static object each time; a call with another
// path changes the font behind references already handed out.
const LabelFont& cached_label_font(const std::string& path) {
  static std::string slot_path;
  static LabelFont slot;
  if (path != slot_path) {
    slot_path = path;
    load_font(path, slot);
  }
  return slot;
}

std::vector<int> label_code_points(std::string_view text) {
  std::vector<int> cps;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // Bytes C3 A9 give n = 2 and (3 << 6) | 0x29 = U+00E9. A stray continuation byte, or a lead
    // byte whose sequence runs past the end, counts as one code point with the byte's own value.
    size_t n = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
    if (i + n > text.size()) n = 1;
    int cp = n == 1 ? lead : n == 2 ? (lead & 0x1F) : n == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += n;
    if (is_combining_mark(cp)) continue;
    cps.push_back(cp);
  }
  return cps;
}

int ttf_kern_units(const LabelFont& f, int a, int b) { return stbtt_GetCodepointKernAdvance(&f.info, a, b); }

VecPt ttf_measure_text(const LabelFont& f, std::string_view text, float size) {
  // Without a font the width is a guess of 0.55 em per byte: "CH3" at size 10 measures 16.5.
  if (!f.ok) return {0.55f * size * float(text.size()), size};
  const std::vector<int> cps = label_code_points(text);
  float w = 0;
  for (size_t i = 0; i < cps.size(); ++i)
    w += ttf_code_point_advance(f, cps[i], i + 1 < cps.size() ? cps[i + 1] : -1, size);
  return {w, size};
}

float ttf_code_point_advance(const LabelFont& f, int cp, int next, float size) {
  const float sc = em_scale(f, size);
  return advance_units(f, cp) * sc + (next >= 0 ? kern_units(f, cp, next) * sc : 0.0f);
}

void ttf_glyph_ink(const LabelFont& f, const ChemRun& run, float size, std::vector<labelink::GlyphInk>& out) {
  if (!f.ok || run.text.empty()) return;
  const float sc = em_scale(f, size);
  // The baseline lies 0.8 em below the top: at size 10 and 1000 units per em, a yMax of 700 lands
  // at 8 - 7 = 1.
  byte_glyph_ink(f, run.text, sc, [&](float y) { return 0.8f * size - y * sc; }, out);
}

// The callables hold the shared pointer, so the font lives as long as they do and does not depend
// on the process-wide slot.
bool ttf_label_metrics(std::shared_ptr<const LabelFont> font, TextMeasure& measure,
                       labelink::GlyphInkProvider& glyph_ink) {
  if (!font || !font->ok) return false;
  measure = [font](const std::string& text, float size) { return ttf_measure_text(*font, text, size); };
  glyph_ink = [font](const ChemRun& run, float size, std::vector<labelink::GlyphInk>& out) {
    ttf_glyph_ink(*font, run, size, out);
  };
  return true;
}

bool ttf_label_metrics(const std::string& path, TextMeasure& measure, labelink::GlyphInkProvider& glyph_ink) {
  if (!cached_label_font(path).ok) return false;
  // Only the path is captured, so using callables of two different paths in turn reloads a file at
  // every switch.
  measure = [path](const std::string& text, float size) { return ttf_measure_text(cached_label_font(path), text, size); };
  glyph_ink = [path](const ChemRun& run, float size, std::vector<labelink::GlyphInk>& out) {
    ttf_glyph_ink(cached_label_font(path), run, size, out);
  };
  return true;
}

// Loads into a local font, which leaves the cached slot and references to it alone. With 1000
// units per em, an ascent of 950 and a descent of -250 the ratio is 1000 / 1200, about 0.83.
float ttf_em_ratio(const std::string& path) {
  LabelFont f;
  if (!load_font(path, f)) return 0;
  const double inv_u = 1.0 / double(f.units_per_em);
  if (!(inv_u > 0)) return 0;
  return float((1.0 / double(f.ascent - f.descent)) / inv_u);
}

}  // namespace quorvane
