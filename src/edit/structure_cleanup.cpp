/*
 * Gives molecules of a drawing fresh 2D coordinates while keeping their place on the page and
 * their stereo. Clean-up copies each chosen part into a graph of its own, lays that copy out, fits
 * it rigidly onto the old points and straightens substituents at fused ring atoms; only then do
 * coordinates and wedges go back through the atom and bond maps, so the drawing keeps its own atom
 * and bond ids. Both editing commands recheck stereo and set up the wedge guard before they look
 * for work, and count an edit only when there is some. Flattening changes z alone.
 */
#include "edit/structure_cleanup.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "chem/aromaticity.h"
#include "chem/sssr.h"
#include "chem/stereo_recheck.h"
#include "core/graph_components.h"
#include "edit/atom_geometry.h"
#include "edit/edit_frame.h"
#include "edit/edit_helpers.h"
#include "layout2d/wedge_restoration.h"
#include "layout2d/coordgen_layout.h"

namespace quorvane {

namespace {

bool finite_xy(const AtomRecord& a) { return std::isfinite(a.x) && std::isfinite(a.y); }

// A length of 1e-6 or less, or NaN, gives the zero vector, which place_angular_substituents
// recognises by its length.
VecPt unit_or_zero(double x, double y) {
  const double l = std::hypot(x, y);
  if (!(l > 1e-6)) return {0.0f, 0.0f};
  return {float(x / l), float(y / l)};
}

}  // namespace

// Closed-form least squares: points pair up by index, both sets are taken relative to their
// centroids, and one angle is solved for the plain and one for the mirrored case. Surplus points
// of the longer list are ignored, and no pair at all gives the identity. The mirror negates x
// about the new centroid before the rotation, so whoever applies the fit must keep that order.
RigidFit fit_rigid_2d(const std::vector<VecPt>& n_pts, const std::vector<VecPt>& o_pts) {
  RigidFit best;
  const size_t count = std::min(n_pts.size(), o_pts.size());
  if (count == 0) return best;
  float nx = 0, ny = 0, ox = 0, oy = 0;
  for (size_t i = 0; i < count; ++i) {
    nx += n_pts[i].x;
    ny += n_pts[i].y;
    ox += o_pts[i].x;
    oy += o_pts[i].y;
  }
  const VecPt n{nx / float(count), ny / float(count)}, o{ox / float(count), oy / float(count)};
  double best_error = 1e300;
  for (bool mirrored : {false, true}) {
    double s = 0.0, c = 0.0;
    for (size_t i = 0; i < count; ++i) {
      const double ax = (mirrored ? -1.0 : 1.0) * (n_pts[i].x - n.x), ay = n_pts[i].y - n.y;
      const double bx = o_pts[i].x - o.x, by = o_pts[i].y - o.y;
      // The sums of cross and dot products give the best angle as atan2(s, c). A new offset (1, 0)
      // against an old one (0, 1) adds 1 to s and 0 to c, which is a quarter turn.
      s += ax * by - ay * bx;
      c += ax * bx + ay * by;
    }
    const double theta = std::atan2(s, c), ct = std::cos(theta), st = std::sin(theta);
    double error = 0.0;
    for (size_t i = 0; i < count; ++i) {
      const double ax = (mirrored ? -1.0 : 1.0) * (n_pts[i].x - n.x), ay = n_pts[i].y - n.y;
      const double rx = ax * ct - ay * st, ry = ax * st + ay * ct;
      const double dx = rx - (o_pts[i].x - o.x), dy = ry - (o_pts[i].y - o.y);
      error += dx * dx + dy * dy;
    }
    // Residuals of 1.00 plain and 0.99 mirrored keep the plain fit, since 0.99 * 1.02 = 1.0098.
    // Exact ties, such as a single point, also stay plain because that case is tried first and the
    // comparison is strict.
    if (mirrored) error *= 1.02;
    if (error < best_error) {
      best_error = error;
      best = {mirrored, float(ct), float(st), n, o};
    }
  }
  return best;
}

void place_angular_substituents(MoleculeGraph& g) {
  const RingSet rings = find_sssr(g);
  std::set<int32_t> in_ring;
  for (const Ring& r : rings) in_ring.insert(r.begin(), r.end());
  std::vector<float> lengths;
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    // Bonds to hydrogen stay out of the median.
    if (g.atoms[size_t(r.atom1)].elem == 1 || g.atoms[size_t(r.atom2)].elem == 1) continue;
    lengths.push_back(std::hypot(g.atoms[size_t(r.atom1)].x - g.atoms[size_t(r.atom2)].x,
                                 g.atoms[size_t(r.atom1)].y - g.atoms[size_t(r.atom2)].y));
  }
  if (!lengths.empty()) {
    std::nth_element(lengths.begin(), lengths.begin() + ptrdiff_t(lengths.size() / 2), lengths.end());
    const float median = lengths[lengths.size() / 2];
    for (int32_t k : in_ring) {
      if (!g.is_atom_live(k)) continue;
      std::vector<int32_t> ring_nbrs, others;
      // A neighbour counts here when it lies in some ring, not necessarily one that holds k, so
      // the fusion_neighbor test below is still needed.
      for (int32_t n : g.neighbors(k)) (in_ring.count(n) ? ring_nbrs : others).push_back(n);
      if (ring_nbrs.size() != 3 || others.size() != 1) continue;
      const int32_t s = others[0];
      const int32_t f = fusion_neighbor(g, k, rings);
      if (f < 0) continue;
      const AtomRecord kp = g.atoms[size_t(k)];
      VecPt d{0.0f, 0.0f};
      bool found = false;
      for (int32_t v : ring_nbrs) {
        const VecPt u = unit_or_zero(double(kp.x) - g.atoms[size_t(v)].x, double(kp.y) - g.atoms[size_t(v)].y);
        // This accepts a ring bond within about 10 degrees of vertical. The first one found sets
        // the direction in place of the fusion bond.
        if (std::fabs(u.y) >= 0.98481f) {
          d = u;
          found = true;
          break;
        }
      }
      if (!found) d = unit_or_zero(double(kp.x) - g.atoms[size_t(f)].x, double(kp.y) - g.atoms[size_t(f)].y);
      // The direction is either a unit vector or zero, so this skips an atom lying on its fusion
      // neighbour.
      if (std::hypot(d.x, d.y) < 0.5f) continue;
      // The substituent: everything reached from s without passing k.
      std::vector<int32_t> part, stack{s};
      // Having k in the set from the start keeps the walk on the substituent's side.
      std::set<int32_t> seen{s, k};
      bool closes = false;
      while (!stack.empty() && !closes && part.size() <= 64) {
        const int32_t a = stack.back();
        stack.pop_back();
        part.push_back(a);
        for (int32_t n : g.neighbors(a)) {
          // Coming back to k from an atom other than s means the branch is bound to k twice, and
          // turning it would tear that second bond.
          if (n == k && a != s) closes = true;
          if (seen.insert(n).second) stack.push_back(n);
        }
      }
      if (closes || part.size() > 64) continue;
      const AtomRecord sp = g.atoms[size_t(s)];
      const float sx = sp.x - kp.x, sy = sp.y - kp.y, sl = std::hypot(sx, sy);
      const float phi = std::atan2(d.y, d.x) - std::atan2(sy, sx);
      // The shift runs along the new direction after the turn, so the branch stays rigid while its
      // first bond takes the median length: a bond of 1.5 with a median of 1.0 moves the branch
      // back by 0.5.
      const VecPt shift = sl > 1e-6f ? VecPt{(median - sl) * d.x, (median - sl) * d.y} : VecPt{0, 0};
      const float c = std::cos(phi), sn = std::sin(phi);
      for (int32_t p : part) {
        AtomRecord& r = g.atoms[size_t(p)];
        const float px = r.x - kp.x, py = r.y - kp.y;
        r.x = kp.x + c * px - sn * py + shift.x;
        r.y = kp.y + sn * px + c * py + shift.y;
      }
    }
  }
  restore_stereo_after_layout(g);
}

