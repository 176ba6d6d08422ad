/*
 * Measures how far 3D coordinates agree with the stereo configuration stored on a graph, and
 * repairs two errors in place: a wholly mirrored structure and a wrongly turned acyclic double
 * bond. Signed volumes decide centres and stereo elements, dihedrals decide double bonds. The two
 * chirality checks combine both volume tests and may reflect the caller's coordinates.
 * find_stereo_mismatches_3d only reads them, and judges a centre by the sign of its volume instead
 * of demanding a minimum size.
 */
#include "geom3d/stereo_checks.h"

#include <cmath>
#include <unordered_map>

#include "core/stereo_candidates.h"
#include "geom3d/vec3_ops.h"

namespace quorvane {

namespace {

using namespace v3;

std::unordered_map<int32_t, size_t> index_map(const std::vector<int>& atoms) {
  std::unordered_map<int32_t, size_t> m;
  // The first position wins for an atom listed twice, because emplace leaves an existing entry
  // alone.
  for (size_t i = 0; i < atoms.size(); ++i) m.emplace(atoms[i], i);
  return m;
}

const Vec3* position(const std::unordered_map<int32_t, size_t>& m, const std::vector<Vec3>& coords,
                     int32_t atom) {
  auto it = m.find(atom);
  // An unlisted atom and one whose index lies past the coordinates both give null, so callers test
  // the pointer before measuring.
  if (it == m.end() || it->second >= coords.size()) return nullptr;
  return &coords[it->second];
}

// Six times the signed volume of the tetrahedron; swapping two points or mirroring flips the sign.
// The origin followed by the x, y and z unit points gives 1.
double triple(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) {
  return dot(sub(p1, p0), cross(sub(p2, p0), sub(p3, p0)));
}

// Uses the same non-zero test as find_tetrahedral_violations, which lists a centre at most once,
// so equal counts mean that every configured centre failed.
int live_configured_centres(const MoleculeGraph& g) {
  int n = 0;
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].chirality != 0) ++n;
  return n;
}

void reflect(std::vector<Vec3>& coords) {
  for (Vec3& p : coords) p[2] = -p[2];
}

}  // namespace

std::vector<StereoDoubleBond> list_stereo_double_bonds(const MoleculeGraph& graph) {
  return double_bond_constraints(graph);
}

double torsion_degrees(const StereoDoubleBond& bond, const std::vector<int>& atoms,
                       const std::vector<Vec3>& coords) {
  return constraint_dihedral(bond, atoms, coords);
}

bool geometry_matches(const StereoDoubleBond& bond, const std::vector<int>& atoms,
                      const std::vector<Vec3>& coords) {
  return constraint_satisfied(bond, atoms, coords);
}

std::vector<int> find_tetrahedral_violations(const MoleculeGraph& g, const std::vector<int>& atoms,
                                             const std::vector<Vec3>& coords) {
  std::vector<int> out;
  const auto m = index_map(atoms);
  for (int32_t c : g.atom_slots()) {
    const uint8_t byte = g.atoms[size_t(c)].chirality;
    if (byte == 0) continue;
    const double s = stereo_config_sign(byte);
    const std::vector<int32_t> refs = g.reference_order(c);
    const double v = g.reference_volume_with_centre(atoms, coords, c);
    // The volume, signed by the stored configuration, must exceed the limit. With four references
    // 5.0 passes, 3.0 fails as too flat and -9.0 fails as inverted.
    const double limit = refs.size() >= 4 ? 4.0 : 1.6;
    if (limit >= v * s) {
      out.push_back(c);
      continue;
    }
    // With three references, an explicit hydrogen left out of the order is tested as well: it
    // takes the second place in the triple product. Only the first such hydrogen with all four
    // positions known is measured.
    if (refs.size() != 3) continue;
    for (int32_t h : g.neighbors(c)) {
      if (g.atoms[size_t(h)].elem != 1 || std::find(refs.begin(), refs.end(), h) != refs.end()) continue;
      const Vec3* p0 = position(m, coords, refs[0]);
      const Vec3* p1 = position(m, coords, h);
      const Vec3* p2 = position(m, coords, refs[1]);
      const Vec3* p3 = position(m, coords, refs[2]);
      if (!p0 || !p1 || !p2 || !p3) continue;
      if (triple(*p0, *p1, *p2, *p3) * s <= 4.0) out.push_back(c);
      break;
    }
  }
  return out;
}

