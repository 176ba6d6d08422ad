#include "core/utf8_cut.h"

#include <cstdint>

namespace quorvane {

namespace {

bool is_continuation(char c) { return (uint8_t(c) & 0xC0) == 0x80; }

// Bytes of the character starting at i: a lead byte and the continuation bytes
// it announces that are really there (a stray continuation byte stands alone).
size_t char_length(std::string_view s, size_t i) {
  const uint8_t c = uint8_t(s[i]);
  const size_t want = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF8 ? 4 : 1;
  size_t n = 1;
  while (n < want && i + n < s.size() && is_continuation(s[i + n])) ++n;
  return n;
}

}  // namespace

std::string_view utf8_prefix_bytes(std::string_view text, size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  size_t end = 0;
  while (end < text.size()) {
    const size_t n = char_length(text, end);
    if (end + n > max_bytes) break;
    end += n;
  }
  return text.substr(0, end);
}

std::string_view utf8_prefix_chars(std::string_view text, size_t max_chars) {
  size_t end = 0;
  for (size_t k = 0; k < max_chars && end < text.size(); ++k) end += char_length(text, end);
  return text.substr(0, end);
}

size_t utf8_char_count(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); i += char_length(text, i)) ++count;
  return count;
}

std::string utf8_shortened(std::string_view text, size_t max_chars) {
  const std::string_view kept = utf8_prefix_chars(text, max_chars);
  if (kept.size() == text.size()) return std::string(text);
  return std::string(kept) + "...";
}

}  // namespace quorvane
