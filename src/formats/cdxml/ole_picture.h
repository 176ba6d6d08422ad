// The old-style (OLE1) Paintbrush object in which CDXML carries pictures other
// than PNG: a small compound file whose "Ole10Native" stream holds the picture
// file, and the way back from such a file to the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::ole_picture {

// Pictures, and the compound files around them, larger than this are refused
// on reading, whatever the file declares.
inline constexpr size_t kMaxPictureBytes = size_t(256) << 20;

// The native data of the 0x01 "Ole10Native" stream of a compound file.
bool extract_ole10_native(std::string_view compound_file, std::string& out);
// The picture wrapped as an OLE1 "PBrush" object; empty when writing fails.
std::string wrap_ole1_pbrush(const std::vector<uint8_t>& data);

}  // namespace quorvane::ole_picture
