/*
 * Appends drawing primitives to a VectorScene, then moves, measures and resizes whole scenes. The
 * adders push their item at the end of the list, and write_svg emits items in list order, so a
 * later item paints over an earlier one. Cropping and aspect fitting leave their input alone and
 * build a new scene through append_items, which places each copied item with map_scene_item.
 * Cropping first needs the box from scene_content_bounds. Colour parsing stands apart and shares
 * no state with the rest.
 */
#include "depict/vector_scene.h"

#include <algorithm>
#include <cctype>

namespace quorvane {

void VectorScene::add_line(float x1, float y1, float x2, float y2, const std::string& stroke, float w) {
  SceneItem it;
  it.kind = kSceneLine;
  it.points = {{x1, y1}, {x2, y2}};
  it.stroke = stroke;
  it.stroke_width = w;
  items.push_back(std::move(it));
}

void VectorScene::add_circle(float cx, float cy, float r, const std::string& fill) {
  SceneItem it;
  it.kind = kSceneCircle;
  it.points = {{cx, cy}};
  it.radius = r;
  it.fill = fill;
  items.push_back(std::move(it));
}

void VectorScene::add_polygon(std::vector<VecPt> points, const std::string& fill) {
  SceneItem it;
  it.kind = kScenePolygon;
  it.points = std::move(points);
  it.fill = fill;
  items.push_back(std::move(it));
}

// Makes a closed outline: the item is a polygon with an empty fill, so the last point is joined
// back to the first. Use add_open_polyline for a path whose ends stay apart.
void VectorScene::add_polyline(std::vector<VecPt> points, const std::string& stroke, float w) {
  SceneItem it;
  it.kind = kScenePolygon;
  it.points = std::move(points);
  it.stroke = stroke;
  it.stroke_width = w;
  items.push_back(std::move(it));
}

void VectorScene::add_open_polyline(std::vector<VecPt> points, const std::string& stroke, float w) {
  SceneItem it;
  it.kind = kSceneOpenPolyline;
  it.points = std::move(points);
  it.stroke = stroke;
  it.stroke_width = w;
  items.push_back(std::move(it));
}

// The two points are opposite corners, not corner and size. write_svg subtracts the first from the
// second, so x0 <= x1 and y0 <= y1 must hold.
void VectorScene::add_rounded_rect(float x0, float y0, float x1, float y1, const std::string& fill,
                                   float r) {
  SceneItem it;
  it.kind = kSceneRoundedRect;
  it.points = {{x0, y0}, {x1, y1}};
  it.fill = fill;
  it.radius = r;
  items.push_back(std::move(it));
}

void VectorScene::append_items(const std::vector<SceneItem>& src, float s, float dx, float dy) {
  // Copy first: src may alias items, and reserve would invalidate it.
  if (&src == &items) {
    const std::vector<SceneItem> copy = src;
    append_items(copy, s, dx, dy);
    return;
  }
  items.reserve(items.size() + src.size());
  for (const SceneItem& from : src) {
    items.push_back(from);
    map_scene_item(items.back(), s, dx, dy);
  }
}

// Scales about the origin, then shifts: with s = 2 and dx = 10, x = 3 becomes 16. Lengths take the
// scale alone, and so do a run's dx and dy, which are offsets from the item's already shifted
// point.
void map_scene_item(SceneItem& it, float s, float dx, float dy) {
  for (VecPt& p : it.points) {
    p.x = s * p.x + dx;
    p.y = s * p.y + dy;
  }
  it.radius *= s;
  it.stroke_width *= s;
  it.dash *= s;
  it.gap *= s;
  for (SceneTextRun& r : it.runs) {
    r.size *= s;
    r.dx *= s;
    r.dy *= s;
  }
}

// Counts bytes, not characters, so a two-byte UTF-8 letter is twice as wide. "OH" at size 20 gives
// 22 by 20.
VecPt approx_text_size(const std::string& text, float size) {
  return {0.55f * size * static_cast<float>(text.size()), size};
}

// Returns false when no item counts; the limits are then still inverted (minimum 1e30, maximum
// -1e30) and must not be used.
bool scene_content_bounds(const std::vector<SceneItem>& items, const TextMeasure& measure,
                          float& min_x, float& min_y, float& max_x, float& max_y) {
  min_x = min_y = 1e30f;
  max_x = max_y = -1e30f;
  bool found = false;
  auto add = [&](float x, float y) {
    min_x = std::min(min_x, x);
    min_y = std::min(min_y, y);
    max_x = std::max(max_x, x);
    max_y = std::max(max_y, y);
    found = true;
  };
  for (const SceneItem& it : items) {
    // Half the stroke width, because a stroke extends equally to both sides of its path.
    float a = 0;
    if (!it.fill.empty()) {
      a = it.stroke.empty() ? 0 : it.stroke_width / 2;
    } else if (!it.stroke.empty()) {
      a = it.stroke_width / 2;
    } else if (it.kind != kSceneText && it.kind != kSceneImage) {
      continue;
    }
    if (it.kind == kSceneCircle) {
      if (it.points.empty()) continue;
      const VecPt c = it.points[0];
      const float r = it.radius + a;
      add(c.x - r, c.y - r);
      add(c.x + r, c.y + r);
    } else if (it.kind == kSceneText) {
      if (it.points.empty()) continue;
      const VecPt o = it.points[0];
      if (it.runs.empty()) {
        // Text without runs still counts, as the single point it is anchored at.
        add(o.x, o.y);
        continue;
      }
      for (const SceneTextRun& r : it.runs) {
        const VecPt wh = measure ? measure(r.text, r.size) : approx_text_size(r.text, r.size);
        add(o.x + r.dx, o.y + r.dy);
        add(o.x + r.dx + wh.x, o.y + r.dy + wh.y);
      }
    } else {
      for (const VecPt& p : it.points) {
        add(p.x - a, p.y - a);
        add(p.x + a, p.y + a);
      }
    }
  }
  return found;
}

// Without measurable content the result is a default scene that lacks even the background.
// Otherwise, content from x = 10 to 50 with margin 5 gives a width of 50 and a shift of -5, so its
// left edge lands at 5.
VectorScene crop_scene_to_content(const VectorScene& scene, const TextMeasure& measure, float margin) {
  float x0, y0, x1, y1;
  VectorScene out;
  if (!scene_content_bounds(scene.items, measure, x0, y0, x1, y1)) return out;
  out.width = x1 - x0 + 2 * margin;
  out.height = y1 - y0 + 2 * margin;
  out.background = scene.background;
  out.append_items(scene.items, 1, margin - x0, margin - y0);
  return out;
}

VectorScene fit_scene_to_aspect(const VectorScene& scene, float aspect) {
  const float w = scene.width, h = scene.height;
  // Written as negated comparisons so that NaN also returns the scene unchanged.
  if (!(aspect > 0) || !(w > 0) || !(h > 0)) return scene;
  VectorScene out;
  // Only one side grows and the drawing is never scaled. A 200 by 100 page becomes 300 by 100 for
  // aspect 3, with items moved 50 right, and 200 by 200 for aspect 1, with items moved 50 down.
  if (aspect > w / h) {
    out.width = h * aspect;
    out.height = h;
  } else {
    out.width = w;
    out.height = w / aspect;
  }
  out.background = scene.background;
  out.append_items(scene.items, 1, (out.width - w) / 2, (out.height - h) / 2);
  return out;
}

namespace {
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// False means there is no colour to paint, and r, g and b then keep their old values.
bool parse_color(const std::string& text, float& r, float& g, float& b) {
  if (text.empty() || text == "none") return false;
  if (text[0] == '#') {
    const std::string d = text.substr(1);
    if (d.size() < 3) return false;
    float v[3];
    if (d.size() < 6) {
      for (int i = 0; i < 3; ++i) {
        const int h = hex_value(d[i]);
        if (h < 0) return false;
        // A single digit stands for itself doubled, and 17 * h does that: 8 becomes 0x88 = 136.
        v[i] = 17.0f * h / 255.0f;
      }
    } else {
      // Digits after the sixth are ignored, so an alpha pair has no effect.
      for (int i = 0; i < 3; ++i) {
        const int hi = hex_value(d[2 * i]), lo = hex_value(d[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        v[i] = (hi * 16 + lo) / 255.0f;
      }
    }
    r = v[0];
    g = v[1];
    b = v[2];
    return true;
  }
  std::string low = text;
  // The cast matters because tolower is undefined for negative char values.
  for (char& c : low) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  struct Named {
    const char* name;
    float r, g, b;
  };
  static constexpr float k128 = 128.0f / 255.0f;
  static const Named names[] = {{"white", 1, 1, 1}, {"black", 0, 0, 0},    {"red", 1, 0, 0},
                                {"green", 0, k128, 0}, {"blue", 0, 0, 1}, {"grey", k128, k128, k128},
                                {"gray", k128, k128, k128}};
  if (low == "transparent") return false;
  for (const Named& n : names) {
    if (low == n.name) {
      r = n.r;
      g = n.g;
      b = n.b;
      return true;
    }
  }
  // An unknown name counts as black and still returns true.
  r = g = b = 0;
  return true;
}

}  // namespace quorvane
