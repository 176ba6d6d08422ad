// Lexical pieces of the native document format: number forms, lenient and
// stream-like number reading, the text escapes and base64. Everything here is
// independent of the process locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base64.h"

namespace quorvane::qvd {

// "%g" with six significant digits; NaN as "nan", infinities as "inf"/"-inf".
std::string format_float(double v);
// "%.15g" with the same special values (conformer values).
std::string format_double15(double v);
// Decimal integer.
std::string format_int(int64_t v);
// Six lowercase hex digits of the low 24 bits (colours of object blocks).
std::string format_hex6(uint32_t v);
// Lowercase hex without leading zeros (colours of sheet blocks).
std::string format_hex(uint32_t v);

// Lenient single numbers: leading white space, optional sign, a number (nan, inf
// and infinity in any case for floats); trailing text ignored; no number gives 0.
double parse_float(std::string_view s);
// Lenient integer; keeps the low bits of values wider than 64 bits.
int64_t parse_int(std::string_view s);
// Lenient hexadecimal with an optional "0x".
uint32_t parse_hex(std::string_view s);
// Like parse_float, but tells whether a number was there.
bool parse_float_prefix(std::string_view s, double& out);
bool parse_int_prefix(std::string_view s, int64_t& out);

// Reads whitespace-separated fields one after another the way formatted stream
// extraction does: a field that does not parse (nan and inf do not, here) fails
// the reader, and every later read fails too.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text) {}
  bool read(int64_t& v);
  bool read(int32_t& v);
  bool read(uint32_t& v);
  bool read(double& v);
  bool read(float& v);
  bool read_word(std::string& w);
  // The unread rest with leading white space removed.
  std::string_view rest();
  bool ok() const { return ok_; }
  bool at_end();

 private:
  void skip_space();
  std::string_view text_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// Splits a line at whitespace into tokens.
std::vector<std::string_view> split_tokens(std::string_view line);
// Key before the first space, value after it (empty when there is no space).
void split_key_value(std::string_view line, std::string_view& key, std::string_view& value);

// Backslash doubled, line feed as backslash + "n".
std::string escape_text(std::string_view s);
std::string unescape_text(std::string_view s);


}  // namespace quorvane::qvd

#include <locale>
#include <ostream>

namespace quorvane::qvd {

// Gives a stream the classic locale for the duration of a write, so that no
// digit grouping or other decimal point can reach a file.
class ClassicLocale {
 public:
  explicit ClassicLocale(std::ostream& out) : out_(out), old_(out.imbue(std::locale::classic())) {}
  ~ClassicLocale() { out_.imbue(old_); }
  ClassicLocale(const ClassicLocale&) = delete;
  ClassicLocale& operator=(const ClassicLocale&) = delete;

 private:
  std::ostream& out_;
  std::locale old_;
};

}  // namespace quorvane::qvd
