// The drawn decorations of a bond (wedge, hash, bold, wavy, dotted, crossed
// double, hollow wedge, dative and hydrogen bond) as a list of primitive shapes
// between two end points already mapped to the target's units. The canvas paints
// the shapes on draw lists; any other output that wants the same strokes fills the
// same list.
#pragma once

#include <cstdint>
#include <vector>

#include "core/vec_pt.h"

namespace quorvane {

struct DecorationShape {
  enum Kind : uint8_t {
    kFillConvex = 0,  // a filled convex polygon
    kOutline = 1,     // a closed outline of width
    kPolyline = 2,    // an open polyline of width
    kLine = 3,        // points[0] to points[1], width
    kDisc = 4,        // a filled disc at points[0] of radius (segments: 6)
  };
  Kind kind = kFillConvex;
  std::vector<VecPt> points;
  float width = 0;
  float radius = 0;
};

struct DecorationInputs {
  int stereo = 0;
  int bond_type = 0;
  float bond_width = 1;    // w
  float wedge_width = 6;   // the Style's wedge width in target units
  float style_scale = 1;   // target units per Style unit
  float crossed_gap = 0;   // the Style's inner bond gap in target units
  bool dashed_contacts = false;  // noncovalent_dashed
  const VecPt* wide_end_direction = nullptr;  // wedges: the plain bond leaving the wide end
  float cut_start = 0, cut_end = 0;  // what the caller cut from each end for labels
  float hash_spacing = 0;             // the Style's hash spacing in target units
  bool bare_wide_end = false;         // hashes: the wide end has no other drawn bond
};

// Stereo codes 1 to 3 or 8 to 11, or bond type 4 (dative) or 5 (hydrogen bond).
bool is_decorated_bond(int stereo, int bond_type);

// Appends the shapes of the decorated bond from p1 to p2; false (nothing added)
// for a bond that is not decorated. A decorated bond shorter than 0.1 adds nothing.
bool bond_decoration_shapes(VecPt p1, VecPt p2, const DecorationInputs& in,
                            std::vector<DecorationShape>& out);

}  // namespace quorvane
