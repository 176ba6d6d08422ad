/*
 * Draws metal complexes in two dimensions by two separate routes. layout_coordination_2d splits
 * the molecule into rigid units, lays each out with layout_2d, places them after the flattened 3D
 * positions, relaxes them against each other, and keeps the result only if layout_penalty rates it
 * below an ordinary drawing. place_crystal_molecule_2d instead looks at the 3D structure from many
 * directions and keeps the projection that projection_score rates lowest. Both return false
 * without touching the graph when an atom has no finite x or y or when no metal has a neighbour.
 */
#include "layout2d/coordination_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

#include "core/elements.h"
#include "layout2d/bond_lengths.h"
#include "layout2d/coordgen_layout.h"

namespace quorvane {

namespace {

// Written to z after a flat layout; finite_or_zero reads such a z back as 0.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

double cross2(PlanarPt a, PlanarPt b) { return a.x * b.y - a.y * b.x; }
double norm(PlanarPt a) { return std::hypot(a.x, a.y); }

double finite_or_zero(float v) { return std::isfinite(v) ? double(v) : 0.0; }

// Each segment's ends strictly on opposite sides of the other.
bool segments_cross(PlanarPt p, PlanarPt q, PlanarPt r, PlanarPt s) {
  // The four signs tell on which side of one segment each end of the other lies. A zero, from
  // touching ends or collinear points, fails the strict tests and is no crossing.
  const double d1 = cross2(q - p, r - p), d2 = cross2(q - p, s - p);
  const double d3 = cross2(s - r, p - r), d4 = cross2(s - r, q - r);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

double point_segment_distance(PlanarPt p, PlanarPt a, PlanarPt b) {
  const PlanarPt ab = b - a;
  const double len2 = ab.x * ab.x + ab.y * ab.y;
  double t = 0.0;
  if (len2 > 1e-8) t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0, 1.0);
  return norm(p - (a + ab * t));
}

PlanarPt centroid_of(const std::vector<PlanarPt>& pts) {
  PlanarPt c;
  for (const PlanarPt& p : pts) c = c + p;
  return pts.empty() ? c : (c * (1.0 / double(pts.size())));
}

// The unit's atoms and the bonds among them as a graph of its own; ids map back
// through `source`.
MoleculeGraph unit_graph(const MoleculeGraph& g, const std::vector<int32_t>& atoms,
                         std::unordered_map<int32_t, int32_t>& new_id) {
  MoleculeGraph u;
  for (int32_t a : atoms) {
    const AtomRecord& r = g.atoms[size_t(a)];
    new_id[a] = u.add_atom(r.elem, r.iso, r.charge, r.radical, r.explicit_h, 0, r.aromatic != 0, r.x,
                           r.y, r.z, r.atom_map);
  }
  // Bonds with an end outside the unit are dropped, so a bridging ligand is laid out without its
  // metals. Wedges are dropped too. new_id must come in empty, because any entry already in it
  // would count as an atom of this unit.
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    auto i1 = new_id.find(r.atom1), i2 = new_id.find(r.atom2);
    if (i1 == new_id.end() || i2 == new_id.end()) continue;
    u.add_bond(i1->second, i2->second, r.order, r.bond_type, BS_NONE, r.aromatic != 0);
  }
  return u;
}

// Picks the atoms that layout_penalty holds to stricter distances: anything but carbon and
// hydrogen, and any charged atom.
bool is_flagged(const AtomRecord& a) { return (a.elem != 6 && a.elem != 1) || a.charge != 0; }

}  // namespace

// The mirror comes before the rotation, matching fit_unit_placement, which measures its angle on
// points already mirrored.
PlanarPt UnitPlacement::apply(PlanarPt p) const {
  PlanarPt d = p - source_centroid;
  if (mirrored) d.y = -d.y;
  const double c = std::cos(angle), s = std::sin(angle);
  return {target_centroid.x + c * d.x - s * d.y, target_centroid.y + s * d.x + c * d.y};
}

// A metal atom without neighbours is no centre; the layout below treats it as a fragment of its
// own.
bool is_metal_centre(const MoleculeGraph& g, int32_t atom) {
  return g.is_atom_live(atom) && is_metal(g.atoms[size_t(atom)].elem) && !g.neighbors(atom).empty();
}

// Finds the rotation, with or without a mirror, that brings source nearest to target by least
// squares; nothing is scaled. Points pair up by index. A single pair lies on both centroids, so
// the angle is 0 and the placement is a pure shift.
UnitPlacement fit_unit_placement(const std::vector<PlanarPt>& source, const std::vector<PlanarPt>& target) {
  UnitPlacement best;
  best.source_centroid = centroid_of(source);
  best.target_centroid = centroid_of(target);
  const size_t n = std::min(source.size(), target.size());
  for (int m = 0; m < 2; ++m) {
    UnitPlacement p = best;
    p.mirrored = m == 1;
    p.residual = 0.0;
    double sxy = 0.0, sxx = 0.0;
    for (size_t i = 0; i < n; ++i) {
      PlanarPt s = source[i] - p.source_centroid;
      if (p.mirrored) s.y = -s.y;
      const PlanarPt t = target[i] - p.target_centroid;
      sxy += s.x * t.y - s.y * t.x;
      sxx += s.x * t.x + s.y * t.y;
    }
    // The summed cross and dot products give the best angle directly. Source (1,0),(-1,0) and
    // target (0,1),(0,-1) give sums 2 and 0, hence 90 degrees.
    p.angle = std::atan2(sxy, sxx);
    for (size_t i = 0; i < n; ++i) {
      const PlanarPt d = p.apply(source[i]) - target[i];
      p.residual += d.x * d.x + d.y * d.y;
    }
    // On a tie the unmirrored placement stays. Points on one line, such as those of two metals,
    // fit equally well either way.
    if (m == 0 || p.residual < best.residual) best = p;
  }
  return best;
}

