// Services of the layers above the document library that its editor operations
// call: structure editing, layout, text measuring and the shell's dialogs. The
// application installs them at start-up. Where a service is missing the
// operation does the least its callers rely on (noted per entry).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/document_records.h"
#include "core/vec_pt.h"

struct AppState;

namespace quorvane {

struct EditorServices {
  // Undo step, then an empty working structure. Missing: the same without the
  // structure's own clean-up.
  std::function<void(AppState&)> clear_structure;
  // Empties the working structure's own history. Missing: the same.
  std::function<void(AppState&)> clear_undo_history;
  // Makes the graph the working structure with its own undo step, perception,
  // layout and stereo refresh. Missing: the graph is taken over as it is.
  std::function<void(AppState&, MoleculeGraph&&)> load_graph_into_editor;
  // Adds the implicit H of stereocentres explicitly. Missing: skipped.
  std::function<int(MoleculeGraph&)> add_stereo_hydrogens;
  // 2D clean-up of the listed atoms (all when null). Missing: nothing moves.
  std::function<void(AppState&, const std::vector<int32_t>*)> clean_up_structure;
  // A new 2D layout when a live atom lacks coordinates. Missing: skipped.
  std::function<void(MoleculeGraph&)> relayout_if_coordinates_invalid;
  // Appends a new structure placing graph point (gx, gy) on sheet point (x, y),
  // makes it the edited one and selects it. Missing: done here the same way.
  std::function<void(AppState&, Sheet&, MoleculeGraph&&, float x, float y, float gx, float gy,
                     const CompoundIdentifiers*)>
      place_structure_on_sheet;
  // Drawn box of a text object in sheet mm. Missing: an estimate from the font size.
  std::function<bool(AppState&, const PlacedText&, float& x0, float& y0, float& x1, float& y1)>
      text_object_bounds;
  // The user-interface scale (at least 1). Missing: 1.
  std::function<float()> window_dpi_scale;
  // Yes / No / Cancel warning box: 0, 1 or 2. Missing: Cancel.
  std::function<int(void* window, const std::string& caption, const std::string& text)>
      ask_yes_no_cancel;
  // Save dialog with one filter; empty when cancelled. Missing: cancelled.
  std::function<std::string(void* window, const std::string& filter_name,
                            const std::string& filter, const std::string& initial_name,
                            const std::string& title)>
      choose_save_file;
};

EditorServices& editor_services();

}  // namespace quorvane
