// Helicene candidates and their helicity from drawings and coordinates.
#include "chem/helicene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

#include "chem/ring_inputs.h"
#include "core/stereo_candidates.h"

namespace quorvane {

bool atoms_bonded(const MoleculeGraph& graph, int32_t a, int32_t b) {
  if (!graph.is_atom_live(a)) return false;
  for (int32_t n : graph.neighbors(a, false))
    if (n == b) return true;
  return false;
}

std::vector<int32_t> ring_shared_atoms(const std::vector<int32_t>& a,
                                       const std::vector<int32_t>& b) {
  std::vector<int32_t> out;
  for (int32_t x : a)
    if (std::find(b.begin(), b.end(), x) != b.end()) out.push_back(x);
  return out;
}

// The ring must list its atoms in cycle order: each atom is paired with its successor and the last
// with the first. Pairs without a bond add nothing, so a ring with no bond found also gives -1000.
int ring_max_bond_depth(const MoleculeGraph& g, const std::vector<int32_t>& ring) {
  if (ring.empty()) return -1000;
  int best = -1000;
  const size_t n = ring.size();
  for (size_t i = 0; i < n; ++i) {
    const int32_t a = ring[i], next = ring[(i + 1) % n];
    if (!g.is_atom_live(a)) continue;
    for (int32_t b : g.incident_bonds(a, false))
      if (g.other_atom(b, a) == next) best = std::max(best, int(g.bonds[size_t(b)].depth));
  }
  return best;
}

namespace {
thread_local uint64_t search_steps = 0;  // helicene_search_steps
}  // namespace

uint64_t helicene_search_steps() { return search_steps; }

std::vector<HeliceneCandidate> find_helicene_candidates(const MoleculeGraph& g, int min_rings) {
  return find_helicene_candidates(g, sssr_rings(g), min_rings);
}

// Builds a graph of rings joined by a shared bond, splits it into connected systems, and accepts a
// system only if it is one unbranched chain whose inner rings all turn to the same side. A system
// yields at most one candidate; a helicene inside a larger fused system is not cut out of it.
std::vector<HeliceneCandidate> find_helicene_candidates(const MoleculeGraph& g, const AtomRings& rings,
                                                        int min_rings) {
  std::vector<HeliceneCandidate> out;
  if (int(rings.size()) < min_rings) return out;
  std::vector<int> ring_count(size_t(std::max(0, g.atom_slot_count)), 0);
  for (const auto& r : rings)
    for (int32_t a : r)
      if (a >= 0 && a < g.atom_slot_count) ++ring_count[size_t(a)];
  const size_t n = rings.size();
  std::vector<std::vector<size_t>> fused(n);
  std::vector<uint8_t> usable(n, 1);
  // The rings at each atom: only rings that share an atom are compared.
  std::vector<std::vector<size_t>> rings_at(ring_count.size());
  for (size_t i = 0; i < n; ++i)
    for (int32_t a : rings[i])
      if (a >= 0 && a < g.atom_slot_count) rings_at[size_t(a)].push_back(i);
  std::vector<size_t> later;
  for (size_t i = 0; i < n; ++i) {
    later.clear();
    for (int32_t a : rings[i])
      if (a >= 0 && a < g.atom_slot_count)
        for (size_t j : rings_at[size_t(a)])
          if (j > i) later.push_back(j);
    // Two fused rings meet at both shared atoms, so the later ring is collected twice. Without
    // removing the duplicate, fused would list a neighbour twice and the limit of two neighbours
    // would fail.
    std::sort(later.begin(), later.end());
    later.erase(std::unique(later.begin(), later.end()), later.end());
    search_steps += later.size();
    for (size_t j : later) {
      const std::vector<int32_t> shared = ring_shared_atoms(rings[i], rings[j]);
      // Ortho-fusion means exactly two shared atoms with a bond between them.
      if (shared.size() == 2 && atoms_bonded(g, shared[0], shared[1])) {
        fused[i].push_back(j);
        fused[j].push_back(i);
      } else {
        // Any other contact, such as a single spiro atom or a bridge of three atoms, disqualifies
        // both rings and with them the systems they belong to.
        usable[i] = usable[j] = 0;
      }
    }
  }
  std::vector<uint8_t> seen(n, 0), in_path(n, 0);
  for (size_t first = 0; first < n; ++first) {
    if (seen[first]) continue;
    std::vector<size_t> system;
    std::deque<size_t> queue{first};
    seen[first] = 1;
    while (!queue.empty()) {
      const size_t r = queue.front();
      queue.pop_front();
      system.push_back(r);
      for (size_t s : fused[r])
        if (!seen[s]) {
          seen[s] = 1;
          queue.push_back(s);
        }
    }
    if (int(system.size()) < min_rings) continue;
    bool ok = true;
    long start = -1;
    for (size_t r : system) {
      // One unfit ring rejects the whole system. More than two fused neighbours would be a branch,
      // and an atom in three rings means rings packed around a point, not a chain.
      if (!usable[r] || rings[r].size() != 6 || fused[r].size() > 2) ok = false;
      for (int32_t a : rings[r])
        if (a < 0 || a >= g.atom_slot_count || ring_count[size_t(a)] >= 3) ok = false;
      if (fused[r].size() == 1 && start < 0) start = long(r);
    }
    // A chain has an end ring with a single fused neighbour. A system closed into a loop has none,
    // so start stays -1.
    if (!ok || start < 0) continue;
    std::vector<size_t> path{size_t(start)};
    in_path[size_t(start)] = 1;
    while (path.size() < system.size()) {
      const size_t last = path.back();
      long next = -1;
      search_steps += fused[last].size();
      // With at most two neighbours per ring, at most one is not yet on the path, so the walk has
      // no choice to make.
      for (size_t s : fused[last])
        if (!in_path[s]) next = long(s);
      if (next < 0) break;
      path.push_back(size_t(next));
      in_path[size_t(next)] = 1;
    }
    // Reset for the next system, as in_path is shared by all of them.
    for (size_t r : path) in_path[r] = 0;
    if (path.size() != system.size()) continue;
    const size_t count = path.size();
    std::vector<int32_t> a(count, -1), b(count, -1);
    // For each inner ring, finds the one ring bond that links its two fusion bonds. With ring
    // positions 0 to 5 and the previous fusion at 0-1, a next fusion at 2-3 gives the single pair
    // 1-2 (angular), while 3-4 gives no pair (linear) and rejects the system.
    for (size_t k = 1; k + 1 < count && ok; ++k) {
      const auto p = ring_shared_atoms(rings[path[k]], rings[path[k - 1]]);
      const auto q = ring_shared_atoms(rings[path[k]], rings[path[k + 1]]);
      int pairs = 0;
      for (int32_t x : p)
        for (int32_t y : q)
          if (x != y && atoms_bonded(g, x, y)) {
            ++pairs;
            a[k] = x;
            b[k] = y;
          }
      if (pairs != 1) ok = false;
    }
    // The linking bonds must join end to end. In a zigzag chain the next one starts from the other
    // atom of the shared fusion bond, so this equality fails.
    for (size_t k = 1; ok && k + 2 < count; ++k)
      if (a[k + 1] != b[k]) ok = false;
    if (!ok) continue;
    // Steps from a fusion atom into the terminal ring, away from its fusion partner; -1 when there
    // is no such neighbour.
    auto rim_end = [&](int32_t atom, const std::vector<int32_t>& ring,
                       const std::vector<int32_t>& fusion) {
      for (int32_t x : g.neighbors(atom, false))
        if (std::find(ring.begin(), ring.end(), x) != ring.end() &&
            std::find(fusion.begin(), fusion.end(), x) == fusion.end())
          return x;
      return int32_t(-1);
    };
    // Only inner rings set a and b, so a[1] and b[count - 2] rely on a path of at least three
    // rings; a min_rings of 5 ensures that.
    const int32_t s0 = rim_end(a[1], rings[path[0]], ring_shared_atoms(rings[path[0]], rings[path[1]]));
    const int32_t s1 = rim_end(b[count - 2], rings[path[count - 1]],
                               ring_shared_atoms(rings[path[count - 1]], rings[path[count - 2]]));
    if (s0 < 0 || s1 < 0) continue;
    HeliceneCandidate c;
    c.rim.push_back(s0);
    c.rim.push_back(a[1]);
    // Five rings give s0, a[1], b[1], b[2], b[3], s1: six atoms.
    for (size_t k = 1; k + 1 < count; ++k) c.rim.push_back(b[k]);
    c.rim.push_back(s1);
    for (size_t r : path) c.rings.push_back(rings[r]);
    // The walk may start from either end. Putting the smaller end atom first fixes the direction,
    // and with it the atoms later used as element ends and references. Rings are reversed too, to
    // stay parallel to the rim.
    if (c.rim.back() < c.rim.front()) {
      std::reverse(c.rim.begin(), c.rim.end());
      std::reverse(c.rings.begin(), c.rings.end());
    }
    out.push_back(std::move(c));
  }
  return out;
}

StereoElement make_helical_element(const HeliceneCandidate& c) {
  StereoElement e;
  e.kind = SE_HELICAL;
  e.config = 1;
  e.focus = -1;
  // The references are the same four rim positions whatever the length, so a seven-ring helicene
  // with eight rim atoms also uses rim[1] to rim[4].
  if (c.rim.size() >= 5) {
    e.end0 = c.rim[1];
    e.end1 = c.rim[4];
    e.ref0 = c.rim[1];
    e.ref1 = c.rim[2];
    e.ref2 = c.rim[3];
    e.ref3 = c.rim[4];
  }
  for (const auto& r : c.rings) e.atoms.insert(e.atoms.end(), r.begin(), r.end());
  // Fusion atoms occur in two rings; sorting and removing duplicates leaves each atom once.
  std::sort(e.atoms.begin(), e.atoms.end());
  e.atoms.erase(std::unique(e.atoms.begin(), e.atoms.end()), e.atoms.end());
  e.gtype = 0;
  e.gnum = 1;
  return e;
}

// Reversing the candidate swaps the two depths and also flips the sign of the turning, so the
// result does not depend on the direction of the rings.
int helical_config_from_2d(const MoleculeGraph& g, const HeliceneCandidate& c) {
  if (c.rings.size() < 3) return 0;
  const int first = ring_max_bond_depth(g, c.rings.front());
  const int last = ring_max_bond_depth(g, c.rings.back());
  if (first == last) return 0;
  std::vector<std::array<double, 2>> centre;
  for (const auto& ring : c.rings) {
    double x = 0, y = 0;
    for (int32_t a : ring) {
      if (!g.is_atom_live(a)) return 0;
      const AtomRecord& r = g.atoms[size_t(a)];
      if (!std::isfinite(r.x) || !std::isfinite(r.y)) return 0;
      x += r.x;
      // Negating y mirrors the drawing and so decides the sign of the turning; dropping it would
      // swap configs 1 and 2.
      y -= r.y;
    }
    centre.push_back({x / double(ring.size()), y / double(ring.size())});
  }
  double turning = 0;
  for (size_t k = 1; k + 1 < centre.size(); ++k) {
    const double ux = centre[k][0] - centre[k - 1][0], uy = centre[k][1] - centre[k - 1][1];
    const double vx = centre[k + 1][0] - centre[k][0], vy = centre[k + 1][1] - centre[k][1];
    // Cross product of successive centroid steps, positive for a counterclockwise turn after the
    // flip. Centres (0,0), (1,0), (1,1) add 1*1 - 0*0 = 1; with the last ring's depth the larger,
    // that gives config 1.
    turning += ux * vy - uy * vx;
  }
  if (std::fabs(turning) < 1e-9) return 0;
  const double value = last > first ? turning : -turning;
  return value > 0 ? 1 : 2;
}

int helical_config_from_3d(const MoleculeGraph& g, const HeliceneCandidate& c) {
  const StereoElement e = make_helical_element(c);
  const std::vector<int32_t> ids{e.ref0, e.ref1, e.ref2, e.ref3};
  std::vector<Vec3> points;
  for (int32_t a : ids) {
    if (!g.is_atom_live(a)) return 0;
    const AtomRecord& r = g.atoms[size_t(a)];
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.z)) return 0;
    points.push_back({double(r.x), double(r.y), double(r.z)});
  }
  double magnitude = 0;
  const double m = stereo_element_signed_measure(g, e, ids, points, &magnitude);
  // A measure below 5% of its magnitude counts as too flat to decide: with magnitude 10, 0.4 gives
  // 0 and 0.6 gives 1. The negated comparison also catches a NaN magnitude.
  if (!std::isfinite(m) || !(magnitude > 0) || std::fabs(m) < 0.05 * magnitude) return 0;
  return m > 0 ? 1 : 2;
}

