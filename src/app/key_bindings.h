// The twelve commands whose shortcuts the user may change: their names, defaults,
// display texts, the per-frame press test and the capture of a new key.
#pragma once

#include <string>

#include "workspace/state/key_binding.h"

struct AppState;

void reset_key_bindings(AppState& app);
// The command's name ("New document" ...); "?" outside 0..11.
const char* command_name(int index);
// Whether the Keyboard Shortcuts lists show the binding: all but the assistant
// panel's, which this build has no panel for (its binding is kept all the same).
bool binding_listed(int index);
// "(none)", or "Ctrl+", "Shift+", "Alt+" as needed and the key's name ("Ctrl+Shift+K").
std::string shortcut_text(const KeyBinding& binding);
// True when the binding's key went down in this frame with exactly its modifiers.
bool binding_pressed(AppState& app, int index);
// The same test for a key that is no binding of the user's (a command's fixed key).
bool key_binding_pressed(const KeyBinding& binding);
// The per-frame step of a pending capture; true when it changed a binding (and
// saved the settings).
bool capture_binding_key(AppState& app);
