/*
 * Maps tool ids to tool objects and collects each frame's input for them. The three pointer tools
 * differ only in the capability flags they override and share one handler, which receives the tool
 * itself and can ask it for them. The other tools are thin wrappers that forward to a function in
 * the tool table. The registry is built once, on the first lookup, and its pointers stay valid
 * until the program ends. build_tool_context also asks whether a gesture is running, so that a
 * drag goes on outside the canvas.
 */
#include "gui/tools/editor_tools.h"

#include <array>

#include "gui/tools/pointer_gestures.h"
#include "gui/tools/tool_table.h"
#include "workspace/state/app_state.h"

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

// Double-click selection is on by default in EditorTool, so this tool has to switch it off
// explicitly.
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

// The other thirteen tools: a row of the tool table with a per-frame handler.
class FrameTool final : public EditorTool {
 public:
  constexpr FrameTool() = default;
  constexpr explicit FrameTool(const ToolRow* row) : row_(row) {}
  const char* name() const override { return row_->name; }
  int id() const override { return row_->id; }
  bool on_canvas(ToolContext& ctx) const override {
    row_->frame(ctx);
    return true;
  }

 private:
  // Null only in default-built array entries. The other methods dereference it unchecked, which
  // holds because the registry points only at entries that were given a row.
  const ToolRow* row_ = nullptr;
};

// Initialised at compile time, so the addresses can be used during start-up whatever the order of
// other static objects.
constinit SelectTool select_tool;
constinit DrawAtomTool draw_tool;
constinit ArrowDrawTool arrow_tool;

// Size of the id range, 0 to 15. A tool with a higher id needs this raised, or the registry skips
// its row and lookups give Select.
constexpr int kToolCount = 16;

}  // namespace

bool PointerTool::on_canvas(ToolContext& ctx) const {
  return builtin_tool_handler(ctx, this);
}

EditorTool* tool_by_id(int id) {
  // The tools by id: the pointer tools and one frame tool per row with a handler.
  struct Registry {
    std::array<FrameTool, kToolCount> frame_tools;
    // Points into frame_tools of the same object, so a Registry must not be copied or moved after
    // it is built.
    std::array<EditorTool*, kToolCount> by_id{};
    Registry() {
      // Filled first, so an id without a tool of its own falls back to Select.
      by_id.fill(&select_tool);
      by_id[TOOL_DRAW_ATOM] = &draw_tool;
      by_id[TOOL_ARROW] = &arrow_tool;
      for (const ToolRow& row : tool_rows())
        if (row.frame && row.id >= 0 && row.id < kToolCount) {
          frame_tools[size_t(row.id)] = FrameTool(&row);
          by_id[size_t(row.id)] = &frame_tools[size_t(row.id)];
        }
    }
  };
  static const Registry registry;
  if (id < 0 || id >= kToolCount) return &select_tool;
  return registry.by_id[size_t(id)];
}

bool pointer_gesture_in_progress(const AppState& app) {
  // Atom and bond numbers start at 0, so idle is negative there; arrow and object ids count as set
  // only above 0.
  return app.atom_press.atom >= 0 || app.atom_press.bond >= 0 || app.rubber_band.active ||
         app.selection_drag_active || app.bond_draw.active || app.arrow_drag_out.active ||
         app.rotation_drag.active || app.arrow_handle_drag.arrow > 0 || app.pressed_arrow > 0 ||
         app.object_press.object > 0 || app.object_handle_drag != 0;
}

ToolContext& build_tool_context(ToolContext& c, AppState& app, ImVec2 origin, ImVec2 size) {
  const ImGuiIO& io = ImGui::GetIO();
  // Clears what the last frame left in a reused record.
  c = ToolContext{};
  c.app = &app;
  c.mouse = io.MousePos;
  c.origin = origin;
  c.size = size;
  c.local = ImVec2(c.mouse.x - origin.x, c.mouse.y - origin.y);
  // The far edges are excluded: with a width of 800, x = 799.5 is inside and x = 800 is not.
  c.inside = c.local.x >= 0 && c.local.x < size.x && c.local.y >= 0 && c.local.y < size.y;
  // Inverse of the drawing transform: local x 220 with offset 20 and scale 40 gives 5.
  c.graph_pos = ImVec2((c.local.x - app.view.graph_offset.x) / app.view.graph_scale,
                       (c.local.y - app.view.graph_offset.y) / app.view.graph_scale);
  const float zoom = app.view.view_zoom > 0 ? app.view.view_zoom : 1.0f;
  c.sheet_pos = ImVec2((c.local.x - app.view.view_pan.x) / zoom, (c.local.y - app.view.view_pan.y) / zoom);
  c.clicked = ImGui::IsItemClicked(ImGuiMouseButton_Left) && c.inside;
  c.hovered = ImGui::IsItemHovered() && c.inside;
  c.left_down = ImGui::IsMouseDown(ImGuiMouseButton_Left);
  // Needs hovered, set above. A button pressed elsewhere does not count as held until the mouse is
  // over the canvas.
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
