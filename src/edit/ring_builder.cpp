/*
 * Adds a regular ring in two stages: a builder computes coordinates into a RingPlan without
 * touching the graph, and commit_ring_plan turns the plan into atoms and bonds. The points are
 * ordered so that the commit can chain them and join the first and last to the anchor, which lets
 * one commit serve free, atom and bond rings. Once bonded, the anchors get their hydrogens
 * adjusted, overfull aromatic anchors are kekulized, aromaticity is refreshed and the collected
 * orders are put back, in that sequence.
 */
#include "edit/ring_builder.h"

#include <cmath>

#include "chem/kekule_patterns.h"
#include "chem/sssr.h"
#include "core/valence_limits.h"
#include "edit/atom_geometry.h"
#include "edit/edit_frame.h"
#include "edit/edit_helpers.h"

namespace quorvane {

namespace {

constexpr float kPi = 3.14159265358979f;

RingPlan plan_head(uint8_t kind, int size, bool aromatic) {
  RingPlan plan;
  plan.anchor_kind = kind;
  plan.ring_size = size;
  plan.aromatic = aromatic;
  // Each builder returns at once when this is set, leaving ok false, so the commit refuses the
  // plan.
  if (size < 3 || size > 12) plan.error = "ring size must be 3-12";
  return plan;
}

// A side spans the angle 2 pi / n at the centre, so side = 2 r sin(pi / n). With side 1, a hexagon
// gives r = 1 and a square about 0.707.
float circumradius(float side, int n) { return side / (2.0f * std::sin(kPi / float(n))); }

// An aromatic anchor that now carries more bonds than its ring allows.
bool overfull_aromatic(const MoleculeGraph& g, int32_t atom) {
  return g.is_atom_live(atom) && g.atoms[size_t(atom)].aromatic &&
         g.covalent_degree(atom) > ring_degree_limit(g.atoms[size_t(atom)].elem);
}

}  // namespace

std::vector<VecPt> regular_polygon_points(VecPt c, float radius, int count, float start,
                                          float direction) {
  std::vector<VecPt> out;
  for (int i = 0; i < count; ++i) {
    const float phi = start + float(i) * direction * 2.0f * kPi / float(count);
    out.push_back({c.x + radius * std::cos(phi), c.y + radius * std::sin(phi)});
  }
  return out;
}

RingPlan build_free_ring_plan(VecPt centre, int size, bool aromatic, float bond_length) {
  RingPlan plan = plan_head(0, size, aromatic);
  if (!plan.error.empty()) return plan;
  plan.points = regular_polygon_points(centre, circumradius(bond_length, size), size, -kPi / 2, 1.0f);
  plan.ok = true;
  return plan;
}

RingPlan build_spiro_ring_plan(const MoleculeGraph& g, int32_t atom, int size, bool aromatic,
                               float bond_length) {
  RingPlan plan = plan_head(1, size, aromatic);
  plan.anchor_atom = atom;
  if (!plan.error.empty()) return plan;
  if (!g.is_atom_live(atom)) {
    plan.error = "no such atom";
    return plan;
  }
  const float r = circumradius(bond_length, size);
  const VecPt u = widest_gap_direction(g, atom);
  const VecPt p{g.atoms[size_t(atom)].x, g.atoms[size_t(atom)].y};
  const VecPt c{p.x + r * u.x, p.y + r * u.y};
  // The centre lies one radius from the atom, and the start angle points from the centre back to
  // it, so vertex 0 falls on the atom itself. It is dropped below: a six-ring yields five new
  // points.
  const std::vector<VecPt> v = regular_polygon_points(c, r, size, std::atan2(p.y - c.y, p.x - c.x), 1.0f);
  plan.points.assign(v.begin() + 1, v.end());
  plan.ok = true;
  return plan;
}

RingPlan build_fused_ring_plan(const MoleculeGraph& g, int32_t bond, int size, bool aromatic) {
  RingPlan plan = plan_head(2, size, aromatic);
  plan.anchor_bond = bond;
  if (!plan.error.empty()) return plan;
  if (!g.is_bond_live(bond)) {
    plan.error = "no such bond";
    return plan;
  }
  const BondRecord& b = g.bonds[size_t(bond)];
  const VecPt p1{g.atoms[size_t(b.atom1)].x, g.atoms[size_t(b.atom1)].y};
  const VecPt p2{g.atoms[size_t(b.atom2)].x, g.atoms[size_t(b.atom2)].y};
  const float d = std::hypot(p2.x - p1.x, p2.y - p1.y);
  // Written as a negation so that a NaN length, from atoms without coordinates, is refused as
  // well.
  if (!(d >= 0.001f)) {
    plan.error = "degenerate bond";
    return plan;
  }
  const float n = float(size);
  // For a bond of length 1 and a six-ring, h is 0.5, the apothem about 0.866 and the radius 1.
  const float h = d / 2, apothem = h / std::tan(kPi / n), radius = h / std::sin(kPi / n);
  const VecPt m{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
  const VecPt normal{-(p2.y - p1.y) / d, (p2.x - p1.x) / d};
  std::vector<VecPt> best;
  double best_penalty = 0.0;
  for (float side : {1.0f, -1.0f}) {
    const VecPt c{m.x + side * apothem * normal.x, m.y + side * apothem * normal.y};
    const float phi1 = std::atan2(p1.y - c.y, p1.x - c.x);
    // Wrapping the angle to within half a turn makes its sign give the turning direction from p1
    // to p2, so that v[0] falls on p1 and v[1] on p2.
    float delta = std::atan2(p2.y - c.y, p2.x - c.x) - phi1;
    while (delta > kPi) delta -= 2 * kPi;
    while (delta < -kPi) delta += 2 * kPi;
    const std::vector<VecPt> v = regular_polygon_points(c, radius, size, phi1, delta >= 0 ? 1.0f : -1.0f);
    std::vector<VecPt> candidate;
    // Runs backwards so that the first point is the neighbour of atom1 and the last the neighbour
    // of atom2, the order in which the commit bonds them.
    for (int i = size - 1; i >= 2; --i) candidate.push_back(v[size_t(i)]);
    double penalty = 0.0;
    for (int32_t a : g.atom_slots()) {
      if (a == b.atom1 || a == b.atom2) continue;
      for (const VecPt& q : candidate) {
        const double dist = std::hypot(double(g.atoms[size_t(a)].x) - q.x, double(g.atoms[size_t(a)].y) - q.y);
        // Crowding grows with the square of the overlap: an existing atom 0.8 away from a new
        // point adds 25 x 0.4 x 0.4 = 4.
        if (dist < 1.2) penalty += 25.0 * (1.2 - dist) * (1.2 - dist);
      }
    }
    // The first side is taken unconditionally and the other must be strictly better, so a tie
    // keeps the first.
    if (side > 0 || penalty < best_penalty) {
      best = std::move(candidate);
      best_penalty = penalty;
    }
  }
  plan.points = std::move(best);
  plan.ok = true;
  return plan;
}

bool commit_ring_plan(GraphWithStyle& ed, const RingPlan& plan) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  if (!plan.ok || plan.points.empty()) return false;
  // The anchor is checked again because the graph may have changed since the plan was built.
  // Refusals come before count_edit and leave no undo step.
  if (plan.anchor_kind == 1 && !g.is_atom_live(plan.anchor_atom)) return false;
  if (plan.anchor_kind == 2 && !g.is_bond_live(plan.anchor_bond)) return false;
  count_edit(ed);
  std::vector<int32_t> ids;
  for (const VecPt& p : plan.points) {
    const int32_t id = add_plain_atom(g, 6, p.x, p.y);
    g.atoms[size_t(id)].aromatic = plan.aromatic ? 1 : 0;
    ids.push_back(id);
  }
  const uint8_t type = plan.aromatic ? BT_AROMATIC : BT_SINGLE;
  auto bond = [&](int32_t a, int32_t b) { g.add_bond(a, b, 1, type, BS_NONE, plan.aromatic); };
  std::vector<int32_t> anchors;
  if (plan.anchor_kind == 0) {
    // The modulo joins the last atom to the first; a free ring has no anchor to close it.
    for (size_t i = 0; i < ids.size(); ++i) bond(ids[i], ids[(i + 1) % ids.size()]);
  } else {
    int32_t e1, e2;
    if (plan.anchor_kind == 2) {
      e1 = g.bonds[size_t(plan.anchor_bond)].atom1;
      e2 = g.bonds[size_t(plan.anchor_bond)].atom2;
      anchors = {e1, e2};
    } else {
      // With both ends on the same atom, the code for a fused ring also closes a ring through one
      // atom.
      e1 = e2 = plan.anchor_atom;
      anchors = {e1};
    }
    std::vector<float> sums;
    // Must be read before the new bonds are added, since the hydrogen adjustment below is given
    // the earlier order sum.
    for (int32_t a : anchors) sums.push_back(incident_order_sum(ed, a));
    bond(e1, ids.front());
    for (size_t i = 1; i < ids.size(); ++i) bond(ids[i - 1], ids[i]);
    bond(ids.back(), e2);
    for (size_t i = 0; i < anchors.size(); ++i) {
      adjust_explicit_hydrogens(ed, anchors[i], sums[i]);
      if (plan.aromatic) g.atoms[size_t(anchors[i])].aromatic = 1;
    }
    for (int32_t a : anchors)
      if (g.is_atom_live(a)) clear_and_reperceive(g, a);
  }
  KekuleOrderMap orders;
  bool repair = false;
  // Rings and Kekule orders are computed only if an anchor is overfull, and once for both anchors.
  for (int32_t a : anchors) repair = repair || overfull_aromatic(g, a);
  if (repair) {
    const RingSet rings = find_sssr(g);
    const std::map<int32_t, int> kekule = compute_kekule_orders(g, rings);
    for (int32_t a : anchors) kekulize_ring_system(ed, a, rings, kekule, {}, &orders);
  }
  refresh_aromaticity(ed);
  // Comes after the refresh so that the orders collected during the repair are applied to its
  // result; without a repair the map is empty.
  reapply_kekule_orders(ed, orders);
  unify_component_groups(ed);
  return true;
}

bool add_ring_at_atom(GraphWithStyle& ed, int32_t atom, int size, bool aromatic) {
  // The new ring gets sides of length 1, whereas fusing takes its side from the bond.
  return commit_ring_plan(ed, build_spiro_ring_plan(ed.graph, atom, size, aromatic, 1.0f));
}

bool fuse_ring_on_bond(GraphWithStyle& ed, int32_t bond, int size, bool aromatic) {
  return commit_ring_plan(ed, build_fused_ring_plan(ed.graph, bond, size, aromatic));
}

}  // namespace quorvane
