// PNG files made byte by byte for the picture checks: grey pixels of any depth,
// interlaced or not, with image data of as many bytes as a test wants. All zeros
// (black), so that even a picture of millions of pixels is cheap to make.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvtest {

inline void put_be32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

inline void put_png_chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  put_be32(png, uint32_t(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  put_be32(png, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

// Every row of a plain (not interlaced) one: its filter byte and its pixels.
inline constexpr size_t kEveryRow = SIZE_MAX;

// A grey PNG of w x h pixels of `depth` bits whose image data inflates to
// `data_bytes` zeros (kEveryRow: as many as a plain one's rows take).
inline std::vector<uint8_t> black_png(uint32_t w, uint32_t h, int depth = 8, bool interlaced = false,
                                      size_t data_bytes = kEveryRow) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, ihdr;
  put_be32(ihdr, w);
  put_be32(ihdr, h);
  ihdr.insert(ihdr.end(), {uint8_t(depth), 0, 0, 0, uint8_t(interlaced)});
  put_png_chunk(png, "IHDR", ihdr);
  if (data_bytes == kEveryRow) data_bytes = size_t(h) * (1 + (size_t(w) * size_t(depth) + 7) / 8);
  const std::vector<uint8_t> zeros(data_bytes, 0);
  std::vector<uint8_t> data(compressBound(uLong(zeros.size())));
  uLongf size = uLongf(data.size());
  if (compress(data.data(), &size, zeros.data(), uLong(zeros.size())) != Z_OK) return {};
  data.resize(size);
  put_png_chunk(png, "IDAT", data);
  put_png_chunk(png, "IEND", {});
  return png;
}

}  // namespace qvtest