// Estimates where a metal would sit in the fragment's own drawing: beyond the donors, on the side
// away from the rest of the fragment. donors must not be empty; the caller asks only about metals
// bonded to the fragment.
PlanarPt metal_position_against_fragment(const std::vector<int32_t>& fragment,
                                      const std::vector<int32_t>& donors,
                                      const std::function<PlanarPt(int32_t)>& w, float bond_length,
                                      const MoleculeGraph& g) {
  const double L = bond_length;
  std::vector<PlanarPt> fp, dp;
  for (int32_t a : fragment) fp.push_back(w(a));
  for (int32_t a : donors) dp.push_back(w(a));
  const PlanarPt a = centroid_of(fp), b = centroid_of(dp);
  PlanarPt dir = b - a;
  const double len = norm(dir);
  // When the donors surround the fragment's centre there is no outward side, and the x direction
  // is used.
  dir = len < 0.05 * L ? PlanarPt{1.0, 0.0} : (dir * (1.0 / len));
  // Three or more donors, each bonded to another donor, count as a ring face, and the metal goes
  // 1.8 bond lengths from their centre instead of one length from each atom.
  bool ring = donors.size() >= 3;
  for (int32_t d : donors) {
    bool linked = false;
    for (int32_t e : donors) linked = linked || (e != d && g.bond_between(d, e) >= 0);
    ring = ring && linked;
  }
  if (ring) return b + dir * (1.8 * L);
  if (donors.size() == 1) return dp[0] + dir * L;
  // Several separate donors: start a little outside their centre and step towards one bond length
  // from each. With L = 1 and donors at (-0.6,0) and (0.6,0), the height starts at 0.6, is about
  // 0.653 after one step, and tends to 0.8, where both distances are 1.
  PlanarPt m = b + dir * (0.6 * L);
  const double n = double(donors.size());
  for (int step = 0; step < 30; ++step) {
    PlanarPt sum;
    for (const PlanarPt& p : dp) {
      const PlanarPt d = m - p;
      const double dist = std::max(norm(d), 1e-4);
      sum = sum + d * ((dist - L) / dist);
    }
    m = m - sum * (0.5 / n);
  }
  return m;
}

// Lower is better and 0 means no clash. A crossing costs 1; a labelled-type atom on a foreign
// bond, or two unbonded atoms too close, costs 4. All pairs of bonds and of atoms are compared, so
// the time grows with the square of both.
int layout_penalty(const MoleculeGraph& g, float bond_length,
                   const std::function<PlanarPt(int32_t)>& position) {
  const double L = bond_length;
  std::vector<int32_t> atoms;
  for (int32_t a : g.atom_slots()) atoms.push_back(a);
  std::vector<std::pair<int32_t, int32_t>> bonds;
  std::set<std::pair<int32_t, int32_t>> bonded;
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    bonds.emplace_back(r.atom1, r.atom2);
    bonded.insert({std::min(r.atom1, r.atom2), std::max(r.atom1, r.atom2)});
  }
  std::unordered_map<int32_t, PlanarPt> pos;
  for (int32_t a : atoms) pos[a] = position(a);
  int penalty = 0;
  for (size_t i = 0; i < bonds.size(); ++i)
    for (size_t j = i + 1; j < bonds.size(); ++j) {
      const auto [a, b] = bonds[i];
      const auto [c, d] = bonds[j];
      // Bonds with a common atom meet there by design and are not a crossing.
      if (a == c || a == d || b == c || b == d) continue;
      if (segments_cross(pos[a], pos[b], pos[c], pos[d])) penalty += 1;
    }
  for (int32_t a : atoms) {
    if (!is_flagged(g.atoms[size_t(a)])) continue;
    for (const auto& [p, q] : bonds) {
      if (p == a || q == a) continue;
      if (point_segment_distance(pos[a], pos[p], pos[q]) < 0.35 * L) penalty += 4;
    }
  }
  for (size_t i = 0; i < atoms.size(); ++i)
    for (size_t j = i + 1; j < atoms.size(); ++j) {
      const int32_t a = atoms[i], b = atoms[j];
      if (bonded.count({std::min(a, b), std::max(a, b)})) continue;
      const bool both = is_flagged(g.atoms[size_t(a)]) && is_flagged(g.atoms[size_t(b)]);
      // Two flagged atoms must stay 0.75 bond lengths apart, any other unbonded pair only 0.35. At
      // 0.5 L two nitrogens cost 4 and two neutral carbons nothing.
      if (norm(pos[a] - pos[b]) < (both ? 0.75 : 0.35) * L) penalty += 4;
    }
  return penalty;
}

