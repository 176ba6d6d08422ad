// The command table: its rows hang together, commands run by id only when they
// are available, and a fixed key runs its command.
#include "gui/commands/command_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "../menu_walk.h"
#include "../tools/tool_rig.h"
#include "gui/commands/main_menu.h"
#include "gui/commands/menu_entries.h"
#include "document/sheet_arrangement.h"
#include "support/test_app.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"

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
      EXPECT_NE(c.id, nullptr) << "an entry the command entry cannot run: " << (c.label ? c.label : "?");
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
  qvtest::TestApp app;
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
  qvtest::TestApp app;
  reset_key_bindings(app);
  EXPECT_EQ(command_shortcut(app, *command_by_id("edit.undo")), "Ctrl+Z");
  EXPECT_EQ(command_shortcut(app, *command_by_id("edit.ungroup")), "Shift+Ctrl+G");
  EXPECT_EQ(command_shortcut(app, *command_by_id("file.screenshot")), "");
  app.settings.key_bindings[3] = KeyBinding{};
  EXPECT_EQ(command_shortcut(app, *command_by_id("edit.undo")), "(none)");
}

namespace {

std::vector<std::string> entered;  // the ids the command entry was asked to run

struct EntryProbe {
  EntryProbe() {
    entered.clear();
    set_command_probe([](std::string_view id) { entered.emplace_back(id); });
  }
  ~EntryProbe() { set_command_probe(nullptr); }
};

}  // namespace

// Every key a menu shows runs its command through the one entry while nothing has
// the focus, as at start before the canvas was clicked: the fixed keys of the table
// (Ctrl+T, Ctrl+PgUp) and a rebindable one (Ctrl+A); a command that is not
// available stays inert under its key (Quick PNG with no atoms says nothing).
TEST(CommandTable, KeysRunTheirCommandsThroughTheEntryWithoutTheCanvasFocused) {
  qvtest::ToolRig rig;
  EntryProbe probe;
  rig.ui.frame([] { ImGui::FocusWindow(nullptr); });
  rig.key(Key::T, {.ctrl = true});
  EXPECT_EQ(rig.app.document.sheets.size(), 2u);
  EXPECT_EQ(rig.app.document.active_sheet, 1);
  rig.key(Key::PageUp, {.ctrl = true});
  EXPECT_EQ(rig.app.document.active_sheet, 0);
  rig.key(Key::A, {.ctrl = true});
  rig.app.status_text.clear();
  rig.key(Key::E, {.ctrl = true, .shift = true});
  EXPECT_EQ(rig.app.status_text, "");
  EXPECT_EQ(entered, (std::vector<std::string>{"file.add_sheet", "file.previous_sheet", "edit.select_all",
                                               "file.quick_png"}));
}

