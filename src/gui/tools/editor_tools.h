// The sixteen editor tools: the interface every tool implements, the common base
// of the three pointer tools, the registry that turns AppState::current_tool into
// its tool object, and the per-frame input record each tool handler receives.
// Tools keep no state of their own; a gesture lives in AppState between frames.
#pragma once

#include <imgui.h>

struct AppState;

namespace quorvane {

// The frame's input as the current tool sees it. Positions are screen pixels
// unless named otherwise; valid for one call.
struct ToolContext {
  AppState* app = nullptr;
  ImVec2 origin;     // the canvas's top-left corner
  ImVec2 size;       // the canvas's extent
  ImVec2 local;      // mouse - origin
  ImVec2 graph_pos;  // the mouse in working-structure units
  ImVec2 sheet_pos;  // the mouse in sheet millimetres
  bool inside = false;   // local lies in [0, width) x [0, height)
  bool hovered = false;  // the canvas item is hovered and inside
  bool clicked = false;  // the canvas item was clicked with the left button and inside
  bool held = false;     // left button down over the canvas or during a pointer gesture
  bool released = false;       // left button went up (anywhere)
  bool double_clicked = false;
  bool left_pressed = false;   // went down this frame (anywhere, no repeat)
  bool right_pressed = false;
  bool left_down = false;
  bool right_down = false;
  bool right_released = false;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  ImVec2 mouse;
  bool additive = false;  // Shift held and the tool is not the Text tool
  ImDrawList* draw_list = nullptr;
};

class EditorTool {
 public:
  constexpr EditorTool() = default;
  virtual constexpr ~EditorTool() = default;
  virtual const char* name() const = 0;
  virtual int id() const = 0;
  // The per-frame handler; every tool returns true.
  virtual bool on_canvas(ToolContext& ctx) const = 0;
  // Capabilities, asked only by the pointer tools' shared handler.
  virtual bool grabs_objects() const { return false; }
  virtual bool fine_pick() const { return false; }
  virtual bool drags_selection() const { return false; }
  virtual bool double_click_selects() const { return true; }
  virtual bool click_toggles() const { return false; }
  virtual bool draws_bonds() const { return false; }
  virtual bool places_arrows() const { return false; }
};

// The Select, Draw and Arrow tools: their handler is builtin_tool_handler.
class PointerTool : public EditorTool {
 public:
  constexpr PointerTool(int tool_id, const char* tool_name) : id_(tool_id), name_(tool_name) {}
  const char* name() const override { return name_; }
  int id() const override { return id_; }
  bool on_canvas(ToolContext& ctx) const override;

 private:
  int id_;
  const char* name_;
};

}  // namespace quorvane

// The tool of that id for 0..15; any other id gives the Select tool. Never null.
quorvane::EditorTool* tool_by_id(int id);
// Fills the record from this frame's input and the editor; call it right after the
// canvas item was submitted (hovered and clicked refer to the last item).
quorvane::ToolContext& build_tool_context(quorvane::ToolContext& out, AppState& app, ImVec2 origin,
                                          ImVec2 size);
// A pointer gesture of the Select, Draw or Arrow tool is under way (it keeps the
// button held while the mouse leaves the canvas).
bool pointer_gesture_in_progress(const AppState& app);
