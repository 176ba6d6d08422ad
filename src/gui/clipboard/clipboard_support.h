// What copy and paste need of the sheet and the canvas that is not yet shared
// elsewhere, in the least form they need: the next bracket pair number, the canvas point as an optional sheet point, and the
// copy's pictures (a sheet's scene, the structure's bitmap) with the label font
// of the editor's style. Kept in a namespace of their own so that the menu
// code's versions can replace them one by one.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/document_records.h"
#include "core/raster_image.h"
#include "core/vec_pt.h"
#include "depict/chem_label.h"
#include "depict/vector_scene.h"
#include "workspace/app_state.h"

namespace clipboard_support {

// One more than the largest bracket pair number on the sheet; 1 when there is none.
int32_t next_graphic_pair(const quorvane::Sheet& sheet);
// The screen point as a sheet point in mm when the canvas can take it (the
// canvas's canvas_point_to_sheet).
std::optional<quorvane::VecPt> screen_to_sheet_point(const AppState& app,
                                                     const std::optional<quorvane::VecPt>& screen);

// Text measurer and glyph ink of the regular label face of the editor's font
// family; empty (estimated sizes) when no font file is found.
struct LabelMetrics {
  quorvane::TextMeasure measure;
  quorvane::labelink::GlyphInkProvider glyph_ink;
};
LabelMetrics editor_label_metrics(const AppState& app);
// The whole sheet as a scene at 96 / 25.4 units per mm in the editor's style.
quorvane::VectorScene sheet_scene_of(const AppState& app, const quorvane::Sheet& sheet, bool opaque);
// The structure drawn by the software renderer in the editor's style at the
// quality multiplier (at least 1); false for a graph without live atoms.
bool render_molecule_image(const AppState& app, const quorvane::MoleculeGraph& graph,
                           quorvane::RasterImage& out, int quality);

}  // namespace clipboard_support
