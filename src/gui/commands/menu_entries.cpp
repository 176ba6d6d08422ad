/*
 * Draws one menu of the command table by walking its rows, and descends into a submenu by taking
 * that row's id as the menu id of the next level. Items and submenus pass through entry() and
 * submenu(), which record themselves in the probe while one is installed and otherwise call ImGui.
 * A label chosen by the probe returns true just as a click does, so it takes the same path to
 * run_command.
 */
#include "gui/commands/menu_entries.h"

#include <imgui.h>

#include <cstring>

#include "gui/commands/command_table.h"
#include "gui/commands/main_menu.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/command_guard.h"

namespace menu_entries {

namespace {
// Not owned: whoever installs a probe keeps it alive until it is replaced or set to null.
MenuProbe* installed = nullptr;
}

MenuProbe* probe() { return installed; }
void set_probe(MenuProbe* p) { installed = p; }

void submenu(AppState& app, const char* label, const std::function<void()>& body, bool enabled) {
  if (MenuProbe* p = probe()) {
    p->seen.push_back({label, "", enabled, false, true});
    // A disabled submenu is recorded but not walked, as a user could not open it either.
    if (enabled) run_guarded(app, body);
    return;
  }
  if (!ImGui::BeginMenu(label, enabled)) return;
  run_guarded(app, body);
  ImGui::EndMenu();
}

bool entry(const char* label, const std::string& shortcut, bool enabled, bool checked) {
  if (MenuProbe* p = probe()) {
    p->seen.push_back({label, shortcut, enabled, checked, false});
    // A disabled entry is recorded but leaves the choice standing, so a later enabled entry with
    // the same label can still take it.
    if (!enabled || p->choose != label) return false;
    p->choose.clear();
    return true;
  }
  // ImGui takes the check mark before the enabled flag, the reverse of this function's own order.
  return ImGui::MenuItem(label, shortcut.empty() ? nullptr : shortcut.c_str(), checked, enabled);
}

void tooltip(const char* text) { quorvane::imgui_compat::set_item_tooltip("%s", text); }

void draw_rows(AppState& app, const char* menu_id) {
  for (const Command& c : commands()) {
    if (!c.menu || std::strcmp(c.menu, menu_id) != 0) continue;
    // A row without a shown test is always drawn.
    if (c.shown && !c.shown(app)) continue;
    if (c.kind == CommandKind::separator) {
      ImGui::Separator();
      continue;
    }
    if (c.kind == CommandKind::body) {
      if (c.run) c.run(app);
      continue;
    }
    const std::string label = command_label(app, c);
    const bool enabled = command_enabled(app, c);
    if (c.kind == CommandKind::submenu) {
      submenu(app, label.c_str(), [&] { draw_rows(app, c.id); }, enabled);
    } else {
      const bool checked = c.kind == CommandKind::check && c.checked && c.checked(app);
      // A row without an id can be drawn and clicked, but has no command to run.
      if (entry(label.c_str(), command_shortcut(app, c), enabled, checked) && c.id) run_command(app, c.id);
    }
    if (c.tooltip) tooltip(c.tooltip);
    // ImGui does not report a disabled item as hovered unless this flag is given.
    if (c.disabled_tooltip && !enabled && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
      ImGui::SetTooltip("%s", c.disabled_tooltip);
  }
}

}  // namespace menu_entries
