// What copy and paste need of the sheet beside the commands themselves: the next
// bracket pair number, and the copy's pictures (a sheet's scene, the structure's
// bitmap) in the editor's style with the label faces the caller gives (those of
// the page outputs; none for estimated sizes).
#pragma once

#include <cstdint>
#include <string>

#include "core/document_records.h"
#include "core/raster_image.h"
#include "depict/vector_scene.h"
#include "workspace/files/file_types.h"

struct AppState;

namespace clipboard_support {

// One more than the largest bracket pair number on the sheet; 1 when there is none.
int32_t next_graphic_pair(const quorvane::Sheet& sheet);

// The whole sheet as a scene at 96 / 25.4 units per mm in the editor's style,
// each text measured in its own face, what names none with `measure`.
quorvane::VectorScene sheet_scene_of(const AppState& app, const quorvane::Sheet& sheet, bool opaque,
                                     const quorvane::LabelFaces& faces, const quorvane::TextMeasure& measure);
// The structure drawn by the software renderer in the editor's style at the
// quality multiplier (at least 1), its labels in the style's face; false for a
// graph without live atoms.
bool render_molecule_image(const AppState& app, const quorvane::MoleculeGraph& graph, quorvane::RasterImage& out,
                           int quality, const quorvane::LabelFaces& faces);

}  // namespace clipboard_support
