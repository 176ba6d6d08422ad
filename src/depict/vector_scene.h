// VectorScene: the device-independent picture. An ordered list of drawing
// primitives on a page of a given size; later items paint over earlier ones.
// Structure depictions, sheet scenes, the SVG, PDF and EMF writers and the
// clipboard picture code all meet in this one type.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/vec_pt.h"

namespace quorvane {

struct Style;

// Maps a structure's model coordinates into its scene:
// (scale * x + dx, scale * y + dy).
struct SceneMap {
  float scale = 1;
  float dx = 0;
  float dy = 0;
};

// One styled run of a text item. Its box starts at (anchor.x + dx,
// anchor.y + dy); its baseline lies 0.8 * size below its top.
struct SceneTextRun {
  std::string text;  // UTF-8
  float size = 0;
  float dx = 0;
  float dy = 0;
  int32_t weight = -1;  // -1 the item's bold, 1 bold, else regular
  int32_t slant = -1;   // -1 the item's italic, 1 italic, else upright
  std::string color;    // empty: the item's fill
  std::string family;   // empty: the item's font_family
};

// Item kinds, in the numbering the scene stores.
enum SceneItemKind : uint32_t {
  kScenePolygon = 0,
  kSceneLine = 1,
  kSceneCircle = 2,
  kSceneText = 3,
  kSceneRoundedRect = 4,
  kSceneImage = 5,
  kSceneOpenPolyline = 6,
};

struct SceneItem {
  uint32_t kind = 0;
  std::vector<VecPt> points;
  std::string fill;
  std::string stroke;
  float stroke_width = 0;
  std::string fill_translucent;
  float fill_opacity = 1.0f;
  float radius = 0;
  float dash = 0;  // 0 or less: solid
  float gap = 0;
  bool round_cap = false;
  bool miter_join = false;
  std::vector<SceneTextRun> runs;
  std::string font_family;
  bool bold = false;
  bool italic = false;
  std::vector<uint8_t> image_bytes;
  std::vector<uint8_t> image_pixels;
  int32_t image_width = 0;
  int32_t image_height = 0;
};

// (text, size) -> (width, height). An empty measurer means approx_text_size.
using TextMeasure = std::function<VecPt(const std::string&, float)>;

// A writer's question about the face a scene's text names by family, weight and
// slant: the font file its text was measured with, or that face's family name;
// "" when there is none.
using SceneFaceQuery = std::function<std::string(const std::string& family, bool bold, bool italic)>;

struct VectorScene {
  float width = 0;
  float height = 0;
  std::string background = "white";
  std::vector<SceneItem> items;
  // Set when the structure was drawn without its ring perception: why, for the
  // status line.
  std::string perception_error;

  void add_line(float x1, float y1, float x2, float y2, const std::string& stroke, float width);
  void add_circle(float cx, float cy, float r, const std::string& fill);
  void add_polygon(std::vector<VecPt> points, const std::string& fill);
  // A closed outline without fill.
  void add_polyline(std::vector<VecPt> points, const std::string& stroke, float width);
  void add_open_polyline(std::vector<VecPt> points, const std::string& stroke, float width);
  void add_rounded_rect(float x0, float y0, float x1, float y1, const std::string& fill, float radius);

  // Appends copies of items mapped by x' = s x + dx, y' = s y + dy; lengths
  // (radius, stroke width, dash, gap, run sizes and offsets) scale by s.
  void append_items(const std::vector<SceneItem>& src, float s, float dx, float dy);
};

// Maps one item in place as append_items maps its copies.
void map_scene_item(SceneItem& item, float s, float dx, float dy);

// (0.55 * size * byte length, size).
VecPt approx_text_size(const std::string& text, float size);

// Box of what the items paint; false when nothing contributes.
bool scene_content_bounds(const std::vector<SceneItem>& items, const TextMeasure& measure,
                          float& min_x, float& min_y, float& max_x, float& max_y);

VectorScene crop_scene_to_content(const VectorScene& scene, const TextMeasure& measure, float margin);

// Pads the page to width / height = aspect, centring the content.
VectorScene fit_scene_to_aspect(const VectorScene& scene, float aspect);

// Channels in 0..1; false (outputs untouched) for empty, "none", "transparent"
// and malformed "#" forms. Unknown names read as black.
bool parse_color(const std::string& text, float& r, float& g, float& b);

}  // namespace quorvane
