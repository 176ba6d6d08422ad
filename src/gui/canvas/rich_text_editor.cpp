/*
 * Runs a styled text editor as an immediate-mode widget, with StyledEditState carrying text, caret
 * and selection from frame to frame. Each frame styled_text_editor applies the keys, lays out the
 * cells again, handles the mouse, draws selection, text and caret, offers the toolbar and copies
 * the text to the caller's buffer. Layout and drawing both choose faces through run_face, which
 * keeps the caret in line with the glyphs. Copying also stores the styled cells in a shared
 * clipboard memory, from which paste can restore them.
 */
#include "gui/canvas/rich_text_editor.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "app/font_registry.h"
#include "depict/html_format.h"
#include "gui/canvas/colour_menu.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/app_records.h"
#include "workspace/state/editor_settings.h"

using quorvane::RichCell;
using quorvane::RichLayout;
using quorvane::imgui_compat::is_key_pressed;
using quorvane::imgui_compat::Key;

namespace {

ImFont* default_font() {
  ImGuiIO& io = ImGui::GetIO();
  if (io.FontDefault) return io.FontDefault;
  return io.Fonts->Fonts.empty() ? ImGui::GetFont() : io.Fonts->Fonts[0];
}

// The face of the ladder whose size is nearest to px in ratio.
ImFont* nearest_face(const FaceLadder& ladder, float px) {
  ImFont* best = nullptr;
  double best_d = std::numeric_limits<double>::infinity();
  // At most eight entries are read, whatever count says.
  const int count = ladder.count < 0 ? 0 : (ladder.count > 8 ? 8 : ladder.count);
  for (int i = 0; i < count; ++i) {
    if (!ladder.faces[i] || !(ladder.sizes[i] > 0)) continue;
    // Comparing logarithms makes the choice by ratio. For px 14.5 and faces of 10 and 20 the
    // distances are 0.37 and 0.32, so 20 wins although 10 is nearer in pixels. The floor of 0.5
    // prevents a division by zero, and a tie keeps the earlier face.
    double d = std::fabs(std::log(ladder.sizes[i] / std::max(px, 0.5f)));
    if (d < best_d) {
      best_d = d;
      best = ladder.faces[i];
    }
  }
  return best ? best : default_font();
}

ImFont* run_face(const FaceLadder& faces, const quorvane::ChemRun& run, int family, float px) {
  // styled_run_face may give no face for a run. text_width dereferences the font, so a fallback
  // has to be found here.
  ImFont* f = quorvane::styled_run_face(&faces, run, 0, family, px);
  return f ? f : nearest_face(faces, px);
}

float text_width(ImFont* font, float px, const std::string& text) {
  return font->CalcTextSizeA(px, 1000000.0f, 0.0f, text.data(), text.data() + text.size()).x;
}

// Decides which neighbouring cells may share one draw call. A new look property in RichCell has to
// be compared here too, or cells that differ in it are drawn with the first cell's look.
bool same_look(const RichCell& a, const RichCell& b) {
  return a.bold == b.bold && a.italic == b.italic && a.colour == b.colour && a.family == b.family &&
         a.size == b.size && a.script == b.script;
}

std::string cells_text(const std::vector<RichCell>& cells) {
  std::string s;
  for (const RichCell& c : cells) s += c.text;
  return s;
}

// Tries the sources from richest to plainest: the cells remembered from a copy made in this
// editor, then HTML from the clipboard, then plain text. plain_only skips the first two.
void paste(StyledEditState& state, bool plain_only) {
  const char* raw = ImGui::GetClipboardText();
  const std::string clip = raw ? raw : "";
  if (plain_only) {
    if (!clip.empty()) state.insert_text(clip);
    return;
  }
  quorvane::RichClipboardMemory& memory = quorvane::rich_clipboard_memory();
  // The remembered copy is recognised by its text alone. Once the clipboard holds different text,
  // the memory no longer applies.
  if (!clip.empty() && clip == memory.text) {
    state.insert_cells(memory.cells, true);
    return;
  }
  const StyledEditorServices& sv = styled_editor_services();
  std::string html = sv.read_clipboard_format ? sv.read_clipboard_format("HTML Format") : "";
  // If the import yields no cells, or its text differs from the plain entry, the plain text is
  // inserted instead, so styling is lost but not content. Whitespace is left out of the comparison
  // because HTML and plain text may break lines and space words differently.
  std::vector<RichCell> cells = quorvane::import_html_fragment(html);
  // The HTML is trusted only when it holds the same text as the plain entry.
  if (!cells.empty() &&
      quorvane::strip_whitespace(clip) == quorvane::strip_whitespace(cells_text(cells))) {
    state.insert_cells(cells, false);
  } else if (!clip.empty()) {
    state.insert_text(clip);
  }
}

bool toolbar_button(const char* label, const char* tooltip, bool highlighted) {
  // Push and pop depend on the same flag, which keeps ImGui's style stack balanced.
  if (highlighted) ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.29f, 0.56f, 0.85f, 1.0f));
  bool pressed = ImGui::SmallButton(label);
  if (highlighted) ImGui::PopStyleColor();
  quorvane::imgui_compat::set_item_tooltip("%s", tooltip);
  return pressed;
}

}  // namespace