void perceive_helicenes_from_3d(MoleculeGraph& g, const std::vector<std::vector<int32_t>>& rings) {
  for (const HeliceneCandidate& c : find_helicene_candidates(g, rings, 5)) {
    StereoElement e = make_helical_element(c);
    // An element already stored between these ends is kept, whatever the coordinates say;
    // update_helicenes_from_drawing overwrites instead.
    if (g.find_stereo_element(4, e.end0, e.end1) >= 0) continue;
    const int config = helical_config_from_3d(g, c);
    if (config == 0) continue;
    e.config = uint8_t(config);
    g.add_stereo_element(e);
  }
}

int update_helicenes_from_drawing(MoleculeGraph& g) {
  int changed = 0;
  for (const HeliceneCandidate& c : find_helicene_candidates(g, 5)) {
    const int config = helical_config_from_2d(g, c);
    // An undecided drawing leaves an existing element as it is; nothing is removed here.
    if (config == 0) continue;
    StereoElement e = make_helical_element(c);
    const int index = g.find_stereo_element(4, e.end0, e.end1);
    if (index < 0) {
      e.config = uint8_t(config);
      g.add_stereo_element(e);
      ++changed;
    } else if (g.stereo_elements[size_t(index)].config != config) {
      g.set_stereo_element_config(index, uint8_t(config));
      ++changed;
    }
  }
  return changed;
}

int find_helicene_for_element(const std::vector<HeliceneCandidate>& candidates,
                              const StereoElement& e) {
  if (e.kind != SE_HELICAL) return -1;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const auto& rim = candidates[i].rim;
    bool all = true;
    // Tests membership only, not the order of the references, and the first matching candidate
    // wins.
    for (int32_t r : {e.ref0, e.ref1, e.ref2, e.ref3})
      if (std::find(rim.begin(), rim.end(), r) == rim.end()) all = false;
    if (all) return int(i);
  }
  return -1;
}

}  // namespace quorvane
