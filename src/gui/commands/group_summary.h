// What the context menu says about a group: the element counts of its molecules
// and their formula.
#pragma once

#include <string>

#include "core/formula.h"
#include "workspace/app_state.h"

// The counts of the working structure's live atoms in the group and of every
// other placed structure of the active sheet in it; text is their Hill formula.
// Texts of the group add nothing (this build reads no reagent names). False, with
// empty counts and text, for a group below 1 or one without molecules.
bool group_summary(const AppState& app, int group, quorvane::ElementCounts& counts, std::string& text);
