// Shared by the DEFLATE, ZIP and compound-file tests: byte helpers, a
// deterministic byte generator and a bit writer for hand-made DEFLATE streams.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::test {

inline const uint8_t* bytes_of(std::string_view s) { return reinterpret_cast<const uint8_t*>(s.data()); }

inline std::string from_hex(std::string_view hex) {
  std::string out, digits;
  for (char c : hex)
    if (c != ' ') digits.push_back(c);
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(char(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return out;
}

inline std::string to_hex(std::string_view s) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

// Text-like data with repeats at many distances, or plain random bytes.
inline std::string sample_bytes(size_t n, uint32_t seed, bool random_only = false) {
  std::mt19937 rng(seed);
  std::string out;
  out.reserve(n);
  static const char* words[] = {"benzene ", "C1=CC=CC=C1 ", "<w:p>", "</w:r>", "aaaaaaaa", "\n", "0.35277 "};
  while (out.size() < n) {
    if (random_only || rng() % 4 == 0) {
      out.push_back(char(rng() & 0xFF));
    } else if (rng() % 5 == 0 && out.size() > 40000) {
      const size_t from = out.size() - 33000 + rng() % 1000;  // near the window's edge
      out.append(out, from, 20 + rng() % 300);
    } else {
      out += words[rng() % 7];
    }
  }
  out.resize(n);
  return out;
}

// LSB-first bit packing, with MSB-first Huffman codes.
struct TestBits {
  std::string out;
  uint32_t buf = 0;
  int count = 0;
  void put(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) {
      buf |= ((v >> i) & 1u) << count;
      if (++count == 8) {
        out.push_back(char(buf));
        buf = 0;
        count = 0;
      }
    }
  }
  void code(uint32_t c, int n) {
    for (int i = n - 1; i >= 0; --i) put((c >> i) & 1u, 1);
  }
  std::string done() {
    if (count) out.push_back(char(buf));
    count = 0;
    buf = 0;
    return out;
  }
};

// Canonical codes for a list of code lengths.
inline std::vector<uint32_t> canonical_codes(const std::vector<int>& lengths) {
  int count[16] = {};
  for (int l : lengths) ++count[l];
  count[0] = 0;
  uint32_t next[16] = {}, code = 0;
  for (int b = 1; b < 16; ++b) {
    code = (code + count[b - 1]) << 1;
    next[b] = code;
  }
  std::vector<uint32_t> codes(lengths.size());
  for (size_t i = 0; i < lengths.size(); ++i)
    if (lengths[i]) codes[i] = next[lengths[i]]++;
  return codes;
}

}  // namespace quorvane::test
