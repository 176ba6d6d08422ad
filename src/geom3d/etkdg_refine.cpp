/*
 * Minimises an energy over atom positions to turn a rough embedding into molecular geometry.
 * refine_with_forces packs the coordinates, with an optional fourth per atom, into one vector and
 * hands L-BFGS an objective that sums distance, planarity, torsion and chiral terms as the tuning
 * selects. Distances are held either by the bounds matrix or by constraints taken from the
 * incoming coordinates, not by both. Torsions, volumes and distances have analytic gradients,
 * while planarity uses numerical differences. Every term must add its matching gradient to the
 * shared buffers, or the line search works with a slope that disagrees with the energy.
 */
#include "geom3d/etkdg_refine.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "geom3d/lbfgs.h"
#include "geom3d/vec3_ops.h"

namespace quorvane {

namespace {

using namespace v3;

constexpr double kRadToDeg = 57.29577951308232;
// Weight of the bond lengths and 1-3 distances frozen for the last stage. Its
// torsion preferences reach 100 to 200 units; at 100 they bent angles to a line
// (a linear sp3 carbon, on which MMFF94s then cannot minimise).
constexpr float kFrozenWeight = 1000.0f;

// Energy of one four-atom term at the given positions; `valid` false adds nothing.
template <class Energy>
void central_difference(std::vector<Vec3>& x, const int32_t atoms[4], Energy&& energy,
                        std::vector<Vec3>& grad) {
  // Works in place: energy() must read the same array x that is shifted here. One term costs 24
  // evaluations, two for each of 12 coordinates.
  for (int k = 0; k < 4; ++k)
    for (size_t d = 0; d < 3; ++d) {
      Vec3& p = x[size_t(atoms[k])];
      const double keep = p[d];
      p[d] = keep + 1e-4;
      const double ep = energy();
      p[d] = keep - 1e-4;
      const double em = energy();
      // Restoring the saved value, rather than adding the step back, keeps rounding from drifting
      // the atom.
      p[d] = keep;
      grad[size_t(atoms[k])][d] += (ep - em) / 2e-4;
    }
}

}  // namespace

// The dihedral a-b-c-d in degrees, from -180 to 180. For a (1,0,0), b at the origin, c (0,0,1) and
// d (0,1,1) it is 90. Three atoms in a line leave it undefined: the result is false and phi is not
// written.
bool torsion_angle_deg(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, double& phi) {
  const Vec3 b1 = sub(b, a), b2 = sub(c, b), b3 = sub(d, c);
  const Vec3 m = cross(b1, b2), n = cross(b2, b3);
  const double lb2 = norm(b2);
  if (norm(m) < 1e-9 || norm(n) < 1e-9 || lb2 < 1e-9) return false;
  phi = std::atan2(dot(cross(m, n), b2) / lb2, dot(m, n)) * kRadToDeg;
  return true;
}

// Unlike torsion_angle_deg, this gives phi in radians, and g is the derivative per radian. The
// entries of g are assigned, not added to.
bool torsion_angle_gradient(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, double& phi,
                            Vec3 g[4]) {
  const Vec3 b1 = sub(b, a), b2 = sub(c, b), b3 = sub(d, c);
  const Vec3 m = cross(b1, b2), n = cross(b2, b3);
  const double mm = dot(m, m), nn = dot(n, n), lb2 = norm(b2);
  if (mm < 1e-12 || nn < 1e-12 || lb2 < 1e-9) return false;
  phi = std::atan2(dot(cross(m, n), b2) / lb2, dot(m, n));
  const double p = dot(b1, b2) / (lb2 * lb2), q = dot(b3, b2) / (lb2 * lb2);
  g[0] = mul(m, -lb2 / mm);
  g[3] = mul(n, lb2 / nn);
  // The inner atoms take combinations of the outer two gradients, weighted by where those atoms
  // project on the axis b-c. The four sum to zero, so the term exerts no net push.
  g[1] = sub(mul(g[3], q), mul(g[0], 1.0 + p));
  g[2] = sub(mul(g[0], p), mul(g[3], 1.0 + q));
  return true;
}

// The angle between the bond to n3 and the plane of centre, n1 and n2, 0 when all four are
// coplanar. The neighbours are not interchangeable: n3 is the one measured. False when a bond has
// no length or the first two are in line.
bool out_of_plane_angle_deg(const Vec3& centre, const Vec3& n1, const Vec3& n2, const Vec3& n3,
                            double& chi) {
  const Vec3 d1 = sub(n1, centre), d2 = sub(n2, centre), d3 = sub(n3, centre);
  const double l1 = norm(d1), l2 = norm(d2), l3 = norm(d3);
  if (l1 < 1e-9 || l2 < 1e-9 || l3 < 1e-9) return false;
  const Vec3 p = cross(mul(d1, 1.0 / l1), mul(d2, 1.0 / l2));
  const double lp = norm(p);
  if (lp < 1e-9) return false;
  // Rounding can push the sine slightly past 1, for which asin returns NaN.
  chi = std::asin(std::clamp(dot(mul(d3, 1.0 / l3), p) / lp, -1.0, 1.0)) * kRadToDeg;
  return true;
}

// A one-sided penalty on the signed triple product, six times the volume of the tetrahedron. With
// target 5, sign 1 and weight 1, a product of 3 costs 4, and one of 5 or more costs nothing. A
// product of the wrong sign widens the gap.
double chiral_volume_term(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, double target,
                          double sign, double weight, Vec3* g0, Vec3* g1, Vec3* g2, Vec3* g3) {
  const Vec3 e1 = sub(p1, p0), e2 = sub(p2, p0), e3 = sub(p3, p0);
  const double v = dot(e1, cross(e2, e3));
  const double gap = target - sign * v;
  if (gap <= 0) return 0.0;
  // g0 alone is tested, so pass all four gradients or none.
  if (g0) {
    const double B = -2.0 * weight * gap * sign;
    const Vec3 a = mul(cross(e2, e3), B), b = mul(cross(e3, e1), B), c = mul(cross(e1, e2), B);
    add_scaled(*g1, a, 1.0);
    add_scaled(*g2, b, 1.0);
    add_scaled(*g3, c, 1.0);
    // p0 takes the negative sum because all three edges start there.
    add_scaled(*g0, add(add(a, b), c), -1.0);
  }
  return weight * gap * gap;
}

// Pairs one or two bonds apart are pinned to their present distance, so the last stage can turn
// torsions without distorting bond lengths or angles. The other pairs keep their bounds at a much
// lower weight.
DistanceConstraints build_distance_constraints(const MoleculeGraph& graph, const std::vector<int>& atoms,
                                               const BoundsMatrix& bounds, const std::vector<Vec3>& coords) {
  DistanceConstraints c;
  const int n = bounds.n;
  c.n = n;
  c.lower.assign(size_t(n) * size_t(n), 0.0f);
  c.upper = c.lower;
  c.weight = c.lower;
  std::unordered_map<int32_t, int> pos;
  for (size_t i = 0; i < atoms.size(); ++i) pos.emplace(atoms[i], int(i));
  std::vector<uint8_t> marked(size_t(n) * size_t(n), 0);
  std::vector<std::vector<int>> adj(atoms.size());
  for (int32_t b : graph.bond_slots()) {
    // Bonds to atoms outside the list, or beyond the size of the matrix, are skipped.
    auto i = pos.find(graph.bonds[size_t(b)].atom1), j = pos.find(graph.bonds[size_t(b)].atom2);
    if (i == pos.end() || j == pos.end() || i->second >= n || j->second >= n) continue;
    marked[size_t(i->second) * size_t(n) + size_t(j->second)] = 1;
    marked[size_t(j->second) * size_t(n) + size_t(i->second)] = 1;
    adj[size_t(i->second)].push_back(j->second);
    adj[size_t(j->second)].push_back(i->second);
  }
  // Two neighbours of the same atom form a 1-3 pair; fixing that distance fixes the angle between
  // them.
  for (const std::vector<int>& nb : adj)
    for (size_t x = 0; x < nb.size(); ++x)
      for (size_t y = x + 1; y < nb.size(); ++y) {
        marked[size_t(nb[x]) * size_t(n) + size_t(nb[y])] = 1;
        marked[size_t(nb[y]) * size_t(n) + size_t(nb[x])] = 1;
      }
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const size_t k = size_t(i) * size_t(n) + size_t(j), t = size_t(j) * size_t(n) + size_t(i);
      if (marked[k]) {
        // A bond now 1.54 long is held between 1.53 and 1.55.
        const double d = distance(coords[size_t(i)], coords[size_t(j)]);
        c.lower[k] = c.lower[t] = float(d - 0.01);
        c.upper[k] = c.upper[t] = float(d + 0.01);
        c.weight[k] = c.weight[t] = kFrozenWeight;
      } else {
        c.lower[k] = c.lower[t] = bounds.lo(i, j);
        c.upper[k] = c.upper[t] = bounds.up(i, j);
        c.weight[k] = c.weight[t] = 10.0f;
      }
    }
  return c;
}

