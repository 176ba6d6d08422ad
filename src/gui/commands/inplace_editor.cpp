/*
 * Draws the floating editor in each frame while an in-place edit is active, over an atom label or
 * a sheet text. The kind of target decides the anchor, buffer, font and what Escape does, while
 * styled_text_editor handles the typing on a styled state that both kinds share. Commit and close
 * go to the label editing functions, which clear the active flag and so end the drawing.
 */
#include "gui/commands/inplace_editor.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/font_registry.h"
#include "gui/canvas/readonly_structure.h"
#include "gui/canvas/rich_text_editor.h"
#include "gui/canvas/sheet_geometry.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_ids.h"
#include "workspace/state/inplace_editor_state.h"
#include "workspace/state/undo_history.h"
#include "workspace/state/view_state.h"

using namespace quorvane;

void draw_inplace_editor(AppState& app) {
  if (!inplace_of(app).inline_edit_active) return;
  MoleculeGraph& g = editor_of(app).graph;
  // The live check keeps a deleted atom's slot from being read for the anchor.
  const bool atom = editor_ids_of(app).label_edit_atom >= 0 && g.is_atom_live(editor_ids_of(app).label_edit_atom);
  const ImVec2 origin(view_of(app).canvas_origin.x, view_of(app).canvas_origin.y);
  ImVec2 anchor;
  char* buffer;
  int size;
  if (atom) {
    const AtomRecord& a = g.atoms[size_t(editor_ids_of(app).label_edit_atom)];
    anchor = ImVec2(origin.x + view_of(app).graph_offset.x + view_of(app).graph_scale * a.x,
                    origin.y + view_of(app).graph_offset.y + view_of(app).graph_scale * a.y);
    buffer = inplace_of(app).label_edit_text;
    size = int(sizeof inplace_of(app).label_edit_text);
  } else {
    anchor = sheet_to_screen(app, origin, inplace_of(app).text_edit_anchor.x, inplace_of(app).text_edit_anchor.y);
    buffer = inplace_of(app).text_edit_buffer;
    size = int(sizeof inplace_of(app).text_edit_buffer);
  }
  // Text 100 wide gives a box of 128, empty text the minimum of 64, and text 400 wide the maximum
  // of 320.
  const float w = std::clamp(ImGui::CalcTextSize(buffer).x + 28, 64.0f, 320.0f);
  ImGui::SetNextWindowPos(ImVec2(anchor.x - 0.5f * w, anchor.y - 0.85f * ImGui::GetFontSize()));
  ImGui::SetNextWindowBgAlpha(0.96f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(3, 3));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse |
                                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoNav;
  if (ImGui::Begin("###InlineTextEdit", nullptr, flags)) {
    // The styled state is loaded from the buffer whenever the editor opens on a
    // target it was not showing in the frame before.
    InplaceEditorState::Shown& shown = inplace_of(app).shown;
    const int frame = ImGui::GetFrameCount();
    // Last shown in frame 10, the editor counts as still open in frame 11 (10 < 10 fails) but as
    // reopened in frame 13 (10 < 12).
    if (shown.atom != editor_ids_of(app).label_edit_atom || shown.target != inplace_of(app).text_edit_target ||
        shown.frame < frame - 1) {
      ImGui::SetWindowFocus();
      // The opening code fills the styled state; a buffer set without it wins.
      if (inplace_of(app).styled_edit_state.text() != buffer) {
        inplace_of(app).styled_edit_state.load_markup(buffer);
        inplace_of(app).styled_edit_state.select_all();
      }
    }
    // Recorded in every drawn frame; otherwise the test above would take the next frame for a new
    // opening and grab the focus again.
    shown = {editor_ids_of(app).label_edit_atom, inplace_of(app).text_edit_target, frame};
    const FaceLadder* ladder = atom ? label_face_for_family(font_family_index(editor_of(app).style.font_family))
                                    : font_family_face(inplace_of(app).text_edit_family);
    const FaceLadder empty;
    const FaceLadder& faces = ladder ? *ladder : empty;
    // A style size of 9 is raised to 11, but the ladder's top size has the last word.
    const float px = std::min(ladder_top_size(ladder), std::max(11.0f, editor_of(app).style.font_size));
    const int family = atom ? font_family_index(editor_of(app).style.font_family) : inplace_of(app).text_edit_family;
    // A true result commits; Escape is looked at only otherwise, so one frame cannot do both.
    if (styled_text_editor(app, inplace_of(app).styled_edit_state, buffer, size, px, faces, family,
                           ImGui::GetColorU32(ImGuiCol_Text), 420, !atom)) {
      commit_atom_label_edit(app);
    } else if (imgui_compat::is_key_pressed(imgui_compat::Key::Escape)) {
      // Escape leaves a sheet text keeping what was typed (a lost paragraph
      // costs more than a second Ctrl+Z); an atom label goes back as it was.
      if (atom)
        close_inplace_editor(app);
      else
        commit_atom_label_edit(app);
    }
    const ImVec2 p = ImGui::GetWindowPos(), s = ImGui::GetWindowSize();
    // Stored as left, top, right and bottom on the screen; opening an edit zeroes it until the
    // first draw.
    inplace_of(app).inline_edit_rect[0] = p.x;
    inplace_of(app).inline_edit_rect[1] = p.y;
    inplace_of(app).inline_edit_rect[2] = p.x + s.x;
    inplace_of(app).inline_edit_rect[3] = p.y + s.y;
  }
  // End is due even when Begin returns false, and the padding pushed before it is popped on both
  // paths.
  ImGui::End();
  ImGui::PopStyleVar();
}
