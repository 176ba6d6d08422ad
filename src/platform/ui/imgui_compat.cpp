#include "platform/ui/imgui_compat.h"

#include <imgui_internal.h>

#include <array>
#include <cstdarg>

#include "platform/ui/key_table.h"

namespace quorvane::imgui_compat {

namespace {

// SDL scancodes of each Key, in enum order.
constexpr std::array<int, static_cast<int>(Key::Count)> kScancodes = {
    43, 80, 79, 82, 81, 75, 78, 74, 77, 73,              // Tab .. Insert
    76, 42, 44, 40, 41, 88,                              // Delete .. KeypadEnter
    4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,  // A .. M
    17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,  // N .. Z
    46, 45, 87, 86,                                      // Equal, Minus, keypad + and -
};

}  // namespace

int key_index(Key key) {
  int i = static_cast<int>(key);
  return (i >= 0 && i < static_cast<int>(Key::Count)) ? kScancodes[static_cast<size_t>(i)] : -1;
}

void install_key_map(ImGuiIO& io) {
  const std::pair<ImGuiKey, Key> legacy[] = {
      {ImGuiKey_Tab, Key::Tab},
      {ImGuiKey_LeftArrow, Key::LeftArrow},
      {ImGuiKey_RightArrow, Key::RightArrow},
      {ImGuiKey_UpArrow, Key::UpArrow},
      {ImGuiKey_DownArrow, Key::DownArrow},
      {ImGuiKey_PageUp, Key::PageUp},
      {ImGuiKey_PageDown, Key::PageDown},
      {ImGuiKey_Home, Key::Home},
      {ImGuiKey_End, Key::End},
      {ImGuiKey_Insert, Key::Insert},
      {ImGuiKey_Delete, Key::Delete},
      {ImGuiKey_Backspace, Key::Backspace},
      {ImGuiKey_Space, Key::Space},
      {ImGuiKey_Enter, Key::Enter},
      {ImGuiKey_Escape, Key::Escape},
      {ImGuiKey_KeyPadEnter, Key::KeypadEnter},
      {ImGuiKey_A, Key::A},
      {ImGuiKey_C, Key::C},
      {ImGuiKey_V, Key::V},
      {ImGuiKey_X, Key::X},
      {ImGuiKey_Y, Key::Y},
      {ImGuiKey_Z, Key::Z},
  };
  for (const auto& [imkey, key] : legacy) io.KeyMap[imkey] = key_index(key);
}

const char* key_name(int key_code) {
  if (key_code < kNamedKeyBegin || key_code >= kNamedKeyEnd) return "";
  return kKeyTable[key_code - kNamedKeyBegin].name;
}

int key_code(Key key) {
  const int slot = key_index(key);
  if (slot < 0) return kNoKey;
  for (int i = 0; i < kNamedKeyCount; ++i)
    if (kKeyTable[i].slot == slot) return kNamedKeyBegin + i;
  return kNoKey;
}

int key_code_slot(int key_code) {
  if (key_code < kNamedKeyBegin || key_code >= kNamedKeyEnd) return -1;
  const int slot = kKeyTable[key_code - kNamedKeyBegin].slot;
  return slot >= 0 ? slot : -1;
}

bool key_code_pressed(int key_code) {
  if (key_code < kNamedKeyBegin || key_code >= kNamedKeyEnd) return false;
  const int slot = kKeyTable[key_code - kNamedKeyBegin].slot;
  if (slot >= 0)
    return slot < IM_ARRAYSIZE(ImGui::GetIO().KeysDown) && ImGui::IsKeyPressed(slot, false);
  if (slot <= -100 && slot > -100 - ImGuiMouseButton_COUNT)
    return ImGui::IsMouseClicked(-100 - slot, false);
  return false;
}

void set_item_tooltip(const char* fmt, ...) {
  if (!ImGui::IsItemHovered()) return;
  va_list args;
  va_start(args, fmt);
  ImGui::SetTooltipV(fmt, args);
  va_end(args);
}

void keep_text_input_next_frame() { GImGui->WantTextInputNextFrame = 1; }

void set_ime_position(ImVec2 screen_pos, float /*line_height*/) {
  // 1.86 passes only the position on to the platform.
  GImGui->PlatformImePos = screen_pos;
}

}  // namespace quorvane::imgui_compat
