/*
 * Packs 8-bit RGB rows into a PNG held in memory. encode_png_rgb asks append_deflated_png_rows for
 * the whole compressed stream, then frames it in chunks that carry their length and CRC. For each
 * row the stream builder calls filter_png_row, which tries the filters and writes the cheapest,
 * and feeds the result to zlib. Costing and writing go through the same each_filtered template, so
 * the estimate is made on exactly the bytes that are later stored. Nothing is kept between calls.
 */
#include "export/png_encoder.h"

#include <zlib.h>

#include <cstdlib>

#include "core/checksums.h"

namespace quorvane {

namespace {

constexpr int kBpp = 3;
constexpr int kLevel = 8;

// Size of a byte read as signed: 3 gives 3, 253 (that is -3) gives 3, and 128 gives 128.
inline uint8_t magnitude(uint8_t v) { return uint8_t(v < 128 ? v : 256 - v); }

// Picks whichever of left (a), above (b) and upper left (c) lies nearest to a + b - c; ties go to
// a, then b, as PNG decoders expect. For 10, 20, 12 the target is 18, the distances are 8, 2 and
// 6, and the result is 20.
inline uint8_t paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Applies filter `type` to the row, handing each filtered byte to `put(i, v)`;
// `up` holds zeros for the first row.
template <class Put>
inline void each_filtered(int type, const uint8_t* x, const uint8_t* up, int n, Put put) {
  // The first pixel has no left neighbour, so its bytes are filtered as if that neighbour were 0.
  const int head = n < kBpp ? n : kBpp;
  switch (type) {
    case 0:
      for (int i = 0; i < n; ++i) put(i, x[i]);
      break;
    case 1:
      for (int i = 0; i < head; ++i) put(i, x[i]);
      // Differences wrap modulo 256, and a decoder's addition wraps back: 5 - 10 is stored as 251.
      for (int i = kBpp; i < n; ++i) put(i, uint8_t(x[i] - x[i - kBpp]));
      break;
    case 2:
      for (int i = 0; i < n; ++i) put(i, uint8_t(x[i] - up[i]));
      break;
    case 3:
      for (int i = 0; i < head; ++i) put(i, uint8_t(x[i] - (up[i] >> 1)));
      // The sum is taken in int, so two neighbours of 255 average to 255 instead of wrapping.
      for (int i = kBpp; i < n; ++i) put(i, uint8_t(x[i] - ((x[i - kBpp] + up[i]) >> 1)));
      break;
    default:
      for (int i = 0; i < head; ++i) put(i, uint8_t(x[i] - up[i]));  // Paeth of (0, b, 0) is b
      for (int i = kBpp; i < n; ++i) put(i, uint8_t(x[i] - paeth(x[i - kBpp], up[i], up[i - kBpp])));
      break;
  }
}

// Sums of up to 20,000 pixels of 3 bytes fit a 32-bit count.
uint32_t row_estimate(int type, const uint8_t* x, const uint8_t* up, int n) {
  uint32_t sum = 0;
  each_filtered(type, x, up, n, [&sum](int, uint8_t v) { sum += uint32_t(magnitude(v)); });
  return sum;
}

void put_be32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

void put_chunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
  put_be32(out, uint32_t(size));
  // The CRC covers the type and the data but not the length, hence the mark after the length is
  // written.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  put_be32(out, crc32(out.data() + start, out.size() - start));
}

}  // namespace

// `out` must not overlap `row`: filters read the unfiltered bytes to the left, which writing in
// place would already have replaced.
int filter_png_row(const uint8_t* row, const uint8_t* above, int bytes, uint8_t* out) {
  std::vector<uint8_t> zeros;
  if (!above) {
    zeros.assign(size_t(bytes), 0);
    above = zeros.data();
  }
  // Estimates in type order; one of 0 cannot be beaten, and a later type loses the tie.
  int best = 0;
  uint32_t best_sum = 0;
  for (int type = 0; type < 5; ++type) {
    const uint32_t sum = row_estimate(type, row, above, bytes);
    if (type == 0 || sum < best_sum) best = type, best_sum = sum;
    if (best_sum == 0) break;
  }
  each_filtered(best, row, above, bytes, [out](int i, uint8_t v) { out[i] = v; });
  return best;
}

bool append_deflated_png_rows(const uint8_t* pixels, int width, int height, int stride, int level,
                              std::vector<uint8_t>& out) {
  // The 64-bit product cannot overflow; once it is known to be no larger than stride, width * kBpp
  // also fits the int below.
  if (!pixels || width < 1 || height < 1 || int64_t(stride) < int64_t(width) * kBpp) return false;
  const int bytes = width * kBpp;
  z_stream z{};
  if (deflateInit(&z, level) != Z_OK) return false;
  std::vector<uint8_t> line(size_t(bytes) + 1), zeros(size_t(bytes), 0);
  uint8_t piece[1 << 16];
  bool ok = true;
  for (int y = 0; y < height && ok; ++y) {
    const uint8_t* row = pixels + size_t(y) * size_t(stride);
    // Points at source pixels, not at the filtered line, because prediction works on the
    // unfiltered row above.
    const uint8_t* above = y > 0 ? row - stride : zeros.data();
    line[0] = uint8_t(filter_png_row(row, above, bytes, line.data() + 1));
    z.next_in = line.data();
    z.avail_in = uInt(line.size());
    const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
    int status = Z_OK;
    // A full output piece may mean that zlib holds more, so deflate runs again until it leaves
    // room in the piece with all input taken.
    do {
      z.next_out = piece;
      z.avail_out = sizeof piece;
      status = deflate(&z, flush);
      out.insert(out.end(), piece, piece + (sizeof piece - z.avail_out));
    } while (status == Z_OK && (z.avail_in > 0 || z.avail_out == 0));
    // Z_BUF_ERROR is tolerated between rows: it only says that an extra call found nothing to do.
    // The last row must reach Z_STREAM_END, or the stream is incomplete.
    ok = status != Z_STREAM_ERROR && z.avail_in == 0 && (flush != Z_FINISH || status == Z_STREAM_END);
  }
  // deflateEnd stands first so that zlib's state is freed even when ok is already false.
  return deflateEnd(&z) == Z_OK && ok;
}

std::vector<uint8_t> encode_png_rgb(const uint8_t* pixels, int width, int height, int stride,
                                    int32_t pixels_per_metre) {
  std::vector<uint8_t> idat;
  if (!append_deflated_png_rows(pixels, width, height, stride, kLevel, idat)) return {};
  const size_t compressed = idat.size();

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.reserve(compressed + 64);
  std::vector<uint8_t> ihdr;
  put_be32(ihdr, uint32_t(width));
  put_be32(ihdr, uint32_t(height));
  // Bit depth 8, colour type 2 (RGB), then the standard compression and filter methods and no
  // interlacing.
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  put_chunk(out, "IHDR", ihdr.data(), ihdr.size());
  // PNG wants pHYs before IDAT. 300 dots per inch is about 11811 pixels per metre.
  if (pixels_per_metre > 0) {
    std::vector<uint8_t> phys;
    put_be32(phys, uint32_t(pixels_per_metre));
    put_be32(phys, uint32_t(pixels_per_metre));
    phys.push_back(1);  // the unit is the metre
    put_chunk(out, "pHYs", phys.data(), phys.size());
  }
  put_chunk(out, "IDAT", idat.data(), compressed);
  put_chunk(out, "IEND", nullptr, 0);
  return out;
}

}  // namespace quorvane
