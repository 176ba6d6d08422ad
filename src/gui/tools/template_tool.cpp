// The Template tool: the template chosen in the browser, free at a point, on an
// atom (one of its anchor atoms, Tab steps through them) or on a bond, planned
// for the mouse every frame and committed on a click.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/elements.h"
#include "edit/template_attachment.h"
#include "gui/canvas/picking.h"
#include "gui/objects/template_browser.h"
#include "gui/tools/template_tool.h"
#include "gui/tools/tool_frames.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/app_state.h"
#include "workspace/state/status_line.h"

using namespace quorvane;

// Gives write access even through a const AppState; the frame handler stores its plan here and the
// preview reads it back.
TemplateToolState& template_tool(const AppState& app) { return app.tools.get<TemplateToolState>(); }

namespace {

constexpr int kTabKey = 512;
constexpr ImU32 kBlue = IM_COL32(74, 144, 217, 220);
constexpr ImU32 kFaintBlue = IM_COL32(74, 144, 217, 60);
constexpr ImU32 kErrorRed = IM_COL32(200, 30, 30, 255);
constexpr ImU32 kGrey = IM_COL32(60, 60, 60, 150);

// Draws the stored plan as it stands, so the plan must have been made for this same entry, whose
// atom slots index its targets and positions. A failed plan shows only its error text beside the
// mouse.
void draw_template_preview(AppState& app, ToolContext& ctx, const TemplateEntry& entry) {
  ImDrawList* list = ctx.draw_list;
  const TemplatePlan& plan = template_tool(app).template_plan;
  const ImVec2 label_at(ctx.mouse.x + 14, ctx.mouse.y + 10);
  if (!plan.ok) {
    list->AddText(label_at, kErrorRed, plan.error.c_str());
    return;
  }
  const MoleculeGraph& g = app.editor.graph;
  const MoleculeGraph& t = entry.graph;
  auto map = [&](float x, float y) {
    return ImVec2(ctx.origin.x + app.view.graph_offset.x + app.view.graph_scale * x,
                  ctx.origin.y + app.view.graph_offset.y + app.view.graph_scale * y);
  };
  // A template atom matched to a live atom of the structure is drawn at that atom's place;
  // otherwise the planned position is used, which must then exist for that slot.
  auto lands = [&](int a) {
    const int32_t target = size_t(a) < plan.targets.size() ? plan.targets[size_t(a)] : -1;
    if (target >= 0 && g.is_atom_live(target)) return map(g.atoms[size_t(target)].x, g.atoms[size_t(target)].y);
    const VecPt p = plan.positions[size_t(a)];
    return map(p.x, p.y);
  };
  // Kind 2 is an anchor on a bond, marked by a wide faint line beneath the rest of the preview.
  if (plan.anchor_kind == 2 && g.is_bond_live(plan.anchor_bond)) {
    const BondRecord& b = g.bonds[size_t(plan.anchor_bond)];
    list->AddLine(map(g.atoms[size_t(b.atom1)].x, g.atoms[size_t(b.atom1)].y),
                  map(g.atoms[size_t(b.atom2)].x, g.atoms[size_t(b.atom2)].y), kFaintBlue, 10);
  }
  // Rings the atoms that will coincide with existing ones.
  for (int32_t a : t.atom_slots())
    if (size_t(a) < plan.targets.size() && plan.targets[size_t(a)] >= 0) list->AddCircle(lands(a), 7, kBlue, 16, 2);
  const float w = app.editor.style.bond_width;
  for (int32_t b : t.bond_slots()) {
    const BondRecord& r = t.bonds[size_t(b)];
    // Skips a bond if either end lies beyond the planned positions, as lands would read past the
    // array.
    if (size_t(std::max(r.atom1, r.atom2)) >= plan.positions.size()) continue;
    const ImVec2 p = lands(r.atom1), q = lands(r.atom2);
    list->AddLine(p, q, kGrey, w);
    const float dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
    // Aromatic bonds keep their single line here. The length test also avoids dividing by almost
    // zero below.
    if (r.aromatic || r.order < 2 || len < 0.001f) continue;
    // The offset is 0.15 of the graph scale but at least 3 px, so the lines stay apart when zoomed
    // out. For a bond from (0, 0) to (40, 0) at scale 40 it is 6, and the second line, trimmed by
    // 15% at each end, runs from (6, -6) to (34, -6).
    const float h = std::max(0.15f * app.view.graph_scale, 3.0f);
    const float nx = dy / len * h, ny = -dx / len * h;
    const ImVec2 a(p.x + 0.15f * dx, p.y + 0.15f * dy), c(q.x - 0.15f * dx, q.y - 0.15f * dy);
    list->AddLine(ImVec2(a.x + nx, a.y + ny), ImVec2(c.x + nx, c.y + ny), kGrey, w);
    if (r.order >= 3) list->AddLine(ImVec2(a.x - nx, a.y - ny), ImVec2(c.x - nx, c.y - ny), kGrey, w);
  }
  for (int32_t a : t.atom_slots()) {
    // Labels only new atoms other than carbon (element 6); matched atoms belong to the structure
    // already.
    if (size_t(a) >= plan.targets.size() || plan.targets[size_t(a)] >= 0 || t.atoms[size_t(a)].elem == 6) continue;
    const std::string symbol = element_symbol(t.atoms[size_t(a)].elem);
    if (symbol.empty()) continue;
    const ImVec2 c = lands(a), s = ImGui::CalcTextSize(symbol.c_str());
    list->AddText(ImVec2(c.x - s.x / 2, c.y - s.y / 2), kGrey, symbol.c_str());
  }
  const size_t anchors = plan.anchor_kind == 1   ? entry.anchor_atom_order.size()
                         : plan.anchor_kind == 2 ? entry.anchor_bond_order.size()
                                                 : 0;
  // The hint appears only where Tab has a choice to make. Index 5 with 3 anchors reads 5 % 3 + 1,
  // so "3/3".
  if (anchors >= 2) {
    char text[80];
    std::snprintf(text, sizeof text, "Tab: anchor %zu/%zu", size_t(app.drawing.template_anchor_index) % anchors + 1, anchors);
    list->AddText(label_at, kBlue, text);
  }
}

}  // namespace

