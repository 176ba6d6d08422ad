/*
 * Turns atom coordinates and an electron-count model into the directions that orbital lobes are
 * drawn along. hybrid_frame runs first and p_orbital_axis reads its result, so both need the same
 * model for the same atom. pi_bond_frame runs both steps on a multiple bond, then derives one axis
 * shared by its two atoms and a pair of normalised coefficients. Degenerate geometry falls back to
 * a fixed or perpendicular direction instead of failing.
 */
#include "depict/orbital_frames.h"

#include <cmath>

namespace quorvane {

namespace {

Dir3 add(Dir3 a, Dir3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Dir3 sub(Dir3 a, Dir3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Dir3 mul(Dir3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(Dir3 a, Dir3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Dir3 cross(Dir3 a, Dir3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double norm2(Dir3 a) { return dot(a, a); }

// A length of 1e-9 or less returns the fallback unchanged, which keeps coincident atoms and
// parallel vectors from dividing by zero. The fallback itself is not normalised.
Dir3 unit(Dir3 v, Dir3 fallback) {
  const double l = std::sqrt(norm2(v));
  return l > 1e-9 ? mul(v, 1 / l) : fallback;
}

Dir3 position_of(const MoleculeGraph& g, int atom) {
  const AtomRecord& a = g.atoms[size_t(atom)];
  return {a.x, a.y, std::isnan(a.z) ? 0.0 : double(a.z)};
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// Crossing with z first gives a result in the page: (1,0,0) yields (0,-1,0). Only a d almost
// parallel to z, or almost zero, reaches the second attempt.
Dir3 any_perpendicular(Dir3 d) {
  const Dir3 a = cross(d, {0, 0, 1});
  if (norm2(a) > 1e-9) return unit(a, {1, 0, 0});
  const Dir3 b = cross(d, {0, 1, 0});
  if (norm2(b) > 1e-9) return unit(b, {1, 0, 0});
  return {1, 0, 0};
}

// Rodrigues rotation, which holds only for a unit k. Turning (1,0,0) about (0,0,1) by a quarter
// turn gives (0,1,0).
Dir3 rotate_about_axis(Dir3 v, Dir3 k, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return add(add(mul(v, c), mul(cross(k, v), s)), mul(k, dot(k, v) * (1 - c)));
}

HybridFrame hybrid_frame(const MoleculeGraph& g, int atom, const AtomOrbitalModel& model) {
  HybridFrame f;
  f.position = position_of(g, atom);
  // The whole graph is tested, not just this atom's surroundings, so one raised atom changes how p
  // axes are chosen throughout the drawing.
  for (int32_t a : g.atom_slots()) {
    const float z = g.atoms[size_t(a)].z;
    if (!std::isnan(z) && std::fabs(z) > 0.01f) {
      f.flat = false;
      break;
    }
  }
  // Entry i belongs to model.neighbours[i]; later lookups of a bond direction by neighbour
  // position rely on this order.
  for (int32_t nb : model.neighbours) f.bond_dirs.push_back(unit(sub(position_of(g, nb), f.position), {1, 0, 0}));
  const size_t nbonds = f.bond_dirs.size();
  Dir3 n{0, 0, 1};
  if (nbonds >= 2) {
    n = cross(f.bond_dirs[0], f.bond_dirs[1]);
    if (norm2(n) < 1e-9) n = any_perpendicular(f.bond_dirs[0]);
  } else if (nbonds == 1) {
    const int b = model.neighbours[0];
    const Dir3 pb = position_of(g, b);
    bool further = false, found = false;
    // A terminal atom has no plane of its own, so it borrows the plane of its neighbour's other
    // bonds. A carbonyl oxygen thus gets the same plane as its carbon.
    for (int32_t c : g.neighbors(b)) {
      if (c == atom) continue;
      further = true;
      const Dir3 cand = cross(f.bond_dirs[0], unit(sub(position_of(g, c), pb), {1, 0, 0}));
      if (norm2(cand) > 1e-9) {
        n = cand;
        found = true;
        break;
      }
    }
    if (!found) n = further ? any_perpendicular(f.bond_dirs[0]) : Dir3{0, 0, 1};
  }
  n = unit(n, {0, 0, 1});
  // The cross product's sign depends on neighbour order; forcing z >= 0 removes that dependence
  // unless the normal lies in the page.
  if (n.z < 0) n = mul(n, -1);
  f.normal = n;

  const double theta = std::acos(-1.0 / 3.0);
  auto push = [&](Dir3 v) { f.free_dirs.push_back(unit(v, v)); };
  const std::vector<Dir3>& d = f.bond_dirs;
  // Bond counts without a branch, such as sp with two bonds, leave free_dirs empty.
  switch (model.hybridisation) {
    case 1:
      if (nbonds == 0) {
        push({1, 0, 0});
        push({-1, 0, 0});
      } else if (nbonds == 1) {
        push(mul(d[0], -1));
      }
      break;
    case 2:
      if (nbonds == 0) {
        for (double deg : {-90.0, 30.0, 150.0}) push({std::cos(deg * kPi / 180), std::sin(deg * kPi / 180), 0});
      } else if (nbonds == 1) {
        // w lies in the plane and at right angles to the bond, so the two hybrids stand 120
        // degrees from it on either side. A bond along (1,0,0) with normal (0,0,1) gives about
        // (-0.5, 0.87, 0) and (-0.5, -0.87, 0).
        const Dir3 w = unit(cross(n, d[0]), any_perpendicular(d[0]));
        const double c = std::cos(2 * kPi / 3), s = std::sin(2 * kPi / 3);
        push(add(mul(d[0], c), mul(w, s)));
        push(sub(mul(d[0], c), mul(w, s)));
      } else if (nbonds == 2) {
        push(unit(mul(add(d[0], d[1]), -1), unit(cross(n, d[0]), any_perpendicular(d[0]))));
      }
      break;
    case 3:
      if (nbonds == 0) {
        const Dir3 down{0, -1, 0};
        push(down);
        for (int j = 0; j < 3; ++j)
          push(add(mul(down, std::cos(theta)), mul(rotate_about_axis({1, 0, 0}, down, j * 2 * kPi / 3), std::sin(theta))));
      } else if (nbonds == 1) {
        const Dir3 w = unit(cross(n, d[0]), any_perpendicular(d[0]));
        for (int j = 0; j < 3; ++j)
          push(add(mul(d[0], std::cos(theta)), mul(rotate_about_axis(w, d[0], j * 2 * kPi / 3), std::sin(theta))));
      } else if (nbonds == 2) {
        // b points away from both bonds, and the two hybrids tilt from it by half the tetrahedral
        // angle, about 54.7 degrees, above and below the bond plane.
        const Dir3 b = unit(mul(add(d[0], d[1]), -1), n);
        Dir3 m = unit(cross(d[0], d[1]), n);
        if (m.z < 0) m = mul(m, -1);
        push(add(mul(b, std::cos(theta / 2)), mul(m, std::sin(theta / 2))));
        push(sub(mul(b, std::cos(theta / 2)), mul(m, std::sin(theta / 2))));
      } else if (nbonds == 3) {
        push(unit(mul(add(add(d[0], d[1]), d[2]), -1), n));
      }
      break;
    default:
      break;
  }
  return f;
}

// index matters only for sp atoms: 0 is the axis perpendicular to the bond within the frame's
// plane, anything else the one perpendicular to both.
Dir3 p_orbital_axis(const MoleculeGraph& g, int atom, const AtomOrbitalModel& model, const HybridFrame& frame,
                    int index) {
  if (model.hybridisation == 1) {
    const Dir3 u = frame.bond_dirs.empty() ? Dir3{1, 0, 0} : frame.bond_dirs[0];
    const Dir3 a = unit(cross(frame.normal, u), any_perpendicular(u));
    if (index == 0) return a;
    return unit(cross(u, a), frame.normal);
  }
  // In a flat drawing the real p axis points along z and would be seen end on, so a direction in
  // the page stands in for it. Aromatic atoms all take the same one, which keeps a ring's lobes
  // parallel; others go across their first multiple bond, or their first bond if there is none.
  if (frame.flat) {
    const bool aromatic = g.atoms[size_t(atom)].aromatic != 0;
    if (aromatic || frame.bond_dirs.empty()) return {0, -1, 0};
    auto across = [](Dir3 d) { return unit({-d.y, d.x, 0}, {0, -1, 0}); };
    for (size_t i = 0; i < model.neighbours.size(); ++i) {
      const int32_t b = g.bond_between(atom, model.neighbours[i]);
      if (b >= 0 && g.bonds[size_t(b)].order >= 2) return across(frame.bond_dirs[i]);
    }
    return across(frame.bond_dirs[0]);
  }
  return frame.normal;
}

// Hückel Coulomb parameters relative to carbon at 0. Every element other than nitrogen and oxygen
// is treated like carbon.
double huckel_h(const MoleculeGraph& g, int atom) {
  const AtomRecord& a = g.atoms[size_t(atom)];
  if (a.elem == 8) return a.charge > 0 ? 2.5 : 1.0;
  if (a.elem == 7) return a.charge > 0 ? 2.0 : 0.5;
  return 0;
}

bool pi_bond_frame(const MoleculeGraph& g, const OrbitalRecord& rec, PiBondFrame& out) {
  const int A = rec.atom, B = rec.ref_atom;
  if (!g.is_atom_live(A) || !g.is_atom_live(B)) return false;
  const int L = multiple_bond_order(g, A, B);
  if (L < 2) return false;
  int partner_override = 0;
  // The partner's override comes from the first orbital record placed on B, since this record
  // carries only the one for A.
  for (const OrbitalRecord& r : g.orbitals)
    if (r.atom == B) {
      partner_override = r.hyb_override;
      break;
    }
  const AtomOrbitalModel ma = atom_orbital_model(g, A, rec.hyb_override);
  const AtomOrbitalModel mb = atom_orbital_model(g, B, partner_override);
  auto pi_capable = [](int h) { return h == 1 || h == 2; };
  if (!pi_capable(ma.hybridisation) || !pi_capable(mb.hybridisation)) return false;
  // Two sp ends of a triple bond give two pi orbitals, index 0 and 1; an sp2 end has just one p
  // orbital to share.
  const int pi_count = (ma.hybridisation == 1 && mb.hybridisation == 1) ? L - 1 : 1;
  if (rec.index < 0 || rec.index >= pi_count) return false;
  out.frame_a = hybrid_frame(g, A, ma);
  out.frame_b = hybrid_frame(g, B, mb);
  Dir3 raw;
  // An sp2 end has a single possible p axis, so it decides for both atoms; index selects an axis
  // only when both ends are sp.
  if (ma.hybridisation == 2) raw = p_orbital_axis(g, A, ma, out.frame_a, 0);
  else if (mb.hybridisation == 2) raw = p_orbital_axis(g, B, mb, out.frame_b, 0);
  else raw = p_orbital_axis(g, A, ma, out.frame_a, rec.index);
  const Dir3 e = unit(sub(out.frame_b.position, out.frame_a.position), {1, 0, 0});
  // Removing the part along the bond keeps the shared axis perpendicular to it.
  out.axis = unit(sub(raw, mul(e, dot(raw, e))), any_perpendicular(e));
  const double ha = huckel_h(g, A), hb = huckel_h(g, B);
  // x is a root of the two-by-two Hückel matrix with diagonal ha, hb and coupling 1, and (1, x -
  // ha) is its eigenvector. The larger root is the bonding one. For C=O with A the carbon, ha = 0
  // and hb = 1 give x = 1.618 and coefficients 0.53 and 0.85 for pi, and 0.85 and -0.53 for pi*.
  const double mean = (ha + hb) / 2, r = std::sqrt(((ha - hb) / 2) * ((ha - hb) / 2) + 1);
  const double x = rec.kind == 5 ? mean + r : mean - r;
  const double t = x - ha;
  out.coef_a = 1 / std::sqrt(1 + t * t);
  out.coef_b = t / std::sqrt(1 + t * t);
  return true;
}

}  // namespace quorvane
