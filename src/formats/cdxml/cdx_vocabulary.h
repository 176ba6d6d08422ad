// The object and property tags that the CDX <-> CDXML transcoders carry, with
// their CDXML names, value types and the named values of enumerations and flags.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quorvane::cdx {

enum class CdxValueType : uint8_t {
  int8 = 0,
  int16 = 1,
  uint16 = 2,
  int32 = 3,
  coordinate = 4,
  point2d = 5,
  point3d = 6,
  rectangle = 7,
  string = 8,
  object_id = 9,
  object_id_list = 10,
  curve_points = 11,
  boolean = 12,
  implied_boolean = 13,
  enumeration = 14,
  flag_set = 15,
  int16_list = 16,
  line_height = 17,
  double_position = 18,
  tenths = 19,
  raw_data = 20,
};

struct CdxEnumValue {
  int32_t value;
  std::string_view name;
};

struct CdxObjectInfo {
  uint16_t tag;
  std::string_view element;
};

struct CdxPropertyInfo {
  uint16_t tag;
  std::string_view name;
  CdxValueType type;
  std::span<const CdxEnumValue> values;  // empty for types without names
};

// Tags the transcoders handle themselves.
inline constexpr uint16_t kTagDocument = 0x8000;
inline constexpr uint16_t kTagFontTable = 0x0100;
inline constexpr uint16_t kTagColorTable = 0x0300;
inline constexpr uint16_t kTagRepresents = 0x000E;
inline constexpr uint16_t kTagText = 0x0700;

// The whole tag tables, for tests only (the transcoders look tags up one by one).
std::span<const CdxObjectInfo> cdx_objects();
std::span<const CdxPropertyInfo> cdx_properties();

const CdxObjectInfo* object_by_tag(uint16_t tag);
const CdxObjectInfo* object_by_name(std::string_view name);
const CdxPropertyInfo* property_by_tag(uint16_t tag);
const CdxPropertyInfo* property_by_name(std::string_view name);

}  // namespace quorvane::cdx
