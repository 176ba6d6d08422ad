#include "gui/tools/editor_tools.h"

#include "gui/tools/pointer_gestures.h"
#include "gui/tools/tool_frames.h"
#include "workspace/app_state.h"

using quorvane::EditorTool;
using quorvane::PointerTool;
using quorvane::ToolContext;

namespace {

class SelectTool final : public PointerTool {
 public:
  constexpr SelectTool() : PointerTool(TOOL_SELECT, "Select") {}
  bool grabs_objects() const override { return true; }
  bool fine_pick() const override { return true; }
  bool drags_selection() const override { return true; }
  bool click_toggles() const override { return true; }
};

class DrawAtomTool final : public PointerTool {
 public:
  constexpr DrawAtomTool() : PointerTool(TOOL_DRAW_ATOM, "Draw") {}
  bool double_click_selects() const override { return false; }
  bool draws_bonds() const override { return true; }
};

class ArrowDrawTool final : public PointerTool {
 public:
  constexpr ArrowDrawTool() : PointerTool(TOOL_ARROW, "Arrow") {}
  bool places_arrows() const override { return true; }
};

// The other thirteen tools: a name, an id and a per-frame handler.
template <int Id, bool (*Frame)(ToolContext&)>
class FrameTool final : public EditorTool {
 public:
  constexpr explicit FrameTool(const char* tool_name) : name_(tool_name) {}
  const char* name() const override { return name_; }
  int id() const override { return Id; }
  bool on_canvas(ToolContext& ctx) const override {
    Frame(ctx);
    return true;
  }

 private:
  const char* name_;
};

constinit SelectTool select_tool;
constinit DrawAtomTool draw_tool;
constinit ArrowDrawTool arrow_tool;
constinit FrameTool<TOOL_RING, ring_tool_frame> ring_tool("Ring");
constinit FrameTool<TOOL_TEXT, text_tool_frame> text_tool("Text");
constinit FrameTool<TOOL_SHAPE, shape_tool_frame> shape_tool("Shape");
constinit FrameTool<TOOL_LASSO, lasso_tool_frame> lasso_tool("Lasso");
constinit FrameTool<TOOL_ERASER, eraser_tool_frame> eraser_tool("Eraser");
constinit FrameTool<TOOL_CHAIN, chain_tool_frame> chain_tool("Chain");
constinit FrameTool<TOOL_HAND, hand_tool_frame> hand_tool("Hand");
constinit FrameTool<TOOL_ABBREV_BRUSH, abbrev_brush_frame> abbrev_tool("Abbreviate");
constinit FrameTool<TOOL_HIGHLIGHT_BRUSH, highlight_brush_frame> highlight_tool("Highlight brush");
constinit FrameTool<TOOL_COORD_SPHERE, coord_sphere_tool_frame> coord_tool("Coordination sphere");
constinit FrameTool<TOOL_ATOM_MAP, atom_map_tool_frame> atom_map_tool("Atom map");
constinit FrameTool<TOOL_ORBITAL, orbital_tool_frame> orbital_tool("Orbitals");
constinit FrameTool<TOOL_TEMPLATE, template_tool_frame> template_tool("Template");

constinit EditorTool* const kTools[16] = {
    &select_tool, &draw_tool,    &arrow_tool,     &ring_tool,      &text_tool,   &shape_tool,
    &lasso_tool,  &eraser_tool,  &chain_tool,     &hand_tool,      &abbrev_tool, &highlight_tool,
    &coord_tool,  &atom_map_tool, &orbital_tool, &template_tool,
};

}  // namespace

bool PointerTool::on_canvas(ToolContext& ctx) const {
  return builtin_tool_handler(ctx, this);
}

EditorTool* tool_by_id(int id) {
  if (id < 0 || id >= 16) return &select_tool;
  return kTools[id];
}

bool pointer_gesture_in_progress(const AppState& app) {
  return app.atom_press.atom >= 0 || app.atom_press.bond >= 0 || app.rubber_band.active ||
         app.selection_drag_active || app.bond_draw.active || app.arrow_drag_out.active ||
         app.rotation_drag.active || app.arrow_handle_drag.arrow > 0 || app.pressed_arrow > 0 ||
         app.object_press.object > 0 || app.object_handle_drag != 0;
}

ToolContext& build_tool_context(ToolContext& c, AppState& app, ImVec2 origin, ImVec2 size) {
  const ImGuiIO& io = ImGui::GetIO();
  c = ToolContext{};
  c.app = &app;
  c.mouse = io.MousePos;
  c.origin = origin;
  c.size = size;
  c.local = ImVec2(c.mouse.x - origin.x, c.mouse.y - origin.y);
  c.inside = c.local.x >= 0 && c.local.x < size.x && c.local.y >= 0 && c.local.y < size.y;
  c.graph_pos = ImVec2((c.local.x - app.graph_offset.x) / app.graph_scale,
                       (c.local.y - app.graph_offset.y) / app.graph_scale);
  const float zoom = app.view_zoom > 0 ? app.view_zoom : 1.0f;
  c.sheet_pos = ImVec2((c.local.x - app.view_pan.x) / zoom, (c.local.y - app.view_pan.y) / zoom);
  c.clicked = ImGui::IsItemClicked(ImGuiMouseButton_Left) && c.inside;
  c.hovered = ImGui::IsItemHovered() && c.inside;
  c.left_down = ImGui::IsMouseDown(ImGuiMouseButton_Left);
  c.held = c.left_down && (c.hovered || pointer_gesture_in_progress(app));
  c.released = ImGui::IsMouseReleased(ImGuiMouseButton_Left);
  c.double_clicked = ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
  c.left_pressed = ImGui::IsMouseClicked(ImGuiMouseButton_Left, false);
  c.right_pressed = ImGui::IsMouseClicked(ImGuiMouseButton_Right, false);
  c.right_down = ImGui::IsMouseDown(ImGuiMouseButton_Right);
  c.right_released = ImGui::IsMouseReleased(ImGuiMouseButton_Right);
  c.shift = io.KeyShift;
  c.ctrl = io.KeyCtrl;
  c.alt = io.KeyAlt;
  c.additive = c.shift && app.current_tool != TOOL_TEXT;
  c.draw_list = ImGui::GetWindowDrawList();
  return c;
}
