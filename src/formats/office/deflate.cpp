/*
 * Compresses bytes in a single pass into one final DEFLATE block. MatchFinder looks for earlier
 * copies of the bytes ahead, deflate_fixed_block chooses between a literal and a match, and
 * BitWriter packs the resulting codes into bytes. A position must be searched before it is
 * inserted, or it would find itself at distance 0.
 */
#include "formats/office/deflate.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/checksums.h"
#include "formats/office/deflate_codes.h"

namespace quorvane {

namespace {

constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int64_t kWindow = 32768;
constexpr int kChainLimit = 64;
constexpr int kGoodEnough = 128;

struct BitWriter {
  std::string out;
  uint32_t bitbuf = 0;
  int32_t bitcnt = 0;

  // Fewer than 8 bits wait between calls, so up to 24 more fit in the buffer. The value must have
  // no bits set above n, or they would corrupt the next code.
  void put_bits(uint32_t value, int n) {
    bitbuf |= value << bitcnt;
    bitcnt += n;
    while (bitcnt >= 8) {
      out.push_back(char(bitbuf & 0xFF));
      bitbuf >>= 8;
      bitcnt -= 8;
    }
  }
  // Huffman codes go most significant bit first.
  void put_huffman_code(uint32_t code, int n) {
    uint32_t reversed = 0;
    for (int i = 0; i < n; ++i) reversed |= ((code >> i) & 1u) << (n - 1 - i);
    put_bits(reversed, n);
  }
  void flush() {
    if (bitcnt > 0) out.push_back(char(bitbuf & 0xFF));
    bitbuf = 0;
    bitcnt = 0;
  }
};

void put_literal(BitWriter& w, uint8_t v) {
  if (v < 144)
    w.put_huffman_code(0x30u + v, 8);
  else
    w.put_huffman_code(0x190u + (v - 144u), 9);
}

void put_match(BitWriter& w, int length, int distance) {
  // Starting from the top gives length 258 its own code, 285, and not 284 with extra bits. Lengths
  // below 3 have no code.
  int li = 28;
  while (kLengthBase[li] > length) --li;
  const int sym = 257 + li;
  if (sym < 280)
    w.put_huffman_code(uint32_t(sym - 256), 7);
  else
    w.put_huffman_code(0xC0u + uint32_t(sym - 280), 8);
  w.put_bits(uint32_t(length - kLengthBase[li]), kLengthExtra[li]);
  int di = 29;
  while (kDistBase[di] > distance) --di;
  w.put_huffman_code(uint32_t(di), 5);
  w.put_bits(uint32_t(distance - kDistBase[di]), kDistExtra[di]);
}

// Hash chains over the last 32 KiB. `prev` is a ring indexed by position modulo
// the window: a chain is only followed through positions within the window of
// the one searched, whose ring slots no later insert can have overwritten yet,
// so the matches equal those of a chain array over the whole input while the
// state stays the same size for any input length.
class MatchFinder {
 public:
  MatchFinder(const uint8_t* data, size_t size) : data_(data), n_(int64_t(size)), prev_(kWindow, -1) {
    head_.fill(-1);
  }

  void insert(int64_t q) {
    // The hash reads three bytes, so the last two positions are never entered.
    if (q + kMinMatch > n_) return;
    const int h = hash(q);
    prev_[size_t(q & (kWindow - 1))] = head_[size_t(h)];
    head_[size_t(h)] = q;
  }

  // The longest earlier match at p (0 when none), without inserting anything.
  int search(int64_t p, int& distance) const {
    if (p + kMinMatch > n_) return 0;
    const int longest = int(std::min<int64_t>(kMaxMatch, n_ - p));
    int best = 0;
    int64_t c = head_[size_t(hash(p))];
    for (int examined = 0; c >= 0 && examined < kChainLimit; ++examined) {
      if (p - c > kWindow) break;
      // Only a candidate that agrees at index best can beat it. The index stays inside the input
      // because the loop ends once best reaches longest.
      if (data_[c + best] == data_[p + best]) {
        int len = 0;
        while (len < longest && data_[c + len] == data_[p + len]) ++len;
        if (len > best) {
          best = len;
          distance = int(p - c);
          if (best >= kGoodEnough || best == longest) break;
        }
      }
      c = prev_[size_t(c & (kWindow - 1))];
    }
    return best;
  }

  int match_length_at(int64_t p) const {
    int distance = 0;
    const int len = search(p, distance);
    return len >= kMinMatch ? len : 0;
  }

 private:
  int hash(int64_t q) const {
    // The result fits in 15 bits, the size of head_. Different triples can share a value, which is
    // why search compares the bytes.
    return ((data_[q] & 0x1F) << 10) ^ (data_[q + 1] << 5) ^ data_[q + 2];
  }

  const uint8_t* data_;
  int64_t n_;
  std::array<int64_t, 32768> head_;
  std::vector<int64_t> prev_;
};

void deflate_fixed_block(BitWriter& w, const uint8_t* data, size_t size) {
  w.put_bits(1, 1);
  w.put_bits(1, 2);
  auto finder = std::make_unique<MatchFinder>(data, size);
  const int64_t n = int64_t(size);
  int64_t p = 0;
  while (p < n) {
    if (p + kMinMatch > n) {
      put_literal(w, data[p++]);
      continue;
    }
    int distance = 0;
    const int best = finder->search(p, distance);
    if (best < kMinMatch) {
      put_literal(w, data[p]);
      finder->insert(p);
      ++p;
    } else if (best < kGoodEnough) {
      finder->insert(p);
      // With a match of 4 here, the next position must offer at least 6 to justify a literal
      // first. p is already inserted, so the next round can start directly at p + 1.
      if (finder->match_length_at(p + 1) > best + 1) {
        put_literal(w, data[p]);
        ++p;
        continue;
      }
      put_match(w, best, distance);
      for (int64_t q = p + 1; q < p + best; ++q) finder->insert(q);
      p += best;
    } else {
      put_match(w, best, distance);
      for (int64_t q = p; q < p + best; ++q) finder->insert(q);
      p += best;
    }
  }
  // The end-of-block symbol, 256, is seven zero bits.
  w.put_huffman_code(0, 7);
  w.flush();
}

}  // namespace

std::string deflate_raw(const uint8_t* data, size_t size) {
  BitWriter w;
  w.out.reserve(size / 4 + 64);
  deflate_fixed_block(w, data, size);
  return std::move(w.out);
}

std::string zlib_compress(const uint8_t* data, size_t size) {
  std::string out = "\x78\x9C";
  out += deflate_raw(data, size);
  const uint32_t a = adler32(data, size, 1);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((a >> shift) & 0xFF));
  return out;
}

}  // namespace quorvane
