/*
 * Picks a font face by size within one ladder, and a ladder by style within a block of four.
 */
#include "app/face_ladder.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <limits>

ImFont* FaceLadder::nearest_face(float px) const {
  // The floor keeps the division and the logarithm below finite for a zero or negative px.
  const float want = std::max(px, 0.5f);
  const int n = std::clamp(int(count), 0, kMaxFaces);
  ImFont* best = nullptr;
  float best_d = std::numeric_limits<float>::infinity();
  for (int i = 0; i < n; ++i) {
    if (!faces[i] || !(sizes[i] > 0)) continue;
    // The logarithm compares ratios, not differences: for px 23, size 32 (0.33) beats 16 (0.36),
    // though 16 is fewer pixels away.
    const float d = std::fabs(std::log(sizes[i] / want));
    if (d < best_d) {
      best_d = d;
      best = faces[i];
    }
  }
  return best ? best : ImGui::GetFont();
}

const FaceLadder* FaceLadder::face_for_style(const FaceLadder* block, unsigned style_bits) {
  if (!block) return nullptr;
  const FaceLadder* regular = &block[0];
  const FaceLadder* bold = &block[1];
  const FaceLadder* italic = &block[2];
  const FaceLadder* bold_italic = &block[3];
  const bool b = (style_bits & 1u) != 0, i = (style_bits & 2u) != 0;
  // Bold italic gives up the slant before the weight.
  if (b && i) {
    if (!bold_italic->empty()) return bold_italic;
    if (!bold->empty()) return bold;
    if (!italic->empty()) return italic;
    return regular;
  }
  if (b) return bold->empty() ? regular : bold;
  if (i) return italic->empty() ? regular : italic;
  return regular;
}
