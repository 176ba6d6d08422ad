/*
 * Puts a default arrow of preset 0 to 11 on the sheet and makes it the sole selection.
 */
#include "workspace/arrow_drop.h"

#include "depict/arrow_presets.h"
#include "workspace/app_state.h"
#include "workspace/placement.h"
#include "workspace/undo_history.h"

int32_t add_arrow_object(AppState& app, int preset, float x, float y) {
  if (preset < 0 || preset > 11) return -1;
  // Taken before the arrow is added, so that undo returns to the sheet without it.
  push_undo(app);
  const int32_t id =
      add_arrow_to_sheet(app, quorvane::make_default_arrow(preset, app.settings.arrow_kind, x, y, app.settings.arrow_width, 1.0f));
  if (id < 0) return -1;
  app.selection.clear();
  app.selection.arrows.insert(id);
  app.selection.current_arrow = id;
  ++app.sheet_change_counter;
  return id;
}
