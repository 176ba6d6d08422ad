// Geometry of the drawn bond decorations (wedges, hashes, wavy lines,
// reaction-centre marks) and of cutting strokes back at label ink. Pure
// functions on points already mapped to the target's units, so the canvas,
// the raster renderer and the vector scene draw them alike.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/graph.h"
#include "core/vec_pt.h"
#include "depict/chem_label.h"

namespace quorvane {

namespace bondgeom {
using Pt = VecPt;
}  // namespace bondgeom

// The most hashes, waves, dashes or dots one drawn bond is cut into. A bond long
// enough to need more (absurd coordinates) spreads them out instead, so that no
// input can make painting loop or allocate without bound.
inline constexpr int kMaxBondPieces = 4096;
// n = round(v) (or floor) clamped to [lo, kMaxBondPieces], safe for huge and NaN v.
int bounded_piece_count(double v, int lo, bool round_half_away);

struct BondHeadMetrics {
  float narrow_half = 0;  // 0.35 w: half width of a wedge's narrow end
  float wide_half = 0;    // max(W / 2, w)
  float hash_spacing = 0;
  float hash_stroke = 0;  // w
  float half_stroke = 0;  // 0.5 w
};

// w line width, W wedge width, S the style's hash spacing (0 or less: 0.83 W).
BondHeadMetrics bond_head_metrics(float w, float W, float S);

void bond_end_half_widths(int stereo, float w, float W, float& start_line, float& end_line,
                          float& start_outline, float& end_outline);

// Polygons of a wedge (kind 1) or a hashed wedge (other kinds) from the narrow
// end a to the wide end b. cut_start and cut_end say how far the drawn segment
// was already cut back from the atoms; neighbour_dir (solid wedges) bends the
// wide corners onto the edge of the bond continuing from b.
void bond_decoration_geometry(VecPt a, VecPt b, int kind, const BondHeadMetrics& m,
                              const VecPt* neighbour_dir, std::vector<std::vector<VecPt>>& out,
                              float cut_start, float cut_end, bool hash_to_end);

// Semicircle half-waves from a to b, 10 points each; both ends exact.
std::vector<VecPt> wavy_line_points(VecPt a, VecPt b, float w, float spacing);

// Moves labelled ends toward each other by min(0.62 label_px, 0.4 length).
void trim_mark_ends(float& x0, float& y0, float& x1, float& y1, bool start_labelled, bool end_labelled,
                    float label_px);

// Cross (made or broken) or bar (order changed) about the segment's midpoint;
// each segment is x0, y0, x1, y1.
void reaction_center_segments(VecPt a, VecPt b, int flags, float half_length, float segments[2][4],
                              int& count);
uint32_t reaction_center_color(int flags);

bool is_mixed_bond_code(int stereo);
// Drawn by the decoration path (wedge, hash, wavy, dotted, bold, crossed,
// hollow wedge, dative, hydrogen bond) rather than the mitered strokes.
bool bond_has_decoration(const BondRecord& bond);

// Lines a bond is drawn with: the Kekulé order for aromatic bonds (1 when
// unassigned), 2 for bond type 1, else the order byte.
int drawn_bond_order(const MoleculeGraph& g, const std::map<int32_t, int>& kekule, int32_t bond);

// Distance along the ray at which it leaves the box grown by margin (an
// ellipse for round boxes); -1e30 when the ray misses it, enters it at or
// beyond limit or leaves it behind the origin.
float ray_box_exit(float x, float y, float dx, float dy, const labelink::InkBox& box, float margin,
                   float limit);
// Largest exit of five parallel rays spread over +-width; at most limit, 0 when none meets a box.
float max_ray_clearance(float x, float y, float dx, float dy, const std::vector<labelink::InkBox>& boxes,
                        float margin, float width, float limit);

struct ClearanceMargins {
  float margin = 0;       // full label margin
  float bond_length = 0;  // the result is capped at half of it
};
// How far a stroke leaving p along u must start to clear the label ink: with
// the stroke's half width and the full margin, and, when the second half width
// is larger, with that and half the margin; the larger result.
float label_clearance_along_bond(const ClearanceMargins& m, VecPt p, VecPt u,
                                 const std::vector<labelink::InkBox>& boxes, float half_width,
                                 float wide_half_width);

// The ink boxes of label runs laid out from the top-left point (x, y).
std::vector<labelink::InkBox> runs_ink_boxes(const std::vector<ChemRun>& runs, float size, float x, float y,
                                             const labelink::GlyphInkProvider& provider);

}  // namespace quorvane
