// A stoichiometry table as a picture: the text, format and colour of every cell,
// the table's size in sheet millimetres in the rows or the columns arrangement,
// and the drawing itself through depict's ObjectPainter, so that the canvas and
// every exported page draw a table through the same code. Table colours are
// packed red in the lowest byte, alpha in the highest; text sizes are font
// heights in mm.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/document_records.h"
#include "depict/painter.h"
#include "reaction/stoich_model.h"

namespace quorvane::stoichtab {

// A table is drawn in table millimetres (sheet millimetres: the table stands at
// its x, y) onto an ObjectPainter through `view`; `hairline` is the thinnest line
// the output draws (output units).
struct TableView {
  ViewTransform map;
  float hairline = 0;
};

// The frame of a cell a click edits, as the canvas draws it (packed red lowest).
constexpr uint32_t kCellFrameColour = 0x96D0B296u;

// A cell as drawn: its entry (row index), column and side, and its box in table
// millimetres. Recorded beside the drawing, as a plan's tags are.
struct TableCell {
  int32_t entry = -1;
  int32_t column = -1;
  bool product = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The table's drawing onto a painter: table millimetres to output units, table
// colours to the painter's, lines no thinner than the hairline, and the cells
// recorded beside (when a list is given).
class TablePen {
 public:
  TablePen(ObjectPainter& painter, const TableView& view, std::vector<TableCell>* cells = nullptr)
      : out_(painter), view_(view), cells_(cells) {}
  void fill_rect(float x0, float y0, float x1, float y1, uint32_t colour, float rounding);
  void stroke_rect(float x0, float y0, float x1, float y1, uint32_t colour, float rounding, float thickness);
  void line(float x0, float y0, float x1, float y1, uint32_t colour, float thickness);
  float text_width(const std::string& text, float size);
  // (x, y) is the top left of the text's line.
  void text(float x, float y, float size, uint32_t colour, const std::string& text);
  void cell(int entry, int column, bool product, float x0, float y0, float x1, float y1);

 private:
  float width(float thickness) const;
  ObjectPainter& out_;
  TableView view_;
  std::vector<TableCell>* cells_;
};

struct TableStyle {
  uint32_t column_mask = kDefaultColumnMask;
  bool columns_layout = false;
  bool cell_frames = false;  // frames round the cells a click edits (the canvas's)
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
// The table through the painter; its cells go to `cells` when given.
void paint_table(const PlacedStoichTable& table, const TableStyle& style, ObjectPainter& painter,
                 const TableView& view, std::vector<TableCell>* cells = nullptr);
// Digits after the first character as subscripts; the advance width in mm.
float paint_formula(TablePen& pen, float x, float y, float size, uint32_t colour, const std::string& text,
                    bool draw);
// The style an export paints the table in: its last canvas view, else rows with mask 191.
TableStyle stored_table_style(const PlacedStoichTable& table);

}  // namespace quorvane::stoichtab
