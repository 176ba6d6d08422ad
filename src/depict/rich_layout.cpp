/*
 * Places styled cells in lines from top to bottom, then answers caret and pointer queries from the
 * resulting boxes. layout_rich_cells fills one glyph per cell, at the cell's own index, and at
 * least one line. The RichLayout queries only read those boxes, so a layout goes stale once the
 * cells change. move_line uses the same queries to step the caret between lines and carries the
 * wanted x from step to step.
 */
#include "depict/rich_layout.h"

#include <algorithm>

#include "depict/chem_label.h"

namespace quorvane {

RichLayout layout_rich_cells(const std::vector<RichCell>& cells, float font_px,
                             const RichCellMeasurer& measure, float line_factor) {
  RichLayout lay;
  const int32_t n = static_cast<int32_t>(cells.size());
  lay.glyphs.resize(cells.size());
  if (n == 0) {
    // An empty text still has one line, so the caret gets a height at x 0.
    lay.lines.push_back(RichLine{0, font_px * line_factor, 0, 0});
    lay.height = font_px * line_factor;
    return lay;
  }
  float t = 0;
  int32_t i = 0;
  while (true) {
    int32_t j = i;
    while (j < n && !cells[j].is_line_break()) ++j;
    if (j < n) ++j;  // the line break belongs to its line

    // Starting at 1 keeps a line of small cells at normal height. With font_px 10, line_factor 1.2
    // and a largest size of 2, line_px is 20 and line_h 24.
    float largest = 1.0f;
    for (int32_t k = i; k < j; ++k) largest = std::max(largest, cells[k].size);
    const float line_px = font_px * largest;
    const float line_h = line_px * line_factor;

    float x = 0;
    const int32_t line_index = static_cast<int32_t>(lay.lines.size());
    for (int32_t k = i; k < j; ++k) {
      const RichCell& c = cells[k];
      RichGlyph& g = lay.glyphs[k];
      const float gs = font_px * c.size;
      g.size = script_font_size(gs, c.script);
      // 0.8 puts the baselines of differently sized glyphs on one line; the
      // first term centres the line's font box in the line height.
      g.y = t + (line_h - line_px) * 0.5f + (line_px - gs) * 0.8f +
            script_baseline_offset(gs, c.script);
      g.x = x;
      g.width = c.is_line_break() || !measure ? 0.0f : measure(c, g.size);
      g.line = line_index;
      x += g.width;
    }
    lay.width = std::max(lay.width, x);
    lay.lines.push_back(RichLine{t, line_h, i, j});
    t += line_h;
    if (j == n) {
      // A final line break opens an empty line with first and end both n: "a" plus a break gives
      // the cell ranges [0,2) and [2,2).
      if (cells.back().is_line_break()) {
        lay.lines.push_back(RichLine{t, font_px * line_factor, n, n});
        t += font_px * line_factor;
      }
      break;
    }
    i = j;
  }
  lay.height = t;
  return lay;
}

int32_t RichLayout::line_of(int32_t index) const {
  if (lines.empty()) return 0;
  const int32_t count = static_cast<int32_t>(lines.size());
  for (int32_t l = 0; l < count; ++l) {
    const RichLine& ln = lines[l];
    int32_t last_excluded = (ln.end > ln.first && l + 1 < count) ? 1 : 0;
    if (ln.first <= index && index <= ln.end - last_excluded) return l;
  }
  return count - 1;
}

CaretBox RichLayout::caret_position(int32_t index) const {
  if (lines.empty()) return {};
  const RichLine& ln = lines[line_of(index)];
  CaretBox box{0, ln.top, ln.height};
  if (index >= ln.first && index < ln.end && index < static_cast<int32_t>(glyphs.size()))
    box.x = glyphs[index].x;
  else if (ln.end > ln.first)
    box.x = glyphs[ln.end - 1].x + glyphs[ln.end - 1].width;
  return box;
}

int32_t RichLayout::index_in_line(int32_t l, float x) const {
  const RichLine& ln = lines[l];
  bool more = l + 1 < static_cast<int32_t>(lines.size());
  int32_t stop = (ln.end > ln.first && more) ? ln.end - 1 : ln.end;
  // The middle of a glyph decides: at x 10 with width 8, a point at 13 gives the index before it,
  // a point at 14 moves on.
  for (int32_t k = ln.first; k < stop; ++k)
    if (glyphs[k].x + glyphs[k].width * 0.5f > x) return k;
  return stop;
}

int32_t RichLayout::hit_test(float x, float y) const {
  if (lines.empty()) return 0;
  int32_t l = 0;
  while (l + 1 < static_cast<int32_t>(lines.size()) && lines[l + 1].top <= y) ++l;
  return index_in_line(l, x);
}

}  // namespace quorvane

void StyledEditState::move_line(const quorvane::RichLayout& layout, int direction, bool extend) {
  const int32_t n = static_cast<int32_t>(cells.size());
  float x = layout.lines.empty() ? 0.0f : layout.caret_position(caret).x;
  // A negative preferred_x means none is set. Keeping the goal lets the caret return to its column
  // after crossing a short line.
  float goal = preferred_x >= 0 ? preferred_x : x;
  int32_t target = layout.line_of(caret) + direction;
  int32_t index;
  if (target < 0) {
    index = 0;
  } else if (layout.lines.empty() || target >= static_cast<int32_t>(layout.lines.size())) {
    index = n;
  } else {
    const quorvane::RichLine& tl = layout.lines[target];
    float m = tl.top + tl.height * 0.5f;
    int32_t l = 0;
    while (l + 1 < static_cast<int32_t>(layout.lines.size()) && layout.lines[l + 1].top <= m) ++l;
    index = layout.index_in_line(l, goal);
  }
  caret = std::clamp<int32_t>(index, 0, n);
  if (!extend) anchor = caret;
  preferred_x = goal;
  last_edit_kind = 0;
  has_pending = false;
}
