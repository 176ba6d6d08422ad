/*
 * Decodes DEFLATE data from a memory buffer into a string, block by block, and checks the zlib
 * header and checksum when that wrapper is present. One bit reader is shared by all blocks of a
 * stream, so each block starts at the bit where the previous one ended. Compressed blocks first
 * obtain a literal and a distance table, fixed or read from the stream, and then run the same
 * symbol loop. The output string doubles as the history that copies refer to, and its size is kept
 * at or below the cap throughout.
 */
#include "formats/office/inflate.h"

#include <array>

#include "formats/office/deflate_codes.h"

namespace quorvane {

namespace {

// Bytes are loaded only when a read needs them, so fewer than eight bits stay buffered after a
// successful read. Once set, exhausted stays set. Callers must test it, because the 0 returned for
// a short read is also a valid value.
struct InflateState {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
  uint32_t bitbuf = 0;
  int bitcnt = 0;
  bool exhausted = false;

  // The next n (at most 16) bits, least significant first; 0 past the end.
  uint32_t get_bits(int n) {
    while (bitcnt < n) {
      if (pos >= size) {
        exhausted = true;
        return 0;
      }
      bitbuf |= uint32_t(data[pos++]) << bitcnt;
      bitcnt += 8;
    }
    const uint32_t v = bitbuf & ((1u << n) - 1u);
    bitbuf >>= n;
    bitcnt -= n;
    return v;
  }
};

// A canonical code: how many symbols have each length, and the coded symbols
// ordered by (length, symbol).
struct HuffmanTable {
  std::array<uint16_t, 16> count{};
  std::array<uint16_t, 288> symbol{};
};

// 0 for a complete code (or one with no codes at all), above 0 for an
// incomplete one, below 0 for an over-subscribed one.
int build_huffman(HuffmanTable& t, const uint8_t* lengths, int n) {
  t.count.fill(0);
  for (int i = 0; i < n; ++i) ++t.count[lengths[i]];
  if (t.count[0] == n) return 0;
  int left = 1;
  for (int len = 1; len < 16; ++len) {
    // left counts the codes still free at this length. Lengths 1, 2, 2 give 2 - 1 = 1, then 2 - 2
    // = 0: complete. A negative value means more codes than the length can hold.
    left = 2 * left - t.count[len];
    if (left < 0) return left;
  }
  std::array<uint16_t, 16> offs{};
  // Each length's symbols start where the shorter ones end. Filling in rising symbol order then
  // gives the order that decode_symbol relies on.
  for (int len = 1; len < 15; ++len) offs[len + 1] = uint16_t(offs[len] + t.count[len]);
  for (int i = 0; i < n; ++i)
    if (lengths[i] != 0) t.symbol[offs[lengths[i]]++] = uint16_t(i);
  return left;
}

int decode_symbol(InflateState& s, const HuffmanTable& t) {
  int code = 0, first = 0, index = 0;
  for (int len = 1; len < 16; ++len) {
    code |= int(s.get_bits(1));
    if (s.exhausted) return -1;
    const int c = t.count[len];
    // first is the lowest code of this length and index the position of its symbol. With lengths
    // 1, 2, 2 the bits 1, 1 miss at length 1, which sets index to 1 and first to 2. At length 2
    // the code is 3, so the symbol at 1 + 3 - 2 = 2 is taken.
    if (code - first < c) return t.symbol[index + code - first];
    index += c;
    first = (first + c) << 1;
    code <<= 1;
  }
  return -1;
}

const HuffmanTable& fixed_literal_table() {
  static const HuffmanTable table = [] {
    std::array<uint8_t, 288> lengths{};
    for (int i = 0; i < 288; ++i) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    HuffmanTable t;
    build_huffman(t, lengths.data(), 288);
    return t;
  }();
  return table;
}

const HuffmanTable& fixed_distance_table() {
  static const HuffmanTable table = [] {
    std::array<uint8_t, 30> lengths{};
    // Thirty codes of five bits leave two unused, so this table is incomplete. Those two patterns
    // match no symbol and make decode_symbol return -1.
    lengths.fill(5);
    HuffmanTable t;
    build_huffman(t, lengths.data(), 30);
    return t;
  }();
  return table;
}

bool inflate_codes(InflateState& s, std::string& out, size_t cap, const HuffmanTable& lit,
                   const HuffmanTable& dist) {
  for (;;) {
    const int sym = decode_symbol(s, lit);
    if (sym < 0) return false;
    if (sym < 256) {
      if (out.size() >= cap) return false;
      out.push_back(char(sym));
      continue;
    }
    if (sym == 256) return true;
    if (sym > 285) return false;
    const int li = sym - 257;
    const size_t length = kLengthBase[li] + s.get_bits(kLengthExtra[li]);
    const int dsym = decode_symbol(s, dist);
    if (dsym < 0 || dsym > 29) return false;
    const size_t distance = kDistBase[dsym] + s.get_bits(kDistExtra[dsym]);
    if (s.exhausted) return false;
    if (distance > out.size()) return false;
    // The output never exceeds the cap, so this subtraction cannot wrap, whereas adding the length
    // to the size first would need its own overflow check.
    if (cap - out.size() < length) return false;
    // Byte by byte: a copy may overlap what it writes, repeating the last bytes.
    const size_t at = out.size();
    // The resize comes before the pointers are taken because it may move the buffer. With distance
    // 1 and length 4, a final "a" is repeated four times.
    out.resize(at + length);
    char* p = out.data() + at;
    const char* from = p - distance;
    for (size_t i = 0; i < length; ++i) p[i] = from[i];
  }
}

bool inflate_dynamic_block(InflateState& s, std::string& out, size_t cap) {
  static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  const int nlen = 257 + int(s.get_bits(5));
  const int ndist = 1 + int(s.get_bits(5));
  const int ncode = 4 + int(s.get_bits(4));
  // The fields could give up to 288 and 32. These limits keep the total within the 316 entries of
  // the array below.
  if (s.exhausted || nlen > 286 || ndist > 30) return false;

  std::array<uint8_t, 316> lengths{};
  for (int i = 0; i < ncode; ++i) lengths[kOrder[i]] = uint8_t(s.get_bits(3));
  if (s.exhausted) return false;
  HuffmanTable lencode;
  if (build_huffman(lencode, lengths.data(), 19) != 0) return false;

  // The array is reused, and the code length table has already been built from its old contents.
  lengths.fill(0);
  const int total = nlen + ndist;
  int index = 0;
  while (index < total) {
    int sym = decode_symbol(s, lencode);
    if (sym < 0) return false;
    if (sym < 16) {
      lengths[index++] = uint8_t(sym);
      continue;
    }
    uint8_t value = 0;
    int repeat;
    if (sym == 16) {
      if (index == 0) return false;
      value = lengths[index - 1];
      repeat = 3 + int(s.get_bits(2));
    } else if (sym == 17) {
      repeat = 3 + int(s.get_bits(3));
    } else {
      repeat = 11 + int(s.get_bits(7));
    }
    // Literal and distance lengths form one sequence, so a repeat may run from the first group
    // into the second, but not past the total.
    if (s.exhausted || index + repeat > total) return false;
    while (repeat--) lengths[index++] = value;
  }
  // Symbol 256 ends a block; without a code for it the symbol loop could not finish normally.
  if (lengths[256] == 0) return false;

  HuffmanTable lit, dist;
  if (build_huffman(lit, lengths.data(), nlen) != 0) return false;
  const int err = build_huffman(dist, lengths.data() + nlen, ndist);
  if (err < 0) return false;
  // An incomplete distance code is accepted when it has exactly one symbol. A code with no symbols
  // returned 0 above and suits a block of literals alone.
  if (err > 0) {
    int used = 0;
    for (int i = 0; i < ndist; ++i) used += lengths[nlen + i] != 0;
    if (used != 1) return false;
  }
  return inflate_codes(s, out, cap, lit, dist);
}

}  // namespace

bool inflate_raw(const uint8_t* data, size_t size, std::string& out, size_t expected_size, size_t limit) {
  out.clear();
  size_t cap = limit < kInflateCap ? limit : kInflateCap;
  if (expected_size != 0 && expected_size < cap) cap = expected_size;
  InflateState s;
  s.data = data;
  s.size = size;
  for (;;) {
    const uint32_t last = s.get_bits(1);
    const uint32_t type = s.get_bits(2);
    if (s.exhausted) return false;
    bool ok = false;
    if (type == 0) {
      // A stored block starts on a byte boundary. The bits dropped here belong to the current
      // byte, as the reader holds no whole byte in reserve.
      s.bitbuf = 0;
      s.bitcnt = 0;
      if (s.size - s.pos < 4) return false;
      const uint32_t len = data[s.pos] | uint32_t(data[s.pos + 1]) << 8;
      const uint32_t nlen = data[s.pos + 2] | uint32_t(data[s.pos + 3]) << 8;
      s.pos += 4;
      // The second length field must be the bitwise complement of the first: 0x0005 pairs with
      // 0xFFFA.
      if (nlen != (len ^ 0xFFFFu)) return false;
      if (s.size - s.pos < len) return false;
      if (cap - out.size() < len) return false;
      out.append(reinterpret_cast<const char*>(data + s.pos), len);
      s.pos += len;
      ok = true;
    } else if (type == 1) {
      ok = inflate_codes(s, out, cap, fixed_literal_table(), fixed_distance_table());
    } else if (type == 2) {
      ok = inflate_dynamic_block(s, out, cap);
    }
    if (!ok || s.exhausted) return false;
    if (last) return expected_size == 0 || out.size() == expected_size;
  }
}

bool zlib_uncompress(const char* data, size_t size, std::string& out, size_t expected_size, size_t cap) {
  out.clear();
  if (size < 6) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(data);
  const unsigned cmf = p[0], flg = p[1];
  if ((cmf & 0x0F) != 8) return false;
  // The two header bytes, read as one big-endian number, must be a multiple of 31: 0x78 0x9C is
  // 30876, or 31 * 996.
  if ((cmf * 256 + flg) % 31 != 0) return false;
  if (flg & 0x20) return false;
  if (!inflate_raw(p + 2, size - 2, out, expected_size, cap)) return false;
  const uint32_t stored = uint32_t(p[size - 4]) << 24 | uint32_t(p[size - 3]) << 16 |
                          uint32_t(p[size - 2]) << 8 | p[size - 1];
  return adler32(out.data(), out.size(), 1) == stored;
}

}  // namespace quorvane
