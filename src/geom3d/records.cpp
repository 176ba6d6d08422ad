#include "geom3d/records.h"

#include <limits>

namespace quorvane {

Conformer fresh_conformer() {
  Conformer c;
  c.energy = std::numeric_limits<double>::quiet_NaN();
  c.population = std::numeric_limits<double>::quiet_NaN();
  return c;
}

}  // namespace quorvane
