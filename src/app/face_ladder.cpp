#include "app/face_ladder.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/style.h"

ImFont* FaceLadder::nearest_face(float px) const {
  const float want = std::max(px, 0.5f);
  const int n = std::clamp(int(count), 0, kMaxFaces);
  ImFont* best = nullptr;
  float best_d = std::numeric_limits<float>::infinity();
  for (int i = 0; i < n; ++i) {
    if (!faces[i] || !(sizes[i] > 0)) continue;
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

float FaceLadder::label_width(const quorvane::Style& style, const std::string& text,
                              float px) const {
  if (text.empty()) return 0;
  ImFont* face = nearest_face(px);
  if (!face) return 0;
  auto width = [&](const char* b, const char* e) {
    return face->CalcTextSizeA(px, 1e9f, 0, b, e).x;
  };
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (style.charge_circled) {
    // A trailing ASCII sign or U+2212 MINUS SIGN is drawn inside a circle.
    size_t sign = 0;
    if (text.back() == '+' || text.back() == '-')
      sign = 1;
    else if (text.size() >= 3 && text.compare(text.size() - 3, 3, "\xE2\x88\x92") == 0)
      sign = 3;
    if (sign) return width(begin, end - sign) + 0.22f * px + 0.84f * px;
  }
  return width(begin, end);
}
