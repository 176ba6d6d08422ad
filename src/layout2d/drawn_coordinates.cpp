#include "layout2d/drawn_coordinates.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chem/ring_cache.h"
#include "layout2d/coordgen_layout.h"

namespace quorvane {

namespace {

// The lengths of the live bonds between finite ends, hydrogen bonds left out.
std::vector<double> bond_lengths(const MoleculeGraph& g) {
  std::vector<double> out;
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (r.bond_type == BT_HYDROGEN || !g.is_atom_live(r.atom1) || !g.is_atom_live(r.atom2)) continue;
    const AtomRecord& p = g.atoms[size_t(r.atom1)];
    const AtomRecord& q = g.atoms[size_t(r.atom2)];
    const double d = std::hypot(double(p.x) - q.x, double(p.y) - q.y);
    if (std::isfinite(d)) out.push_back(d);
  }
  return out;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  const size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + long(mid), v.end());
  return v[mid];
}

}  // namespace

DrawnCoordinates classify_drawn_coordinates(const MoleculeGraph& g) {
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  double z0 = INFINITY, z1 = -INFINITY;
  int atoms = 0;
  for (int32_t a : g.atom_slots()) {
    const AtomRecord& r = g.atoms[size_t(a)];
    if (!std::isfinite(r.x) || !std::isfinite(r.y)) return DrawnCoordinates::missing;
    x0 = std::min(x0, double(r.x)), x1 = std::max(x1, double(r.x));
    y0 = std::min(y0, double(r.y)), y1 = std::max(y1, double(r.y));
    if (std::isfinite(r.z)) z0 = std::min(z0, double(r.z)), z1 = std::max(z1, double(r.z));
    ++atoms;
  }
  if (atoms < 2) return DrawnCoordinates::usable;
  const double extent = std::max(x1 - x0, y1 - y0);
  if (!(extent > 1e-4)) return DrawnCoordinates::degenerate;
  // A flat model written with z = 0 everywhere is a drawing; one whose z spans a
  // part of its size is not.
  if (z1 > z0 && z1 - z0 > std::max(1e-4, 1e-3 * extent)) return DrawnCoordinates::three_d;
  // Most bonds of no length: the median bond a vanishing part of the extent,
  // counted once per bond, since the bonds laid end to end span a straight
  // chain (one of more than 10,000 bonds is wider than 10,000 of its bonds).
  const std::vector<double> lengths = bond_lengths(g);
  if (!lengths.empty() && !(median(lengths) * double(lengths.size()) > 1e-4 * extent))
    return DrawnCoordinates::degenerate;
  return DrawnCoordinates::usable;
}

void scale_drawing_to_bond_length(MoleculeGraph& g, float bond_length) {
  if (g.live_atom_count == 0) return;
  const double m = median(bond_lengths(g));
  const double s = m > 0 ? bond_length / m : 1.0;
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (int32_t a : g.atom_slots()) {
    const AtomRecord& r = g.atoms[size_t(a)];
    x0 = std::min(x0, double(r.x)), x1 = std::max(x1, double(r.x));
    y0 = std::min(y0, double(r.y)), y1 = std::max(y1, double(r.y));
  }
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  for (int32_t a : g.atom_slots()) {
    AtomRecord& r = g.atoms[size_t(a)];
    r.x = float((r.x - cx) * s);
    r.y = float((r.y - cy) * s);
  }
}

bool layout_2d_unless_drawn(MoleculeGraph& graph, float bond_length, RingCache& cache) {
  if (classify_drawn_coordinates(graph) != DrawnCoordinates::usable) {
    layout_2d(graph, bond_length, cache);
    return true;
  }
  scale_drawing_to_bond_length(graph, bond_length);
  return false;
}

bool layout_2d_unless_drawn(MoleculeGraph& graph, float bond_length) {
  RingCache cache;
  return layout_2d_unless_drawn(graph, bond_length, cache);
}

}  // namespace quorvane
