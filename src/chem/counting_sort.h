// A stable counting sort of positions by small integer keys, for the refinement
// loops that order atoms by class: when every key lies in [0, n), each position p
// gets the slot it takes in key order (ties in position order).
#pragma once

#include <cstddef>
#include <vector>

namespace quorvane {

// Sets count[k] to the first slot of key k in key order (count[n] = n) and
// returns true; returns false when a key lies outside [0, n). `count` is the
// caller's scratch.
inline bool dense_key_starts(const std::vector<int>& keys, int n, std::vector<int>& count) {
  count.assign(size_t(n) + 1, 0);
  for (int k : keys) {
    if (k < 0 || k >= n) return false;
    ++count[size_t(k) + 1];
  }
  for (int k = 0; k < n; ++k) count[size_t(k) + 1] += count[size_t(k)];
  return true;
}

// Calls place(p, slot) for every position and returns true; returns false, having
// placed nothing, when a key lies outside [0, n) (the caller sorts another way).
template <typename Place>
bool place_by_dense_keys(const std::vector<int>& keys, int n, std::vector<int>& count, Place place) {
  if (!dense_key_starts(keys, n, count)) return false;
  for (int p = 0; p < n; ++p) place(p, count[size_t(keys[size_t(p)])]++);
  return true;
}

}  // namespace quorvane
