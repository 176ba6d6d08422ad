#include "layout2d/layout_evening.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "layout2d/bond_lengths.h"
#include "layout2d/drawing_clashes.h"

namespace quorvane {

namespace {

constexpr int32_t kMaxAtoms = 600;
constexpr int kIterations = 400;

struct Spring {
  int32_t a, b;  // dense indices
  double length;
  double weight;
};

std::vector<int32_t> live_atoms(const MoleculeGraph& g) {
  std::vector<int32_t> ids;
  for (int32_t a : g.atom_slots()) ids.push_back(a);
  return ids;
}

bool metal_bond(const MoleculeGraph& g, const BondRecord& b) {
  return is_metal(g.atoms[size_t(b.atom1)].elem) || is_metal(g.atoms[size_t(b.atom2)].elem);
}

bool needs_evening(const MoleculeGraph& g, float bond_length) {
  // Bonds well inside the tolerance by their squared length skip the exact test.
  const double sure_lo = 0.97 * 1.0001 * bond_length, sure_hi = 1.03 * 0.9999 * bond_length;
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (metal_bond(g, r)) continue;
    const AtomRecord& p = g.atoms[size_t(r.atom1)];
    const AtomRecord& q = g.atoms[size_t(r.atom2)];
    const double dx = double(p.x) - q.x, dy = double(p.y) - q.y, d2 = dx * dx + dy * dy;
    if (d2 > sure_lo * sure_lo && d2 < sure_hi * sure_hi) continue;
    if (std::abs(std::hypot(p.x - q.x, p.y - q.y) - bond_length) > 0.03 * bond_length) return true;
  }
  const double limit = 0.35 * bond_length;
  // Pairs closer than the limit in x, found along the atoms sorted by x.
  std::vector<int32_t> ids = live_atoms(g);
  std::sort(ids.begin(), ids.end(), [&g](int32_t a, int32_t b) { return g.atoms[size_t(a)].x < g.atoms[size_t(b)].x; });
  for (size_t i = 0; i < ids.size(); ++i) {
    const AtomRecord& p = g.atoms[size_t(ids[i])];
    for (size_t j = i + 1; j < ids.size(); ++j) {
      const AtomRecord& q = g.atoms[size_t(ids[j])];
      if (!(std::abs(p.x - q.x) < limit)) break;
      if (std::abs(p.y - q.y) < limit && std::hypot(p.x - q.x, p.y - q.y) < limit && g.bond_between(ids[i], ids[j]) < 0)
        return true;
    }
  }
  return false;
}

// Bonds of the drawing that cross, counted up to limit.
size_t crossing_count(const MoleculeGraph& g, const std::vector<int32_t>& dense, float bond_length, size_t limit) {
  std::vector<DrawingPoint> points(size_t(g.live_atom_count));
  for (int32_t a : g.atom_slots()) points[size_t(dense[size_t(a)])] = {g.atoms[size_t(a)].x, g.atoms[size_t(a)].y};
  std::vector<DrawingBond> bonds;
  for (int32_t b : g.bond_slots()) bonds.emplace_back(dense[size_t(g.bonds[size_t(b)].atom1)], dense[size_t(g.bonds[size_t(b)].atom2)]);
  return crossing_bonds(points, bonds, bond_length, limit).size();
}

// Pairs of unbonded atoms closer than 0.3 bond lengths.
int crowded_pairs(const MoleculeGraph& g, float bond_length) {
  int pairs = 0;
  const std::vector<int32_t> ids = live_atoms(g);
  for (size_t i = 0; i < ids.size(); ++i)
    for (size_t j = i + 1; j < ids.size(); ++j) {
      const AtomRecord& p = g.atoms[size_t(ids[i])];
      const AtomRecord& q = g.atoms[size_t(ids[j])];
      if (std::hypot(p.x - q.x, p.y - q.y) < 0.3 * bond_length && g.bond_between(ids[i], ids[j]) < 0) ++pairs;
    }
  return pairs;
}

}  // namespace

double layout_unevenness(const MoleculeGraph& g, float bond_length) {
  double worst = 0.0;
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (metal_bond(g, r)) continue;
    const AtomRecord& p = g.atoms[size_t(r.atom1)];
    const AtomRecord& q = g.atoms[size_t(r.atom2)];
    worst = std::max(worst, std::abs(std::hypot(p.x - q.x, p.y - q.y) / bond_length - 1.0));
  }
  return worst + crowded_pairs(g, bond_length);
}

