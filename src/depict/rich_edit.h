// The edit model behind the in-place styled text editor: one styled cell per UTF-8
// character, caret and selection, typing and deleting, style changes over the
// selection or as a pending style, and a coalescing undo history.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "depict/rich_markup.h"

namespace quorvane {

struct RichLayout;

// One character with its style; a line break is the text "\n".
struct RichCell {
  std::string text;
  int32_t bold = -1;
  int32_t italic = -1;
  int32_t colour = 0;
  std::string family;
  float size = 1.0f;
  int32_t script = 0;  // -1 subscript, 0 normal, 1 superscript

  // 0 white space, 1 word character, 2 punctuation, 3 line break.
  int char_class() const;
  bool is_line_break() const { return text == "\n"; }
};

struct RichEditSnapshot {
  std::vector<RichCell> cells;
  int32_t caret = 0;
  int32_t anchor = 0;
};

// One string per UTF-8 character; carriage returns are dropped.
std::vector<std::string> split_utf8_chars(std::string_view s);

}  // namespace quorvane

struct StyledEditState {
  static constexpr int kMaxUndo = 200;

  std::vector<quorvane::RichCell> cells;
  int32_t caret = 0;
  int32_t anchor = 0;
  bool multiline = false;
  float preferred_x = -1;
  std::vector<quorvane::RichEditSnapshot> undo_steps;  // oldest first
  std::vector<quorvane::RichEditSnapshot> redo_steps;  // most recent last
  int32_t last_edit_kind = 0;                          // 0 other, 1 typing, 2 deleting characters
  int32_t pending_bold = -1;
  int32_t pending_italic = -1;
  int32_t pending_colour = 0;
  std::string pending_family;
  float pending_size = 1.0f;
  int32_t pending_script = 0;
  bool has_pending = false;
  float blink_start = 0;
  bool chem_format = false;
  float line_factor = 1.15f;

  std::string text() const;
  std::string selected_text() const;
  std::vector<quorvane::RichCell> selected_cells() const;

  void set_caret(int32_t index, bool extend);
  void select_all();
  void select_word(int32_t index);
  void select_line(int32_t index);
  void move_caret(int direction, int unit, bool extend);
  int32_t word_left(int32_t index) const;
  int32_t word_right(int32_t index) const;

  void insert_text(std::string_view utf8);
  void insert_cells(const std::vector<quorvane::RichCell>& cells, bool keep_style);
  void erase_range(int32_t from, int32_t to);
  void delete_selection();
  void backspace(bool word);
  void delete_forward(bool word);

  void set_colour(int32_t colour) { apply_colour(colour); }
  void set_family(const std::string& family) { apply_family(family); }
  void set_size(float size) { apply_size(size); }
  void toggle_bold();
  void toggle_italic();
  void toggle_script(int32_t script);
  void apply_colour(int32_t colour);
  void apply_family(const std::string& family);
  void apply_size(float size);
  void apply_bold(bool on);
  void apply_italic(bool on);
  void apply_script(int32_t script);

  quorvane::RichSpan current_style() const;
  int32_t current_script() const;

  void record_undo(int32_t kind);
  bool undo();
  bool redo();

  // Line-wise caret move over a layout of the displayed cells.
  void move_line(const quorvane::RichLayout& layout, int direction, bool extend);

  // Conversion from and to the stored rich-text markup.
  void load_markup(std::string_view markup);
  std::vector<quorvane::RichCell> display_cells() const;

 private:
  int32_t clamp_index(int32_t i) const;
  int32_t sel_lo() const { return caret < anchor ? caret : anchor; }
  int32_t sel_hi() const { return caret < anchor ? anchor : caret; }
  bool has_selection() const { return caret != anchor; }
  quorvane::RichCell template_style(bool line_break_script_zero) const;
  void set_pending(const quorvane::RichCell& style);
  template <class F>
  void apply_attribute(F&& set, bool keep_line_break_script);
  bool step_history(std::vector<quorvane::RichEditSnapshot>& from,
                    std::vector<quorvane::RichEditSnapshot>& to);
};
