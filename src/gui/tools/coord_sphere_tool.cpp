// The Coordination sphere tool: a metal with its ligands placed in one click,
// planned for the mouse every frame and shown as a ghost with its geometry's name.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/elements.h"
#include "edit/coordination_sphere.h"
#include "gui/tools/coord_sphere_tool.h"
#include "gui/tools/tool_frames.h"
#include "workspace/state/app_state.h"
#include "workspace/state/status_line.h"

using namespace quorvane;

// Takes a const AppState but hands out a record the caller may write to; the frame handler below
// stores its plan through it.
CoordSphereToolState& coord_sphere_tool(const AppState& app) { return app.tools.get<CoordSphereToolState>(); }

namespace {

constexpr ImU32 kGrey = IM_COL32(60, 60, 60, 150);
constexpr ImU32 kBlue = IM_COL32(74, 144, 217, 220);
constexpr ImU32 kErrorRed = IM_COL32(200, 30, 30, 255);

// Steps d pixels from one point towards another. The step is not clamped: from (0, 0) to (3, 4)
// with d = 10 gives (6, 8), beyond the target. Points that nearly coincide have no direction, so
// the start comes back instead of a division by zero.
ImVec2 towards(ImVec2 from, ImVec2 to, float d) {
  const float dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
  if (len < 1e-6f) return from;
  return ImVec2(from.x + d * dx / len, from.y + d * dy / len);
}

// ImGui places text by its top-left corner, so half the measured size is taken off to centre the
// symbol on c. An element without a symbol draws nothing.
void centred_symbol(ImDrawList* list, ImVec2 c, int element) {
  const std::string s = element_symbol(element);
  if (s.empty()) return;
  const ImVec2 size = ImGui::CalcTextSize(s.c_str());
  list->AddText(ImVec2(c.x - size.x / 2, c.y - size.y / 2), kGrey, s.c_str());
}

// Draws the stored plan without changing it. Plan coordinates are in working-structure units and
// go through map, while gaps, arrowheads and the label offset are in screen pixels.
void draw_coord_preview(AppState& app, ToolContext& ctx) {
  ImDrawList* list = ctx.draw_list;
  const CoordSpherePlan& plan = coord_sphere_tool(app).coord_sphere_plan;
  const ImVec2 label_at(ctx.mouse.x + 14, ctx.mouse.y + 10);
  // A failed plan shows only its error beside the pointer; none of its geometry is read.
  if (!plan.ok) {
    list->AddText(label_at, kErrorRed, plan.error.c_str());
    return;
  }
  const float S = app.view.graph_scale, w = app.editor.style.bond_width;
  auto map = [&](VecPt p) {
    return ImVec2(ctx.origin.x + app.view.graph_offset.x + S * p.x, ctx.origin.y + app.view.graph_offset.y + S * p.y);
  };
  const ImVec2 M = map(plan.metal);
  // A nonzero ring size means the ligands bind through whole rings: these are drawn as outlines
  // with a line from the metal, and the donor points then carry no element symbol.
  const bool eta = plan.hapto_ring_size != 0;
  if (!eta) {
    for (size_t i = 0; i < plan.donors.size(); ++i) {
      const ImVec2 D = map(plan.donors[i]);
      const float d = std::hypot(M.x - D.x, M.y - D.y);
      // A donor on top of the metal gives no direction, and d is a divisor further down.
      if (d < 0.001f) continue;
      // Gap left at both ends for the symbols. At d = 40 it is 11.2 pixels and from d = 50 it
      // stays at 14, so the two gaps together take at most 56% of the distance and the line never
      // turns round.
      const float u = std::min(0.28f * d, 14.0f);
      const ImVec2 a = towards(D, M, u), b = towards(M, D, u);
      list->AddLine(a, b, kGrey, w);
      // The arrowhead is 7 pixels long at scale 40 and grows with the scale, but not below 5:
      // scale 20 would give 3.5 and gets 5.
      const float hl = std::max(7 * S / 40, 5.0f);
      const ImVec2 back = towards(b, a, hl);
      const float nx = -(b.y - a.y) / d, ny = (b.x - a.x) / d;
      list->AddTriangleFilled(b, ImVec2(back.x + nx * hl / 2, back.y + ny * hl / 2),
                              ImVec2(back.x - nx * hl / 2, back.y - ny * hl / 2), kGrey);
      if (i < plan.seconds.size() && plan.second_element != 0) {
        const ImVec2 E = map(plan.seconds[i]);
        // An offset of length u pointing from the donor to the metal. Subtracted at the donor and
        // added at the second atom, it leaves a gap at both symbols when that atom lies on the far
        // side of the donor from the metal.
        const ImVec2 dir = towards(ImVec2(0, 0), ImVec2(M.x - D.x, M.y - D.y), u);
        list->AddLine(ImVec2(D.x - dir.x, D.y - dir.y), ImVec2(E.x + dir.x, E.y + dir.y), kGrey, w);
      }
    }
  } else {
    for (size_t i = 0; i < plan.ring_atoms.size(); ++i) {
      std::vector<ImVec2> ring;
      for (const VecPt& p : plan.ring_atoms[i]) ring.push_back(map(p));
      if (ring.size() >= 2) list->AddPolyline(ring.data(), int(ring.size()), kGrey, ImDrawFlags_Closed, w);
      if (i < plan.methyls.size())
        for (size_t j = 0; j < plan.methyls[i].size() && j < ring.size(); ++j)
          list->AddLine(ring[j], map(plan.methyls[i][j]), kGrey, w);
      // Only the metal end keeps a gap, because the line runs right up to the donor point, where
      // no symbol is drawn.
      if (i < plan.donors.size()) {
        const ImVec2 C = map(plan.donors[i]);
        const float d = std::hypot(M.x - C.x, M.y - C.y);
        if (d >= 0.001f) list->AddLine(towards(M, C, std::min(0.35f * d, 14.0f)), C, kGrey, w);
      }
    }
  }
  // Symbols come after the lines so that they lie on top of them.
  centred_symbol(list, M, plan.metal_element);
  if (!eta) {
    for (const VecPt& p : plan.donors) centred_symbol(list, map(p), plan.donor_element);
    if (plan.second_element != 0)
      for (const VecPt& p : plan.seconds) centred_symbol(list, map(p), plan.second_element);
  }
  if (!plan.shape_name.empty())
    list->AddText(label_at, kBlue, (plan.shape_name + "  " + plan.shape_symbol).c_str());
}

}  // namespace

