#include "workspace/clipboard/clipboard_pictures.h"

#include <algorithm>

#include "export/label_font.h"
#include "export/sheet_scene.h"
#include "export/structure_raster.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"

using quorvane::MoleculeGraph;
using quorvane::SheetObject;

namespace clipboard_support {

int32_t next_graphic_pair(const quorvane::Sheet& sheet) {
  int32_t top = 0;
  for (const SheetObject& o : sheet.objects)
    if (const quorvane::PlacedGraphic* g = o.as_graphic()) top = std::max(top, g->pair);
  return top + 1;
}

LabelMetrics label_metrics_of(const std::string& font_file) {
  LabelMetrics m;
  if (!font_file.empty() && !quorvane::ttf_label_metrics(font_file, m.measure, m.glyph_ink)) m = {};
  return m;
}

quorvane::VectorScene sheet_scene_of(const AppState& app, const quorvane::Sheet& sheet, bool opaque,
                                     const std::string& font_file) {
  quorvane::SheetSceneOptions options;
  options.style = editor_of(app).style;
  options.opaque_background = opaque;
  const LabelMetrics metrics = label_metrics_of(font_file);
  if (metrics.measure) {
    options.label_measurer = [metrics](const std::string&, bool, bool) { return metrics.measure; };
    options.label_glyphs = [metrics](const std::string&, bool, bool) { return metrics.glyph_ink; };
  }
  return quorvane::build_sheet_scene(sheet, options, metrics.measure, nullptr);
}

bool render_molecule_image(const AppState& app, const MoleculeGraph& graph, quorvane::RasterImage& out, int quality,
                           const std::string& font_file) {
  if (graph.live_atom_count == 0) return false;
  quorvane::RasterOptions options;
  options.scale = std::max(1, quality);
  options.font_file = font_file;
  MoleculeGraph copy = graph.copy_structure();
  return quorvane::render_raster_image(copy, editor_of(app).style, out, options);
}

}  // namespace clipboard_support
