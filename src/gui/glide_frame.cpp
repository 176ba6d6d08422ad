#include "gui/glide_frame.h"

#include <cmath>

float quorvane::ease_out_cubic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float u = 1 - t;
  return 1 - u * u * u;
}

bool glide_frame_positions(const GlidePlan& plan, const AppState& app, float e,
                           std::vector<quorvane::VecPt>& out) {
  const size_t n = std::min(plan.atoms.size(), std::min(plan.start.size(), plan.end.size()));
  out.clear();
  for (size_t i = 0; i < n; ++i)
    out.push_back({plan.start[i].x + (plan.end[i].x - plan.start[i].x) * e,
                   plan.start[i].y + (plan.end[i].y - plan.start[i].y) * e});
  const quorvane::MoleculeGraph& g = app.editor.graph;
  std::vector<int32_t> move(size_t(g.atom_slot_count), -1);
  for (size_t i = 0; i < n; ++i)
    if (plan.atoms[i] >= 0 && plan.atoms[i] < g.atom_slot_count) move[size_t(plan.atoms[i])] = int32_t(i);
  auto shown = [&](int32_t a) {
    const int32_t m = move[size_t(a)];
    return m >= 0 ? out[size_t(m)] : quorvane::VecPt{g.atoms[size_t(a)].x, g.atoms[size_t(a)].y};
  };
  for (int32_t b : g.bond_slots()) {
    const quorvane::BondRecord& r = g.bonds[size_t(b)];
    if (move[size_t(r.atom1)] < 0 && move[size_t(r.atom2)] < 0) continue;
    const quorvane::AtomRecord& a1 = g.atoms[size_t(r.atom1)];
    const quorvane::AtomRecord& a2 = g.atoms[size_t(r.atom2)];
    const float length = std::hypot(a2.x - a1.x, a2.y - a1.y);
    const quorvane::VecPt p = shown(r.atom1), q = shown(r.atom2);
    if (0.25f * length > std::hypot(q.x - p.x, q.y - p.y)) return false;
  }
  return true;
}
