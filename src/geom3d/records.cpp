/*
 * Reads time through a replaceable clock and builds blank conformers.
 */
#include "geom3d/records.h"

#include <limits>

namespace quorvane {

double seconds_now(const SecondsClock& clock) { return clock ? clock() : steady_seconds(); }

Conformer fresh_conformer() {
  Conformer c;
  // NaN compares unequal even to itself, so detect unset values with std::isnan.
  c.energy = std::numeric_limits<double>::quiet_NaN();
  c.population = std::numeric_limits<double>::quiet_NaN();
  return c;
}

}  // namespace quorvane
