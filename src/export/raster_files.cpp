/*
 * Encodes RGB images as PNG, JPEG or TIFF bytes in memory and writes them to disk. Every encoder
 * checks its input first and answers with an empty vector on failure. write_bytes turns an empty
 * vector into false before touching the path, so a failed encode leaves an existing file alone.
 * The TIFF and stored PNG layouts are built by hand here, little-endian for TIFF and deflate block
 * lengths, big-endian for PNG fields and the zlib checksum.
 */
#include "export/raster_files.h"

#include <cstdlib>
#include <cstring>

#include <stb_image_write.h>

#include "core/checksums.h"
#include "export/png_encoder.h"
#include "platform/files.h"

namespace quorvane {

namespace {

// The signs are tested before the casts, since a negative size would turn into a huge one. Surplus
// bytes in px are accepted.
bool usable(int32_t w, int32_t h, const std::vector<uint8_t>& px) {
  return w >= 1 && h >= 1 && px.size() >= size_t(w) * size_t(h) * 3;
}

// No pixel density is passed, so these files carry no pHYs chunk.
std::vector<uint8_t> png_of(const uint8_t* px, int32_t w, int32_t h) { return encode_png_rgb(px, w, h, w * 3); }

void put_le16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void put_le32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void push_be32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

void write_png_chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  push_be32(out, uint32_t(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  push_be32(out, crc32(out.data() + start, out.size() - start));
}

bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return false;
  return platform::write_file_atomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

bool RgbImage::encode_png(std::vector<uint8_t>& out) const {
  out.clear();
  if (!usable(width, height, pixels)) return false;
  out = png_of(pixels.data(), width, height);
  return !out.empty();
}

std::vector<uint8_t> encode_png_bytes(const RasterImage& image) {
  if (!usable(image.width, image.height, image.pixels)) return {};
  return encode_png_rgb(image.pixels.data(), image.width, image.height, image.width * 3, image.pixels_per_metre);
}

std::vector<uint8_t> encode_jpeg_bytes(const RasterImage& image, int32_t quality) {
  if (!usable(image.width, image.height, image.pixels)) return {};
  std::vector<uint8_t> out;
  // stb_image_write delivers the file in pieces through a plain function pointer, so the lambda
  // captures nothing and gets the vector as its context.
  auto sink = [](void* context, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    v->insert(v->end(), p, p + size);
  };
  if (!stbi_write_jpg_to_func(sink, &out, image.width, image.height, 3, image.pixels.data(), quality)) return {};
  return out;
}

// Layout: 8 bytes of header, a directory of 2 + 12 * 12 + 4 = 150 bytes, the pixels at 158, then
// three 16-bit sample depths at n + 158 and two 8-byte resolutions at n + 164 and n + 172, ending
// at n + 180. For 10 x 10 pixels n is 300, the trailing values start at 458, 464 and 472, and the
// file has 480 bytes.
std::vector<uint8_t> encode_tiff_bytes(const RasterImage& image, int32_t dpi) {
  if (!usable(image.width, image.height, image.pixels)) return {};
  const uint64_t n64 = uint64_t(image.width) * uint64_t(image.height) * 3;
  if (n64 + 180 > 0xFFFFFFFFull) return {};  // offsets are 32-bit
  const uint32_t n = uint32_t(n64);
  // Anything below 2, negative values included, is written as 1, so the cast cannot wrap.
  const uint32_t d = dpi < 2 ? 1u : uint32_t(dpi);
  std::vector<uint8_t> b;
  b.reserve(size_t(n) + 180);
  b.push_back('I'), b.push_back('I');
  put_le16(b, 42);
  put_le32(b, 8);
  // The number of entries below. Adding one changes this count and moves the pixels and all later
  // offsets by 12 bytes.
  put_le16(b, 12);
  // Entries must stay in ascending tag order. Type 3 is a 16-bit value, 4 a 32-bit one and 5 a
  // fraction; a value too big for the 4-byte field is replaced by its file offset.
  auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    put_le16(b, tag);
    put_le16(b, type);
    put_le32(b, count);
    put_le32(b, value);  // a 16-bit value sits in the low two bytes
  };
  entry(256, 4, 1, uint32_t(image.width));
  entry(257, 4, 1, uint32_t(image.height));
  entry(258, 3, 3, n + 158);
  entry(259, 3, 1, 1);
  entry(262, 3, 1, 2);
  entry(273, 4, 1, 158);
  entry(277, 3, 1, 3);
  entry(278, 4, 1, uint32_t(image.height));
  entry(279, 4, 1, n);
  entry(282, 5, 1, n + 164);
  entry(283, 5, 1, n + 172);
  entry(296, 3, 1, 2);
  // Offset 0 for the next directory: this is the only image.
  put_le32(b, 0);
  b.insert(b.end(), image.pixels.begin(), image.pixels.begin() + long(n));
  for (int i = 0; i < 3; ++i) put_le16(b, 8);
  // Each resolution is a fraction, d over 1, per inch as tag 296 says.
  put_le32(b, d), put_le32(b, 1);
  put_le32(b, d), put_le32(b, 1);
  return b;
}

std::vector<uint8_t> encode_png_rgb_stored_bytes(const unsigned char* rgb, int width, int height, int stride) {
  if (!rgb || width < 1 || height < 1 || int64_t(stride) < int64_t(width) * 3) return {};
  const size_t row = size_t(width) * 3;
  std::vector<uint8_t> raw;
  raw.reserve(size_t(height) * (row + 1));
  for (int y = 0; y < height; ++y) {
    // Filter type 0: the row's bytes follow unchanged.
    raw.push_back(0);
    const unsigned char* src = rgb + size_t(y) * size_t(stride);
    raw.insert(raw.end(), src, src + row);
  }
  std::vector<uint8_t> z;
  // Each stored block adds 5 bytes; the 16 spare ones cover a last partial block, the 2-byte zlib
  // header and the 4-byte checksum.
  z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
  z.push_back(0x78), z.push_back(0x01);
  size_t pos = 0;
  do {
    // A stored block's length field has 16 bits, hence the 65535 limit. 70000 raw bytes become
    // blocks of 65535 and 4465, and only the second starts with the final-block flag 1.
    const size_t len = std::min<size_t>(65535, raw.size() - pos);
    z.push_back(pos + len == raw.size() ? 1 : 0);
    put_le16(z, uint32_t(len));
    // Deflate requires the length's complement as a check: 4465 is followed by 61070.
    put_le16(z, uint32_t(~len & 0xFFFF));
    z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + len));
    pos += len;
  } while (pos < raw.size());
  // The checksum covers the raw rows, not the block headers.
  push_be32(z, adler32(raw.data(), raw.size()));

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  push_be32(ihdr, uint32_t(width));
  push_be32(ihdr, uint32_t(height));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  write_png_chunk(out, "IHDR", ihdr);
  write_png_chunk(out, "IDAT", z);
  write_png_chunk(out, "IEND", {});
  return out;
}

// Of the options only jpeg_quality and dpi are read here; the image is saved at the size it has.
bool save_raster_image_file(const RasterImage& image, const std::string& path, int format,
                            const RasterOptions& options) {
  if (!usable(image.width, image.height, image.pixels)) return false;
  switch (format) {
    case 0: return write_bytes(path, encode_png_bytes(image));
    case 1: return write_bytes(path, encode_jpeg_bytes(image, options.jpeg_quality));
    default: return write_bytes(path, encode_tiff_bytes(image, options.dpi));
  }
}

bool encode_png_rgb_stored(const std::string& path, const unsigned char* rgb, int width, int height, int stride) {
  return write_bytes(path, encode_png_rgb_stored_bytes(rgb, width, height, stride));
}

}  // namespace quorvane
