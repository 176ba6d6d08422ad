/*
 * Translates single property values between the little-endian bytes of CDX and the attribute text
 * of CDXML. The table row's type picks the branch in encode_cdx_value and in decode_cdx_value, and
 * the two switches mirror each other, so a change to the layout in one needs the same change in
 * the other. The number, enumeration and flag helpers below serve both directions. Encoding
 * appends to the caller's string and takes unreadable numbers leniently, while decoding checks the
 * length before it reads. Nothing is kept between calls.
 */
#include "formats/cdxml/cdx_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/base64.h"
#include "document/qvd_syntax.h"
#include "formats/little_endian.h"

namespace quorvane::cdx {

namespace {

// Compares characters directly, so the answer does not depend on the locale and bytes above 127
// need no cast.
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Sign and decimal digits after leading white space; magnitude saturates.
bool read_decimal(std::string_view s, bool& negative, uint64_t& magnitude) {
  size_t i = 0;
  while (i < s.size() && is_space(s[i])) ++i;
  negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  magnitude = 0;
  bool any = false;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    any = true;
    // Stops growing at 2^40 but still consumes the digits. The value stays below 1.1e13, which
    // cannot overflow, and is beyond any 32-bit limit, so callers still see that it is too large.
    if (magnitude < (uint64_t(1) << 40)) magnitude = magnitude * 10 + uint64_t(s[i] - '0');
  }
  // False only when no digit followed the sign. Text after the digits is ignored: "12abc" gives
  // 12.
  return any;
}

std::vector<double> read_real_list(std::string_view text) {
  std::vector<double> out;
  qvd::FieldReader r(text);
  double v;
  while (r.read(v)) out.push_back(v);
  return out;
}

// Integers as stream extraction of 32-bit values reads them; ids up to 2^32 - 1 pass.
std::vector<int64_t> read_int_list(std::string_view text) {
  std::vector<int64_t> out;
  qvd::FieldReader r(text);
  int64_t v;
  while (r.read(v)) {
    // A value outside the range ends the list as a failed read would; the values before it are
    // kept.
    if (v < std::numeric_limits<int32_t>::min() || v > int64_t(UINT32_MAX)) break;
    out.push_back(v);
  }
  return out;
}

// Signed 16.16 fixed point: 0x00018000 is 98304, which gives 1.5.
double coordinate_value(const uint8_t* p) { return double(int32_t(le32(p))) / 65536.0; }

std::string join_numbers(const std::vector<double>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) s += ' ';
    s += format_cdx_number(v[i]);
  }
  return s;
}

}  // namespace

// Writes at most three decimals without trailing zeros, such as 72.5 or 1, and appends so that
// lists can be built in one string.
void append_cdx_number(std::string& out, double v) {
  // Values that round to nothing become a plain "0", which also avoids "-0". The negated
  // comparison is true for NaN as well, so NaN is sorted out inside and goes on to the slow way.
  if (!(std::fabs(v) >= 0.0005)) {
    if (!std::isnan(v)) {
      out += '0';
      return;
    }
  }
  // Below a million the product with 1000 is off by less than 2.5e-7, so its
  // rounding to an integer is that of the exact value unless the fraction lies
  // that close to one half, which goes the exact (and slower) way below.
  if (std::fabs(v) < 1e6) {
    const double y = v * 1000.0;
    const double whole = std::floor(y);
    const double fraction = y - whole;
    if (std::fabs(fraction - 0.5) > 1e-6) {
      // floor goes downwards for negative numbers too, so the fraction is never negative. For
      // -1.2346, y is -1234.6, whole is -1235 and the fraction 0.4, so r is -1235 and the text
      // "-1.235".
      const int64_t r = int64_t(whole) + (fraction > 0.5 ? 1 : 0);
      const uint64_t a = uint64_t(r < 0 ? -r : r);
      char buf[32];
      char* end = std::to_chars(buf, buf + sizeof buf, a / 1000).ptr;
      // Writes the decimals digit by digit and stops when the rest is zero. For 1050 thousandths f
      // is 50: a 0, then a 5, and no third digit, giving "1.05".
      if (uint64_t f = a % 1000; f != 0) {
        *end++ = '.';
        *end++ = char('0' + f / 100);
        f %= 100;
        if (f != 0) {
          *end++ = char('0' + f / 10);
          if (f % 10 != 0) *end++ = char('0' + f % 10);
        }
      }
      if (r < 0) out += '-';
      out.append(buf, size_t(end - buf));
      return;
    }
  }
  // The largest double has 309 digits before the point, so with a sign, the point and three
  // decimals it fits.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
  std::string_view s(buf, r.ec == std::errc() ? size_t(r.ptr - buf) : 0);
  // Zeros are trimmed only behind a decimal point; text without one, such as that of an infinity,
  // stays whole.
  if (s.find('.') != std::string_view::npos) {
    while (!s.empty() && s.back() == '0') s.remove_suffix(1);
    if (!s.empty() && s.back() == '.') s.remove_suffix(1);
  }
  if (s == "-0") s = "0";
  out.append(s);
}

