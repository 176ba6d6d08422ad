/*
 * Builds the main menu bar anew each frame: the logo, the rows that the command table files under
 * "bar", the crystal pickers while the 3D view is on, and the inspector toggle at the right edge.
 * The table's rows are drawn by menu_entries::draw_rows; the pickers are drawn here, run their
 * commands through run_guarded and leave the resulting report in the 3D view's message. An open
 * menu is closed on Escape before the bar is drawn. The command that opens a document stands apart
 * from the drawing: it asks for a path and hands it to the opener of that format.
 */
#include "gui/commands/main_menu.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "app/dialogs.h"
#include "app/textures.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/commands/menu_entries.h"
#include "gui/menus/quick_smiles.h"
#include "gui/menus/sheet_export.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/app_records.h"
#include "workspace/state/command_guard.h"
#include "workspace/files/crystal_commands.h"
#include "workspace/files/file_types.h"
#include "workspace/files/open_by_type.h"
#include "workspace/sheets/document_open.h"
#include "workspace/state/editor_settings.h"
#include "workspace/state/file_command_states.h"
#include "workspace/state/view_state.h"

namespace {

void guarded(AppState& app, const std::function<void()>& command) { run_guarded(app, command); }

void tooltip(const char* text) { quorvane::imgui_compat::set_item_tooltip("%s", text); }

// The status of an import whose report goes to the 3D view's message.
void to_view3d(AppState& app, const std::string& report) { view3d_of(app).message = report; }

// Tries the small icon, then the full logo, and draws a ring by hand when neither has a usable
// texture, so the bar has a mark in any case.
void draw_logo(bool dark) {
  const float h = ImGui::GetFrameHeight();
  const quorvane::TextureRef* t = quorvane::icon_texture("logo-small");
  if (!t || !t->view) t = quorvane::logo_texture();
  if (t && t->view && t->width > 0) {
    // The width follows the texture's proportions: 64x32 in a frame 24 high gives hh = 20, ratio 2
    // and an image of 40x20. A texture height below 2 is taken as 1, which keeps the division
    // defined.
    const float hh = h - 4, ratio = float(t->width) / float(t->height < 2 ? 1 : t->height);
    ImGui::Image(t->view, ImVec2(hh * ratio, hh));
  } else {
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const ImVec2 c(p.x + h / 2, p.y + h / 2);
    const float r = 0.34f * h;
    const ImU32 col = ImGui::GetColorU32(dark ? ImVec4(0.42f, 0.64f, 0.95f, 1)
                                              : ImVec4(0.12f, 0.31f, 0.55f, 1));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float pi = 3.14159265f;
    for (int k = 0; k < 6; ++k) {
      // Corners lie 60 degrees apart starting at -90, so k = 0 joins the top corner to the one at
      // -30 degrees, screen y running downwards.
      const float a0 = float(k + 1) * pi / 3 - pi / 2, a1 = float(k) * pi / 3 - pi / 2;
      dl->AddLine(ImVec2(c.x + r * std::cos(a0), c.y + r * std::sin(a0)),
                  ImVec2(c.x + r * std::cos(a1), c.y + r * std::sin(a1)), col, 1.8f);
    }
    dl->AddCircle(c, 0.55f * r, col, 24, 1.5f);
    // Draw list calls do not move the layout cursor; this reserves the room, so that the first
    // menu does not land on the ring.
    ImGui::Dummy(ImVec2(h, h - 4));
  }
  ImGui::Spacing();
}

void crystal_bar(AppState& app) {
  CrystalView& c = crystal_of(app);
  const int count = int(c.blocks.size());
  std::string report;
  if (count > 1) {
    ImGui::SameLine();
    ImGui::SetNextItemWidth(220);
    // The stored selection may be out of range, such as -1 for none; the clamped copy is a valid
    // index for the preview and the check mark.
    const int sel = std::clamp(c.selected, 0, count - 1);
    char preview[256];
    std::snprintf(preview, sizeof preview, "Crystal %d/%d: %s", sel + 1, count,
                  c.blocks[size_t(sel)].name.c_str());
    if (ImGui::BeginCombo("##cifsel", preview)) {
      for (int k = 0; k < count; ++k) {
        const quorvane::CifBlock& b = c.blocks[size_t(k)];
        std::string label = std::to_string(k + 1) + ": " + b.name;
        if (!b.formula.empty()) label += "  (" + b.formula + ")";
        ImGui::PushID(k);
        if (ImGui::Selectable(label.c_str(), k == sel))
          guarded(app, [&] {
            crystal_block_report(app, k, report);
            to_view3d(app, report);
          });
        ImGui::PopID();
      }
      ImGui::EndCombo();
    }
  }
  if (count > 0) {
    ImGui::SameLine();
    ImGui::SetNextItemWidth(120);
    char preview[64];
    std::snprintf(preview, sizeof preview, "Cells %dx%dx%d", c.cells, c.cells, c.cells);
    if (ImGui::BeginCombo("##cifrep", preview)) {
      for (int k = 1; k <= 3; ++k) {
        char label[64];
        std::snprintf(label, sizeof label, "%dx%dx%d  (%d cell%s)", k, k, k, k * k * k, k == 1 ? "" : "s");
        if (ImGui::Selectable(label, k == c.cells))
          guarded(app, [&] {
            // The new count goes into c.cells first, because the report call below is given only
            // the block index; a negative selection falls back to block 0.
            c.cells = k;
            crystal_block_report(app, std::max(c.selected, 0), report);
            to_view3d(app, report);
          });
      }
      ImGui::EndCombo();
    }
    ImGui::SameLine();
    if (ImGui::SmallButton("Draw 2D")) guarded(app, [&] { draw_crystal_molecules_command(app); });
    tooltip("Draw each molecule of this crystal on the page.\nMetal complexes come posed as the crystal "
            "has them,\nfrom the clearest angle.");
  }
}

}  // namespace

