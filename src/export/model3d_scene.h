// draw_3d_model: a structure in a 3D depiction style (ball and stick, tubes)
// drawn into a scene through a projection of its model (x, y).
#pragma once

#include <functional>

#include "core/graph.h"
#include "core/style.h"
#include "depict/vector_scene.h"

namespace quorvane {

// size is the scene length of one model unit. Atoms are drawn back to front
// by z. False when the graph has no live atom.
bool draw_3d_model(VectorScene& scene, const MoleculeGraph& graph, const Style& style,
                   const std::function<VecPt(float, float)>& project, float size, bool opaque);

}  // namespace quorvane
