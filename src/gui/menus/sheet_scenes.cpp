/*
 * Saves the editor's structure as a PNG at a path the user picks, ending early with a message when
 * there are no live atoms and silently when no path comes back.
 */
#include "gui/menus/sheet_scenes.h"

#include "gui/menus/file_dialogs.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/files/file_types.h"
#include "workspace/state/status_line.h"

void cmd_quick_png(AppState& app) {
  if (editor_of(app).graph.live_atom_count <= 0) {
    set_status(app, "nothing to export", 2.5);
    return;
  }
  std::string path = choose_xyz_file(window_of(app), true, "molecule.png", "PNG image (*.png)", "png",
                                     "Quick PNG export");
  if (path.empty()) return;
  // Settled before saving, so both messages name the path that was written to.
  path = quorvane::with_extension(path, "png");
  if (save_structure_png(app, path))
    set_status(app, "saved PNG: " + path, 4);
  else
    set_status(app, "ERROR: could not write " + path, 5);
}
