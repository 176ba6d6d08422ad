/*
 * Finds a ring system too large for the coordinate library, splits it into faces, and works out
 * flat coordinates for it. The three public functions share no state: the first gives atom
 * indices, while the other two work on whatever atoms and bonds they are handed, and the ring
 * lists made by the second have the shape the third takes. Drawing runs in a fixed order: rings
 * first, then an evening pass if bond lengths need it, then the atoms hanging off the rings, then
 * the checks. An empty list or false means the input did not fit, and the caller needs another way
 * to lay it out.
 */
#include "layout2d/fused_sheet.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <unordered_map>

namespace quorvane {

std::vector<int32_t> oversized_ring_system(size_t atoms, const std::vector<DrawingBond>& bonds) {
  // A connected graph has bonds - atoms + 1 rings, so more than 40 rings needs at least atoms + 40
  // bonds. With 100 atoms, 139 bonds make 40 rings and stop here; 140 go on.
  if (bonds.size() < atoms + kLibraryFusedRings) return {};  // too few rings in all
  const RingSystems systems = ring_systems(atoms, bonds, acyclic_bonds(atoms, bonds));
  for (size_t a = 0; a < atoms; ++a) {
    const int32_t root = systems.root[a];
    if (!systems.on_ring[a] || systems.rings[size_t(root)] <= int64_t(kLibraryFusedRings)) continue;
    std::vector<int32_t> system;
    // Atom a is the lowest of its system, since an earlier member would have returned already, so
    // scanning from a misses none and keeps the result ascending.
    for (size_t b = a; b < atoms; ++b)
      if (systems.on_ring[b] && systems.root[b] == root) system.push_back(int32_t(b));
    return system;
  }
  return {};
}

// A depth-first search from every bond, bounded by the face size, collects chordless cycles, and
// the ring count then decides whether they are accepted.
std::vector<std::vector<int32_t>> sheet_faces(size_t atoms, const std::vector<DrawingBond>& bonds) {
  constexpr size_t kFaceSize = 8;
  std::vector<std::vector<int32_t>> adj(atoms);
  for (const auto& [a, b] : bonds) {
    adj[size_t(a)].push_back(b);
    adj[size_t(b)].push_back(a);
  }
  auto bonded = [&](int32_t a, int32_t b) {
    return std::find(adj[size_t(a)].begin(), adj[size_t(a)].end(), b) != adj[size_t(a)].end();
  };
  // Sorted atom sets of the cycles found so far. A cycle turns up once from each of its bonds, and
  // two chordless cycles on the same atoms are the same cycle, so the set identifies it.
  std::set<std::vector<int32_t>> seen;
  std::vector<std::vector<int32_t>> faces;
  std::vector<int32_t> path;
  std::vector<uint8_t> on_path(atoms, 0);
  // Paths from each bond's second atom back to its first, each atom on them
  // bonded to no earlier one but its predecessor (and the first, which closes
  // the cycle).
  auto extend = [&](auto&& self, int32_t start) -> void {
    const int32_t at = path.back();
    for (int32_t next : adj[size_t(at)]) {
      // Closing is tested before the length limit below, so a path of eight atoms can still close
      // into an eight-membered ring.
      if (next == start && path.size() >= 3) {
        bool chord = false;
        // path[1] and the last atom are the start's own neighbours on the cycle; a bond from the
        // start to any atom between them is a chord.
        for (size_t k = 2; k + 1 < path.size() && !chord; ++k) chord = bonded(path[k], start);
        if (chord) continue;
        std::vector<int32_t> key = path;
        std::sort(key.begin(), key.end());
        // The sorted copy serves only as the key; the face keeps the path's ring order, which the
        // drawing code needs.
        if (seen.insert(std::move(key)).second) faces.push_back(path);
        continue;
      }
      if (on_path[size_t(next)] || path.size() >= kFaceSize) continue;
      bool chord = false;
      // Starts at 1 because a bond from next to the start is the closing bond, not a chord, and
      // stops short of the last atom, which is next's predecessor.
      for (size_t k = 1; k + 1 < path.size() && !chord; ++k) chord = bonded(path[k], next);
      if (chord) continue;
      on_path[size_t(next)] = 1;
      path.push_back(next);
      self(self, start);
      path.pop_back();
      on_path[size_t(next)] = 0;
    }
  };
  for (const auto& [a, b] : bonds) {
    path.assign({a, b});
    on_path[size_t(a)] = on_path[size_t(b)] = 1;
    extend(extend, a);
    on_path[size_t(a)] = on_path[size_t(b)] = 0;
  }
  // Naphthalene passes: 2 faces + 10 atoms = 11 bonds + 1. A cube does not: 8 atoms and 12 bonds
  // make five rings, but its square faces alone number six. Written as sums, the test cannot wrap
  // below zero in unsigned arithmetic.
  if (faces.size() + atoms != bonds.size() + 1) return {};
  return faces;
}

namespace {

struct Point {
  double x = 0, y = 0;
};

Point centroid(const std::vector<Point>& p, const std::vector<int32_t>& ring) {
  Point c;
  for (int32_t a : ring) {
    c.x += p[size_t(a)].x;
    c.y += p[size_t(a)].y;
  }
  return {c.x / double(ring.size()), c.y / double(ring.size())};
}

// The ring as a regular polygon on its atoms at ring[i] and ring[i + step],
// both placed, on the side of their bond away from `away`; atoms already
// placed keep their places.
void fuse_polygon(const std::vector<int32_t>& ring, size_t i, int step, Point away, std::vector<Point>& p,
                  std::vector<uint8_t>& placed) {
  const size_t m = ring.size();
  // The atom k places along the ring from ring[i] towards ring[i + step].
  auto along = [&](size_t k) { return ring[(i + (step > 0 ? k : m - k)) % m]; };
  const Point u = p[size_t(ring[i])], v = p[size_t(along(1))];
  const double ex = v.x - u.x, ey = v.y - u.y, len = std::hypot(ex, ey);
  const Point mid{(u.x + v.x) / 2, (u.y + v.y) / 2};
  double nx = -ey / len, ny = ex / len;
  // The normal is turned when it points towards the ring already drawn, so the new ring lands on
  // the other side of the shared bond.
  if (nx * (away.x - mid.x) + ny * (away.y - mid.y) > 0) nx = -nx, ny = -ny;
  // Distance from the bond to the polygon's centre, 0.866 of the bond for a hexagon. The size
  // follows the shared bond as drawn, not the requested length.
  const double apothem = len / (2 * std::tan(std::numbers::pi / double(m)));
  const Point c{mid.x + nx * apothem, mid.y + ny * apothem};
  const double ux = u.x - c.x, uy = u.y - c.y;
  // The sign makes one step about the centre lead from u to v, so k steps reach the atom k places
  // along; atoms 0 and 1 are u and v themselves.
  const double turn = (ux * (v.y - c.y) - uy * (v.x - c.x) > 0 ? 1 : -1) * 2 * std::numbers::pi / double(m);
  for (size_t k = 2; k < m; ++k) {
    const int32_t a = along(k);
    if (placed[size_t(a)]) continue;
    const double co = std::cos(turn * double(k)), si = std::sin(turn * double(k));
    p[size_t(a)] = {c.x + co * ux - si * uy, c.y + si * ux + co * uy};
    placed[size_t(a)] = 1;
  }
}

// A spiro ring on its atom ring[i], placed, straight out from `away` beyond it.
void spiro_polygon(const std::vector<int32_t>& ring, size_t i, Point away, double bond_length, std::vector<Point>& p,
                   std::vector<uint8_t>& placed) {
  const size_t m = ring.size();
  const Point at = p[size_t(ring[i])];
  const double dx = at.x - away.x, dy = at.y - away.y, len = std::max(1e-9, std::hypot(dx, dy));
  // Circumradius of a regular polygon with this side; for a hexagon it equals the bond length.
  const double radius = bond_length / (2 * std::sin(std::numbers::pi / double(m)));
  const Point c{at.x + dx / len * radius, at.y + dy / len * radius};
  const double start = std::atan2(at.y - c.y, at.x - c.x);
  for (size_t k = 1; k < m; ++k) {
    const int32_t a = ring[(i + k) % m];
    if (placed[size_t(a)]) continue;
    const double angle = start + 2 * std::numbers::pi * double(k) / double(m);
    p[size_t(a)] = {c.x + radius * std::cos(angle), c.y + radius * std::sin(angle)};
    placed[size_t(a)] = 1;
  }
}

// The same key for both directions of a bond: (7, 3) and (3, 7) both put 3 in the high half and 7
// in the low half.
uint64_t bond_key(int32_t a, int32_t b) {
  return (uint64_t(uint32_t(std::min(a, b))) << 32) | uint32_t(std::max(a, b));
}

bool bonds_even(const std::vector<Point>& p, const std::vector<DrawingBond>& bonds, const std::vector<uint8_t>& placed,
                double bond_length, double tolerance) {
  for (const auto& [a, b] : bonds) {
    // Bonds with an unplaced end are skipped, so the check can run before the hanging atoms have
    // places.
    if (!placed[size_t(a)] || !placed[size_t(b)]) continue;
    const double len = std::hypot(p[size_t(a)].x - p[size_t(b)].x, p[size_t(a)].y - p[size_t(b)].y);
    if (std::abs(len - bond_length) > tolerance * bond_length) return false;
  }
  return true;
}

// Moves the ring atoms towards regular polygons of the bond length: each ring's
// polygon fitted onto its atoms (turned, not mirrored), then each atom to the
// mean of its places on its rings, which never raises the summed misfit.
void even_rings(const std::vector<std::vector<int32_t>>& rings, double bond_length, std::vector<Point>& p) {
  std::vector<Point> sum(p.size());
  std::vector<int32_t> count(p.size());
  for (int pass = 0; pass < 400; ++pass) {
    // Every ring in a pass reads the positions of the pass before and adds into sums, so the order
    // of the rings does not affect the result.
    std::fill(sum.begin(), sum.end(), Point{});
    std::fill(count.begin(), count.end(), 0);
    for (const std::vector<int32_t>& ring : rings) {
      const size_t m = ring.size();
      const Point c = centroid(p, ring);
      double area = 0;
      for (size_t k = 0; k < m; ++k) {
        const Point &s = p[size_t(ring[k])], &t = p[size_t(ring[(k + 1) % m])];
        area += (s.x - c.x) * (t.y - c.y) - (s.y - c.y) * (t.x - c.x);
      }
      const double radius = bond_length / (2 * std::sin(std::numbers::pi / double(m)));
      // The sign of the area tells which way the ring runs; the polygon is wound the same way, so
      // turning alone can fit it.
      const double wind = area < 0 ? -1 : 1;
      double dot = 0, cross = 0;
      std::vector<Point> shape(m);
      for (size_t k = 0; k < m; ++k) {
        const double angle = wind * 2 * std::numbers::pi * double(k) / double(m);
        shape[k] = {radius * std::cos(angle), radius * std::sin(angle)};
        const double qx = p[size_t(ring[k])].x - c.x, qy = p[size_t(ring[k])].y - c.y;
        dot += shape[k].x * qx + shape[k].y * qy;
        cross += shape[k].x * qy - shape[k].y * qx;
      }
      // The angle that best fits the polygon, centred on the ring's centroid, to the atoms in the
      // least-squares sense.
      const double turn = std::atan2(cross, dot), co = std::cos(turn), si = std::sin(turn);
      for (size_t k = 0; k < m; ++k) {
        Point& s = sum[size_t(ring[k])];
        s.x += c.x + co * shape[k].x - si * shape[k].y;
        s.y += c.y + si * shape[k].x + co * shape[k].y;
        ++count[size_t(ring[k])];
      }
    }
    double moved = 0;
    for (size_t a = 0; a < p.size(); ++a) {
      if (count[a] == 0) continue;
      const Point q{sum[a].x / count[a], sum[a].y / count[a]};
      moved = std::max(moved, std::hypot(q.x - p[a].x, q.y - p[a].y));
      p[a] = q;
    }
    if (moved < 1e-4 * bond_length) return;
  }
}

}  // namespace

bool draw_fused_sheet(size_t atoms, const std::vector<DrawingBond>& bonds,
                      const std::vector<std::vector<int32_t>>& rings, float bond_length,
                      std::vector<DrawingPoint>& points) {
  if (rings.empty()) return false;
  const double length = bond_length;
  std::unordered_map<uint64_t, std::vector<int32_t>> rings_of_bond;
  std::vector<std::vector<int32_t>> rings_of_atom(atoms);
  for (size_t r = 0; r < rings.size(); ++r)
    for (size_t k = 0; k < rings[r].size(); ++k) {
      rings_of_bond[bond_key(rings[r][k], rings[r][(k + 1) % rings[r].size()])].push_back(int32_t(r));
      rings_of_atom[size_t(rings[r][k])].push_back(int32_t(r));
    }
  std::vector<Point> p(atoms);
  std::vector<uint8_t> placed(atoms, 0), done(rings.size(), 0);
  // The first ring on the origin, then the rings fused to those placed breadth
  // first, each on a shared bond.
  {
    const std::vector<int32_t>& first = rings.front();
    const size_t m = first.size();
    const double radius = length / (2 * std::sin(std::numbers::pi / double(m)));
    for (size_t k = 0; k < m; ++k) {
      const double angle = std::numbers::pi / 2 + 2 * std::numbers::pi * double(k) / double(m);
      p[size_t(first[k])] = {radius * std::cos(angle), radius * std::sin(angle)};
      placed[size_t(first[k])] = 1;
    }
  }
  std::vector<int32_t> queue{0};
  done[0] = 1;
  // Rings before head have had their neighbours placed. The loop ends once every ring is queued,
  // even if some have not been visited.
  for (size_t head = 0; queue.size() < rings.size(); ++head) {
    if (head == queue.size()) {
      // Every ring fused to those placed is placed: a spiro ring goes on next.
      for (size_t q = 0; q < rings.size() && head == queue.size(); ++q) {
        if (done[q]) continue;
        for (size_t i = 0; i < rings[q].size(); ++i) {
          const int32_t a = rings[q][i];
          if (!placed[size_t(a)]) continue;
          // Always finds a ring: at this stage an atom is placed only by a ring that is marked
          // done.
          const auto r = std::find_if(rings_of_atom[size_t(a)].begin(), rings_of_atom[size_t(a)].end(),
                                      [&](int32_t x) { return done[size_t(x)] != 0; });
          spiro_polygon(rings[q], i, centroid(p, rings[size_t(*r)]), length, p, placed);
          done[q] = 1;
          queue.push_back(int32_t(q));
          break;
        }
      }
      // No remaining ring touches a placed atom, as when two ring systems are joined only by a
      // bond outside the rings.
      if (head == queue.size()) return false;
    }
    const std::vector<int32_t>& ring = rings[size_t(queue[head])];
    const Point c = centroid(p, ring);
    const size_t m = ring.size();
    for (size_t k = 0; k < m; ++k)
      for (int32_t q : rings_of_bond[bond_key(ring[k], ring[(k + 1) % m])]) {
        // The list for a bond includes the current ring itself, and a ring may already have been
        // reached over another bond.
        if (done[size_t(q)]) continue;
        const std::vector<int32_t>& next = rings[size_t(q)];
        const size_t n = next.size();
        const size_t i = size_t(std::find(next.begin(), next.end(), ring[k]) - next.begin());
        // The neighbour may list the shared bond in either direction. With next = 4, 5, 6 and the
        // bond 5 to 4, the atom after 5 is 6, so the step is -1.
        fuse_polygon(next, i, next[(i + 1) % n] == ring[(k + 1) % m] ? 1 : -1, c, p, placed);
        done[size_t(q)] = 1;
        queue.push_back(q);
      }
  }
  // Hanging atoms are placed after this, so they follow the ring atoms' final positions.
  if (!bonds_even(p, bonds, placed, length, 1e-3)) even_rings(rings, length, p);

  // Atoms hanging from one ring atom, spread about the way out of the sheet.
  std::vector<std::vector<int32_t>> neighbours(atoms);
  for (const auto& [a, b] : bonds) {
    neighbours[size_t(a)].push_back(b);
    neighbours[size_t(b)].push_back(a);
  }
  for (size_t s = 0; s < atoms; ++s) {
    if (rings_of_atom[s].empty()) continue;
    Point out;
    std::vector<int32_t> hanging;
    for (int32_t n : neighbours[s]) {
      if (rings_of_atom[size_t(n)].empty()) {
        // A hanging atom may have no bond but the one to its ring atom, so longer side chains and
        // links between rings end the attempt.
        if (neighbours[size_t(n)].size() != 1) return false;
        hanging.push_back(n);
      } else {
        out.x += p[s].x - p[size_t(n)].x;
        out.y += p[s].y - p[size_t(n)].y;
      }
    }
    if (hanging.empty()) continue;
    const double toward = std::atan2(out.y, out.x);
    for (size_t j = 0; j < hanging.size(); ++j) {
      // Steps of 60 degrees centred on the outward direction: one atom points straight out, two
      // sit at -30 and +30, three at -60, 0 and +60.
      const double angle = toward + (double(j) - double(hanging.size() - 1) / 2) * std::numbers::pi / 3;
      p[size_t(hanging[j])] = {p[s].x + length * std::cos(angle), p[s].y + length * std::sin(angle)};
      placed[size_t(hanging[j])] = 1;
    }
  }
  // Catches atoms reached neither by a ring nor from a ring atom, such as an isolated one.
  if (std::find(placed.begin(), placed.end(), uint8_t(0)) != placed.end()) return false;
  if (!bonds_even(p, bonds, placed, length, 0.05)) return false;
  // Returns above leave points untouched; from here it holds the new drawing even when the clash
  // check answers false.
  points.resize(atoms);
  for (size_t a = 0; a < atoms; ++a) points[a] = {float(p[a].x), float(p[a].y)};
  return drawing_free_of_clashes(points, bonds, bond_length, 0.5f * bond_length);
}

}  // namespace quorvane
