// Save / Export As: the one saving command, with a type list that holds every
// output the editor writes for a single action (the types and their writers are
// workspace/file_types.h and workspace/save_types.h).
#pragma once

#include <string>
#include <vector>

#include "workspace/save_types.h"

struct AppState;

void cmd_save_export_as(AppState& app);
// What the writers take of the user interface: the label fonts of the pictures
// (sheet_scenes.h) and the window's size for a sheet image's offscreen frame.
quorvane::SaveContext save_context(AppState& app);
