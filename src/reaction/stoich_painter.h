// The painting interface of stoichiometry tables, so the canvas and every
// exported page draw a table through the same code. Lengths are sheet
// millimetres; colours are packed red in the lowest byte, alpha in the highest.
#pragma once

#include <cstdint>
#include <string>

#include "core/document_records.h"

namespace quorvane::stoichtab {

class StoichPainter {
 public:
  virtual ~StoichPainter() = default;
  virtual void fill_rect(float x0, float y0, float x1, float y1, uint32_t colour, float rounding) = 0;
  virtual void stroke_rect(float x0, float y0, float x1, float y1, uint32_t colour, float rounding,
                           float thickness) = 0;
  virtual void line(float x0, float y0, float x1, float y1, uint32_t colour, float thickness) = 0;
  virtual float text_width(const std::string& text, float size) = 0;
  // (x, y) is the top left of the text.
  virtual void text(float x, float y, float size, uint32_t colour, const std::string& text) = 0;
  virtual void cell_highlight_frame(float x0, float y0, float x1, float y1) = 0;
  virtual void cell_hit_box(int row, int column, float x0, float y0, float x1, float y1) = 0;
};

// Column bits of the mask: 0 label, 1 formula, 2 molar mass, 3 equivalents,
// 4 mass (mg), 5 amount (mmol), 6 volume (mL), 7 role.
constexpr int kStoichColumnCount = 8;

// The table as a grid: a header row, then one row per entry, in the columns
// the mask selects, spread evenly over the table's width.
void paint_table(const PlacedStoichTable& table, uint32_t column_mask, StoichPainter& painter);

}  // namespace quorvane::stoichtab
