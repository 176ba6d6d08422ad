/*
 * Checks how single property values turn into CDX bytes and back, without any surrounding stream.
 * Two helpers look a property up by name and pass its table row to the encoder or decoder, so each
 * case needs just a name, a text and the expected bytes. The property and object tables behind
 * those lookups are checked too. The last tests cover the number format and integer reading, with
 * a slower exact formatter as the reference.
 */
#include "formats/cdxml/cdx_values.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace quorvane::cdx {
namespace {

// Iterating as unsigned char keeps bytes from 0x80 up from turning into negative indexes into the
// digit table.
std::string hex(const std::string& s) {
  static const char* d = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (!out.empty()) out += ' ';
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

std::string encode(const char* prop, const std::string& text) {
  const CdxPropertyInfo* row = property_by_name(prop);
  EXPECT_NE(row, nullptr) << prop;
  std::string out;
  EXPECT_TRUE(encode_cdx_value(*row, text, out));
  return out;
}

DecodedValue decode(const char* prop, const std::string& data) {
  return decode_cdx_value(*property_by_name(prop),
                          reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

TEST(CdxTables, SizesAndLookups) {
  EXPECT_EQ(cdx_objects().size(), 28u);
  EXPECT_EQ(cdx_properties().size(), 118u);
  // Comparing addresses, not contents, proves that each tag and each name leads back to its own
  // row. Two rows sharing a tag or a name would make one of them fail here.
  for (const CdxPropertyInfo& p : cdx_properties()) {
    EXPECT_FALSE(p.name.empty());
    EXPECT_EQ(property_by_tag(p.tag), &p) << p.name;
    EXPECT_EQ(property_by_name(p.name), &p);
  }
  EXPECT_EQ(object_by_name("ColoredMolecularArea")->tag, 0x8032);
  EXPECT_EQ(object_by_tag(0x8021)->element, "arrow");
}

TEST(CdxValues, EncodeAndDecodeTable) {
  // Numbers are 16.16 fixed point with the low byte first: -0.5 is 0xFFFF8000. 1e9 is held at
  // 2147483000, which reads back as 32767.99. Points store y before x, so "10 20" begins with 20,
  // and boxes swap both of their pairs. AngularSize counts tenths, so 12.34 is kept as 123. Lists
  // end at the first item that is not a number, and half a curve point is dropped.
  struct Case {
    const char* prop;
    const char* text;
    const char* bytes;
    const char* back;  // nullptr: same as text
  } cases[] = {
      {"BondLength", "1", "00 00 01 00", nullptr},
      {"BondLength", "-0.5", "00 80 FF FF", nullptr},
      {"BondLength", "1e9", "78 FD FF 7F", "32767.99"},
      {"p", "10 20", "00 00 14 00 00 00 0A 00", nullptr},
      {"p", "10", "00 00 00 00 00 00 0A 00", "10 0"},
      {"BoundingBox", "1 2 3 4", "00 00 02 00 00 00 01 00 00 00 04 00 00 00 03 00", nullptr},
      {"Order", "3", "04 00", nullptr},
      {"Order", "1.5", "80 00", nullptr},
      {"Justification", "Right", "FF FF", nullptr},
      {"LineType", "Dashed Bold", "03 00", nullptr},
      {"LineType", "0", "00 00", "Solid"},
      {"OvalType", "0", "00 00", "0"},
      {"LineHeight", "auto", "01 00", nullptr},
      {"DoublePosition", "Left", "02 01", nullptr},
      {"AngularSize", "12.34", "7B 00", "12.3"},
      {"NeedsClean", "no", "", "yes"},
      {"ShowAtomStereo", "maybe", "00", "no"},
      {"BasisObjects", "1 2 x 4", "01 00 00 00 02 00 00 00", "1 2"},
      {"CurvePoints", "1 2 3", "01 00 00 00 02 00 00 00 01 00", "1 2"},
      {"LineStarts", "3 5", "02 00 03 00 05 00", nullptr},
      {"Charge", "-2", "FE", nullptr},
      {"Name", "ab", "00 00 61 62", nullptr},
      {"PNGPicture", "YW\nJj", "61 62 63", "YWJj"},
  };
  // The decoder is fed the bytes just produced, so the fourth column shows what a round trip
  // loses.
  for (const Case& c : cases) {
    const std::string data = encode(c.prop, c.text);
    EXPECT_EQ(hex(data), c.bytes) << c.prop << " " << c.text;
    const DecodedValue v = decode(c.prop, data);
    ASSERT_EQ(v.kind, DecodedValue::TEXT) << c.prop;
    EXPECT_EQ(v.text, c.back ? c.back : c.text) << c.prop;
  }
}

// Bytes the encoder would not write: it writes 4 for an Order of 3, yet the code 3 reads as "3"
// too. A single byte is enough for Justification, an unknown line type falls back to Solid, and
// values without a meaning are left out instead of guessed. Strings with zero bytes need the
// explicit length, or they would end early.
TEST(CdxValues, DecodeEdgeCases) {
  EXPECT_EQ(decode("Order", std::string("\x03\x00", 2)).text, "3");
  EXPECT_EQ(decode("Justification", "\xFF").text, "Right");
  EXPECT_EQ(decode("LineType", std::string("\x08\x00", 2)).text, "Solid");
  EXPECT_EQ(decode("LineHeight", std::string("\x00\x00", 2)).kind, DecodedValue::LEFT_OUT);
  EXPECT_EQ(decode("DoublePosition", std::string("\xFF\x00", 2)).kind, DecodedValue::LEFT_OUT);
  EXPECT_EQ(decode("p", std::string(4, '\0')).kind, DecodedValue::SHORT);
  EXPECT_EQ(decode("Element", "\x01").kind, DecodedValue::SHORT);
}

TEST(CdxValues, NumberFormatAndIntegerReading) {
  // Three decimals at most, with trailing zeros and a bare point removed, but never the zeros of
  // 100. Small negative values that round to nothing must not keep their sign.
  EXPECT_EQ(format_cdx_number(2.0), "2");
  EXPECT_EQ(format_cdx_number(2.5), "2.5");
  EXPECT_EQ(format_cdx_number(100.0), "100");
  EXPECT_EQ(format_cdx_number(0.1234), "0.123");
  EXPECT_EQ(format_cdx_number(-0.0004), "0");
  EXPECT_EQ(format_cdx_number(-0.0006), "-0.001");
  EXPECT_EQ(format_cdx_number(12.3456), "12.346");
  // Reading skips leading blanks, stops at the first character that is not a digit and saturates
  // on overflow. No digits at all give 0.
  EXPECT_EQ(read_int(" -12x"), -12);
  EXPECT_EQ(read_int("99999999999"), INT32_MAX);
  EXPECT_EQ(read_int("-99999999999"), INT32_MIN);
  EXPECT_EQ(read_uint("99999999999"), UINT32_MAX);
  EXPECT_EQ(read_int("x"), 0);
}

// The quick path of the number format agrees with exact "%.3f" rounding, also at
// and next to halves of the last digit, and for magnitudes where it hands over.
TEST(CdxValues, NumberFormatMatchesExactRounding) {
  // The test is written as a negated >= with NaN excluded, so that NaN goes on to to_chars and is
  // compared by its name instead of becoming "0".
  auto exact = [](double v) {
    if (!(std::fabs(v) >= 0.0005) && !std::isnan(v)) return std::string("0");
    // 1e300 in fixed notation takes 301 digits, the point and three decimals, with a possible sign
    // in front.
    char buf[400];
    std::string s(buf, size_t(std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3).ptr - buf));
    // Without this check a text that has no point, such as that of NaN, could lose characters that
    // are not decimals.
    if (s.find('.') != std::string::npos) {
      while (s.back() == '0') s.pop_back();
      if (s.back() == '.') s.pop_back();
    }
    return s == "-0" ? std::string("0") : s;
  };
  // 1.0625 and 1e6 + 0.0625 are exact in binary and so true halves of the last digit, while 0.0015
  // or 2.0005 lie slightly to one side.
  std::vector<double> values = {0.0005, -0.0005, 0.0015, 2.0005, 1.0625, -3.0625, 999999.9995, 1e6, 1e6 + 0.0625,
                                123456.7895, 0.5, 7e-4, -7e-4, 1e300, -1e300, std::nan("")};
  // The fixed seed makes a failure repeatable.
  std::mt19937_64 random(47);
  std::uniform_real_distribution<double> spread(-2e6, 2e6);
  for (int i = 0; i < 100000; ++i) {
    // Dividing by powers of two up to 2^19 spreads the magnitudes, from ranges of 2000000 down to
    // about 4.
    const double v = spread(random) / double(1 << (i % 20));
    values.push_back(v);
    // The neighbour, on the side of zero, of a point halfway between two thousandths, where a
    // quick rounding is most likely to go wrong.
    values.push_back(std::nextafter(std::round(v * 1000) / 1000 + 0.0005, 0.0));
    values.push_back(std::round(v * 2000) / 2000);  // a half of the last digit, where representable
  }
  // ASSERT stops at the first mismatch; with over 300000 values an EXPECT could flood the log.
  for (double v : values) ASSERT_EQ(format_cdx_number(v), exact(v)) << v;
}

}  // namespace
}  // namespace quorvane::cdx
