// Small builder for hand-drawn test structures: atoms with 2D (or 3D) drawing
// coordinates, bonds with marks, and Kekule hexagons placed by centre and angle.
// Drawing coordinates have y pointing down the page, as in the editor.
#pragma once

#include <array>
#include <cmath>
#include <vector>

#include "core/graph.h"

namespace quorvane::testing {

class DrawnStructure {
 public:
  MoleculeGraph g;

  int atom(int elem, double x, double y, double z = std::nan("")) {
    return g.add_atom(int16_t(elem), 0, 0, 0, -1, 0, false, float(x), float(y), float(z));
  }
  int bond(int a, int b, int order = 1, uint8_t stereo = BS_NONE) {
    return g.add_bond(a, b, uint8_t(order), BT_SINGLE, stereo);
  }
  // A carbon hexagon with alternating double bonds, atom i at angle
  // start_deg + 60 i around (cx, cy); bonds i-(i+1), the even ones double.
  std::vector<int> hexagon(double cx, double cy, double start_deg, double radius = 1.0) {
    return hexagon_3d({cx, cy, std::nan("")}, {1, 0, 0}, {0, 1, 0}, start_deg, radius);
  }
  // The same in the plane spanned by u and v through the centre (z taken from
  // the centre and both directions; a NaN centre z leaves z missing).
  std::vector<int> hexagon_3d(std::array<double, 3> c, std::array<double, 3> u,
                              std::array<double, 3> v, double start_deg, double radius = 1.0) {
    std::vector<int> ring;
    for (int i = 0; i < 6; ++i) {
      const double a = (start_deg + 60.0 * i) * M_PI / 180.0;
      const double p = radius * std::cos(a), q = radius * std::sin(a);
      ring.push_back(atom(6, c[0] + p * u[0] + q * v[0], c[1] + p * u[1] + q * v[1],
                          c[2] + p * u[2] + q * v[2]));
    }
    for (int i = 0; i < 6; ++i)
      bond(ring[size_t(i)], ring[size_t((i + 1) % 6)], i % 2 == 0 ? 2 : 1);
    return ring;
  }
  // Flags the ring as aromatic: atoms and ring bonds aromatic, ring bonds order 1.
  void aromatize(const std::vector<int>& ring) {
    for (size_t i = 0; i < ring.size(); ++i) {
      g.atoms[size_t(ring[i])].aromatic = 1;
      BondRecord& b = g.bonds[size_t(g.bond_between(ring[i], ring[(i + 1) % ring.size()]))];
      b.order = 1;
      b.bond_type = BT_AROMATIC;
      b.aromatic = 1;
    }
  }
  void set_mark(int bond_id, uint8_t stereo) { g.bonds[size_t(bond_id)].stereo = stereo; }
  void mirror_z() {
    for (AtomRecord& a : g.atoms) a.z = -a.z;
  }
};

// Two Kekule hexagons joined by the single bond a[0]-b[0] along the x axis of the
// page: ring a on the left (a[1] drawn below the axis, a[5] above), ring b on the
// right (b[1] above, b[5] below). a[0]=a[1] and b[0]=b[1] are double bonds,
// a[5]-a[0] and b[5]-b[0] the single ring bonds at the axis ends.
struct Biaryl {
  DrawnStructure d;
  std::vector<int> a, b;
  int axis = -1;
  explicit Biaryl(bool aromatic = false) {
    a = d.hexagon(-1, 0, 0);
    b = d.hexagon(2, 0, 180);
    axis = d.bond(a[0], b[0]);
    if (aromatic) {
      d.aromatize(a);
      d.aromatize(b);
    }
  }
  // The ring bond from an axis end to one of its ring neighbours, turned so that
  // the end is its narrow end, with the mark set.
  int mark(int end, int to, uint8_t stereo) {
    const int id = d.g.bond_between(end, to);
    BondRecord& r = d.g.bonds[size_t(id)];
    if (r.atom1 != end) std::swap(r.atom1, r.atom2);
    r.stereo = stereo;
    return id;
  }
  StereoCandidate candidate() const {
    StereoCandidate c;
    c.kind = SE_AXIS;
    c.end0 = a[0];
    c.end1 = b[0];
    c.inner0 = b[0];
    c.inner1 = a[0];
    return c;
  }
};

}  // namespace quorvane::testing
