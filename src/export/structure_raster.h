// render_raster_image: one structure with its Style painted straight into an
// RGB picture, without a scene or any platform drawing: point-sampled
// primitives on a canvas four times finer in each direction, averaged down.
#pragma once

#include "core/graph.h"
#include "core/raster_image.h"
#include "core/style.h"
#include "export/raster_files.h"

namespace quorvane {

// Canvas pixels of either side above this are refused (a picture above 5000
// pixels a side).
constexpr int kMaxRenderCanvasSide = 20000;

// False leaves image unchanged: no live atom, a canvas outside 1..20000
// pixels a side, or pixels that cannot be had. The graph receives its
// aromaticity, a first 2D layout and the coordination cache.
bool render_raster_image(MoleculeGraph& graph, const Style& style, RasterImage& image, const RasterOptions& options);

}  // namespace quorvane
