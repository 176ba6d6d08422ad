// Rounding of computed valences and electron counts: halves go away from zero.
#pragma once

#include <cmath>

namespace quorvane {

inline int round_half_away(double v) { return int(std::lround(v)); }

}  // namespace quorvane
