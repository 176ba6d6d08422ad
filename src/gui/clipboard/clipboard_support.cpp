#include "gui/clipboard/clipboard_support.h"

#include <algorithm>
#include <set>

#include "app/font_registry.h"
#include "export/label_font.h"
#include "export/sheet_scene.h"
#include "export/structure_raster.h"
#include "gui/canvas/picking.h"

using quorvane::MoleculeGraph;
using quorvane::SheetObject;

namespace clipboard_support {

std::vector<int32_t> selected_live_atoms(const AppState& app) {
  std::vector<int32_t> out;
  for (int32_t a : app.selection.atoms)
    if (app.editor.graph.is_atom_live(a)) out.push_back(a);
  return out;
}

std::vector<int32_t> selected_arrow_ids(const AppState& app) {
  std::vector<int32_t> ids(app.selection.arrows.begin(), app.selection.arrows.end());
  if (app.selection.current_arrow > 0) ids.push_back(app.selection.current_arrow);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

std::vector<int32_t> selected_object_ids(const AppState& app) {
  std::vector<int32_t> ids(app.selection.objects.begin(), app.selection.objects.end());
  if (app.selection.current_object > 0) ids.push_back(app.selection.current_object);
  const quorvane::Sheet* sheet = app.document.current_sheet();
  std::set<int32_t> groups;
  if (sheet)
    for (int32_t id : ids)
      if (const SheetObject* o = sheet->object_by_id(id)) {
        const int32_t g = std::visit([](const auto& x) { return int32_t(x.group); }, o->value);
        if (g != 0) groups.insert(g);
      }
  if (sheet && !groups.empty())
    for (const SheetObject& o : sheet->objects) {
      const auto [id, g] = std::visit([](const auto& x) { return std::pair<int32_t, int32_t>(x.id, x.group); },
                                      o.value);
      if (g != 0 && groups.count(g)) ids.push_back(id);
    }
  std::vector<int32_t> out;
  std::set<int32_t> seen;
  for (int32_t id : ids)
    if (id > 0 && seen.insert(id).second) out.push_back(id);
  return out;
}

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
  if (!file.empty() && !quorvane::ttf_label_metrics(file, m.measure, m.glyph_ink)) m = {};
  return m;
}

quorvane::VectorScene sheet_scene_of(const AppState& app, const quorvane::Sheet& sheet, bool opaque) {
  quorvane::SheetSceneOptions options;
  options.style = app.editor.style;
  options.opaque_background = opaque;
  const LabelMetrics metrics = editor_label_metrics(app);
  if (metrics.measure) {
    options.label_measurer = [metrics](const std::string&, bool, bool) { return metrics.measure; };
    options.label_glyphs = [metrics](const std::string&, bool, bool) { return metrics.glyph_ink; };
  }
  return quorvane::build_sheet_scene(sheet, options, metrics.measure, nullptr);
}

bool render_molecule_image(const AppState& app, const MoleculeGraph& graph, quorvane::RasterImage& out,
                           int quality) {
  if (graph.live_atom_count == 0) return false;
  quorvane::RasterOptions options;
  options.scale = std::max(1, quality);
  options.font_file = regular_label_file(app);
  MoleculeGraph copy = graph.copy_structure();
  return quorvane::render_raster_image(copy, app.editor.style, out, options);
}

}  // namespace clipboard_support