// A flat-bottomed spring: zero inside the bounds, 0.5 * w * excess squared outside. At weight
// 1000, a distance 0.1 over its upper bound costs 5. The gradient is added to, not reset.
double distance_constraint_energy(const DistanceConstraints& c, const std::vector<Vec3>& x,
                                  std::vector<Vec3>* gradient) {
  double e = 0.0;
  const size_t n = size_t(c.n);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      const double w = c.weight[i * n + j];
      if (!(w > 0)) continue;
      const Vec3 d = sub(x[j], x[i]);
      // Squares first: most pairs lie within their bounds and need no root (the
      // root of a square below lo * lo is at most lo, a bound being a float).
      const double s = dot(d, d), lo = c.lower[i * n + j], up = c.upper[i * n + j];
      if (s >= lo * lo && s <= up * up) continue;
      const double r = std::sqrt(s);
      // Coincident atoms give no direction to push along, and the division by r below would fail.
      if (r < 1e-9) continue;
      double bound;
      if (r < lo) bound = lo;
      else if (r > up) bound = up;
      else continue;
      e += 0.5 * w * (r - bound) * (r - bound);
      if (gradient) {
        const double f = -w * (r - bound) / r;
        add_scaled((*gradient)[i], d, f);
        add_scaled((*gradient)[j], d, -f);
      }
    }
  return e;
}

