// What copy and paste need of the sheet beside the commands themselves: the next
// bracket pair number, and the copy's pictures (a sheet's scene, the structure's
// bitmap) in the editor's style with a label font file the caller names (the
// regular face of the editor's label family; "" for estimated sizes).
#pragma once

#include <cstdint>
#include <string>

#include "core/document_records.h"
#include "core/raster_image.h"
#include "depict/chem_label.h"
#include "depict/vector_scene.h"

struct AppState;

namespace clipboard_support {

// One more than the largest bracket pair number on the sheet; 1 when there is none.
int32_t next_graphic_pair(const quorvane::Sheet& sheet);

// Text measurer and glyph ink of a label font file; empty (estimated sizes) when
// the file is "" or does not read.
struct LabelMetrics {
  quorvane::TextMeasure measure;
  quorvane::labelink::GlyphInkProvider glyph_ink;
};
LabelMetrics label_metrics_of(const std::string& font_file);
// The whole sheet as a scene at 96 / 25.4 units per mm in the editor's style.
quorvane::VectorScene sheet_scene_of(const AppState& app, const quorvane::Sheet& sheet, bool opaque,
                                     const std::string& font_file);
// The structure drawn by the software renderer in the editor's style at the
// quality multiplier (at least 1); false for a graph without live atoms.
bool render_molecule_image(const AppState& app, const quorvane::MoleculeGraph& graph, quorvane::RasterImage& out,
                           int quality, const std::string& font_file);

}  // namespace clipboard_support
