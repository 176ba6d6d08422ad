/*
 * Turns a preset number and a sheet point into a new arrow that becomes the whole selection. The
 * range test precedes the undo push, so a refused preset adds no undo step, and the push precedes
 * the change it covers.
 */
#include "workspace/sheets/arrow_drop.h"

#include "depict/arrow_presets.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_ids.h"
#include "workspace/state/editor_settings.h"
#include "workspace/sheets/placement.h"
#include "workspace/state/undo_history.h"

int32_t add_arrow_object(AppState& app, int preset, float x, float y) {
  if (preset < 0 || preset > 11) return -1;
  push_undo(app);
  const int32_t id = add_arrow_to_sheet(
      app, quorvane::make_default_arrow(preset, settings_of(app).arrow_kind, x, y, settings_of(app).arrow_width, 1.0f));
  if (id < 0) return -1;
  selection_of(app).clear();
  selection_of(app).arrows.insert(id);
  selection_of(app).current_arrow = id;
  ++sheet_change_counter_of(app);
  return id;
}
