// The Preferences window: workspace settings and key bindings, page by page.
// Every control writes its AppState member and saves the settings at once.
#pragma once

#include <cstdint>
#include <vector>

struct AppState;

struct BitOption {
  const char* label;
  uint64_t mask;
  const char* tooltip;  // null for none
};

struct ToolbarButtonGroup {
  const char* title;
  std::vector<BitOption> buttons;
};

// The tool strip's buttons as the Toolbar page groups them (masks over toolbar_buttons).
const std::vector<ToolbarButtonGroup>& toolbar_button_groups();
// The toolbar_buttons value of "Essentials only".
inline constexpr uint64_t kEssentialToolbarButtons = 428073496;
// The blocks of the Info panel (masks over infopanel_sections), as the Info panel
// page and the Settings menu list them, and what they say of the panel: this
// build has none, so the choices are kept but nothing shows them.
const std::vector<BitOption>& info_panel_rows();
inline constexpr const char* kInfoPanelNote =
    "The Info panel is not available in the editor-only build: these choices are kept in the settings, "
    "but nothing shows them.";

void draw_preferences_window(AppState& app);
void draw_preferences_general(AppState& app);
void draw_preferences_toolbar(AppState& app);
void draw_preferences_shortcuts(AppState& app);
// One row per listed command: its name, its shortcut (or the capture prompt
// while it is being changed) and its Change button at x = change_column.
void draw_key_binding_rows(AppState& app, float change_column);
// One checkbox of a 32-bit bit set; saves the settings when clicked.
bool bit_option_checkbox(const BitOption& option, uint32_t& bits, AppState& app);
// The Toolbar page's scale change: icon scale p percent and the tool strip width
// it allows (both saved by the caller).
void set_toolbar_icon_percent(AppState& app, int percent);
