/*
 * Converts between numbers and the fixed-width text fields of molfiles. Reading is lenient: it
 * takes the leading number, ignores what follows and gives 0 where there is none, so a separate
 * test finds values that are not finite. Writing appends to a string padded to a minimum width,
 * and the functions that return a string wrap the appending ones. No state is shared, and the
 * number conversions do not depend on the locale.
 */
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
    // Growth stops at 2^40, so a long digit run cannot overflow 64 bits; further digits are
    // consumed but ignored. The value is by then far beyond 32 bits and is clamped below:
    // "99999999999999" gives 2147483647.
    if (value < int64_t(1) << 40) value = value * 10 + (text[i] - '0');
    ++i;
  }
  if (!any) return 0;
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(value);
}

namespace {

// The leading number as atof reads it, with from_chars's verdict.
std::from_chars_result leading_number(std::string_view text, double& value, const char*& first) {
  size_t i = skip_space(text);
  if (i < text.size() && text[i] == '+') {
    ++i;
    // from_chars takes a minus sign but no plus. With the plus skipped, "+-1" would read as -1, so
    // it is refused; first then stays null and must not be used.
    if (i < text.size() && text[i] == '-') return {text.data() + i, std::errc::invalid_argument};  // "+-1"
  }
  first = text.data() + i;
  return std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
}

}  // namespace

double mdl_atof(std::string_view text) {
  double value = 0.0;
  const char* first = nullptr;
  const auto r = leading_number(text, value, first);
  // from_chars also accepts "inf" and "nan"; these, like numbers out of range, become 0.
  if (r.ec != std::errc() || !std::isfinite(value)) return 0.0;
  return value;
}

bool mdl_not_finite(std::string_view text) {
  double value = 0.0;
  const char* first = nullptr;
  const auto r = leading_number(text, value, first);
  // "inf" and "nan" parse without error and are caught here; text with no number at all is not
  // reported.
  if (r.ec == std::errc()) return !std::isfinite(value);
  if (r.ec != std::errc::result_out_of_range) return false;
  // Out of range: too large unless the exponent is negative (then it is tiny).
  const std::string_view used(first, size_t(r.ptr - first));
  const size_t e = used.find_first_of("eE");
  // "1e999" counts as not finite, "1e-999" does not.
  return e == std::string_view::npos || e + 1 >= used.size() || used[e + 1] != '-';
}

void append_mdl_int(std::string& out, int64_t value, int width) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  const int n = int(r.ptr - buf);
  // The width is a minimum: 1234 in width 3 is written whole and shifts the columns after it.
  if (n < width) out.append(size_t(width - n), ' ');
  out.append(buf, size_t(n));
}

namespace {

// "%.Pf" of the value into buf; the length. Below 2^30 units of the last digit
// the product with 10^P is off by less than 1e-7 of a unit, so its rounding to
// an integer is that of the exact value unless the remainder lies that close to
// one half; those and larger values take the exact (and slower) way.
int fixed_text(char* buf, size_t size, double value, int precision) {
  static constexpr double kScale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
  if (precision >= 0 && precision <= 6 && std::isfinite(value)) {
    const double y = std::fabs(value) * kScale[precision];
    if (y < double(1 << 30)) {
      const double whole = std::floor(y);
      const double fraction = y - whole;
      if (std::fabs(fraction - 0.5) > 1e-6) {
        // 1.23456 with precision 4 gives y = 12345.6, so units = 12346, written as 1 and 2346:
        // "1.2346".
        const uint64_t units = uint64_t(whole) + (fraction > 0.5 ? 1 : 0);
        const uint64_t scale = uint64_t(kScale[precision]);
        char* p = buf;
        // Testing the sign bit keeps the minus of negative zero and of small values rounded to
        // zero, as printf does.
        if (std::signbit(value)) *p++ = '-';
        p = std::to_chars(p, buf + size, units / scale).ptr;
        if (precision > 0) {
          *p++ = '.';
          uint64_t rest = units % scale;
          // Filling from the right keeps leading zeros: a rest of 5 with precision 4 becomes
          // "0005".
          for (int k = precision - 1; k >= 0; --k) {
            p[k] = char('0' + rest % 10);
            rest /= 10;
          }
          p += precision;
        }
        return int(p - buf);
      }
    }
  }
  // Near-ties, large values, other precisions and values that are not finite end here; infinity is
  // written as "inf".
  const auto r = std::to_chars(buf, buf + size, value, std::chars_format::fixed, precision);
  // Text that does not fit the buffer is replaced by "0".
  if (r.ec != std::errc()) {
    buf[0] = '0';
    return 1;
  }
  return int(r.ptr - buf);
}

}  // namespace

void append_mdl_fixed(std::string& out, double value, int width, int precision) {
  char buf[400];
  const int n = fixed_text(buf, sizeof buf, value, precision);
  if (n < width) out.append(size_t(width - n), ' ');
  out.append(buf, size_t(n));
}

// Longer text is kept whole, not cut to the width.
void append_mdl_left(std::string& out, std::string_view text, int width) {
  out.append(text);
  if (int(text.size()) < width) out.append(size_t(width) - text.size(), ' ');
}

std::string mdl_int(int64_t value, int width) {
  std::string s;
  append_mdl_int(s, value, width);
  return s;
}

std::string mdl_fixed(double value, int width, int precision) {
  std::string s;
  append_mdl_fixed(s, value, width, precision);
  return s;
}

std::string mdl_left(std::string_view text, int width) {
  std::string s;
  append_mdl_left(s, text, width);
  return s;
}

}  // namespace quorvane
