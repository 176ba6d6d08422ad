// Coordinates a structure arrives with (a molfile, an SD or RXN record, a CDXML
// fragment, the clipboard): kept when they are a usable 2D drawing, brought to
// the requested bond length; a new layout only where they are not.
#pragma once

#include "core/graph.h"

namespace quorvane {

struct RingCache;  // chem/ring_cache.h

enum class DrawnCoordinates {
  usable,      // a 2D drawing (or no atoms at all)
  missing,     // some live atom has no finite x or y ("inf inf", NaN)
  degenerate,  // two or more atoms, all at one point, or most bonds of no length
  three_d,     // z varies: a 3D model, whose x and y are no drawing
};

DrawnCoordinates classify_drawn_coordinates(const MoleculeGraph& graph);

// Scales the drawing so that its median bond (hydrogen bonds left out) is
// bond_length long and centres its box on the origin; a structure without bonds
// is only centred. z is left alone.
void scale_drawing_to_bond_length(MoleculeGraph& graph, float bond_length);

// Keeps usable 2D coordinates (scaled as above) and lays the structure out
// otherwise; true when it was laid out.
bool layout_2d_unless_drawn(MoleculeGraph& graph, float bond_length, RingCache& cache);
bool layout_2d_unless_drawn(MoleculeGraph& graph, float bond_length);

}  // namespace quorvane