StyledEditorServices& styled_editor_services() {
  // One instance serves the whole program. Its callbacks may be unset, so they are tested before
  // each call.
  static StyledEditorServices services;
  return services;
}

void copy_rich_selection(StyledEditState& state) {
  quorvane::RichClipboardMemory& memory = quorvane::rich_clipboard_memory();
  // The memory is filled before the clipboard is written, so a paste in this editor finds the
  // styled cells even when only plain text could be placed.
  memory.text = state.selected_text();
  memory.cells = state.selected_cells();
  const std::string fragment = quorvane::export_html_fragment(memory.cells);
  const StyledEditorServices& sv = styled_editor_services();
  bool placed =
      sv.set_clipboard_text_and_html && sv.set_clipboard_text_and_html(memory.text, fragment);
  if (!placed) ImGui::SetClipboardText(memory.text.c_str());
}

// Applies this frame's keys to state and returns true when the input is confirmed. The layout must
// describe the cells as they are on entry, because moving by lines depends on it.
bool styled_editor_keys(StyledEditState& state, const RichLayout& layout, bool multiline) {
  ImGuiIO& io = ImGui::GetIO();
  // Ctrl with Alt is AltGr: its characters type normally.
  const bool ctrl = io.KeyCtrl && !io.KeyAlt;
  const bool shift = io.KeyShift;
  // Kept to find out at the end whether the keys changed anything that should restart the caret's
  // blinking.
  const int32_t caret0 = state.caret, anchor0 = state.anchor;
  const size_t count0 = state.cells.size();

  if (is_key_pressed(Key::Enter) || is_key_pressed(Key::KeypadEnter)) {
    // In a one-line editor Enter confirms, with or without Ctrl. In a multi-line editor only
    // Ctrl+Enter does, and plain Enter inserts a line break.
    if (!multiline || ctrl) return true;
    state.insert_text("\n");
  }
  // The second argument of move_caret is the step: 0 for plain arrows, 1 with Ctrl, 2 for Home and
  // End, 3 for those with Ctrl. Up and Down in a one-line editor also use 3, so they act like
  // Ctrl+Home and Ctrl+End.
  if (is_key_pressed(Key::LeftArrow)) state.move_caret(-1, ctrl ? 1 : 0, shift);
  if (is_key_pressed(Key::RightArrow)) state.move_caret(1, ctrl ? 1 : 0, shift);
  if (is_key_pressed(Key::Home)) state.move_caret(-1, ctrl ? 3 : 2, shift);
  if (is_key_pressed(Key::End)) state.move_caret(1, ctrl ? 3 : 2, shift);
  if (is_key_pressed(Key::UpArrow)) {
    if (multiline)
      state.move_line(layout, -1, shift);
    else
      state.move_caret(-1, 3, shift);
  }
  if (is_key_pressed(Key::DownArrow)) {
    if (multiline)
      state.move_line(layout, 1, shift);
    else
      state.move_caret(1, 3, shift);
  }
  if (is_key_pressed(Key::Backspace)) state.backspace(ctrl);
  if (is_key_pressed(Key::Delete)) state.delete_forward(ctrl);
  if (ctrl) {
    const bool selection = state.caret != state.anchor;
    if (is_key_pressed(Key::A, false)) state.select_all();
    if (is_key_pressed(Key::C, false) && selection) copy_rich_selection(state);
    if (is_key_pressed(Key::X, false) && state.caret != state.anchor) {
      // Copy before delete: once the selection is gone there is nothing left to put on the
      // clipboard.
      copy_rich_selection(state);
      state.delete_selection();
    }
    if (is_key_pressed(Key::V, false)) paste(state, shift);
    if (is_key_pressed(Key::Z)) {
      if (shift)
        state.redo();
      else
        state.undo();
    }
    if (is_key_pressed(Key::Y)) state.redo();
    if (is_key_pressed(Key::B, false)) state.toggle_bold();
    if (is_key_pressed(Key::I, false)) state.toggle_italic();
    if (is_key_pressed(Key::Equal, false)) state.toggle_script(shift ? 1 : -1);
    if (is_key_pressed(Key::KeypadAdd, false)) state.toggle_script(1);
  }

  if (!ctrl) {
    // Characters of one frame are gathered and inserted with a single call. Control codes below 32
    // and code 127 are left out, so Enter, Tab and Backspace do not arrive a second time as text.
    std::string typed;
    for (int i = 0; i < io.InputQueueCharacters.Size; ++i) {
      unsigned c = io.InputQueueCharacters[i];
      if (c > 31 && c != 127) typed += quorvane::utf8_encode(c);
    }
    if (!typed.empty()) state.insert_text(typed);
  }
  io.InputQueueCharacters.resize(0);  // characters typed with Ctrl are dropped

  // A moved caret or a changed cell count makes the caret visible at once. A change of style alone
  // leaves the blinking as it is.
  if (state.caret != caret0 || state.anchor != anchor0 || state.cells.size() != count0)
    state.blink_start = static_cast<float>(ImGui::GetTime());
  return false;
}

