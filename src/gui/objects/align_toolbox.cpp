#include "gui/objects/align_toolbox.h"

#include <imgui.h>

#include <set>

#include "gui/objects/tool_icons.h"
#include "workspace/app_state.h"
#include "workspace/placement.h"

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

// The arrangement commands (cmd_align, cmd_distribute, cmd_arrange) and their
// counts (alignable_object_count, selected_object_count) are not in the tree yet:
// until they are, every button stays disabled and a click does nothing.
constexpr bool kArrangementCommandsAvailable = false;

bool toolbox_button(const AlignButton& b, float s, bool enabled) {
  ImGui::BeginDisabled(!enabled || !kArrangementCommandsAvailable);
  const bool clicked = quorvane::icon_button(b.id, false, ImVec2(26 * s, 26 * s),
                                             quorvane::IconGlyph::of(quorvane::IconGlyph::ALIGN, b.glyph));
  ImGui::EndDisabled();
  tooltip_even_when_disabled(b.tooltip);
  return clicked;
}

}  // namespace

int align_target_count(AppState& app) {
  const quorvane::MoleculeGraph& g = app.editor.graph;
  std::set<int32_t> seen;
  int molecules = 0;
  for (int32_t a : selection_atom_ids(app)) {
    if (seen.count(a)) continue;
    ++molecules;
    std::vector<int32_t> stack{a};
    seen.insert(a);
    while (!stack.empty()) {
      const int32_t v = stack.back();
      stack.pop_back();
      for (int32_t n : g.neighbors(v))
        if (seen.insert(n).second) stack.push_back(n);
    }
  }
  int objects = 0;
  const quorvane::Sheet* sheet = app.document.current_sheet();
  std::set<int32_t> ids(app.selection.objects.begin(), app.selection.objects.end());
  ids.insert(app.selection.arrows.begin(), app.selection.arrows.end());
  if (app.selection.current_object > 0) ids.insert(app.selection.current_object);
  if (app.selection.current_arrow > 0) ids.insert(app.selection.current_arrow);
  if (sheet)
    for (int32_t id : ids)
      if (sheet->object_by_id(id) && id != app.edited_fragment_id) ++objects;
  return molecules + objects;
}

void draw_align_toolbox(AppState& app) {
  if (!app.align_palette) return;
  const int n = align_target_count(app);
  const float s = quorvane::effective_icon_scale(app.toolbar_icon_scale);
  quorvane::set_icon_look(s, app.toolbar_button_style);
  ImGui::SetNextWindowPos(ImVec2(260, 140), ImGuiCond_FirstUseEver);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(7 * s, 7 * s));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4 * s, 4 * s));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8);
  bool open = true;
  if (ImGui::Begin("Align", &open, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing)) {
    ImGui::SetWindowFontScale(s);
    for (const auto& row : kAlignRows) {
      for (int i = 0; i < 3; ++i) {
        if (i > 0) ImGui::SameLine();
        toolbox_button(row[i], s, n >= 2);  // -> cmd_align(app, edge)
      }
    }
    ImGui::Separator();
    toolbox_button({"dist_h", 6, "Distribute horizontally - equal GAPS, not equal\ncentres (needs 3 or more objects)"},
                   s, n >= 3);  // -> cmd_distribute(app, 0)
    ImGui::SameLine();
    toolbox_button({"dist_v", 7, "Distribute vertically - equal GAPS\n(needs 3 or more objects)"}, s,
                   n >= 3);  // -> cmd_distribute(app, 1)
    const bool objects = !app.selection.objects.empty() || app.selection.current_object > 0;
    for (const auto& [label, tip] : {std::pair{"front", "Bring to front"}, std::pair{"back", "Send to back"}}) {
      ImGui::SameLine();
      ImGui::BeginDisabled(!objects || !kArrangementCommandsAvailable);
      ImGui::SmallButton(label);  // -> cmd_arrange(app, 0 front / 1 back)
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
  if (!open) app.align_palette = false;
}