// Repeated plane rotations drive the off-diagonal entries towards zero, and the diagonal then
// holds the eigenvalues. The matrix must be symmetric, as only the upper entries are tested.
// Results are not sorted by size; vectors[i] belongs to values[i].
void jacobi_eigen_3x3(const std::array<std::array<double, 3>, 3>& matrix, std::array<double, 3>& values,
                      std::array<std::array<double, 3>, 3>& vectors) {
  auto a = matrix;
  std::array<std::array<double, 3>, 3> v{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  for (int sweep = 0; sweep < 50; ++sweep) {
    const double off = std::abs(a[0][1]) + std::abs(a[0][2]) + std::abs(a[1][2]);
    if (off < 1e-12) break;
    for (int p = 0; p < 2; ++p)
      for (int q = p + 1; q < 3; ++q) {
        if (std::abs(a[p][q]) < 1e-15) continue;
        const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
        // Takes the smaller of the two angles that clear a[p][q]. For a diagonal of 2, 2 and an
        // off-diagonal of 1, theta is 0 and t is 1, a turn of 45 degrees, which leaves 1 and 3 on
        // the diagonal. Testing theta >= 0 keeps t from becoming 0 in that case.
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::abs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
        for (int k = 0; k < 3; ++k) {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        // The rows are turned after the columns; only both together keep the matrix symmetric and
        // its eigenvalues unchanged.
        for (int k = 0; k < 3; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        for (int k = 0; k < 3; ++k) {
          const double vkp = v[k][p], vkq = v[k][q];
          v[k][p] = c * vkp - s * vkq;
          v[k][q] = s * vkp + c * vkq;
        }
      }
  }
  for (int i = 0; i < 3; ++i) {
    values[size_t(i)] = a[size_t(i)][size_t(i)];
    // The rotations gather the eigenvectors in the columns of v; they are handed out as rows.
    for (int k = 0; k < 3; ++k) vectors[size_t(i)][size_t(k)] = v[size_t(k)][size_t(i)];
  }
}

// Moves whole units rather than atoms, so the shape layout_2d gave each ligand survives, turned or
// mirrored. The original coordinates in g are needed until the end and are overwritten only in the
// last loop. The report is written only when the function returns true.
bool layout_coordination_2d(MoleculeGraph& g, float bond_length, CoordLayoutReport* report) {
  const double L = bond_length;
  std::vector<int32_t> live, centres;
  for (int32_t a : g.atom_slots()) {
    live.push_back(a);
    if (is_metal_centre(g, a)) centres.push_back(a);
  }
  if (centres.empty()) return false;
  for (int32_t a : live)
    if (!std::isfinite(g.atoms[size_t(a)].x) || !std::isfinite(g.atoms[size_t(a)].y)) return false;
  CoordLayoutReport rep;
  const std::set<int32_t> centre_set(centres.begin(), centres.end());

  // Best-fit plane of the 3D structure.
  std::array<double, 3> c3{0, 0, 0};
  for (int32_t a : live) {
    const AtomRecord& r = g.atoms[size_t(a)];
    c3[0] += r.x;
    c3[1] += r.y;
    c3[2] += finite_or_zero(r.z);
  }
  for (double& c : c3) c /= double(live.size());
  auto offset = [&](int32_t a) {
    const AtomRecord& r = g.atoms[size_t(a)];
    return std::array<double, 3>{r.x - c3[0], r.y - c3[1], finite_or_zero(r.z) - c3[2]};
  };
  std::array<std::array<double, 3>, 3> scatter{};
  for (int32_t a : live) {
    const auto o = offset(a);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) scatter[size_t(i)][size_t(j)] += o[size_t(i)] * o[size_t(j)];
  }
  std::array<double, 3> values;
  std::array<std::array<double, 3>, 3> vectors;
  jacobi_eigen_3x3(scatter, values, vectors);
  std::array<int, 3> rank{0, 1, 2};
  // The two axes of largest spread span the drawing plane, and the direction in which the molecule
  // is thinnest is dropped.
  std::stable_sort(rank.begin(), rank.end(), [&](int a, int b) { return values[size_t(a)] > values[size_t(b)]; });
  const auto& e1 = vectors[size_t(rank[0])];
  const auto& e2 = vectors[size_t(rank[1])];
  std::unordered_map<int32_t, PlanarPt> W;
  for (int32_t a : live) {
    const auto o = offset(a);
    W[a] = {o[0] * e1[0] + o[1] * e1[1] + o[2] * e1[2], o[0] * e2[0] + o[1] * e2[1] + o[2] * e2[2]};
  }

  double bond_sum = 0.0;
  int bond_n = 0;
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    // Bonds to metals or hydrogen differ in length from the rest and would distort the scale, so
    // they are left out.
    const auto skip = [&](int32_t a) { return centre_set.count(a) || g.atoms[size_t(a)].elem == 1; };
    if (skip(r.atom1) || skip(r.atom2)) continue;
    const auto p = offset(r.atom1), q = offset(r.atom2);
    bond_sum += std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                          (p[2] - q[2]) * (p[2] - q[2]));
    ++bond_n;
  }
  // Factor from input units to drawing units. Lengths are measured in 3D, so bonds tilted out of
  // the plane do not change it; without a usable bond, 1.5 stands in for the mean.
  const double s = L / (bond_n > 0 ? bond_sum / bond_n : 1.5);
  std::unordered_map<int32_t, PlanarPt> V;
  for (int32_t m : centres) V[m] = W[m] * s;
  rep.metal_centres = int(centres.size());

  // Ligand fragments: components without the metal centres.
  std::unordered_map<int32_t, int> fragment_of;
  std::vector<std::vector<int32_t>> fragments;
  for (int32_t start : live) {
    if (centre_set.count(start) || fragment_of.count(start)) continue;
    const int id = int(fragments.size());
    fragments.emplace_back();
    std::vector<int32_t> stack{start};
    fragment_of[start] = id;
    while (!stack.empty()) {
      const int32_t a = stack.back();
      stack.pop_back();
      fragments[size_t(id)].push_back(a);
      for (int32_t n : g.neighbors(a))
        if (!centre_set.count(n) && !fragment_of.count(n)) {
          fragment_of[n] = id;
          stack.push_back(n);
        }
    }
    // Sorting makes the atom order of a unit independent of the order of the search.
    std::sort(fragments[size_t(id)].begin(), fragments[size_t(id)].end());
  }
  std::vector<std::set<int32_t>> metals_of(fragments.size());
  for (size_t f = 0; f < fragments.size(); ++f)
    for (int32_t a : fragments[f]) {
      int bonded_centres = 0;
      for (int32_t n : g.neighbors(a))
        if (centre_set.count(n)) {
          metals_of[f].insert(n);
          ++bonded_centres;
        }
      // Counts donor atoms that themselves touch two or more centres, not ligands that reach two
      // centres through different atoms.
      if (bonded_centres >= 2) ++rep.bridging_donors;
    }
  rep.ligand_fragments = int(fragments.size());

  // Either a metal with the ligands bonded to it alone (metal set, fragment -1), or one fragment
  // that touches several centres or none (metal -1, fragment set). Each live atom ends up in
  // exactly one unit.
  struct Unit {
    std::vector<int32_t> atoms;
    int32_t metal = -1;
    int fragment = -1;
  };
  std::vector<Unit> units;
  for (int32_t m : centres) {
    Unit u;
    u.metal = m;
    u.atoms.push_back(m);
    for (size_t f = 0; f < fragments.size(); ++f)
      if (metals_of[f].size() == 1 && *metals_of[f].begin() == m)
        u.atoms.insert(u.atoms.end(), fragments[f].begin(), fragments[f].end());
    units.push_back(std::move(u));
  }
  for (size_t f = 0; f < fragments.size(); ++f)
    if (metals_of[f].size() != 1) units.push_back({fragments[f], -1, int(f)});

  auto finish_plain = [&](MoleculeGraph& target) {
    for (int32_t a : target.atom_slots()) target.atoms[size_t(a)].z = kNaN;
  };
  // A single unit is one metal with all its ligands. There is nothing to arrange, so the ordinary
  // layout is the result and no scores are computed.
  if (units.size() == 1) {
    layout_2d(g, bond_length);
    finish_plain(g);
    if (report) *report = rep;
    return true;
  }

  // Each unit laid out on its own.
  std::unordered_map<int32_t, PlanarPt> w;
  // Each unit is drawn in its own frame, so positions in w can be compared only within one unit
  // until the placements below bring them together.
  for (const Unit& u : units) {
    std::unordered_map<int32_t, int32_t> id;
    MoleculeGraph ug = unit_graph(g, u.atoms, id);
    if (ug.live_atom_count > 1) layout_2d(ug, bond_length);
    for (int32_t a : u.atoms) {
      const AtomRecord& r = ug.atoms[size_t(id[a])];
      w[a] = ug.live_atom_count > 1 ? PlanarPt{r.x, r.y} : PlanarPt{0.0, 0.0};
    }
  }

  // Spread the metals so that their units fit between them.
  std::unordered_map<int32_t, double> radius;
  for (const Unit& u : units) {
    if (u.metal < 0) continue;
    double r = 0.0;
    for (int32_t a : u.atoms) r = std::max(r, norm(w[a] - w[u.metal]));
    radius[u.metal] = r;
  }
  double f = 1.0;
  for (size_t i = 0; i < centres.size(); ++i)
    for (size_t j = i + 1; j < centres.size(); ++j) {
      const double d = norm(V[centres[i]] - V[centres[j]]);
      if (d <= 1e-4) continue;
      // Each metal pair asks for 0.55 times its summed radii plus one bond length. With radii 2 L
      // and 3 L at a distance of 1.5 L, the need is 3.75 L and f becomes 2.5. The largest need
      // scales all metals alike, which keeps their arrangement, up to a factor of 6.
      f = std::max(f, ((radius[centres[i]] + radius[centres[j]]) * 0.55 + L) / d);
    }
  const double spread = std::min(f, 6.0);
  for (auto& [m, p] : V) p = p * spread;

  std::unordered_map<int32_t, PlanarPt> v;
  for (const Unit& u : units) {
    // Turns the metal's unit so that its ligands point as they do in the flattened 3D structure.
    // Each ligand enters as its centroid relative to the metal, so a large ligand weighs no more
    // than a small one.
    if (u.metal < 0) continue;
    const int32_t m = u.metal;
    std::map<int, std::vector<int32_t>> groups;
    for (int32_t a : u.atoms)
      if (a != m) groups[fragment_of.at(a)].push_back(a);
    if (groups.empty()) {
      v[m] = V[m];
      continue;
    }
    std::vector<PlanarPt> src, tgt;
    for (const auto& [fid, atoms] : groups) {
      PlanarPt ws, Ws;
      for (int32_t a : atoms) {
        ws = ws + w[a];
        Ws = Ws + W[a] * s;
      }
      const double k = double(atoms.size());
      src.push_back(ws * (1.0 / k) - w[m]);
      tgt.push_back(Ws * (1.0 / k) - W[m] * s);
    }
    // The metal itself joins the fit as the origin. Without it, a unit with one ligand would have
    // a single point and no direction to turn to.
    src.push_back({0, 0});
    tgt.push_back({0, 0});
    const UnitPlacement p = fit_unit_placement(src, tgt);
    for (int32_t a : u.atoms) v[a] = p.apply(w[a] - w[m]) + V[m];
  }
  double right = -1e300;
  for (const auto& [a, p] : v) right = std::max(right, p.x);
  if (v.empty()) right = 0.0;
  for (const Unit& u : units) {
    if (u.metal >= 0) continue;
    const auto& frag = fragments[size_t(u.fragment)];
    std::vector<PlanarPt> src, tgt;
    // A bridging fragment is placed by its metals: their expected places in its own drawing are
    // matched to the places the metals were given.
    for (int32_t m : metals_of[size_t(u.fragment)]) {
      std::vector<int32_t> donors;
      for (int32_t a : frag)
        if (g.bond_between(a, m) >= 0) donors.push_back(a);
      src.push_back(metal_position_against_fragment(frag, donors, [&](int32_t a) { return w[a]; },
                                                     bond_length, g));
      tgt.push_back(V[m]);
    }
    if (src.empty()) {
      // Bonded to no metal centre: keep its own layout, to the right of the rest.
      double min_x = 1e300;
      for (int32_t a : frag) min_x = std::min(min_x, w[a].x);
      for (int32_t a : frag) v[a] = {w[a].x - min_x + right + 2.0 * L, w[a].y};
      // Moving the edge on keeps the next loose piece from landing on this one.
      for (int32_t a : frag) right = std::max(right, v[a].x);
      continue;
    }
    const UnitPlacement p = fit_unit_placement(src, tgt);
    for (int32_t a : frag) v[a] = p.apply(w[a]);
  }

  // Rigid-body relaxation of the units.
  std::unordered_map<int32_t, int> unit_of;
  for (size_t i = 0; i < units.size(); ++i)
    for (int32_t a : units[i].atoms) unit_of[a] = int(i);
  std::set<std::pair<int32_t, int32_t>> bonded;
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    bonded.insert({std::min(r.atom1, r.atom2), std::max(r.atom1, r.atom2)});
  }
  const double cut = 1.6 * L;
  // Springs on bonds between units and repulsion between their unbonded atoms move and turn each
  // unit as a whole. Forces are all gathered before anything moves, so the order of the units does
  // not favour one. Every round compares all atom pairs.
  for (int iter = 0; iter < 800; ++iter) {
    std::vector<PlanarPt> centre(units.size()), force(units.size());
    std::vector<double> torque(units.size(), 0.0);
    for (size_t i = 0; i < units.size(); ++i) {
      PlanarPt c;
      for (int32_t a : units[i].atoms) c = c + v[a];
      centre[i] = c * (1.0 / double(units[i].atoms.size()));
    }
    auto apply_force = [&](int32_t a, PlanarPt F) {
      const int u = unit_of[a];
      force[size_t(u)] = force[size_t(u)] + F;
      // A force away from the unit's centre also turns it; the lever arm runs from the centre to
      // the atom.
      torque[size_t(u)] += cross2(v[a] - centre[size_t(u)], F);
    };
    for (int32_t b : g.bond_slots()) {
      const BondRecord& r = g.bonds[size_t(b)];
      if (unit_of[r.atom1] == unit_of[r.atom2]) continue;
      const PlanarPt d = v[r.atom2] - v[r.atom1];
      const double len = norm(d);
      if (len < 1e-5) continue;
      const double rest = centre_set.count(r.atom1) && centre_set.count(r.atom2) ? 1.6 * L : L;
      // Half the excess length pulls on each end. A metal-ligand bond at 1.5 L gives 0.25 L
      // towards the other atom; a shortened bond pushes instead.
      const PlanarPt F = d * ((len - rest) * 0.5 / len);
      apply_force(r.atom1, F);
      apply_force(r.atom2, F * -1.0);
    }
    double overlap = 0.0;
    for (size_t i = 0; i < live.size(); ++i)
      for (size_t j = i + 1; j < live.size(); ++j) {
        const int32_t a = live[i], b = live[j];
        if (unit_of[a] == unit_of[b] || bonded.count({std::min(a, b), std::max(a, b)})) continue;
        PlanarPt d = v[a] - v[b];
        const double r = norm(d);
        if (r >= cut) continue;
        // Atoms on the same spot have no direction to part in, so one is made from their indices:
        // i = 0 and j = 1 give (0.01, 0.02). It is the same on every run.
        if (r < 1e-4) d = {double(i % 7 + 1) * 0.01, double(j % 5 + 1) * 0.01};
        const PlanarPt F = d * ((cut - r) * 0.35 / std::max(norm(d), 1e-4));
        apply_force(a, F);
        apply_force(b, F * -1.0);
        overlap = std::max(overlap, cut - r);
      }
    double largest = 0.0;
    for (size_t i = 0; i < units.size(); ++i) {
      const double k = double(units[i].atoms.size());
      // Dividing by the atom count makes the shift half the mean force, so large units do not
      // leap.
      const PlanarPt t = force[i] * (0.5 / k);
      double inertia = 0.0;
      for (int32_t a : units[i].atoms) {
        const PlanarPt d = v[a] - centre[i];
        inertia += d.x * d.x + d.y * d.y;
      }
      // The turn is held to 0.08 radians a round, about 4.6 degrees, and a unit of one atom has no
      // inertia and does not turn.
      const double angle = inertia < 1e-4 ? 0.0 : std::clamp(torque[i] * 0.5 / inertia, -0.08, 0.08);
      const double c = std::cos(angle), sn = std::sin(angle);
      for (int32_t a : units[i].atoms) {
        const PlanarPt d = v[a] - centre[i];
        v[a] = centre[i] + PlanarPt{c * d.x - sn * d.y, sn * d.x + c * d.y} + t;
      }
      largest = std::max(largest, norm(t));
    }
    // Both must hold: units at rest may still overlap, and units free of overlap may still be
    // drawn together by their bonds.
    if (largest < 1e-4 && overlap < 0.02 * L) break;
  }

  // The ordinary drawing is made on a copy, so g keeps its coordinates until the better one is
  // known.
  MoleculeGraph plain = g.copy_structure();
  layout_2d(plain, bond_length);
  rep.score_layout = layout_penalty(g, bond_length, [&](int32_t a) { return v[a]; });
  rep.score_plain = layout_penalty(plain, bond_length, [&](int32_t a) {
    return PlanarPt{plain.atoms[size_t(a)].x, plain.atoms[size_t(a)].y};
  });
  // On equal scores the ordinary drawing is taken.
  rep.used_layout = rep.score_layout < rep.score_plain;
  for (int32_t a : live) {
    AtomRecord& r = g.atoms[size_t(a)];
    if (rep.used_layout) {
      r.x = float(v[a].x);
      r.y = float(v[a].y);
    } else {
      r.x = plain.atoms[size_t(a)].x;
      r.y = plain.atoms[size_t(a)].y;
    }
    r.z = kNaN;
  }
  if (report) *report = rep;
  return true;
}

