// TrueType label fonts for exported pictures: one font file cached per
// process, and a text measurer and glyph-ink callback at em sizes (baseline
// 0.8 x size below the top) for scenes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <stb_truetype.h>

#include "depict/chem_label.h"
#include "depict/vector_scene.h"

namespace quorvane {

struct LabelFont {
  stbtt_fontinfo info{};
  std::vector<unsigned char> bytes;  // info points into these
  bool ok = false;
  int ascent = 0, descent = 0;  // hhea; descent is negative
  int units_per_em = 0;
};

// The one cached font; a different path replaces it (a failed path stays
// cached, not ok). The reference holds until the next call with another path.
const LabelFont& cached_label_font(const std::string& path);
// A font of its own, read from the file: null when the file is not a usable font.
std::shared_ptr<const LabelFont> load_label_font(const std::string& path);
// A string of the font's name table (1 family, 2 style, 6 PostScript name, 16
// typographic family) in ASCII, other characters as '?'; "" when absent.
std::string ttf_name_string(const stbtt_fontinfo& font, int name_id);
// The family name a file's font gives itself (the one its bold and italic
// faces share); "" when the file is not a usable font.
std::string ttf_family_name(const std::string& path);
// The family names of the files `files` gives, each file read once; empty when
// `files` is.
SceneFaceQuery face_family_names(SceneFaceQuery files);
// `files` asked once per face (a face's file is looked for in several folders);
// empty when `files` is.
SceneFaceQuery face_files_once(SceneFaceQuery files);
// The face a text run is painted in: the run's own family, weight and slant,
// else its item's.
struct RunFace {
  const std::string& family;
  bool bold = false, italic = false;
};
RunFace scene_run_face(const SceneItem& item, const SceneTextRun& run);
// The files `files` gives for every face the scene's text runs name
// (scene_run_face), asked now: a query that asks `files` nothing more (for a
// picture drawn on another thread); "" for any other face. Empty when `files` is.
SceneFaceQuery scene_face_files(const VectorScene& scene, const SceneFaceQuery& files);

// Em-size metrics over a font file: false (outputs untouched) when the file
// is not a usable font. The callables fetch the font from the cache per call.
bool ttf_label_metrics(const std::string& path, TextMeasure& measure, labelink::GlyphInkProvider& glyph_ink);
// The same over a font the callables keep; false for a null or unusable font.
bool ttf_label_metrics(std::shared_ptr<const LabelFont> font, TextMeasure& measure,
                       labelink::GlyphInkProvider& glyph_ink);
// Combining marks (U+0300 to U+036F) take no place of their own in a label.
inline bool is_combining_mark(int cp) { return cp >= 0x300 && cp <= 0x36F; }
// The code points of UTF-8 text as the em-size metrics read it: the lead byte
// gives the length (cut at the end of the text), combining marks are dropped.
std::vector<int> label_code_points(std::string_view text);
// The kerning between two code points in font units (negative: closer).
int ttf_kern_units(const LabelFont& font, int a, int b);
// {width, size} of UTF-8 text, combining marks dropped.
VecPt ttf_measure_text(const LabelFont& font, std::string_view text, float size);
// The pen's advance over one code point at an em size with its kerning against
// the next (none when next < 0), as ttf_measure_text adds them up.
float ttf_code_point_advance(const LabelFont& font, int code_point, int next, float size);
// One record per byte of the run at an em size.
void ttf_glyph_ink(const LabelFont& font, const ChemRun& run, float size, std::vector<labelink::GlyphInk>& out);
// unitsPerEm / (ascent - descent) of a font file read on its own; 0 when unusable.
float ttf_em_ratio(const std::string& path);

}  // namespace quorvane
