// Label text to styled runs: the formula conventions (counts as subscripts,
// trailing charges and R-group numbers as superscripts, isomer letters of alkyl
// abbreviations), the "^"/"_" script notation, and the markup overlay on top.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

struct ChemRun {
  std::string text;
  int32_t script = 0;   // -1 subscript, 0 baseline, +1 superscript
  int32_t bold = -1;    // -1 not set, 0 regular, 1 bold
  int32_t italic = -1;  // -1 not set, 0 upright, 1 italic
  int32_t colour = 0;   // 0 not set, else 0x1000000 | 0xRRGGBB
  std::string family;   // empty: the label's family
  float size = 1.0f;    // relative to the label's font size

  bool operator==(const ChemRun&) const = default;
};

namespace labelink {

// One glyph as a glyph-ink provider reports it. The box is relative to the pen
// position at the top of the run's line box, y down, in units of the requested size.
struct GlyphInk {
  float advance = 0;
  bool visible = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool is_round = false;  // 0, O, Q or o: clipped as the inscribed ellipse
};

// The ink of one glyph placed in label coordinates.
struct InkBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool is_round = false;
};

// Appends one GlyphInk per character of the run measured at the given size, which is
// always script_font_size(base, run.script) * run.size.
using GlyphInkProvider =
    std::function<void(const ChemRun& run, float size, std::vector<GlyphInk>& out)>;

}  // namespace labelink

std::vector<ChemRun> chem_label_runs(std::string_view text);
// The runs of a text read chemically (chem_label_runs) or, when not, with only its
// style markup applied: bold, italic, colour, family and size, no scripts.
std::vector<ChemRun> styled_text_runs(std::string_view text, bool chem);
std::vector<ChemRun> chem_text_runs(std::string_view plain);
std::vector<ChemRun> formula_runs(std::string_view plain);
void append_chem_run(std::vector<ChemRun>& runs, std::string_view text, int32_t script,
                     int32_t italic);
bool is_isomer_alkyl_at(std::string_view text, std::size_t pos);

float script_font_size(float size, int32_t script);
float script_baseline_offset(float size, int32_t script);

std::vector<std::vector<ChemRun>> split_runs_into_lines(const std::vector<ChemRun>& runs);

}  // namespace quorvane
