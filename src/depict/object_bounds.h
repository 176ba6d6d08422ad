// The millimetre box of a sheet object.
#pragma once

namespace quorvane {

struct ObjectBounds {
  float x0 = 0, y0 = 0;  // left, top
  float x1 = 0, y1 = 0;  // right, bottom
  bool valid = false;
};

}  // namespace quorvane