void clean_up_structure(GraphWithStyle& ed, const std::vector<int32_t>* atoms) {
  MoleculeGraph& g = ed.graph;
  // This has to precede the layout, while coordinates and wedges still belong together, because
  // the new drawing gets its stereo from what is stored.
  recheck_stereo(g, nullptr);
  WedgeRepairGuard guard(ed);
  // Nothing to clean records no undo step.
  bool any = false;
  if (atoms) {
    for (int32_t a : *atoms) any = any || g.is_atom_live(a);
  } else {
    any = g.live_atom_count > 0;
  }
  if (!any) return;
  count_edit(ed);
  RingCache rings;
  perceive_aromaticity(g, rings);

  // The parts to clean: those of the listed atoms, or all, in the order of
  // their smallest atom.
  const std::vector<std::vector<int32_t>> parts = drawn_parts(g);
  // A null list marks every slot. With a list, one live atom is enough to choose its whole part.
  std::vector<uint8_t> listed(size_t(g.atom_slot_count), atoms ? 0 : 1);
  if (atoms)
    for (int32_t a : *atoms)
      if (g.is_atom_live(a)) listed[size_t(a)] = 1;
  std::vector<size_t> chosen;
  for (size_t k = 0; k < parts.size(); ++k)
    if (std::any_of(parts[k].begin(), parts[k].end(), [&](int32_t a) { return listed[size_t(a)] != 0; }))
      chosen.push_back(k);

  for (size_t k : chosen) {
    const std::vector<int32_t>& component = parts[k];
    std::vector<uint8_t> mask(size_t(g.atom_slot_count), 0);
    for (int32_t a : component) mask[size_t(a)] = 1;
    MergeOptions options;
    options.selection = &mask;
    MoleculeGraph copy;
    std::unordered_map<int32_t, int32_t> bond_map;
    const std::unordered_map<int32_t, int32_t> atom_map = copy.merge_from(g, options, &bond_map);
    layout_2d(copy, 1.0f);

    std::vector<VecPt> new_points, old_points;
    for (int32_t a : component) {
      const AtomRecord& old = g.atoms[size_t(a)];
      // Atoms without usable old coordinates do not steer the fit but still receive new ones. If
      // none is usable, the part stays where the layout put it.
      if (!finite_xy(old)) continue;
      const AtomRecord& now = copy.atoms[size_t(atom_map.at(a))];
      new_points.push_back({now.x, now.y});
      old_points.push_back({old.x, old.y});
    }
    if (!new_points.empty()) {
      const RigidFit t = fit_rigid_2d(new_points, old_points);
      for (int32_t a : copy.atom_slots()) {
        AtomRecord& r = copy.atoms[size_t(a)];
        float q = r.x - t.new_centroid.x;
        if (t.mirrored) q = -q;
        const float y = r.y - t.new_centroid.y;
        r.x = t.cos * q - t.sin * y + t.old_centroid.x;
        r.y = t.sin * q + t.cos * y + t.old_centroid.y;
      }
      // Mirroring reverses what each wedge says, so the wedges are drawn again from the stored
      // parities.
      if (t.mirrored) restore_stereo_after_layout(copy);
    }
    place_angular_substituents(copy);
    for (int32_t a : component) {
      const AtomRecord& now = copy.atoms[size_t(atom_map.at(a))];
      AtomRecord& r = g.atoms[size_t(a)];
      r.x = now.x;
      r.y = now.y;
      if (!std::isnan(r.z)) r.z = 0.0f;
    }
    for (const auto& [old_bond, new_bond] : bond_map) {
      BondRecord& w = g.bonds[size_t(old_bond)];
      const BondRecord& c = copy.bonds[size_t(new_bond)];
      // A wedge starts at atom1, so the drawing's bond must run the same way as the copy's before
      // the mark is taken over.
      if (c.atom1 != atom_map.at(w.atom1)) reverse_bond(w);
      w.stereo = c.stereo;
    }
  }
  refresh_double_bond_stereo(ed);
}

void flatten_structure(GraphWithStyle& ed) {
  MoleculeGraph& g = ed.graph;
  recheck_stereo(g, nullptr);
  WedgeRepairGuard guard(ed);
  bool deep = false;
  // A NaN depth does not count as deep here, but once some atom is deep every z becomes 0, NaN
  // included.
  for (int32_t a : g.atom_slots()) deep = deep || std::fabs(g.atoms[size_t(a)].z) > 1e-6f;
  if (!deep) return;
  count_edit(ed);
  for (int32_t a : g.atom_slots()) g.atoms[size_t(a)].z = 0.0f;
}

}  // namespace quorvane
