// Double-bond configuration constraints and their measurement on coordinates.
#include "chem/double_bond_constraints.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chem/stereo_perception.h"

namespace quorvane {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The pointer aims into points, so it holds only while that vector is unchanged. It is null when
// the id is absent or the point list is shorter than the ids.
const Vec3* point_of(int32_t atom, const std::vector<int32_t>& ids,
                       const std::vector<Vec3>& points) {
  const auto it = std::find(ids.begin(), ids.end(), atom);
  if (it == ids.end()) return nullptr;
  const size_t i = size_t(it - ids.begin());
  return i < points.size() ? &points[i] : nullptr;
}

Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

// Depth-first walk with its own stack. Atoms are marked when pushed, so none is stacked twice, and
// a live start equal to target gives true at once.
bool connected_without_bond(const MoleculeGraph& g, int start, int target, int bond) {
  if (!g.is_atom_live(start)) return false;
  std::vector<uint8_t> seen(size_t(g.atom_slot_count), 0);
  std::vector<int> stack{start};
  seen[size_t(start)] = 1;
  while (!stack.empty()) {
    const int x = stack.back();
    stack.pop_back();
    if (x == target) return true;
    for (int32_t b : g.incident_bonds(x, false)) {
      if (b == bond) continue;
      const int32_t y = g.other_atom(b, x);
      if (seen[size_t(y)]) continue;
      seen[size_t(y)] = 1;
      stack.push_back(y);
    }
  }
  return false;
}

std::vector<DoubleBondConstraint> double_bond_constraints(const MoleculeGraph& g) {
  std::vector<DoubleBondConstraint> out;
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (r.order != 2 || is_aromatic_bond(r)) continue;
    if (r.stereo != BS_DB_CONF1 && r.stereo != BS_DB_CONF2) continue;
    const std::vector<int32_t> s1 = smiles_neighbor_order(g, r.atom1, r.atom2);
    const std::vector<int32_t> s2 = smiles_neighbor_order(g, r.atom2, r.atom1);
    // An end without a further neighbour has no reference atom, so no dihedral could be formed.
    if (s1.empty() || s2.empty()) continue;
    DoubleBondConstraint c;
    c.bond = b;
    c.atom1 = r.atom1;
    c.atom2 = r.atom2;
    c.ref1 = s1[0];
    c.ref2 = s2[0];
    c.cis = r.stereo == BS_DB_CONF1;
    // A way back from atom2 to atom1 that avoids the bond closes a ring through it.
    c.acyclic = !connected_without_bond(g, r.atom2, r.atom1, b);
    out.push_back(c);
  }
  return out;
}

double constraint_dihedral(const DoubleBondConstraint& c, const std::vector<int32_t>& ids,
                           const std::vector<Vec3>& points) {
  const Vec3* r1 = point_of(c.ref1, ids, points);
  const Vec3* a1 = point_of(c.atom1, ids, points);
  const Vec3* a2 = point_of(c.atom2, ids, points);
  const Vec3* r2 = point_of(c.ref2, ids, points);
  if (!r1 || !a1 || !a2 || !r2) return kNaN;
  const Vec3 b = sub(*a2, *a1);
  const double bl = std::sqrt(dot(b, b));
  // Written as a negation so that a NaN length is turned away too.
  if (!(bl >= 1e-9)) return kNaN;
  // u and w are normals to the planes ref1-atom1-atom2 and atom1-atom2-ref2. With atom1 (0,0,0),
  // atom2 (1,0,0), ref1 (0,1,0) and ref2 (1,1,0), both are (0,0,1): x = 1, y = 0, angle 0, cis.
  // Moving ref2 to (1,-1,0) turns w over: x = -1, 180 degrees, trans.
  const Vec3 u = cross(sub(*a1, *r1), b);
  const Vec3 w = cross(b, sub(*r2, *a2));
  const double x = dot(u, w);
  const double y = dot(cross(u, w), b) / bl;
  // A reference in line with the bond gives a zero normal; atan2(0, 0) would then return 0 and
  // read as cis.
  if (std::fabs(x) < 1e-18 && std::fabs(y) < 1e-18) return kNaN;
  return std::atan2(y, x) * 180.0 / M_PI;
}

bool constraint_satisfied(const DoubleBondConstraint& c, const std::vector<int32_t>& ids,
                          const std::vector<Vec3>& points) {
  const double d = constraint_dihedral(c, ids, points);
  // The sign of the angle is irrelevant, and exactly 90 degrees counts as trans.
  return std::isnan(d) || (std::fabs(d) < 90.0) == c.cis;
}

std::vector<int> violated_double_bond_constraints(
    const MoleculeGraph& graph, const std::vector<DoubleBondConstraint>& constraints,
    const std::vector<int32_t>& ids, const std::vector<Vec3>& points) {
  (void)graph;
  std::vector<int> out;
  for (const DoubleBondConstraint& c : constraints) {
    const double d = constraint_dihedral(c, ids, points);
    // Without the NaN test, an unmeasurable cis constraint would be listed, since a comparison
    // with NaN is false.
    if (!std::isnan(d) && (std::fabs(d) < 90.0) != c.cis) out.push_back(c.bond);
  }
  return out;
}

}  // namespace quorvane
