/*
 * Rewrites atom coordinates and works out where a new bond should point. The edits return early
 * when nothing would move, and otherwise call count_edit before the first coordinate is written.
 * Mirroring must also keep parities or wedge marks in step with the new drawing, so it does more
 * than change coordinates. The direction queries only read the graph: new_bond_direction
 * normalises what free_bond_direction picks, which tries special cases first and falls back on
 * widest_gap_direction, with point_clearance settling near ties.
 */
#include "edit/atom_geometry.h"

#include <algorithm>
#include <cmath>

#include "edit/edit_frame.h"

namespace quorvane {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Works on a copy, so the caller's list stays as given while the hidden atoms of collapsed groups
// are added.
std::vector<int32_t> with_contraction_members(const MoleculeGraph& g,
                                              const std::vector<int32_t>& atoms) {
  std::vector<int32_t> list = atoms;
  g.add_contraction_members(list);
  return list;
}

// The negated comparison also catches NaN. Coincident points give (0, 0) instead of a division by
// zero, and free_bond_direction tests for that result.
VecPt unit(float x, float y) {
  const float l = std::hypot(x, y);
  if (!(l > 1e-6f)) return {0.0f, 0.0f};
  return {x / l, y / l};
}

}  // namespace

void move_atom(GraphWithStyle& ed, int32_t atom, float x, float y, bool with_undo) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  if (!g.is_atom_live(atom)) return;
  AtomRecord& a = g.atoms[size_t(atom)];
  if (a.x == x && a.y == y) return;  // nothing moves: no undo step
  if (with_undo) count_edit(ed);
  // The shift is taken before a.x and a.y are overwritten, because the hidden atoms of a group
  // headed by this atom need the same offset.
  const float dx = x - a.x, dy = y - a.y;
  for (const Contraction& c : g.contractions)
    if (c.head == atom) {
      for (int32_t h : c.hidden)
        if (g.is_atom_live(h)) {
          g.atoms[size_t(h)].x += dx;
          g.atoms[size_t(h)].y += dy;
        }
      break;
    }
  a.x = x;
  a.y = y;
}

void translate_atoms(GraphWithStyle& ed, const std::vector<int32_t>& atoms, float dx, float dy,
                     bool with_undo) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  if (dx == 0.0f && dy == 0.0f) return;
  if (with_undo) count_edit(ed);
  for (int32_t a : with_contraction_members(g, atoms))
    if (g.is_atom_live(a)) {
      g.atoms[size_t(a)].x += dx;
      g.atoms[size_t(a)].y += dy;
    }
}

void rotate_atoms(GraphWithStyle& ed, const std::vector<int32_t>& atoms, float cx, float cy,
                  float angle, bool with_undo) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  if (angle == 0.0f) return;
  if (with_undo) count_edit(ed);
  const float c = std::cos(angle), s = std::sin(angle);
  for (int32_t id : with_contraction_members(g, atoms)) {
    if (!g.is_atom_live(id)) continue;
    AtomRecord& a = g.atoms[size_t(id)];
    // Both offsets are read before either coordinate is written, as the new y needs the old x.
    // About (0, 0) with a quarter turn, c = 0 and s = 1 take (1, 0) to (0, 1).
    const float x = a.x - cx, y = a.y - cy;
    a.x = x * c - y * s + cx;
    a.y = x * s + y * c + cy;
  }
}

