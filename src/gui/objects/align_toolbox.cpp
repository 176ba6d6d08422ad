#include "gui/objects/align_toolbox.h"

#include <imgui.h>

#include "gui/canvas/panel_placement.h"
#include "gui/objects/tool_icons.h"
#include "workspace/state/app_records.h"
#include "workspace/commands/arrange_commands.h"
#include "workspace/state/editor_settings.h"
#include "workspace/sheets/placement.h"

namespace {

struct AlignButton {
  const char* id;
  int glyph;
  const char* tooltip;
};
constexpr AlignButton kAlignRows[2][3] = {
    {{"align_l", 0, "Align left edges"}, {"align_cx", 1, "Align horizontal centres"}, {"align_r", 2, "Align right edges"}},
    {{"align_t", 3, "Align top edges"}, {"align_my", 4, "Align vertical centres"}, {"align_b", 5, "Align bottom edges"}},
};

void tooltip_even_when_disabled(const char* text) {
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", text);
}

bool toolbox_button(const AlignButton& b, float s, bool enabled) {
  ImGui::BeginDisabled(!enabled);
  const bool clicked = quorvane::icon_button(b.id, false, ImVec2(26 * s, 26 * s),
                                             quorvane::IconGlyph::of(quorvane::IconGlyph::ALIGN, b.glyph));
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
  ImGui::SetNextWindowPos(ImVec2(260, 140), ImGuiCond_FirstUseEver);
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
        if (toolbox_button(kAlignRows[r][i], s, n >= 2)) cmd_align(app, 3 * r + i);
      }
    ImGui::Separator();
    if (toolbox_button({"dist_h", 6, "Distribute horizontally - equal GAPS, not equal\ncentres (needs 3 or more objects)"},
                       s, n >= 3))
      cmd_distribute(app, 0);
    ImGui::SameLine();
    if (toolbox_button({"dist_v", 7, "Distribute vertically - equal GAPS\n(needs 3 or more objects)"}, s, n >= 3))
      cmd_distribute(app, 1);
    const bool objects = selected_object_count(app) > 0;
    int mode = 0;
    for (const auto& [label, tip] : {std::pair{"front", "Bring to front"}, std::pair{"back", "Send to back"}}) {
      ImGui::SameLine();
      ImGui::BeginDisabled(!objects);
      if (ImGui::SmallButton(label)) cmd_arrange(app, mode);
      ImGui::EndDisabled();
      tooltip_even_when_disabled(tip);
      ++mode;
    }
    ImGui::TextDisabled("%d target%s selected", n, n == 1 ? "" : "s");
    if (ImGui::IsItemHovered())
      ImGui::SetTooltip(
          "One target = one MOLECULE (a connected\ncomponent of the drawing), or one text,\nshape, image or reaction "
          "arrow. Nothing\nselected means no targets \xE2\x80\x94 press Ctrl+A\nto select the page.");
  }
  ImGui::End();
  ImGui::PopStyleVar(3);
  if (!open) settings_of(app).align_palette = false;
}
