/*
 * Draws the colour menu from top to bottom and reports a choice in the frame of the click.
 * Palette, saved swatches and wheel all write 0xRRGGBB through the caller's pointer, which is left
 * alone when nothing is chosen. Saved colours live in the settings, where 0 marks an empty slot;
 * the wheel's colour is shared state that outlasts the menu.
 */
#include "gui/canvas/colour_menu.h"

#include <imgui.h>

#include "gui/canvas/menu_trace.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/editor_settings.h"

namespace {

// Shared by every colour menu for the life of the program; not saved.
float wheel_colour[3] = {0.85f, 0.30f, 0.30f};

ImVec4 opaque(uint32_t rgb) {
  return ImVec4(float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                float(rgb & 0xFF) / 255.0f, 1.0f);
}

// All three button states get the same colour, so hovering does not falsify the swatch. The pop
// count must match the pushes.
bool swatch(const char* label, uint32_t rgb) {
  const ImVec4 c = opaque(rgb);
  ImGui::PushStyleColor(ImGuiCol_Button, c);
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, c);
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, c);
  const bool clicked = ImGui::Button(label, ImVec2(20, 20));
  ImGui::PopStyleColor(3);
  return clicked;
}

}  // namespace

// Expects channels from 0 to 1: 0.85 gives 217, or 0xD9, while 1.2 would reach 306 and be wrapped
// to 50 by the mask.
uint32_t colour_from_floats(const float rgb[3]) {
  auto channel = [](float c) { return uint32_t(int(c * 255.0f + 0.5f)) & 0xFF; };
  return (channel(rgb[0]) << 16) | (channel(rgb[1]) << 8) | channel(rgb[2]);
}

// Black cannot be saved, as 0 means an empty slot. A slot emptied in the middle is refilled before
// the list shifts, so slot order need not be the order of saving.
bool save_custom_colour(std::array<uint32_t, 10>& slots, uint32_t colour) {
  if (colour == 0) return false;
  for (uint32_t& s : slots)
    if (s == 0) {
      s = colour;
      return true;
    }
  for (size_t i = 0; i + 1 < slots.size(); ++i) slots[i] = slots[i + 1];
  slots.back() = colour;
  return true;
}

bool color_picker_menu(Settings& settings, uint32_t* colour) {
  if (menu_trace::item("Automatic (black)")) {
    *colour = 0;
    return true;
  }
  ImGui::Separator();
  for (int i = 0; i < 24; ++i) {
    if (i % 6 != 0) ImGui::SameLine();
    // The swatches share one label, so the pushed number is what gives each its own ImGui
    // identity.
    ImGui::PushID(i);
    const bool clicked = swatch("##sw", kColourPalette[size_t(i)]);
    menu_trace::note("swatch", menu_trace::Kind::Widget);
    ImGui::PopID();
    if (clicked) {
      *colour = kColourPalette[size_t(i)];
      return true;
    }
  }
  bool any_saved = false;
  for (uint32_t s : settings.custom_colors) any_saved = any_saved || s != 0;
  if (any_saved) {
    ImGui::Separator();
    menu_trace::text_disabled("Custom");
    int shown = 0;
    for (int slot = 0; slot < 10; ++slot) {
      const uint32_t value = settings.custom_colors[size_t(slot)];
      if (value == 0) continue;
      // Rows are counted by swatches shown, not by slot, so empty slots leave no gaps: with only
      // slots 0 and 5 filled, the two stand side by side.
      if (shown % 6 != 0) ImGui::SameLine();
      ++shown;
      ImGui::PushID(1000 + slot);
      const bool clicked = swatch("##cw", value);
      menu_trace::note("custom", menu_trace::Kind::Widget);
      if (ImGui::IsItemHovered()) ImGui::SetTooltip("saved color \xE2\x80\x94 right-click to forget");
      // Must directly follow the swatch, because the hover test refers to the last item submitted.
      const bool forget = ImGui::IsItemHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Right);
      ImGui::PopID();
      if (forget) {
        settings.custom_colors[size_t(slot)] = 0;
        continue;
      }
      if (clicked) {
        *colour = value;
        return true;
      }
    }
  }
  ImGui::Separator();
  ImGui::SetNextItemWidth(190);
  // Turning the wheel changes only the shared colour; nothing is chosen until the button below is
  // pressed.
  ImGui::ColorPicker3("##wheel", wheel_colour,
                      ImGuiColorEditFlags_PickerHueWheel | ImGuiColorEditFlags_DisplayRGB |
                          ImGuiColorEditFlags_NoAlpha);
  bool chosen = false;
  if (ImGui::Button("Use this color")) {
    *colour = colour_from_floats(wheel_colour);
    chosen = true;
  }
  menu_trace::note("Use this color", menu_trace::Kind::Widget);
  ImGui::SameLine();
  // Saving does not count as choosing, so the function still returns false.
  if (ImGui::Button("Save swatch")) save_custom_colour(settings.custom_colors, colour_from_floats(wheel_colour));
  menu_trace::note("Save swatch", menu_trace::Kind::Widget);
  quorvane::imgui_compat::set_item_tooltip("Keep this color in the Custom row (persists across restarts)");
  return chosen;
}
