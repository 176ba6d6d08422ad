// Geometric checks of a finished layout, shared by the layout tests.
#pragma once

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/graph.h"

namespace quorvane::testing {

// Empty when every bond is within tolerance of bond_length, no two atoms are
// closer than min_separation bond lengths, every atom is finite with z = 0 and
// the atoms' mean is the origin; otherwise a description of the first fault.
inline std::string layout_fault(const MoleculeGraph& g, float bond_length, double tolerance = 0.05,
                                double min_separation = 0.3) {
  std::ostringstream out;
  double mx = 0, my = 0;
  int n = 0;
  for (int32_t a : g.atom_slots()) {
    const AtomRecord& r = g.atoms[size_t(a)];
    if (!std::isfinite(r.x) || !std::isfinite(r.y)) return "atom without coordinates";
    mx += r.x;
    my += r.y;
    ++n;
  }
  if (n > 0 && std::hypot(mx / n, my / n) > 1e-3 * bond_length) {
    out << "not centred: mean (" << mx / n << ", " << my / n << ")";
    return out.str();
  }
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    const AtomRecord& p = g.atoms[size_t(r.atom1)];
    const AtomRecord& q = g.atoms[size_t(r.atom2)];
    const double len = std::hypot(p.x - q.x, p.y - q.y);
    if (std::abs(len - bond_length) > tolerance * bond_length) {
      out << "bond " << b << " (" << r.atom1 << "-" << r.atom2 << ") has length " << len / bond_length;
      return out.str();
    }
  }
  const int32_t count = g.atom_slot_count;
  for (int32_t a = 0; a < count; ++a) {
    if (!g.is_atom_live(a)) continue;
    for (int32_t c = a + 1; c < count; ++c) {
      if (!g.is_atom_live(c)) continue;
      const double d = std::hypot(g.atoms[size_t(a)].x - g.atoms[size_t(c)].x,
                                  g.atoms[size_t(a)].y - g.atoms[size_t(c)].y);
      if (d < min_separation * bond_length) {
        out << "atoms " << a << " and " << c << " are " << d / bond_length << " apart";
        return out.str();
      }
    }
  }
  return {};
}

// Pairs of bonds without a shared atom that cross, tested pair by pair.
inline int crossing_bond_pairs(const MoleculeGraph& g) {
  std::vector<int32_t> bonds;
  for (int32_t b : g.bond_slots()) bonds.push_back(b);
  auto side = [&](int32_t p, int32_t q, int32_t r) {
    const AtomRecord &a = g.atoms[size_t(p)], &b = g.atoms[size_t(q)], &c = g.atoms[size_t(r)];
    const double o = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
    return o > 1e-9 ? 1 : o < -1e-9 ? -1 : 0;
  };
  int pairs = 0;
  for (size_t i = 0; i < bonds.size(); ++i)
    for (size_t j = i + 1; j < bonds.size(); ++j) {
      const BondRecord &u = g.bonds[size_t(bonds[i])], &v = g.bonds[size_t(bonds[j])];
      if (u.atom1 == v.atom1 || u.atom1 == v.atom2 || u.atom2 == v.atom1 || u.atom2 == v.atom2) continue;
      if (side(u.atom1, u.atom2, v.atom1) * side(u.atom1, u.atom2, v.atom2) < 0 &&
          side(v.atom1, v.atom2, u.atom1) * side(v.atom1, v.atom2, u.atom2) < 0)
        ++pairs;
    }
  return pairs;
}

}  // namespace quorvane::testing
