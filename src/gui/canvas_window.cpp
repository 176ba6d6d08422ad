/*
 * Builds one frame of the canvas window and chooses what runs in it. Dialogs and shortcuts come
 * first, then the canvas item is laid out and takes one of three paths: a hint for the 3D view, a
 * bare painting with a capture request for the sheet export, or the ordinary cycle of painting,
 * fitting, input and overlays. State passes through AppState: flags open the dialogs or ask for a
 * fit, and the canvas size stored in one frame serves the shortcuts of the next. The order within
 * a frame matters, since input acts on the view that was just painted or fitted.
 */
#include "gui/canvas_window.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <cmath>
#include <cstring>
#include <exception>

#include "app/key_bindings.h"
#include "app/preferences_window.h"
#include "chem/smiles_reader.h"
#include "chem/stereo_perception.h"
#include "edit/structure_check.h"
#include "gui/canvas/canvas_navigation.h"
#include "gui/canvas/canvas_painting.h"
#include "gui/commands/inplace_editor.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/commands/command_windows.h"
#include "workspace/commands/structure_commands.h"
#include "gui/glide_frame.h"
#include "depict/arrow_presets.h"
#include "workspace/sheets/arrow_drop.h"
#include "gui/tools/canvas_input.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"
#include "workspace/state/status_line.h"

using namespace quorvane;
using quorvane::imgui_compat::Key;

namespace {

// Applies to the next window begun, so it is called right before each BeginPopupModal. The
// Appearing condition sets the position only as the dialog opens, which leaves a dialog the user
// has moved where it is. The pivot of 0.5 puts the dialog's middle on the viewport's: a 1600 by
// 900 viewport at 0, 0 gives 800, 450.
void centre_next_window() {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x / 2, vp->Pos.y + vp->Size.y / 2), ImGuiCond_Appearing,
                          ImVec2(0.5f, 0.5f));
}

