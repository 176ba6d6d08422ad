// The fixed radii of the 3D bond rule (xyz_radius_table.cpp).
#pragma once

namespace quorvane {

struct XyzRadius {
  int element;
  float radius;
};

// The listed radius of the element, null when the element is not listed.
const XyzRadius* xyz_radius_entry(int element);

}  // namespace quorvane
