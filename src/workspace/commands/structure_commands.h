// The whole-structure commands of the Structure menu (explicit hydrogens,
// aromatize, Kekulé orders), the enhanced-stereo command, the structure check
// and the highlight command. Each transforms a copy of the working graph and
// commits it only when something changed, with one undo step and a status text.
#pragma once

#include <cstdint>

#include "core/graph_records.h"

struct AppState;

void cmd_add_explicit_hydrogens(AppState& app);
void cmd_remove_explicit_hydrogens(AppState& app);
void cmd_aromatize(AppState& app);
void cmd_dearomatize(AppState& app);
void cmd_set_stereo_group(AppState& app, quorvane::StereoGroupType type, int number);
// Stores the issues of a perceived copy and asks the canvas for the dialog.
void run_structure_check(AppState& app);
// One highlight over the selected atoms and bonds in the brush's colour and size.
void cmd_highlight_selection(AppState& app);
