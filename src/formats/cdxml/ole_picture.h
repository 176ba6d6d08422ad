// What CDXML pictures need of zlib and OLE compound files: the old-style
// Paintbrush wrapper around non-PNG pictures and its way back.
//
// These are small local forms: zlib streams are written with stored blocks and
// read when stored or compressed; compound files are version 3 with 512-byte
// sectors, read and written as a flat list of root streams.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::ole_picture {

struct OleStream {
  std::string name;
  std::vector<uint8_t> data;
};

struct OleFile {
  std::array<uint8_t, 16> root_clsid{};
  std::vector<OleStream> streams;
  const OleStream* find_stream(std::string_view name) const;
};

// Pictures larger than this are refused on reading.
inline constexpr uint64_t kMaxPictureBytes = uint64_t(256) << 20;

bool zlib_uncompress(const uint8_t* data, size_t size, std::vector<uint8_t>& out, uint64_t expected);
std::vector<uint8_t> zlib_compress(const uint8_t* data, size_t size);

bool read_olecf(std::string_view bytes, OleFile& out);
bool write_olecf(const OleFile& file, std::vector<uint8_t>& out);

// The native data of the 0x01 "Ole10Native" stream of a compound file.
bool extract_ole10_native(std::string_view compound_file, std::vector<uint8_t>& out);
// The picture wrapped as an OLE1 "PBrush" object; empty when writing fails.
std::vector<uint8_t> wrap_ole1_pbrush(const std::vector<uint8_t>& data);

}  // namespace quorvane::ole_picture
