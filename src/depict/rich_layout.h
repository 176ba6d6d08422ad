// Line layout of styled cells for the in-place editor: glyph boxes, line boxes,
// caret position and hit test. Lines end only at line-break cells.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "depict/rich_edit.h"

namespace quorvane {

struct RichGlyph {
  float x = 0;  // from the start of the line
  float y = 0;  // top of the glyph from the top of the text
  float width = 0;
  float size = 0;  // pixel size the glyph is drawn and measured at
  int32_t line = 0;
};

struct RichLine {
  float top = 0;
  float height = 0;
  int32_t first = 0;
  int32_t end = 0;  // one past the last cell; a line break ends its line
};

struct CaretBox {
  float x = 0;
  float top = 0;
  float height = 0;
};

struct RichLayout {
  std::vector<RichGlyph> glyphs;
  std::vector<RichLine> lines;
  float width = 0;
  float height = 0;

  CaretBox caret_position(int32_t index) const;
  int32_t line_of(int32_t index) const;
  int32_t hit_test(float x, float y) const;
  // The caret index nearest to x within a line; the line break is not a target.
  int32_t index_in_line(int32_t line, float x) const;
};

// Advance width in pixels of a cell drawn at a glyph size.
using RichCellMeasurer = std::function<float(const RichCell& cell, float size)>;

RichLayout layout_rich_cells(const std::vector<RichCell>& cells, float font_px,
                             const RichCellMeasurer& measure, float line_factor);

}  // namespace quorvane
