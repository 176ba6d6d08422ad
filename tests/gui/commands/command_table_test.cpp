// The command table: its rows hang together, commands run by id only when they
// are available, and a fixed key runs its command.
#include "gui/commands/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../tools/tool_rig.h"
#include "workspace/editor_document.h"

using quorvane::imgui_compat::Key;

TEST(CommandTable, RowsAreUniqueAndEveryMenuRowHangsUnderASubmenu) {
  std::set<std::string> ids, submenus{"bar"};
  for (const Command& c : commands()) {
    if (c.id) {
      EXPECT_TRUE(ids.insert(c.id).second) << "twice: " << c.id;
    }
    if (c.kind == CommandKind::submenu) submenus.insert(c.id);
    if (c.kind == CommandKind::item || c.kind == CommandKind::check || c.kind == CommandKind::body) {
      EXPECT_NE(c.run, nullptr) << (c.id ? c.id : "?");
    }
  }
  std::set<std::string> filled;
  for (const Command& c : commands())
    if (c.menu) {
      EXPECT_TRUE(submenus.count(c.menu)) << (c.id ? c.id : "separator") << " in " << c.menu;
      filled.insert(c.menu);
    }
  for (const std::string& s : submenus) EXPECT_TRUE(filled.count(s)) << "empty submenu " << s;
  // Every rebindable key but Paste and the assistant panel runs a command.
  for (int b = 0; b < kKeyBindingCount; ++b)
    EXPECT_EQ(command_of_binding(b) != nullptr, b != 6 && b != 11) << b;
}

TEST(CommandTable, RunByIdNeedsAKnownAvailableCommand) {
  AppState app;
  EXPECT_FALSE(run_command(app, "no.such.command").ok);
  EXPECT_FALSE(run_command(app, "file").ok);  // a submenu runs nothing
  const CommandResult disabled = run_command(app, "file.delete_sheet");  // the only sheet
  EXPECT_FALSE(disabled.ok);
  EXPECT_NE(disabled.message.find("file.delete_sheet"), std::string::npos);
  EXPECT_TRUE(run_command(app, "file.add_sheet").ok);
  EXPECT_EQ(app.document.sheets.size(), 2u);
  EXPECT_TRUE(run_command(app, "file.delete_sheet").ok);
  EXPECT_EQ(app.document.sheets.size(), 1u);
}

TEST(CommandTable, ShortcutsFollowBindingsAndFixedKeys) {
  AppState app;
  reset_key_bindings(app);
  EXPECT_EQ(command_shortcut(app, *command_by_id("edit.undo")), "Ctrl+Z");
  EXPECT_EQ(command_shortcut(app, *command_by_id("edit.ungroup")), "Shift+Ctrl+G");
  EXPECT_EQ(command_shortcut(app, *command_by_id("file.screenshot")), "");
  app.settings.key_bindings[3] = KeyBinding{};
  EXPECT_EQ(command_shortcut(app, *command_by_id("edit.undo")), "(none)");
}

TEST(CommandTable, AFixedKeyRunsItsCommand) {
  qvtest::ToolRig rig;
  ASSERT_TRUE(load_smiles_into_editor(rig.app, "CC.OO"));
  rig.frame();
  for (int32_t a : rig.app.editor.graph.atom_slots()) rig.app.selection.atoms.insert(a);
  rig.key(Key::G, {.ctrl = true});
  EXPECT_EQ(rig.app.status_text.rfind("grouped ", 0), 0u) << rig.app.status_text;
  rig.key(Key::G, {.ctrl = true, .shift = true});
  EXPECT_EQ(rig.app.status_text.rfind("ungrouped ", 0), 0u) << rig.app.status_text;
}