int count_stereo_element_violations(const MoleculeGraph& g, const std::vector<int>& atoms,
                                    const std::vector<Vec3>& coords, int* checked) {
  const auto m = index_map(atoms);
  int violated = 0, count = 0;
  for (const StereoElement& e : g.stereo_elements) {
    if (!g.is_stereo_element_valid(e)) continue;
    int32_t refs[4] = {e.ref0, e.ref1, e.ref2, e.ref3};
    bool whole = false;
    if (e.kind == SE_CUMULENE) {
      const int32_t paired[4] = {e.ref1, e.ref0, e.ref3, e.ref2};
      for (int k = 0; k < 4; ++k) {
        // A reference equal to an end atom names no substituent. An explicit hydrogen on that end
        // replaces it, unless it is already the partner reference; without one, the element is
        // measured as a whole.
        if (refs[k] != e.end0 && refs[k] != e.end1) continue;
        const int32_t end = refs[k];
        int32_t found = -1;
        for (int32_t n : g.neighbors(end))
          if (g.atoms[size_t(n)].elem == 1 && n != paired[k]) found = n;
        if (found < 0) whole = true;
        else refs[k] = found;
      }
    }
    const Vec3* p[4];
    bool present = true;
    for (int k = 0; k < 4; ++k) {
      p[k] = position(m, coords, refs[k]);
      if (!p[k]) present = false;
    }
    double a = 0.0, b = 0.0;
    if (whole) {
      b = stereo_element_signed_measure(g, e, atoms, coords, &a);
    } else {
      // An element without all its positions enters neither count, so it cannot block the mirror
      // rule.
      if (!present) continue;
      b = triple(*p[0], *p[1], *p[2], *p[3]);
      // This product bounds the size of b: p3-p0 and p3-p2 differ by p2-p0, which adds nothing to
      // the triple product. The ratio b/a therefore does not depend on scale.
      a = norm(sub(*p[1], *p[0])) * norm(sub(*p[2], *p[0])) * norm(sub(*p[3], *p[2]));
    }
    ++count;
    const double sigma = e.config == 1 ? 1.0 : -1.0;
    // The signed measure must reach 5% of its scale: with a = 8 the threshold is 0.4, so 0.3 is
    // violated. A zero or NaN scale fails too.
    if (!(a > 0) || 0.05 * a > sigma * b) ++violated;
  }
  if (checked) *checked = count;
  return violated;
}

int stereo_element_violations(const MoleculeGraph& g, const std::vector<int>& atoms,
                              const std::vector<Vec3>& coords) {
  return count_stereo_element_violations(g, atoms, coords, nullptr);
}

bool check_chirality_3d(const MoleculeGraph& g, const std::vector<int>& atoms, std::vector<Vec3>& coords) {
  std::vector<int> bad = find_tetrahedral_violations(g, atoms, coords);
  int checked = 0;
  int sv = count_stereo_element_violations(g, atoms, coords, &checked);
  if (bad.empty() && sv == 0) return true;
  // A reflection flips correct parts as well, so it is tried only when everything checked is
  // wrong. With three configured centres, three bad ones qualify and two do not. If the second
  // check fails, the coordinates stay reflected.
  if (int(bad.size()) == live_configured_centres(g) && sv == checked) {
    reflect(coords);
    bad = find_tetrahedral_violations(g, atoms, coords);
    sv = count_stereo_element_violations(g, atoms, coords, nullptr);
    return bad.empty() && sv == 0;
  }
  return false;
}

int chirality_violation_count_3d(const MoleculeGraph& g, const std::vector<int>& atoms,
                                 std::vector<Vec3>& coords) {
  std::vector<int> bad = find_tetrahedral_violations(g, atoms, coords);
  int checked = 0;
  int sv = count_stereo_element_violations(g, atoms, coords, &checked);
  if (bad.empty() && sv == 0) return 0;
  const int n = live_configured_centres(g);
  // The count returned after this step describes the reflected coordinates, which the caller
  // keeps.
  if (int(bad.size()) == n && sv == checked && n + checked > 0) {
    reflect(coords);
    bad = find_tetrahedral_violations(g, atoms, coords);
    sv = count_stereo_element_violations(g, atoms, coords, nullptr);
  }
  return int(bad.size()) + sv;
}

