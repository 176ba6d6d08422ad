/*
 * Turns bytes into text three at a time through the alphabet, and back through a reverse table
 * derived from it at compile time. Both public decoders run the same template and differ only in
 * their container and in how they treat "=".
 */
#include "core/base64.h"

#include <array>

namespace quorvane {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> make_reverse() {
  std::array<int8_t, 256> t{};
  // The -1 marks bytes outside the alphabet, which decode() skips.
  for (auto& v : t) v = -1;
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = int8_t(i);
  return t;
}
constexpr std::array<int8_t, 256> kReverse = make_reverse();

}  // namespace

std::string base64_encode(const uint8_t* d, size_t n) {
  std::string s;
  s.reserve((n + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    // Bytes 1, 2, 3 form 0x010203, whose six-bit groups 0, 16, 8, 3 give "AQID".
    const uint32_t v = uint32_t(d[i]) << 16 | uint32_t(d[i + 1]) << 8 | d[i + 2];
    s += kAlphabet[v >> 18];
    s += kAlphabet[(v >> 12) & 63];
    s += kAlphabet[(v >> 6) & 63];
    s += kAlphabet[v & 63];
  }
  if (n - i == 1) {
    const uint32_t v = uint32_t(d[i]) << 16;
    s += kAlphabet[v >> 18];
    s += kAlphabet[(v >> 12) & 63];
    s += "==";
  } else if (n - i == 2) {
    const uint32_t v = uint32_t(d[i]) << 16 | uint32_t(d[i + 1]) << 8;
    s += kAlphabet[v >> 18];
    s += kAlphabet[(v >> 12) & 63];
    s += kAlphabet[(v >> 6) & 63];
    s += '=';
  }
  return s;
}

namespace {

template <class Out>
Out decode(std::string_view text, bool stop_at_padding) {
  Out out;
  out.reserve(text.size() / 4 * 3);
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=' && stop_at_padding) break;
    const int v = kReverse[static_cast<unsigned char>(c)];
    if (v < 0) continue;
    // Old bits are never cleared: they shift out at the top, and the 0xFF mask below hides those
    // already written. At most 12 bits are pending, so 32 are ample.
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(typename Out::value_type((acc >> bits) & 0xFF));
    }
  }
  return out;
}

}  // namespace

std::string base64_decode(std::string_view text) { return decode<std::string>(text, true); }

std::vector<uint8_t> base64_decode_bytes(std::string_view text) {
  return decode<std::vector<uint8_t>>(text, false);
}

}  // namespace quorvane
