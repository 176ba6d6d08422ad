/*
 * Paints orbital shapes and approach guides in one of two passes, chosen by front. The caller runs
 * it once on each side of drawing the bonds, and every part tests its layer against front, so it
 * appears in exactly one pass.
 */
#include "gui/canvas/orbital_painter.h"

#include <algorithm>

namespace quorvane {

void draw_orbitals(ImDrawList* list, const MoleculeGraph& graph, const GraphToScreen& to_screen, float line_width,
                   bool front, const OrbitalClearance& label_clearance) {
  if (graph.orbitals.empty()) return;
  const float w = line_width;
  // The minimums keep thin drawings visible: a line width of 1 gives 1 px outlines and 1.5 px
  // dots, a width of 2 gives 1.6 and 2.2.
  const float t = std::max(0.8f * w, 1.0f);
  const float dot_r = std::max(1.1f * w, 1.5f);
  const float hatch = 0.45f * w > 0.7f ? 0.45f * w : 0.7f;
  std::vector<ImVec2> pts;
  for (const OrbitalShape& s : orbital_shapes(graph, label_clearance)) {
    if (s.outline.size() < 3) continue;
    const ImU32 c = opaque_model_colour(s.color != 0 ? int32_t(s.color) : 0x1A1A1A);
    pts.clear();
    for (VecPt p : s.outline) pts.push_back(to_screen(p.x, p.y));
    // Layer 2 puts every part in front and layer 1 every part behind. Layer 0 splits the shape:
    // shading behind, dots in front, and the outline by the sign of its depth.
    const bool shade_front = s.layer == 2;
    if (s.shaded && shade_front == front) {
      // The fill takes the outline's colour with its alpha replaced by 0x22, about 13 percent, so
      // what lies beneath shows through.
      list->AddConvexPolyFilled(pts.data(), int(pts.size()), (c & ~IM_COL32_A_MASK) | IM_COL32(0, 0, 0, 0x22));
      for (const auto& [a, b] : s.hatch) list->AddLine(to_screen(a.x, a.y), to_screen(b.x, b.y), c, hatch);
    }
    const bool outline_front = s.layer == 2 || (s.layer == 0 && s.depth >= 0);
    if (outline_front == front)
      list->AddPolyline(pts.data(), int(pts.size()), c, s.open_outline ? 0 : ImDrawFlags_Closed, t);
    const bool dots_front = s.layer != 1;
    if (dots_front == front)
      for (VecPt d : s.dots) list->AddCircleFilled(to_screen(d.x, d.y), dot_r, c, 12);
  }
  for (const TrajectoryGuide& g : burgi_dunitz_guides(graph)) {
    if ((g.layer != 1) != front) continue;
    const ImU32 c = opaque_model_colour(g.color != 0 ? g.color : 0x1A1A1A);
    for (const auto& [a, b] : g.segments) list->AddLine(to_screen(a.x, a.y), to_screen(b.x, b.y), c, t);
    if (g.head.size() == 3)
      list->AddTriangleFilled(to_screen(g.head[0].x, g.head[0].y), to_screen(g.head[1].x, g.head[1].y),
                              to_screen(g.head[2].x, g.head[2].y), c);
  }
}

}  // namespace quorvane
