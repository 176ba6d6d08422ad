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

std::string up_to_zero(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

std::string text_of(const std::vector<ClipboardEntry>& entries) {
  for (const ClipboardEntry& e : entries)
    if (e.format == "CF_TEXT") return up_to_zero(e.bytes);
  for (const ClipboardEntry& e : entries)
    if (e.format == "CF_UNICODETEXT") return utf16le_to_utf8(e.bytes);
  return {};
}

void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | cp >> 6);
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | cp >> 12);
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | cp >> 18);
    out += char(0x80 | (cp >> 12 & 0x3F));
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string bounded_clipboard_text(std::string_view text) {
  if (text.size() <= kMaxDesktopClipboardText) return std::string(text);
  size_t end = kMaxDesktopClipboardText;
  while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

std::string utf16le_to_utf8(std::string_view bytes) {
  std::string out;
  auto unit = [&](size_t i) { return uint32_t(uint8_t(bytes[i])) | uint32_t(uint8_t(bytes[i + 1])) << 8; };
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    uint32_t u = unit(i);
    if (u == 0) break;
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
      const uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    append_utf8(out, u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
  }
  return out;
}

bool publish_clipboard(std::vector<ClipboardEntry> entries) {
  std::string text = text_of(entries);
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
  return text_of(clipboard_store_entries());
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

}  // namespace quorvane
