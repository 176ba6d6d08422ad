/*
 * Wraps Dear ImGui menu calls so that each drawn entry is also appended to the installed trace, in
 * drawing order. Without a trace, note returns at once and the wrappers only draw.
 */
#include "gui/canvas/menu_trace.h"

namespace menu_trace {

namespace {
Trace* active = nullptr;
}

// The pointer refers into entries, so a later note on the same trace may invalidate it.
const Entry* Trace::find(const std::string& label) const {
  for (const Entry& e : entries)
    if (e.label == label) return &e;
  return nullptr;
}

const Entry* Trace::find(const std::string& label, Kind kind) const {
  for (const Entry& e : entries)
    if (e.label == label && e.kind == kind) return &e;
  return nullptr;
}

// The trace stays the caller's and must outlive its installation; passing the returned one back
// restores it.
Trace* install(Trace* trace) {
  Trace* old = active;
  active = trace;
  return old;
}

void note(const char* label, Kind kind, bool enabled, bool checked) {
  if (!active) return;
  active->entries.push_back({label, kind, enabled, checked, ImGui::GetItemRectMin(), ImGui::GetItemRectMax()});
}

bool item(const char* label, const char* shortcut, bool checked, bool enabled) {
  const bool chosen = ImGui::MenuItem(label, shortcut, checked, enabled);
  note(label, Kind::Item, enabled, checked);
  return chosen;
}

bool begin_menu(const char* label, bool enabled) {
  const bool open = ImGui::BeginMenu(label, enabled);
  note(label, Kind::Menu, enabled);
  return open;
}

void text_disabled(const char* text) {
  // The "%s" keeps percent signs in the text from being read as formats.
  ImGui::TextDisabled("%s", text);
  note(text, Kind::Text, false);
}

}  // namespace menu_trace
