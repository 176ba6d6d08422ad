/*
 * Converts numbers, fields and escaped strings to and from the text of the native format. Number
 * reading comes in two manners over the same helpers, read_float_at and read_int_at, which report
 * how many characters they used. The parse functions ignore that length and whatever follows the
 * number, while FieldReader advances by it and stays failed after the first bad field. Character
 * tests and conversions are done without the C or C++ locale, so the same text gives the same
 * values everywhere.
 */
#include "document/qvd_syntax.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quorvane::qvd {

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// word must be in lower case, since only s is folded, and at must not exceed s.size(), or the
// subtraction wraps.
bool starts_with_nocase(std::string_view s, size_t at, std::string_view word) {
  if (s.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (lower(s[at + i]) != word[i]) return false;
  return true;
}

std::string format_general(double v, int precision) {
  // Handled before to_chars so that a NaN with its sign bit set is still written as plain "nan".
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  // Ample for the precisions used here: at 15 digits a value such as -1.23456789012345e-308 takes
  // 22 characters, which is why the result's error code is not looked at.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
  return std::string(buf, r.ptr);
}

// Length of the decimal number at s[at...]: digits, optional fraction, optional
// exponent (taken only when it has digits). 0 when there is no digit.
size_t decimal_extent(std::string_view s, size_t at) {
  // Digits on both sides of the point are counted together, so "5." and ".5" are numbers but "."
  // is not.
  size_t i = at, digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    // j looks ahead and i moves only once an exponent digit is found: "2e+5" has length 4, but
    // "2e+" has length 1.
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && is_digit(s[j])) {
      while (j < s.size() && is_digit(s[j])) ++j;
      i = j;
    }
  }
  return i - at;
}

// Converts a decimal number text; out-of-range values become infinity or zero as
// the C library's conversion gives them.
double convert_decimal(std::string_view num) {
  // num carries no sign, because from_chars does not accept a leading "+"; read_float_at strips
  // the sign and applies it afterwards.
  double v = 0;
  auto r = std::from_chars(num.data(), num.data() + num.size(), v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Decide between overflow and underflow from the decimal exponent.
    long exp10 = 0;
    size_t e = num.find_first_of("eE");
    std::string_view mant = num.substr(0, e);
    if (e != std::string_view::npos) {
      int64_t x = 0;
      std::string_view es = num.substr(e + 1);
      bool neg = !es.empty() && es[0] == '-';
      if (!es.empty() && (es[0] == '-' || es[0] == '+')) es.remove_prefix(1);
      // Capped so that an exponent of any length cannot overflow; the cap is still far outside the
      // range of a double.
      for (char c : es) x = std::min<int64_t>(x * 10 + (c - '0'), 100000000);
      exp10 = long(neg ? -x : x);
    }
    size_t dot = mant.find('.');
    long int_len = long(dot == std::string_view::npos ? mant.size() : dot);
    // Position of the first nonzero digit, not counting the point; it stays -1 when all digits are
    // zero.
    long first = -1, idx = 0;
    for (char c : mant) {
      if (c == '.') continue;
      if (c != '0') {
        first = idx;
        break;
      }
      ++idx;
    }
    if (first < 0) return 0;
    // The sum is the decimal exponent of the leading nonzero digit. "12e400" gives 2 - 0 - 1 + 400
    // = 401, so infinity; "0.001e-400" gives 1 - 3 - 1 - 400 = -403, so zero.
    return (int_len - first - 1 + exp10) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return v;
}

// Reads a number at s[i...] (after white space). Sets consumed to the characters used.
bool read_float_at(std::string_view s, size_t i, bool allow_special, double& out,
                   size_t& consumed) {
  const size_t start = i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    neg = s[i] == '-';
    ++i;
  }
  if (allow_special) {
    if (starts_with_nocase(s, i, "nan")) {
      out = std::numeric_limits<double>::quiet_NaN();
      consumed = i + 3 - start;
      return true;
    }
    if (starts_with_nocase(s, i, "inf")) {
      // The longer word is tried as well so that consumed covers all of "infinity" and not just
      // its first three letters.
      size_t n = starts_with_nocase(s, i, "infinity") ? 8 : 3;
      out = neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
      consumed = i + n - start;
      return true;
    }
  }
  const size_t n = decimal_extent(s, i);
  if (n == 0) return false;
  double v = convert_decimal(s.substr(i, n));
  out = neg ? -v : v;
  consumed = i + n - start;
  return true;
}