std::string format_cdx_number(double v) {
  std::string s;
  append_cdx_number(s, v);
  return s;
}

void put_coordinate(std::string& out, double points) {
  double u = points * 65536.0;
  // Must come before the clamp, which passes NaN through, and converting NaN to an integer is
  // undefined. The clamp does the same service for values outside 32 bits.
  if (std::isnan(u)) u = 0;
  u = std::clamp(u, -2147483000.0, 2147483000.0);
  // Stored in 65536ths of a point: 14.4 is 943718.4 and is written as 943718.
  append_le32(out, uint32_t(int32_t(std::nearbyint(u))));
}

int32_t read_int(std::string_view s) {
  bool neg;
  uint64_t m;
  if (!read_decimal(s, neg, m)) return 0;
  // The lowest value is returned on its own because 2^31 does not fit an int32_t and so cannot be
  // converted first and negated afterwards.
  if (neg) return m >= uint64_t(1) << 31 ? std::numeric_limits<int32_t>::min() : -int32_t(m);
  return m > uint64_t(INT32_MAX) ? INT32_MAX : int32_t(m);
}

uint32_t read_uint(std::string_view s) {
  bool neg;
  uint64_t m;
  if (!read_decimal(s, neg, m)) return 0;
  if (m > UINT32_MAX) return UINT32_MAX;
  // A negative number wraps modulo 2^32, so "-1" gives 4294967295. Magnitudes above the range have
  // already been cut to the maximum, whatever their sign.
  return neg ? uint32_t(0) - uint32_t(m) : uint32_t(m);
}

double read_real(std::string_view s) { return qvd::parse_float(s); }

// Falls back to a number, so a value that enum_name_of_value wrote as digits for want of a name
// reads back the same. A word that is neither gives 0.
int32_t enum_value_of_name(std::span<const CdxEnumValue> list, std::string_view text) {
  for (const auto& e : list)
    if (e.name == text) return e.value;
  return read_int(text);
}

std::string enum_name_of_value(std::span<const CdxEnumValue> list, int32_t value) {
  for (const auto& e : list)
    if (e.value == value) return std::string(e.name);
  return std::to_string(value);
}

int32_t flags_of_names(std::span<const CdxEnumValue> list, std::string_view text) {
  int32_t v = 0;
  bool matched = false;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_space(text[i])) ++i;
    size_t e = i;
    while (e < text.size() && !is_space(text[e])) ++e;
    if (e > i) {
      const std::string_view word = text.substr(i, e - i);
      for (const auto& entry : list) {
        if (entry.name == word) {
          v |= entry.value;
          matched = true;
          break;
        }
      }
    }
    i = e;
  }
  // Unknown words are passed over as long as one name matched. Only when none did is the text read
  // as a number, so "5" gives 5.
  return matched ? v : read_int(text);
}

std::string names_of_flags(std::span<const CdxEnumValue> list, uint32_t value) {
  std::string s;
  for (const auto& e : list) {
    const uint32_t bits = uint32_t(e.value);
    if (bits != 0 && (value & bits) == bits) {
      if (!s.empty()) s += ' ';
      s += e.name;
      // Matched bits are taken out, so the table's order decides between overlapping entries. With
      // entries 1, 2, 3 the value 3 gives the first two names; with 3 listed first it gives that
      // name alone.
      value &= ~bits;
    }
  }
  if (!s.empty()) return s;
  // No entry with bits matched, as for the value 0: the table's own name for zero is used if it
  // has one.
  for (const auto& e : list)
    if (e.value == 0) return std::string(e.name);
  return "0";
}

