#include "gui/menus/main_menu.h"

#include <imgui.h>

#include "app/settings.h"
#include "app/ui_theme.h"
#include "workspace/app_state.h"

void draw_main_menu(AppState& app) {
  if (!ImGui::BeginMainMenuBar()) return;
  if (ImGui::BeginMenu("Settings")) {
    if (ImGui::MenuItem("Preferences...")) {
      app.show_preferences = true;
      app.preferences_page = 0;
    }
    if (ImGui::MenuItem("Dark theme", nullptr, app.ui_dark)) {
      app.ui_dark = !app.ui_dark;
      quorvane::apply_ui_theme(app.ui_dark);
      save_settings(app);
    }
    ImGui::EndMenu();
  }
  ImGui::EndMainMenuBar();
}
