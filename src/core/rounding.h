// Rounding of computed valences and electron counts: halves go away from zero.
#pragma once

#include <cmath>

namespace quorvane {

// std::lround without the library call, for values well inside the int range:
// the fraction v - trunc(v) is exact there.
inline int round_half_away(double v) {
  const long long whole = static_cast<long long>(v);
  const double fraction = v - static_cast<double>(whole);
  return int(whole + (fraction >= 0.5 ? 1 : fraction <= -0.5 ? -1 : 0));
}

}  // namespace quorvane