// Reads an integer at s[i...]: optional sign and digits, wrapping on overflow.
// overflow reports whether the value left the signed 64-bit range.
bool read_int_at(std::string_view s, size_t i, int64_t& out, size_t& consumed, bool& overflow) {
  const size_t start = i;
  bool neg = false;
  overflow = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    neg = s[i] == '-';
    ++i;
  }
  if (i >= s.size() || !is_digit(s[i])) return false;
  uint64_t v = 0;
  while (i < s.size() && is_digit(s[i])) {
    const uint64_t d = uint64_t(s[i] - '0');
    // Tests before multiplying whether v * 10 + d would pass the unsigned maximum. Reading goes on
    // after an overflow, so consumed still covers all digits and v keeps the low 64 bits.
    if (v > (std::numeric_limits<uint64_t>::max() - d) / 10) overflow = true;
    v = v * 10 + d;
    ++i;
  }
  if (!neg && v > uint64_t(std::numeric_limits<int64_t>::max())) overflow = true;
  // The negative side reaches one further: -9223372036854775808 fits, while 9223372036854775808 is
  // an overflow.
  if (neg && v > uint64_t(std::numeric_limits<int64_t>::max()) + 1) overflow = true;
  // Negated as unsigned, because the lowest 64-bit value has no positive counterpart in the signed
  // type.
  out = neg ? int64_t(0 - v) : int64_t(v);
  consumed = i - start;
  return true;
}

size_t skip_space(std::string_view s, size_t i) {
  while (i < s.size() && is_space(s[i])) ++i;
  return i;
}

}  // namespace

std::string format_float(double v) { return format_general(v, 6); }
std::string format_double15(double v) { return format_general(v, 15); }

std::string format_int(int64_t v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string format_hex6(uint32_t v) {
  static const char* digits = "0123456789abcdef";
  std::string s(6, '0');
  v &= 0xFFFFFFu;
  // Fills from the right, four bits at a time, over a string of zeros: 0x1a2b becomes "001a2b".
  for (int i = 5; i >= 0; --i, v >>= 4) s[size_t(i)] = digits[v & 15];
  return s;
}

std::string format_hex(uint32_t v) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
  return std::string(buf, r.ptr);
}

bool parse_float_prefix(std::string_view s, double& out) {
  size_t used = 0;
  return read_float_at(s, skip_space(s, 0), true, out, used);
}

double parse_float(std::string_view s) {
  double v = 0;
  return parse_float_prefix(s, v) ? v : 0.0;
}

bool parse_int_prefix(std::string_view s, int64_t& out) {
  size_t used = 0;
  bool overflow = false;
  // The overflow flag is dropped on purpose of the lenient form: a value that is too wide still
  // counts as a number.
  return read_int_at(s, skip_space(s, 0), out, used, overflow);
}

int64_t parse_int(std::string_view s) {
  int64_t v = 0;
  return parse_int_prefix(s, v) ? v : 0;
}

uint32_t parse_hex(std::string_view s) {
  size_t i = skip_space(s, 0);
  // The prefix is skipped only when a hex digit follows it. "0x1f" gives 31, while "0x" alone is
  // read as the digit 0.
  if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X') && i + 2 < s.size() &&
      hex_value(s[i + 2]) >= 0)
    i += 2;
  uint32_t v = 0;
  while (i < s.size() && hex_value(s[i]) >= 0) v = (v << 4) | uint32_t(hex_value(s[i++]));
  return v;
}

