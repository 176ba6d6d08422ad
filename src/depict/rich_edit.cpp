/*
 * Edits styled text held as one cell per character. Index i is the gap before cell i, and the
 * selection is the half-open range between caret and anchor. The editing methods call record_undo
 * before they touch cells, since it copies the state as it stands. A style change without a
 * selection goes into the pending style, which template_style prefers when text is next typed.
 * last_edit_kind joins consecutive edits of one kind into a single undo step, and caret moves here
 * reset it to 0 so that the next edit opens a new one.
 */
#include "depict/rich_edit.h"

#include <algorithm>

namespace quorvane {

// Text of more than one byte counts as a word character, so accented letters stay inside words,
// and so does any other non-ASCII character. Empty text falls into class 2.
int RichCell::char_class() const {
  if (text == "\n") return 3;
  if (text.size() == 1) {
    unsigned char c = static_cast<unsigned char>(text[0]);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') return 0;
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return 1;
    return 2;
  }
  return text.size() > 1 ? 1 : 2;
}

// The lead byte gives the length: 0xC3 starts a two-byte character, so the bytes C3 A9 become one
// string. A stray continuation byte stands alone, and a sequence cut off by the end of the input
// is shortened to what is left.
std::vector<std::string> split_utf8_chars(std::string_view s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    len = std::min(len, s.size() - i);
    // Dropping the carriage return turns a CR LF pair into a single line break cell.
    if (c != '\r') out.emplace_back(s.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace quorvane

using quorvane::RichCell;
using quorvane::RichSpan;

namespace {

// The script is not part of a span, which is why current_script exists beside current_style.
RichSpan span_of(const RichCell& c) {
  return RichSpan{c.bold, c.italic, c.colour, c.family, c.size};
}

RichCell style_only(const RichCell& c) {
  RichCell s = c;
  s.text.clear();
  return s;
}

// Line breaks are class 3, so the word moves do not skip them as blanks.
bool is_blank(const RichCell& c) { return c.char_class() == 0; }

}  // namespace

int32_t StyledEditState::clamp_index(int32_t i) const {
  return std::clamp<int32_t>(i, 0, static_cast<int32_t>(cells.size()));
}

std::string StyledEditState::text() const {
  std::string s;
  for (const RichCell& c : cells) s += c.text;
  return s;
}

std::string StyledEditState::selected_text() const {
  std::string s;
  for (int32_t i = clamp_index(sel_lo()); i < clamp_index(sel_hi()); ++i) s += cells[i].text;
  return s;
}

std::vector<RichCell> StyledEditState::selected_cells() const {
  return std::vector<RichCell>(cells.begin() + clamp_index(sel_lo()),
                               cells.begin() + clamp_index(sel_hi()));
}

// The style new text takes when nothing says otherwise.
RichCell StyledEditState::template_style(bool line_break_script_zero) const {
  // The order is pending style, then the cell before the caret, then the first cell when the caret
  // is at the start, then the defaults for empty text.
  RichCell t;
  if (has_pending) {
    t.bold = pending_bold;
    t.italic = pending_italic;
    t.colour = pending_colour;
    t.family = pending_family;
    t.size = pending_size;
    t.script = pending_script;
    return t;
  }
  if (cells.empty()) return t;
  const RichCell& src = caret <= 0 ? cells.front() : cells[clamp_index(caret) - 1];
  t = style_only(src);
  // Keeps a script carried by a line break from spreading to the text typed after it.
  if (line_break_script_zero && src.is_line_break()) t.script = 0;
  return t;
}

void StyledEditState::set_pending(const RichCell& s) {
  pending_bold = s.bold;
  pending_italic = s.italic;
  pending_colour = s.colour;
  pending_family = s.family;
  pending_size = s.size;
  pending_script = s.script;
  has_pending = true;
}

// Without a selection no cell changes, so no undo step is recorded: the current template with the
// one attribute altered becomes the pending style. With a selection the cells are changed in place
// and caret and anchor stay put.
template <class F>
void StyledEditState::apply_attribute(F&& set, bool keep_line_break_script) {
  if (!has_selection()) {
    RichCell t = template_style(false);
    set(t);
    set_pending(t);
    last_edit_kind = 0;
    return;
  }
  record_undo(0);
  for (int32_t i = clamp_index(sel_lo()); i < clamp_index(sel_hi()); ++i) {
    if (keep_line_break_script && cells[i].is_line_break()) continue;
    set(cells[i]);
  }
  last_edit_kind = 0;
}

void StyledEditState::apply_colour(int32_t colour) {
  apply_attribute([&](RichCell& c) { c.colour = colour; }, false);
}
void StyledEditState::apply_family(const std::string& family) {
  apply_attribute([&](RichCell& c) { c.family = family; }, false);
}
void StyledEditState::apply_size(float size) {
  apply_attribute([&](RichCell& c) { c.size = size; }, false);
}
void StyledEditState::apply_bold(bool on) {
  apply_attribute([&](RichCell& c) { c.bold = on ? 0 : 1; }, false);
}
void StyledEditState::apply_italic(bool on) {
  apply_attribute([&](RichCell& c) { c.italic = on ? 0 : 1; }, false);
}
void StyledEditState::apply_script(int32_t script) {
  apply_attribute([&](RichCell& c) { c.script = script; }, true);
}

// Toggling from 1 stores 0, while toggling from 0 or the unset -1 stores 1. With a mixed selection
// its first cell decides.
void StyledEditState::toggle_bold() { apply_bold(current_style().bold == 1); }
void StyledEditState::toggle_italic() { apply_italic(current_style().italic == 1); }

// The script is removed only when every selected cell apart from line breaks already has it. With
// scripts 0 and -1 selected, toggling -1 sets both to -1, and toggling again sets both to 0.
void StyledEditState::toggle_script(int32_t s) {
  bool already = true;
  if (!has_selection()) {
    int32_t c = 0;
    if (has_pending)
      c = pending_script;
    else if (caret > 0 && !cells[clamp_index(caret) - 1].is_line_break())
      c = cells[clamp_index(caret) - 1].script;
    already = c == s;
  } else {
    for (int32_t i = clamp_index(sel_lo()); i < clamp_index(sel_hi()); ++i)
      if (!cells[i].is_line_break() && cells[i].script != s) already = false;
  }
  apply_script(already ? 0 : s);
}

RichSpan StyledEditState::current_style() const {
  // The index is valid because caret and anchor lie within 0 to size and differ, so the lower one
  // is below size.
  if (has_selection()) return span_of(cells[clamp_index(sel_lo())]);
  if (has_pending)
    return RichSpan{pending_bold, pending_italic, pending_colour, pending_family, pending_size};
  if (caret >= 1 && !cells.empty()) return span_of(cells[clamp_index(caret) - 1]);
  if (cells.empty()) return RichSpan{};
  return span_of(cells.front());
}

int32_t StyledEditState::current_script() const {
  if (has_selection()) return cells[clamp_index(sel_lo())].script;
  if (has_pending) return pending_script;
  if (caret <= 0 || cells.empty()) return 0;
  const RichCell& before = cells[clamp_index(caret) - 1];
  return before.is_line_break() ? 0 : before.script;
}

void StyledEditState::set_caret(int32_t index, bool extend) {
  last_edit_kind = 0;
  // A pending style belongs to one caret position and is dropped when the caret is placed again.
  has_pending = false;
  caret = clamp_index(index);
  if (!extend) anchor = caret;
}

void StyledEditState::select_all() {
  anchor = 0;
  caret = static_cast<int32_t>(cells.size());
  last_edit_kind = 0;
}

// Selects the run of cells of the same class around index, so a click on a space takes the whole
// run of spaces. In "ab, cd" index 2 selects just the comma. An index at the end uses the last
// cell.
void StyledEditState::select_word(int32_t index) {
  if (cells.empty()) return;
  int32_t n = static_cast<int32_t>(cells.size());
  int32_t i = clamp_index(index);
  if (i == n) i = n - 1;
  int cls = cells[i].char_class();
  int32_t lo = i, hi = i + 1;
  while (lo > 0 && cells[lo - 1].char_class() == cls) --lo;
  while (hi < n && cells[hi].char_class() == cls) ++hi;
  anchor = lo;
  caret = hi;
  last_edit_kind = 0;
}

// The line break itself stays outside the selection: in "ab" break "cd", index 4 selects 3 to 5.
// On an empty line caret and anchor coincide and nothing is selected.
void StyledEditState::select_line(int32_t index) {
  int32_t n = static_cast<int32_t>(cells.size());
  int32_t i = clamp_index(index);
  int32_t lo = i;
  while (lo > 0 && !cells[lo - 1].is_line_break()) --lo;
  int32_t hi = i;
  while (hi < n && !cells[hi].is_line_break()) ++hi;
  anchor = lo;
  caret = hi;
  last_edit_kind = 0;
}

// Skips blanks first and then one run of a single class. In "ab  cd" index 4 goes over both spaces
// and then "ab" to 0. A line break stops the blanks and forms a run of its own.
int32_t StyledEditState::word_left(int32_t index) const {
  int32_t i = clamp_index(index);
  while (i > 0 && is_blank(cells[i - 1])) --i;
  if (i == 0) return 0;
  int cls = cells[i - 1].char_class();
  while (i > 0 && cells[i - 1].char_class() == cls) --i;
  return i;
}

// Works in the opposite order, run first and blanks after, so it lands on the start of the next
// word: in "ab  cd" index 0 gives 4.
int32_t StyledEditState::word_right(int32_t index) const {
  int32_t n = static_cast<int32_t>(cells.size());
  int32_t i = clamp_index(index);
  if (i >= n) return i;
  int cls = cells[i].char_class();
  while (i < n && cells[i].char_class() == cls) ++i;
  if (i < n)
    while (i < n && is_blank(cells[i])) ++i;
  return i;
}

void StyledEditState::move_caret(int direction, int unit, bool extend) {
  preferred_x = -1;
  int32_t n = static_cast<int32_t>(cells.size());
  // A plain character move with a selection only collapses it to the edge in that direction,
  // without a further step.
  if (!extend && has_selection() && unit == 0) {
    caret = anchor = direction > 0 ? sel_hi() : sel_lo();
  } else {
    int32_t c = clamp_index(caret);
    switch (unit) {
      case 0:
        c += direction;
        break;
      case 1:
        c = direction > 0 ? word_right(c) : word_left(c);
        break;
      case 2:
        if (direction > 0)
          while (c < n && !cells[c].is_line_break()) ++c;
        else
          while (c > 0 && !cells[c - 1].is_line_break()) --c;
        break;
      default:
        c = direction > 0 ? n : 0;
        break;
    }
    // The character step may give -1 or size + 1 at the ends of the text, and the clamp brings it
    // back.
    caret = clamp_index(c);
    if (!extend) anchor = caret;
  }
  last_edit_kind = 0;
  has_pending = false;
}

void StyledEditState::insert_text(std::string_view utf8) {
  std::vector<std::string> chars = quorvane::split_utf8_chars(utf8);
  if (!multiline) std::erase(chars, std::string("\n"));
  if (chars.empty() && !has_selection()) return;
  // Replacing a selection always opens a new undo step, while plain typing may join the one
  // before.
  record_undo(has_selection() ? 0 : 1);
  if (has_selection()) {
    // The style is read before the erase removes its cell. Made pending, it gives the new text the
    // look of the replaced text instead of that of the cell before the caret.
    RichCell first = style_only(cells[clamp_index(sel_lo())]);
    erase_range(sel_lo(), sel_hi());
    if (!has_pending) set_pending(first);
    last_edit_kind = 1;  // typing that follows joins this step
  }
  RichCell tmpl = template_style(true);
  std::vector<RichCell> fresh;
  fresh.reserve(chars.size());
  for (std::string& ch : chars) {
    RichCell c = tmpl;
    c.text = std::move(ch);
    if (c.is_line_break()) c.script = 0;
    fresh.push_back(std::move(c));
  }
  int32_t at = clamp_index(caret);
  cells.insert(cells.begin() + at, fresh.begin(), fresh.end());
  caret = anchor = at + static_cast<int32_t>(fresh.size());
  preferred_x = -1;
}

void StyledEditState::insert_cells(const std::vector<RichCell>& given, bool keep_style) {
  std::vector<RichCell> fresh;
  for (const RichCell& c : given)
    if (multiline || !c.is_line_break()) fresh.push_back(c);
  if (fresh.empty() && !has_selection()) return;
  record_undo(0);
  // The base style must be taken before the selection is erased, since it comes from the first
  // selected cell.
  RichCell base;
  if (has_selection())
    base = cells[clamp_index(sel_lo())];
  else if (caret <= 0)
    base = cells.empty() ? RichCell{} : cells.front();
  else
    base = cells[clamp_index(caret) - 1];
  if (has_selection()) erase_range(sel_lo(), sel_hi());
  // Only colour, family and size are adapted to the surroundings; bold, italic and the script of
  // ordinary characters stay as given.
  if (!keep_style) {
    for (RichCell& c : fresh) {
      c.colour = base.colour;
      c.family = base.family;
      c.size = base.size;
      if (c.is_line_break()) c.script = 0;
    }
  }
  int32_t at = clamp_index(caret);
  cells.insert(cells.begin() + at, fresh.begin(), fresh.end());
  caret = anchor = at + static_cast<int32_t>(fresh.size());
  has_pending = false;
  last_edit_kind = 0;
  preferred_x = -1;
}

// Records no undo step, so callers must do that first. Caret and anchor end at from even when the
// range is empty.
void StyledEditState::erase_range(int32_t from, int32_t to) {
  from = clamp_index(from);
  to = std::min<int32_t>(to, static_cast<int32_t>(cells.size()));
  if (to > from) cells.erase(cells.begin() + from, cells.begin() + to);
  caret = anchor = from;
}

void StyledEditState::delete_selection() {
  if (!has_selection()) return;
  record_undo(0);
  erase_range(sel_lo(), sel_hi());
}

void StyledEditState::backspace(bool word) {
  if (has_selection()) {
    delete_selection();
    return;
  }
  int32_t c = clamp_index(caret);
  if (c == 0) return;
  int32_t start = word ? word_left(c) : c - 1;
  // Kind 2 is shared with delete_forward, so a run of backspaces and forward deletions, by
  // character or by word, is undone as one step.
  record_undo(2);
  erase_range(start, c);
  has_pending = false;
  preferred_x = -1;
}

void StyledEditState::delete_forward(bool word) {
  if (has_selection()) {
    delete_selection();
    return;
  }
  int32_t c = clamp_index(caret);
  if (c >= static_cast<int32_t>(cells.size())) return;
  int32_t end = word ? word_right(c) : c + 1;
  record_undo(2);
  erase_range(c, end);
  has_pending = false;
  preferred_x = -1;
}

// Must run before the change, because the snapshot is what undo returns to. Kind 0 never joins an
// earlier step. Typing "abc" in a row stores one snapshot, taken before the "a". Beyond kMaxUndo
// steps the oldest is dropped.
void StyledEditState::record_undo(int32_t kind) {
  // Consecutive typing, or consecutive character deletion, forms one step.
  if (kind != 0 && kind == last_edit_kind) return;
  undo_steps.push_back(quorvane::RichEditSnapshot{cells, caret, anchor});
  if (undo_steps.size() > static_cast<std::size_t>(kMaxUndo)) undo_steps.erase(undo_steps.begin());
  // A new edit makes the undone states unreachable. The early return above cannot skip this after
  // an undo, because step_history resets last_edit_kind to 0.
  redo_steps.clear();
  last_edit_kind = kind;
}

bool StyledEditState::undo() { return step_history(undo_steps, redo_steps); }

bool StyledEditState::redo() { return step_history(redo_steps, undo_steps); }

// Takes the newest snapshot of `from`, keeping the current text on `to`.
bool StyledEditState::step_history(std::vector<quorvane::RichEditSnapshot>& from,
                                   std::vector<quorvane::RichEditSnapshot>& to) {
  if (from.empty()) return false;
  // Each call moves one step between the two stacks, so their total size stays the same and the
  // limit needs checking only in record_undo.
  to.push_back(quorvane::RichEditSnapshot{cells, caret, anchor});
  quorvane::RichEditSnapshot s = std::move(from.back());
  from.pop_back();
  cells = std::move(s.cells);
  caret = s.caret;
  anchor = s.anchor;
  last_edit_kind = 0;
  has_pending = false;
  return true;
}
