/*
 * Lays out and draws a stoichiometry table, either with species as rows under column headers or
 * with species as columns beside property labels. layout_table fixes the sizes from the rows and
 * style alone, without a painter; paint_table then walks the same distances, so a spacing changed
 * in one must be changed in the other. Figures come from compute_amounts on each paint, and the
 * cell text functions choose wording and colour. TablePen works in table units, maps them to the
 * view and records the cell rectangles when asked to.
 */
#include "reaction/stoich_painter.h"

#include <algorithm>
#include <cstdio>

#include "core/utf8_cut.h"

namespace quorvane::stoichtab {

namespace {

using namespace colours;

// The margin inside the table's border; the 4.8 added to widths and heights in layout_table is
// this margin on both sides.
constexpr float kPad = 2.4f;
// The cell frame in paint_table and the sums in layout_table count on this row height.
constexpr float kRow = 4.8f;
constexpr float kCellText = 2.7f;
constexpr float kHeaderText = 2.322f;
constexpr float kTitleText = 3.2f;
// The width of one species in the columns layout; the literals 13.8 and 14.4 in paint_table are
// this less a small margin.
constexpr float kSpeciesWidth = 15.0f;

CellText cell(std::string text, uint32_t colour, bool numeric = true) { return {std::move(text), colour, numeric}; }
CellText dash() { return cell("-", kDerived); }

const StoichColumn& column_of(int c, bool product) {
  return product ? product_columns[size_t(c)] : reactant_columns[size_t(c)];
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// Table colours (red lowest) as the painter's (red in the third byte).
uint32_t argb(uint32_t abgr) { return (abgr & 0xFF00FF00u) | ((abgr >> 16) & 0xFFu) | ((abgr & 0xFFu) << 16); }

// An estimate from the character count, since layout_table has no painter to measure with.
// "Starting materials" comes to 18 * 3.2 * 0.52, about 30 mm, so it is wider than a single 15 mm
// species column.
float title_width(const char* title) { return float(std::string(title).size()) * kTitleText * 0.52f; }

}  // namespace

// Returns column numbers in ascending order, not positions on screen. With the default mask 191
// bit 64 is off, so column 2 is left out and the list goes 0, 1, 3.
std::vector<int> visible_columns(uint32_t mask, bool product) {
  std::vector<int> out;
  const size_t n = product ? product_columns.size() : reactant_columns.size();
  for (size_t c = 0; c < n; ++c) {
    const uint32_t bit = column_of(int(c), product).mask;
    if (bit == 0 || (bit & mask) != 0) out.push_back(int(c));
  }
  return out;
}

// The format must hold exactly one conversion for a double. Text beyond 47 characters is cut off
// by snprintf.
std::string format_number(double value, const char* format) {
  char buf[48];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

// The colour tells where a figure comes from: kNormal for the row's own data, kHighlight for
// results from an entered amount, kDerived for plans and placeholders. The cases are the positions
// in reactant_columns.
CellText reactant_cell_text(const StoichEntry& e, const StoichEntryResult& r, int column) {
  switch (column) {
    case 0: return cell(e.label.empty() ? e.formula : e.label, kNormal, false);
    case 1: return cell(format_number(e.average_mass, "%.2f"), kNormal);
    case 2: return cell(format_number(e.exact_mass, "%.4f"), kNormal);
    case 3:
      // The order of these tests decides the word. A forced row that does not limit, say because
      // it has no amount yet, still reads Yes, but in the derived colour.
      if (e.limiting == LimitingMode::Solvent) return cell("solvent", kDerived, false);
      if (r.is_limiting) return cell("Yes", kHighlight, false);
      if (e.limiting == LimitingMode::Forced) return cell("Yes", kDerived, false);
      if (e.limiting == LimitingMode::Excluded) return cell("no", kDerived, false);
      return cell("", kDerived, false);
    case 4:
      // A solvent is counted by its volume, not in equivalents.
      if (e.limiting == LimitingMode::Solvent && !(e.equiv > 0)) return dash();
      // Once an amount is known, the equivalents really used replace the entered ones: 2 mmol at a
      // scale of 1.5 shows 1.33, although cell_value still edits the entered figure.
      return cell(format_number(r.has_actual_equiv ? r.actual_equiv : e.equiv, "%.2f"), kNormal);
    case 5:
      if (e.sample_mg > 0) return cell(format_number(e.sample_mg, "%.1f"), kNormal);
      // An amount that came from a volume leaves nothing to weigh, so a dash stands here rather
      // than a proposed mass.
      if (r.has_amount || !r.has_weigh) return dash();
      return cell(format_number(r.weigh_mg, "%.1f"), kDerived);
    case 6: return cell(format_number(e.content_pct, "%.0f"), kNormal);
    case 7: return e.conc_m > 0 ? cell(format_number(e.conc_m, "%.2f"), kNormal) : dash();
    case 8: return e.density_g_ml > 0 ? cell(format_number(e.density_g_ml, "%.3f"), kNormal) : dash();
    case 9:
      if (e.volume_ml > 0) return cell(format_number(e.volume_ml, "%.2f"), kNormal);
      // Without an entered volume this shows the volume still to be added, which compute_amounts
      // gives only when a concentration or density is known.
      return r.has_add ? cell(format_number(r.add_ml, "%.2f"), kDerived) : dash();
    case 10:
      if (r.has_amount) return cell(format_number(r.mmol, "%.3f"), kHighlight);
      return r.has_plan ? cell(format_number(r.planned_mmol, "%.3f"), kDerived) : dash();
    case 11:
      if (r.has_amount) return cell(format_number(r.mass_mg, "%.1f"), kHighlight);
      return r.has_plan ? cell(format_number(r.planned_mg, "%.1f"), kDerived) : dash();
    case 12: return r.has_molarity ? cell(format_number(r.rxn_molarity, "%.3f"), kHighlight) : dash();
    default: return cell("", kNormal);
  }
}

// The cases follow product_columns. Expected figures (5 and 6) need a limiting row, obtained ones
// (9 and 10) need a received mass, and the yield needs both.
CellText product_cell_text(const StoichEntry& e, const StoichEntryResult& r, int column) {
  switch (column) {
    case 0: return cell(e.label.empty() ? e.formula : e.label, kNormal, false);
    case 1: return cell(format_number(e.average_mass, "%.2f"), kNormal);
    case 2: return cell(format_number(e.exact_mass, "%.4f"), kNormal);
    case 3: return cell(format_number(e.equiv, "%.2f"), kNormal);
    case 4: return cell(format_number(e.conversion_pct, "%.0f"), kNormal);
    case 5: return r.has_plan ? cell(format_number(r.planned_mg, "%.1f"), kDerived) : dash();
    case 6: return r.has_plan ? cell(format_number(r.planned_mmol, "%.3f"), kDerived) : dash();
    case 7: return e.received_mg > 0 ? cell(format_number(e.received_mg, "%.1f"), kNormal) : dash();
    case 8: return cell(format_number(e.purity_pct, "%.0f"), kNormal);
    case 9: return r.has_amount ? cell(format_number(r.mass_mg, "%.1f"), kHighlight) : dash();
    case 10: return r.has_amount ? cell(format_number(r.mmol, "%.3f"), kHighlight) : dash();
    case 11: return r.has_yield ? cell(format_number(r.yield_pct, "%.1f"), kHighlight) : dash();
    default: return cell("", kNormal);
  }
}

// Thickness scales with the view but never falls below the view's hairline, so rules stay visible
// when zoomed out.
float TablePen::width(float thickness) const { return std::max(thickness * view_.map.scale, view_.hairline); }

void TablePen::fill_rect(float x0, float y0, float x1, float y1, uint32_t colour, float rounding) {
  out_.fill_rect(view_.map.map(x0, y0), view_.map.map(x1, y1), rounding * view_.map.scale, argb(colour));
}

void TablePen::stroke_rect(float x0, float y0, float x1, float y1, uint32_t colour, float rounding, float thickness) {
  out_.stroke_rect(view_.map.map(x0, y0), view_.map.map(x1, y1), rounding * view_.map.scale, width(thickness),
                   argb(colour));
}

void TablePen::line(float x0, float y0, float x1, float y1, uint32_t colour, float thickness) {
  out_.line(view_.map.map(x0, y0), view_.map.map(x1, y1), width(thickness), argb(colour));
}

// Measures at the size really drawn and converts back to table units, so alignment holds at each
// zoom. A scale of 0 gives width 0 instead of a division by zero.
float TablePen::text_width(const std::string& text, float size) {
  const float s = view_.map.scale;
  return s > 0 ? out_.text_width(text, size * s) / s : 0;
}

void TablePen::text(float x, float y, float size, uint32_t colour, const std::string& text) {
  out_.text(view_.map.map(x, y), size * view_.map.scale, argb(colour), text);
}

// Rectangles are recorded in the table's own coordinates, before the view mapping. Without a list
// nothing is recorded.
void TablePen::cell(int entry, int column, bool product, float x0, float y0, float x1, float y1) {
  if (cells_) cells_->push_back({entry, column, product, x0, y0, x1, y1});
}

// Splits the text into runs of digits and non-digits and sets digit runs smaller and lower:
// C6H12O6 becomes C, 6, H, 12, O, 6. A number at the very start, as in 2-MeTHF, stays full size.
// With draw off it only measures, and the returned width is the same either way.
float paint_formula(TablePen& p, float x, float y, float size, uint32_t colour, const std::string& text,
                    bool draw) {
  const float x0 = x;
  size_t i = 0;
  while (i < text.size()) {
    const bool digits = digit(text[i]);
    size_t j = i;
    while (j < text.size() && digit(text[j]) == digits) ++j;
    const std::string run = text.substr(i, j - i);
    const bool sub = digits && i > 0;
    const float s = sub ? size * 0.76f : size;
    if (draw) p.text(x, sub ? y + 0.26f * size : y, s, colour, run);
    x += p.text_width(run, s);
    i = j;
  }
  return x - x0;
}

// A stored mask of 0 means the table has no choice of its own and takes the default columns.
TableStyle stored_table_style(const PlacedStoichTable& table) {
  return {table.view_columns != 0 ? table.view_columns : kDefaultColumnMask, table.view_layout == 1};
}

// Computes sizes and offsets relative to the table's corner; nothing is drawn and the table is not
// changed. Sections without rows take no space.
TableLayout layout_table(const TableStyle& style, const PlacedStoichTable& table) {
  TableLayout L;
  L.columns_layout = style.columns_layout;
  static const char* titles[3] = {"Starting materials", "Reagents", "Products"};
  for (int s = 0; s < 3; ++s) {
    L.sections[s].title = titles[s];
    L.sections[s].role = uint8_t(s);
  }
  for (const StoichEntry& e : table.rows)
    if (e.role <= 2) ++L.sections[e.role].rows;
  const bool in = L.sections[0].rows > 0 || L.sections[1].rows > 0;
  const bool out = L.sections[2].rows > 0;
  // Room for the volume line is kept under the same condition by which paint_table draws it.
  const float volume_line = reaction_volume(table.rows, table.solvent) > 0 ? 4.4f : 0.0f;
  const std::vector<int> rc = visible_columns(style.column_mask, false);
  const std::vector<int> pc = visible_columns(style.column_mask, true);
  if (!style.columns_layout) {
    L.reactant_columns = rc;
    L.product_columns = pc;
    for (int c : rc) L.in_width += reactant_columns[size_t(c)].width;
    for (int c : pc) L.out_width += product_columns[size_t(c)].width;
    // The wider of the two column sets decides, and a set counts only if it has rows to show.
    L.width = std::max(in ? L.in_width : 0.0f, out ? L.out_width : 0.0f) + 4.8f;
    L.height = 4.8f;
    int drawn = 0;
    // Each section takes 5.2 for its title and 4.0 for its headers, and each one after the first a
    // gap of 1.8. Two reactants and one product without a volume line give 4.8 + 18.8 + 15.8 =
    // 39.4.
    for (const TableSection& s : L.sections)
      if (s.rows > 0) L.height += 9.2f + kRow * float(s.rows) + (drawn++ ? 1.8f : 0.0f);
    L.height += volume_line;
    return L;
  }
  if (in) L.reactant_columns = rc;
  if (out) L.product_columns = pc;
  // The property labels take the first 19.8 of a block; species columns start after them.
  float c = 19.8f;
  if (L.sections[0].rows > 0) {
    L.section_x[0] = 19.8f;
    c = 19.8f + std::max(title_width(titles[0]), kSpeciesWidth * float(L.sections[0].rows));
  }
  if (L.sections[1].rows > 0) {
    // The gap separates starting materials from reagents, so it is left out when there are only
    // reagents.
    if (L.sections[0].rows > 0) c += 3.4f;
    L.section_x[1] = c;
    c += std::max(title_width(titles[1]), kSpeciesWidth * float(L.sections[1].rows));
  }
  if (in) {
    L.in_width = c + 1.8f;
    L.in_offset = 0;
  }
  // The product block stands to the right of the input block, 5 apart, or at the left edge when
  // there are no inputs.
  float b = L.in_width;
  if (out) {
    if (in) b += 5;
    L.out_offset = b;
    L.section_x[2] = b + 19.8f;
    // 21.6 is the label strip of 19.8 plus 1.8 at the right edge.
    L.out_width = std::max(title_width(titles[2]), kSpeciesWidth * float(L.sections[2].rows)) + 21.6f;
    b += L.out_width;
  }
  // Both blocks get the height of the longer property list so that their lower edges agree. The
  // default mask shows 12 reactant and 11 product columns, hence 12 * 4.8 = 57.6.
  const size_t props = std::max(L.reactant_columns.size(), L.product_columns.size());
  L.property_height = kRow * float(props);
  L.width = b + 4.8f;
  L.height = L.property_height + 13.6f + volume_line;
  return L;
}

namespace {

// Column 0 goes through paint_formula for its subscripts. Numbers end 1.2 before the cell's right
// edge, words start at the left.
void draw_cell(TablePen& p, const CellText& t, int column, float x, float y, float width) {
  if (column == 0) {
    paint_formula(p, x, y + 0.7f, kCellText, t.colour, t.text, true);
  } else if (!t.text.empty()) {
    const float w = p.text_width(t.text, kCellText);
    p.text(t.numeric ? x + width - 1.2f - w : x, y + 0.7f, kCellText, t.colour, t.text);
  }
}

// The row's role must agree with the column set in use, because the same number means different
// columns for products.
CellText text_of(const StoichEntry& e, const StoichEntryResult& r, int column) {
  return e.role == 2 ? product_cell_text(e, r, column) : reactant_cell_text(e, r, column);
}

// Names the solvent rows that have a volume, joined by " + ". When the volume comes from the
// table's own solvent figure alone there are no names, and the line starts with plain "Solvent".
std::string solvent_line(const PlacedStoichTable& table, double volume) {
  std::string names;
  for (const StoichEntry& e : table.rows)
    if (e.limiting == LimitingMode::Solvent && e.volume_ml > 0)
      names += (names.empty() ? "" : " + ") + (e.label.empty() ? e.formula : e.label);
  const std::string tail = format_number(volume, "%.2f") + " mL total reaction volume";
  const std::string line = names.empty() ? "Solvent " + tail : "Solvent: " + names + "   " + tail;
  return std::string(utf8_prefix_bytes(line, 191));  // at most 191 bytes, whole characters
}

}  // namespace

// Paints from back to front: shadow, background and border, then highlights and stripes, then
// frames and text. The order matters, as each fill would cover what was drawn before it.
void paint_table(const PlacedStoichTable& table, const TableStyle& style, ObjectPainter& painter,
                 const TableView& view, std::vector<TableCell>* cells) {
  if (table.rows.empty()) return;
  TablePen p(painter, view, cells);
  // An editable cell whose row runs from y to y + 4.8.
  auto cell_frame = [&](float cx, float cy, float w) {
    if (style.cell_frames) p.stroke_rect(cx - 0.5f, cy + 0.3f, cx + w - 0.9f, cy + 4.5f, kCellFrameColour, 0.6f, 0.14f);
  };
  const TableLayout L = layout_table(style, table);
  const float x = table.x, y = table.y, W = L.width, H = L.height;
  p.fill_rect(x + 0.5f, y + 0.7f, x + W + 0.5f, y + H + 0.7f, kShadow, 1.4f);
  p.fill_rect(x, y, x + W, y + H, kBackground, 1.4f);
  p.stroke_rect(x, y, x + W, y + H, kBorder, 1.4f, 0.22f);
  // One result per row at the same index, so the row index serves both lists below.
  const std::vector<StoichEntryResult> results = compute_amounts(table.rows, table.solvent);
  const float left = x + kPad;
  float T = y + kPad;

  if (!L.columns_layout) {
    bool first = true;
    for (const TableSection& s : L.sections) {
      if (s.rows == 0) continue;
      // The gap comes before each section but the first, as counted in layout_table.
      if (!first) T += 1.8f;
      first = false;
      p.text(left, T + 0.2f, kTitleText, kHighlight, s.title);
      T += 5.2f;
      p.line(left, T - 0.7f, x + W - kPad, T - 0.7f, kRule, 0.16f);
      const bool product = s.role == 2;
      const std::vector<int>& cols = product ? L.product_columns : L.reactant_columns;
      float cx = left;
      for (int c : cols) {
        const StoichColumn& col = column_of(c, product);
        const std::string header = col.header;
        if (!header.empty())
          p.text(c == 0 ? cx : cx + col.width - 1.2f - p.text_width(header, kHeaderText), T, kHeaderText, kHeader,
                 header);
        cx += col.width;
      }
      T += 4.0f;
      // Counts rows within the section, so striping starts afresh in each one even when roles are
      // mixed in table.rows.
      int k = 0;
      for (size_t i = 0; i < table.rows.size(); ++i) {
        const StoichEntry& e = table.rows[i];
        if (e.role != s.role) continue;
        // The limiting row's highlight takes the place of the stripe.
        if (results[i].is_limiting)
          p.fill_rect(x + 1.6f, T, x + W - 1.6f, T + kRow, kLimiting, 0.7f);
        else if (k % 2 == 1)
          p.fill_rect(x + 1.6f, T, x + W - 1.6f, T + kRow, kStripe, 0.7f);
        cx = left;
        for (int c : cols) {
          const float w = column_of(c, product).width;
          if (cell_is_interactive(c, product)) cell_frame(cx, T, w);
          draw_cell(p, text_of(e, results[i], c), c, cx, T, w);
          // The recorded entry is the index into table.rows, not the place within the section, so
          // it can be used to reach the row directly.
          p.cell(int(i), c, product, cx, T, cx + w, T + kRow);
          cx += w;
        }
        T += kRow;
        ++k;
      }
    }
  } else {
    // 11.2 is the 2.4 margin plus 8.8 for the title and its rule; the property rows end here.
    const float block_bottom = y + 11.2f + L.property_height;
    if (L.in_width > 0) {
      p.fill_rect(left + L.in_offset, y + kPad, left + L.in_offset + L.in_width, block_bottom, kBlock, 1.1f);
      p.stroke_rect(left + L.in_offset, y + kPad, left + L.in_offset + L.in_width, block_bottom, kBlockBorder, 1.1f,
                    0.18f);
    }
    if (L.out_width > 0) {
      p.fill_rect(left + L.out_offset, y + kPad, left + L.out_offset + L.out_width, block_bottom, kBlock, 1.1f);
      p.stroke_rect(left + L.out_offset, y + kPad, left + L.out_offset + L.out_width, block_bottom, kBlockBorder,
                    1.1f, 0.18f);
    }
    // The species column of every row: (row index, x).
    std::vector<std::pair<size_t, float>> in_cols, out_cols;
    for (int s = 0; s < 3; ++s) {
      if (L.sections[s].rows == 0) continue;
      const float sx = left + L.section_x[s];
      p.text(sx, y + 4.4f, kTitleText, kHighlight, L.sections[s].title);
      p.line(sx, y + 8.7f, sx + kSpeciesWidth * float(L.sections[s].rows) - 0.6f, y + 8.7f, kRule, 0.16f);
      int j = 0;
      for (size_t i = 0; i < table.rows.size(); ++i)
        if (table.rows[i].role == s) (s == 2 ? out_cols : in_cols).emplace_back(i, sx + kSpeciesWidth * float(j++));
    }
    // Drawn over the full property height before the stripes, which then skip the limiting species
    // and leave its highlight unbroken.
    for (const auto& [i, cx] : in_cols)
      if (results[i].is_limiting)
        p.fill_rect(cx - 0.6f, y + 9.0f, cx + 14.4f, y + 9.4f + L.property_height, kLimiting, 0.7f);
    // Draws one block property by property: line j of the block is column cols[j], and each
    // species adds one cell to it.
    auto part = [&](const std::vector<int>& cols, const std::vector<std::pair<size_t, float>>& species, float offset,
                    bool product) {
      // layout_table leaves the list empty for a side without rows, so no labels are drawn there.
      if (cols.empty()) return;
      const float label_x = left + offset + 1.8f;
      for (size_t j = 0; j < cols.size(); ++j) {
        const int c = cols[j];
        const float R = y + 9.4f + kRow * float(j);
        if (j % 2 == 1) {
          p.fill_rect(label_x - 0.8f, R, label_x + 17.4f, R + kRow, kStripe, 0.7f);
          for (const auto& [i, cx] : species)
            if (!results[i].is_limiting) p.fill_rect(cx - 0.6f, R, cx + 14.4f, R + kRow, kStripe, 0.7f);
        }
        const std::string header = column_of(c, product).header;
        if (!header.empty()) p.text(label_x, R + 0.7f, kHeaderText, kHeader, header);
        for (const auto& [i, cx] : species) {
          const CellText t = text_of(table.rows[i], results[i], c);
          if (cell_is_interactive(c, product)) cell_frame(cx, R, kSpeciesWidth);
          if (c == 0) {
            // Measured first without drawing, then shrunk to fit 13.8: a name 17.25 wide is drawn
            // at 0.8 of the size. The factor stops at 0.7 to keep the text readable.
            const float w = paint_formula(p, cx, R + 0.7f, kCellText, t.colour, t.text, false);
            const float size = w > 13.8f ? kCellText * std::max(13.8f / w, 0.7f) : kCellText;
            paint_formula(p, cx, R + 0.7f, size, t.colour, t.text, true);
          } else if (!t.text.empty()) {
            const float w = p.text_width(t.text, kCellText);
            p.text(t.numeric ? cx + 13.8f - w : cx, R + 0.7f, kCellText, t.colour, t.text);
          }
          p.cell(int(i), c, product, cx, R, cx + kSpeciesWidth, R + kRow);
        }
      }
    };
    part(L.reactant_columns, in_cols, L.in_offset, false);
    part(L.product_columns, out_cols, L.out_offset, true);
    // Brings T to just below the blocks, where the row layout also leaves it, so the volume line
    // is drawn by the same code for both.
    T = y + kPad + L.property_height + 8.8f;
  }
  // This is the figure compute_amounts divides by for the molarities, so the line and the rxn M
  // column agree.
  const double volume = reaction_volume(table.rows, table.solvent);
  if (volume > 0) p.text(left, T + 0.9f, kCellText, kDerived, solvent_line(table, volume));
}

}  // namespace quorvane::stoichtab