void flip_atoms(GraphWithStyle& ed, const std::vector<int32_t>& atoms, bool horizontal,
                bool through_plane, std::optional<float> axis) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  // Duplicates are dropped because mirroring an atom twice would put it back where it was.
  std::vector<int32_t> set;
  for (int32_t a : with_contraction_members(g, atoms))
    if (g.is_atom_live(a) && std::find(set.begin(), set.end(), a) == set.end()) set.push_back(a);
  // A lone atom is the centre of its own box, so without an axis the mirror line would run through
  // it.
  if (set.empty() || (set.size() == 1 && !axis)) return;
  float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
  for (int32_t a : set) {
    x0 = std::min(x0, g.atoms[size_t(a)].x);
    x1 = std::max(x1, g.atoms[size_t(a)].x);
    y0 = std::min(y0, g.atoms[size_t(a)].y);
    y1 = std::max(y1, g.atoms[size_t(a)].y);
  }
  // With atoms at x = 1 and x = 5 the centre is 3, and 2 * 3 - 1 = 5 swaps them. A given axis
  // replaces only the coordinate being mirrored.
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  if (axis) (horizontal ? cx : cy) = *axis;
  count_edit(ed);
  std::vector<uint8_t> in_set(size_t(g.atom_slot_count), 0);
  for (int32_t a : set) {
    in_set[size_t(a)] = 1;
    AtomRecord& r = g.atoms[size_t(a)];
    if (horizontal)
      r.x = 2 * cx - r.x;
    else
      r.y = 2 * cy - r.y;
  }
  // Negating z along with x or y amounts to a rotation, so chirality values stay, but a bond that
  // rose towards the viewer now falls away. A bond with one end outside the set keeps its mark.
  if (through_plane) {
    for (int32_t a : set)
      if (std::isfinite(g.atoms[size_t(a)].z)) g.atoms[size_t(a)].z = -g.atoms[size_t(a)].z;
    for (int32_t b : g.bond_slots()) {
      BondRecord& r = g.bonds[size_t(b)];
      if (!in_set[size_t(r.atom1)] || !in_set[size_t(r.atom2)]) continue;
      if (r.stereo == BS_WEDGE)
        r.stereo = BS_HASH;
      else if (r.stereo == BS_HASH)
        r.stereo = BS_WEDGE;
    }
  } else {
    // Mirroring the drawing with its marks unchanged turns a centre into its mirror image, so 1
    // and 2 swap. A centre with a neighbour outside the set keeps its value.
    for (int32_t a : set) {
      AtomRecord& r = g.atoms[size_t(a)];
      if (r.chirality != 1 && r.chirality != 2) continue;
      bool all_in = true;
      for (int32_t n : g.neighbors(a)) all_in = all_in && in_set[size_t(n)];
      if (all_in) r.chirality = r.chirality == 1 ? 2 : 1;
    }
  }
  refresh_double_bond_stereo(ed);
}

float point_clearance(const MoleculeGraph& g, int32_t skip_a, VecPt base, VecPt offset,
                      int32_t skip_b) {
  const float px = base.x + offset.x, py = base.y + offset.y;
  float best = 1e9f;
  for (int32_t a : g.atom_slots()) {
    if (a == skip_a || a == skip_b) continue;
    const float d = std::hypot(g.atoms[size_t(a)].x - px, g.atoms[size_t(a)].y - py);
    if (d < best) best = d;
  }
  return best;
}

int32_t fusion_neighbor(const MoleculeGraph& g, int32_t atom, const RingSet& rings) {
  int32_t found = -1;
  for (int32_t c : g.neighbors(atom)) {
    int shared = 0;
    for (const Ring& ring : rings)
      if (std::find(ring.begin(), ring.end(), atom) != ring.end() &&
          std::find(ring.begin(), ring.end(), c) != ring.end())
        ++shared;
    if (shared < 2) continue;
    // A second neighbour that qualifies makes the choice ambiguous, so the answer is -1 rather
    // than whichever came first.
    if (found >= 0) return -1;
    found = c;
  }
  return found;
}

VecPt widest_gap_direction(const MoleculeGraph& g, int32_t atom) {
  if (!g.is_atom_live(atom)) return {0.0f, -1.0f};
  const AtomRecord& p = g.atoms[size_t(atom)];
  std::vector<float> angles;
  for (int32_t n : g.neighbors(atom)) {
    const float dx = g.atoms[size_t(n)].x - p.x, dy = g.atoms[size_t(n)].y - p.y;
    if (std::hypot(dx, dy) > 1e-6f) angles.push_back(std::atan2(dy, dx));
  }
  if (angles.empty()) return {0.0f, -1.0f};
  std::sort(angles.begin(), angles.end());
  VecPt best{0.0f, -1.0f};
  float best_gap = -1.0f, best_clear = 0.0f;
  // The last angle is paired with the first plus a full turn, which closes the circle. Bonds at 0
  // and 120 degrees leave gaps of 120 and 240, so the result points to 240 degrees; a single bond
  // gets the opposite direction.
  for (size_t i = 0; i < angles.size(); ++i) {
    const float next = i + 1 < angles.size() ? angles[i + 1] : angles[0] + kTwoPi;
    const float gap = next - angles[i];
    const float mid = angles[i] + gap / 2;
    const VecPt cand{std::cos(mid), std::sin(mid)};
    const float clear = point_clearance(g, atom, {p.x, p.y}, cand, -1);
    // Gaps within 0.001 radian count as equal, and the candidate farther from other atoms wins.
    // For two opposite bonds this decides between the two sides.
    if (gap > best_gap + 0.001f || (std::fabs(gap - best_gap) <= 0.001f && clear > best_clear)) {
      best = cand;
      best_gap = gap;
      best_clear = clear;
    }
  }
  return best;
}

