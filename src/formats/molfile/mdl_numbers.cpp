#include "formats/molfile/mdl_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quorvane {

namespace {

bool is_c_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

size_t skip_space(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && is_c_space(text[i])) ++i;
  return i;
}

}  // namespace

int32_t mdl_atol(std::string_view text) {
  size_t i = skip_space(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  bool any = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    any = true;
    if (value < int64_t(1) << 40) value = value * 10 + (text[i] - '0');
    ++i;
  }
  if (!any) return 0;
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(value);
}

double mdl_atof(std::string_view text) {
  size_t i = skip_space(text);
  if (i < text.size() && text[i] == '+') {
    ++i;
    if (i < text.size() && text[i] == '-') return 0.0;  // "+-1" is no number
  }
  double value = 0.0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  const auto r = std::from_chars(first, last, value, std::chars_format::general);
  if (r.ec != std::errc() || !std::isfinite(value)) return 0.0;
  return value;
}

std::string mdl_int(int64_t value, int width) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  const std::string digits(buf, r.ptr);
  if (int(digits.size()) >= width) return digits;
  return std::string(size_t(width) - digits.size(), ' ') + digits;
}

std::string mdl_fixed(double value, int width, int precision) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
  const std::string digits = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
  if (int(digits.size()) >= width) return digits;
  return std::string(size_t(width) - digits.size(), ' ') + digits;
}

std::string mdl_left(std::string_view text, int width) {
  std::string out(text);
  if (int(out.size()) < width) out.append(size_t(width) - out.size(), ' ');
  return out;
}

}  // namespace quorvane
