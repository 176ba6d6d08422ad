/*
 * Supplies copy and paste with a free bracket pair number, a sheet point and two kinds of picture.
 * Both pictures start from the regular label file of the editor's font family: the scene through
 * loaded metrics, the bitmap through the file's path. A missing font is not an error on either
 * path.
 */
#include "gui/clipboard/clipboard_support.h"

#include <algorithm>

#include "app/font_registry.h"
#include "export/label_font.h"
#include "export/sheet_scene.h"
#include "export/structure_raster.h"
#include "gui/canvas/picking.h"

using quorvane::MoleculeGraph;
using quorvane::SheetObject;

namespace clipboard_support {

// Starting from 0 makes a sheet without graphics give 1; pairs 2 and 5 give 6. Gaps are not
// filled, so a number in use is never handed out.
int32_t next_graphic_pair(const quorvane::Sheet& sheet) {
  int32_t top = 0;
  for (const SheetObject& o : sheet.objects)
    if (const quorvane::PlacedGraphic* g = o.as_graphic()) top = std::max(top, g->pair);
  return top + 1;
}

std::optional<quorvane::VecPt> screen_to_sheet_point(const AppState& app,
                                                     const std::optional<quorvane::VecPt>& screen) {
  if (!screen) return std::nullopt;
  const ImVec2 p(screen->x, screen->y);
  float x = 0, y = 0;
  if (!canvas_point_to_sheet(app, &p, x, y)) return std::nullopt;
  return quorvane::VecPt{x, y};
}

namespace {

// An empty path stands for a family index outside the registry; callers must allow for it.
std::string regular_label_file(const AppState& app) {
  const int family = quorvane::font_family_index(app.editor.style.font_family);
  const auto& families = quorvane::font_registry();
  if (family < 0 || size_t(family) >= families.size()) return {};
  return families[size_t(family)].regular_file;
}

}  // namespace

LabelMetrics editor_label_metrics(const AppState& app) {
  LabelMetrics m;
  const std::string file = regular_label_file(app);
  // A failed load resets both members, so a half-filled result cannot pair a measurer with missing
  // glyph ink.
  if (!file.empty() && !quorvane::ttf_label_metrics(file, m.measure, m.glyph_ink)) m = {};
  return m;
}

quorvane::VectorScene sheet_scene_of(const AppState& app, const quorvane::Sheet& sheet, bool opaque) {
  quorvane::SheetSceneOptions options;
  options.style = app.editor.style;
  options.opaque_background = opaque;
  const LabelMetrics metrics = editor_label_metrics(app);
  if (metrics.measure) {
    // Every label gets the regular face, whatever its text or the two flags say. The metrics are
    // captured by value, so the functions do not depend on this local.
    options.label_measurer = [metrics](const std::string&, bool, bool) { return metrics.measure; };
    options.label_glyphs = [metrics](const std::string&, bool, bool) { return metrics.glyph_ink; };
  }
  return quorvane::build_sheet_scene(sheet, options, metrics.measure, nullptr);
}

bool render_molecule_image(const AppState& app, const MoleculeGraph& graph, quorvane::RasterImage& out,
                           int quality) {
  if (graph.live_atom_count == 0) return false;
  quorvane::RasterOptions options;
  // A quality of 0 or less is drawn at 1; 3 stays 3.
  options.scale = std::max(1, quality);
  options.font_file = regular_label_file(app);
  // The renderer gets a copy, so the caller's const graph is not touched by the drawing.
  MoleculeGraph copy = graph.copy_structure();
  return quorvane::render_raster_image(copy, app.editor.style, out, options);
}

}  // namespace clipboard_support
