// Save / Export As: the one saving command, with a type list that holds every
// output the editor writes for a single action (the types and their writers are
// workspace/files/file_types.h and workspace/files/save_types.h).
#pragma once

#include <string>
#include <vector>

#include "app/page_scenes.h"  // save_context
#include "workspace/files/save_types.h"

struct AppState;

void cmd_save_export_as(AppState& app);
