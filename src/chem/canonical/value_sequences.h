// Sequences of int64 values as the canonical search writes and compares them:
// signatures and certificates are written value by value into storage or into
// a hash, and compared lexicographically.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quorvane::canonical {

// Writes values into storage sized beforehand.
struct ValueWriter {
  int64_t* at;
  void push_back(int64_t v) { *at++ = v; }
};

// FNV-style hash of a value sequence, fed one value at a time.
struct ValueHash {
  uint64_t h = 0xcbf29ce484222325ULL;
  void push_back(int64_t x) {
    h ^= uint64_t(x) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h *= 0x100000001b3ULL;
  }
};

// The first i < n where a[i] != b[i], or n. Leaves that compare are mostly
// images of each other with equal certificates: long equal blocks are passed
// over with one memcmp each (a call per short block costs more than its work).
inline size_t first_difference(const int64_t* a, const int64_t* b, size_t n) {
  constexpr size_t kBlock = 256;
  size_t i = 0;
  while (i + kBlock <= n && std::memcmp(a + i, b + i, kBlock * sizeof(int64_t)) == 0) i += kBlock;
  for (; i + 4 <= n; i += 4)
    if (((a[i] ^ b[i]) | (a[i + 1] ^ b[i + 1]) | (a[i + 2] ^ b[i + 2]) | (a[i + 3] ^ b[i + 3])) !=
        0)
      break;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// a < b in lexicographic order.
inline bool values_less(const std::vector<int64_t>& a, const std::vector<int64_t>& b) {
  const size_t n = std::min(a.size(), b.size());
  const size_t i = first_difference(a.data(), b.data(), n);
  if (i < n) return a[i] < b[i];
  return a.size() < b.size();
}

}  // namespace quorvane::canonical