VecPt free_bond_direction(const MoleculeGraph& g, int32_t atom) {
  if (!g.is_atom_live(atom)) return {0.0f, -1.0f};
  const AtomRecord& p = g.atoms[size_t(atom)];
  const std::vector<int32_t> nbrs = g.neighbors(atom);
  if (nbrs.empty()) return {0.0f, -1.0f};
  // At a ring fusion the new bond continues the line of a nearly vertical bond, if there is one,
  // and otherwise that of the shared bond.
  if (nbrs.size() == 3) {
    const int32_t o = fusion_neighbor(g, atom, find_sssr(g));
    if (o >= 0) {
      VecPt v{0.0f, 0.0f};
      bool found = false;
      for (int32_t n : nbrs) {
        const float dx = p.x - g.atoms[size_t(n)].x, dy = p.y - g.atoms[size_t(n)].y;
        const float l = std::hypot(dx, dy);
        // The ratio is the sine of the bond's slope, and 0.98481 is sin 80 degrees, so the bond
        // must lie within 10 degrees of vertical.
        if (l > 0.0f && std::fabs(dy) / l >= 0.98481f) {
          v = unit(dx, dy);
          found = true;
          break;
        }
      }
      if (!found) v = unit(p.x - g.atoms[size_t(o)].x, p.y - g.atoms[size_t(o)].y);
      // unit gives a zero vector for coincident atoms; in that case the general rules below take
      // over.
      if (std::hypot(v.x, v.y) > 0.5f) return v;
    }
  }
  // A triple bond makes the atom linear, so the new bond leaves straight opposite it.
  for (int32_t b : g.incident_bonds(atom)) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (r.order != 3 || r.aromatic) continue;
    const AtomRecord& q = g.atoms[size_t(r.atom1 == atom ? r.atom2 : r.atom1)];
    if (std::hypot(p.x - q.x, p.y - q.y) > 1e-6f) return unit(p.x - q.x, p.y - q.y);
  }
  if (nbrs.size() == 1) {
    const AtomRecord& n = g.atoms[size_t(nbrs[0])];
    if (std::hypot(n.x - p.x, n.y - p.y) < 1e-6f) return {0.0f, -1.0f};
    const float t = std::atan2(n.y - p.y, n.x - p.x);
    // 2.0944 radians is 120 degrees, the usual zigzag angle, taken on either side of the existing
    // bond.
    const VecPt plus{std::cos(t + 2.0944f), std::sin(t + 2.0944f)};
    const VecPt minus{std::cos(t - 2.0944f), std::sin(t - 2.0944f)};
    // The neighbour is equally far from both tips, so it is skipped; counting it could hide which
    // side is more crowded. Equal clearance picks plus.
    const float cp = point_clearance(g, atom, {p.x, p.y}, plus, nbrs[0]);
    const float cm = point_clearance(g, atom, {p.x, p.y}, minus, nbrs[0]);
    return cm > cp ? minus : plus;
  }
  return widest_gap_direction(g, atom);
}

VecPt new_bond_direction(const MoleculeGraph& g, int32_t atom) {
  if (!g.is_atom_live(atom)) return {0.0f, 0.0f};
  const VecPt v = free_bond_direction(g, atom);
  const float l = std::hypot(v.x, v.y);
  if (!(l > 1e-6f)) return {0.0f, -1.0f};
  return {v.x / l, v.y / l};
}

}  // namespace quorvane
