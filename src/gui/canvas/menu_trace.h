// The menu items and widgets the commands' menus draw, noted on a trace when one
// is installed: label, kind, enabled and check state and the screen box of each.
// The program never installs a trace; headless tests walk menus with it (hover a
// sub-menu's box, click an item's box) instead of guessing positions.
#pragma once

#include <imgui.h>

#include <string>
#include <vector>

namespace menu_trace {

enum class Kind { Item, Menu, Text, Widget };

struct Entry {
  std::string label;
  Kind kind = Kind::Item;
  bool enabled = true;
  bool checked = false;
  ImVec2 min, max;
  ImVec2 centre() const { return ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2); }
};

struct Trace {
  std::vector<Entry> entries;
  // The first entry with the label (and kind), or null (what tests look up).
  const Entry* find(const std::string& label) const;
  const Entry* find(const std::string& label, Kind kind) const;
  bool has(const std::string& label) const { return find(label) != nullptr; }
};

// For tests: installs the trace that later calls append to (null: none); returns
// the old one.
Trace* install(Trace* trace);
// Notes the last drawn widget under the label.
void note(const char* label, Kind kind, bool enabled = true, bool checked = false);

bool item(const char* label, const char* shortcut = nullptr, bool checked = false, bool enabled = true);
bool begin_menu(const char* label, bool enabled = true);
void text_disabled(const char* text);

}  // namespace menu_trace