// Returns true in the frame in which the text is confirmed. That frame is still drawn in full, and
// the buffer still receives the final text.
bool styled_text_editor(AppState& app, StyledEditState& state, char* buffer, int buffer_size,
                        float font_px, const FaceLadder& faces, int family, unsigned int colour,
                        float /*unused_width*/, bool multiline) {
  state.multiline = multiline;
  // Keys are handled only while the window has the focus, so taking it on appearance lets the user
  // type without a click.
  if (ImGui::IsWindowAppearing()) ImGui::SetWindowFocus();

  // Uses the same face choice as the drawing below. If the two differed, caret and selection would
  // drift away from the glyphs.
  const quorvane::RichCellMeasurer measure = [&](const RichCell& cell, float size) {
    quorvane::ChemRun run = quorvane::run_from_cell(cell.text, cell);
    return text_width(run_face(faces, run, family, size), size, cell.text);
  };
  // Caret, selection and hit positions are used as indices for both the shown cells and
  // state.cells. This relies on display_cells keeping one cell for each stored cell, in the same
  // order.
  auto display = [&] { return state.chem_format ? state.display_cells() : state.cells; };

  bool confirmed = false;
  // An open popup turns off key handling, so keys meant for a menu do not change the text.
  const bool active = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) &&
                      !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId);
  if (active) {
    // This layout serves the key handling only. The keys may change the cells, so the layout is
    // computed again below before the mouse and the drawing use it.
    RichLayout keys_layout =
        quorvane::layout_rich_cells(display(), font_px, measure, state.line_factor);
    confirmed = styled_editor_keys(state, keys_layout, multiline);
    quorvane::imgui_compat::keep_text_input_next_frame();
  }

  const std::vector<RichCell> shown = display();
  const RichLayout lay = quorvane::layout_rich_cells(shown, font_px, measure, state.line_factor);

  const ImGuiStyle& style = ImGui::GetStyle();
  // An empty text still gets a box 64 pixels wide and one line high, which leaves something to
  // click.
  const ImVec2 size(std::max(2 * style.FramePadding.x + lay.width + 6, 64.0f),
                    std::max(lay.height, font_px * state.line_factor) + 2 * style.FramePadding.y);
  const ImVec2 corner = ImGui::GetCursorScreenPos();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(corner, ImVec2(corner.x + size.x, corner.y + size.y),
                      ImGui::GetColorU32(ImGuiCol_FrameBg), style.FrameRounding);
  // Makes the painted box an ImGui item. The hover, click and active tests below refer to the last
  // item, so no other item may come between.
  ImGui::InvisibleButton("##rich_text", size);
  const ImVec2 origin(corner.x + style.FramePadding.x, corner.y + style.FramePadding.y);
  const float now = static_cast<float>(ImGui::GetTime());

  // Mouse: click places the caret, double click a word, triple click a line; a drag
  // after a single click extends the selection.
  ImGuiIO& io = ImGui::GetIO();
  if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_TextInput);
  const int32_t hit = lay.hit_test(io.MousePos.x - origin.x, io.MousePos.y - origin.y);
  if (ImGui::IsItemClicked(ImGuiMouseButton_Left)) {
    const int clicks = ImGui::GetMouseClickedCount(ImGuiMouseButton_Left);
    if (clicks >= 3)
      state.select_line(hit);
    else if (clicks == 2)
      state.select_word(hit);
    else
      state.set_caret(hit, io.KeyShift);
    state.blink_start = now;
  } else if (ImGui::IsItemActive() && io.MouseClickedLastCount[ImGuiMouseButton_Left] == 1 &&
             ImGui::IsMouseDragging(ImGuiMouseButton_Left, 1.0f)) {
    // Drags that follow a double or triple click are excluded, since they would replace the
    // selected word or line at the first movement.
    state.set_caret(hit, true);
    state.blink_start = now;
  }

  // Selection.
  const int32_t lo = std::min(state.caret, state.anchor), hi = std::max(state.caret, state.anchor);
  if (lo < hi) {
    for (const quorvane::RichLine& ln : lay.lines) {
      const int32_t a = std::max(lo, ln.first), b = std::min(hi, ln.end);
      if (a >= b) continue;
      float x0 = lay.caret_position(a).x;
      float x1 = lay.caret_position(b).x;
      // The index after a break belongs to the next line, so its caret position cannot serve as
      // the right edge here.
      if (b == ln.end && ln.end > ln.first && shown[ln.end - 1].is_line_break())
        x1 = lay.glyphs[ln.end - 1].x + 0.3f * font_px;  // a selected break shows as a short block
      draw->AddRectFilled(ImVec2(origin.x + x0, origin.y + ln.top),
                          ImVec2(origin.x + x1, origin.y + ln.top + ln.height),
                          IM_COL32(74, 144, 217, 90), 2.0f);
    }
  }

  // Text, one draw call per run of equally styled cells on one line.
  const unsigned alpha = (colour >> IM_COL32_A_SHIFT) & 0xFF;
  for (size_t i = 0; i < shown.size();) {
    if (shown[i].is_line_break()) {
      ++i;
      continue;
    }
    // Collects the following cells while look and line stay the same. The whole run is drawn from
    // the first glyph's position, so a cell on another line must start a new run.
    size_t j = i + 1;
    std::string text = shown[i].text;
    while (j < shown.size() && !shown[j].is_line_break() && same_look(shown[j], shown[i]) &&
           lay.glyphs[j].line == lay.glyphs[i].line)
      text += shown[j++].text;
    const quorvane::RichGlyph& g = lay.glyphs[i];
    const RichCell& c = shown[i];
    ImU32 col = colour;
    if (c.colour & 0x1000000)
      col = IM_COL32((c.colour >> 16) & 0xFF, (c.colour >> 8) & 0xFF, c.colour & 0xFF, alpha);
    ImFont* face = run_face(faces, quorvane::run_from_cell(text, c), family, g.size);
    draw->AddText(face, g.size, ImVec2(origin.x + g.x, origin.y + g.y), col, text.data(),
                  text.data() + text.size());
    i = j;
  }

  // Caret, blinking with a period of 1.06 s from the last change.
  quorvane::CaretBox cb{0, 0, font_px * state.line_factor};
  if (!lay.lines.empty()) cb = lay.caret_position(state.caret);
  if (active) {
    // Visible for the first 0.53 seconds of each period, so the caret shows right after every
    // change.
    if (std::fmod(now - state.blink_start, 1.06f) < 0.53f)
      draw->AddLine(ImVec2(origin.x + cb.x, origin.y + cb.top + 0.1f * cb.height),
                    ImVec2(origin.x + cb.x, origin.y + cb.top + 0.9f * cb.height), colour, 1.2f);
    // Reported in every active frame, also while the caret is blinked off, so the input method's
    // window stays beside the text.
    quorvane::imgui_compat::set_ime_position(
        ImVec2(origin.x + cb.x, origin.y + cb.top + 0.1f * cb.height), cb.height);
  }

  // Toolbar.
  const quorvane::RichSpan cur = state.current_style();
  const int32_t cur_script = state.current_script();
  if (toolbar_button("B", "Bold (Ctrl+B)", cur.bold == 1)) state.toggle_bold();
  ImGui::SameLine();
  if (toolbar_button("I", "Italic (Ctrl+I)", cur.italic == 1)) state.toggle_italic();
  ImGui::SameLine();
  if (toolbar_button("x\xC2\xB2", "Superscript (Ctrl+Shift+=)", cur_script == 1))
    state.toggle_script(1);
  ImGui::SameLine();
  if (toolbar_button("x\xE2\x82\x82", "Subscript (Ctrl+=)", cur_script == -1))
    state.toggle_script(-1);
  ImGui::SameLine();
  if (toolbar_button("Color", "Colour the selection (or what you type next)", false))
    ImGui::OpenPopup("##sty_col");
  ImGui::SameLine();
  if (toolbar_button("Font", "Font of the selection", false)) ImGui::OpenPopup("##sty_fam");
  ImGui::SameLine();
  if (toolbar_button("Size", "Size of the selection", false)) ImGui::OpenPopup("##sty_size");
  ImGui::SameLine();
  ImGui::TextDisabled("%s", multiline ? "Ctrl+Enter = OK" : "Enter = OK");

  if (ImGui::BeginPopup("##sty_col")) {
    uint32_t chosen = 0;
    if (color_picker_menu(settings_of(app), &chosen)) {
      // 0 removes the cell colour. Any other choice gets bit 24 as the mark of a set colour, the
      // bit that the drawing code tests.
      state.set_colour(chosen != 0 ? int32_t(0x1000000 | (chosen & 0xFFFFFF)) : 0);
      ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
  }
  if (ImGui::BeginPopup("##sty_fam")) {
    if (ImGui::Selectable("Default")) {
      state.set_family(std::string());
      ImGui::CloseCurrentPopup();
    }
    ImGui::Separator();
    const int families = quorvane::font_family_count();
    for (int i = 0; i < families; ++i) {
      const std::string name = quorvane::font_family_name(i);
      // The index keeps the entries' ImGui ids apart even if two families have the same name.
      ImGui::PushID(i);
      if (ImGui::Selectable(name.c_str())) {
        quorvane::font_family_face(i);  // requests the faces
        state.set_family(name);
        ImGui::CloseCurrentPopup();
      }
      ImGui::PopID();
    }
    ImGui::EndPopup();
  }
  if (ImGui::BeginPopup("##sty_size")) {
    for (int percent : {50, 62, 75, 100, 125, 150, 200, 300}) {
      char label[16];
      std::snprintf(label, sizeof label, "%d %%", percent);
      if (ImGui::Selectable(label)) {
        // Sizes are stored as factors of the editor's font size: 75 % becomes 0.75, and 100 %
        // stands for the normal size.
        state.set_size(static_cast<float>(percent) * 0.01f);
        ImGui::CloseCurrentPopup();
      }
    }
    ImGui::EndPopup();
  }

  // Done last and in every frame, so the buffer also has the changes made by the toolbar. Text
  // that does not fit is cut off.
  if (buffer && buffer_size > 0) quorvane::copy_utf8_to_buffer(state.text(), buffer, buffer_size);
  return confirmed;
}

namespace quorvane {

std::string strip_whitespace(const std::string& s) {
  std::string out;
  // Works on bytes, which does not harm UTF-8: the bytes of a multi-byte character are all 0x80 or
  // higher and never equal these four. Other spaces, such as the no-break space, are kept.
  for (char c : s)
    if (c != '\t' && c != '\n' && c != '\r' && c != ' ') out += c;
  return out;
}

ChemRun run_from_cell(const std::string& text, const RichCell& style) {
  ChemRun r;
  r.text = text;
  // The editor draws each run at the size and position of its glyph, so the run carries no script
  // of its own.
  r.script = 0;
  r.bold = style.bold;
  r.italic = style.italic;
  r.colour = style.colour;
  r.family = style.family;
  r.size = 1.0f;  // the cell's size is already in the glyph size
  return r;
}

void copy_utf8_to_buffer(const std::string& text, char* buffer, int size) {
  if (!buffer || size <= 0) return;
  // One byte is reserved for the terminator. With size 3, the 3 bytes of "a\xC3\xA9" give n = 2;
  // byte 2 is a continuation byte, so n drops to 1 and only "a" is copied.
  size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
  // Never end inside a character: back off over continuation bytes to its lead.
  if (n < text.size())
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

}  // namespace quorvane
