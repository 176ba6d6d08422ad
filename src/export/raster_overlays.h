// What the software renderer draws under and over the bond skeleton:
// highlight records, orbital lobes with their dots and approach guides, and
// atom charges (plain or a sign in a circle). All point-sampled on the canvas.
#pragma once

#include <string>

#include "core/graph.h"
#include "core/style.h"
#include "export/raster_canvas.h"

namespace quorvane {

// Model units to canvas pixels.
using RasterTransform = MoleculeGraph::PointMap;

// front false: records drawn behind the bonds; true: in front.
void draw_raster_highlights(RasterCanvas& canvas, const MoleculeGraph& graph, const Style& style,
                            const RasterTransform& transform, float ppu, bool front);
void draw_raster_orbitals(RasterCanvas& canvas, const MoleculeGraph& graph, const Style& style,
                          const RasterTransform& transform, float ppu, bool front);
// The charge text of an atom centred on (x, y); default_colour is the
// fall-back of the style's charge colour.
void draw_raster_charge(RasterCanvas& canvas, const MoleculeGraph& graph, const Style& style, const LabelFont& font,
                        int atom, const std::string& text, float x, float y, float size, Rgb8 colour,
                        Rgb8 default_colour, float ppu);

Rgb8 rgb_of(int32_t rgb);

}  // namespace quorvane
