// The canvas window: the drawing area of the active sheet between the tool strip
// and the inspector, with its dialogs (Load SMILES, Check Structure, Keyboard
// Shortcuts), the canvas-wide shortcuts, the drop target of arrow presets, the
// capture frame of the sheet-image export and the zoom panel.
#pragma once

#include <string>

struct AppState;

void draw_canvas_window(AppState& app);
// The "Load SMILES" dialog's load: parses, perceives rings and aromaticity, lays out
// and places the structure on the active sheet; true when the dialog may close.
// Failures go to the status line ("SMILES parse error: ...", 4 s).
bool load_smiles_from_dialog(AppState& app, const std::string& text);
