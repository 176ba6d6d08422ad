// The glyph-ink provider of the loaded faces: per-character ink boxes of a label run, read
// from the glyph metrics of the user interface's loaded fonts, so bonds can be cut
// back against the letters rather than the text box.
#pragma once

#include <vector>

#include "depict/chem_label.h"

struct FaceLadder;

namespace quorvane {

// What the provider reads of the label's settings.
struct LabelGlyphInkSource {
  bool rich_labels = false;          // rich-label switch: faces by family and style
  const FaceLadder* ladder = nullptr;  // the label face ladder
  int family = 0;
  int style_bits = 0;  // 1 bold, 2 italic
};

// Appends one GlyphInk per code point of the run at pixel size px. Stops at the
// end of the text or at the first byte sequence that is not valid UTF-8.
void label_glyph_ink(const LabelGlyphInkSource& source, const ChemRun& run, float px,
                     std::vector<labelink::GlyphInk>& out);

// The provider as a function object holding the source by reference.
labelink::GlyphInkProvider make_label_glyph_ink(const LabelGlyphInkSource& source);

}  // namespace quorvane
