#include "export/model3d_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace quorvane {

namespace {

// A few familiar model colours; everything else is grey.
const char* model_atom_colour(int elem) {
  switch (elem) {
    case 1: return "#ffffff";
    case 6: return "#909090";
    case 7: return "#3050f8";
    case 8: return "#ff0d0d";
    case 9: case 17: return "#1ff01f";
    case 15: return "#ff8000";
    case 16: return "#ffff30";
    case 35: return "#a62929";
    case 53: return "#940094";
    default: return "#b0b0b0";
  }
}

float depth_of(const AtomRecord& a) { return std::isnan(a.z) ? 0.0f : a.z; }

}  // namespace

bool draw_3d_model(VectorScene& scene, const MoleculeGraph& graph, const Style& style,
                   const std::function<VecPt(float, float)>& project, float size, bool) {
  if (graph.live_atom_count <= 0 || !project) return false;
  const bool tubes = style.depiction == 2;
  const float bond_w = size * (tubes ? 0.22f : 0.12f);
  const float atom_r = size * (tubes ? 0.11f : 0.28f);
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    const AtomRecord& a1 = graph.atoms[size_t(br.atom1)];
    const AtomRecord& a2 = graph.atoms[size_t(br.atom2)];
    const VecPt p = project(a1.x, a1.y), q = project(a2.x, a2.y);
    scene.add_line(p.x, p.y, q.x, q.y, "#707070", bond_w);
  }
  std::vector<int32_t> order;
  for (int32_t a : graph.atom_slots()) order.push_back(a);
  std::stable_sort(order.begin(), order.end(), [&](int32_t x, int32_t y) {
    return depth_of(graph.atoms[size_t(x)]) < depth_of(graph.atoms[size_t(y)]);
  });
  for (int32_t a : order) {
    const AtomRecord& ar = graph.atoms[size_t(a)];
    const VecPt p = project(ar.x, ar.y);
    scene.add_circle(p.x, p.y, atom_r, tubes ? "#707070" : model_atom_colour(ar.elem));
  }
  return true;
}

}  // namespace quorvane
