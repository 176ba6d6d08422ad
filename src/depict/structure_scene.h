// build_vector_scene: one structure with its Style as a VectorScene of filled
// polygons, lines, circles and text items in the Style's drawing units (one
// bond = bond_length): its structure plan (depict/structure_plan.h) with the
// tags dropped. Single-structure exports, the raster pictures, the clipboard
// picture and the sheet scene use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/graph.h"
#include "core/style.h"
#include "depict/chem_label.h"
#include "depict/vector_scene.h"

namespace quorvane {

struct RingCache;  // chem/ring_cache.h

// width and height below 1 size the page to the drawing plus margins; both at
// least 1 give that page with the drawing centred. Empty measure and glyph_ink
// use the estimates.
//
// Prepares the graph first, with a ring record of its own: aromaticity when no
// atom carries the flag, the coordination cache, and a layout when the first
// live atom has no coordinates.
VectorScene build_vector_scene(MoleculeGraph& graph, const Style& style, int32_t width, int32_t height,
                               const TextMeasure& measure = {}, SceneMap* scene_map = nullptr,
                               const labelink::GlyphInkProvider& glyph_ink = {});
// The preparation alone: the caller's ring record becomes the one the prepared
// graph is drawn with (by build_structure_plan, depict/structure_plan.h), which
// matches the graph unless the preparation changed it or could not perceive it.
void prepare_for_depiction(MoleculeGraph& graph, RingCache& cache);

struct LabelLayout {
  std::vector<SceneTextRun> runs;
  VecPt size;  // sum of run widths, height of the whole text
};

struct LabelAnchor {
  std::vector<SceneTextRun> runs;
  VecPt size;
  float shift = 0;  // horizontal offset of the label's centre from the atom
};

float charge_text_width(const TextMeasure& measure, const Style& style, const std::string& text);
// "2+" -> ("2", "+"); false (both empty) without a trailing sign.
bool split_trailing_charge(const std::string& label, std::string& body, std::string& sign);

// One glyph per byte from the measurer: the default glyph-ink provider.
void fallback_glyph_ink(const TextMeasure& measure, const ChemRun& run, float size,
                        std::vector<labelink::GlyphInk>& out);

struct RadicalDots {
  float radius = 0;
  int count = 0;
  float x[3] = {0, 0, 0};
  float y = 0;
};
// Up to three dots three radii apart; above the label box (half height >= 0)
// or 0.55 font sizes above a bare atom.
RadicalDots radical_dot_row(int dots, float font_size, float centre_x, float centre_y, float half_height);

// Bonds far back in a structure with depth fade 65 % toward white.
std::string depth_faded_color(const MoleculeGraph& graph, int bond, bool enabled, float zmin, float zmax,
                              const std::string& colour);

}  // namespace quorvane
