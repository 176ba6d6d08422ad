#include "reaction/stoich_painter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace quorvane::stoichtab {

namespace {

constexpr std::array<const char*, kStoichColumnCount> kHeaders = {
    "Compound", "Formula", "MW", "Equiv", "Mass (mg)", "mmol", "Vol (mL)", "Role"};
constexpr uint32_t kInk = 0xFF1A1A1Au;
constexpr uint32_t kHeaderFill = 0xFFEFEFEFu;
constexpr float kRowHeight = 5.0f;
constexpr float kTextSize = 3.0f;

std::string number_text(double v, int decimals) {
  if (!std::isfinite(v)) return "";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return std::string(buf, res.ptr);
}

std::string cell_text(const StoichEntry& e, int column) {
  const double mmol = e.average_mass > 0 ? e.sample_mg / e.average_mass : 0;
  switch (column) {
    case 0: return e.label;
    case 1: return e.formula;
    case 2: return e.average_mass > 0 ? number_text(e.average_mass, 2) : "";
    case 3: return number_text(e.equiv, 2);
    case 4: return e.sample_mg > 0 ? number_text(e.sample_mg, 1) : "";
    case 5: return mmol > 0 ? number_text(mmol, 3) : "";
    case 6: return e.volume_ml > 0 ? number_text(e.volume_ml, 2) : "";
    case 7: return e.role == 0 ? "SM" : e.role == 1 ? "Reagent" : "Product";
  }
  return "";
}

}  // namespace

void paint_table(const PlacedStoichTable& table, uint32_t column_mask, StoichPainter& painter) {
  std::vector<int> columns;
  for (int c = 0; c < kStoichColumnCount; ++c)
    if (column_mask & (1u << c)) columns.push_back(c);
  if (columns.empty()) return;
  const float width = std::fabs(table.w) > 0 ? std::fabs(table.w) : 80.0f;
  const float cw = width / float(columns.size());
  const float x0 = table.x, y0 = table.y;
  const float y1 = y0 + kRowHeight * float(table.rows.size() + 1);
  painter.fill_rect(x0, y0, x0 + width, y0 + kRowHeight, kHeaderFill, 0);
  const float pad = (kRowHeight - kTextSize) / 2;
  for (size_t i = 0; i < columns.size(); ++i)
    painter.text(x0 + cw * float(i) + pad, y0 + pad, kTextSize, kInk, kHeaders[size_t(columns[i])]);
  for (size_t r = 0; r < table.rows.size(); ++r) {
    const float top = y0 + kRowHeight * float(r + 1);
    for (size_t i = 0; i < columns.size(); ++i) {
      const float left = x0 + cw * float(i);
      painter.cell_hit_box(int(r), columns[i], left, top, left + cw, top + kRowHeight);
      const std::string t = cell_text(table.rows[r], columns[i]);
      if (!t.empty()) painter.text(left + pad, top + pad, kTextSize, kInk, t);
    }
    painter.line(x0, top, x0 + width, top, kInk, 0.1f);
  }
  for (size_t i = 1; i < columns.size(); ++i)
    painter.line(x0 + cw * float(i), y0, x0 + cw * float(i), y1, kInk, 0.1f);
  painter.stroke_rect(x0, y0, x0 + width, y1, kInk, 0, 0.2f);
}

}  // namespace quorvane::stoichtab
