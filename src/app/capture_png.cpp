/*
 * Builds a whole PNG file in memory and hands it to an atomic file write. Pixel rows are first
 * gathered into one buffer, which is then cut into stored blocks, closed with a checksum and
 * wrapped in chunks. An empty string means there is no image, so nothing is written.
 */
#include "app/capture_png.h"

#include <algorithm>
#include <cstdint>

#include "core/checksums.h"
#include "platform/files.h"

namespace quorvane {

namespace {

void push_be32(std::string& out, uint32_t v) {
  out += char(v >> 24);
  out += char(v >> 16);
  out += char(v >> 8);
  out += char(v);
}

void append_chunk(std::string& png, const char* type, const std::string& data) {
  std::string body(type, 4);
  body += data;
  push_be32(png, uint32_t(data.size()));
  png += body;
  // The CRC covers the four type bytes and the data but not the length, which is why body is built
  // apart from png.
  push_be32(png, crc32(body));
}

}  // namespace

std::string stored_png_bytes(const unsigned char* rgb, int width, int height, int stride) {
  if (!rgb || width < 1 || height < 1 || stride < width * 3) return {};
  std::string raw;
  raw.reserve(size_t(height) * (size_t(width) * 3 + 1));
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // filter type None
    raw.append(reinterpret_cast<const char*>(rgb + size_t(y) * size_t(stride)), size_t(width) * 3);
  }
  // A zlib stream of stored deflate blocks of at most 65535 bytes each.
  std::string z = "\x78\x01";
  for (size_t pos = 0;;) {
    // 70000 raw bytes give blocks of 65535 and 4465; the length 4465 (0x1171) is stored low byte
    // first as 71 11, then its complement 8E EE.
    const size_t n = std::min<size_t>(65535, raw.size() - pos);
    const bool last = pos + n == raw.size();
    z += char(last ? 1 : 0);
    z += char(n & 0xFF);
    z += char(n >> 8);
    z += char(~n & 0xFF);
    z += char((~n >> 8) & 0xFF);
    z.append(raw, pos, n);
    pos += n;
    if (last) break;
  }
  // The checksum is taken over the raw rows, without the block headers, and goes high byte first,
  // unlike the block lengths.
  push_be32(z, adler32(raw));
  std::string ihdr;
  push_be32(ihdr, uint32_t(width));
  push_be32(ihdr, uint32_t(height));
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  std::string png("\x89PNG\r\n\x1a\n", 8);
  append_chunk(png, "IHDR", ihdr);
  append_chunk(png, "IDAT", z);
  append_chunk(png, "IEND", std::string());
  return png;
}

bool write_stored_png(const std::string& path, const unsigned char* rgb, int width, int height,
                      int stride) {
  const std::string png = stored_png_bytes(rgb, width, height, stride);
  return !png.empty() && platform::write_file_atomic(path, png);
}

}  // namespace quorvane
