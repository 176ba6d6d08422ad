/*
 * Lays out a carbon chain from a start point or atom towards a target, then adds it to the graph.
 * Planning only reads the graph, so it can be repeated freely during a drag; the commit makes the
 * changes from the plan alone. The point list includes the start only when no existing atom serves
 * as start, and the commit relies on this when it joins the chain on.
 */
#include "edit/chain_builder.h"

#include <algorithm>
#include <cmath>

#include "edit/atom_geometry.h"
#include "edit/edit_frame.h"
#include "edit/edit_helpers.h"

namespace quorvane {

ChainPlan build_chain_plan(const MoleculeGraph& g, int32_t start_atom, VecPt start_point,
                           VecPt target, bool zigzag, float bond_length) {
  ChainPlan plan;
  plan.start_atom = start_atom;
  plan.start_point = start_point;
  // Written as a negated test so that a length that is not a number is refused too.
  if (!(bond_length > 1e-6f)) {
    plan.error = "bad bond length";
    return plan;
  }
  if (start_atom >= 0) {
    if (!g.is_atom_live(start_atom)) {
      plan.error = "no such atom";
      return plan;
    }
    plan.start_point = {g.atoms[size_t(start_atom)].x, g.atoms[size_t(start_atom)].y};
  }
  const VecPt s = plan.start_point;
  const float dx = target.x - s.x, dy = target.y - s.y;
  const float dist = std::hypot(dx, dy);
  constexpr float kHalfAngle = 0.5235988f;
  // Each zig-zag bond leans 30 degrees off the drag line and so gains only 0.866 of its length.
  // With unit bonds, a drag of 3 gives 3 / 0.866 = 3.46, rounded to 3 bonds.
  const float advance = zigzag ? bond_length * std::cos(kHalfAngle) : bond_length;
  long n = std::lround(double(dist) / double(advance));
  // Too short a drag leaves the plan not ok but with no error text.
  if (n < 1) return plan;
  n = std::min(n, 200L);
  const float theta = std::atan2(dy, dx);
  const float a = zigzag ? kHalfAngle : 0.0f;
  float sign = -1.0f;
  if (start_atom >= 0 && zigzag) {
    // The first bond may lean to either side of the drag line; the side with more clearance round
    // the start atom wins, and a tie keeps the default lean.
    const VecPt up{std::cos(theta + a), std::sin(theta + a)};
    const VecPt down{std::cos(theta - a), std::sin(theta - a)};
    if (point_clearance(g, start_atom, s, up, -1) > point_clearance(g, start_atom, s, down, -1))
      sign = 1.0f;
  }
  // A free chain of n bonds needs n + 1 new atoms, one grown from an atom only n.
  if (start_atom < 0) plan.points.push_back(s);
  VecPt p = s;
  for (long i = 0; i < n; ++i) {
    p = {p.x + bond_length * std::cos(theta + sign * a), p.y + bond_length * std::sin(theta + sign * a)};
    plan.points.push_back(p);
    sign = -sign;
  }
  plan.ok = true;
  return plan;
}

int32_t commit_chain_plan(GraphWithStyle& ed, const ChainPlan& plan) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  // The start atom is checked again because the graph may have changed since the plan was made.
  if (!plan.ok || plan.points.empty() || (plan.start_atom >= 0 && !g.is_atom_live(plan.start_atom)))
    return -1;
  count_edit(ed);
  std::vector<int32_t> ids;
  for (const VecPt& p : plan.points) ids.push_back(add_plain_atom(g, 6, p.x, p.y));
  if (plan.start_atom >= 0) {
    // The sum must be taken before the joining bond, as the hydrogen adjustment is given the old
    // value.
    const float old_sum = incident_order_sum(ed, plan.start_atom);
    g.add_bond(plan.start_atom, ids.front(), 1, BT_SINGLE);
    adjust_explicit_hydrogens(ed, plan.start_atom, old_sum);
    clear_and_reperceive(g, plan.start_atom);
  }
  for (size_t i = 1; i < ids.size(); ++i) g.add_bond(ids[i - 1], ids[i], 1, BT_SINGLE);
  unify_component_groups(ed);
  return ids.back();
}

}  // namespace quorvane
