// Painting a VectorScene onto the recording device in integer logical units:
// the plain drawing path (no translucency, no pictures) and the full path,
// which adds pictures and pen-drawn polylines. Lines, dashes and shapes are
// filled areas; pens draw only polygon outlines (and, on the full path, open
// polylines). Text names the face it was measured with, character by character
// placed, when the options give its font file.
#pragma once

#include <cstdint>
#include <string>

#include "depict/vector_scene.h"
#include "export/emf_records.h"

namespace quorvane {

struct EmfOptions;

// parse_color as red | green << 8 | blue << 16; false when it does not parse.
bool colorref_of_color(const std::string& text, uint32_t& colorref);

// s: logical units per scene unit. Paints the background first when the
// options ask for it and the scene's background parses.
void paint_scene_gdi(EmfRecorder& dc, const VectorScene& scene, const EmfOptions& options, double s);
// The full path; paints no background.
void paint_scene_gdiplus(EmfRecorder& dc, const VectorScene& scene, const EmfOptions& options, double s);

// Pieces shared with the other back ends' tests: the dots or dashes of a
// dashed line as distances along it.
struct DashPlan {
  bool dots = false;
  float radius = 0;                               // dots
  std::vector<float> dot_at;                      // dots: distances from the start
  std::vector<std::pair<float, float>> dashes;    // dashes: [from, to]
};
DashPlan plan_dashes(float length, float dash, float gap, float stroke_width);

}  // namespace quorvane
