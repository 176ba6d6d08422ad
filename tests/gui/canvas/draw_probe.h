// Reading back what a piece of painting code put into a draw list: the vertices
// added since a mark, filtered by colour, with their bounding box.
#pragma once

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qvtest {

struct DrawBox {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  bool empty() const { return x0 > x1; }
  float width() const { return empty() ? 0 : x1 - x0; }
  float height() const { return empty() ? 0 : y1 - y0; }
};

class DrawProbe {
 public:
  explicit DrawProbe(ImDrawList* list) : list_(list), first_(list->VtxBuffer.Size), first_idx_(list->IdxBuffer.Size) {}
  void restart() {
    first_ = list_->VtxBuffer.Size;
    first_idx_ = list_->IdxBuffer.Size;
  }
  int vertices() const { return list_->VtxBuffer.Size - first_; }
  int indices() const { return list_->IdxBuffer.Size - first_idx_; }
  // Vertices of exactly this colour (alpha included).
  std::vector<ImVec2> points(ImU32 colour) const {
    std::vector<ImVec2> out;
    for (int i = first_; i < list_->VtxBuffer.Size; ++i)
      if (list_->VtxBuffer[i].col == colour) out.push_back(list_->VtxBuffer[i].pos);
    return out;
  }
  int count(ImU32 colour) const { return int(points(colour).size()); }
  std::vector<ImVec2> all_points() const {
    std::vector<ImVec2> out;
    for (int i = first_; i < list_->VtxBuffer.Size; ++i) out.push_back(list_->VtxBuffer[i].pos);
    return out;
  }
  DrawBox box(ImU32 colour) const {
    DrawBox b;
    for (ImVec2 p : points(colour)) {
      b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
      b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
    }
    return b;
  }
  // Some vertex of the colour lies within r of p.
  bool near(ImU32 colour, ImVec2 p, float r) const {
    for (ImVec2 q : points(colour))
      if (std::hypot(q.x - p.x, q.y - p.y) <= r) return true;
    return false;
  }
  // Some vertex of any colour whose alpha is above 0 lies in the box.
  bool inked(float x0, float y0, float x1, float y1) const {
    for (int i = first_; i < list_->VtxBuffer.Size; ++i) {
      const ImDrawVert& v = list_->VtxBuffer[i];
      if ((v.col & IM_COL32_A_MASK) && v.pos.x >= x0 && v.pos.x <= x1 && v.pos.y >= y0 && v.pos.y <= y1) return true;
    }
    return false;
  }
  bool has_colour(ImU32 colour) const { return count(colour) > 0; }

 private:
  ImDrawList* list_;
  int first_;
  int first_idx_;
};

}  // namespace qvtest
