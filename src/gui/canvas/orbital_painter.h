// Orbital lobes, hatching, electron dots and approach guides of a structure on a
// draw list, in two passes: behind the bonds and in front of them.
#pragma once

#include <imgui.h>

#include "core/graph.h"
#include "depict/orbital_shapes.h"
#include "gui/canvas/structure_painters.h"

namespace quorvane {

void draw_orbitals(ImDrawList* list, const MoleculeGraph& graph, const GraphToScreen& to_screen, float line_width,
                   bool front, const OrbitalClearance& label_clearance);

}  // namespace quorvane
