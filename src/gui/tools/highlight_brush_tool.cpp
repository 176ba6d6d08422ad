// The Highlight brush: the left button paints one highlight over the atoms and
// bonds it passes (or atom marks only), the right button wipes highlights; a
// stroke is one undo step.
#include "gui/tools/highlight_brush_tool.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "edit/display_records.h"
#include "gui/tools/tool_frames.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/drawing_choices.h"
#include "workspace/state/tool_records.h"
#include "workspace/state/undo_history.h"
#include "workspace/state/view_state.h"

using namespace quorvane;

HighlightToolState& highlight_tool(const AppState& app) { return tools_of(app).get<HighlightToolState>(); }

namespace {

// Applies the brush at the current pointer position. Only this position counts, not the path since
// the last frame.
void brush_step(ToolContext& ctx) {
  AppState& app = *ctx.app;
  GraphWithStyle& ed = editor_of(app);
  const MoleculeGraph& g = ed.graph;
  const ViewState& view = view_of(app);
  const HighlightSettings& hs = drawing_of(app).highlight_settings;
  // Squared once, so that within can compare without a square root.
  const float r2 = highlight_tool(app).highlight_radius * highlight_tool(app).highlight_radius;
  // Converts a point from working-structure units to canvas pixels before measuring, so the brush
  // keeps its size on screen at any scale.
  auto within = [&](float x, float y) {
    const float dx = view.graph_offset.x + view.graph_scale * x - ctx.local.x;
    const float dy = view.graph_offset.y + view.graph_scale * y - ctx.local.y;
    return dx * dx + dy * dy <= r2;
  };
  std::vector<int32_t> atoms, bonds;
  for (int32_t a : g.atom_slots())
    if (within(g.atoms[size_t(a)].x, g.atoms[size_t(a)].y)) atoms.push_back(a);
  // A bond counts as touched when its midpoint lies under the brush; passing over one end is not
  // enough. With atom marks only, bonds are not collected at all.
  if (!hs.atom_marks)
    for (int32_t b : g.bond_slots()) {
      const BondRecord& r = g.bonds[size_t(b)];
      if (!g.is_atom_live(r.atom1) || !g.is_atom_live(r.atom2)) continue;
      if (within(0.5f * (g.atoms[size_t(r.atom1)].x + g.atoms[size_t(r.atom2)].x),
                 0.5f * (g.atoms[size_t(r.atom1)].y + g.atoms[size_t(r.atom2)].y)))
        bonds.push_back(b);
    }
  if (atoms.empty() && bonds.empty()) return;
  // A negative stroke wipes. Undo is recorded only when something was really removed, so wiping
  // over bare atoms leaves no step.
  if (highlight_tool(app).highlight_stroke < 0) {
    if (remove_highlight(ed, atoms, bonds) > 0) push_undo(app);
    return;
  }
  // Stays false while the brush rests on atoms and bonds the stroke already has, so holding it
  // still adds neither highlights nor undo records.
  bool appended = false;
  for (int32_t a : atoms)
    if (std::find(highlight_tool(app).highlight_stroke_atoms.begin(), highlight_tool(app).highlight_stroke_atoms.end(), a) ==
        highlight_tool(app).highlight_stroke_atoms.end()) {
      highlight_tool(app).highlight_stroke_atoms.push_back(a);
      appended = true;
    }
  for (int32_t b : bonds)
    if (std::find(highlight_tool(app).highlight_stroke_bonds.begin(), highlight_tool(app).highlight_stroke_bonds.end(), b) ==
        highlight_tool(app).highlight_stroke_bonds.end()) {
      highlight_tool(app).highlight_stroke_bonds.push_back(b);
      appended = true;
    }
  if (appended) push_undo(app);  // the snapshot is from before the stroke
  // Passes everything the stroke has gathered so far, not just the new atoms and bonds, so that it
  // is treated as one highlight.
  if (appended)
    add_highlight(ed, highlight_tool(app).highlight_stroke_atoms, highlight_tool(app).highlight_stroke_bonds, int32_t(hs.colour), hs.size,
                  hs.mark_factor, hs.in_front, hs.mark_style, hs.atom_marks);
}

// The direction is 1 for painting and -1 for wiping, and 0 means no stroke. The lists are emptied
// so that nothing from an earlier stroke joins this one.
void start_stroke(AppState& app, int direction) {
  begin_undo_step(app);
  highlight_tool(app).highlight_stroke = direction;
  highlight_tool(app).highlight_stroke_atoms.clear();
  highlight_tool(app).highlight_stroke_bonds.clear();
}

}  // namespace

