/*
 * Pairs a fixed table of commands with the bindings kept in the settings, both addressed by the
 * same index. Press tests read the settings, so a changed shortcut works at once. While
 * binding_capture_of(app) holds a valid index, capture_binding_key, called once per frame, turns
 * the next key press into that command's binding and saves the settings.
 */
#include "app/key_bindings.h"

#include <imgui.h>

#include "app/settings.h"
#include "platform/ui/imgui_compat.h"
#include "platform/ui/key_table.h"
#include "workspace/state/app_records.h"
#include "workspace/state/editor_settings.h"

namespace {

struct CommandDefault {
  const char* name;
  KeyBinding binding;
  bool listed = true;  // shown in the Keyboard Shortcuts lists
};

// An entry's position is its index in the settings' key_bindings, so reordering entries would
// attach the kept bindings to other commands.
constexpr CommandDefault kCommands[kKeyBindingCount] = {
    {"New document", {559, true, false, false}},
    {"Open document", {560, true, false, false}},
    {"Save / Export", {564, true, false, false}},
    {"Undo", {571, true, false, false}},
    {"Redo", {570, true, false, false}},
    {"Copy", {548, true, false, false}},  // every form of the selection, SMILES among them
    {"Paste SMILES", {567, true, false, false}},
    {"Select all", {546, true, false, false}},
    {"Clean up structure", {556, true, true, false}},
    {"Edit atom label", {525, false, false, false}},
    {"Print", {561, true, false, false}},
    // There is no assistant panel (assistants connect through the socket): the
    // binding stays in the settings, but no list offers it.
    {"Assistant panel", {546, true, true, false}, false},
};

constexpr int kEscape = 526;
constexpr int kDelete = 522;

}  // namespace

void reset_key_bindings(AppState& app) {
  for (int i = 0; i < kKeyBindingCount; ++i) settings_of(app).key_bindings[size_t(i)] = kCommands[i].binding;
}

bool binding_listed(int index) { return index >= 0 && index < kKeyBindingCount && kCommands[index].listed; }

const char* command_name(int index) {
  return (index >= 0 && index < kKeyBindingCount) ? kCommands[index].name : "?";
}

std::string shortcut_text(const KeyBinding& b) {
  // Key 0 means unbound, whatever the modifiers say; key_binding_pressed follows the same rule.
  if (b.key == 0) return "(none)";
  std::string s;
  if (b.ctrl) s += "Ctrl+";
  if (b.shift) s += "Shift+";
  if (b.alt) s += "Alt+";
  return s + quorvane::imgui_compat::key_name(b.key);
}

bool binding_pressed(AppState& app, int index) {
  if (index < 0 || index >= kKeyBindingCount) return false;
  return key_binding_pressed(settings_of(app).key_bindings[size_t(index)]);
}

bool key_binding_pressed(const KeyBinding& b) {
  if (b.key == 0) return false;
  const ImGuiIO& io = ImGui::GetIO();
  // Modifiers must match exactly, because commands may share a key: "Select all" and "Assistant
  // panel" both use 546 and differ in one modifier.
  if (io.KeyCtrl != b.ctrl || io.KeyShift != b.shift || io.KeyAlt != b.alt) return false;
  return quorvane::imgui_compat::key_code_pressed(b.key);
}

bool capture_binding_key(AppState& app) {
  if (binding_capture_of(app) < 0 || binding_capture_of(app) >= kKeyBindingCount) return false;
  using quorvane::imgui_compat::key_code_pressed;
  KeyBinding& b = settings_of(app).key_bindings[size_t(binding_capture_of(app))];
  // Escape and Delete are tested before the scan, so neither can become a shortcut here. Escape
  // leaves the binding as it was.
  if (key_code_pressed(kEscape)) {
    binding_capture_of(app) = -1;
    return false;
  }
  if (key_code_pressed(kDelete)) {
    // Only the key is cleared. The old modifiers stay, but have no effect while the key is 0.
    b.key = 0;
    binding_capture_of(app) = -1;
    save_settings(app);
    return true;
  }
  // If several keys go down in one frame, the lowest code wins. The modifiers are those held at
  // that moment.
  for (int code = quorvane::imgui_compat::kNamedKeyBegin;
       code < quorvane::imgui_compat::kNamedKeyEnd; ++code) {
    if (!key_code_pressed(code)) continue;
    const ImGuiIO& io = ImGui::GetIO();
    b.key = code;
    b.ctrl = io.KeyCtrl;
    b.shift = io.KeyShift;
    b.alt = io.KeyAlt;
    binding_capture_of(app) = -1;
    save_settings(app);
    return true;
  }
  return false;
}
