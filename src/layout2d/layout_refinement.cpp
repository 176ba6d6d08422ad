/*
 * Redraws two kinds of ring structure on top of an existing 2D layout: long chains of angularly
 * fused six-rings become a widening spiral, and two six-rings held together by two bridges become
 * a stacked view. Both paths first compute core positions away from the graph, choose the mirror
 * image that agrees with the stored configuration, and then call apply_core_positions, which moves
 * the core and carries its substituents along. Bond depths or bold edges are written last. A
 * failed geometry check or a branch that closes a ring onto the core ends the attempt before the
 * graph is changed.
 */
#include "layout2d/layout_refinement.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <set>
#include <unordered_set>

#include "chem/helicene.h"
#include "chem/planar_chirality.h"
#include "core/graph_transfer.h"
#include "layout2d/coordgen_layout.h"

namespace quorvane {

namespace {

constexpr double kPi = std::numbers::pi;

bool has_coordinates(const MoleculeGraph& g, int32_t atom) {
  const AtomRecord& r = g.atoms[size_t(atom)];
  return std::isfinite(r.x) && std::isfinite(r.y);
}

// Positive when the second vector lies counter-clockwise of the first with y pointing up: (1, 0)
// and (0, 1) give 1. With y pointing down the sense is reversed.
double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

bool contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Crowding of a branch placement: close contacts with the core weigh most.
double crowding(const std::vector<PlanarPt>& placed, const std::vector<PlanarPt>& core) {
  double score = 0.0;
  for (const PlanarPt& p : placed)
    for (const PlanarPt& c : core) {
      const double dx = p.x - c.x, dy = p.y - c.y;
      // Inverse squares let near contacts dominate: a distance of 0.5 adds 4, a distance of 2 adds
      // 0.25. The floor caps a coincident pair at a million instead of dividing by zero.
      score += 1.0 / std::max(1e-6, dx * dx + dy * dy);
    }
  return score;
}

// Branch atoms placed from their own library layout, fitted onto the anchors'
// core positions in whichever mirror image crowds the core less. False when the
// library could not lay the branch out.
bool place_branch_from_layout(const MoleculeGraph& g, const PositionMap& core,
                              const std::vector<PlanarPt>& core_points, const CoreBranch& branch,
                              float bond_length, std::vector<PlanarPt>& placed) {
  // The root alone would fix a position but no direction, so its core neighbours join it as
  // anchors for the rotation fit.
  std::vector<int32_t> anchors{branch.root};
  for (int32_t n : g.neighbors(branch.root))
    if (core.count(n)) anchors.push_back(n);
  std::vector<int32_t> ids = anchors;
  ids.insert(ids.end(), branch.atoms.begin(), branch.atoms.end());
  std::vector<int32_t> source;
  MoleculeGraph sub;
  // An exception counts as a failed layout, so the caller falls back to turning the branch with
  // its existing shape.
  try {
    sub = extract_subgraph(g, ids, &source);
    if (!run_coordgen_layout(sub, 1.0f)) return false;
  } catch (...) {
    return false;
  }
  std::unordered_map<int32_t, PlanarPt> laid;
  for (size_t i = 0; i < source.size(); ++i) {
    const AtomRecord& r = sub.atoms[i];
    if (!std::isfinite(r.x) || !std::isfinite(r.y)) return false;
    // The sub-layout was made with bond length 1 and is scaled here; source maps its atom indices
    // back to those of g.
    laid[source[i]] = {double(r.x) * bond_length, double(r.y) * bond_length};
  }
  // A missing atom must stop here, because laid[a] below would quietly insert it at the origin.
  for (int32_t a : ids)
    if (!laid.count(a)) return false;

  PlanarPt sub_mean, core_mean;
  for (int32_t a : anchors) {
    sub_mean.x += laid[a].x;
    sub_mean.y += laid[a].y;
    core_mean.x += core.at(a).x;
    core_mean.y += core.at(a).y;
  }
  const double n = double(anchors.size());
  sub_mean = {sub_mean.x / n, sub_mean.y / n};
  core_mean = {core_mean.x / n, core_mean.y / n};

  double best = 1e300;
  for (double mirror : {1.0, -1.0}) {
    // Least-squares rotation about the two means: num and den sum the cross and dot products of
    // matching anchors. An anchor laid at (1, 0) whose core place is (0, 1) gives num 1 and den 0,
    // a quarter turn.
    double num = 0.0, den = 0.0;
    for (int32_t a : anchors) {
      const double x = laid[a].x - sub_mean.x, y = (laid[a].y - sub_mean.y) * mirror;
      const double xc = core.at(a).x - core_mean.x, yc = core.at(a).y - core_mean.y;
      num += yc * x - xc * y;
      den += xc * x + yc * y;
    }
    const double angle = std::atan2(num, den), c = std::cos(angle), s = std::sin(angle);
    std::vector<PlanarPt> trial;
    for (int32_t a : branch.atoms) {
      const double x = laid[a].x - sub_mean.x, y = (laid[a].y - sub_mean.y) * mirror;
      trial.push_back({core_mean.x + c * x - s * y, core_mean.y + s * x + c * y});
    }
    const double score = crowding(trial, core_points);
    // The strict comparison keeps the unmirrored image on a tie.
    if (score < best) {
      best = score;
      placed = std::move(trial);
    }
  }
  return true;
}

// Direction from the mean of the root's core neighbours to the root.
double root_direction(const MoleculeGraph& g, const PositionMap& core, int32_t root,
                      bool new_positions) {
  auto point = [&](int32_t a) -> PlanarPt {
    if (new_positions) return core.at(a);
    return {g.atoms[size_t(a)].x, g.atoms[size_t(a)].y};
  };
  PlanarPt mean;
  int count = 0;
  for (int32_t n : g.neighbors(root)) {
    if (!core.count(n)) continue;
    const PlanarPt p = point(n);
    mean.x += p.x;
    mean.y += p.y;
    ++count;
  }
  // Without core neighbours both the old and the new direction are 0, so the branch is shifted
  // with its root but not turned.
  if (count == 0) return 0.0;
  const PlanarPt r = point(root);
  return std::atan2(r.y - mean.y / count, r.x - mean.x / count);
}

// ---- helicenes ----------------------------------------------------------------

// Configuration of the last stored helical element that names this helicene; 0
// when none does.
int stored_helical_config(const MoleculeGraph& g, const HeliceneCandidate& candidate) {
  // A list of one candidate makes index 0 mean a match with this helicene.
  const std::vector<HeliceneCandidate> just{candidate};
  int config = 0;
  for (const StereoElement& e : g.stereo_elements)
    if (find_helicene_for_element(just, e) == 0) config = e.config;
  return config;
}

// Works in stages: build the flat chain, check its shape, wind it into a spiral, fit that onto the
// present drawing, then apply it and set depths. The returns before apply_core_positions leave g
// as it was.
void layout_one_helicene(MoleculeGraph& g, const HeliceneCandidate& cand, float bond_length) {
  const size_t n = cand.rings.size();
  for (const auto& ring : cand.rings)
    for (int32_t a : ring)
      if (!g.is_atom_live(a) || !has_coordinates(g, a)) return;
  const int cfg = stored_helical_config(g, cand);

  // Flat chain of unit hexagons, each ring added on its fusion bond.
  PositionMap P;
  std::vector<std::vector<int32_t>> order(n);
  std::vector<PlanarPt> centre(n);
  const auto& ring0 = cand.rings[0];
  for (size_t j = 0; j < ring0.size(); ++j)
    P[ring0[j]] = {std::cos(double(j) * kPi / 3), std::sin(double(j) * kPi / 3)};
  order[0] = ring0;
  for (size_t k = 1; k < n; ++k) {
    const auto& ring = cand.rings[k];
    // A ring must share exactly two placed atoms, its fusion bond with the chain so far; any other
    // contact means the chain is not a simple one.
    std::vector<size_t> placed;
    for (size_t i = 0; i < ring.size(); ++i)
      if (P.count(ring[i])) placed.push_back(i);
    if (placed.size() != 2 || ring.size() != 6) return;
    const size_t first = placed[0], second = placed[1];
    int step;
    // The two atoms must be neighbours around the ring, also across the end of the list. Positions
    // 2 and 3 give step 1; positions 0 and 5 give step 5, which walks 0, 5, 4, 3, 2, 1. Either way
    // m starts with the fusion bond.
    if ((first + 1) % 6 == second)
      step = 1;
    else if ((first + 5) % 6 == second)
      step = 5;
    else
      return;
    std::vector<int32_t> m;
    for (size_t l = 0; l < 6; ++l) m.push_back(ring[(first + l * size_t(step)) % 6]);
    const PlanarPt p0 = P[m[0]], p1 = P[m[1]];
    // Mirrors the previous centre through the middle of the fusion bond. From centre (0, 0) with
    // bond atoms (1, 0) and (0.5, 0.866) the new centre is (1.5, 0.866), the square root of 3
    // away.
    const PlanarPt c{p0.x + p1.x - centre[k - 1].x, p0.y + p1.y - centre[k - 1].y};
    // The sign of the walk from p0 to p1 around the new centre; the other four atoms go on from p1
    // in that sense, 60 degrees apart.
    const double s = cross(p0.x - c.x, p0.y - c.y, p1.x - c.x, p1.y - c.y) > 0 ? 1.0 : -1.0;
    const double phi = std::atan2(p1.y - c.y, p1.x - c.x);
    for (size_t l = 2; l < 6; ++l) {
      const double angle = phi + double(l - 1) * s * kPi / 3;
      P[m[l]] = {c.x + std::cos(angle), c.y + std::sin(angle)};
    }
    centre[k] = c;
    order[k] = std::move(m);
  }

  // Every inner fusion angular, and the chain turning one way throughout.
  double e = 0.0;
  for (size_t i = 1; i + 1 < n; ++i) {
    const auto& next = cand.rings[i + 1];
    const auto& m = order[i];
    // m[0] and m[1] are the bond the chain came in by, so m[3] and m[4] form the opposite one.
    // Leaving there would run straight on, while the two pairs tested here bend the chain.
    const bool angular = (contains(next, m[2]) && contains(next, m[3])) ||
                         (contains(next, m[4]) && contains(next, m[5]));
    if (!angular) return;
    const double turn = cross(centre[i].x - centre[i - 1].x, centre[i].y - centre[i - 1].y,
                              centre[i + 1].x - centre[i].x, centre[i + 1].y - centre[i].y);
    const double sign = turn > 0 ? 1.0 : -1.0;
    if (i == 1)
      e = sign;
    else if (sign != e)
      return;
  }

  // Centre of the circle of ring centres.
  const PlanarPt &c0 = centre[0], &c1 = centre[1], &c2 = centre[2];
  // Circumcentre of the first three ring centres; D is zero when they lie on one line and no
  // circle exists.
  const double D = 2 * (c0.x * (c1.y - c2.y) + c1.x * (c2.y - c0.y) + c2.x * (c0.y - c1.y));
  if (std::fabs(D) < 1e-9) return;
  const double q0 = c0.x * c0.x + c0.y * c0.y, q1 = c1.x * c1.x + c1.y * c1.y,
               q2 = c2.x * c2.x + c2.y * c2.y;
  const PlanarPt U{(q0 * (c1.y - c2.y) + q1 * (c2.y - c0.y) + q2 * (c0.y - c1.y)) / D,
                    (q0 * (c2.x - c1.x) + q1 * (c0.x - c2.x) + q2 * (c1.x - c0.x)) / D};
  const double a0 = std::atan2(c0.y - U.y, c0.x - U.x);

  // z -> z^(0.95 - iS) about U: the circle of ring centres becomes a logarithmic
  // spiral growing 1.5-fold per turn, which pulls overlapping turns apart; norm
  // keeps bonds at unit length half way along the helix.
  const double S = std::log(1.5) / (2 * kPi);
  // Inverse of the map's local stretch, divided out below: the size of the exponent times the
  // radius to the power -0.05 times the spiral's growth. It is taken at radius sqrt(3), where ring
  // centres lie, and at the middle angle, (n - 1) / 2 steps of 60 degrees.
  const double norm = std::pow(std::sqrt(3.0), 0.95 - 1.0) * std::sqrt(S * S + 0.95 * 0.95) *
                      std::exp(double(n - 1) * kPi / 6 * S);
  std::unordered_map<int32_t, size_t> lowest_ring;
  // Running from the last ring down lets the lowest ring win: an atom shared by rings 3 and 4 ends
  // with 3.
  for (size_t k = n; k-- > 0;)
    for (int32_t a : cand.rings[k]) lowest_ring[a] = k;
  PositionMap spiral;
  for (const auto& [atom, p] : P) {
    const double r = double(lowest_ring[atom]);
    const double w = std::atan2(p.y - U.y, p.x - U.x);
    // atan2 loses full turns, so the ring number restores them. For ring 7 with e = 1, a0 = 0 and
    // w = 60 degrees, the expected 420 degrees give t = 1 and theta = 420, which keeps overlapping
    // turns apart.
    const double t = std::round((r * e * kPi / 3 + a0 - w) / (2 * kPi));
    const double theta = (2 * kPi * t + w - a0) * e;
    const double rho = std::hypot(p.x - U.x, p.y - U.y);
    // Radius and angle of the complex power, from multiplying log(rho) + i theta by 0.95 - iS. The
    // real part gives R and the imaginary part psi, then turned by e and a0.
    const double R = std::exp(S * theta) * std::pow(rho, 0.95) / norm;
    const double psi = (0.95 * theta - S * std::log(rho)) * e + a0;
    spiral[atom] = {R * std::cos(psi), R * std::sin(psi)};
  }

  // Fit onto the library's drawing, in the mirror image the stored sense asks
  // for, or else the one closer to that drawing.
  std::vector<int32_t> atoms;
  for (const auto& entry : spiral) atoms.push_back(entry.first);
  // A fixed order makes the floating-point sums independent of the order in which the map yields
  // its entries.
  std::sort(atoms.begin(), atoms.end());
  PlanarPt old_centre, new_centre;
  for (int32_t a : atoms) {
    old_centre.x += g.atoms[size_t(a)].x;
    old_centre.y += g.atoms[size_t(a)].y;
    new_centre.x += spiral[a].x;
    new_centre.y += spiral[a].y;
  }
  const double count = double(atoms.size());
  old_centre = {old_centre.x / count, old_centre.y / count};
  new_centre = {new_centre.x / count, new_centre.y / count};
  const RotationFit plus = fit_rotation(atoms, spiral, new_centre, bond_length, g, old_centre, 1.0);
  const RotationFit minus =
      fit_rotation(atoms, spiral, new_centre, bond_length, g, old_centre, -1.0);
  double mirror = 1.0, angle = plus.angle;
  if (cfg == 0) {
    if (minus.residual < plus.residual) {
      mirror = -1.0;
      angle = minus.angle;
    }
  } else {
    // Turning of the ring centres as drawn with mirror +1, y pointing up.
    const double ca = std::cos(plus.angle), sa = std::sin(plus.angle);
    // Sums of atom positions stand in for ring centres, since just the sign of the turning is
    // used. Subtracting into sum.y flips the axis so that y points up.
    std::vector<PlanarPt> sums;
    for (const auto& ring : cand.rings) {
      PlanarPt sum;
      for (int32_t a : ring) {
        const double dx = spiral[a].x - new_centre.x, dy = spiral[a].y - new_centre.y;
        sum.x += ca * dx - sa * dy;
        sum.y -= sa * dx + ca * dy;
      }
      sums.push_back(sum);
    }
    double turning = 0.0;
    for (size_t k = 1; k + 1 < sums.size(); ++k)
      turning += cross(sums[k].x - sums[k - 1].x, sums[k].y - sums[k - 1].y,
                       sums[k + 1].x - sums[k].x, sums[k + 1].y - sums[k].y);
    // Configuration 1 asks for a positive, counter-clockwise turning and any other stored value
    // for the opposite; a mismatch takes the mirrored fit together with its own angle.
    if ((cfg == 1) != (turning > 0)) {
      mirror = -1.0;
      angle = minus.angle;
    }
  }
  const double ca = std::cos(angle), sa = std::sin(angle);
  PositionMap final_points;
  for (int32_t a : atoms) {
    // Must repeat the steps of fit_rotation, centring, mirroring y, scaling and turning, or the
    // fitted angle would not apply.
    const double u = (spiral[a].x - new_centre.x) * bond_length;
    const double v = (spiral[a].y - new_centre.y) * mirror * bond_length;
    final_points[a] = {ca * u - sa * v + old_centre.x, sa * u + ca * v + old_centre.y};
  }

  std::vector<CoreBranch> branches;
  if (!apply_core_positions(g, final_points, bond_length, &branches)) return;
  // Later rings in front; a fusion bond takes the later ring's depth.
  for (size_t k = 0; k < n; ++k) {
    // Rings are handled in rising order, so the later one overwrites the depth of a shared bond.
    // Depths start at 1 and stop at 127, the largest int8_t.
    const auto& m = order[k];
    for (size_t l = 0; l < m.size(); ++l) {
      const int32_t b = g.bond_between(m[l], m[(l + 1) % m.size()]);
      if (b >= 0) g.bonds[size_t(b)].depth = int8_t(std::min<size_t>(k + 1, 127));
    }
  }
  for (const CoreBranch& branch : branches) {
    // A substituent takes the depth of the ring its root sits on, so it is layered with that turn
    // of the helix.
    const int8_t depth = int8_t(std::min<size_t>(lowest_ring[branch.root] + 1, 127));
    if (!branch.atoms.empty()) {
      const int32_t b = g.bond_between(branch.root, branch.atoms.front());
      if (b >= 0) g.bonds[size_t(b)].depth = depth;
    }
    for (int32_t a : branch.atoms)
      for (int32_t b : g.incident_bonds(a)) g.bonds[size_t(b)].depth = depth;
  }
}

// ---- cyclophanes --------------------------------------------------------------

// Index of the candidate that lists the same ring atoms in the same order; -1.
int matching_candidate(const std::vector<PlanarCandidate>& candidates,
                       const std::vector<int32_t>& ring) {
  // The lists must be equal element by element; the same ring listed from another atom or
  // backwards does not match.
  for (size_t i = 0; i < candidates.size(); ++i)
    if (candidates[i].ring == ring) return int(i);
  return -1;
}

// The first stored planar element that names the candidate's ring; null when none.
const StereoElement* stored_planar_element(const MoleculeGraph& g,
                                           const PlanarCandidate& candidate) {
  const std::vector<PlanarCandidate> just{candidate};
  // The returned pointer refers into g.stereo_elements and holds as long as that vector is not
  // changed.
  for (const StereoElement& e : g.stereo_elements)
    if (find_planar_candidate_for_element(just, e) == 0) return &e;
  return nullptr;
}

bool para_bridged(const PlanarCandidate& deck) {
  if (deck.ring.size() != 6 || deck.bridgeheads.size() != 2 || deck.bridge_atoms.size() != 2)
    return false;
  const auto p = std::find(deck.ring.begin(), deck.ring.end(), deck.bridgeheads[0]);
  const auto q = std::find(deck.ring.begin(), deck.ring.end(), deck.bridgeheads[1]);
  if (p == deck.ring.end() || q == deck.ring.end()) return false;
  // Three places apart in a ring of six is opposite, as with positions 1 and 4, and holds in
  // either direction round the ring.
  return std::abs(int(p - q)) == 3;
}

// Breadth-first from start, outside both decks, to the first atom bonded to a
// bridgehead of the far deck. The path from start to it, and that bridgehead.
bool trace_bridge(const MoleculeGraph& g, int32_t start, const std::set<int32_t>& deck_atoms,
                  const std::vector<int32_t>& far_bridgeheads, std::vector<int32_t>& path,
                  int32_t& reached) {
  // A start inside a deck means there is no bridge atom to trace.
  if (deck_atoms.count(start)) return false;
  // parent serves as the visited set too, and its -1 ends the walk back from the last bridge atom.
  std::unordered_map<int32_t, int32_t> parent{{start, -1}};
  std::deque<int32_t> queue{start};
  while (!queue.empty()) {
    const int32_t a = queue.front();
    queue.pop_front();
    const std::vector<int32_t> around = g.neighbors(a);
    for (int32_t n : around)
      if (contains(far_bridgeheads, n)) {
        // Appends to path and then reverses the whole of it, so the caller passes an empty one. A
        // start bonded directly to a far bridgehead gives a path of one atom.
        for (int32_t x = a; x >= 0; x = parent[x]) path.push_back(x);
        std::reverse(path.begin(), path.end());
        reached = n;
        return true;
      }
    for (int32_t n : around)
      if (!deck_atoms.count(n) && !parent.count(n)) {
        parent[n] = a;
        queue.push_back(n);
      }
  }
  return false;
}

// Bold (front) edges on the side of larger y, the lower half on the screen.
void mark_front_edges(MoleculeGraph& g, const std::vector<int32_t>& ring, bool set) {
  double mean = 0.0;
  for (int32_t a : ring) mean += g.atoms[size_t(a)].y;
  mean /= double(ring.size());
  for (size_t i = 0; i < ring.size(); ++i) {
    const int32_t a = ring[i], b = ring[(i + 1) % ring.size()];
    const int32_t bond = g.bond_between(a, b);
    if (bond < 0) continue;
    BondRecord& r = g.bonds[size_t(bond)];
    // Earlier bold marks on the ring are removed first, so calling with set false just clears
    // them.
    if (r.stereo == BS_BOLD) r.stereo = BS_NONE;
    if (!set) continue;
    const double ya = g.atoms[size_t(a)].y, yb = g.atoms[size_t(b)].y;
    // Both ends must reach the mean and at least one lie clearly beyond it, so a bond along the
    // mean line stays plain. A hexagon with two opposite corners at the mean height gets three
    // bold edges.
    if (ya >= mean - 0.001 && yb >= mean - 0.001 && (ya > mean + 0.001 || yb > mean + 0.001))
      r.stereo = BS_BOLD;
  }
}

}  // namespace

RotationFit fit_rotation(const std::vector<int32_t>& atoms, const PositionMap& positions,
                         PlanarPt new_centre, float bond_length, const MoleculeGraph& g,
                         PlanarPt old_centre, double mirror) {
  // The best angle has a closed form, the arctangent of summed cross over summed dot products.
  // Scale is not fitted: bond_length sets it.
  double num = 0.0, den = 0.0;
  std::vector<std::array<double, 4>> pairs;
  for (int32_t a : atoms) {
    const PlanarPt& p = positions.at(a);
    const double u = (p.x - new_centre.x) * bond_length;
    const double v = (p.y - new_centre.y) * mirror * bond_length;
    const double dx = g.atoms[size_t(a)].x - old_centre.x, dy = g.atoms[size_t(a)].y - old_centre.y;
    num += dy * u - dx * v;
    den += dx * u + dy * v;
    pairs.push_back({u, v, dx, dy});
  }
  RotationFit fit;
  fit.angle = std::atan2(num, den);
  const double c = std::cos(fit.angle), s = std::sin(fit.angle);
  for (const auto& [u, v, dx, dy] : pairs) {
    const double ex = c * u - s * v - dx, ey = s * u + c * v - dy;
    // Squared distance left after the turn, which lets a caller compare the two mirror images.
    fit.residual += ex * ex + ey * ey;
  }
  return fit;
}

bool apply_core_positions(MoleculeGraph& g, const PositionMap& core, float bond_length,
                          std::vector<CoreBranch>* branches_out) {
  std::vector<int32_t> core_atoms;
  for (const auto& entry : core)
    if (g.is_atom_live(entry.first)) core_atoms.push_back(entry.first);
  std::sort(core_atoms.begin(), core_atoms.end());

  std::vector<CoreBranch> branches;
  std::unordered_set<int32_t> visited;
  // Branches are collected and checked before anything is written, so a false return leaves the
  // drawing untouched. Sorted core atoms give them a fixed order.
  for (int32_t w : core_atoms)
    for (int32_t d : g.neighbors(w)) {
      if (core.count(d) || visited.count(d)) continue;
      CoreBranch branch;
      branch.root = w;
      visited.insert(d);
      std::deque<int32_t> queue{d};
      while (!queue.empty()) {
        const int32_t a = queue.front();
        queue.pop_front();
        branch.atoms.push_back(a);
        for (int32_t b : g.incident_bonds(a)) {
          const int32_t n = g.other_atom(b, a);
          if (core.count(n)) {
            // The bond through which the branch was entered is the one contact with the core that
            // is allowed.
            if (a == d && n == w && b == g.bond_between(d, w)) continue;
            return false;  // the branch closes a ring onto the core
          }
          if (visited.insert(n).second) queue.push_back(n);
        }
      }
      branches.push_back(std::move(branch));
    }

  std::vector<PlanarPt> core_points;
  for (int32_t a : core_atoms) core_points.push_back(core.at(a));
  for (const CoreBranch& branch : branches) {
    std::vector<PlanarPt> placed;
    if (!place_branch_from_layout(g, core, core_points, branch, bond_length, placed)) {
      // The branch keeps its own shape and turns with its root.
      const double turn =
          root_direction(g, core, branch.root, true) - root_direction(g, core, branch.root, false);
      const double c = std::cos(turn), s = std::sin(turn);
      const PlanarPt root_new = core.at(branch.root);
      const AtomRecord& root_old = g.atoms[size_t(branch.root)];
      placed.clear();
      for (int32_t a : branch.atoms) {
        const double dx = g.atoms[size_t(a)].x - root_old.x, dy = g.atoms[size_t(a)].y - root_old.y;
        placed.push_back({root_new.x + c * dx - s * dy, root_new.y + s * dx + c * dy});
      }
    }
    for (size_t i = 0; i < branch.atoms.size(); ++i) {
      AtomRecord& r = g.atoms[size_t(branch.atoms[i])];
      r.x = float(placed[i].x);
      r.y = float(placed[i].y);
    }
  }
  // Core atoms are written after the branches, because the fallback above reads the old positions
  // of the root and its core neighbours from g.
  for (int32_t a : core_atoms) {
    g.atoms[size_t(a)].x = float(core.at(a).x);
    g.atoms[size_t(a)].y = float(core.at(a).y);
  }
  if (branches_out) *branches_out = std::move(branches);
  return true;
}

void layout_helicenes(MoleculeGraph& g, float bond_length, const std::vector<std::vector<int32_t>>& sssr) {
  for (const HeliceneCandidate& cand : find_helicene_candidates(g, sssr, 5))
    if (cand.rings.size() >= 5) layout_one_helicene(g, cand, bond_length);
}

void cyclophane_positions(const CyclophaneSetup& setup, PositionMap& out) {
  const double bl = setup.bond_length;
  for (size_t d = 0; d < 2; ++d) {
    const auto& ring = setup.decks[d];
    const auto it = std::find(ring.begin(), ring.end(), setup.anchors[d]);
    if (it == ring.end() || ring.empty()) continue;
    const size_t start = size_t(it - ring.begin());
    for (size_t i = 0; i < ring.size(); ++i) {
      // The anchor sits at angle 0 and the atom three places on at 180 degrees. Reversing the sign
      // swaps the other four but leaves these two in place, so the bridges still meet them.
      const double b = double(i) * setup.signs[d] * kPi / 3;
      // y is negated, so a deck with a greater height gets a smaller y.
      out[ring[(start + i) % ring.size()]] = {std::cos(b) * bl,
                                              -(std::sin(b) + setup.heights[d]) * bl};
    }
  }
  const double h0 = setup.heights[0], h1 = setup.heights[1];
  for (size_t v = 0; v < 2; ++v) {
    const auto& bridge = setup.bridges[v];
    // The first bridge runs on the side of the anchors, at positive x, and the second on the
    // other.
    const double side = v == 0 ? 1.0 : -1.0;
    const size_t m = bridge.size();
    // A single atom goes half way between the decks; the division by m - 1 below would otherwise
    // be by zero.
    if (m == 1) {
      out[bridge[0]] = {side * 1.9 * bl, -0.5 * (h0 + h1) * bl};
      continue;
    }
    for (size_t j = 0; j < m; ++j) {
      const double f = double(j) / double(m - 1);
      // From three atoms on the bridge bows outwards: its ends stay at 1.9 bond lengths and the
      // middle atom of three reaches 2.4.
      const double bulge = m >= 3 ? 0.5 * std::sin(kPi * f) : 0.0;
      out[bridge[j]] = {side * (1.9 + bulge) * bl, -(h0 + (h1 - h0) * f) * bl};
    }
  }
}

void layout_cyclophanes(MoleculeGraph& g, float bond_length, const std::vector<std::vector<int32_t>>& sssr) {
  const std::vector<PlanarCandidate> decks = find_cyclophane_rings(g, sssr);
  if (decks.size() != 2 || !para_bridged(decks[0]) || !para_bridged(decks[1])) return;
  std::set<int32_t> deck_atoms(decks[0].ring.begin(), decks[0].ring.end());
  for (int32_t a : decks[1].ring)
    if (!deck_atoms.insert(a).second) return;  // decks sharing atoms cannot be stacked

  CyclophaneSetup setup;
  setup.bond_length = bond_length;
  std::array<int32_t, 2> reached{-1, -1};
  for (size_t v = 0; v < 2; ++v) {
    if (!trace_bridge(g, decks[0].bridge_atoms[v], deck_atoms, decks[1].bridgeheads,
                      setup.bridges[v], reached[v]))
      return;
    // Structures with a bridge of five or more atoms keep their present drawing.
    if (setup.bridges[v].size() >= 5) return;
  }
  // The bridges must end on different far bridgeheads, or the second deck could not be laid with
  // one on either side.
  if (reached[0] == reached[1]) return;

  const std::vector<PlanarCandidate> chiral = find_planar_chirality_candidates(g);
  std::array<int, 2> chiral_index{matching_candidate(chiral, decks[0].ring),
                                  matching_candidate(chiral, decks[1].ring)};
  // A chiral deck goes at the bottom, where its substituents have room.
  if (chiral_index[1] >= 0 && chiral_index[0] < 0) setup.heights = {2.6, 0.0};
  setup.decks = {decks[0].ring, decks[1].ring};
  // The far deck's anchor is the bridgehead reached by the first bridge, which puts both ends of
  // that bridge on the same side.
  setup.anchors = {decks[0].bridgeheads[0], reached[0]};

  PositionMap positions;
  cyclophane_positions(setup, positions);

  // Does each chiral deck with a stored element come out in the stored sense?
  std::array<bool, 2> flip{false, false};
  bool some_agree = false;
  {
    // The senses are read from a copy, bold edges included, so g stays unchanged until signs and
    // mirror are settled.
    MoleculeGraph trial = g;
    for (const auto& [atom, p] : positions) {
      trial.atoms[size_t(atom)].x = float(p.x);
      trial.atoms[size_t(atom)].y = float(p.y);
    }
    for (size_t d = 0; d < 2; ++d) {
      if (chiral_index[d] < 0) continue;
      const PlanarCandidate& cand = chiral[size_t(chiral_index[d])];
      const StereoElement* stored = stored_planar_element(g, cand);
      if (!stored) continue;
      mark_front_edges(trial, setup.decks[d], true);
      const int config = planar_config_from_2d(trial, cand, *stored);
      // A reading of 0 asks for no flip and counts with the decks that agree.
      if (config != 0 && config != stored->config)
        flip[d] = true;
      else
        some_agree = true;
    }
  }
  if (flip[0] || flip[1]) {
    // If one deck agrees and the other does not, just the wrong one is walked the other way round.
    // If none agrees, mirroring the whole picture in x reverses both decks and keeps the bridges
    // attached.
    if (some_agree) {
      for (size_t d = 0; d < 2; ++d)
        if (flip[d]) setup.signs[d] = -1;
      positions.clear();
      cyclophane_positions(setup, positions);
    } else {
      for (auto& entry : positions) entry.second.x = -entry.second.x;
    }
  }

  if (!apply_core_positions(g, positions, bond_length)) return;
  for (size_t d = 0; d < 2; ++d) {
    // A chiral deck with no stored sense gets no bold edge: the drawing must not
    // invent a configuration.
    const bool unstored_chiral =
        chiral_index[d] >= 0 && !stored_planar_element(g, chiral[size_t(chiral_index[d])]);
    // Passing false still clears bold edges that the deck carried before.
    mark_front_edges(g, setup.decks[d], !unstored_chiral);
  }
}

}  // namespace quorvane
