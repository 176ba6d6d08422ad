/*
 * Numbers new bracket pairs and draws the two pictures of a copy, passing the editor's style and
 * the caller's label faces to the sheet scene builder and the structure renderer.
 */
#include "workspace/clipboard/clipboard_pictures.h"

#include <algorithm>

#include "export/sheet_scene.h"
#include "export/structure_raster.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"

using quorvane::MoleculeGraph;
using quorvane::SheetObject;

namespace clipboard_support {

// Reads the sheet as it is at the call, so a caller must add the numbered graphic before asking
// for another number, or it gets the same one twice. Pairs 2 and 5 give 6.
int32_t next_graphic_pair(const quorvane::Sheet& sheet) {
  int32_t top = 0;
  for (const SheetObject& o : sheet.objects)
    if (const quorvane::PlacedGraphic* g = o.as_graphic()) top = std::max(top, g->pair);
  return top + 1;
}

quorvane::VectorScene sheet_scene_of(const AppState& app, const quorvane::Sheet& sheet, bool opaque,
                                     const quorvane::LabelFaces& faces, const quorvane::TextMeasure& measure) {
  quorvane::SheetSceneOptions options;
  options.style = editor_of(app).style;
  options.opaque_background = opaque;
  options.label_measurer = faces.measurer;
  options.label_glyphs = faces.glyphs;
  options.text_bounds = text_measurer_of(app);
  return quorvane::build_sheet_scene(sheet, options, measure, nullptr);
}

bool render_molecule_image(const AppState& app, const MoleculeGraph& graph, quorvane::RasterImage& out, int quality,
                           const quorvane::LabelFaces& faces) {
  if (graph.live_atom_count == 0) return false;
  const quorvane::Style& style = editor_of(app).style;
  quorvane::RasterOptions options;
  // A quality of zero or less would ask for an empty picture, so it counts as 1.
  options.scale = std::max(1, quality);
  options.font_file = faces.file_of(style.font_family, style.label_bold, style.label_italic);
  // The renderer works on a copy, so the caller's graph cannot be changed by drawing it.
  MoleculeGraph copy = graph.copy_structure();
  return quorvane::render_raster_image(copy, style, out, options);
}

}  // namespace clipboard_support