// Returns -1 when there are too few coordinates, otherwise the number of bounds violated after the
// refinement. coords and fourth are both input and output. energy receives the value of the last
// minimiser run.
int refine_with_forces(const MoleculeGraph& graph, const std::vector<int>& atoms,
                       const BoundsMatrix& bounds, const ETKDGForceTerms& terms,
                       std::vector<Vec3>& coords, int max_iterations, std::vector<double>* fourth,
                       double fourth_weight, const ETKDGRefineTuning& tuning, double* energy) {
  const size_t n = size_t(bounds.n);
  if (coords.size() < n || (fourth && fourth->size() < n)) return -1;
  const bool four = fourth != nullptr;
  // All x, y, z triples come first, then the fourth coordinates as a block from 3 * n on.
  const size_t count = 3 * n + (four ? n : 0);
  std::vector<double> vars(count);
  for (size_t i = 0; i < n; ++i)
    for (size_t d = 0; d < 3; ++d) vars[3 * i + d] = coords[i][d];
  if (four)
    for (size_t i = 0; i < n; ++i) vars[3 * n + i] = (*fourth)[i];

  DistanceConstraints constraints;
  // Built once from the incoming coordinates. Rebuilding it during the minimisation would let the
  // pinned distances creep.
  if (!tuning.use_bounds) constraints = build_distance_constraints(graph, atoms, bounds, coords);
  // The bounds pairs that take part, in row order, with their squared bounds.
  struct BoundsPair {
    uint32_t i, j;
    double l, l2, u2;
  };
  std::vector<BoundsPair> pairs;
  if (tuning.use_bounds)
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j) {
        const double l = bounds.lo(int(i), int(j)), u = bounds.up(int(i), int(j));
        // A wide window says little about the distance. With a limit of 5, a pair bounded by 3 and
        // 9 is left out.
        if (tuning.pair_window_limit > 0 && u - l > tuning.pair_window_limit) continue;
        pairs.push_back({uint32_t(i), uint32_t(j), l, l * l, u * u});
      }
  std::vector<Vec3> grad(n);
  std::vector<double> grad4(four ? n : 0);

  const LbfgsObjective objective = [&](const std::vector<double>& x, std::vector<double>& g) {
    // The objective uses coords and fourth as its workspace, so between calls they hold the last
    // trial point, not necessarily the best one.
    for (size_t i = 0; i < n; ++i) coords[i] = {x[3 * i], x[3 * i + 1], x[3 * i + 2]};
    if (four)
      for (size_t i = 0; i < n; ++i) (*fourth)[i] = x[3 * n + i];
    std::fill(grad.begin(), grad.end(), Vec3{0, 0, 0});
    std::fill(grad4.begin(), grad4.end(), 0.0);
    double e = 0.0;
    if (tuning.use_bounds) {
      for (const BoundsPair& p : pairs) {
        const size_t i = p.i, j = p.j;
        const Vec3 d = sub(coords[j], coords[i]);
        // The fourth coordinate counts towards the distance, so atoms can meet their bounds by
        // moving apart in it.
        const double d4 = four ? (*fourth)[j] - (*fourth)[i] : 0.0;
        const double s = dot(d, d) + d4 * d4;
        double term, factor;
        if (s > p.u2) {
          // Written in squared distance, which needs no root. With an upper bound of 2 and a
          // distance of 2.2, s is 4.84, term is 0.21 and the energy 0.0441.
          term = s / p.u2 - 1.0;
          factor = 4.0 * term / p.u2;
        } else if (s < p.l2) {
          const double den = p.l2 + s;
          // Rises from 0 at the bound to 1 when the atoms coincide, so overlapping atoms in a
          // random start cannot make the energy blow up.
          term = 2.0 * p.l2 / den - 1.0;
          factor = -8.0 * term * p.l * p.l / (den * den);
        } else {
          continue;
        }
        e += term * term;
        add_scaled(grad[j], d, factor);
        add_scaled(grad[i], d, -factor);
        if (four) {
          grad4[j] += factor * d4;
          grad4[i] -= factor * d4;
        }
      }
    } else {
      e += distance_constraint_energy(constraints, coords, &grad);
    }
    // Pulls the fourth coordinates towards 0, so dropping them later changes the distances little.
    if (four && fourth_weight > 0)
      for (size_t i = 0; i < n; ++i) {
        e += fourth_weight * (*fourth)[i] * (*fourth)[i];
        grad4[i] += 2.0 * fourth_weight * (*fourth)[i];
      }
    if (tuning.use_force_terms) {
      for (const PlanarityTerm& t : terms.planarity) {
        auto term_energy = [&]() {
          double chi = 0;
          if (!out_of_plane_angle_deg(coords[size_t(t.centre)], coords[size_t(t.first)],
                                      coords[size_t(t.second)], coords[size_t(t.third)], chi))
            return 0.0;
          return 0.01 * chi * chi;
        };
        const double pe = term_energy();
        // A planar centre is at its minimum with zero slope, so the 24 evaluations can be saved.
        if (!(pe > 0)) continue;
        e += pe;
        const int32_t ids[4] = {t.centre, t.first, t.second, t.third};
        central_difference(coords, ids, term_energy, grad);
      }
      // kind 0 ring, 1 olefin, 2 cumulene, 3 macrocycle.
      auto torsion_term = [&](int kind, const int32_t ids[4], int pattern) {
        const Vec3 &a = coords[size_t(ids[0])], &b = coords[size_t(ids[1])], &c = coords[size_t(ids[2])],
                   &d = coords[size_t(ids[3])];
        auto energy_at = [&](double phi_rad) {
          // Kind 0 is lowest at 0 degrees and costs 100 at 180. Kind 1 is lowest at 0 and 180,
          // kind 2 at plus and minus 90; each of these peaks at 50. Kind 3 passes degrees to the
          // pattern energy.
          switch (kind) {
            case 0: return 50.0 * (1.0 - std::cos(phi_rad));
            case 1: return 25.0 * (1.0 - std::cos(2 * phi_rad));
            case 2: return 25.0 * (1.0 + std::cos(2 * phi_rad));
            default: return torsion_pattern_energy(pattern, phi_rad * kRadToDeg);
          }
        };
        double phi = 0;
        Vec3 dg[4];
        // Atoms in a line give neither energy nor gradient.
        if (!torsion_angle_gradient(a, b, c, d, phi, dg)) return;
        e += energy_at(phi);
        double slope;
        // These must stay the derivatives per radian of the energies above, because dg belongs to
        // an angle in radians.
        switch (kind) {
          case 0: slope = 50.0 * std::sin(phi); break;
          case 1: slope = 50.0 * std::sin(2 * phi); break;
          case 2: slope = -50.0 * std::sin(2 * phi); break;
          default: slope = torsion_pattern_slope(pattern, phi); break;
        }
        if (slope == 0.0) return;
        for (int k = 0; k < 4; ++k) add_scaled(grad[size_t(ids[k])], dg[k], slope);
      };
      for (const TorsionTerm& t : terms.ring_torsions) {
        const int32_t ids[4] = {t.a, t.b, t.c, t.d};
        torsion_term(0, ids, 0);
      }
      for (const TorsionTerm& t : terms.olefin) {
        const int32_t ids[4] = {t.a, t.b, t.c, t.d};
        torsion_term(1, ids, 0);
      }
      for (const TorsionTerm& t : terms.cumulene) {
        const int32_t ids[4] = {t.a, t.b, t.c, t.d};
        torsion_term(2, ids, 0);
      }
      for (const auto* list : {&terms.macrocycle_terms, &terms.preference_terms})
        for (const PatternTorsionTerm& t : *list) {
          const int32_t ids[4] = {t.a, t.b, t.c, t.d};
          torsion_term(3, ids, t.pattern);
        }
    }
    if (tuning.chiral_weight > 0)
      for (const ChiralTerm& t : terms.chiral) {
        if (t.ref0 < 0) continue;
        auto at = [&](int32_t k) -> Vec3& { return coords[size_t(k)]; };
        auto gt = [&](int32_t k) -> Vec3* { return &grad[size_t(k)]; };
        // Four references span the volume themselves. With three, the centre takes the second
        // place at the smaller target of 2.0, and a hydrogen, if there is one, is tested in that
        // place at 5.0.
        if (t.ref3 >= 0) {
          e += chiral_volume_term(at(t.ref0), at(t.ref1), at(t.ref2), at(t.ref3), 5.0, t.sign,
                                  tuning.chiral_weight, gt(t.ref0), gt(t.ref1), gt(t.ref2), gt(t.ref3));
        } else {
          e += chiral_volume_term(at(t.ref0), at(t.centre), at(t.ref1), at(t.ref2), 2.0, t.sign,
                                  tuning.chiral_weight, gt(t.ref0), gt(t.centre), gt(t.ref1), gt(t.ref2));
          if (t.hydrogen >= 0)
            e += chiral_volume_term(at(t.ref0), at(t.hydrogen), at(t.ref1), at(t.ref2), 5.0, t.sign,
                                    tuning.chiral_weight, gt(t.ref0), gt(t.hydrogen), gt(t.ref1), gt(t.ref2));
        }
      }
    // The gradient must have the same layout as vars.
    g.assign(count, 0.0);
    for (size_t i = 0; i < n; ++i)
      for (size_t d = 0; d < 3; ++d) g[3 * i + d] = grad[i][d];
    if (four)
      for (size_t i = 0; i < n; ++i) g[3 * n + i] = grad4[i];
    return e;
  };

  LbfgsOptions options;
  options.max_iterations = max_iterations;
  options.history = 10;
  options.gradient_tolerance = tuning.gradient_tolerance;
  options.max_line_evaluations = 20;
  options.c1 = 1e-4;
  options.c2 = 0.9;
  double value = 0.0;
  // A further run starts from the point the last one reached; convergence ends the loop early.
  for (int run = 0; run < tuning.runs; ++run) {
    const LbfgsResult r = lbfgs_minimize(vars, objective, options);
    value = r.value;
    if (r.converged) break;
  }
  // Needed because the objective left its last trial point in coords, while vars holds the
  // minimiser's result.
  for (size_t i = 0; i < n; ++i) coords[i] = {vars[3 * i], vars[3 * i + 1], vars[3 * i + 2]};
  if (four)
    for (size_t i = 0; i < n; ++i) (*fourth)[i] = vars[3 * n + i];
  if (energy) *energy = value;
  // Measured on three coordinates, so a distance met with help of the fourth may count as violated
  // here.
  return bounds.count_violations(coords, 0.05);
}

}  // namespace quorvane
