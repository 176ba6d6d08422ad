// Base64 with the standard alphabet (A-Z, a-z, 0-9, "+", "/") and "=" padding, for
// pictures and other binary data carried in text (SVG, native documents, CDX and
// CDXML).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// Four characters for every three bytes, padded with "=", no line breaks.
std::string base64_encode(const uint8_t* data, size_t size);
inline std::string base64_encode(std::string_view bytes) {
  return base64_encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
inline std::string base64_encode(const std::vector<uint8_t>& bytes) {
  return base64_encode(bytes.data(), bytes.size());
}

// Never fails: bytes outside the alphabet (line breaks, blanks, "-", "_") are
// skipped, decoding stops at the first "=", and bits left over at the end are
// dropped, so bad input gives fewer or wrong bytes for the caller to refuse.
std::string base64_decode(std::string_view text);
// The same, except that "=" is passed over like any byte outside the alphabet, as
// the native document reads its picture data.
std::vector<uint8_t> base64_decode_bytes(std::string_view text);

}  // namespace quorvane
