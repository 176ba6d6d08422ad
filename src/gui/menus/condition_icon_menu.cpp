/*
 * Draws the body of the condition icon menu: the palette items, the settings for new badges and,
 * when a badge is selected, controls that restyle it. The settings are edited in place in
 * badge_tool, while the selected badge is read anew from the sheet in each frame and changed
 * through restyle_badge. In both, a colour of 0 means "none", so badge_colour_of never returns 0.
 */
#include "gui/menus/condition_icon_menu.h"

#include <imgui.h>

#include <cmath>

#include "app/font_registry.h"
#include "app/textures.h"
#include "gui/objects/condition_clipart.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/undo_history.h"

namespace {

// These defaults are what the controls show when the sheet or the badge's parts are not found.
struct BadgeLook {
  uint32_t colour = 0;
  int32_t family = 0;
  float size = 9.0f;
};

// What the selected badge shows: its disc's fill, else its label's colour unless
// white, else the disc's stroke; the label's family and size.
BadgeLook badge_look_of(AppState& app, int32_t group) {
  BadgeLook look;
  const quorvane::Sheet* sheet = document_of(app).current_sheet();
  if (!sheet) return look;
  const quorvane::PlacedGraphic* disc = nullptr;
  const quorvane::PlacedText* label = nullptr;
  for (const quorvane::SheetObject& o : sheet->objects) {
    if (const quorvane::PlacedGraphic* g = o.as_graphic(); g && g->group == group) {
      // The first graphic of the group with either of these flag bits counts as the disc; further
      // ones are ignored.
      if (!disc && (g->gflags & 0x90) != 0) disc = g;
    } else if (const auto* t = o.get_if<quorvane::PlacedText>(); t && t->group == group) {
      // With several texts in the group, the last one in the sheet's order is used.
      label = t;
    }
  }
  if (disc) look.colour = disc->fill & 0xFFFFFF;
  // The top byte is masked off before the comparison, so only the RGB part decides whether the
  // label is white.
  if (look.colour == 0 && label && (label->color & 0xFFFFFF) != 0xFFFFFF) look.colour = label->color & 0xFFFFFF;
  if (look.colour == 0 && disc) look.colour = disc->color & 0xFFFFFF;
  if (label) {
    look.family = label->tfamily;
    look.size = label->font_size;
  }
  return look;
}

// Changes family only when an entry is clicked and returns true in that frame alone, so the caller
// can tell a choice from a redraw.
bool font_combo(const char* label, int32_t& family) {
  bool chosen = false;
  ImGui::SetNextItemWidth(160);
  if (ImGui::BeginCombo(label, quorvane::font_family_name(family).c_str())) {
    for (int i = 0; i < quorvane::font_family_count(); ++i)
      if (ImGui::Selectable(quorvane::font_family_name(i).c_str(), i == family)) {
        family = i;
        chosen = true;
      }
    ImGui::EndCombo();
  }
  return chosen;
}

void rgb_of(uint32_t c, float rgb[3]) {
  rgb[0] = float((c >> 16) & 0xFF) / 255;
  rgb[1] = float((c >> 8) & 0xFF) / 255;
  rgb[2] = float(c & 0xFF) / 255;
}

}  // namespace

unsigned badge_colour_of(const float rgb[3]) {
  // Adding 0.5 rounds to the nearest step, as the cast truncates: 0.5 gives 127.5 + 0.5 = 128. The
  // channels must lie in 0..1, or one would carry into its neighbour.
  const unsigned r = unsigned(rgb[0] * 255 + 0.5f), g = unsigned(rgb[1] * 255 + 0.5f),
                 b = unsigned(rgb[2] * 255 + 0.5f);
  const unsigned v = r * 65536 + g * 256 + b;
  return v == 0 ? 0x010101u : v;
}