// The full qualification is needed, since the member's own name hides the free function.
void FieldReader::skip_space() { pos_ = quorvane::qvd::skip_space(text_, pos_); }

bool FieldReader::read(int64_t& v) {
  if (!ok_) return false;
  skip_space();
  size_t used = 0;
  bool overflow = false;
  int64_t x = 0;
  // Unlike parse_int, an overflow fails the reader. The caller's v is written only on success,
  // here and in the other overloads.
  if (!read_int_at(text_, pos_, x, used, overflow) || overflow) return ok_ = false;
  pos_ += used;
  v = x;
  return true;
}

bool FieldReader::read(int32_t& v) {
  int64_t x = 0;
  if (!read(x)) return false;
  if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max())
    return ok_ = false;
  v = int32_t(x);
  return true;
}

bool FieldReader::read(uint32_t& v) {
  int64_t x = 0;
  if (!read(x)) return false;
  // Magnitudes up to 4294967295 are accepted with either sign, so "-1" is read as 4294967295.
  if (x > int64_t(std::numeric_limits<uint32_t>::max()) || x < -int64_t(std::numeric_limits<uint32_t>::max()))
    return ok_ = false;
  v = uint32_t(x);  // a negative value wraps, as unsigned extraction does
  return true;
}

bool FieldReader::read(double& v) {
  if (!ok_) return false;
  skip_space();
  size_t used = 0;
  double x = 0;
  // "1e999" converts to infinity and is refused, but "1e-999" is read as 0 and accepted.
  if (!read_float_at(text_, pos_, false, x, used) || std::isinf(x)) return ok_ = false;
  pos_ += used;
  v = x;
  return true;
}

bool FieldReader::read(float& v) {
  double x = 0;
  if (!read(x)) return false;
  // Checked before narrowing, as converting a double outside the float range is undefined.
  if (std::fabs(x) > double(std::numeric_limits<float>::max())) return ok_ = false;
  v = float(x);
  return true;
}

bool FieldReader::read_word(std::string& w) {
  if (!ok_) return false;
  skip_space();
  if (pos_ >= text_.size()) return ok_ = false;
  size_t e = pos_;
  while (e < text_.size() && !is_space(text_[e])) ++e;
  w.assign(text_.substr(pos_, e - pos_));
  pos_ = e;
  return true;
}

// Does not look at ok_, so it also works after a failed read. The view points into the text given
// to the constructor, which must outlive it.
std::string_view FieldReader::rest() {
  skip_space();
  return text_.substr(pos_);
}

bool FieldReader::at_end() {
  skip_space();
  return pos_ >= text_.size();
}

// The tokens are views into line and last only as long as its characters do. Runs of white space
// give no empty tokens.
std::vector<std::string_view> split_tokens(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (true) {
    i = skip_space(line, i);
    if (i >= line.size()) break;
    size_t e = i;
    while (e < line.size() && !is_space(line[e])) ++e;
    out.push_back(line.substr(i, e - i));
    i = e;
  }
  return out;
}

void split_key_value(std::string_view line, std::string_view& key, std::string_view& value) {
  // Only the first space separates; further spaces belong to the value, and a tab does not end the
  // key.
  const size_t sp = line.find(' ');
  if (sp == std::string_view::npos) {
    key = line;
    value = {};
  } else {
    key = line.substr(0, sp);
    value = line.substr(sp + 1);
  }
}

std::string escape_text(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

// Works through the text once, taking escapes as pairs, so a doubled backslash followed by "n"
// gives a backslash and the letter, not a line feed. A backslash before any other character, or at
// the end, is kept as it is.
std::string unescape_text(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      if (s[i + 1] == 'n') {
        out += '\n';
        ++i;
        continue;
      }
      if (s[i + 1] == '\\') {
        out += '\\';
        ++i;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

}  // namespace quorvane::qvd
