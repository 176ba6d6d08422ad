#include "layout2d/macrocycle_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "core/graph_transfer.h"
#include "layout2d/coordgen_layout.h"
#include "layout2d/layout_refinement.h"

namespace quorvane {

namespace {

bool configured_double_bond(const BondRecord& b) {
  return b.order == 2 && (b.stereo == BS_DB_CONF1 || b.stereo == BS_DB_CONF2);
}

}  // namespace

LargeRingPlan plan_large_rings(const MoleculeGraph& g, const std::vector<std::vector<int32_t>>& rings,
                               std::vector<int32_t>* polygon_ring) {
  LargeRingPlan plan = LargeRingPlan::none;
  const std::vector<int32_t>* best = nullptr;
  for (const auto& r : rings) {
    if (r.size() < kLargeRingSize) continue;
    plan = LargeRingPlan::open_chain;
    bool drawable = true;
    for (size_t i = 0; i < r.size() && drawable; ++i) {
      const int32_t b = g.bond_between(r[i], r[(i + 1) % r.size()]);
      if (b < 0 || configured_double_bond(g.bonds[size_t(b)])) drawable = false;
    }
    if (drawable && (!best || r.size() > best->size())) best = &r;
  }
  if (best) {
    // One polygon at a time: the other large rings are parts of its branches
    // or of other components, each laid out on its own.
    if (polygon_ring) *polygon_ring = *best;
    return LargeRingPlan::polygon;
  }
  return plan;
}

namespace {

struct Branch {
  std::vector<int32_t> atoms;    // not on the polygon
  std::vector<int32_t> anchors;  // polygon atoms its place is fitted onto
  size_t roots = 0;              // polygon atoms it is bonded to
  int32_t root = -1;             // the first of them
  // Bonded to polygon atoms other than the two ends of one polygon bond: a ring
  // sharing more than a bond with the large ring, or a bridge across it.
  bool spans = false;
};

// Each connected part of the polygon's component off the polygon, with the
// polygon atoms that fix its place.
std::vector<Branch> polygon_branches(const MoleculeGraph& g, const std::vector<int32_t>& ring,
                                     const std::unordered_set<int32_t>& on_ring) {
  std::vector<Branch> out;
  std::unordered_set<int32_t> seen;
  const size_t n = ring.size();
  for (size_t i = 0; i < n; ++i)
    for (int32_t start : g.neighbors(ring[i])) {
      if (on_ring.count(start) || !seen.insert(start).second) continue;
      Branch br;
      std::set<size_t> roots;
      br.atoms.push_back(start);
      for (size_t k = 0; k < br.atoms.size(); ++k)
        for (int32_t m : g.neighbors(br.atoms[k])) {
          if (on_ring.count(m)) {
            roots.insert(size_t(std::find(ring.begin(), ring.end(), m) - ring.begin()));
          } else if (seen.insert(m).second) {
            br.atoms.push_back(m);
          }
        }
      // A part bonded to two or more ring atoms (a fused or bridging ring) is
      // fitted onto those; a substituent also onto the neighbours of its root,
      // which fix its direction.
      // A spiro ring (one root, two bonds into the part) points straight out
      // from the polygon's centre.
      int bonds_to_root = 0;
      for (int32_t a : br.atoms)
        for (int32_t m : g.neighbors(a))
          if (on_ring.count(m)) ++bonds_to_root;
      std::set<int32_t> anchors;
      for (size_t r : roots) {
        anchors.insert(ring[r]);
        if (roots.size() > 1 || bonds_to_root > 1) continue;
        anchors.insert(ring[(r + 1) % n]);
        anchors.insert(ring[(r + n - 1) % n]);
      }
      br.anchors.assign(anchors.begin(), anchors.end());
      br.roots = roots.size();
      br.root = ring[*roots.begin()];
      const size_t gap = *roots.rbegin() - *roots.begin();
      br.spans = roots.size() > 2 || (roots.size() == 2 && gap != 1 && gap != n - 1);
      out.push_back(std::move(br));
    }
  return out;
}

// The branch from its own layout with its anchors, turned (and mirrored when
// that crowds the polygon less) onto the anchors' polygon positions. False when
// the layout fails or cannot be fitted within half a bond length.
bool place_branch(const MoleculeGraph& g, const Branch& br, const PositionMap& core,
                  const std::vector<PlanarPt>& core_points, float bond_length, PositionMap& out) {
  std::vector<int32_t> ids = br.anchors;
  ids.insert(ids.end(), br.atoms.begin(), br.atoms.end());
  std::sort(ids.begin(), ids.end());
  std::vector<int32_t> source;
  MoleculeGraph sub = extract_subgraph(g, ids, &source);
  if (!run_coordgen_layout(sub, bond_length)) return false;
  std::unordered_map<int32_t, PlanarPt> laid;
  for (size_t i = 0; i < source.size(); ++i) {
    const AtomRecord& r = sub.atoms[i];
    if (!std::isfinite(r.x) || !std::isfinite(r.y)) return false;
    laid[source[i]] = {double(r.x), double(r.y)};
  }
  if (br.anchors.size() == 1) {
    // Turn the part so that its centre lies straight out from the polygon's
    // centre (the origin) beyond its root.
    const int32_t root = br.anchors.front();
    PlanarPt centre;
    for (int32_t a : br.atoms) {
      centre.x += laid[a].x - laid[root].x;
      centre.y += laid[a].y - laid[root].y;
    }
    const PlanarPt at = core.at(root);
    const double turn = std::atan2(at.y, at.x) - std::atan2(centre.y, centre.x);
    const double c = std::cos(turn), s = std::sin(turn);
    for (int32_t a : br.atoms) {
      const double x = laid[a].x - laid[root].x, y = laid[a].y - laid[root].y;
      out[a] = {at.x + c * x - s * y, at.y + s * x + c * y};
    }
    return true;
  }
  PlanarPt sub_mean, core_mean;
  for (int32_t a : br.anchors) {
    sub_mean.x += laid[a].x;
    sub_mean.y += laid[a].y;
    core_mean.x += core.at(a).x;
    core_mean.y += core.at(a).y;
  }
  const double k = double(br.anchors.size());
  sub_mean = {sub_mean.x / k, sub_mean.y / k};
  core_mean = {core_mean.x / k, core_mean.y / k};
  double best = 1e300;
  bool fitted = false;
  for (double mirror : {1.0, -1.0}) {
    double num = 0.0, den = 0.0;
    for (int32_t a : br.anchors) {
      const double x = laid[a].x - sub_mean.x, y = (laid[a].y - sub_mean.y) * mirror;
      const double xc = core.at(a).x - core_mean.x, yc = core.at(a).y - core_mean.y;
      num += yc * x - xc * y;
      den += xc * x + yc * y;
    }
    const double angle = std::atan2(num, den), c = std::cos(angle), s = std::sin(angle);
    auto fitted_at = [&](int32_t a) {
      const double x = laid[a].x - sub_mean.x, y = (laid[a].y - sub_mean.y) * mirror;
      return PlanarPt{core_mean.x + c * x - s * y, core_mean.y + s * x + c * y};
    };
    // A substituent hangs from its root exactly; the root's neighbours only
    // turn it.
    PlanarPt pin;
    if (br.roots == 1) {
      const PlanarPt at = fitted_at(br.root);
      pin = {core.at(br.root).x - at.x, core.at(br.root).y - at.y};
    }
    auto map = [&](int32_t a) {
      const PlanarPt p = fitted_at(a);
      return PlanarPt{p.x + pin.x, p.y + pin.y};
    };
    double residual = 0.0;
    for (int32_t a : br.anchors) {
      const PlanarPt p = fitted_at(a);
      residual = std::max(residual, std::hypot(p.x - core.at(a).x, p.y - core.at(a).y));
    }
    if (residual > 0.5 * bond_length) continue;
    double score = 0.0;
    for (int32_t a : br.atoms) {
      const PlanarPt p = map(a);
      for (const PlanarPt& q : core_points) score += 1.0 / std::max(1e-6, (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
    }
    if (score < best) {
      best = score;
      fitted = true;
      for (int32_t a : br.atoms) out[a] = map(a);
    }
  }
  return fitted;
}

}  // namespace

bool layout_around_polygon(MoleculeGraph& g, const std::vector<int32_t>& ring, float bond_length) {
  const size_t n = ring.size();
  if (n < 3) return false;
  const double radius = double(bond_length) / (2.0 * std::sin(std::numbers::pi / double(n)));
  PositionMap pos;
  std::vector<PlanarPt> core_points;
  for (size_t i = 0; i < n; ++i) {
    const double angle = 2.0 * std::numbers::pi * double(i) / double(n);
    pos[ring[i]] = {radius * std::cos(angle), radius * std::sin(angle)};
    core_points.push_back(pos[ring[i]]);
  }
  const PositionMap core = pos;
  const std::unordered_set<int32_t> on_ring(ring.begin(), ring.end());
  try {
    const std::vector<Branch> branches = polygon_branches(g, ring, on_ring);
    // A polygon cannot draw the small rings of a branch that spans: the
    // stretch of the large ring inside one (a pyranose of a cyclodextrin) lies
    // on the polygon's arc, nearly straight, and its atoms' branches cross.
    for (const Branch& br : branches)
      if (br.spans) return false;
    for (const Branch& br : branches)
      if (!place_branch(g, br, core, core_points, bond_length, pos)) return false;
  } catch (const std::exception&) {
    return false;
  }

  // The rest of the graph (other components) by its own layout, to the right.
  float max_x = -1e30f;
  for (const auto& [a, p] : pos) max_x = std::max(max_x, float(p.x));
  std::vector<int32_t> rest;
  for (int32_t a : g.atom_slots())
    if (!pos.count(a)) rest.push_back(a);
  if (!rest.empty()) {
    std::vector<int32_t> source;
    MoleculeGraph sub = extract_subgraph(g, rest, &source);
    if (!run_coordgen_layout(sub, bond_length)) return false;
    float sub_min_x = 1e30f;
    for (int32_t a : sub.atom_slots()) sub_min_x = std::min(sub_min_x, sub.atoms[size_t(a)].x);
    const double shift = double(max_x) + 2.0 * bond_length - sub_min_x;
    for (size_t i = 0; i < source.size(); ++i) pos[source[i]] = {sub.atoms[i].x + shift, double(sub.atoms[i].y)};
  }

  double mx = 0.0, my = 0.0;
  for (const auto& [a, p] : pos) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    mx += p.x;
    my += p.y;
  }
  mx /= double(pos.size());
  my /= double(pos.size());
  for (const auto& [a, p] : pos) {
    AtomRecord& r = g.atoms[size_t(a)];
    r.x = float(p.x - mx);
    r.y = float(p.y - my);
    r.z = 0.0f;
  }
  return true;
}

}  // namespace quorvane