void end_highlight_stroke(AppState& app) {
  // Without a stroke there is no open undo step to close.
  if (highlight_tool(app).highlight_stroke == 0) return;
  highlight_tool(app).highlight_stroke = 0;
  highlight_tool(app).highlight_stroke_atoms.clear();
  highlight_tool(app).highlight_stroke_bonds.clear();
  end_undo_step(app);
}

bool highlight_brush_frame(ToolContext& ctx) {
  AppState& app = *ctx.app;
  // A stroke starts only when none is running, so pressing the other button midway does not change
  // its direction. If both go down in the same frame, painting wins.
  if (highlight_tool(app).highlight_stroke == 0 && ctx.hovered && ctx.left_pressed)
    start_stroke(app, 1);
  else if (highlight_tool(app).highlight_stroke == 0 && ctx.hovered && ctx.right_pressed)
    start_stroke(app, -1);
  // Each direction follows its own button: letting go of the right one does not end a painting
  // stroke. The release is handled after the brush step and also counts outside the canvas.
  if ((highlight_tool(app).highlight_stroke > 0 && ctx.left_down) || (highlight_tool(app).highlight_stroke < 0 && ctx.right_down)) brush_step(ctx);
  if ((highlight_tool(app).highlight_stroke > 0 && ctx.released) || (highlight_tool(app).highlight_stroke < 0 && ctx.right_released))
    end_highlight_stroke(app);
  if (ctx.hovered && ctx.draw_list) {
    ImDrawList* list = ctx.draw_list;
    const float r = highlight_tool(app).highlight_radius;
    if (highlight_tool(app).highlight_stroke < 0) {
      list->AddCircleFilled(ctx.mouse, r, IM_COL32(150, 150, 150, 30), 28);
      list->AddCircle(ctx.mouse, r, IM_COL32(120, 120, 120, 200), 28, 1.4f);
    } else {
      const uint32_t c = drawing_of(app).highlight_settings.colour;
      // The colour is packed as red, green, blue from the high byte down: 0xFFCC00 gives 255, 204
      // and 0.
      const int R = int((c >> 16) & 0xFF), G = int((c >> 8) & 0xFF), B = int(c & 0xFF);
      list->AddCircleFilled(ctx.mouse, r, IM_COL32(R, G, B, 90), 28);
      list->AddCircle(ctx.mouse, r, IM_COL32(R, G, B, 230), 28, 1.6f);
      if (drawing_of(app).highlight_settings.atom_marks) {
        const Style& st = editor_of(app).style;
        // Previews the radius of an atom mark. The first part is the bond line's width in pixels:
        // scale 40, width 1 and length 20 give 2. A size of 4 halved for the radius makes it 4,
        // and a factor of 1.5 makes it 6. The length is held at 1 or more to avoid dividing by
        // zero, and the result at 1 pixel or more so the circle stays visible.
        const float mark = std::max(view_of(app).graph_scale * st.bond_width / std::max(st.bond_length, 1.0f) *
                                        drawing_of(app).highlight_settings.size * 0.5f *
                                        drawing_of(app).highlight_settings.mark_factor,
                                    1.0f);
        list->AddCircle(ctx.mouse, mark, IM_COL32(R, G, B, 140), 24, 1.2f);
      }
    }
  }
  return true;
}
