// The CDX value codec: attribute texts of CDXML turned into CDX property bytes
// and back, by the value type of each property; the number format of CDXML reals;
// little-endian helpers, the CDX string with its style runs, and Base64.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/cdxml/cdx_vocabulary.h"

namespace quorvane::cdx {

struct CdxStyleRun {
  int32_t start = 0, font = 0, face = 0, size = 0, color = 0;
};

// "%.3f" with trailing zeros and a trailing point cut; magnitudes below 0.0005 give "0".
std::string format_cdx_number(double v);
// The same, appended to `out`.
void append_cdx_number(std::string& out, double v);

// Points as a signed count of 1/65536 points, clamped and rounded half to even.
void put_coordinate(std::string& out, double points);

// Text reading rules shared by the encoders and the transcoder.
int32_t read_int(std::string_view s);    // decimal, clamped to the 32-bit range
uint32_t read_uint(std::string_view s);  // decimal, 4294967295 at most
double read_real(std::string_view s);    // 0 when not a number

int32_t enum_value_of_name(std::span<const CdxEnumValue> list, std::string_view text);
std::string enum_name_of_value(std::span<const CdxEnumValue> list, int32_t value);
int32_t flags_of_names(std::span<const CdxEnumValue> list, std::string_view text);
std::string names_of_flags(std::span<const CdxEnumValue> list, uint32_t value);

// Appends the property's data bytes; false only for a type code without a codec.
bool encode_cdx_value(const CdxPropertyInfo& row, std::string_view text, std::string& out);

struct DecodedValue {
  enum Kind : uint8_t { TEXT, LEFT_OUT, SHORT } kind = SHORT;
  std::string text;
};
DecodedValue decode_cdx_value(const CdxPropertyInfo& row, const uint8_t* data, size_t size);

// A CDX string: run count, runs, text. Data too short for its runs is all text.
void split_cdx_string(const uint8_t* data, size_t size, std::vector<CdxStyleRun>& runs,
                      std::string& text);

}  // namespace quorvane::cdx
