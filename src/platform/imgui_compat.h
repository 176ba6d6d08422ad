// What the user interface code calls of Dear ImGui that Debian's 1.86 lacks: named
// keys beyond the legacy ImGuiKey_ set, item tooltips, and the text-input and
// input-method requests. Keys live in io.KeysDown[] at the indices our SDL2 back
// end fills, which are SDL scancodes (USB HID usage numbers).
#pragma once

#include <imgui.h>

namespace quorvane::imgui_compat {

enum class Key : int {
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  PageUp,
  PageDown,
  Home,
  End,
  Insert,
  Delete,
  Backspace,
  Space,
  Enter,
  Escape,
  KeypadEnter,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Equal,
  Minus,
  KeypadAdd,
  KeypadSubtract,
  Count
};

// The io.KeysDown[] slot of a key.
int key_index(Key key);

// Fills io.KeyMap for the legacy ImGuiKey_ entries with the same slots, as the SDL2
// back end does; headless harnesses call it to drive widgets with the same keys.
void install_key_map(ImGuiIO& io);

inline bool is_key_pressed(Key key, bool repeat = true) {
  return ImGui::IsKeyPressed(key_index(key), repeat);
}
inline bool is_key_down(Key key) { return ImGui::IsKeyDown(key_index(key)); }

// Tooltip shown while the last item is hovered.
void set_item_tooltip(const char* fmt, ...) IM_FMTARGS(1);

// Keeps the platform's text input on for the next frame.
void keep_text_input_next_frame();

// Asks for the input-method window at a screen position.
void set_ime_position(ImVec2 screen_pos, float line_height);

}  // namespace quorvane::imgui_compat
