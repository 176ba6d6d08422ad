/*
 * Turns stored markup into editor cells and back. Loading lets split_rich_text resolve the
 * backslash codes into plain text with one style per byte, then reads "^" and "_" in that text as
 * scripts, and last cuts it into cells. cells_to_markup goes the other way and leaves the style
 * codes to write_rich_markup. display_cells adds formula scripts to a copy, so they don't enter
 * the stored cells.
 */
#include "depict/rich_markup_convert.h"

#include <cstring>

#include "depict/chem_label.h"

using quorvane::RichCell;
using quorvane::RichSpan;

namespace {

bool is_alnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_sign(char c) { return c == '+' || c == '-'; }

// A one-byte letter, digit or sign cell: what the bare script form can carry.
bool bare_cell(const RichCell& c) {
  return c.text.size() == 1 && (is_alnum(c.text[0]) || is_sign(c.text[0]));
}

RichSpan span_of(const RichCell& c) {
  return RichSpan{c.bold, c.italic, c.colour, c.family, c.size};
}

}  // namespace

void StyledEditState::load_markup(std::string_view markup) {
  std::string plain;
  std::vector<RichSpan> spans;
  quorvane::split_rich_text(markup, plain, spans);
  spans.resize(plain.size());

  const std::size_t n = plain.size();
  // keep and script are indexed by byte of plain, like spans; bytes with keep false are notation
  // and make no cell.
  std::vector<bool> keep(n, true);
  std::vector<int32_t> script(n, 0);
  std::size_t i = 0;
  while (i < n) {
    char m = plain[i];
    if ((m != '^' && m != '_') || i + 1 >= n) {
      ++i;
      continue;
    }
    const int32_t value = m == '^' ? 1 : -1;
    const std::size_t d = i + 1;
    if (plain[d] == '{' && d + 1 < n) {
      std::size_t close = plain.find('}', d + 1);
      if (close == std::string::npos) {
        ++i;
        continue;
      }
      keep[i] = keep[d] = keep[close] = false;
      // Marks inside the braces are not read again: "^{a_b}" raises all of a, _ and b.
      for (std::size_t k = d + 1; k < close; ++k) script[k] = value;
      i = close + 1;
    } else if (plain[d] == '^' || plain[d] == '_') {
      // Two marks in a row are both kept as literal text.
      i = d + 1;
    } else {
      // The bare form takes letters and digits, then signs, so "x^2-3" raises "2-" and leaves the
      // 3 on the baseline.
      std::size_t j = d;
      while (j < n && is_alnum(plain[j])) ++j;
      while (j < n && is_sign(plain[j])) ++j;
      if (j > d) {
        keep[i] = false;
        for (std::size_t k = d; k < j; ++k) script[k] = value;
        i = j;
      } else {
        ++i;
      }
    }
  }

  cells.clear();
  i = 0;
  while (i < n) {
    unsigned char lead = static_cast<unsigned char>(plain[i]);
    // The lead byte gives the length of the UTF-8 character. A stray continuation byte becomes a
    // cell of its own, and a character cut off at the end is shortened to what is there.
    std::size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead < 0xC0 ? 1 : 2;
    len = std::min(len, n - i);
    if (keep[i] && lead != '\r') {
      const RichSpan& s = spans[i];
      RichCell c;
      c.text = plain.substr(i, len);
      c.bold = s.bold;
      c.italic = s.italic;
      c.colour = s.colour;
      c.family = s.family;
      c.size = s.size;
      c.script = script[i];
      cells.push_back(std::move(c));
    }
    i += len;
  }
  caret = anchor = 0;
  undo_steps.clear();
  redo_steps.clear();
  last_edit_kind = 0;
  has_pending = false;
  preferred_x = -1;
}

std::vector<RichCell> StyledEditState::display_cells() const {
  std::vector<RichCell> out = cells;
  const std::size_t n = out.size();
  std::size_t i = 0;
  while (i < n) {
    // Cells that already have a script keep it and split the text, so each unscripted stretch is
    // read as a formula by itself.
    if (out[i].script != 0 || out[i].is_line_break()) {
      ++i;
      continue;
    }
    std::size_t j = i;
    std::string run_text;
    while (j < n && out[j].script == 0 && !out[j].is_line_break()) run_text += out[j++].text;

    std::size_t cell = i;
    for (const quorvane::ChemRun& r : quorvane::formula_runs(run_text)) {
      std::size_t p = 0;
      // Steps through the run by character to stay level with the cells; the bound on cell keeps
      // it inside this stretch.
      while (p < r.text.size() && cell < j) {
        unsigned char lead = static_cast<unsigned char>(r.text[p]);
        p += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out[cell].script = r.script;
        // Only an inherited italic is changed; an explicit 0 stays upright.
        if (out[cell].italic == -1 && r.italic == 1) out[cell].italic = 1;
        ++cell;
      }
    }
    i = j;
  }
  return out;
}

namespace quorvane {

std::string cells_to_markup(const std::vector<RichCell>& cells) {
  std::string plain;
  std::vector<RichSpan> spans;
  auto put = [&](std::string_view text, const RichCell& style) {
    plain += text;
    spans.insert(spans.end(), text.size(), span_of(style));
  };
  const std::size_t n = cells.size();
  std::size_t i = 0;
  while (i < n) {
    const RichCell& c = cells[i];
    std::size_t j = i;
    if (c.script != 0)
      while (j < n && cells[j].script == c.script && !cells[j].is_line_break()) ++j;
    if (j == i) {  // unscripted, or a line break that carries a script
      put(c.text, c);
      ++i;
      continue;
    }
    bool bare = true;
    bool after_sign = false;
    for (std::size_t k = i; k < j && bare; ++k) {
      if (!bare_cell(cells[k])) {
        bare = false;
      } else if (is_sign(cells[k].text[0])) {
        after_sign = true;
      } else if (after_sign) {
        bare = false;  // a letter or digit after a sign ends the bare form
      }
    }
    // A plain letter, digit or sign right after would be read into the bare script: a raised 2
    // before a plain 3 must be written "^{2}3", since "^23" raises both.
    if (bare && j < n && bare_cell(cells[j])) bare = false;

    // The marks take the style of the cell beside them, so they don't split a style run.
    put(c.script > 0 ? "^" : "_", c);
    if (!bare) put("{", c);
    for (std::size_t k = i; k < j; ++k) put(cells[k].text, cells[k]);
    if (!bare) put("}", cells[j - 1]);
    i = j;
  }
  return write_rich_markup(plain, spans);
}

std::string edit_result_markup(const StyledEditState& state, const char* buffer) {
  if (buffer != nullptr) {
    std::string text = state.text();
    if (std::strcmp(buffer, text.c_str()) != 0) return std::string(buffer);
  }
  return cells_to_markup(state.cells);
}

}  // namespace quorvane
