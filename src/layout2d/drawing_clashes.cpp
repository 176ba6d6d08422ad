/*
 * Finds atoms drawn too close together and bonds drawn across each other, and tries to remove such
 * clashes by mirroring parts of the drawing. Hash grids narrow the search to nearby candidates,
 * which then get an exact geometric test. flip_away_clashes takes its clashing pairs from
 * drawing_clashes and the bonds it may flip from acyclic_bonds, then counts the clashes again on
 * each trial drawing. Atoms are indices into the points and are not range checked. The acyclic
 * flags run parallel to the bond list, so ring_systems needs flags made from that same list.
 */
#include "layout2d/drawing_clashes.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "core/union_find.h"

namespace quorvane {

namespace {

// Twice the signed area of the triangle p, q, r: positive when r lies left of the direction p to
// q, near zero when the three are in line. Coordinates are widened to double before subtracting.
double orientation(const DrawingPoint& p, const DrawingPoint& q, const DrawingPoint& r) {
  return (double(q.first) - p.first) * (double(r.second) - p.second) -
         (double(q.second) - p.second) * (double(r.first) - p.first);
}

// Each segment must have its ends strictly on opposite sides of the other. For (0,0)-(2,2) against
// (0,2)-(2,0) the four values are 4, -4, -4 and 4, so they cross.
bool segments_cross(const DrawingPoint& a, const DrawingPoint& b, const DrawingPoint& c, const DrawingPoint& d) {
  const double o1 = orientation(a, b, c), o2 = orientation(a, b, d);
  const double o3 = orientation(c, d, a), o4 = orientation(c, d, b);
  // Proper crossings only: touching or collinear bonds are the atom test's business.
  constexpr double eps = 1e-9;
  return ((o1 > eps && o2 < -eps) || (o1 < -eps && o2 > eps)) && ((o3 > eps && o4 < -eps) || (o3 < -eps && o4 > eps));
}

// A sparse grid of square cells holding atom or bond indices. The cell size divides coordinates,
// so it must be above zero; both users clamp it to at least 0.001.
struct Grid {
  float cell;
  std::unordered_map<uint64_t, std::vector<int32_t>> cells;
  // Each index is cut to 32 bits, and going through uint32_t keeps a negative cy from spilling
  // sign bits into the cx half. Should distant cells ever share a key, that only adds candidates
  // for the exact test.
  static uint64_t key(int64_t cx, int64_t cy) { return (uint64_t(uint32_t(int32_t(cx))) << 32) | uint32_t(int32_t(cy)); }
  // Floor rather than truncation, so that -0.5 and 0.5 fall into different cells (-1 and 0 for a
  // cell of 1) and all cells have the same width.
  int64_t index(float v) const { return int64_t(std::floor(v / cell)); }
};

std::vector<std::vector<int32_t>> adjacency(size_t n, const std::vector<DrawingBond>& bonds) {
  std::vector<std::vector<int32_t>> out(n);
  for (const auto& [a, b] : bonds) {
    out[size_t(a)].push_back(b);
    out[size_t(b)].push_back(a);
  }
  return out;
}

}  // namespace

// Joins atoms linked by ring bonds into systems, and counts independent rings as bonds - atoms +
// 1. Two fused six-rings have 11 bonds and 10 atoms, giving 2. The count is kept at the system's
// root atom; entries of other atoms stay at 1, so read rings through root and together with
// on_ring.
RingSystems ring_systems(size_t atoms, const std::vector<DrawingBond>& bonds, const std::vector<uint8_t>& acyclic) {
  RingSystems out;
  out.root.resize(atoms);
  std::iota(out.root.begin(), out.root.end(), 0);
  for (size_t k = 0; k < bonds.size(); ++k)
    if (!acyclic[k])
      out.root[size_t(union_find_root(out.root, bonds[k].first))] = union_find_root(out.root, bonds[k].second);
  // Flattens the forest so that root[a] is the final root; the counting below indexes with it
  // directly.
  for (size_t a = 0; a < atoms; ++a) out.root[a] = union_find_root(out.root, int32_t(a));
  out.rings.assign(atoms, 1);
  out.on_ring.assign(atoms, 0);
  for (size_t k = 0; k < bonds.size(); ++k)
    if (!acyclic[k]) {
      ++out.rings[size_t(out.root[size_t(bonds[k].first)])];
      out.on_ring[size_t(bonds[k].first)] = out.on_ring[size_t(bonds[k].second)] = 1;
    }
  for (size_t a = 0; a < atoms; ++a)
    if (out.on_ring[a]) --out.rings[size_t(out.root[a])];
  return out;
}

// An iterative depth-first search for the bridges.
std::vector<uint8_t> acyclic_bonds(size_t n, const std::vector<DrawingBond>& bonds) {
  std::vector<std::vector<std::pair<int32_t, int32_t>>> adj(n);  // (other, bond)
  for (size_t k = 0; k < bonds.size(); ++k) {
    adj[size_t(bonds[k].first)].emplace_back(bonds[k].second, int32_t(k));
    adj[size_t(bonds[k].second)].emplace_back(bonds[k].first, int32_t(k));
  }
  // depth is the level in the search tree, -1 while unvisited. low is the smallest depth known to
  // be reachable from an atom's subtree without going back over the bond that led into it.
  std::vector<int32_t> depth(n, -1), low(n, 0);
  std::vector<uint8_t> bridge(bonds.size(), 0);
  struct Frame {
    int32_t atom, via;
    size_t next;
  };
  std::vector<Frame> stack;
  for (size_t root = 0; root < n; ++root) {
    if (depth[root] >= 0) continue;
    depth[root] = low[root] = 0;
    stack.push_back({int32_t(root), -1, 0});
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (f.next < adj[size_t(f.atom)].size()) {
        const auto [other, bond] = adj[size_t(f.atom)][f.next++];
        // Skips the entering bond by its index, not by its atom, so a second bond between the same
        // two atoms still counts as a cycle and neither is marked a bridge.
        if (bond == f.via) continue;
        if (depth[size_t(other)] < 0) {
          depth[size_t(other)] = low[size_t(other)] = depth[size_t(f.atom)] + 1;
          // The push may reallocate the stack and leave f dangling, so f must not be used after it
          // in this pass.
          stack.push_back({other, bond, 0});
        } else {
          low[size_t(f.atom)] = std::min(low[size_t(f.atom)], depth[size_t(other)]);
        }
        continue;
      }
      const Frame done = f;
      stack.pop_back();
      if (stack.empty()) break;
      const int32_t parent = stack.back().atom;
      low[size_t(parent)] = std::min(low[size_t(parent)], low[size_t(done.atom)]);
      // Nothing below the bond reaches the parent or higher, so the bond is on no ring. In a chain
      // 0-1-2 the last atom has low 2 against depth 1, a bridge; closing the triangle lowers it to
      // 0.
      if (low[size_t(done.atom)] > depth[size_t(parent)]) bridge[size_t(done.via)] = 1;
    }
  }
  return bridge;
}

