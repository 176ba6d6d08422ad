// Graphic objects (lines, rectangles, ellipses, arcs, brackets, symbols,
// orbital pictograms, badges and cycle arrows) painted through ObjectPainter,
// so the canvas, the palettes and every exported picture draw them alike.
#pragma once

#include <cstdint>
#include <vector>

#include "core/document_records.h"
#include "depict/painter.h"

namespace quorvane {

// Shadow, then the transformed outline or the kind's own drawing.
void draw_graphic_object(ObjectPainter& p, const PlacedGraphic& g, const ViewTransform& t);

// Corners of the box a-b rounded by radius; steps below 1 pick a chord error
// of about 0.01.
std::vector<VecPt> rounded_rect_polygon(VecPt a, VecPt b, float radius, int steps);
// 28 shrinking layers from dark to light toward the upper left.
void draw_sphere_ellipse(ObjectPainter& p, VecPt centre, float rx, float ry, float rotation, uint32_t colour,
                         float alpha);
// 25 samples of the cubic, without the first when the list already has points.
void append_cubic_bezier(std::vector<VecPt>& out, VecPt p0, VecPt p1, VecPt p2, VecPt p3);
// Channels interpolated and rounded; the alpha is always 0xFF.
uint32_t lerp_colour(uint32_t a, uint32_t b, float t);
uint32_t with_alpha(uint32_t colour, float alpha);

}  // namespace quorvane