// Prepares what projection_score needs once, so that many sets of positions can be scored against
// it. half_width is indexed by atom id, and 0 means no text box, as for a neutral carbon with a
// neighbour. The scorer points to g rather than copying it, so g must outlive any use of that
// pointer.
ProjectionScorer::ProjectionScorer(const MoleculeGraph& g, float L)
    : graph(&g), bond_length(L), half_height(0.36f * L) {
  half_width.assign(size_t(g.atom_slot_count), 0.0f);
  for (int32_t a : g.atom_slots()) {
    atoms.push_back(a);
    const AtomRecord& r = g.atoms[size_t(a)];
    if (r.elem == 6 && r.charge == 0 && !g.neighbors(a).empty()) continue;
    // Counts the characters of the label: symbol, H, its count, charge sign, charge size. An NH3
    // group with charge +1 has four, giving a half width of 0.84 L.
    int chars = (r.elem >= 1 && r.elem <= 118) ? int(element_symbol(r.elem).size()) : 0;
    const int h = g.implicit_hydrogens(a);
    if (h > 0) ++chars;
    if (h > 1) ++chars;
    if (r.charge != 0) ++chars;
    if (std::abs(int(r.charge)) > 1) ++chars;
    half_width[size_t(a)] = 0.21f * L * float(chars);
  }
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    bonds.emplace_back(r.atom1, r.atom2);
    bonded_pairs.emplace_back(std::min(r.atom1, r.atom2), std::max(r.atom1, r.atom2));
  }
  // bonded() searches this list by halving, which needs it sorted, with the lower id first in each
  // pair.
  std::sort(bonded_pairs.begin(), bonded_pairs.end());
  bonded_pairs.erase(std::unique(bonded_pairs.begin(), bonded_pairs.end()), bonded_pairs.end());
}

