/*
 * Computes a lower and an upper distance limit for each pair of atoms in a molecule, as input for
 * 3D embedding. The limits are laid down in layers: defaults from path lengths, then bonds, pairs
 * across one centre, torsion windows and, on request, torsion preferences. The order matters,
 * because later layers overwrite or narrow what earlier ones wrote. Smoothing with the triangle
 * inequality comes last and tells whether the limits agree. Rows and columns are positions in the
 * graph's list of atom slots, not atom ids, and both matrices must stay symmetric.
 */
#include "geom3d/bounds_matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <stdexcept>
#include <unordered_map>

#include "chem/ring_sets.h"
#include "chem/sssr.h"
#include "chem/stereo_perception.h"
#include "geom3d/vec3_ops.h"
#include "layout2d/bond_lengths.h"
#include "layout2d/coordination.h"
#include "layout2d/oxidation_vsepr.h"
#include "layout2d/polyhedra.h"
#include "platform/environment.h"

namespace quorvane {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// The ligand-placement geometry of one centre as the bounds read it.
struct CentreGeometry {
  bool usable = false;  // ok and not one of the shapes whose angles are skipped
  CoordinationGeometry geometry;
  std::vector<int32_t> neighbours;  // MoleculeGraph::neighbors order = positions
  // The index of an atom among the neighbours, which is also its vertex in the geometry, or -1
  // when it is not a neighbour.
  int position(int32_t atom) const {
    auto it = std::find(neighbours.begin(), neighbours.end(), atom);
    return it == neighbours.end() ? -1 : int(it - neighbours.begin());
  }
};

// Shapes 1, 4 and 7 are skipped only without hapto ligands. A skipped centre is not usable, and
// its pairs fall back to the atom's single ideal angle.
bool skips_angles(const CoordinationGeometry& g) {
  return !g.has_hapto && (g.polyhedron == 1 || g.polyhedron == 4 || g.polyhedron == 7);
}

}  // namespace

// Takes the values as given, even when l exceeds u. Such inverted pairs are found by
// smooth_bounds.
void BoundsMatrix::set(int i, int j, float l, float u) {
  set_lower(i, j, l);
  set_upper(i, j, u);
}
void BoundsMatrix::set_lower(int i, int j, float l) {
  // Row-major storage, written on both sides of the diagonal. The casts come before the
  // multiplication so that the index is not computed in int.
  lower[size_t(i) * size_t(n) + size_t(j)] = l;
  lower[size_t(j) * size_t(n) + size_t(i)] = l;
}
void BoundsMatrix::set_upper(int i, int j, float u) {
  upper[size_t(i) * size_t(n) + size_t(j)] = u;
  upper[size_t(j) * size_t(n) + size_t(i)] = u;
}

// Coordinates must be in row order; extra ones are ignored and too few give -1. With limits 1.0 to
// 1.2 and a tolerance of 0.1, a distance of 1.25 passes and 1.35 counts.
int BoundsMatrix::count_violations(const std::vector<Vec3>& coords, double tolerance) const {
  if (coords.size() < size_t(n)) return -1;
  int count = 0;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const double d = v3::distance(coords[size_t(i)], coords[size_t(j)]);
      if (d < lo(i, j) - tolerance || d > up(i, j) + tolerance) ++count;
    }
  return count;
}

std::string embedding_size_message(int atoms) {
  return "3D embedding handles at most " + std::to_string(kMaxEmbeddingAtoms) + " atoms; this structure has " +
         std::to_string(atoms);
}

