/*
 * Converts between text and double through from_chars and to_chars, which ignore the locale.
 * scan_number reads the number at the front of a text and returns how many characters it took;
 * parse_full_double demands that this is the whole text, while leading_double skips blanks first
 * and ignores what follows. format_fixed goes the other way.
 */
#include "formats/crystal/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace quorvane {

namespace {

// Only the text is folded to lower case, so `word` must be given in lower case.
bool iequals_prefix(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

// Reads the longest number at the start of the text (no leading blanks); returns
// the characters used, 0 when none.
size_t scan_number(std::string_view t, double& value) {
  size_t i = 0;
  bool negative = false;
  // The sign is taken here because from_chars rejects a leading plus.
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    negative = t[i] == '-';
    ++i;
  }
  std::string_view rest = t.substr(i);
  double v = 0.0;
  size_t used = 0;
  // The longer word is tried first; "inf" would take 3 characters of "infinity" and the full parse
  // would fail on the rest.
  if (iequals_prefix(rest, "infinity")) {
    v = std::numeric_limits<double>::infinity();
    used = 8;
  } else if (iequals_prefix(rest, "inf")) {
    v = std::numeric_limits<double>::infinity();
    used = 3;
  } else if (iequals_prefix(rest, "nan")) {
    v = std::numeric_limits<double>::quiet_NaN();
    used = 3;
    // The bracketed part counts only when closed and made of letters, digits or underscores:
    // "nan(12)" uses 7 characters, "nan(1-2)" only 3.
    if (used < rest.size() && rest[used] == '(') {
      size_t close = rest.find(')', used);
      bool ok = close != std::string_view::npos;
      for (size_t k = used + 1; ok && k < close; ++k) {
        const char c = rest[k];
        ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
      }
      if (ok) used = close + 1;
    }
  } else {
    std::chars_format fmt = std::chars_format::general;
    size_t skip = 0;
    // from_chars does not accept the 0x prefix, so it is skipped. A bare "0x" stays decimal and
    // reads as 0 with one character used.
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
      fmt = std::chars_format::hex;
      skip = 2;
    }
    const char* b = rest.data() + skip;
    const char* e = rest.data() + rest.size();
    // from_chars takes no sign of its own here: the sign was read above.
    if (b < e && (*b == '+' || *b == '-')) return skip ? (value = 0, i + 1) : 0;
    auto r = std::from_chars(b, e, v, fmt);
    if (r.ec == std::errc::result_out_of_range) {
      // strtod gives HUGE_VAL or 0 here; tell them apart by the exponent sign.
      std::string_view digits(b, size_t(r.ptr - b));
      // In hexadecimal form e is a digit, so the exponent is looked for at p. "1e-400" becomes 0
      // and "1e400" infinity.
      const size_t ex = digits.find_first_of(fmt == std::chars_format::hex ? "pP" : "eE");
      const bool tiny = ex != std::string_view::npos && ex + 1 < digits.size() && digits[ex + 1] == '-';
      v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (r.ec != std::errc()) {
      if (skip) {  // "0x" without hexadecimal digits: strtod reads the 0
        value = negative ? -0.0 : 0.0;
        return i + 1;
      }
      return 0;
    }
    // Measured from the start of `rest`, so a skipped 0x is included: "0x1F" uses 4.
    used = size_t(r.ptr - rest.data());
  }
  value = negative ? -v : v;
  return i + used;
}

}  // namespace

bool parse_full_double(std::string_view text, double& value) {
  if (text.empty()) return false;
  double v = 0.0;
  const size_t used = scan_number(text, v);
  // "1.5abc" fails with 3 of 6 characters used, and `value` keeps what the caller had in it.
  if (used == 0 || used != text.size()) return false;
  value = v;
  return true;
}

double leading_double(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                             text[i] == '\r' || text[i] == '\f' || text[i] == '\v'))
    ++i;
  double v = 0.0;
  // " 12.5(3)" gives 12.5. A text without a number and a written 0 both give 0.
  return scan_number(text.substr(i), v) ? v : 0.0;
}

std::string format_fixed(double value, int decimals, int width, bool plus) {
  // The largest double has 309 digits before the point, so with sign and point up to 89 decimals
  // fit.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  std::string text = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("inf");
  // The plus goes in before the padding so that it stands next to the digits: 1.5 with 2 decimals
  // and width 7 gives "  +1.50". Text longer than the width is not cut.
  if (plus && !text.empty() && text[0] != '-') text.insert(text.begin(), '+');
  if (width > 0 && text.size() < size_t(width)) text.insert(0, size_t(width) - text.size(), ' ');
  return text;
}

}  // namespace quorvane
