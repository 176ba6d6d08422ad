// A ready-made arrow dropped on the sheet: the palette's drag and the arrow
// tools' completed placements.
#pragma once

#include <cstdint>

struct AppState;

// One undoable step: the preset's arrow (0..11) in the current arrow kind and
// width, centred on the sheet point (mm), added to the active sheet and made the
// selection. The new arrow's id; -1 for a preset outside 0..11 (nothing changes)
// or without an active sheet.
int32_t add_arrow_object(AppState& app, int preset, float x, float y);