// Replans from the pointer on each call, then draws, then acts on clicks, so a click commits the
// plan just previewed. With no entry chosen there is nothing to place, and the Select tool takes
// over.
bool template_tool_frame(ToolContext& ctx) {
  AppState& app = *ctx.app;
  const TemplateEntry* entry = selected_template_entry(app);
  if (!entry) {
    app.current_tool = TOOL_SELECT;
    return true;
  }
  // The index just counts up and is wrapped where it is used, because the number of anchors
  // differs between atoms and bonds and between templates.
  if (ctx.inside && imgui_compat::key_code_pressed(kTabKey)) ++app.drawing.template_anchor_index;
  const MoleculeGraph& g = app.editor.graph;
  const AtomBondPick h = pick_atom_or_bond(app, ctx.local.x, ctx.local.y, 16, 10);
  // Clamped before the cast, since a negative index would turn into a huge size_t.
  const size_t index = size_t(std::max(app.drawing.template_anchor_index, 0));
  // An atom takes precedence over a bond. A template without anchors of the matching sort falls
  // through to the next case and in the end is placed freely at the pointer.
  if (h.atom >= 0 && !entry->anchor_atom_order.empty()) {
    template_tool(app).template_plan = plan_template_on_atom(g, entry->graph, h.atom,
                                              entry->anchor_atom_order[index % entry->anchor_atom_order.size()],
                                              app.drawing.template_mirror);
  } else if (h.bond >= 0 && !entry->anchor_bond_order.empty()) {
    template_tool(app).template_plan = plan_template_on_bond(g, entry->graph, h.bond,
                                              entry->anchor_bond_order[index % entry->anchor_bond_order.size()],
                                              app.drawing.template_mirror, {ctx.graph_pos.x, ctx.graph_pos.y});
  } else {
    template_tool(app).template_plan = plan_template_at_point(entry->graph, {ctx.graph_pos.x, ctx.graph_pos.y},
                                               average_bond_length_2d(g), app.drawing.template_mirror);
  }
  // Must come before the commit, which changes the graph that the plan's target indices refer to.
  if (ctx.inside && ctx.draw_list) draw_template_preview(app, ctx, *entry);
  if (ctx.hovered && ctx.left_pressed) {
    // A plan that failed leaves the structure untouched and puts its reason in the status line.
    if (!template_tool(app).template_plan.ok)
      set_status(app, template_tool(app).template_plan.error, 2.5);
    else
      commit_template_plan(app.editor, entry->graph, template_tool(app).template_plan);
  }
  if (ctx.hovered && ctx.right_pressed) {
    app.current_tool = TOOL_SELECT;
    // Clearing the index along with the tool also drops the chosen template.
    app.template_entry_index = -1;
  }
  return true;
}