int fix_double_bond_geometry(const MoleculeGraph& g, const std::vector<StereoDoubleBond>& bonds,
                             const std::vector<int>& atoms, std::vector<Vec3>& coords) {
  std::vector<int> index(static_cast<size_t>(g.atom_slot_count), -1);
  for (size_t i = 0; i < atoms.size(); ++i)
    if (atoms[i] >= 0 && atoms[i] < g.atom_slot_count) index[size_t(atoms[i])] = int(i);
  int count = 0;
  for (const StereoDoubleBond& b : bonds) {
    const double theta = torsion_degrees(b, atoms, coords);
    if (std::isnan(theta)) continue;
    // The turn still needed, brought into -180..180 to go the short way: a trans bond at -170
    // gives 350, then -10.
    double d = (b.cis ? 0.0 : 180.0) - theta;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    if (std::fabs(d) < 0.5) continue;
    // Turning one side of a ring bond would distort the ring, so such a bond is only counted, and
    // only beyond 30 degrees.
    if (!b.acyclic) {
      if (std::fabs(d) > 30) ++count;
      continue;
    }
    const int i1 = index[size_t(b.atom1)], i2 = index[size_t(b.atom2)];
    if (i1 < 0 || i2 < 0) continue;
    Vec3 u = sub(coords[size_t(i2)], coords[size_t(i1)]);
    const double len = norm(u);
    // Coinciding ends define no axis; u becomes zero and the next test skips the bond uncounted.
    u = len > 1e-12 ? mul(u, 1.0 / len) : Vec3{0, 0, 0};
    if (norm(u) < 0.5) continue;
    std::vector<uint8_t> visited(static_cast<size_t>(g.atom_slot_count), 0);
    // Marking both ends first stops the walk from crossing back to atom1. Atom2 lies on the axis,
    // so it is not added to side.
    visited[size_t(b.atom1)] = visited[size_t(b.atom2)] = 1;
    std::vector<int32_t> stack{b.atom2}, side;
    while (!stack.empty()) {
      const int32_t x = stack.back();
      stack.pop_back();
      for (int32_t e : g.incident_bonds(x)) {
        const int32_t y = g.other_atom(e, x);
        if (visited[size_t(y)]) continue;
        visited[size_t(y)] = 1;
        side.push_back(y);
        stack.push_back(y);
      }
    }
    const double w = d * M_PI / 180.0, cw = std::cos(w), sw = std::sin(w);
    const Vec3 origin = coords[size_t(i1)];
    for (int32_t a : side) {
      const int k = index[size_t(a)];
      if (k < 0 || size_t(k) >= coords.size()) continue;
      const Vec3 v = sub(coords[size_t(k)], origin);
      // Rodrigues' rotation of v by w about the unit axis u through atom1; distances within the
      // turned side are kept.
      coords[size_t(k)] = add(origin, add(add(mul(v, cw), mul(cross(u, v), sw)), mul(u, dot(u, v) * (1 - cw))));
    }
    if (!geometry_matches(b, atoms, coords)) ++count;
  }
  return count;
}

StereoMismatches3D find_stereo_mismatches_3d(const MoleculeGraph& g, const std::vector<int>& atoms,
                                             const std::vector<Vec3>& coords) {
  StereoMismatches3D out;
  for (int32_t c : g.atom_slots()) {
    const uint8_t byte = g.atoms[size_t(c)].chirality;
    if (byte != 1 && byte != 2) continue;
    const double v = g.reference_signed_volume(atoms, coords, c);
    // Value 1 needs a positive volume and 2 a negative one, matching how perceive_stereo_from_3d
    // assigns them. A nearly flat or non-finite volume is a mismatch for either value.
    if (!std::isfinite(v) || std::fabs(v) < 0.001 || (v > 0) != (byte == 1)) out.centres.push_back(c);
  }
  out.double_bonds = violated_double_bond_constraints(g, list_stereo_double_bonds(g), atoms, coords);
  out.elements = stereo_element_violations(g, atoms, coords);
  return out;
}

}  // namespace quorvane
