#include "gui/tools/keyboard_commands.h"

#include <imgui.h>

#include "app/key_bindings.h"
#include "gui/clipboard/clipboard_copy.h"
#include "gui/clipboard/clipboard_paste.h"

namespace {

// Indices of the rebindable commands (app/key_bindings.cpp).
constexpr int kCopyBinding = 5;
constexpr int kPasteBinding = 6;

}  // namespace

void keyboard_commands(AppState& app) {
  // A focused text field keeps its own copy and paste.
  if (ImGui::GetIO().WantTextInput) return;
  if (binding_pressed(app, kCopyBinding)) cmd_copy(app);
  if (binding_pressed(app, kPasteBinding)) {
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    cmd_paste(app, quorvane::VecPt{mouse.x, mouse.y});
  }
}
