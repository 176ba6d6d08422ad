// Base64 with the standard alphabet and "=" padding, for pictures embedded in
// SVG and in native documents.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

std::string base64_encode(const std::vector<uint8_t>& bytes);
// Characters outside the alphabet ("=", line breaks) are ignored; a trailing
// group of one character gives nothing.
std::vector<uint8_t> base64_decode(std::string_view text);

}  // namespace quorvane
