// What the user interface code calls of Dear ImGui that Debian's 1.86 lacks: named
// keys beyond the legacy ImGuiKey_ set, item tooltips, the text-input and
// input-method requests, and the concave polygon and ellipse fills of draw lists. Keys live in io.KeysDown[] at the indices our SDL2 back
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

inline bool is_key_pressed(Key key, bool repeat = true) {
  return ImGui::IsKeyPressed(key_index(key), repeat);
}
inline bool is_key_down(Key key) { return ImGui::IsKeyDown(key_index(key)); }

// Named keys by the numbers the shortcut settings store (Tab 512 ... Enter 525,
// Escape 526, A..Z 546..571, up to the reserved modifier keys ending at 665).
// 1.86 has no such enumeration, so these read io.KeysDown and the mouse buttons.
constexpr int kNoKey = 0;
// The key's display name ("N", "Enter", "F5", "LeftCtrl"); "" for numbers outside the table.
const char* key_name(int key_code);
// The io.KeysDown slot of a stored number, -1 when it is not a keyboard key here.
int key_code_slot(int key_code);
// True when the key went down in this frame (key repeat does not count).
bool key_code_pressed(int key_code);

// Tooltip shown while the last item is hovered.
void set_item_tooltip(const char* fmt, ...) IM_FMTARGS(1);

// Keeps the platform's text input on for the next frame.
void keep_text_input_next_frame();

// Asks for the input-method window at a screen position.
void set_ime_position(ImVec2 screen_pos, float line_height);

// ImDrawList::AddConcavePolyFilled: a simple polygon of either winding, concave
// or not, cut into triangles by ear clipping, with the anti-aliased fringe of the
// convex fill when the list asks for one. Fewer than three points draw nothing;
// polygons beyond kMaxConcavePoints corners are filled as convex ones (bounded work).
inline constexpr int kMaxConcavePoints = 4096;
void add_concave_poly_filled(ImDrawList* list, const ImVec2* points, int count, ImU32 colour);

// ImDrawList::AddEllipseFilled: centre + Rot(rotation) (rx cos t, ry sin t) filled;
// segments 0 or less picks a count from the larger radius.
void add_ellipse_filled(ImDrawList* list, ImVec2 centre, ImVec2 radii, ImU32 colour,
                        float rotation = 0.0f, int segments = 0);

}  // namespace quorvane::imgui_compat
