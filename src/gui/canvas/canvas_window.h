// The canvas window: the drawing area of the active sheet between the tool strip
// and the inspector, with its dialogs (Load SMILES, Check Structure, Keyboard
// Shortcuts), the canvas-wide shortcuts, the drop target of arrow presets, the
// capture frame of the sheet-image export and the zoom panel.
#pragma once

struct AppState;

void draw_canvas_window(AppState& app);
