// The root lookup of a union-find forest kept as parent links, with path halving:
// by index in a vector, or by id in a map (every id on the way needs an entry).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace quorvane {

template <class Parents>
int32_t union_find_root(Parents& parent, int32_t x) {
  auto link = [&parent](int32_t i) -> int32_t& {
    if constexpr (std::is_same_v<Parents, std::vector<int32_t>>)
      return parent[size_t(i)];
    else
      return parent[i];
  };
  while (link(x) != x) {
    link(x) = link(link(x));
    x = link(x);
  }
  return x;
}

}  // namespace quorvane
