/*
 * Finds connected dark pixels in a rendered picture and assigns their boxes to the text runs of
 * the scene that was drawn. Running this on pictures from two readers gives lists in the same
 * scene order, which runs_off then compares index by index. Boxes include both corners, and an
 * empty box means that no ink was found.
 */
#include "support/ink_boxes.h"

#include <algorithm>
#include <cstdlib>

namespace quorvane::testing {

void PixelBox::add(const PixelBox& b) {
  // An empty box has no real corners; merging its defaults would drag the result towards 0 and -1.
  if (b.empty()) return;
  if (empty()) {
    *this = b;
    return;
  }
  x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0), x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
}

std::vector<PixelBox> ink_groups(const RgbaImage& image, PixelBox region, int threshold) {
  region.x0 = std::max(region.x0, 0), region.y0 = std::max(region.y0, 0);
  region.x1 = std::min(region.x1, image.width - 1), region.y1 = std::min(region.y1, image.height - 1);
  std::vector<PixelBox> out;
  // empty() looks at x alone, so a region left without rows by the clamping needs its own test.
  if (region.empty() || region.y1 < region.y0) return out;
  const int w = region.x1 - region.x0 + 1, h = region.y1 - region.y0 + 1;
  auto dark = [&](int x, int y) {
    const uint8_t* p = &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    // Compares the mean of the three channels without dividing: threshold 140 means a sum below
    // 420. Alpha is ignored.
    return (p[0] + p[1] + p[2]) < 3 * threshold;
  };
  std::vector<bool> seen(size_t(w) * size_t(h), false);
  // An explicit stack keeps large groups from deep recursion.
  std::vector<std::pair<int, int>> stack;
  for (int y = region.y0; y <= region.y1; ++y)
    for (int x = region.x0; x <= region.x1; ++x) {
      if (seen[size_t(y - region.y0) * size_t(w) + size_t(x - region.x0)] || !dark(x, y)) continue;
      PixelBox box{x, y, x, y};
      stack.assign(1, {x, y});
      // Pixels are marked when pushed, here and below, so none enters the stack twice.
      seen[size_t(y - region.y0) * size_t(w) + size_t(x - region.x0)] = true;
      while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        box.add({px, py, px, py});
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int qx = px + dx, qy = py + dy;
            // Neighbours outside the region are not followed, so a group crossing its edge is cut
            // there.
            if (qx < region.x0 || qx > region.x1 || qy < region.y0 || qy > region.y1) continue;
            const size_t k = size_t(qy - region.y0) * size_t(w) + size_t(qx - region.x0);
            if (seen[k] || !dark(qx, qy)) continue;
            seen[k] = true;
            stack.push_back({qx, qy});
          }
      }
      out.push_back(box);
    }
  std::sort(out.begin(), out.end(), [](const PixelBox& a, const PixelBox& b) { return a.x0 < b.x0; });
  return out;
}

std::string to_string(const PixelBox& b) {
  return "[" + std::to_string(b.x0) + "," + std::to_string(b.y0) + " - " + std::to_string(b.x1) + "," +
         std::to_string(b.y1) + "]";
}

std::vector<RunInk> text_run_ink(const RgbaImage& image, const VectorScene& scene, float px) {
  std::vector<RunInk> out;
  for (const SceneItem& item : scene.items) {
    if (item.kind != kSceneText || item.runs.size() < 2 || item.points.empty()) continue;
    const float x = item.points[0].x, y = item.points[0].y, size = item.runs[0].size;
    // The search area in pixels. With px 2, y 50 and size 10 it spans rows 94 to 126, leaving room
    // for raised and lowered runs; 10 pixels on the left catch ink that starts early.
    const PixelBox line{int(px * x) - 10, int(px * (y - 0.3f * size)), int(px * (x + 40 * size)),
                        int(px * (y + 1.3f * size))};
    const size_t first = out.size();
    // Every run gets an entry even if no glyph falls to it, which keeps indexes aligned between
    // pictures.
    for (const SceneTextRun& run : item.runs) out.push_back({run.text, {}});
    for (const PixelBox& glyph : ink_groups(image, line)) {
      // The glyph's middle, back in scene units from the text's start. With runs at dx 0, 12 and
      // 18, a middle of 14 stops at the second; one left of 0 goes to the first. This relies on dx
      // rising from run to run.
      const float mid = float(glyph.x0 + glyph.x1) / 2 / px - x;
      size_t k = 0;
      while (k + 1 < item.runs.size() && mid >= item.runs[k + 1].dx) ++k;
      out[first + k].box.add(glyph);
    }
  }
  return out;
}

std::string runs_off(const std::vector<RunInk>& reference, const std::vector<RunInk>& other, int slack,
                     const std::string& reader) {
  // With different counts, equal indexes no longer mean the same run.
  if (reference.size() != other.size()) return reader + ": another number of runs\n";
  std::string off;
  for (size_t k = 0; k < reference.size(); ++k) {
    const PixelBox &a = reference[k].box, &b = other[k].box;
    // An empty box in the other picture is reported even if the reference is empty too. With slack
    // 2, an edge at 102 against 100 passes and 103 does not.
    if (!b.empty() && std::abs(b.x0 - a.x0) <= slack && std::abs(b.x1 - a.x1) <= slack &&
        std::abs(b.y0 - a.y0) <= slack && std::abs(b.y1 - a.y1) <= slack)
      continue;
    off += "run \"" + reference[k].text + "\": " + to_string(a) + ", " + reader + " " + to_string(b) + "\n";
  }
  return off;
}

}  // namespace quorvane::testing
