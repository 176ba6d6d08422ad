/*
 * Builds straight carbon chains with atoms one unit apart, and wraps a graph as a placed structure
 * with a given id, position and fixed scale.
 */
#include "document/editor_fixtures.h"

namespace quorvane::testing {

MoleculeGraph carbon_chain(int n, float x0, float y) {
  MoleculeGraph g;
  for (int i = 0; i < n; ++i) {
    g.add_atom(6, 0, 0, 0, -1, 0, false, x0 + float(i), y, 0);
    if (i > 0) g.add_bond(i - 1, i);
  }
  return g;
}

PlacedFragment placed(int32_t id, MoleculeGraph graph, float x, float y) {
  PlacedFragment f;
  f.id = id;
  f.graph = std::move(graph);
  f.x = x;
  f.y = y;
  f.scale = 5.08f;
  return f;
}

}  // namespace quorvane::testing