namespace {

// Calls found(k, j) for each pair of bonds k > j that cross without sharing an
// atom, while more() holds before each bond k: each bond listed in every cell of
// a grid one bond long that its bounding box touches (a few cells each), so a
// pair sharing several cells is found once from each. A bond drawn far longer
// than the rest (a layout fault) is skipped, or with long_bonds tested against
// every other bond at the end.
template <class More, class Found>
void for_each_crossing(const std::vector<DrawingPoint>& points, const std::vector<DrawingBond>& bonds,
                       float bond_length, bool long_bonds, More more, Found found) {
  Grid segments{std::max(bond_length, 1e-3f), {}};
  auto cross = [&](size_t k, size_t j) {
    const auto& [a, b] = bonds[k];
    const auto& [c, d] = bonds[j];
    if (a == c || a == d || b == c || b == d) return false;
    return segments_cross(points[size_t(a)], points[size_t(b)], points[size_t(c)], points[size_t(d)]);
  };
  std::vector<int32_t> long_ones;
  for (size_t k = 0; k < bonds.size() && more(); ++k) {
    const DrawingPoint& p = points[size_t(bonds[k].first)];
    const DrawingPoint& q = points[size_t(bonds[k].second)];
    const int64_t x0 = segments.index(std::min(p.first, q.first)), x1 = segments.index(std::max(p.first, q.first));
    const int64_t y0 = segments.index(std::min(p.second, q.second)), y1 = segments.index(std::max(p.second, q.second));
    // Counts the cells of the bounding box: 8 by 8 is still entered in the grid, 9 by 8 is not.
    // This bounds the work and memory one stretched bond can cost.
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > 64) {
      if (long_bonds) long_ones.push_back(int32_t(k));
      continue;
    }
    for (int64_t x = x0; x <= x1; ++x)
      for (int64_t y = y0; y <= y1; ++y) {
        std::vector<int32_t>& list = segments.cells[Grid::key(x, y)];
        for (int32_t other : list)
          if (cross(k, size_t(other))) found(int32_t(k), other);
        // Added only after the tests, so a list holds just earlier bonds: found gets the larger
        // index first, and a bond never meets itself.
        list.push_back(int32_t(k));
      }
  }
  for (size_t i = 0; i < long_ones.size() && more(); ++i)
    for (size_t j = 0; j < bonds.size(); ++j) {
      const size_t k = size_t(long_ones[i]);
      // A pair of long bonds is met from both; once is enough.
      const bool other_long = std::binary_search(long_ones.begin(), long_ones.end(), int32_t(j));
      if ((!other_long || j < k) && cross(k, j)) found(int32_t(std::max(k, j)), int32_t(std::min(k, j)));
    }
}

}  // namespace

