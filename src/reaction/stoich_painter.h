// A stoichiometry table as a picture: the text, format and colour of every cell,
// the table's size in sheet millimetres in the rows or the columns arrangement,
// and the drawing itself through StoichPainter, so that the canvas and every
// exported page draw a table through the same code. Colours are packed red in
// the lowest byte, alpha in the highest; text sizes are font heights in mm.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/document_records.h"
#include "reaction/stoich_model.h"

namespace quorvane::stoichtab {

class StoichPainter {
 public:
  virtual ~StoichPainter() = default;
  virtual void fill_rect(float x0, float y0, float x1, float y1, uint32_t colour, float rounding) = 0;
  virtual void stroke_rect(float x0, float y0, float x1, float y1, uint32_t colour, float rounding,
                           float thickness) = 0;
  virtual void line(float x0, float y0, float x1, float y1, uint32_t colour, float thickness) = 0;
  virtual float text_width(const std::string& text, float size) = 0;
  // (x, y) is the top left of the text's line.
  virtual void text(float x, float y, float size, uint32_t colour, const std::string& text) = 0;
  // An editable cell whose row runs from y to y + 4.8; painters that do not edit ignore it.
  virtual void cell_frame(float x, float y, float width) = 0;
  virtual void cell_hit_box(int entry, int column, bool product, float x0, float y0, float x1, float y1) = 0;
};

struct TableStyle {
  uint32_t column_mask = kDefaultColumnMask;
  bool columns_layout = false;
};

struct CellText {
  std::string text;
  uint32_t colour = 0;
  bool numeric = true;  // right-aligned
};

namespace colours {
constexpr uint32_t kNormal = 0xFF221E1C;
constexpr uint32_t kDerived = 0xFFACA49E;
constexpr uint32_t kHighlight = 0xFFB67631;
constexpr uint32_t kHeader = 0xFF7E7670;
constexpr uint32_t kShadow = 0x165A463C;
constexpr uint32_t kBackground = 0xFFFFFFFF;
constexpr uint32_t kBorder = 0xFFE2DAD5;
constexpr uint32_t kRule = 0xFFECE7E4;
constexpr uint32_t kLimiting = 0xFFFAF1E8;
constexpr uint32_t kStripe = 0xFFFAF8F6;
constexpr uint32_t kBlock = 0xFFFDFBFA;
constexpr uint32_t kBlockBorder = 0xFFECE6E2;
}  // namespace colours

struct TableSection {
  const char* title = "";
  uint8_t role = 0;
  int rows = 0;
};

struct TableLayout {
  bool columns_layout = false;
  float width = 0, height = 0;
  float in_width = 0, out_width = 0;
  TableSection sections[3];
  std::vector<int> reactant_columns, product_columns;  // visible columns
  // Columns arrangement, offsets from the left edge plus the 2.4 mm padding.
  float section_x[3] = {0, 0, 0};
  float in_offset = 0, out_offset = 0;
  float property_height = 0;
};

std::vector<int> visible_columns(uint32_t mask, bool product);
CellText reactant_cell_text(const StoichEntry& entry, const StoichEntryResult& result, int column);
CellText product_cell_text(const StoichEntry& entry, const StoichEntryResult& result, int column);
std::string format_number(double value, const char* format);
TableLayout layout_table(const TableStyle& style, const PlacedStoichTable& table);
void paint_table(const PlacedStoichTable& table, const TableStyle& style, StoichPainter& painter);
// Digits after the first character as subscripts; the advance width in mm.
float paint_formula(StoichPainter& painter, float x, float y, float size, uint32_t colour, const std::string& text,
                    bool draw);
// The style an export paints the table in: its last canvas view, else rows with mask 191.
TableStyle stored_table_style(const PlacedStoichTable& table);

}  // namespace quorvane::stoichtab