// The plan is rebuilt before the click is looked at, so a click commits the sphere for the pointer
// position of the same frame, the one the preview has just shown.
bool coord_sphere_tool_frame(ToolContext& ctx) {
  AppState& app = *ctx.app;
  const CoordSphereSettings& s = app.drawing.coord_sphere_settings;
  coord_sphere_tool(app).coord_sphere_plan = build_coordination_sphere_plan({ctx.graph_pos.x, ctx.graph_pos.y}, s.metal, s.charge,
                                                         s.coordination_number, s.ligand, 1.0f, s.perspective);
  if (ctx.inside && ctx.draw_list) draw_coord_preview(app, ctx);
  if (ctx.hovered && ctx.left_pressed) {
    const CoordSpherePlan& plan = coord_sphere_tool(app).coord_sphere_plan;
    if (plan.ok) {
      const int32_t metal = commit_coordination_sphere(app.editor, plan);
      // A negative result leaves the selection and the status line as they were. Otherwise the new
      // metal becomes the current atom, after the clear, which would come too late if it ran
      // second.
      if (metal >= 0) {
        app.selection.clear();
        app.selection.current_atom = metal;
        set_status(app,
                   plan.shape_symbol.empty() ? std::string()
                                             : "placed as " + plan.shape_name + " (" + plan.shape_symbol + ")",
                   2.5);
      }
    } else {
      set_status(app, plan.error, 2.5);
    }
  }
  if (ctx.hovered && ctx.right_pressed) app.current_tool = TOOL_SELECT;
  return true;
}
