/*
 * Sums the seven kinds of MMFF94s energy term and, on request, their analytic gradient. Each term
 * function returns its energy and adds dE/dr to a shared array when the pointer g is not null, so
 * one code path serves both energy-only and force calls. Angle and stretch-bend terms share one
 * geometry helper and one routine that carries a derivative by the cosine over to the three atoms.
 * Atom indices in the terms are positions in the coordinate array. The entry point picks terms by
 * mask and flips the sign only once, at the end, to turn the gradient into forces.
 */
#include "geom3d/mmff_energy.h"

#include <algorithm>
#include <cmath>

#include "geom3d/vec3_ops.h"

namespace quorvane {

namespace {

using namespace v3;

constexpr double kRadToDeg = 57.29577951308232;
constexpr double kUnit = 143.9325;
// Energies take angles in degrees, but the gradient needs derivatives per radian; twice this
// constant times 180/pi gives kStretchBendK.
constexpr double kBendK = 0.021922173386725217;    // 143.9325 (pi/180)^2 / 2
constexpr double kStretchBendK = 2.5120960256267386;  // 143.9325 pi/180
constexpr double kCoulomb = 332.0716;

using Grad = std::vector<Vec3>*;

// Inlined into every pair term: called, it cost a tenth of a minimisation.
[[gnu::always_inline]] inline void add_pair(Grad g, int i, int j, const Vec3& d) {
  add_scaled((*g)[size_t(i)], d, 1.0);
  add_scaled((*g)[size_t(j)], d, -1.0);
}

// Stands in for the gradient when two atoms coincide and their difference vector has no direction.
// The equal and opposite diagonal push lets a minimiser separate them.
void add_push(Grad g, int i, int j, double push) {
  add_pair(g, i, j, {push, push, push});
}

double bond_energy(const MMFFBondTerm& t, const std::vector<Vec3>& x, Grad g) {
  const Vec3 d = sub(x[size_t(t.i)], x[size_t(t.j)]);
  const double R = norm(d), dr = R - t.r0;
  // Quartic stretch, with 71.96625 as half of kUnit. At dr = 0.1 the bracket is 1 - 0.2 + 0.0233 =
  // 0.8233, so the energy is about 0.59 kb.
  const double e = 71.96625 * t.kb * dr * dr * (1.0 - 2.0 * dr + 2.3333333333333335 * dr * dr);
  if (g) {
    if (R > 0) {
      const double de = kUnit * t.kb * dr * (1.0 - 3.0 * dr + 4.666666666666667 * dr * dr);
      add_pair(g, t.i, t.j, mul(d, de / R));
    } else {
      add_push(g, t.i, t.j, 0.01 * t.kb);
    }
  }
  return e;
}

// Integer powers by multiplication: std::pow took half the time of a minimisation.
double pow6(double x) {
  const double x3 = x * x * x;
  return x3 * x3;
}
double pow7(double x) { return pow6(x) * x; }

// Adds dE/d(cos theta) chained through the angle i-j-k.
void add_cos_gradient(Grad g, int i, int j, int k, const Vec3& ui, const Vec3& uk, double li,
                      double lk, double c, double de_dcos) {
  // The derivative of the cosine by an outer atom is perpendicular to its own arm and shrinks with
  // the arm's length. The centre takes minus the sum, so the term exerts no net force.
  const Vec3 gi = mul(sub(uk, mul(ui, c)), de_dcos / li);
  const Vec3 gk = mul(sub(ui, mul(uk, c)), de_dcos / lk);
  add_scaled((*g)[size_t(i)], gi, 1.0);
  add_scaled((*g)[size_t(k)], gk, 1.0);
  add_scaled((*g)[size_t(j)], add(gi, gk), -1.0);
}

struct AngleGeometry {
  bool ok = false;
  Vec3 ui, uk;
  double li = 0, lk = 0, c = 0, theta = 0;  // theta in degrees
};

AngleGeometry angle_geometry(const std::vector<Vec3>& x, int i, int j, int k) {
  AngleGeometry a;
  const Vec3 ri = sub(x[size_t(i)], x[size_t(j)]), rk = sub(x[size_t(k)], x[size_t(j)]);
  a.li = norm(ri);
  a.lk = norm(rk);
  // A zero-length arm has no direction; ok stays false and the callers then add neither energy nor
  // gradient.
  if (a.li < 1e-12 || a.lk < 1e-12) return a;
  a.ui = mul(ri, 1.0 / a.li);
  a.uk = mul(rk, 1.0 / a.lk);
  // Rounding can push the dot product just past 1, where acos would return NaN.
  a.c = std::clamp(dot(a.ui, a.uk), -1.0, 1.0);
  a.theta = std::acos(a.c) * kRadToDeg;
  a.ok = true;
  return a;
}

double angle_energy(const MMFFAngleTerm& t, const std::vector<Vec3>& x, Grad g) {
  const AngleGeometry a = angle_geometry(x, t.i, t.j, t.k);
  if (!a.ok) return 0.0;
  double e, de_dtheta;
  const double s = std::sqrt(std::max(0.0, 1.0 - a.c * a.c));
  // Linear centres use 1 + cos(theta), which is zero at 180 degrees and ignores theta0.
  if (t.linear) {
    e = kUnit * t.ka * (1.0 + a.c);
    de_dtheta = -kUnit * t.ka * s;
  } else {
    const double dt = a.theta - t.theta0;
    e = kBendK * t.ka * dt * dt * (1.0 - 0.006981317 * dt);
    // Derivative per radian, where 0.0104719755 is 1.5 times the cubic constant above. Both must
    // change together or the forces stop matching the energy.
    de_dtheta = kStretchBendK * t.ka * dt * (1.0 - 0.0104719755 * dt);
  }
  // Since d(theta)/d(cos) is -1/sin(theta), the floor on s avoids a division by zero at a straight
  // angle.
  if (g) add_cos_gradient(g, t.i, t.j, t.k, a.ui, a.uk, a.li, a.lk, a.c,
                          de_dtheta / -std::max(s, 1e-8));
  return e;
}

double stretch_bend_energy(const MMFFStretchBendTerm& t, const std::vector<Vec3>& x, Grad g) {
  const AngleGeometry a = angle_geometry(x, t.i, t.j, t.k);
  if (!a.ok) return 0.0;
  const double dt = a.theta - t.theta0, dri = a.li - t.r0_ij, drk = a.lk - t.r0_kj;
  const double e = kStretchBendK * dt * (t.kba_ijk * dri + t.kba_kji * drk);
  if (g) {
    const double s = std::sqrt(std::max(0.0, 1.0 - a.c * a.c));
    // The product depends on the angle and on both lengths. This is the angle part per radian,
    // which is why kUnit replaces kStretchBendK; the two length parts follow along the arms.
    const double de_dtheta = kUnit * (t.kba_ijk * dri + t.kba_kji * drk);
    add_cos_gradient(g, t.i, t.j, t.k, a.ui, a.uk, a.li, a.lk, a.c, de_dtheta / -std::max(s, 1e-8));
    const Vec3 gi = mul(a.ui, kStretchBendK * dt * t.kba_ijk);
    const Vec3 gk = mul(a.uk, kStretchBendK * dt * t.kba_kji);
    add_scaled((*g)[size_t(t.i)], gi, 1.0);
    add_scaled((*g)[size_t(t.k)], gk, 1.0);
    add_scaled((*g)[size_t(t.j)], add(gi, gk), -1.0);
  }
  return e;
}

double torsion_energy(const MMFFTorsionTerm& t, const std::vector<Vec3>& x, Grad g) {
  const Vec3 &pi = x[size_t(t.i)], &pj = x[size_t(t.j)], &pk = x[size_t(t.k)], &pl = x[size_t(t.l)];
  const Vec3 rji = sub(pi, pj), rjk = sub(pk, pj), rkj = sub(pj, pk), rkl = sub(pl, pk);
  const Vec3 a = cross(rji, rjk), b = cross(rkj, rkl);
  const double la = norm(a), lb = norm(b);
  double c = 0.0;
  // When three successive atoms are collinear the dihedral is undefined and c stays 0, which gives
  // the energy v1/2 + v2 + v3/2.
  if (la >= 1e-10 && lb >= 1e-10) c = std::clamp(dot(a, b) / (la * lb), -1.0, 1.0);
  // Multiple-angle identities give cos(2 phi) and cos(3 phi) from c without computing phi; c = 1
  // is the cis arrangement.
  const double c2 = 2.0 * c * c - 1.0, c3 = c * (2.0 * c2 - 1.0);
  const double e = 0.5 * (t.v1 * (1.0 + c) + t.v2 * (1.0 - c2) + t.v3 * (1.0 + c3));
  if (g) {
    const double ma = std::max(la, 1e-5), mb = std::max(lb, 1e-5);
    const Vec3 na = mul(a, 1.0 / ma), nb = mul(b, 1.0 / mb);
    const double cc = dot(na, nb);
    const double s2 = 1.0 - c * c;
    const double s = s2 > 0 ? std::sqrt(s2) : 0.0;
    const double de_dphi =
        0.5 * (-t.v1 * s + 4.0 * t.v2 * s * c - 3.0 * t.v3 * (3.0 * s - 4.0 * s * s * s));
    // At a planar torsion s and de_dphi both vanish. Dividing by c, close to 1 or -1 there, yields
    // a zero gradient instead of 0/0.
    const double de_dcos = std::fabs(s) < 1e-10 ? de_dphi / -c : de_dphi / -s;
    if (std::isfinite(de_dcos)) {
      const Vec3 da = mul(sub(nb, mul(na, cc)), de_dcos / ma);
      const Vec3 db = mul(sub(na, mul(nb, cc)), de_dcos / mb);
      // Each cross product carries the derivative by a plane normal back to the two bond vectors
      // that span it. Atoms j and k take part in both planes and so collect from both.
      const Vec3 gi = cross(rjk, da), gk_a = cross(da, rji);
      const Vec3 gj_b = cross(rkl, db), gl = cross(db, rkj);
      add_scaled((*g)[size_t(t.i)], gi, 1.0);
      add_scaled((*g)[size_t(t.k)], gk_a, 1.0);
      add_scaled((*g)[size_t(t.j)], add(gi, gk_a), -1.0);
      add_scaled((*g)[size_t(t.j)], gj_b, 1.0);
      add_scaled((*g)[size_t(t.l)], gl, 1.0);
      add_scaled((*g)[size_t(t.k)], add(gj_b, gl), -1.0);
    }
  }
  return e;
}

double oop_energy(const MMFFOopTerm& t, const std::vector<Vec3>& x, Grad g) {
  const Vec3 ri = sub(x[size_t(t.i)], x[size_t(t.j)]), rk = sub(x[size_t(t.k)], x[size_t(t.j)]),
             rl = sub(x[size_t(t.l)], x[size_t(t.j)]);
  const double li = norm(ri), lk = norm(rk), ll = norm(rl);
  if (li < 1e-10 || lk < 1e-10 || ll < 1e-10) return 0.0;
  const Vec3 ei = mul(ri, 1.0 / li), ek = mul(rk, 1.0 / lk), el = mul(rl, 1.0 / ll);
  const Vec3 n0 = cross(ei, ek);
  const double ln = norm(n0);
  // With i, j and k on one line there is no plane to measure atom l against.
  if (ln < 1e-10) return 0.0;
  const double sin_chi = std::clamp(dot(mul(n0, 1.0 / ln), el), -1.0, 1.0);
  const double chi = std::asin(sin_chi) * kRadToDeg;
  const double e = kBendK * t.koop * chi * chi;
  if (g) {
    const double de_dchi = kStretchBendK * t.koop * chi;  // per radian
    const double cos_theta = dot(ei, ek);
    // The floors keep the divisions below finite when i-j-k is nearly straight or the arm to l is
    // nearly perpendicular to the plane.
    const double sin2 = std::max(1.0 - cos_theta * cos_theta, 1e-8), sin_theta = std::sqrt(sin2);
    const double cos_chi = std::max(std::sqrt(std::max(0.0, 1.0 - sin_chi * sin_chi)), 1e-8);
    const double tan_chi = sin_chi / cos_chi;
    const double f = 1.0 / (cos_chi * sin_theta);
    const Vec3 dl = mul(sub(mul(cross(ei, ek), f), mul(el, tan_chi)), 1.0 / ll);
    const Vec3 di = mul(sub(mul(cross(ek, el), f), mul(sub(ei, mul(ek, cos_theta)), tan_chi / sin2)),
                        1.0 / li);
    const Vec3 dk = mul(sub(mul(cross(el, ei), f), mul(sub(ek, mul(ei, cos_theta)), tan_chi / sin2)),
                        1.0 / lk);
    add_scaled((*g)[size_t(t.i)], di, de_dchi);
    add_scaled((*g)[size_t(t.k)], dk, de_dchi);
    add_scaled((*g)[size_t(t.l)], dl, de_dchi);
    add_scaled((*g)[size_t(t.j)], add(add(di, dk), dl), -de_dchi);
  }
  return e;
}

double vdw_energy(const MMFFVdwPair& t, const std::vector<Vec3>& x, Grad g) {
  const Vec3 d = sub(x[size_t(t.i)], x[size_t(t.j)]);
  const double R = norm(d), rs = t.r_star;
  const double R7 = pow7(R), rs7 = pow7(rs);
  // The 0.07 and 0.12 buffers keep the energy finite even at R = 0. At R = r_star both fractions
  // are 1, so the energy is -epsilon.
  const double q = pow7(1.07 * rs / (R + 0.07 * rs));
  const double e = t.epsilon * q * (1.12 * rs7 / (R7 + 0.12 * rs7) - 2.0);
  if (g) {
    if (R > 0) {
      const double h = R / rs, h6 = pow6(h), h7 = h6 * h;
      const double de = t.epsilon / rs * q *
                        ((14.0 - 7.84 / (h7 + 0.12)) / (h + 0.07) - 7.84 * h6 / ((h7 + 0.12) * (h7 + 0.12)));
      add_pair(g, t.i, t.j, mul(d, de / R));
    } else {
      add_push(g, t.i, t.j, 0.01 * rs);
    }
  }
  return e;
}

double ele_energy(const MMFFElePair& t, const std::vector<Vec3>& x, Grad g) {
  const Vec3 d = sub(x[size_t(t.i)], x[size_t(t.j)]);
  // Pairs flagged 1-4 count at three quarters, and the 0.05 A buffer bounds the energy at contact.
  // A charge product of 0.1 at 3 A gives 33.20716 / 3.05, about 10.9, or 8.2 for a 1-4 pair.
  const double R = norm(d), s = t.is_1_4 ? 0.75 : 1.0;
  const double e = kCoulomb * t.charge_product * s / (R + 0.05);
  if (g) {
    if (R > 0) {
      const double de = -kCoulomb * t.charge_product * s / ((R + 0.05) * (R + 0.05));
      add_pair(g, t.i, t.j, mul(d, de / R));
    } else {
      add_push(g, t.i, t.j, 0.02);
    }
  }
  return e;
}

}  // namespace

double mmff94s_energy_gradient(const MMFF94sTermLists& terms, const std::vector<Vec3>& coords,
                               std::vector<Vec3>* forces, int mask) {
  std::vector<Vec3> grad;
  Grad g = nullptr;
  if (forces) {
    grad.assign(coords.size(), Vec3{0, 0, 0});
    g = &grad;
  }
  double e = 0.0;
  if (mask & MMFF_BONDS)
    for (const auto& t : terms.bonds) e += bond_energy(t, coords, g);
  if (mask & MMFF_ANGLES)
    for (const auto& t : terms.angles) e += angle_energy(t, coords, g);
  if (mask & MMFF_STRETCH_BENDS)
    for (const auto& t : terms.stretch_bends) e += stretch_bend_energy(t, coords, g);
  if (mask & MMFF_TORSIONS) {
    for (const auto& t : terms.torsions) e += torsion_energy(t, coords, g);
    // Subtracting v2 shifts the energy only, not the forces: a pure v2 term becomes -v2/2 (1 +
    // cos(2 phi)), which is -v2 when planar and 0 at 90 degrees.
    for (const auto& t : terms.extra_torsions) e += torsion_energy(t, coords, g) - t.v2;
  }
  if (mask & MMFF_OUT_OF_PLANE)
    for (const auto& t : terms.out_of_plane) e += oop_energy(t, coords, g);
  if (mask & MMFF_VDW)
    for (const auto& t : terms.vdw_pairs) e += vdw_energy(t, coords, g);
  if (mask & MMFF_ELECTROSTATICS)
    for (const auto& t : terms.electrostatic_pairs) e += ele_energy(t, coords, g);
  if (forces) {
    forces->resize(coords.size());
    for (size_t i = 0; i < coords.size(); ++i)
      (*forces)[i] = {-grad[i][0], -grad[i][1], -grad[i][2]};
  }
  return e;
}

double mmff94s_energy(const MMFF94sTermLists& terms, const std::vector<Vec3>& coords) {
  return mmff94s_energy_gradient(terms, coords, nullptr, MMFF_ALL_TERMS);
}

}  // namespace quorvane
