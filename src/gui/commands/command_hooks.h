// The two operations of the canvas tools that the context menus call before the
// tools' code is in this library: deleting the selection and refitting an arrow's
// spline through its nodes. The tools fill them at start-up (app_start); an item
// whose operation is not installed is drawn disabled.
#pragma once

#include <functional>

#include "core/document_records.h"

struct AppState;

struct CommandHooks {
  std::function<void(AppState&)> delete_selection;
  // Fits the arrow's spline through its start, nodes and end.
  std::function<void(quorvane::PlacedArrow&)> refit_spline;
};

CommandHooks& command_hooks();
