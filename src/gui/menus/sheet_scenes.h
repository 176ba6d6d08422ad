// The quick raster picture of the editor's structure, asked for a path (the page
// scenes and the font files of every page output are app/page_scenes.h).
#pragma once

#include "app/page_scenes.h"

struct AppState;

// Quick PNG (the File menu's entry and Ctrl+Shift+E over the canvas): asks for a
// path and saves the editor's structure there, reporting on the status line.
void cmd_quick_png(AppState& app);