bool even_layout(MoleculeGraph& g, float bond_length) {
  if (g.live_atom_count < 2 || g.live_atom_count > kMaxAtoms || !(bond_length > 0)) return false;
  if (!needs_evening(g, bond_length)) return false;
  const double L = bond_length;
  const std::vector<int32_t> ids = live_atoms(g);
  std::vector<int32_t> dense(size_t(g.atom_slot_count), -1);
  for (size_t i = 0; i < ids.size(); ++i) dense[size_t(ids[i])] = int32_t(i);
  const size_t n = ids.size();
  std::vector<double> x0(n), y0(n);
  for (size_t i = 0; i < n; ++i) {
    x0[i] = g.atoms[size_t(ids[i])].x;
    y0[i] = g.atoms[size_t(ids[i])].y;
    if (!std::isfinite(x0[i]) || !std::isfinite(y0[i])) return false;
  }

  // Bonds pull to the drawing's bond length (bonds to metals keep theirs); the
  // two neighbours of an atom are held lightly at the angle the library gave
  // them, as a distance for the bond length wanted. Held firmly, those angles
  // keep the very crowding that squeezed the bonds (a gem-dimethyl bridge
  // inside its six-ring).
  std::vector<Spring> springs;
  std::vector<std::vector<int32_t>> bonded(n);
  std::vector<std::pair<size_t, size_t>> bond_ends;
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    const int32_t i = dense[size_t(r.atom1)], j = dense[size_t(r.atom2)];
    bonded[size_t(i)].push_back(j);
    bonded[size_t(j)].push_back(i);
    bond_ends.emplace_back(size_t(i), size_t(j));
    const double len = metal_bond(g, r) ? std::hypot(x0[size_t(i)] - x0[size_t(j)], y0[size_t(i)] - y0[size_t(j)]) : L;
    springs.push_back({i, j, len, 1.0});
  }
  for (size_t c = 0; c < n; ++c) {
    const auto& around = bonded[c];
    for (size_t p = 0; p < around.size(); ++p)
      for (size_t q = p + 1; q < around.size(); ++q) {
        const size_t a = size_t(around[p]), b = size_t(around[q]);
        const double ax = x0[a] - x0[c], ay = y0[a] - y0[c], bx = x0[b] - x0[c], by = y0[b] - y0[c];
        const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        if (la < 1e-9 || lb < 1e-9) continue;
        const double cosang = std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0);
        springs.push_back({int32_t(a), int32_t(b), L * std::sqrt(2.0 - 2.0 * cosang), 0.06});
      }
  }
  auto is_bonded = [&](size_t i, size_t j) {
    return std::find(bonded[i].begin(), bonded[i].end(), int32_t(j)) != bonded[i].end();
  };

  // The minimisation from the library's drawing. With barriers, atoms are also
  // kept off the bonds they come near, so that none passes through one (a
  // gem-dimethyl bridge's methyls stay inside the rings beside it).
  auto relax = [&](bool barriers, std::vector<double>& x, std::vector<double>& y) {
    const double reach = 0.5 * L, barrier = 0.35 * L;
    std::vector<double> gx(n), gy(n), sorted_x(n);
    std::vector<size_t> by_x(n);
    double step = 0.1 * L;
    for (int it = 0; it < kIterations; ++it) {
      std::fill(gx.begin(), gx.end(), 0.0);
      std::fill(gy.begin(), gy.end(), 0.0);
      for (const Spring& s : springs) {
        const size_t i = size_t(s.a), j = size_t(s.b);
        const double dx = x[i] - x[j], dy = y[i] - y[j];
        const double d = std::max(1e-9, std::sqrt(dx * dx + dy * dy));
        const double f = s.weight * (d - s.length) / d;
        gx[i] += f * dx;
        gy[i] += f * dy;
        gx[j] -= f * dx;
        gy[j] -= f * dy;
      }
      // Unbonded atoms closer than `reach` push each other apart; the pairs are
      // found along the atoms sorted by x.
      std::iota(by_x.begin(), by_x.end(), size_t(0));
      std::sort(by_x.begin(), by_x.end(), [&](size_t a, size_t b) { return x[a] < x[b]; });
      for (size_t a = 0; a < n; ++a) sorted_x[a] = x[by_x[a]];
      for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n && sorted_x[b] - sorted_x[a] < reach; ++b) {
          const size_t i = std::min(by_x[a], by_x[b]), j = std::max(by_x[a], by_x[b]);
          const double dx = x[i] - x[j], dy = y[i] - y[j];
          if (std::abs(dy) >= reach) continue;
          double d = std::sqrt(dx * dx + dy * dy);
          if (d >= reach || is_bonded(i, j)) continue;
          double ux = dx, uy = dy;
          if (d < 1e-6) {
            // On top of each other: part them along a fixed direction.
            ux = 1e-3 * L * (double(i % 7) - 3.0 + 0.5);
            uy = 1e-3 * L;
            d = std::sqrt(ux * ux + uy * uy);
          }
          const double f = -2.0 * (reach - d) / d;
          gx[i] += f * ux;
          gy[i] += f * uy;
          gx[j] -= f * ux;
          gy[j] -= f * uy;
        }
      // An atom within `barrier` of a bond's middle is pushed off its line, the
      // bond's ends the other way; the atoms near a bond are found the same way.
      for (size_t b = 0; barriers && b < bond_ends.size(); ++b) {
        const auto [j, k] = bond_ends[b];
        const double bx = x[k] - x[j], by = y[k] - y[j], len2 = bx * bx + by * by;
        if (len2 < 1e-12) continue;
        const double len = std::sqrt(len2);
        const double lo = std::min(x[j], x[k]) - barrier, hi = std::max(x[j], x[k]) + barrier;
        const double ylo = std::min(y[j], y[k]) - barrier, yhi = std::max(y[j], y[k]) + barrier;
        for (size_t a = size_t(std::lower_bound(sorted_x.begin(), sorted_x.end(), lo) - sorted_x.begin());
             a < n && sorted_x[a] <= hi; ++a) {
          const size_t i = by_x[a];
          if (i == j || i == k || y[i] < ylo || y[i] > yhi) continue;
          const double rx = x[i] - x[j], ry = y[i] - y[j];
          const double t = (rx * bx + ry * by) / len2;
          if (t <= 0.0 || t >= 1.0) continue;
          const double across = (rx * by - ry * bx) / len;
          if (std::abs(across) >= barrier) continue;
          // Unit normal towards the atom's side.
          const double side = across >= 0 ? 1.0 : -1.0, nx = side * by / len, ny = -side * bx / len;
          const double f = -2.0 * (barrier - std::abs(across));
          gx[i] += f * nx;
          gy[i] += f * ny;
          gx[j] -= (1.0 - t) * f * nx;
          gy[j] -= (1.0 - t) * f * ny;
          gx[k] -= t * f * nx;
          gy[k] -= t * f * ny;
        }
      }
      double largest = 0.0;
      for (size_t i = 0; i < n; ++i) largest = std::max(largest, gx[i] * gx[i] + gy[i] * gy[i]);
      largest = std::sqrt(largest);
      if (largest < 1e-5 * L) break;
      const double scale = std::min(0.5, step / largest);
      for (size_t i = 0; i < n; ++i) {
        x[i] -= scale * gx[i];
        y[i] -= scale * gy[i];
      }
      if (it > kIterations / 2) step *= 0.99;
    }
  };

  double old_mx = 0.0, old_my = 0.0;
  for (int32_t a : ids) {
    old_mx += g.atoms[size_t(a)].x;
    old_my += g.atoms[size_t(a)].y;
  }
  old_mx /= double(n);
  old_my /= double(n);
  const double uneven = layout_unevenness(g, bond_length);
  const size_t crossed = crossing_count(g, dense, bond_length, SIZE_MAX);
  struct Trial {
    MoleculeGraph graph;
    bool evener = false;     // by layout_unevenness
    bool crosses = false;    // more bonds than the library's drawing
  };
  auto relaxed = [&](bool barriers) {
    std::vector<double> x = x0, y = y0;
    relax(barriers, x, y);
    Trial t{g};
    double mx = 0.0, my = 0.0;
    for (size_t i = 0; i < n; ++i) {
      mx += x[i];
      my += y[i];
    }
    mx /= double(n);
    my /= double(n);
    for (size_t i = 0; i < n; ++i) {
      if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return t;
      t.graph.atoms[size_t(ids[i])].x = float(x[i] - mx + old_mx);
      t.graph.atoms[size_t(ids[i])].y = float(y[i] - my + old_my);
    }
    t.evener = layout_unevenness(t.graph, bond_length) < uneven;
    t.crosses = t.evener && crossing_count(t.graph, dense, bond_length, crossed + 1) > crossed;
    return t;
  };
  auto take = [&](const Trial& t) {
    for (int32_t a : ids) {
      g.atoms[size_t(a)].x = t.graph.atoms[size_t(a)].x;
      g.atoms[size_t(a)].y = t.graph.atoms[size_t(a)].y;
    }
    return true;
  };
  // An evener drawing is kept when it crosses no more bonds. Barriers cost a pass
  // over the bonds for every atom: only when the free minimisation crossed some.
  const Trial free = relaxed(false);
  if (free.evener && !free.crosses) return take(free);
  if (!free.evener) return false;
  const Trial held = relaxed(true);
  if (held.evener && !held.crosses) return take(held);
  // Atoms drawn on one another are worse than crossing bonds.
  if (crowded_pairs(free.graph, bond_length) < crowded_pairs(g, bond_length)) return take(free);
  return false;
}

}  // namespace quorvane
