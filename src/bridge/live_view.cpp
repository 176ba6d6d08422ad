// "view": a PNG picture of the page, of the part that holds content or of a box,
// by default with a millimetre grid and every structure and object outlined and
// labelled with its id; and "add_image", which places a picture sent as Base64.
#include <algorithm>
#include <cmath>

#include "app/page_scenes.h"
#include "bridge/live_handlers.h"
#include "bridge/live_objects.h"
#include "bridge/live_shape.h"
#include "bridge/live_structures.h"
#include "core/base64.h"
#include "export/scene_raster.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/image_placement.h"

namespace quorvane::live {

namespace {

constexpr float kUnitsPerMm = 96.0f / 25.4f;
// More grid lines than the picture's longest side has pixels would only paint it
// grey; a region that wide (or an unbounded one) gets no grid on that axis.
constexpr double kMaxGridLines = 2400;
// A view is drawn on the frame, in about 0.15 s a million pixels: the resolution
// asked is lowered so that the picture has at most this many (a whole A4 page at
// 4.1 pixels a millimetre, a region of 100 x 60 mm at 12.9) and no side longer
// than 2,400 pixels.
constexpr double kMaxViewPixels = 1000000;
constexpr double kMaxViewSide = 2400;

void add_annotation_text(VectorScene& scene, VecPt anchor, const std::string& text, float size,
                         const std::string& colour) {
  SceneItem item;
  item.kind = kSceneText;
  item.points = {anchor};
  item.fill = colour;
  item.font_family = "Arial";
  SceneTextRun run;
  run.text = text;
  run.size = size;
  item.runs.push_back(std::move(run));
  scene.items.push_back(std::move(item));
}

void add_annotation_box(VectorScene& scene, const SheetBox& b, const std::string& label, const std::string& colour) {
  if (!b.valid) return;
  const float k = kUnitsPerMm;
  SceneItem item;
  item.kind = kScenePolygon;
  item.points = {{b.x0 * k, b.y0 * k}, {b.x1 * k, b.y0 * k}, {b.x1 * k, b.y1 * k}, {b.x0 * k, b.y1 * k}};
  item.stroke = colour;
  item.stroke_width = 0.8f;
  item.dash = 3;
  item.gap = 2;
  scene.items.push_back(std::move(item));
  add_annotation_text(scene, {b.x0 * k, (b.y0 - 3.2f) * k}, label, 2.8f * k, colour);
}

// Lines every 10 mm from the first multiple of 10 in [from, to].
template <class Fn>
void grid_lines(double from, double to, Fn&& line) {
  const double first = std::ceil(from / 10) * 10;
  if (!(to >= first) || (to - first) / 10 > kMaxGridLines) return;
  for (double g = first; g <= to; g += 10) line(g);
}

}  // namespace

std::string live_view(AppState& app, const Json& request) {
  Sheet* sheet = flushed_document(app).current_sheet();
  if (!sheet) throw LiveError("no sheet");
  VectorScene s = active_sheet_scene(app);
  SheetBox region{0, 0, sheet->page_width, sheet->page_height, true};
  const Json* region_member = opt_member(request, "region");
  SheetBox given;
  const PlacedFragment* e = edited_placed_structure(app);
  if (box_arg(request, "region", given)) {
    region = given;
  } else if (!(region_member && region_member->kind == oc_json::kString && region_member->text == "page")) {
    SheetBox content;
    if (e)
      for (const LiveStructure& st : live_structures(app))
        content = box_union(content, structure_box(*e, editor_of(app).graph, st));
    for (const SheetObject& o : sheet->objects)
      if (o.id() != edited_fragment_id_of(app)) content = box_union(content, object_box(app, o));
    if (content.valid) region = {content.x0 - 6, content.y0 - 6, content.x1 + 6, content.y1 + 6, true};
  }
  const float x0 = region.x0, y0 = region.y0, x1 = region.x1, y1 = region.y1;
  const float w = x1 - x0, h = y1 - y0;
  if (!(w >= 5 && h >= 5)) throw LiveError("region too small");
  const float k = kUnitsPerMm;
  if (!std::isfinite(w * k) || !std::isfinite(h * k)) throw LiveError("region too large");
  const Json* annotate = request.find("annotate");
  if (!(annotate && annotate->kind == oc_json::kBool && !annotate->flag)) {
    const float label = 2.6f * k;
    grid_lines(x0, x1, [&](double g) {
      const float gx = float(g) * k;
      s.add_line(gx, y0 * k, gx, y1 * k, "#E4E4E4", 0.6f);
      add_annotation_text(s, {gx + 2, y0 * k + 1}, std::to_string(static_cast<long long>(g)), label, "#8a8a8a");
    });
    grid_lines(y0, y1, [&](double g) {
      const float gy = float(g) * k;
      s.add_line(x0 * k, gy, x1 * k, gy, "#E4E4E4", 0.6f);
      add_annotation_text(s, {x0 * k + 1, gy + 1}, std::to_string(static_cast<long long>(g)), label, "#8a8a8a");
    });
    if (e)
      for (const LiveStructure& st : live_structures(app))
        add_annotation_box(s, structure_box(*e, editor_of(app).graph, st), structure_id_text(st), "#D62728");
    for (const SheetObject& o : sheet->objects)
      if (o.id() != edited_fragment_id_of(app))
        add_annotation_box(s, object_box(app, o), "o" + std::to_string(o.id()), "#1F5FBF");
  }
  VectorScene v;
  v.width = w * k;
  v.height = h * k;
  v.background = "white";
  v.append_items(s.items, 1, -x0 * k, -y0 * k);
  double p = std::clamp(number_arg(request, "px_per_mm", 6), 1.0, 24.0);
  p = std::min({p, kMaxViewSide / std::max(w, h), std::sqrt(kMaxViewPixels / (double(w) * h))});
  if (p >= 0.01) p = std::floor(p * 100) / 100;  // as the reply states it
  std::vector<uint8_t> png;
  if (!rasterize_scene_png(v, float(p) / k, default_font_file(false), png, 2, default_font_file(true)))
    throw LiveError("could not render the sheet");
  return "{\"region\":" + box_json(region) + ",\"px_per_mm\":" + json_number(p) +
         ",\"png_base64\":" + json_string(base64_encode(png)) + "}";
}

std::string live_add_image(AppState& app, const Json& request) {
  const std::string text = string_arg(request, "png_base64", "");
  if (text.empty()) throw LiveError("give 'png_base64'");
  const std::string decoded = base64_decode(text);
  const std::vector<uint8_t> bytes(decoded.begin(), decoded.end());
  float x = NAN, y = NAN;
  point_arg(request, "at", x, y);
  const float width = float(length_arg(request, "width_mm", 0));
  std::string why;
  const int32_t id = place_image_bytes(app, bytes, x, y, width, &why);
  if (id == 0) throw LiveError("the image could not be decoded: " + why);
  return "{\"image\":" + object_json(app, *document_of(app).current_sheet()->object_by_id(id)) + "}";
}

}  // namespace quorvane::live
