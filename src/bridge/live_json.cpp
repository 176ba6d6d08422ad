/*
 * Writes numbers, texts, boxes and colours as compact JSON fragments and checks text for
 * well-formed UTF-8. One function, utf8_char_length, judges each character both for json_string,
 * which replaces bad bytes, and for first_invalid_utf8, which the dispatcher uses to refuse
 * requests, so the two agree on what is valid. The functions share no state and may be called in
 * any order. json_array joins its items unchanged, so they must already be valid JSON.
 */
#include "bridge/live_json.h"

#include <cmath>
#include <cstdio>

namespace quorvane::live {

std::string json_number(double value) {
  if (!std::isfinite(value)) return "null";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", value);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The zeros stop at the point, which goes last: "12.50" gives "12.5", and "100.00" gives "100.",
  // then "100".
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A small negative such as -0.001 prints as "-0.00" and is trimmed to "-0".
  if (s == "-0") s = "0";
  return s;
}

size_t utf8_char_length(std::string_view text, size_t at) {
  // Past the end this gives 0, which is no continuation byte, so a character cut off by the end of
  // the text counts as ill-formed.
  const auto byte = [&](size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u; };
  const unsigned c = byte(0);
  if (c < 0x80) return 1;
  const auto cont = [&](size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) { return byte(i) >= lo && byte(i) <= hi; };
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    // E0 needs A0.. (no overlong form), ED at most 9F (no surrogate).
    const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    return cont(1, lo, hi) && cont(2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    // F0 below 90 would be overlong, and F4 above 8F would pass U+10FFFF.
    const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    return cont(1, lo, hi) && cont(2) && cont(3) ? 4 : 0;
  }
  return 0;
}

size_t first_invalid_utf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t n = utf8_char_length(text, i);
    if (n == 0) return i;
    i += n;
  }
  return std::string_view::npos;
}

std::string json_string(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80) {
      const size_t n = utf8_char_length(text, i);
      if (n == 0) {
        // Only one byte is consumed, so the surrogate bytes ED A0 80 give three replacements.
        out += "\\ufffd";
      } else {
        out.append(text.substr(i, n));
        // The loop's own increment adds the last byte.
        i += n - 1;
      }
      continue;
    }
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

std::string box_json(const SheetBox& box) {
  return "[" + json_number(box.x0) + "," + json_number(box.y0) + "," + json_number(box.x1) + "," +
         json_number(box.y1) + "]";
}

std::string colour_json(uint32_t colour) {
  char buf[16];
  // The mask keeps six digits: 0xFF12AB34 gives "#12AB34".
  std::snprintf(buf, sizeof buf, "#%06X", unsigned(colour & 0xFFFFFFu));
  return json_string(buf);
}

std::string json_array(const std::vector<std::string>& items) {
  size_t n = 2;
  for (const std::string& s : items) n += s.size() + 1;
  std::string out;
  out.reserve(n);
  out += '[';
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    out += items[i];
  }
  out += ']';
  return out;
}

}  // namespace quorvane::live