bool ProjectionScorer::bonded(int32_t a, int32_t b) const {
  return std::binary_search(bonded_pairs.begin(), bonded_pairs.end(),
                            std::make_pair(std::min(a, b), std::max(a, b)));
}

// Like layout_penalty, but labels are boxes of their text size and overlapping labels cost by
// degree. pos is indexed by atom id and must cover every live atom.
float projection_score(const ProjectionScorer& sc, const std::vector<PlanarPt>& pos) {
  float score = 0.0f;
  const auto& bonds = sc.bonds;
  for (size_t i = 0; i < bonds.size(); ++i)
    for (size_t j = i + 1; j < bonds.size(); ++j) {
      const auto [a, b] = bonds[i];
      const auto [c, d] = bonds[j];
      if (a == c || a == d || b == c || b == d) continue;
      const PlanarPt p = pos[size_t(a)], q = pos[size_t(b)], r = pos[size_t(c)], s = pos[size_t(d)];
      // Bonds whose bounding boxes lie apart cannot cross, which spares the exact test for most
      // distant pairs.
      if (std::max(p.x, q.x) < std::min(r.x, s.x) || std::max(r.x, s.x) < std::min(p.x, q.x) ||
          std::max(p.y, q.y) < std::min(r.y, s.y) || std::max(r.y, s.y) < std::min(p.y, q.y))
        continue;
      if (segments_cross(p, q, r, s)) score += 1.0f;
    }
  const double hh = sc.half_height;
  for (int32_t a : sc.atoms) {
    const double hw = sc.half_width[size_t(a)];
    if (hw <= 0.0) continue;
    const PlanarPt c = pos[size_t(a)];
    for (const auto& [p, q] : bonds) {
      if (p == a || q == a) continue;
      // Tests seven inner points of the bond against a slightly shrunken label box. The break
      // limits the cost to 4 for each label and bond.
      for (int k = 1; k <= 7; ++k) {
        const PlanarPt t = pos[size_t(p)] + (pos[size_t(q)] - pos[size_t(p)]) * (k / 8.0);
        if (std::abs(t.x - c.x) < 0.85 * hw && std::abs(t.y - c.y) < 0.85 * hh) {
          score += 4.0f;
          break;
        }
      }
    }
  }
  for (size_t i = 0; i < sc.atoms.size(); ++i)
    for (size_t j = i + 1; j < sc.atoms.size(); ++j) {
      const int32_t a = sc.atoms[i], b = sc.atoms[j];
      if (sc.bonded(a, b)) continue;
      const double w1 = sc.half_width[size_t(a)], w2 = sc.half_width[size_t(b)];
      const PlanarPt d = pos[size_t(a)] - pos[size_t(b)];
      if (w1 > 0.0 && w2 > 0.0) {
        const double ox = w1 + w2 - std::abs(d.x), oy = 2.0 * hh - std::abs(d.y);
        if (ox > 0.0 && oy > 0.0) {
          // Overlap area as a share of the smaller box. The cost reaches its full 4 once half of
          // that box is covered; a quarter covered costs 2.
          const double e = ox * oy / (4.0 * hh * std::min(w1, w2));
          score += float(4.0 * std::min(2.0 * e, 1.0));
        }
      } else if (norm(d) < 0.35 * sc.bond_length) {
        score += 4.0f;
      }
    }
  return score;
}

