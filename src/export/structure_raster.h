// render_raster_image: one structure with its Style as an RGB picture: its
// vector scene, with label text measured and set in a TrueType font,
// rasterised on samples four times finer in each direction and averaged down.
#pragma once

#include "core/graph.h"
#include "core/raster_image.h"
#include "core/style.h"
#include "export/raster_files.h"

namespace quorvane {

// Sample counts of either side above this are refused (a picture above 5000
// pixels a side).
constexpr int kMaxRenderCanvasSide = 20000;

// False leaves image unchanged: no live atom, a picture outside 1..5000
// pixels a side, or pixels that cannot be had. The graph receives its
// aromaticity, a first 2D layout and the coordination cache. Colours other
// than "#RRGGBB" read as white for the background and #1A1A1A for the bonds.
bool render_raster_image(MoleculeGraph& graph, const Style& style, RasterImage& image, const RasterOptions& options);

}  // namespace quorvane
