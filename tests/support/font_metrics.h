// Real font metrics for depiction tests: a TrueType face read with
// stb_truetype gives the text measurer and glyph-ink provider that the
// structure scene takes, so pictures can be checked with true label widths.
// Liberation Sans stands in for Arial (the depiction's default family): it has
// the same advance widths, and the SVG renderer picks it for "Arial".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "depict/chem_label.h"
#include "depict/vector_scene.h"

namespace quorvane::testing {

class TrueTypeMetrics {
 public:
  // Null when no usable font file is installed.
  static std::shared_ptr<const TrueTypeMetrics> sans();

  // Width from advances and kerning at the em size; height the em size.
  VecPt measure(const std::string& text, float size) const;
  // One record per character (UTF-8 code point) with its ink box.
  void glyph_ink(const ChemRun& run, float size, std::vector<labelink::GlyphInk>& out) const;

  TextMeasure measurer() const;
  labelink::GlyphInkProvider ink_provider() const;

  ~TrueTypeMetrics();

 private:
  TrueTypeMetrics() = default;
  struct Face;
  std::unique_ptr<Face> face_;
  std::vector<unsigned char> data_;
};

}  // namespace quorvane::testing