void draw_condition_icon_menu(AppState& app) {
  const float s = std::round(ImGui::GetTextLineHeightWithSpacing());
  const float space = std::max(ImGui::CalcTextSize(" ").x, 1.0f);
  // Leading spaces make room for the icon, which is painted over the item afterwards. For s = 17
  // and a space 4 pixels wide, 23 / 4 is rounded up to 6 spaces.
  const std::string pad(size_t(std::ceil((s + 6) / space)), ' ');
  ImGui::TextUnformatted("Catalyst badges");
  bool pictograms = false;
  const auto& items = quorvane::condition_palette_items();
  for (size_t i = 0; i < items.size(); ++i) {
    const quorvane::ConditionPaletteItem& e = items[i];
    // The heading appears once, at the first item without badge text, so the palette has to list
    // its badges before its pictograms.
    if (e.badge_text[0] == '\0' && !pictograms) {
      ImGui::Separator();
      ImGui::TextUnformatted("Pictograms");
      pictograms = true;
    }
    const quorvane::TextureRef* icon =
        e.picture ? quorvane::condition_icon_texture(e.picture, int(s)) : nullptr;
    // The index gives each item its own ID, even where two labels are equal.
    ImGui::PushID(int(i));
    const std::string label = icon && icon->view ? pad + e.label : std::string(e.label);
    if (ImGui::MenuItem(label.c_str())) place_condition_item(app, int(i));
    if (icon && icon->view) {
      const ImVec2 p0 = ImGui::GetItemRectMin(), p1 = ImGui::GetItemRectMax();
      // Centres the icon vertically on the row, using the rectangle of the menu item just drawn.
      const float y = (p0.y + p1.y - float(icon->height)) / 2;
      ImGui::GetWindowDrawList()->AddImage(icon->view, ImVec2(p0.x, y),
                                           ImVec2(p0.x + float(icon->width), y + float(icon->height)));
    }
    // A badge text that starts with '*' marks the item whose label the user types; the field
    // writes straight into the tool's buffer.
    if (e.badge_text[0] == '*') {
      ImGui::SameLine();
      ImGui::SetNextItemWidth(90);
      ImGui::InputText("##customlabel", badge_tool(app).badge_custom_label, sizeof badge_tool(app).badge_custom_label);
    }
    ImGui::PopID();
  }
  ImGui::Separator();
  ImGui::TextUnformatted("Cycle mark on badges");
  ImGui::RadioButton("None", &badge_tool(app).badge_cycle_mark, 0);
  ImGui::SameLine();
  ImGui::RadioButton("One arrow", &badge_tool(app).badge_cycle_mark, 1);
  ImGui::SameLine();
  ImGui::RadioButton("Three arrows", &badge_tool(app).badge_cycle_mark, 2);
  ImGui::Separator();
  ImGui::TextUnformatted("Badge look");
  ImGui::RadioButton("Glossy", &badge_tool(app).badge_look, 0);
  ImGui::SameLine();
  ImGui::RadioButton("Flat", &badge_tool(app).badge_look, 1);
  ImGui::SameLine();
  ImGui::RadioButton("Pastel", &badge_tool(app).badge_look, 2);
  bool own = badge_tool(app).badge_colour != 0;
  // Ticking the box needs a colour other than 0, because 0 is what makes it appear unticked in the
  // next frame.
  if (ImGui::Checkbox("Own colour", &own)) badge_tool(app).badge_colour = own ? 0x7C3AEDu : 0;
  if (badge_tool(app).badge_colour != 0) {
    ImGui::SameLine();
    float rgb[3];
    rgb_of(badge_tool(app).badge_colour, rgb);
    if (ImGui::ColorEdit3("##badgecol", rgb, ImGuiColorEditFlags_NoInputs))
      badge_tool(app).badge_colour = badge_colour_of(rgb);
  }
  font_combo("Label font", badge_tool(app).badge_label_family);
  ImGui::SetNextItemWidth(160);
  // At the left end the value 0 is shown as "auto" instead of "0.0 pt".
  ImGui::SliderFloat("Label size", &badge_tool(app).badge_label_size, 0, 16,
                     badge_tool(app).badge_label_size > 0 ? "%.1f pt" : "auto");

  if (const int32_t group = selected_badge_group(app); group != 0) {
    ImGui::Separator();
    ImGui::TextUnformatted("Selected badge");
    // A copy for this frame: the widgets change it, and the sheet changes only through
    // restyle_badge.
    BadgeLook look = badge_look_of(app, group);
    float rgb[3];
    rgb_of(look.colour, rgb);
    const bool recoloured = ImGui::ColorEdit3("Colour##selbadge", rgb, ImGuiColorEditFlags_NoInputs);
    if (ImGui::IsItemActivated()) push_undo(app);  // one step for the whole edit
    // Each of the three calls passes one real value and 0, -1 or 0 for the colour, family or size
    // it does not set.
    if (recoloured) restyle_badge(app, group, badge_colour_of(rgb), -1, 0);
    if (font_combo("Font##selbadge", look.family)) {
      push_undo(app);
      restyle_badge(app, group, 0, look.family, 0);
    }
    ImGui::SetNextItemWidth(160);
    const bool resized = ImGui::SliderFloat("Size##selbadge", &look.size, 4, 18, "%.1f pt");
    // Recorded when the slider is grabbed and before the restyle below, so a drag through many
    // sizes is one undo step.
    if (ImGui::IsItemActivated()) push_undo(app);
    if (resized) restyle_badge(app, group, 0, -1, look.size);
  }
  ImGui::TextUnformatted("Select a reaction arrow first to place it above.");
}