float vdw_radius(int element) {
  switch (element) {
    case 1: return 1.2f;
    case 6: return 1.7f;
    case 7: return 1.55f;
    case 8: return 1.52f;
    case 9: return 1.47f;
    case 14: return 2.1f;
    case 15: return 1.8f;
    case 16: return 1.8f;
    case 17: return 1.75f;
    case 32: return 2.11f;
    case 33: return 1.85f;
    case 34: return 1.9f;
    case 35: return 1.85f;
    case 50: return 2.17f;
    case 51: return 2.06f;
    case 52: return 2.06f;
    case 53: return 1.98f;
    default: {
      const float r = van_der_waals_radius(element);
      // An element without a positive radius in the shared table gets 1.8, so that the default
      // lower bounds never rest on a zero radius.
      return r > 0 ? r : 1.8f;
    }
  }
}

// The distance between the ends of a chain of three bonds, with angles t1 and t2 at the inner
// atoms and torsion phi, all in radians. It grows as phi goes from 0 (cis) to pi (trans). Three
// bonds of 1.5 at right angles give 1.5 for cis and 3.35 for trans.
double torsion_distance(double r1, double r2, double r3, double t1, double t2, double phi) {
  const double s = r1 * r1 + r2 * r2 + r3 * r3 - 2 * r1 * r2 * std::cos(t1) - 2 * r2 * r3 * std::cos(t2) +
                   2 * r1 * r3 * (std::cos(t1) * std::cos(t2) - std::sin(t1) * std::sin(t2) * std::cos(phi));
  // Rounding can leave a sum at or just below zero when the ends meet, which would make the root
  // NaN.
  return s > 0 ? std::sqrt(s) : 0.0;
}

// Tightens all limits through third atoms and returns how many pairs end up with lower above
// upper; 0 means the limits are consistent. If A-B and B-C are at most 1.5, A-C is at most 3.0. If
// A-C is at least 5.0 and B-C at most 1.5, A-B is at least 3.5. The matrices are changed in place
// even when pairs are inverted.
int smooth_bounds(BoundsMatrix& b) {
  const int n = b.n;
  float* U = b.upper.data();
  float* L = b.lower.data();
  const size_t N = size_t(n);
  for (int iteration = 0; iteration < 200; ++iteration) {
    bool changed = false;
    // Shortest paths over the upper limits, with j as the atom in between. It must be the
    // outermost loop for one sweep to cover paths through several atoms.
    for (size_t j = 0; j < N; ++j)
      for (size_t k = 0; k < N; ++k) {
        if (k == j) continue;
        // The value can be held for the whole row: at l == j the sum is ukj plus the zero
        // diagonal, which is not smaller, so this cell does not change meanwhile.
        const float ukj = U[k * N + j];
        for (size_t l = 0; l < N; ++l) {
          const float via = ukj + U[j * N + l];
          if (via < U[k * N + l]) {
            U[k * N + l] = via;
            U[l * N + k] = via;
            changed = true;
          }
        }
      }
    // Raises the lower limits using the upper ones just shortened. A raised value can raise others
    // in turn, so rounds repeat until one changes nothing or 200 have run.
    for (size_t k = 0; k < N; ++k)
      for (size_t l = k + 1; l < N; ++l) {
        float c = L[k * N + l];
        for (size_t m = 0; m < N; ++m) {
          if (m == k || m == l) continue;
          // Both matrices are symmetric: row l instead of column l.
          c = std::max(c, std::max(L[k * N + m] - U[l * N + m], L[l * N + m] - U[k * N + m]));
        }
        if (c > L[k * N + l]) {
          L[k * N + l] = c;
          L[l * N + k] = c;
          changed = true;
        }
      }
    if (!changed) break;
  }
  int inverted = 0;
  for (size_t k = 0; k < N; ++k)
    for (size_t l = k + 1; l < N; ++l)
      if (L[k * N + l] > U[k * N + l]) ++inverted;
  return inverted;
}