// Returns pairs of bond indices, smaller first, in sorted order. When limit cuts the search short,
// these are the first pairs met, not the lowest ones.
std::vector<std::pair<int32_t, int32_t>> crossing_bonds(const std::vector<DrawingPoint>& points,
                                                         const std::vector<DrawingBond>& bonds, float bond_length,
                                                         size_t limit) {
  std::vector<std::pair<int32_t, int32_t>> out;
  std::unordered_set<uint64_t> seen;  // a pair met again in another shared cell
  for_each_crossing(
      points, bonds, bond_length, true, [&] { return out.size() < limit; },
      [&](int32_t k, int32_t j) {
        // The limit is tested here as well because more() is asked only between bonds, and one
        // bond can cross many others.
        if (out.size() < limit && seen.insert((uint64_t(uint32_t(j)) << 32) | uint32_t(k)).second) out.emplace_back(j, k);
      });
  std::sort(out.begin(), out.end());
  return out;
}

// Returns pairs of atoms for both kinds of clash: the two close atoms, or the first atom of each
// crossing bond. Crossings that give the same atom pair merge into one entry. Bonded atoms are
// exempt from the gap test, and a distance of exactly min_gap is no clash.
std::vector<std::pair<int32_t, int32_t>> drawing_clashes(const std::vector<DrawingPoint>& points,
                                                          const std::vector<DrawingBond>& bonds, float bond_length,
                                                          float min_gap, size_t limit) {
  std::vector<std::pair<int32_t, int32_t>> out;
  const size_t n = points.size();
  const std::vector<std::vector<int32_t>> neighbours = adjacency(n, bonds);
  auto bonded = [&](int32_t a, int32_t b) {
    const std::vector<int32_t>& na = neighbours[size_t(a)];
    return std::find(na.begin(), na.end(), b) != na.end();
  };
  // Atoms: every pair closer than min_gap shares a cell or a neighbouring one.
  Grid atoms{std::max(min_gap, 1e-3f), {}};
  for (size_t i = 0; i < n; ++i)
    atoms.cells[Grid::key(atoms.index(points[i].first), atoms.index(points[i].second))].push_back(int32_t(i));
  const double gap2 = double(min_gap) * min_gap;
  for (size_t i = 0; i < n && out.size() < limit; ++i) {
    const int64_t cx = atoms.index(points[i].first), cy = atoms.index(points[i].second);
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy) {
        const auto it = atoms.cells.find(Grid::key(cx + dx, cy + dy));
        if (it == atoms.cells.end()) continue;
        for (int32_t j : it->second) {
          // The 3 by 3 block shows each pair from both of its atoms; keeping only j > i reports it
          // once.
          if (size_t(j) <= i) continue;
          const double ex = double(points[i].first) - points[size_t(j)].first;
          const double ey = double(points[i].second) - points[size_t(j)].second;
          if (ex * ex + ey * ey < gap2 && !bonded(int32_t(i), j)) out.emplace_back(int32_t(i), j);
        }
      }
  }
  for_each_crossing(
      points, bonds, bond_length, false, [&] { return out.size() < limit; },
      [&](int32_t k, int32_t j) { out.emplace_back(bonds[size_t(k)].first, bonds[size_t(j)].first); });
  // A crossing seen from several shared cells is one clash.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  // The limit is checked once per atom or bond, so the list can overshoot it before this cut.
  if (out.size() > limit) out.resize(limit);
  return out;
}

