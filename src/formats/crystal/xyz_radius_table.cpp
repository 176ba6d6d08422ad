// Covalent radii of the 3D bond rule for the common organic elements; the
// others take the Pyykkö single-bond radius.
#include <array>
#include <cstdint>

#include "formats/crystal/xyz_radius_table.h"

namespace quorvane {

constexpr std::array<XyzRadius, 13> kXyzRadiusTable{{
    {1, 0.32f},  {5, 0.85f},  {6, 0.77f},  {7, 0.70f},  {8, 0.66f},  {9, 0.60f},  {14, 1.10f},
    {15, 1.05f}, {16, 1.03f}, {17, 1.00f}, {34, 1.15f}, {35, 1.15f}, {53, 1.35f},
}};

const XyzRadius* xyz_radius_entry(int element) {
  for (const XyzRadius& r : kXyzRadiusTable)
    if (r.element == element) return &r;
  return nullptr;
}

}  // namespace quorvane
