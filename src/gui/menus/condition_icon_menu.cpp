#include "gui/menus/condition_icon_menu.h"

#include <imgui.h>

#include <cmath>

#include "app/font_registry.h"
#include "app/textures.h"
#include "workspace/app_state.h"

namespace {

// The catalogue's menu labels in order; a null badge marks the pictograms and "*"
// the custom label. Placing an entry (insert_condition_icon) and the selected
// badge's look (selected_badge_id, set_badge_look) belong to the sheet-object
// palettes, which do not have them yet: the entries are listed but disabled.
struct Entry {
  const char* label;
  const char* badge;
};
constexpr Entry kCatalog[] = {
    {"Photocatalyst (PC)", "PC"}, {"Iridium photocatalyst (Ir)", "Ir"},
    {"Nickel catalyst (Ni)", "Ni"}, {"Copper catalyst (Cu)", "Cu"},
    {"Palladium catalyst (Pd)", "Pd"}, {"Cobalt catalyst (Co)", "Co"},
    {"Rhodium catalyst (Rh)", "Rh"}, {"Ruthenium catalyst (Ru)", "Ru"},
    {"Iron catalyst (Fe)", "Fe"}, {"Gold catalyst (Au)", "Au"},
    {"Silver catalyst (Ag)", "Ag"}, {"Manganese catalyst (Mn)", "Mn"},
    {"NHC organocatalyst", "NHC"}, {"HAT catalyst", "HAT"}, {"Lewis acid (LA)", "LA"},
    {"Base", "Base"}, {"Organocatalyst (Cat.)", "Cat."}, {"EDA complex", "EDA"},
    {"Custom label...", "*"}, {"Blue LED", nullptr}, {"Light bulb", nullptr},
    {"Light (h\xCE\xBD wavy arrow)", nullptr}, {"Electrochemistry (bolt)", nullptr},
    {"Heat (flame)", nullptr}, {"Catalytic cycle ring (one arrow)", nullptr},
    {"Catalytic cycle (three arrows)", nullptr},
};

}  // namespace

unsigned badge_colour_of(const float rgb[3]) {
  const unsigned r = unsigned(rgb[0] * 255 + 0.5f), g = unsigned(rgb[1] * 255 + 0.5f),
                 b = unsigned(rgb[2] * 255 + 0.5f);
  const unsigned v = r * 65536 + g * 256 + b;
  return v == 0 ? 0x010101u : v;
}

void draw_condition_icon_menu(AppState& app) {
  BadgeSettings& b = app.badge_settings;
  ImGui::TextUnformatted("Catalyst badges");
  bool pictograms = false;
  for (const Entry& e : kCatalog) {
    if (!e.badge && !pictograms) {
      ImGui::Separator();
      ImGui::TextUnformatted("Pictograms");
      pictograms = true;
    }
    ImGui::MenuItem(e.label, nullptr, false, false);
    if (e.badge && e.badge[0] == '*') {
      ImGui::SameLine();
      ImGui::SetNextItemWidth(90);
      ImGui::InputText("##customlabel", b.custom_label, sizeof b.custom_label);
    }
  }
  ImGui::Separator();
  ImGui::TextUnformatted("Cycle mark on badges");
  ImGui::RadioButton("None", &b.cycle_mark, 0);
  ImGui::SameLine();
  ImGui::RadioButton("One arrow", &b.cycle_mark, 1);
  ImGui::SameLine();
  ImGui::RadioButton("Three arrows", &b.cycle_mark, 2);
  ImGui::Separator();
  ImGui::TextUnformatted("Badge look");
  ImGui::RadioButton("Glossy", &b.look, 0);
  ImGui::SameLine();
  ImGui::RadioButton("Flat", &b.look, 1);
  ImGui::SameLine();
  ImGui::RadioButton("Pastel", &b.look, 2);
  bool own = b.colour != 0;
  if (ImGui::Checkbox("Own colour", &own)) b.colour = own ? 0x7C3AEDu : 0;
  if (b.colour != 0) {
    ImGui::SameLine();
    float rgb[3] = {float((b.colour >> 16) & 0xFF) / 255, float((b.colour >> 8) & 0xFF) / 255,
                    float(b.colour & 0xFF) / 255};
    if (ImGui::ColorEdit3("##badgecol", rgb, ImGuiColorEditFlags_NoInputs)) b.colour = badge_colour_of(rgb);
  }
  ImGui::SetNextItemWidth(160);
  if (ImGui::BeginCombo("Label font", quorvane::font_family_name(b.font).c_str())) {
    for (int i = 0; i < quorvane::font_family_count(); ++i)
      if (ImGui::Selectable(quorvane::font_family_name(i).c_str(), i == b.font)) b.font = i;
    ImGui::EndCombo();
  }
  ImGui::SetNextItemWidth(160);
  ImGui::SliderFloat("Label size", &b.size, 0, 16, b.size > 0 ? "%.1f pt" : "auto");
  ImGui::TextUnformatted("Select a reaction arrow first to place it above.");
}
