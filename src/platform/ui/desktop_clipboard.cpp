#include "platform/ui/desktop_clipboard.h"

#include <SDL.h>
#include <imgui.h>

namespace quorvane {

namespace {

bool desktop_available() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// The desktop clipboard's text, cut to the bound; nullopt without a desktop.
std::optional<std::string> desktop_text() {
  if (!desktop_available()) return std::nullopt;
  char* raw = SDL_GetClipboardText();
  if (!raw) return std::string();
  std::string text = bounded_clipboard_text(raw);
  SDL_free(raw);
  return text;
}

}  // namespace

bool publish_clipboard(std::vector<ClipboardEntry> entries) {
  std::string text = clipboard_entries_text(entries);
  bool ok = true;
  if (desktop_available()) ok = SDL_SetClipboardText(text.c_str()) == 0;
  // Remembered as it will read back: cut at a zero byte and to the bound.
  clipboard_store_replace(std::move(entries), bounded_clipboard_text(text));
  return ok;
}

bool set_clipboard_plain_text(std::string_view text) {
  std::string bytes(text);
  bytes.push_back('\0');
  return publish_clipboard({{"CF_TEXT", std::move(bytes)}});
}

void sync_clipboard_with_desktop() {
  const std::optional<std::string> now = desktop_text();
  if (!now) return;
  if (*now == clipboard_store_desktop_text().value_or(std::string())) return;
  if (now->empty()) {
    clipboard_store_clear();
    return;
  }
  clipboard_store_replace({{"CF_TEXT", *now + '\0'}}, *now);
}

std::string clipboard_plain_text() {
  sync_clipboard_with_desktop();
  return clipboard_entries_text(clipboard_store_entries());
}

std::optional<std::string> clipboard_format_bytes(std::string_view format) {
  sync_clipboard_with_desktop();
  return clipboard_store_get(format);
}

uint32_t clipboard_change_number() {
  sync_clipboard_with_desktop();
  return clipboard_store_sequence();
}

void install_imgui_clipboard_hooks() {
  ImGuiIO& io = ImGui::GetIO();
  io.SetClipboardTextFn = [](void*, const char* text) { set_clipboard_plain_text(text ? text : ""); };
  io.GetClipboardTextFn = [](void*) -> const char* {
    static std::string held;  // Dear ImGui reads the pointer before the next call
    held = clipboard_plain_text();
    return held.c_str();
  };
  io.ClipboardUserData = nullptr;
}

namespace {

class DesktopClipboard final : public Clipboard {
 public:
  bool publish(std::vector<ClipboardEntry> entries) override { return publish_clipboard(std::move(entries)); }
  std::vector<ClipboardEntry> entries() override {
    sync_clipboard_with_desktop();
    return clipboard_store_entries();
  }
  uint32_t change_number() override { return clipboard_change_number(); }
};

}  // namespace

Clipboard& desktop_clipboard() {
  static DesktopClipboard clipboard;
  return clipboard;
}

}  // namespace quorvane