// Appends the value's data alone, without property tag or length. Text that is not a number
// encodes as 0 in the integer types.
bool encode_cdx_value(const CdxPropertyInfo& row, std::string_view text, std::string& out) {
  switch (row.type) {
    case CdxValueType::int8:
      out += char(read_int(text) & 0xFF);
      return true;
    case CdxValueType::int16:
    case CdxValueType::uint16:
      append_le16(out, uint32_t(read_int(text)));
      return true;
    case CdxValueType::int32:
      append_le32(out, uint32_t(read_int(text)));
      return true;
    case CdxValueType::coordinate:
      put_coordinate(out, read_real(text));
      return true;
    case CdxValueType::point2d:
    case CdxValueType::point3d:
    case CdxValueType::rectangle: {
      std::vector<double> v = read_real_list(text);
      const size_t n = row.type == CdxValueType::point2d ? 2 : row.type == CdxValueType::point3d ? 3 : 4;
      // Missing numbers count as 0 and surplus ones are ignored, so the indexing below always
      // finds its elements.
      v.resize(std::max(v.size(), n), 0.0);
      // CDX stores y before x in plane points while the text has x first: "10 20" is written as
      // 20, 10. Rectangles swap within each corner, "1 2 3 4" becoming 2, 1, 4, 3; points in space
      // keep their order.
      if (row.type == CdxValueType::point2d) {
        put_coordinate(out, v[1]);
        put_coordinate(out, v[0]);
      } else if (row.type == CdxValueType::point3d) {
        for (size_t i = 0; i < 3; ++i) put_coordinate(out, v[i]);
      } else {
        put_coordinate(out, v[1]);
        put_coordinate(out, v[0]);
        put_coordinate(out, v[3]);
        put_coordinate(out, v[2]);
      }
      return true;
    }
    case CdxValueType::string:
      // A count of zero style runs. split_cdx_string expects this field in front of the text.
      append_le16(out, 0);
      out.append(text);
      return true;
    case CdxValueType::object_id:
      // Ids use the full unsigned range; read_int would cut those above 2147483647.
      append_le32(out, read_uint(text));
      return true;
    case CdxValueType::object_id_list:
      for (int64_t v : read_int_list(text)) append_le32(out, uint32_t(v));
      return true;
    case CdxValueType::curve_points: {
      const std::vector<double> v = read_real_list(text);
      // The count field is 16 bits: points past 65535 are not carried.
      const size_t count = std::min<size_t>(v.size() / 2, 0xFFFF);
      append_le16(out, uint32_t(count));
      for (size_t i = 0; i < count; ++i) {
        put_coordinate(out, v[2 * i + 1]);
        put_coordinate(out, v[2 * i]);
      }
      return true;
    }
    case CdxValueType::boolean:
      out += char(text == "yes" || text == "1" ? 1 : 0);
      return true;
    // The presence of the property is the value, so there are no data to write, and decoding
    // answers "yes" without looking at any.
    case CdxValueType::implied_boolean:
      return true;
    case CdxValueType::enumeration:
    case CdxValueType::double_position:
      append_le16(out, uint32_t(enum_value_of_name(row.values, text)));
      return true;
    case CdxValueType::flag_set:
      append_le16(out, uint32_t(flags_of_names(row.values, text)));
      return true;
    case CdxValueType::int16_list: {
      std::vector<int64_t> v;
      qvd::FieldReader r(text);
      int32_t x;
      while (r.read(x)) v.push_back(x);
      const size_t count = std::min<size_t>(v.size(), 0xFFFF);
      append_le16(out, uint32_t(count));
      for (size_t i = 0; i < count; ++i) append_le16(out, uint32_t(v[i]));
      return true;
    }
    case CdxValueType::line_height:
      // The stored 1 stands for "auto", so decoding turns every 1 into that word.
      append_le16(out, text == "auto" ? 1u : uint32_t(read_int(text)));
      return true;
    case CdxValueType::tenths:
      // Rounded to one decimal: 12.34 is stored as 123 and comes back as 12.3. The clamp keeps the
      // rounded number inside 32 bits for the cast.
      append_le16(out, uint32_t(int32_t(std::lround(std::clamp(read_real(text) * 10.0, -1e9, 1e9)))));
      return true;
    case CdxValueType::raw_data:
      out += base64_decode(text);
      return true;
  }
  return false;
}

