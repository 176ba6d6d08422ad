/*
 * Draws a floating window of buttons, once per call, as long as its setting is on. Two constant
 * tables pair a button with a command id, so a click only passes that id to run_command_by_id and
 * nothing is moved here. The target count taken at the top of the draw gates the align and
 * distribute buttons, while a separate object count gates the two restacking buttons. Closing the
 * window writes the setting back, which ends the drawing from the next call on.
 */
#include "gui/objects/align_toolbox.h"

#include <imgui.h>

#include <tuple>

#include "gui/canvas/panel_placement.h"
#include "gui/objects/tool_icons.h"
#include "workspace/state/app_records.h"
#include "workspace/commands/arrange_commands.h"
#include "workspace/state/editor_settings.h"
#include "workspace/sheets/placement.h"
#include "workspace/headless_commands.h"

namespace {

// A button of the toolbox and the command it runs through the command entry.
struct AlignButton {
  const char* id;
  int glyph;
  const char* tooltip;
  const char* command;
};
// The loops below draw this as two rows of three. The glyph numbers run on into kDistribute, from
// 0 to 7, and select a picture within the ALIGN set.
constexpr AlignButton kAlignRows[2][3] = {
    {{"align_l", 0, "Align left edges", "edit.align.left"},
     {"align_cx", 1, "Align horizontal centres", "edit.align.horizontal_centres"},
     {"align_r", 2, "Align right edges", "edit.align.right"}},
    {{"align_t", 3, "Align top edges", "edit.align.top"},
     {"align_my", 4, "Align vertical centres", "edit.align.vertical_centres"},
     {"align_b", 5, "Align bottom edges", "edit.align.bottom"}},
};
constexpr AlignButton kDistribute[2] = {
    {"dist_h", 6, "Distribute horizontally - equal GAPS, not equal\ncentres (needs 3 or more objects)",
     "edit.distribute.horizontal"},
    {"dist_v", 7, "Distribute vertically - equal GAPS\n(needs 3 or more objects)", "edit.distribute.vertical"},
};

// Refers to the last item submitted, so it has to follow its button directly. ImGui reports a
// disabled item as not hovered unless the flag is given, and a greyed button is just where the
// user needs to read how many objects it wants.
void tooltip_even_when_disabled(const char* text) {
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", text);
}

bool toolbox_button(const AlignButton& b, float s, bool enabled) {
  ImGui::BeginDisabled(!enabled);
  const bool clicked = quorvane::icon_button(b.id, false, ImVec2(26 * s, 26 * s),
                                             quorvane::IconGlyph::of(quorvane::IconGlyph::ALIGN, b.glyph));
  // EndDisabled submits no item, so the tooltip below still belongs to the button.
  ImGui::EndDisabled();
  tooltip_even_when_disabled(b.tooltip);
  return clicked;
}

}  // namespace

void draw_align_toolbox(AppState& app) {
  if (!settings_of(app).align_palette) return;
  const int n = alignable_object_count(app);
  const float s = quorvane::effective_icon_scale(settings_of(app).toolbar_icon_scale);
  quorvane::set_icon_look(s, settings_of(app).toolbar_button_style);
  // Applies only while ImGui has no remembered position, so a window the user has moved stays put.
  ImGui::SetNextWindowPos(ImVec2(260, 140), ImGuiCond_FirstUseEver);
  // The three style values go on before Begin, which reads padding and rounding there, and come
  // off together in PopStyleVar(3) after End.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(7 * s, 7 * s));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4 * s, 4 * s));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8);
  bool open = true;
  limit_next_panel_to_display();
  if (ImGui::Begin("Align", &open, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing)) {
    keep_panel_on_display();
    ImGui::SetWindowFontScale(s);
    for (int r = 0; r < 2; ++r)
      for (int i = 0; i < 3; ++i) {
        if (i > 0) ImGui::SameLine();
        if (toolbox_button(kAlignRows[r][i], s, n >= 2)) run_command_by_id(app, kAlignRows[r][i].command);
      }
    ImGui::Separator();
    for (int i = 0; i < 2; ++i) {
      if (i > 0) ImGui::SameLine();
      if (toolbox_button(kDistribute[i], s, n >= 3)) run_command_by_id(app, kDistribute[i].command);
    }
    // Restacking makes sense for a single object, so it needs one selected object rather than two
    // or three targets.
    const bool objects = selected_object_count(app) > 0;
    for (const auto& [label, tip, command] : {std::tuple{"front", "Bring to front", "edit.bring_to_front"},
                                              std::tuple{"back", "Send to back", "edit.send_to_back"}}) {
      ImGui::SameLine();
      ImGui::BeginDisabled(!objects);
      if (ImGui::SmallButton(label)) run_command_by_id(app, command);
      ImGui::EndDisabled();
      tooltip_even_when_disabled(tip);
    }
    ImGui::TextDisabled("%d target%s selected", n, n == 1 ? "" : "s");
    if (ImGui::IsItemHovered())
      ImGui::SetTooltip(
          "One target = one MOLECULE (a connected\ncomponent of the drawing), or one text,\nshape, image or reaction "
          "arrow. Nothing\nselected means no targets \xE2\x80\x94 press Ctrl+A\nto select the page.");
  }
  ImGui::End();
  ImGui::PopStyleVar(3);
  // Begin clears the flag when the close button is pressed.
  if (!open) settings_of(app).align_palette = false;
}
