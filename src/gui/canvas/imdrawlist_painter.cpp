/*
 * Implements the object painter's calls on a Dear ImGui draw list. Each call converts points and
 * colour and passes them to a list primitive or a compatibility helper, while circle, arc and
 * unfilled ellipse all end in stroke_elliptical_arc. That function picks a segment count, reserves
 * space, writes groups of four vertices across the stroke and then joins neighbouring groups with
 * triangles. Point lists pass through one scratch buffer that the next conversion overwrites.
 */
#include "gui/canvas/imdrawlist_painter.h"

#include <algorithm>
#include <cmath>

#include <imgui_internal.h>

#include "platform/ui/imgui_compat.h"

namespace quorvane {

namespace {

constexpr float kTwoPi = 6.2831853f;

ImVec2 iv(VecPt p) { return ImVec2(p.x, p.y); }

}  // namespace

int elliptical_arc_segments(float rx, float ry, float sweep, float width) {
  const float half = 0.5f * width;
  const float rmax = std::max(rx, ry), rmin = std::min(rx, ry);
  // Finer steps for larger outlines: at radius 10 and width 2 the step is about 0.19 radian, or 33
  // segments for a full turn.
  const float step = std::sqrt(0.4f / (half + rmax + 0.001f));
  float n = (kTwoPi / step) * (rmax / std::max(rmin, 0.01f));
  n = std::min(n, 4096.0f);
  // At least 24 segments per full turn keep tiny circles round; a shorter arc gets its share, but
  // not fewer than 2.
  n = std::max(n, 24.0f);
  const int segs = int(std::ceil(n * std::fabs(sweep) / kTwoPi));
  return std::clamp(segs, 2, 4096);
}

void stroke_elliptical_arc(ImDrawList* list, ImVec2 centre, float rx, float ry, float rotation,
                           float start, float end, float width, ImU32 colour) {
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  if (!list || (colour & IM_COL32_A_MASK) == 0 || !(width > 0)) return;
  if (rx < 0.01f && ry < 0.01f) return;
  const float sweep = end - start;
  // A sweep near zero has no direction to draw along, and an infinite or NaN one would spoil every
  // vertex.
  if (!(std::fabs(sweep) >= 1e-6f) || !std::isfinite(sweep)) return;
  if (!std::isfinite(rx) || !std::isfinite(ry) || !std::isfinite(centre.x) || !std::isfinite(centre.y))
    return;
  const bool closed = std::fabs(sweep) >= 6.2830853f;
  const int segs = elliptical_arc_segments(rx, ry, sweep, width);
  const float half = 0.5f * width;
  // At width 1 or less inner is 0, so both core vertices meet on the centre line and the stroke is
  // two fringes, 2 pixels across.
  const float inner = std::max(half - 0.5f, 0.0f), outer = inner + 1;
  ImU32 core = colour;
  if (width < 1) {
    const unsigned a = unsigned(float((colour >> IM_COL32_A_SHIFT) & 0xFF) * width);
    core = (colour & ~IM_COL32_A_MASK) | (ImU32(a) << IM_COL32_A_SHIFT);
  }
  const ImU32 fringe = colour & ~IM_COL32_A_MASK;
  const float cphi = std::cos(rotation), sphi = std::sin(rotation);
  const float s = sweep > 0 ? 1.0f : -1.0f;
  const int samples = closed ? segs : segs + 1;
  // The two groups beyond the samples are the transparent caps; a closed outline needs none.
  const int groups = closed ? segs : segs + 3;
  const int strips = closed ? segs : segs + 2;
  list->PrimReserve(strips * 18, groups * 4);
  // Kept before any vertex is written, because PrimWriteVtx moves the list's current index on.
  const unsigned base = list->_VtxCurrentIdx;
  const ImVec2 uv = list->_Data->TexUvWhitePixel;
  auto rot = [&](float x, float y) { return ImVec2(cphi * x - sphi * y, sphi * x + cphi * y); };
  auto sample = [&](int i, ImVec2& p, ImVec2& n) {
    const float t = start + float(i) * sweep / float(segs);
    const float ct = std::cos(t), st = std::sin(t);
    const ImVec2 q = rot(rx * ct, ry * st);
    p = ImVec2(centre.x + q.x, centre.y + q.y);
    // The normal is taken in the ellipse's own axes and rotated afterwards, like the point itself.
    float nx = ry * ct, ny = rx * st;
    const float l = std::sqrt(nx * nx + ny * ny);
    if (l > 1e-12f) {
      nx /= l;
      ny /= l;
    } else {  // a radius of 0 at this parameter: any finite normal serves
      nx = ct;
      ny = st;
    }
    n = rot(nx, ny);
  };
  auto group = [&](ImVec2 p, ImVec2 n, ImU32 mid, ImU32 edge) {
    list->PrimWriteVtx(ImVec2(p.x + outer * n.x, p.y + outer * n.y), uv, edge);
    list->PrimWriteVtx(ImVec2(p.x + inner * n.x, p.y + inner * n.y), uv, mid);
    list->PrimWriteVtx(ImVec2(p.x - inner * n.x, p.y - inner * n.y), uv, mid);
    list->PrimWriteVtx(ImVec2(p.x - outer * n.x, p.y - outer * n.y), uv, edge);
  };
  ImVec2 p, n;
  if (!closed) {
    sample(0, p, n);
    // Direction of travel along the arc, reversed for a negative sweep, so the cap always falls
    // outside the drawn part.
    const ImVec2 t(s * -n.y, s * n.x);
    group(ImVec2(p.x - t.x, p.y - t.y), n, fringe, fringe);
  }
  for (int i = 0; i < samples; ++i) {
    sample(i, p, n);
    group(p, n, core, fringe);
  }
  if (!closed) {
    const ImVec2 t(s * -n.y, s * n.x);
    group(ImVec2(p.x + t.x, p.y + t.y), n, fringe, fringe);
  }
  for (int k = 0; k < strips; ++k) {
    const unsigned a = base + 4u * unsigned(k);
    const unsigned c = base + 4u * unsigned((k + 1) % groups);
    // Three quads from one group to the next: outer fringe, core and inner fringe, each split into
    // two triangles.
    const unsigned idx[18] = {a, c, c + 1, a, c + 1, a + 1, a + 1, c + 1, c + 2,
                              a + 1, c + 2, a + 2, a + 2, c + 2, c + 3, a + 2, c + 3, a + 3};
    for (unsigned v : idx) list->PrimWriteIdx(ImDrawIdx(v));
  }
}

const std::vector<ImVec2>& ImDrawListPainter::copy(const std::vector<VecPt>& points) {
  // The buffer keeps its capacity between calls, so repeated shapes of similar size need no new
  // allocation.
  scratch_.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) scratch_[i] = iv(points[i]);
  return scratch_;
}