// Data too short for the type return r as it was constructed, without text; bytes beyond what a
// fixed-size type needs are ignored.
DecodedValue decode_cdx_value(const CdxPropertyInfo& row, const uint8_t* d, size_t n) {
  DecodedValue r;
  auto text = [&](std::string s) {
    r.kind = DecodedValue::TEXT;
    r.text = std::move(s);
    return r;
  };
  switch (row.type) {
    case CdxValueType::int8:
      if (n < 1) return r;
      return text(std::to_string(int(int8_t(d[0]))));
    case CdxValueType::int16:
      if (n < 2) return r;
      return text(std::to_string(int(int16_t(le16(d)))));
    case CdxValueType::uint16:
      if (n < 2) return r;
      return text(std::to_string(le16(d)));
    case CdxValueType::int32:
      if (n < 4) return r;
      return text(std::to_string(int32_t(le32(d))));
    case CdxValueType::coordinate:
      if (n < 4) return r;
      return text(format_cdx_number(coordinate_value(d)));
    case CdxValueType::point2d:
      if (n < 8) return r;
      return text(join_numbers({coordinate_value(d + 4), coordinate_value(d)}));
    case CdxValueType::point3d:
      if (n < 12) return r;
      return text(join_numbers({coordinate_value(d), coordinate_value(d + 4), coordinate_value(d + 8)}));
    case CdxValueType::rectangle:
      if (n < 16) return r;
      return text(join_numbers({coordinate_value(d + 4), coordinate_value(d), coordinate_value(d + 12),
                                coordinate_value(d + 8)}));
    case CdxValueType::string: {
      std::vector<CdxStyleRun> runs;
      std::string s;
      split_cdx_string(d, n, runs, s);
      return text(std::move(s));
    }
    case CdxValueType::object_id:
      if (n < 4) return r;
      return text(std::to_string(le32(d)));
    case CdxValueType::object_id_list: {
      std::string s;
      // Takes whole 4-byte ids only: 10 bytes give two ids and the last two bytes are not read.
      for (size_t i = 0; i + 4 <= n; i += 4) {
        if (i) s += ' ';
        s += std::to_string(le32(d + i));
      }
      return text(std::move(s));
    }
    case CdxValueType::curve_points: {
      if (n < 2) return r;
      const size_t count = le16(d);
      std::vector<double> v;
      // Bounded by the count and by the data: a count of 3 with 18 bytes yields two points, since
      // 2 + 8 * 2 is 18.
      for (size_t i = 0; i < count && 2 + 8 * i + 8 <= n; ++i) {
        const uint8_t* p = d + 2 + 8 * i;
        v.push_back(coordinate_value(p + 4));
        v.push_back(coordinate_value(p));
      }
      return text(join_numbers(v));
    }
    case CdxValueType::boolean:
      return text(n >= 1 && d[0] != 0 ? "yes" : "no");
    case CdxValueType::implied_boolean:
      return text("yes");
    case CdxValueType::enumeration:
      if (n < 1) return r;
      // Enumerations may come in one byte or two. Both are sign-extended, so 0xFF and 0xFFFF alike
      // mean -1 in the table.
      return text(enum_name_of_value(row.values, n == 1 ? int32_t(int8_t(d[0])) : int32_t(int16_t(le16(d)))));
    case CdxValueType::flag_set:
      if (n < 1) return r;
      // Flags are widened without a sign, or 0x80 in one byte would set all the higher bits as
      // well.
      return text(names_of_flags(row.values, n == 1 ? uint32_t(d[0]) : uint32_t(le16(d))));
    case CdxValueType::int16_list: {
      if (n < 2) return r;
      const size_t count = le16(d);
      std::string s;
      for (size_t i = 0; i < count && 2 + 2 * i + 2 <= n; ++i) {
        if (i) s += ' ';
        s += std::to_string(int(int16_t(le16(d + 2 + 2 * i))));
      }
      return text(std::move(s));
    }
    case CdxValueType::line_height: {
      if (n < 2) return r;
      const uint16_t v = le16(d);
      // Zero yields no attribute at all, which differs from a failed decode by its kind.
      if (v == 0) {
        r.kind = DecodedValue::LEFT_OUT;
        return r;
      }
      return text(v == 1 ? std::string("auto") : std::to_string(v));
    }
    case CdxValueType::double_position: {
      if (n < 2) return r;
      const uint16_t v = le16(d);
      // Values that fit in the low byte produce no attribute; 256 is the first one looked up in
      // the table.
      if (v <= 255) {
        r.kind = DecodedValue::LEFT_OUT;
        return r;
      }
      return text(enum_name_of_value(row.values, v));
    }
    case CdxValueType::tenths:
      if (n < 2) return r;
      return text(format_cdx_number(int16_t(le16(d)) / 10.0));
    case CdxValueType::raw_data:
      return text(base64_encode(d, n));
  }
  return r;
}

// Splits a string property into its style runs and its text, replacing what both arguments held.
// Run starts are passed on as stored, so callers must check them against the text's length.
void split_cdx_string(const uint8_t* d, size_t n, std::vector<CdxStyleRun>& runs, std::string& text) {
  runs.clear();
  text.clear();
  // With too few bytes for the stated runs, everything counts as text: a count of 2 needs 2 + 2 *
  // 10 = 22 bytes, so 20 bytes become 20 characters and no runs. The first test keeps le16 from
  // reading past data shorter than 2 bytes.
  if (n < 2 || n < 2 + size_t(le16(d)) * 10) {
    text.assign(reinterpret_cast<const char*>(d), n);
    return;
  }
  const size_t count = le16(d);
  runs.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = d + 2 + 10 * i;
    runs.push_back({le16(p), le16(p + 2), le16(p + 4), le16(p + 6), le16(p + 8)});
  }
  // The text is whatever follows the runs: 27 bytes with two runs leave 5 characters.
  const size_t off = 2 + 10 * count;
  text.assign(reinterpret_cast<const char*>(d) + off, n - off);
}

}  // namespace quorvane::cdx
