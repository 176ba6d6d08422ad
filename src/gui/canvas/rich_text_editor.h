// The in-place styled text editor drawn with Dear ImGui: a framed box with the
// styled text, selection and blinking caret, and a toolbar below it. It drives a
// StyledEditState from keys, mouse and toolbar and exchanges styled text with the
// clipboard (the last copy it made is the clipboard layer's rich_clipboard_memory,
// formats/office/clipboard.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/face_ladder.h"
#include "depict/chem_label.h"
#include "depict/rich_edit.h"
#include "depict/rich_layout.h"
#include "formats/office/clipboard.h"

struct ImFont;
struct AppState;

// The system clipboard's "HTML Format" entry. The clipboard code of the office
// formats fills these once it is built; while they are empty the editor copies and
// pastes plain text through Dear ImGui.
struct StyledEditorServices {
  // (text, html fragment) -> placed; the clipboard is opened without an owner window.
  std::function<bool(const std::string& text, const std::string& html_fragment)>
      set_clipboard_text_and_html;
  std::function<std::string(const char* format)> read_clipboard_format;
};
StyledEditorServices& styled_editor_services();

bool styled_text_editor(AppState& app, StyledEditState& state, char* buffer, int buffer_size,
                        float font_px, const FaceLadder& faces, int family, unsigned int colour,
                        float unused_width, bool multiline);
bool styled_editor_keys(StyledEditState& state, const quorvane::RichLayout& layout, bool multiline);
void copy_rich_selection(StyledEditState& state);

namespace quorvane {

std::string strip_whitespace(const std::string& s);
ChemRun run_from_cell(const std::string& text, const RichCell& style);

// Copies text into a buffer of `size` bytes, zero-terminated, cutting only between
// UTF-8 characters so a full buffer never ends in half a character.
void copy_utf8_to_buffer(const std::string& text, char* buffer, int size);

}  // namespace quorvane