void ImDrawListPainter::polyline(const std::vector<VecPt>& points, float width, uint32_t colour) {
  if (points.size() < 2) return;
  const auto& p = copy(points);
  list_->AddPolyline(p.data(), int(p.size()), argb_to_imgui(colour), 0, width);
}

void ImDrawListPainter::line(VecPt a, VecPt b, float width, uint32_t colour) {
  list_->AddLine(iv(a), iv(b), argb_to_imgui(colour), width);
}

void ImDrawListPainter::fill_triangle(VecPt a, VecPt b, VecPt c, uint32_t colour) {
  list_->AddTriangleFilled(iv(a), iv(b), iv(c), argb_to_imgui(colour));
}

void ImDrawListPainter::fill_circle(VecPt centre, float radius, uint32_t colour) {
  // A segment count of 0 lets ImGui choose one from the radius.
  list_->AddCircleFilled(iv(centre), radius, argb_to_imgui(colour), 0);
}

void ImDrawListPainter::fill_convex(const std::vector<VecPt>& points, uint32_t colour) {
  if (points.size() < 3) return;
  const auto& p = copy(points);
  list_->AddConvexPolyFilled(p.data(), int(p.size()), argb_to_imgui(colour));
}

void ImDrawListPainter::circle(VecPt centre, float radius, float width, uint32_t colour) {
  stroke_elliptical_arc(list_, iv(centre), radius, radius, 0, 0, kTwoPi, width, argb_to_imgui(colour));
}

void ImDrawListPainter::ellipse(VecPt centre, float rx, float ry, float rotation, float width,
                                uint32_t colour, bool filled) {
  if (filled)
    imgui_compat::add_ellipse_filled(list_, iv(centre), ImVec2(rx, ry), argb_to_imgui(colour), rotation, 0);
  else
    stroke_elliptical_arc(list_, iv(centre), rx, ry, rotation, 0, kTwoPi, width, argb_to_imgui(colour));
}

void ImDrawListPainter::arc(VecPt centre, float rx, float ry, float rotation, float start, float end,
                            float width, uint32_t colour) {
  stroke_elliptical_arc(list_, iv(centre), rx, ry, rotation, start, end, width, argb_to_imgui(colour));
}

void ImDrawListPainter::fill_polygon(const std::vector<VecPt>& points, uint32_t colour) {
  // Fewer than three points enclose no area, so nothing is drawn.
  if (points.size() < 3) return;
  const auto& p = copy(points);
  imgui_compat::add_concave_poly_filled(list_, p.data(), int(p.size()), argb_to_imgui(colour));
}

}  // namespace quorvane
