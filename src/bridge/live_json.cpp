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
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string json_string(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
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