// Scores 400 parallel projections of the centred structure and writes the best one to the graph,
// with the depth along the view in z. Unlike layout_coordination_2d it keeps the real 3D shape and
// does not fall back on the ordinary drawing.
bool place_crystal_molecule_2d(MoleculeGraph& g, float bond_length, CoordLayoutReport* report) {
  const double L = bond_length;
  std::vector<int32_t> live;
  std::set<int32_t> centres;
  for (int32_t a : g.atom_slots()) {
    live.push_back(a);
    if (!std::isfinite(g.atoms[size_t(a)].x) || !std::isfinite(g.atoms[size_t(a)].y)) return false;
    if (is_metal_centre(g, a)) centres.insert(a);
  }
  if (centres.empty()) return false;
  std::vector<std::array<double, 3>> p(size_t(g.atom_slot_count), {0, 0, 0});
  std::array<double, 3> c{0, 0, 0};
  for (int32_t a : live) {
    const AtomRecord& r = g.atoms[size_t(a)];
    p[size_t(a)] = {r.x, r.y, finite_or_zero(r.z)};
    for (int k = 0; k < 3; ++k) c[size_t(k)] += p[size_t(a)][size_t(k)];
  }
  for (double& v : c) v /= double(live.size());
  for (int32_t a : live)
    for (int k = 0; k < 3; ++k) p[size_t(a)][size_t(k)] -= c[size_t(k)];
  std::vector<std::pair<int32_t, int32_t>> organic;  // bonds not touching a metal centre
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (!centres.count(r.atom1) && !centres.count(r.atom2)) organic.emplace_back(r.atom1, r.atom2);
  }
  double mean = 0.0;
  for (const auto& [a, b] : organic) {
    const auto& u = p[size_t(a)];
    const auto& v = p[size_t(b)];
    mean += std::sqrt((u[0] - v[0]) * (u[0] - v[0]) + (u[1] - v[1]) * (u[1] - v[1]) + (u[2] - v[2]) * (u[2] - v[2]));
  }
  // Scale from the 3D lengths of bonds without a metal, hydrogens included; 1.5 stands in when
  // there are none.
  mean = organic.empty() ? 1.5 : mean / double(organic.size());
  const double s = L / mean;
  const ProjectionScorer scorer(g, bond_length);

  std::vector<PlanarPt> pos(size_t(g.atom_slot_count)), best;
  float best_score = std::numeric_limits<float>::infinity();
  std::array<double, 3> best_d{0, 0, 1};
  double best_factor = 1.0;
  std::vector<double> lengths;
  for (int k = 0; k < 400; ++k) {
    // Spreads the directions evenly over a half sphere, zk falling from 0.99875 to 0.00125. The
    // other half would show mirror images, which score the same.
    const double zk = 1.0 - (k + 0.5) / 400.0;
    const double r = std::sqrt(std::max(0.0, 1.0 - zk * zk));
    const double th = 2.399963229728653 * k;
    const std::array<double, 3> d{r * std::cos(th), r * std::sin(th), zk};
    std::array<double, 3> u{-r * std::sin(th), r * std::cos(th), 0.0};
    const double ul = std::hypot(u[0], u[1]);
    u = ul < 1e-6 ? std::array<double, 3>{1, 0, 0} : std::array<double, 3>{u[0] / ul, u[1] / ul, 0.0};
    // u and e are unit vectors at right angles to the view d and to each other, and serve as the
    // axes of the drawing.
    const std::array<double, 3> e{d[1] * u[2] - d[2] * u[1], d[2] * u[0] - d[0] * u[2],
                                  d[0] * u[1] - d[1] * u[0]};
    for (int32_t a : live) {
      const auto& q = p[size_t(a)];
      pos[size_t(a)] = {s * (u[0] * q[0] + u[1] * q[1] + u[2] * q[2]),
                        -s * (e[0] * q[0] + e[1] * q[1] + e[2] * q[2])};
    }
    double factor = 1.0;
    if (!organic.empty()) {
      lengths.clear();
      for (const auto& [a, b] : organic) lengths.push_back(norm(pos[size_t(a)] - pos[size_t(b)]));
      const size_t mid = lengths.size() / 2;
      std::nth_element(lengths.begin(), lengths.begin() + long(mid), lengths.end());
      const double median = lengths[mid];
      // Bonds seen at a slant look short, so the picture is enlarged until the median bond is L. A
      // median of 0.8 L gives 1.25; one of 0.5 L would give 2 and is held at 1.6. At 0.2 L or
      // less, most bonds point at the viewer and the factor stays 1.
      if (median > 0.2 * L) factor = std::min(L / median, 1.6);
    }
    if (factor != 1.0)
      for (int32_t a : live) pos[size_t(a)] = pos[size_t(a)] * factor;
    const float score = projection_score(scorer, pos);
    if (score < best_score) {
      best_score = score;
      best = pos;
      best_d = d;
      best_factor = factor;
    }
  }
  // Long axis horizontal, centred on the origin.
  PlanarPt cen;
  for (int32_t a : live) cen = cen + best[size_t(a)];
  cen = cen * (1.0 / double(live.size()));
  double sxx = 0, syy = 0, sxy = 0;
  for (int32_t a : live) {
    const PlanarPt q = best[size_t(a)] - cen;
    sxx += q.x * q.x;
    syy += q.y * q.y;
    sxy += q.x * q.y;
  }
  // Angle that turns the direction of largest spread onto the x axis. Points along a 45 degree
  // line have equal sxx, syy and sxy, so atan2 gives 90 degrees and phi is -45.
  const double phi = -0.5 * std::atan2(2.0 * sxy, sxx - syy);
  const double cp = std::cos(phi), sp = std::sin(phi);
  std::vector<PlanarPt> fin(best.size());
  for (int32_t a : live) {
    const PlanarPt q = best[size_t(a)] - cen;
    fin[size_t(a)] = {cp * q.x - sp * q.y, sp * q.x + cp * q.y};
  }

  CoordLayoutReport rep;
  rep.metal_centres = int(centres.size());
  rep.score_layout = int(std::lround(best_score));
  MoleculeGraph plain = g.copy_structure();
  // The ordinary drawing is made only to report its score beside the projection's; the projection
  // is used either way.
  layout_2d(plain, bond_length);
  std::vector<PlanarPt> plain_pos(size_t(g.atom_slot_count));
  for (int32_t a : live) plain_pos[size_t(a)] = {plain.atoms[size_t(a)].x, plain.atoms[size_t(a)].y};
  rep.score_plain = int(std::lround(projection_score(scorer, plain_pos)));
  rep.used_layout = true;
  for (int32_t a : live) {
    AtomRecord& r = g.atoms[size_t(a)];
    const auto& q = p[size_t(a)];
    r.x = float(fin[size_t(a)].x);
    r.y = float(fin[size_t(a)].y);
    // Depth gets the same scale and enlargement as x and y, so the three coordinates stay in
    // proportion. The turn within the plane does not affect it.
    r.z = float(s * best_factor * (best_d[0] * q[0] + best_d[1] * q[1] + best_d[2] * q[2]));
  }
  if (report) *report = rep;
  return true;
}

}  // namespace quorvane