void cmd_open_document(AppState& app) {
  // The filter is a list of labels and patterns split by null characters and ended by two. It has
  // to stay a literal: a std::string made from it would stop at the first null.
  const std::string path = choose_open_file("Quorvane Document (*.qvd)\0*.qvd\0\0", "qvd");
  if (path.empty()) return;
  if (const quorvane::FileFormat* documents = quorvane::format_opening("qvd")) open_file_as(app, *documents, path);
}

namespace {

// Escape closes an open menu (the bar's, a context menu, a drop-down) as it
// does in every desktop program; a modal dialog keeps its own Escape.
void close_menus_on_escape() {
  const ImGuiContext& g = *GImGui;
  // The last argument turns key repeat off, so holding Escape down counts as one press.
  if (g.OpenPopupStack.empty() || !ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) return;
  const ImGuiWindow* top = g.OpenPopupStack.back().Window;
  // Only the topmost popup is tested: a drop-down opened above a dialog still closes, and the call
  // below leaves the dialog itself open.
  if (top && (top->Flags & ImGuiWindowFlags_Modal)) return;
  ImGui::ClosePopupsExceptModals();
}

}  // namespace

void draw_main_menu(AppState& app) {
  close_menus_on_escape();
  if (ImGui::BeginMainMenuBar()) {
    draw_logo(settings_of(app).ui_dark);
    menu_entries::draw_rows(app, "bar");
    if (view_of(app).view_3d) crystal_bar(app);
    const char* label = show_inspector_of(app) ? "Hide Inspect" : "Inspect";
    const float pad = ImGui::GetStyle().FramePadding.x;
    // Aligned from the right: with a window 1000 wide, padding 4 and a label 50 wide, the button
    // starts at 1000 - 70 - 6 = 924. The label changes with the state, so it is measured each
    // time.
    ImGui::SameLine(ImGui::GetWindowWidth() - (2 * pad + ImGui::CalcTextSize(label).x + 12) - 6);
    if (ImGui::SmallButton(label)) show_inspector_of(app) = !show_inspector_of(app);
    ImGui::EndMainMenuBar();
  }
  // The Export Sheet window and the quick SMILES field are drawn every frame,
  // also while the bar is closed.
  cmd_export_sheet(app);
  draw_quick_smiles_entry(app);
}