void load_smiles_dialog(AppState& app) {
  // The flag is a one-shot request, turned into OpenPopup here because ImGui ties a popup's
  // identity to the window that opens it; OpenPopup and BeginPopupModal must both run inside the
  // canvas window.
  if (app.show_load_smiles) {
    ImGui::OpenPopup("Load SMILES");
    app.show_load_smiles = false;
  }
  centre_next_window();
  if (!ImGui::BeginPopupModal("Load SMILES", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  ImGui::TextUnformatted("Paste a SMILES string:");
  ImGui::SetNextItemWidth(380);
  // The string grows with what is pasted (a fixed buffer had cut long SMILES short).
  bool go = ImGui::InputText("##smiles_modal", &app.load_smiles_text, ImGuiInputTextFlags_EnterReturnsTrue);
  // The button stands first in the "or" so that it is drawn even in the frame where Enter was
  // pressed; the other way round, short-circuiting would drop it for that frame.
  go = ImGui::Button("Load", ImVec2(120, 0)) || go;
  // A failed load leaves the dialog open with the typed text still there to be corrected.
  if (go && load_smiles_from_dialog(app, app.load_smiles_text)) ImGui::CloseCurrentPopup();
  ImGui::SameLine();
  if (ImGui::Button("Cancel", ImVec2(120, 0))) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}

// Shows the issues stored in app.structure_issues; opening the dialog does not run the check, only
// Re-check does.
void check_structure_dialog(AppState& app) {
  if (app.show_check_structure) {
    ImGui::OpenPopup("Check Structure");
    app.show_check_structure = false;
  }
  centre_next_window();
  if (!ImGui::BeginPopupModal("Check Structure", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  if (app.structure_issues.empty()) {
    ImGui::TextColored(ImVec4(0.2f, 0.7f, 0.3f, 1), "No problems found.");
    ImGui::TextDisabled("Valences, stereocentres, stray atoms and overlapping atoms all check out.");
  } else {
    const size_t n = app.structure_issues.size();
    ImGui::Text("%d issue%s found - click one to select it:", int(n), n == 1 ? "" : "s");
    ImGui::Separator();
    ImGui::BeginChild("##check_list", ImVec2(520, 260), true);
    for (size_t i = 0; i < n; ++i) {
      const ::StructureIssue& issue = app.structure_issues[i];
      const bool red = issue.kind == 0 || issue.kind == 4;
      ImGui::PushStyleColor(ImGuiCol_Text, red ? ImVec4(0.85f, 0.3f, 0.3f, 1) : ImVec4(0.85f, 0.65f, 0.2f, 1));
      ImGui::PushID(int(i));
      // A long message wraps inside the list instead of running past its edge;
      // the line's whole height stays one selectable.
      const float wrap = ImGui::GetContentRegionAvail().x;
      const ImVec2 text = ImGui::CalcTextSize(issue.message.c_str(), nullptr, false, wrap);
      const ImVec2 at = ImGui::GetCursorScreenPos();
      // The list is a stored result, so the atom is tested against the graph as it is now: a click
      // on an issue whose atom is gone leaves the selection alone. The selectable has no visible
      // label and takes the wrapped text's height, so a three-line message can be clicked on all
      // three lines.
      if (ImGui::Selectable("##issue", false, 0, ImVec2(0, text.y)) && app.editor.graph.is_atom_live(issue.atom)) {
        app.selection.clear();
        app.selection.current_atom = issue.atom;
      }
      // Painted over the selectable, at the position read before it moved the cursor. It must come
      // before PopStyleColor, as the text colour is the one pushed for this issue.
      ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), ImGui::GetFontSize(), at, ImGui::GetColorU32(ImGuiCol_Text),
                                          issue.message.c_str(), nullptr, wrap);
      ImGui::PopID();
      ImGui::PopStyleColor();
    }
    ImGui::EndChild();
  }
  ImGui::Separator();
  if (ImGui::Button("Re-check", ImVec2(120, 0))) {
    // Runs after the loop over the issues, so the list is not replaced while it is being walked.
    // The flag is cleared because the dialog is already open, and a request left standing would
    // call OpenPopup again in the next frame.
    run_structure_check(app);
    app.show_check_structure = false;
  }
  ImGui::SameLine();
  if (ImGui::Button("Close", ImVec2(120, 0))) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}

void keyboard_shortcuts_dialog(AppState& app) {
  if (app.show_keyboard_shortcuts) {
    ImGui::OpenPopup("Keyboard Shortcuts");
    app.show_keyboard_shortcuts = false;
  }
  centre_next_window();
  if (!ImGui::BeginPopupModal("Keyboard Shortcuts", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  ImGui::TextUnformatted("Click Change, then press the new key combination.");
  ImGui::TextDisabled("Drawing keys (digits, element letters, w/H) are fixed defaults.");
  ImGui::Separator();
  draw_key_binding_rows(app, 520);
  ImGui::Separator();
  if (ImGui::Button("Reset all to defaults", ImVec2(180, 0))) {
    reset_key_bindings(app);
    // A capture index of 0 or more means a row is waiting for a key; -1 ends the wait, so the next
    // key pressed does not overwrite a default just restored.
    app.binding_capture = -1;
  }
  ImGui::SameLine();
  // Escape cancels a waiting capture first; with none it closes the dialog.
  const bool escape = app.binding_capture < 0 && imgui_compat::is_key_pressed(Key::Escape, false);
  // Closing drops a waiting capture too, otherwise the dialog would reopen still listening for a
  // key.
  if (ImGui::Button("Close", ImVec2(120, 0)) || escape) {
    app.binding_capture = -1;
    ImGui::CloseCurrentPopup();
  }
  // Comes after the Escape test above, so that an Escape which ends a capture is not also read as
  // the one that closes the dialog in the same frame.
  if (app.binding_capture >= 0) capture_binding_key(app);
  ImGui::EndPopup();
}

void canvas_shortcuts(AppState& app) {
  const ImGuiIO& io = ImGui::GetIO();
  // Without the text input test, Ctrl combinations typed into a field would zoom the page. The
  // focus test covers the canvas window and its children, so this must be called between that
  // window's Begin and End.
  if (!io.KeyCtrl || io.WantTextInput || !ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows)) return;
  // The size stored by the last frame that laid out the canvas, because the shortcuts run before
  // this frame's layout.
  const ImVec2 size(app.view.canvas_size.x, app.view.canvas_size.y);
  // The factors 1.25 and 0.8 are reciprocal, so one step in and one step out multiply to 1.
  if (imgui_compat::is_key_pressed(Key::Equal) || imgui_compat::is_key_pressed(Key::KeypadAdd))
    zoom_by_factor(app, 1.25f, size);
  if (imgui_compat::is_key_pressed(Key::Minus) || imgui_compat::is_key_pressed(Key::KeypadSubtract))
    zoom_by_factor(app, 0.8f, size);
  // A negative slot means that the key code has no place in ImGui's key table, so it is tested
  // before the lookup. Holding the key repeats.
  auto repeating = [](int key_code) {
    const int slot = imgui_compat::key_code_slot(key_code);
    return slot >= 0 && ImGui::IsKeyPressed(slot, true);
  };
  if (repeating(536) || repeating(612)) zoom_actual_size(app, size);  // "0" and "Keypad0"
}

// An arrow preset dragged from the tool strip lands where it is dropped.
void accept_arrow_preset_drop(AppState& app, ImVec2 origin) {
  // Attaches to the item submitted last, so the caller must run it right after the canvas button.
  // EndDragDropTarget is due only when this call returned true.
  if (!ImGui::BeginDragDropTarget()) return;
  // With default flags the payload is returned only in the frame of the drop, so the arrow is
  // added once. A payload of another size is ignored, which keeps the copy below within its
  // bounds.
  if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload("QV_ARROW_PRESET");
      p && p->DataSize == int(sizeof(int32_t))) {
    int32_t preset = 0;
    std::memcpy(&preset, p->Data, sizeof preset);
    const ImVec2 m = ImGui::GetIO().MousePos;
    // Guards the division below; a zoom of zero or less counts as 1.
    const float zoom = app.view.view_zoom > 0 ? app.view.view_zoom : 1.0f;
    // Undoes the canvas origin, pan and zoom: with the mouse at x 500, origin 100, pan 40 and zoom
    // 4, the arrow lands at (500 - 100 - 40) / 4 = 90 on the sheet.
    add_arrow_object(app, preset, (m.x - origin.x - app.view.view_pan.x) / zoom, (m.y - origin.y - app.view.view_pan.y) / zoom);
    app.pending_arrow_preset = -1;
    app.arrow_preset_dropped = true;
  }
  ImGui::EndDragDropTarget();
}

// The page clipped to the canvas, rounded halves away from zero.
void request_page_capture(AppState& app, ImVec2 origin, ImVec2 size) {
  const Sheet* sheet = app.document.current_sheet();
  if (sheet) {
    const ImVec2 a = sheet_to_screen(app, origin, 0, 0);
    const ImVec2 b = sheet_to_screen(app, origin, sheet->page_width, sheet->page_height);
    // Edges are rounded first and the size is taken from the rounded edges. With the canvas at
    // 100, 50 sized 800 by 600 and the page running from 60.4, 80.5 to 700.5, 900, the corners
    // become 100, 81 and 701, 650, a capture of 601 by 569.
    const int x0 = int(std::round(std::max(origin.x, a.x))), y0 = int(std::round(std::max(origin.y, a.y)));
    const int x1 = int(std::round(std::min(origin.x + size.x, b.x)));
    const int y1 = int(std::round(std::min(origin.y + size.y, b.y)));
    CaptureRequest& req = app.export_frame.capture_request;
    req.countdown = 1;
    req.to_message = false;
    req.x = x0;
    req.y = y0;
    req.w = x1 - x0;
    req.h = y1 - y0;
    // An offscreen export is also held to the capture limits; the top left corner stays, so the
    // cut falls on the right and bottom.
    if (app.export_frame.sheet_export_offscreen) {
      req.w = std::min(req.w, app.export_frame.capture_max_width);
      req.h = std::min(req.h, app.export_frame.capture_max_height);
    }
    req.path = app.export_frame.sheet_export_path;
  }
  // Set even without a sheet, when no capture was requested, so that the canvas does not stay in
  // the capture branch.
  app.export_frame.sheet_export_state = kSheetExportDrawn;
}

}  // namespace

bool load_smiles_from_dialog(AppState& app, const std::string& text) {
  SmilesPlacing how;
  how.error_prefix = "SMILES parse error: ";
  how.clear_selection = true;
  return place_smiles_on_sheet(app, text, how).ok;
}

void draw_canvas_window(AppState& app) {
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoCollapse |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                                 ImGuiWindowFlags_NoScrollWithMouse;
  // Cleared before Begin, so that a frame where the window or its tab is not drawn does not keep
  // the last frame's value.
  app.view.canvas_hovered = false;
  if (ImGui::Begin("Canvas", nullptr, flags)) {
    load_smiles_dialog(app);
    check_structure_dialog(app);
    keyboard_shortcuts_dialog(app);
    canvas_shortcuts(app);
    if (ImGui::BeginTabBar("##canvastabs")) {
      if (ImGui::BeginTabItem("Canvas")) {
        app.view.canvas_visible = true;
        const ImVec2 origin = ImGui::GetCursorScreenPos();
        ImVec2 size = ImGui::GetContentRegionAvail();
        // InvisibleButton does not accept a zero size, and the room left can shrink to nothing in
        // a small window.
        size = ImVec2(std::max(size.x, 1.0f), std::max(size.y, 1.0f));
        // A fit waits for a frame whose canvas is as large as the one before (the
        // window settles its layout in its first frames).
        const bool settled = app.view.canvas_size.x == size.x && app.view.canvas_size.y == size.y;
        app.view.canvas_origin = VecPt{origin.x, origin.y};
        // Overwritten only after the comparison with the previous frame's size; stored earlier,
        // every frame would count as settled.
        app.view.canvas_size = VecPt{size.x, size.y};
        ImGui::InvisibleButton("canvas", size, ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                                                   ImGuiButtonFlags_MouseButtonMiddle);
        // Refers to the item submitted last, as does the drop target below, so no other widget may
        // come between them and the button.
        app.view.canvas_hovered = ImGui::IsItemHovered();
        accept_arrow_preset_drop(app, origin);
        if (app.view.view_3d) {
          // The 3D view draws nothing in this build and takes no input; it says
          // how to go on, and shows the status line.
          ImDrawList* list = ImGui::GetWindowDrawList();
          const char* hint = "Structure > Draw Crystal Molecules draws this crystal's molecules on the page";
          const ImVec2 t = ImGui::CalcTextSize(hint);
          list->AddText(ImVec2(origin.x + (size.x - t.x) / 2, origin.y + size.y / 2), IM_COL32(0x60, 0x66, 0x70, 0xFF), hint);
          draw_status_band(app, origin, size.x);
        } else if (app.export_frame.sheet_export_state == kSheetExportFrame) {
          // The frame to be captured is painted without a hovered atom or bond, and this branch
          // runs no input, zoom panel or in-place editor that could end up in the picture.
          app.hovered_atom = app.hovered_bond = -1;
          draw_canvas(app, origin, size);
          request_page_capture(app, origin, size);
        } else {
          refresh_editor_stereo(app);
          {
            // The inner block ends the glide object's life right after the painting, before the
            // fit and the input below.
            GlideFrame glide = begin_glide_frame(app);
            draw_canvas(app, origin, size);
          }
          // After the painting, which brings the tables' sizes up to date; the
          // next frame shows the fitted view.
          if (settled && (app.view.fit_drawing_request || app.view.fit_unless_shown)) {
            update_canvas_view(app, size.x, size.y);  // a page fit first, when one is pending
            // An explicit request fits in any case, while fit_unless_shown does so only when the
            // drawing is out of view. Both flags wait through unsettled frames and are cleared
            // together once dealt with.
            if (app.view.fit_drawing_request || !drawing_shown(app, size)) fit_view_to_drawing(app, size);
            app.view.fit_drawing_request = app.view.fit_unless_shown = false;
          }
          // Input follows the painting, so an edit made here shows in the next frame.
          dispatch_canvas_input(app, origin, size);
          draw_canvas_command_windows(app, VecPt{origin.x, origin.y});
          if (app.settings.zoom_panel && !app.export_frame.capture_in_progress) draw_zoom_panel(app, origin, size);
          draw_inplace_editor(app);
        }
        ImGui::EndTabItem();
      }
      ImGui::EndTabBar();
    }
  }
  // End is due whatever Begin returned, unlike the popup, tab and drop target calls, which are
  // closed only after a true result.
  ImGui::End();
}
