// draw_3d_model: a structure drawn as a shaded 3D model (ball and stick, tubes)
// from its x, y and z, back to front, optionally lightened with depth.
#pragma once

#include <functional>

#include "core/graph.h"
#include "depict/vector_scene.h"

namespace quorvane {

// depiction 1 ball and stick, 2 tubes (anything else draws nothing); map takes
// model (x, y) to output coordinates and scale is the output length of one model
// unit. True when something was drawn.
bool draw_3d_model(VectorScene& scene, const MoleculeGraph& graph, int depiction,
                   const std::function<VecPt(float, float)>& map, float scale, bool depth_cue);

// Element colour (0xRRGGBB) of the 3D models.
uint32_t cpk_color(int element);

}  // namespace quorvane
