/*
 * Supplies the default behaviour of a clipboard on top of publish() and entries(), which a
 * subclass provides, and the text conversions it uses. Publishing calls narrow down step by step
 * to publish(), while reading scans the entries in order and prefers "CF_TEXT" to
 * "CF_UNICODETEXT".
 */
#include "platform/clipboard.h"

namespace quorvane {

namespace {

// Lead byte first, then six bits per continuation byte: U+00E9 becomes C3 A9. Surrogates are not
// filtered here; utf16le_to_utf8 replaces them beforehand.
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

bool Clipboard::set_plain_text(std::string_view text) {
  std::string bytes(text);
  bytes.push_back('\0');
  return publish({{"CF_TEXT", std::move(bytes)}});
}

std::string Clipboard::plain_text() { return clipboard_entries_text(entries()); }

bool Clipboard::publish_with_desktop_forms(std::vector<ClipboardEntry> entries, std::vector<ClipboardEntry>) {
  return publish(std::move(entries));
}

// Calls get() at once, so later must not be null. Going through the virtual
// publish_with_desktop_forms lets an override still receive the desktop forms.
bool Clipboard::publish_later(std::vector<ClipboardEntry>, std::vector<ClipboardEntry> desktop_forms,
                              std::vector<std::string>, std::shared_ptr<FormatsMadeLater> later) {
  return publish_with_desktop_forms(later->get(), std::move(desktop_forms));
}

std::optional<std::string> Clipboard::format_bytes(std::string_view format) {
  // entries() returns its vector by value, so moving the bytes out does not disturb the
  // clipboard's content.
  for (ClipboardEntry& e : entries())
    if (e.format == format) return std::move(e.bytes);
  for (ClipboardEntry& e : desktop_forms())
    if (e.format == format) return std::move(e.bytes);
  return std::nullopt;
}

std::string clipboard_entries_text(const std::vector<ClipboardEntry>& entries) {
  for (const ClipboardEntry& e : entries)
    if (e.format == "CF_TEXT") return e.bytes.substr(0, e.bytes.find('\0'));
  for (const ClipboardEntry& e : entries)
    if (e.format == "CF_UNICODETEXT") return utf16le_to_utf8(e.bytes);
  return {};
}

std::string bounded_clipboard_text(std::string_view text) {
  if (text.size() <= kMaxDesktopClipboardText) return std::string(text);
  // text[end] is the first byte left out; while it is a continuation byte (10xxxxxx) the cut lies
  // inside a character, so it moves back to that character's lead byte and drops it whole.
  size_t end = kMaxDesktopClipboardText;
  while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

std::string utf16le_to_utf8(std::string_view bytes) {
  std::string out;
  auto unit = [&](size_t i) { return uint32_t(uint8_t(bytes[i])) | uint32_t(uint8_t(bytes[i + 1])) << 8; };
  // The bound needs two bytes per unit, so an odd last byte is ignored.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    uint32_t u = unit(i);
    if (u == 0) break;
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
      const uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The extra step below skips the
        // low half; a high half without a partner consumes only itself, so the next unit is still
        // decoded.
        append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    append_utf8(out, u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
  }
  return out;
}

}  // namespace quorvane
