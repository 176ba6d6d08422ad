// Little-endian integers in byte strings, the byte order of every binary format
// here (CDX records, ZIP headers, compound files, OLE object streams).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

inline uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t le32(const uint8_t* p) { return uint32_t(le16(p)) | uint32_t(le16(p + 2)) << 16; }

// The integer at byte offset `at`; the caller has checked that it lies inside.
inline uint16_t le16(std::string_view s, uint64_t at) {
  return le16(reinterpret_cast<const uint8_t*>(s.data() + at));
}
inline uint32_t le32(std::string_view s, uint64_t at) {
  return le32(reinterpret_cast<const uint8_t*>(s.data() + at));
}
inline uint64_t le64(std::string_view s, uint64_t at) {
  return uint64_t(le32(s, at)) | uint64_t(le32(s, at + 4)) << 32;
}

inline void append_le16(std::string& out, uint32_t v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char((v >> 8) & 0xFF));
}
inline void append_le32(std::string& out, uint32_t v) {
  append_le16(out, v & 0xFFFF);
  append_le16(out, v >> 16);
}

// Overwrites the bytes at `at`, which the caller has made room for.
inline void store_le16(std::string& out, size_t at, uint32_t v) {
  out[at] = char(v & 0xFF);
  out[at + 1] = char((v >> 8) & 0xFF);
}
inline void store_le32(std::string& out, size_t at, uint32_t v) {
  store_le16(out, at, v & 0xFFFF);
  store_le16(out, at + 2, v >> 16);
}
inline void store_le64(std::string& out, size_t at, uint64_t v) {
  store_le32(out, at, uint32_t(v));
  store_le32(out, at + 4, uint32_t(v >> 32));
}

}  // namespace quorvane
