/*
 * Builds one command table from the window's rows and the headless commands, and answers lookups,
 * labels, shortcuts and enabled state from it. A key press or a context-menu choice reaches the
 * action by id through run_command, which finds the row again, applies its tests and runs it
 * inside one undo step. The table is built on the first call of commands() and not changed
 * afterwards, so the row pointers handed out stay good.
 */
#include "gui/commands/command_table.h"

#include <vector>

#include "app/key_bindings.h"
#include "gui/canvas/menu_trace.h"
#include "workspace/state/app_records.h"
#include "workspace/state/command_guard.h"
#include "workspace/state/editor_settings.h"
#include "workspace/headless_commands.h"
#include "workspace/state/undo_history.h"

namespace {

// The command each rebindable key runs, by binding number.
constexpr const char* kBindingCommands[kKeyBindingCount] = {
    "file.new",           "file.open",       "file.save",        "edit.undo",
    "edit.redo",          "edit.copy",       nullptr,            "edit.select_all",
    "structure.clean_up", "edit.atom_label", "file.print",       nullptr,
};

// The window's rows with the headless commands they name filled in, then the
// headless commands no window row names.
std::vector<Command> joined_rows() {
  std::vector<Command> out(window_command_rows().begin(), window_command_rows().end());
  for (Command& c : out) {
    const HeadlessCommand* h = c.id ? headless_command(c.id) : nullptr;
    if (!h) continue;
    // The two label fields are taken as a pair, and only when the row has neither. Filling
    // label_of beside a row's own fixed label would hide that label, because command_label asks
    // label_of first.
    if (!c.label && !c.label_of) c.label = h->label, c.label_of = h->label_of;
    if (!c.enabled) c.enabled = h->enabled;
    if (!c.run) c.run = h->run;
  }
  for (const HeadlessCommand& h : headless_commands()) {
    bool placed = false;
    // Rows such as separators may have no id, and a string_view must not be made from null, so the
    // id is tested first.
    for (const Command& c : window_command_rows()) placed |= c.id && std::string_view(c.id) == h.id;
    if (!placed) out.push_back(Command{.id = h.id, .label = h.label, .enabled = h.enabled, .label_of = h.label_of, .run = h.run});
  }
  return out;
}

}  // namespace

std::span<const Command> commands() {
  static const std::vector<Command> rows = joined_rows();  // code tables only: built once
  return rows;
}

const Command* command_by_id(std::string_view id) {
  for (const Command& c : commands())
    if (c.id && id == c.id) return &c;
  return nullptr;
}

const Command* command_of_binding(int binding) {
  // Binding 3 gives "edit.undo"; 6 and 11 hold null and yield no command, like a number out of
  // range.
  if (binding < 0 || binding >= kKeyBindingCount || !kBindingCommands[binding]) return nullptr;
  return command_by_id(kBindingCommands[binding]);
}

std::string command_label(AppState& app, const Command& c) {
  if (c.label_of) return c.label_of(app);
  return c.label ? c.label : "";
}

std::string command_shortcut(AppState& app, const Command& c) {
  if (c.shortcut_of) return c.shortcut_of(app);
  if (c.binding >= 0 && c.binding < kKeyBindingCount)
    return shortcut_text(settings_of(app).key_bindings[size_t(c.binding)]);
  if (c.shortcut) return c.shortcut;
  if (c.key.key != 0) return shortcut_text(c.key);
  return {};
}

bool command_enabled(AppState& app, const Command& c) { return !c.enabled || c.enabled(app); }

namespace {
void (*command_probe)(std::string_view id) = nullptr;  // tests only
}

void set_command_probe(void (*probe)(std::string_view id)) { command_probe = probe; }

CommandResult run_command(AppState& app, std::string_view id) {
  // The probe is called before the lookup, so it also sees ids that are then refused.
  if (command_probe) command_probe(id);
  const Command* c = command_by_id(id);
  // A body row is refused although it has a `run`, since that function draws entries and needs an
  // open menu.
  if (!c || !c->run || (c->kind != CommandKind::item && c->kind != CommandKind::check))
    return {false, "unknown command " + std::string(id)};
  if ((c->shown && !c->shown(app)) || !command_enabled(app, *c))
    return {false, "command " + std::string(id) + " is not available now"};
  // A command is one act: one undo step for all it changes.
  return run_reported(app, [&] {
    UndoStep step(app);
    c->run(app);
  });
}

void run_command_keys(AppState& app) {
  for (const Command& c : commands())
    if (c.key.key != 0 && c.id && key_binding_pressed(c.key)) run_command(app, c.id);
}

void command_menu_item(AppState& app, std::string_view id) {
  const Command* c = command_by_id(id);
  if (!c) return;
  const std::string label = command_label(app, *c), shortcut = command_shortcut(app, *c);
  if (menu_trace::item(label.c_str(), shortcut.empty() ? nullptr : shortcut.c_str(), false,
                       command_enabled(app, *c)))
    run_command(app, id);
}
