/*
 * Draws a small floating window over an atom label or a sheet text and applies what was typed
 * there. The target lives in AppState: a label_edit_atom of 0 or more selects the label path,
 * otherwise text_edit_target and text_edit_anchor describe a sheet text. In each frame with the
 * editor active, draw_inplace_editor hands the matching character buffer to styled_text_editor; a
 * true result leads to commit_atom_label_edit, Escape to close_inplace_editor. Commit ends by
 * closing, so both ways out leave the same reset state.
 */
#include "gui/canvas/inplace_editor.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/font_registry.h"
#include "gui/canvas/readonly_structure.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/rich_text_editor.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/app_state.h"
#include "workspace/undo_history.h"

using namespace quorvane;

namespace {

// Blanks alone give an empty string, which the label commit takes as removing the label; " OH "
// gives "OH".
std::string trimmed(const char* text) {
  std::string s = text;
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

// Both targets are reset together: a label_edit_atom left at 0 or more would send a later text
// edit down the label path.
void close_inplace_editor(AppState& app) {
  app.inline_edit_active = false;
  app.label_edit_atom = -1;
  app.text_edit_target = -1;
}

void commit_atom_label_edit(AppState& app) {
  MoleculeGraph& g = app.editor.graph;
  if (app.label_edit_atom >= 0) {
    // If the atom was deleted while its editor was open, the typed label is dropped and the editor
    // just closes.
    if (g.is_atom_live(app.label_edit_atom)) {
      const std::string text = trimmed(app.label_edit_text);
      const auto it = app.atom_label_texts.find(app.label_edit_atom);
      // A missing entry reads as an empty label, so confirming a blank editor on an unlabelled
      // atom changes nothing and adds no undo step.
      const std::string old = it == app.atom_label_texts.end() ? std::string() : it->second;
      if (text != old) {
        push_undo(app);
        if (text.empty())
          app.atom_label_texts.erase(app.label_edit_atom);
        else
          app.atom_label_texts[app.label_edit_atom] = text;
      }
    }
  } else if (Sheet* sheet = app.document.current_sheet()) {
    // Unlike a label, a text keeps its outer blanks and line breaks; trimming only decides whether
    // a new text is blank and so not placed.
    const std::string text = app.text_edit_buffer;
    // Only ids above 0 name an existing object. An id that is no longer found matches neither
    // branch below, so no new text appears in its place.
    SheetObject* o = app.text_edit_target > 0 ? sheet->object_by_id(app.text_edit_target) : nullptr;
    if (PlacedText* t = o ? o->get_if<PlacedText>() : nullptr) {
      if (t->text != text) {
        push_undo(app);
        t->text = text;
        ++app.sheet_change_counter;
        ++app.sheet_object_generation;
      }
    } else if (app.text_edit_target <= 0 && !trimmed(text.c_str()).empty()) {
      push_undo(app);
      PlacedText t;
      t.id = app.document.next_object_id++;
      t.x = app.text_edit_anchor.x;
      t.y = app.text_edit_anchor.y;
      t.text = text;
      t.tfamily = app.text_edit_family;
      t.tflags = app.text_edit_flags;
      t.font_size = app.text_edit_size;
      t.tchem = app.text_edit_chem;
      sheet->objects.emplace_back(std::move(t));
      ++app.sheet_change_counter;
      ++app.sheet_object_generation;
    }
  }
  close_inplace_editor(app);
}

void draw_inplace_editor(AppState& app) {
  if (!app.inline_edit_active) return;
  MoleculeGraph& g = app.editor.graph;
  const bool atom = app.label_edit_atom >= 0 && g.is_atom_live(app.label_edit_atom);
  const ImVec2 origin(app.canvas_origin.x, app.canvas_origin.y);
  ImVec2 anchor;
  char* buffer;
  int size;
  if (atom) {
    const AtomRecord& a = g.atoms[size_t(app.label_edit_atom)];
    anchor = ImVec2(origin.x + app.graph_offset.x + app.graph_scale * a.x, origin.y + app.graph_offset.y + app.graph_scale * a.y);
    buffer = app.label_edit_text;
    size = int(sizeof app.label_edit_text);
  } else {
    anchor = sheet_to_screen(app, origin, app.text_edit_anchor.x, app.text_edit_anchor.y);
    buffer = app.text_edit_buffer;
    size = int(sizeof app.text_edit_buffer);
  }
  // The estimate only centres the window on the anchor: a text 100 px wide gives 128 and a start
  // 64 px to its left, an empty one gives the minimum of 64.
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
    static struct {
      const AppState* app = nullptr;
      int atom = -2, target = -2, frame = -10;
    } shown;
    const int frame = ImGui::GetFrameCount();
    // Shown last in frame 50, the editor keeps its state in frame 51, but reopening in frame 53
    // reloads it, since 50 < 52. Reloading each frame would undo the cursor and selection.
    if (shown.app != &app || shown.atom != app.label_edit_atom || shown.target != app.text_edit_target ||
        shown.frame < frame - 1) {
      ImGui::SetWindowFocus();
      app.styled_edit_state.load_markup(buffer);
      app.styled_edit_state.select_all();
    }
    shown = {&app, app.label_edit_atom, app.text_edit_target, frame};
    const FaceLadder* ladder = atom ? label_face_for_family(font_family_index(app.editor.style.font_family))
                                    : font_family_face(app.text_edit_family);
    const FaceLadder empty;
    const FaceLadder& faces = ladder ? *ladder : empty;
    // The ladder's top size is applied last, so it wins even over the 11 px minimum.
    const float px = std::min(ladder_top_size(ladder), std::max(11.0f, app.editor.style.font_size));
    const int family = atom ? font_family_index(app.editor.style.font_family) : app.text_edit_family;
    if (styled_text_editor(app, app.styled_edit_state, buffer, size, px, faces, family,
                           ImGui::GetColorU32(ImGuiCol_Text), 420, !atom)) {
      commit_atom_label_edit(app);
    } else if (imgui_compat::is_key_pressed(imgui_compat::Key::Escape)) {
      close_inplace_editor(app);
    }
    // Stored as left, top, right, bottom in screen coordinates, also in the frame that commits or
    // cancels.
    const ImVec2 p = ImGui::GetWindowPos(), s = ImGui::GetWindowSize();
    app.inline_edit_rect[0] = p.x;
    app.inline_edit_rect[1] = p.y;
    app.inline_edit_rect[2] = p.x + s.x;
    app.inline_edit_rect[3] = p.y + s.y;
  }
  // End and PopStyleVar stay outside the if: Dear ImGui needs End even when Begin returns false.
  ImGui::End();
  ImGui::PopStyleVar();
}
