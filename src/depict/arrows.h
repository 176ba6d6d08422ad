// Reaction arrows drawn through ObjectPainter: every output draws the same
// heads, shafts and tails. Callers sample the arrow's path into output units
// first (arrow_path_points) and pass the type, width and colour.
#pragma once

#include <cstdint>
#include <vector>

#include "core/document_records.h"
#include "depict/painter.h"

namespace quorvane {

// The arrow's path as a polyline under the transform: joined or grouped cubic
// Bezier segments of the spline, else the straight or bent (quadratic) shaft.
std::vector<VecPt> arrow_path_points(const PlacedArrow& arrow, const ViewTransform& t);

// Types above 10 draw as ARROW_SIMPLE; a path of fewer than two points draws nothing.
void draw_arrow_object(ObjectPainter& p, const std::vector<VecPt>& path, uint8_t type, float width,
                       uint32_t colour);
// The bar joining the tails of a multi-tailed arrow, with a line from each tail to it.
void draw_arrow_tails(ObjectPainter& p, const PlacedArrow& arrow, const ViewTransform& t, float width,
                      uint32_t colour);

void draw_arrow_head(ObjectPainter& p, VecPt tip, VecPt direction, float width, uint32_t colour);
void draw_half_arrow_head(ObjectPainter& p, VecPt tip, VecPt direction, float width, uint32_t colour);
void draw_dashed_polyline(ObjectPainter& p, const std::vector<VecPt>& points, float width, uint32_t colour);

void path_point_at(const std::vector<VecPt>& path, float t, VecPt& point, VecPt& tangent);
// Unit vector from the point `distance` before the end (along the path) to the end.
VecPt path_end_direction(const std::vector<VecPt>& path, float distance);
std::vector<VecPt> offset_polyline(const std::vector<VecPt>& path, float d);
std::vector<VecPt> trim_polyline_end(const std::vector<VecPt>& path, float d);

}  // namespace quorvane