bool drawing_free_of_clashes(const std::vector<DrawingPoint>& points, const std::vector<DrawingBond>& bonds,
                             float bond_length, float min_gap) {
  // One clash settles the answer, so a limit of 1 lets the search stop early.
  return drawing_clashes(points, bonds, bond_length, min_gap, 1).empty();
}

// Greedy: each round applies one flip that lowers the clash count, for at most 64 rounds.
// max_trials is a budget of trial drawings shared by all rounds. Returns true only when no counted
// clash is left; on false, points still keeps the flips accepted so far.
bool flip_away_clashes(std::vector<DrawingPoint>& points, const std::vector<DrawingBond>& bonds, float bond_length,
                       float min_gap, size_t max_trials) {
  constexpr size_t kCounted = 1000;  // clashes counted per test
  constexpr int kPathBonds = 10;     // how far from a clash a flip is tried
  const size_t n = points.size();
  const std::vector<std::vector<int32_t>> neighbours = adjacency(n, bonds);
  const std::vector<uint8_t> acyclic = acyclic_bonds(n, bonds);
  std::unordered_map<uint64_t, int32_t> bond_of;
  for (size_t k = 0; k < bonds.size(); ++k) {
    const auto [a, b] = std::minmax(bonds[k].first, bonds[k].second);
    bond_of[(uint64_t(uint32_t(a)) << 32) | uint32_t(b)] = int32_t(k);
  }
  auto bond_between = [&](int32_t a, int32_t b) {
    const auto [lo, hi] = std::minmax(a, b);
    const auto it = bond_of.find((uint64_t(uint32_t(lo)) << 32) | uint32_t(hi));
    return it == bond_of.end() ? -1 : it->second;
  };
  // Scratch shared by both searches below: an atom is visited when seen equals the current stamp,
  // so raising the stamp clears it without a pass over all atoms. The searches must therefore not
  // overlap.
  std::vector<int32_t> seen(n, -1), from(n, -1);
  int32_t stamp = 0;
  // The atoms on v's side of the bond u-v, when that side is the smaller one.
  auto side_of = [&](int32_t u, int32_t v, std::vector<int32_t>& side) {
    ++stamp;
    side.assign(1, v);
    // Marking u as visited blocks the way back. As the bond is on no ring, the search then stays
    // on v's side.
    seen[size_t(u)] = seen[size_t(v)] = stamp;
    for (size_t k = 0; k < side.size(); ++k)
      for (int32_t w : neighbours[size_t(side[k])])
        if (seen[size_t(w)] != stamp) {
          seen[size_t(w)] = stamp;
          side.push_back(w);
          if (2 * side.size() > n) return false;
        }
    return true;
  };
  // Bonds on no ring along the shortest path from a to b (none when b is far).
  auto path_bonds = [&](int32_t a, int32_t b) {
    std::vector<std::pair<int32_t, int32_t>> out;  // (nearer a, nearer b)
    ++stamp;
    std::vector<int32_t> layer{a}, next;
    seen[size_t(a)] = stamp;
    from[size_t(a)] = -1;
    // Up to 20 layers, so a bond on the path is at most 10 bonds from the nearer of the two atoms.
    for (int depth = 0; depth < 2 * kPathBonds && seen[size_t(b)] != stamp && !layer.empty(); ++depth) {
      next.clear();
      for (int32_t x : layer)
        for (int32_t w : neighbours[size_t(x)])
          if (seen[size_t(w)] != stamp) {
            seen[size_t(w)] = stamp;
            from[size_t(w)] = x;
            next.push_back(w);
          }
      layer.swap(next);
    }
    if (seen[size_t(b)] != stamp) return out;
    for (int32_t x = b; from[size_t(x)] >= 0; x = from[size_t(x)]) {
      const int32_t k = bond_between(from[size_t(x)], x);
      if (k >= 0 && acyclic[size_t(k)]) out.emplace_back(from[size_t(x)], x);
    }
    return out;
  };
  std::vector<DrawingPoint> trial;
  std::vector<int32_t> side;
  std::vector<std::pair<int32_t, int32_t>> clashes = drawing_clashes(points, bonds, bond_length, min_gap, kCounted);
  size_t current = clashes.size();
  for (int round = 0; current > 0 && round < 64; ++round) {
    if (round > 0) clashes = drawing_clashes(points, bonds, bond_length, min_gap, kCounted);
    // The smallest mirrored side that leaves fewer clashes: side chains move
    // before the backbone does.
    size_t best = current, best_side = n + 1;
    std::vector<DrawingPoint> best_points;
    for (const auto& [a, b] : clashes) {
      for (const auto& [u0, v0] : path_bonds(a, b))
        for (int end = 0; end < 2; ++end) {
          const int32_t u = end ? v0 : u0, v = end ? u0 : v0;
          if (!side_of(u, v, side) || side.size() > best_side) continue;
          // Mirror v's side across the line through u and v.
          const double px = points[size_t(u)].first, py = points[size_t(u)].second;
          const double dx = points[size_t(v)].first - px, dy = points[size_t(v)].second - py;
          const double len2 = dx * dx + dy * dy;
          // With u and v on the same spot there is no axis to mirror across.
          if (len2 <= 0) continue;
          trial = points;
          for (int32_t w : side) {
            const double rx = points[size_t(w)].first - px, ry = points[size_t(w)].second - py;
            const double t = (rx * dx + ry * dy) / len2;
            // t is the position of the foot point along u-v. With u (0,0), v (1,0) and w (2,1), t
            // is 2 and w moves to (2,-1). Atoms on the axis, v included, stay put, so bond lengths
            // are kept.
            trial[size_t(w)] = {float(px + 2 * t * dx - rx), float(py + 2 * t * dy - ry)};
          }
          if (max_trials == 0) break;
          --max_trials;
          const size_t left = drawing_clashes(trial, bonds, bond_length, min_gap, current).size();
          // A smaller side wins even if it removes fewer clashes; at equal size the lower count
          // wins. From 5 clashes, moving 3 atoms to leave 4 beats moving 8 to leave 1.
          if (left < current && (side.size() < best_side || left < best)) {
            best = left;
            best_side = side.size();
            best_points = trial;
          }
        }
    }
    // No tried flip helped, and another round would start from the same drawing.
    if (best >= current) return false;
    points = std::move(best_points);
    current = best;
    if (max_trials == 0) break;
  }
  return current == 0;
}

}  // namespace quorvane