// A menu entry and a context menu entry run their commands through the entry.
TEST(CommandTable, MenuAndContextEntriesRunThroughTheEntry) {
  qvtest::TestApp app;
  EntryProbe probe;
  {
    MenuProbe menu;
    menu_entries::set_probe(&menu);
    menu.choose = "Add Sheet";
    qvtest::ImGuiHarness ui;
    ui.frame([&] {
      ImGui::Begin("menus");
      menu_entries::draw_rows(app, "file");
      ImGui::End();
    });
    menu_entries::set_probe(nullptr);
  }
  EXPECT_EQ(app.document.sheets.size(), 2u);
  qvtest::MenuWalk walk([&] {
    ImGui::Begin("context");
    command_menu_item(app, "file.delete_sheet");
    ImGui::End();
  });
  walk.open();
  ASSERT_TRUE(walk.click("Delete Sheet"));
  EXPECT_EQ(app.document.sheets.size(), 1u);
  EXPECT_EQ(entered, (std::vector<std::string>{"file.add_sheet", "file.delete_sheet"}));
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

// Every row that shows a key, with the shortcut it shows under the default key
// bindings; a row that gains or loses a key, or takes another's, fails here.
TEST(CommandTable, EveryBoundRowShowsItsDefaultShortcut) {
  const std::map<std::string, std::string> expected = {
      {"file.new", "Ctrl+N"},           {"file.open", "Ctrl+O"},
      {"file.update_embedded", "Ctrl+S"}, {"file.save_as", "Ctrl+S"},
      {"file.print", "Ctrl+P"},         {"file.quick_png", "Ctrl+Shift+E"},
      {"file.add_sheet", "Ctrl+T"},     {"file.next_sheet", "Ctrl+PgDn"},
      {"file.previous_sheet", "Ctrl+PgUp"}, {"edit.undo", "Ctrl+Z"},
      {"edit.redo", "Ctrl+Y"},          {"edit.copy", "Ctrl+C"},
      {"edit.cut", "Ctrl+X"},           {"edit.paste", "Ctrl+V"},
      {"edit.select_all", "Ctrl+A"},    {"edit.bond_in_front", "F"},
      {"edit.bond_behind", "Shift+F"},  {"edit.group", "Ctrl+G"},
      {"edit.ungroup", "Shift+Ctrl+G"}, {"structure.clean_up", "Ctrl+Shift+K"},
      {"context.copy_smiles", "Ctrl+C"}, {"context.paste", "Ctrl+V"},
      {"context.group", "Ctrl+G"},      {"context.ungroup", "Shift+Ctrl+G"},
      {"context.bond_in_front", "F"},   {"context.bond_behind", "Shift+F"},
      {"context.delete", "Del"},
  };
  qvtest::TestApp app;
  reset_key_bindings(app);
  std::set<std::string> seen;
  for (const Command& c : commands()) {
    if (!c.id || !(c.binding >= 0 || c.key.key != 0 || c.shortcut || c.shortcut_of)) continue;
    seen.insert(c.id);
    const auto it = expected.find(c.id);
    if (it == expected.end()) {
      ADD_FAILURE() << c.id << " shows " << command_shortcut(app, c) << " and is not in the table";
      continue;
    }
    EXPECT_EQ(command_shortcut(app, c), it->second) << c.id;
  }
  for (const auto& [id, shortcut] : expected) EXPECT_TRUE(seen.count(id)) << id << " lost its " << shortcut;
  // The rebindable keys of the edit menu run their own rows.
  EXPECT_STREQ(command_of_binding(3)->id, "edit.undo");
  EXPECT_STREQ(command_of_binding(4)->id, "edit.redo");
}

// The four Arrange rows run by id on three stacked texts (a at the back, b, c in
// front), each on one of them, and the order from back to front they leave.
TEST(CommandTable, TheArrangeRowsRestackThreeObjects) {
  const struct {
    const char* id;
    char moved;
    const char* order;
  } cases[] = {
      {"edit.bring_to_front", 'a', "bca"}, {"edit.bring_forward", 'a', "bac"},
      {"edit.send_backward", 'c', "acb"},  {"edit.send_to_back", 'c', "cab"},
      {"edit.bring_forward", 'b', "acb"},  {"edit.send_backward", 'b', "bac"},
  };
  for (const auto& c : cases) {
    qvtest::TestApp app;
    quorvane::Sheet& sheet = *app.document.current_sheet();
    for (int i = 0; i < 3; ++i) {
      quorvane::PlacedText t;
      t.id = app.document.take_next_object_id();
      t.text = std::string(1, char('a' + i));
      t.x = 50, t.y = 50;
      t.z = i;
      sheet.objects.emplace_back(std::move(t));
    }
    app.selection.objects.insert(sheet.objects[size_t(c.moved - 'a')].id());
    ASSERT_TRUE(run_command(app, c.id).ok) << c.id;
    std::vector<std::pair<int32_t, char>> stack;
    for (const quorvane::SheetObject& o : app.document.current_sheet()->objects)
      if (const quorvane::PlacedText* t = o.get_if<quorvane::PlacedText>()) stack.emplace_back(quorvane::object_z(o), t->text[0]);
    std::stable_sort(stack.begin(), stack.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::string order;
    for (const auto& [z, name] : stack) order += name;
    EXPECT_EQ(order, c.order) << c.id << " on " << c.moved;
  }
}