// Returns true when no pair is inverted after smoothing; the matrices are filled in either case.
// Throws std::length_error for too many atoms, before the n by n storage is allocated. When
// `matches` is null and preferences are wanted, they are matched here.
bool build_bounds_matrix(MoleculeGraph& graph, BoundsMatrix& bounds, bool use_torsion_preferences,
                         bool macrocycles, const TorsionMatches* matches) {
  if (graph.live_atom_count > kMaxEmbeddingAtoms)
    throw std::length_error(embedding_size_message(graph.live_atom_count));
  const std::set<int32_t> hapto_bonds = perceive_coordination(graph).contact_bonds;
  const std::vector<HaptoGroup> hapto = find_hapto_groups(graph);
  std::unordered_map<int32_t, int> group_of_atom;
  for (size_t gi = 0; gi < hapto.size(); ++gi)
    for (int32_t a : hapto[gi].ring_atoms) group_of_atom[a] = int(gi);

  std::vector<int32_t> ids;
  // Maps an atom id to its row; ids that atom_slots does not yield stay at -1, which the loops
  // over bonds test for.
  std::vector<int> local(static_cast<size_t>(graph.atom_slot_count), -1);
  for (int32_t a : graph.atom_slots()) {
    local[size_t(a)] = int(ids.size());
    ids.push_back(a);
  }
  const int n = int(ids.size());
  bounds.n = n;
  bounds.lower.assign(size_t(n) * size_t(n), 0.0f);
  bounds.upper.assign(size_t(n) * size_t(n), 0.0f);
  if (n == 0) return true;

  std::vector<std::vector<int>> adj(static_cast<size_t>(n));
  std::unordered_map<int64_t, int32_t> pair_bond;
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    const int i = local[size_t(br.atom1)], j = local[size_t(br.atom2)];
    if (i < 0 || j < 0) continue;
    adj[size_t(i)].push_back(j);
    adj[size_t(j)].push_back(i);
    // The key i * n + j is unique because j is below n, and it is computed in 64 bits. Both
    // directions are stored so that lookups need no ordering.
    pair_bond[int64_t(i) * n + j] = b;
    pair_bond[int64_t(j) * n + i] = b;
  }
  auto bond_of = [&](int i, int j) {
    auto it = pair_bond.find(int64_t(i) * n + j);
    return it == pair_bond.end() ? -1 : it->second;
  };
  auto length = [&](int i, int j) -> double {
    const int32_t b = bond_of(i, j);
    // Pairs without a bond count as 1.5 long.
    return b < 0 ? 1.5 : double(metal_ligand_bond_length(graph, b));
  };
  auto hapto_bond = [&](int i, int j) {
    const int32_t b = bond_of(i, j);
    return b >= 0 && hapto_bonds.count(b) != 0;
  };
  auto elem = [&](int i) { return int(graph.atoms[size_t(ids[size_t(i)])].elem); };

  // Non-bonded defaults from breadth-first path lengths.
  std::vector<int> topo(size_t(n) * size_t(n), -1);
  // One search per atom. topo keeps the number of bonds between two atoms, or -1 when they are not
  // connected; path sums the bond lengths along the route first found.
  for (int s = 0; s < n; ++s) {
    std::vector<double> path(static_cast<size_t>(n), 0.0);
    int* dist = &topo[size_t(s) * size_t(n)];
    dist[s] = 0;
    std::deque<int> queue{s};
    while (!queue.empty()) {
      const int x = queue.front();
      queue.pop_front();
      for (int y : adj[size_t(x)])
        if (dist[y] < 0) {
          dist[y] = dist[x] + 1;
          path[size_t(y)] = path[size_t(x)] + length(x, y);
          queue.push_back(y);
        }
    }
    for (int t = s + 1; t < n; ++t) {
      // Two carbons get a lower limit of 0.65 * 3.4 = 2.21. A route of 4.5 gives an upper limit of
      // 4.49, and one too short is raised to 2.22 so that the window stays open. Unconnected atoms
      // may be up to 100 apart.
      const float l = 0.65f * (vdw_radius(elem(s)) + vdw_radius(elem(t)));
      const float u = dist[t] >= 0 ? std::max(l + 0.01f, float(path[size_t(t)] - 0.01)) : std::max(l + 0.01f, 100.0f);
      bounds.set(s, t, l, u);
    }
  }
  auto topological = [&](int i, int j) { return topo[size_t(i) * size_t(n) + size_t(j)]; };

  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    const int i = local[size_t(br.atom1)], j = local[size_t(br.atom2)];
    if (i < 0 || j < 0) continue;
    const double len = metal_ligand_bond_length(graph, b);
    // Replaces the default, whose lower limit would usually be longer than the bond itself.
    bounds.set(i, j, float(len - 0.01), float(len + 0.01));
  }

  // Ligand-placement geometries.
  std::vector<CentreGeometry> geo(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (adj[size_t(i)].size() < 2) continue;
    CentreGeometry& cg = geo[size_t(i)];
    cg.geometry = place_ligands_around_metal(graph, ids[size_t(i)]);
    cg.usable = cg.geometry.ok && !skips_angles(cg.geometry);
    if (cg.usable) cg.neighbours = graph.neighbors(ids[size_t(i)]);
  }
  constexpr double trans_window = 0.02;

  std::vector<float> ideal(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) ideal[size_t(i)] = ideal_bond_angle(graph, ids[size_t(i)]);
  // The angle at c between a and b: from the placed geometry when it is usable, knows both
  // neighbours and gives a non-negative angle, else the one ideal angle of c.
  auto ideal_pair_angle = [&](int c, int a, int b) -> double {
    const CentreGeometry& cg = geo[size_t(c)];
    if (cg.usable) {
      const int pa = cg.position(ids[size_t(a)]), pb = cg.position(ids[size_t(b)]);
      if (pa >= 0 && pb >= 0) {
        const double angle = cg.geometry.vertex_angle(pa, pb);
        if (angle >= 0) return angle;
      }
    }
    return ideal[size_t(c)];
  };
  // Replaces theta when c belongs to a hapto ring, treating the ring as a regular polygon. In a
  // ring of five, two ring neighbours give 108 degrees, and one ring neighbour with one outside
  // gives 180 - 54 = 126. With both outside, theta stands.
  auto hapto_ring_angle = [&](int c, int a, int b, double theta) -> double {
    auto gc = group_of_atom.find(ids[size_t(c)]);
    if (gc == group_of_atom.end()) return theta;
    const int g = gc->second;
    const double m = double(hapto[size_t(g)].ring_atoms.size());
    const double alpha = (m - 2) * kPi / m;
    auto in_group = [&](int x) {
      auto it = group_of_atom.find(ids[size_t(x)]);
      return it != group_of_atom.end() && it->second == g;
    };
    const bool ia = in_group(a), ib = in_group(b);
    if (ia && ib) return alpha;
    if (ia || ib) return kPi - alpha / 2;
    return theta;
  };

  // 1-3 bounds.
  for (int i = 0; i < n; ++i) {
    const std::vector<int>& nb = adj[size_t(i)];
    if (nb.size() < 2) continue;
    const CentreGeometry& cg = geo[size_t(i)];
    const bool usable = cg.usable;
    const bool metal = is_metal(elem(i));
    const std::vector<int32_t> order = graph.neighbors(ids[size_t(i)]);
    auto position = [&](int x) {
      auto it = std::find(order.begin(), order.end(), ids[size_t(x)]);
      return it == order.end() ? -1 : int(it - order.begin());
    };
    MetalLigandGroups groups;
    if (metal) groups = metal_ligand_groups(graph, ids[size_t(i)]);
    for (size_t x = 0; x < nb.size(); ++x)
      for (size_t y = x + 1; y < nb.size(); ++y) {
        const int O = nb[x], P = nb[y];
        // Neighbours that are bonded to each other, as in a three-membered ring, keep the tighter
        // bond limits.
        if (topological(O, P) != 2) continue;
        // The angle at a ligand atom towards a metal held by a hapto contact gets no window here.
        if (!metal && (hapto_bond(O, i) || hapto_bond(i, P))) continue;
        const int po = position(O), pp = position(P);
        const bool positions = po >= 0 && pp >= 0;
        // Smaller position first, the form in which exempt_pairs and chelate_pairs are searched.
        const std::pair<int, int> key = {std::min(po, pp), std::max(po, pp)};
        if (metal && positions && groups.exempt_pairs.count(key)) continue;
        double w = 0.0;
        // Members of the same merged group get no angle window from this metal.
        if (metal && positions && groups.merged && size_t(po) < groups.group_of.size() &&
            size_t(pp) < groups.group_of.size() && groups.group_of[size_t(po)] == groups.group_of[size_t(pp)])
          continue;
        if (usable && positions && size_t(po) < cg.geometry.hapto_tilt.size() &&
            size_t(pp) < cg.geometry.hapto_tilt.size())
          w = cg.geometry.hapto_tilt[size_t(po)] + cg.geometry.hapto_tilt[size_t(pp)];
        double theta = ideal_pair_angle(i, O, P);
        const bool chelate = metal && usable && positions && cg.geometry.chelate_pairs.count(key);
        // 0.28 radians is about 16 degrees, so a chelate pair may deviate by about 23 degrees to
        // either side, plus any tilt.
        if (chelate) w += 0.28;
        else if (!metal) theta = hapto_ring_angle(i, O, P, theta);
        const double r1 = length(O, i), r2 = length(i, P);
        double low, high;
        // A crowded metal without a usable geometry has no angle to aim at, so anything from 60 to
        // 180 degrees is allowed.
        if (metal && !usable && nb.size() >= 9) {
          low = 60 * kDeg;
          high = kPi;
        } else {
          // For 109.5 degrees without extra width the window is 102.5 to 116.5; with two bonds of
          // 1.5 that becomes a distance of 2.34 to 2.55.
          low = std::max(theta - 7 * kDeg - w, 0.0);
          high = theta + 7 * kDeg + w;
          if (chelate) {
            const Polyhedron* poly = find_polyhedron(cg.geometry.polyhedron);
            if (poly && poly->vertex_count >= 7) low = std::min(low, 40 * kDeg);
          }
          // Beyond 180 degrees the cosine rule gives shorter distances again, so the cap keeps the
          // upper limit at the straight arrangement.
          if (usable || is_metal(elem(O)) || is_metal(elem(P))) high = std::min(high, kPi);
        }
        auto side = [&](double angle) {
          const double sq = r1 * r1 + r2 * r2 - 2 * r1 * r2 * std::cos(angle);
          return sq > 0 ? std::sqrt(sq) : 0.0;
        };
        float l = float(side(low));
        const float u = float(side(high));
        // Near 180 degrees the distance hardly depends on the angle. With two bonds of 2.0, 173 to
        // 180 degrees spans only 3.993 to 4.0, so the lower limit is moved down to 3.98.
        if (usable && u - l < trans_window) l = float(u - trans_window);
        bounds.set(O, P, l, u);
      }
  }

  // Rings, with the rings of the metal-free copy when hapto groups exist.
  RingSet rings = find_sssr(graph);
  if (!hapto.empty()) {
    // Metals are removed from a copy because the caller's graph must keep them. A ring found in
    // both sets is listed twice, which does not matter to shared_ring_size, as it only looks for a
    // common ring.
    MoleculeGraph copy = graph.copy_structure();
    for (int32_t a : copy.atom_slots())
      if (is_metal(copy.atoms[size_t(a)].elem)) copy.remove_atom(a);
    for (Ring& r : find_sssr(copy)) rings.push_back(std::move(r));
  }
  const RingMembership atom_rings = atom_ring_membership(rings);
  auto rings_of = [&](int x) -> const std::vector<int32_t>* {
    auto it = atom_rings.find(ids[size_t(x)]);
    return it == atom_rings.end() ? nullptr : &it->second;
  };
  // Size of the first ring of a's list that also holds b; 0 when none.
  auto shared_ring_size = [&](int a, int b) -> int {
    const auto* ra = rings_of(a);
    const auto* rb = rings_of(b);
    if (!ra || !rb) return 0;
    for (int32_t r : *ra)
      if (std::find(rb->begin(), rb->end(), r) != rb->end()) return int(rings[size_t(r)].size());
    return 0;
  };
  // The limits before any torsion window, kept as a fallback for preferences that contradict the
  // generic windows.
  const std::vector<float> raw_lower = bounds.lower, raw_upper = bounds.upper;

  // Generic 1-4 windows.
  std::map<std::pair<int, int>, std::vector<std::pair<float, float>>> windows;
  // The tolerance of 0.06 radians is about 3.4 degrees. 120 and 109.5 degrees lie further apart
  // than both tolerances together, so no atom is both trigonal and tetrahedral.
  auto trigonal = [&](int x) { return std::fabs(ideal[size_t(x)] - 2 * kPi / 3) < 0.06; };
  auto tetrahedral = [&](int x) { return std::fabs(ideal[size_t(x)] - std::acos(-1.0 / 3.0)) < 0.06; };
  // Visits each bond w-M once and treats it as the middle of each chain P-w-M-S.
  for (int w = 0; w < n; ++w)
    for (int M : adj[size_t(w)]) {
      if (M <= w) continue;
      const BondRecord& br = graph.bonds[size_t(bond_of(w, M))];
      // Class 4 is aromatic and 1 includes dative bonds; otherwise it is the bond order. Bonds
      // that are aromatic, of order two or more, or in a ring count as rigid.
      const int cls = is_aromatic_bond(br) ? 4 : br.bond_type == BT_DATIVE ? 1 : br.order;
      const bool rigid = cls == 4 || cls >= 2 || shared_ring_size(w, M) > 0;
      const double r2 = length(w, M);
      for (int P : adj[size_t(w)]) {
        if (P == M || hapto_bond(P, w)) continue;
        const double r1 = length(P, w);
        const double alpha = hapto_ring_angle(w, P, M, ideal_pair_angle(w, P, M));
        for (int S : adj[size_t(M)]) {
          // Ends joined by a shorter route, as in small rings, already have tighter limits from
          // the layers before.
          if (S == w || S == P || topological(P, S) != 3 || hapto_bond(M, S)) continue;
          const double r3 = length(M, S);
          const double beta = hapto_ring_angle(M, w, S, ideal_pair_angle(M, w, S));
          // The distance P-S for a torsion in degrees. Three bonds of 1.5 with tetrahedral angles
          // give 2.5 at 0, 2.87 at 60 and 3.77 at 180.
          auto d = [&](double phi_deg) { return float(torsion_distance(r1, r2, r3, alpha, beta, phi_deg * kDeg)); };
          float dmin, dmax;
          const int ring_size = shared_ring_size(P, S);
          if (cls == 3) {
            // Around a triple bond all four atoms lie on a line, so the distance is the sum of the
            // three bonds.
            dmin = float(r1 + r2 + r3 - 0.02);
            dmax = float(r1 + r2 + r3 + 0.02);
          } else if (!rigid && tetrahedral(w) && tetrahedral(M)) {
            // Staggered only between two tetrahedral ends; a single bond with a
            // trigonal or linear end may lie flat (esters, amides, aryl groups),
            // which the torsion preferences of the last stage then ask for.
            dmin = d(60);
            dmax = d(180);
          } else if (!rigid) {
            dmin = d(0);
            dmax = d(180);
          } else if (ring_size > 0 && ring_size <= 7 && cls >= 2) {
            // A multiple or aromatic bond in a ring of up to seven atoms holds its ring neighbours
            // cis and flat.
            dmin = d(0) - 0.06f;
            dmax = d(0) + 0.06f;
          } else if (cls == 2 && (br.stereo == BS_DB_CONF1 || br.stereo == BS_DB_CONF2)) {
            // The stereo mark relates the first neighbour in the order at each end. If P or S is
            // not that first neighbour, the angle flips between 0 and 180, and two flips cancel.
            // For BS_DB_CONF1 with P first and S not, phi0 becomes 180 and the window is 170 to
            // 180 degrees.
            double phi0 = br.stereo == BS_DB_CONF1 ? 0.0 : 180.0;
            const std::vector<int32_t> fw = smiles_neighbor_order(graph, ids[size_t(w)], ids[size_t(M)]);
            if (fw.empty() || fw[0] != ids[size_t(P)]) phi0 = 180.0 - phi0;
            const std::vector<int32_t> fm = smiles_neighbor_order(graph, ids[size_t(M)], ids[size_t(w)]);
            if (fm.empty() || fm[0] != ids[size_t(S)]) phi0 = 180.0 - phi0;
            dmin = d(std::max(phi0 - 10.0, 0.0));
            dmax = d(std::min(phi0 + 10.0, 180.0));
          } else if (ring_size > 0 && trigonal(P) && trigonal(w) && trigonal(M) && trigonal(S)) {
            dmin = d(0) - 0.06f;
            dmax = d(0) + 0.06f;
          } else if (ring_size == 6 && tetrahedral(P) && tetrahedral(w) && tetrahedral(M) && tetrahedral(S)) {
            // A saturated six-membered ring is kept puckered: the range holds the torsion of a
            // chair and leaves out the eclipsed one.
            dmin = d(25);
            dmax = d(85);
          } else {
            dmin = d(0);
            dmax = d(180);
          }
          // No window is narrower than 0.04: 3.00 to 3.01 becomes 2.985 to 3.025.
          if (dmax - dmin < 0.04f) {
            const float mid = 0.5f * (dmin + dmax);
            dmin = mid - 0.02f;
            dmax = mid + 0.02f;
          }
          // A pair can be reached over several middle bonds, in rings for example, so windows are
          // collected under an ordered key and merged afterwards.
          windows[{std::min(P, S), std::max(P, S)}].push_back({dmin, dmax});
        }
      }
    }
  for (const auto& [pair, list] : windows) {
    // Windows that all overlap are intersected, otherwise their full span is taken. 2.5 to 3.0
    // with 2.8 to 3.4 gives 2.8 to 3.0, while 2.5 to 2.7 with 3.0 to 3.2 gives 2.5 to 3.2.
    float hi_low = list[0].first, lo_high = list[0].second, min_low = hi_low, max_high = lo_high;
    for (const auto& [a, b] : list) {
      hi_low = std::max(hi_low, a);
      lo_high = std::min(lo_high, b);
      min_low = std::min(min_low, a);
      max_high = std::max(max_high, b);
    }
    const float wl = hi_low <= lo_high ? hi_low : min_low, wh = hi_low <= lo_high ? lo_high : max_high;
    const auto [i, j] = pair;
    float l = std::max(bounds.lo(i, j), wl), u = std::min(bounds.up(i, j), wh);
    // A merged window outside the limits already set collapses onto the upper one instead of
    // leaving an inverted pair.
    if (l > u) l = u;
    bounds.set(i, j, l, u);
  }

  // Torsion-preference windows.
  if (use_torsion_preferences) {
    // Declared outside the inner block because `matches` and the pointers in by_bond refer to it
    // until the loop ends.
    TorsionMatches own;
    if (!matches) {
      own = match_torsion_preferences(graph, macrocycles);
      matches = &own;
    }
    std::unordered_map<int32_t, const TorsionMatch*> by_bond;
    for (const TorsionMatch& m : *matches) by_bond[m.bond] = &m;
    const auto& tw = etkdg_torsion_windows();
    for (int i = 0; i < n; ++i)
      for (int W : adj[size_t(i)]) {
        if (W <= i) continue;
        const int32_t b = bond_of(i, W);
        const BondRecord& br = graph.bonds[size_t(b)];
        // Preferences apply to single and dative bonds only; the others keep their generic
        // windows.
        const bool single = br.bond_type != BT_AROMATIC && !br.aromatic &&
                            (br.bond_type == BT_DATIVE || br.order < 2);
        auto mt = by_bond.find(b);
        if (!single || mt == by_bond.end()) continue;
        const TorsionMatch& m = *mt->second;
        // Bonds in rings ignore the standard patterns and take only those numbered after them.
        if (shared_ring_size(i, W) > 0 && m.pattern < standard_torsion_pattern_count()) continue;
        const double phi_low = tw[size_t(m.pattern)].first, phi_high = tw[size_t(m.pattern)].second;
        const double r2 = length(i, W);
        for (const std::vector<int32_t>& q : m.quadruples) {
          // q[1] tells which end of the bond the first atom is attached to. q[2] is the other end
          // and needs no lookup.
          const int a = local[size_t(q[0])], qb = local[size_t(q[1])], dd = local[size_t(q[3])];
          if (a < 0 || qb < 0 || dd < 0) continue;
          double r1, t1, r3, t2;
          if (qb == i) {
            r1 = length(a, i), t1 = ideal[size_t(i)], r3 = length(W, dd), t2 = ideal[size_t(W)];
          } else {
            r1 = length(a, W), t1 = ideal[size_t(W)], r3 = length(i, dd), t2 = ideal[size_t(i)];
          }
          // The lower angle gives the lower distance, since torsion_distance grows from 0 to 180
          // degrees.
          float dmin = float(torsion_distance(r1, r2, r3, t1, t2, phi_low * kDeg));
          float dmax = float(torsion_distance(r1, r2, r3, t1, t2, phi_high * kDeg));
          if (dmax - dmin < 0.04f) {
            const float mid = 0.5f * (dmin + dmax);
            dmin = mid - 0.02f;
            dmax = mid + 0.02f;
          }
          float l = std::max(bounds.lo(a, dd), dmin), u = std::min(bounds.up(a, dd), dmax);
          if (u >= l) {
            bounds.set(a, dd, l, u);
            continue;
          }
          // The preference misses the generic window, so it is tried against the limits from
          // before the torsion windows. If that fails too, the pair stays as it was.
          const size_t k = size_t(a) * size_t(n) + size_t(dd);
          l = std::max(raw_lower[k], dmin);
          u = std::min(raw_upper[k], dmax);
          if (u >= l) bounds.set(a, dd, l, u);
        }
      }
  }

  if (platform::switch_on(platform::Switch::bounds_trace)) {
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j)
        if (bounds.lo(i, j) > bounds.up(i, j))
          std::fprintf(stderr, "[bounds] RAW inverted %d(z%d)-%d(z%d) L=%.2f U=%.2f\n", ids[size_t(i)], elem(i),
                       ids[size_t(j)], elem(j), bounds.lo(i, j), bounds.up(i, j));
    // The trace smooths a copy, so switching it on does not alter the result. It prints at most 12
    // inverted pairs, each with its limits before smoothing, and then the full count.
    BoundsMatrix copy = bounds;
    const int inverted = smooth_bounds(copy);
    int shown = 0;
    for (int i = 0; i < n && shown < 12; ++i)
      for (int j = i + 1; j < n && shown < 12; ++j)
        if (copy.lo(i, j) > copy.up(i, j)) {
          std::fprintf(stderr, "[bounds] SMOOTHED inverted %d(z%d)-%d(z%d) L=%.2f U=%.2f (raw %.2f..%.2f)\n",
                       ids[size_t(i)], elem(i), ids[size_t(j)], elem(j), copy.lo(i, j), copy.up(i, j),
                       bounds.lo(i, j), bounds.up(i, j));
          ++shown;
        }
    std::fprintf(stderr, "[bounds] %d inverted after smoothing\n", inverted);
  }
  return smooth_bounds(bounds) == 0;
}

}  // namespace quorvane
