// Bridged benzene rings, their planar elements and the elements' sense.
#include "chem/planar_chirality.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "chem/ring_inputs.h"
#include "chem/stereo_descriptors.h"
#include "core/stereo_candidates.h"

namespace quorvane {

namespace {

bool contains(const std::vector<int32_t>& list, int32_t x) {
  return std::find(list.begin(), list.end(), x) != list.end();
}

// Every atom aromatic, or double-bonded to another atom of the ring.
bool benzene_like(const MoleculeGraph& g, const std::vector<int32_t>& ring) {
  for (int32_t a : ring) {
    if (!g.is_atom_live(a)) return false;
    if (g.atoms[size_t(a)].aromatic) continue;
    bool dbl = false;
    // The double bond must lie inside the ring: a quinone carbonyl carbon, whose C=O points
    // outwards, fails unless it is flagged aromatic.
    for (int32_t b : g.incident_bonds(a, false))
      if (g.bonds[size_t(b)].order == 2 && contains(ring, g.other_atom(b, a))) dbl = true;
    if (!dbl) return false;
  }
  return true;
}

std::vector<int32_t> outside_neighbours(const MoleculeGraph& g, int32_t atom,
                                        const std::vector<int32_t>& ring) {
  std::vector<int32_t> out;
  for (int32_t n : g.neighbors(atom, false))
    if (!contains(ring, n)) out.push_back(n);
  return out;
}

// One substituent of a ring atom from which a path leads back to another ring atom. The position
// is the index 0 to 5 in the ring, and the length counts all bonds from ring atom to ring atom
// through the bridge.
struct BridgeEntry {
  int position;
  int32_t atom;
  int32_t bridge_atom;
  int length;
};

bool finite_xy(const AtomRecord& r) { return std::isfinite(r.x) && std::isfinite(r.y); }

// The order is fixed: the points passed to stereo_element_signed_measure are built in step with
// these ids.
std::vector<int32_t> element_refs(const StereoElement& e) { return {e.ref0, e.ref1, e.ref2, e.ref3}; }

// The sorted atoms identify a ring whatever its starting atom or direction, which is how stored
// elements and candidates are matched.
std::vector<int32_t> sorted_ring(const std::vector<int32_t>& ring) {
  std::vector<int32_t> s = ring;
  std::sort(s.begin(), s.end());
  return s;
}

}  // namespace

std::unordered_map<int32_t, int> symmetry_class_map(const MoleculeGraph& graph) {
  return graph.atom_equivalence_class_map();
}

// Breadth-first search for the number of bonds from start to the nearest target, 0 when start is
// itself a target and -1 when none is within max_depth. Barred atoms are not entered, which keeps
// the path off the ring.
int bridge_path_length(const MoleculeGraph& g, int32_t start, const std::vector<int32_t>& targets,
                       const std::vector<int32_t>& barred, int max_depth) {
  if (!g.is_atom_live(start)) return -1;
  std::unordered_map<int32_t, int> distance{{start, 0}};
  std::deque<int32_t> queue{start};
  while (!queue.empty()) {
    const int32_t x = queue.front();
    queue.pop_front();
    const int d = distance[x];
    // Atoms leave the queue in order of distance, so the first target met is the nearest. Atoms at
    // max_depth are still tested but not expanded.
    if (contains(targets, x)) return d;
    if (d >= max_depth) continue;
    for (int32_t n : g.neighbors(x, false)) {
      if (contains(barred, n) || distance.count(n)) continue;
      distance[n] = d + 1;
      queue.push_back(n);
    }
  }
  return -1;
}

std::vector<PlanarCandidate> collect_planar_candidates(const MoleculeGraph& g,
                                                       bool require_asymmetry) {
  return collect_planar_candidates(g, sssr_rings(g), require_asymmetry);
}

// Keeps six-membered benzene-like rings with exactly two bridged positions, meta or para to each
// other, one bridging substituent at each and a bridge of at most 11 bonds. With
// require_asymmetry, rings that have a mirror by symmetry class are dropped as well.
std::vector<PlanarCandidate> collect_planar_candidates(const MoleculeGraph& g, const AtomRings& rings,
                                                       bool require_asymmetry) {
  std::vector<PlanarCandidate> out;
  // The symmetry classes are ranked only once a bridged ring asks for its mirror
  // test: most graphs with rings have none.
  std::unordered_map<int32_t, int> classes;
  bool classes_ranked = false;
  auto cls = [&](int32_t a) {
    if (!classes_ranked) {
      // Aromaticity is perceived on a copy because the caller's graph is const and must keep its
      // own flags.
      MoleculeGraph copy = g.copy_structure();
      perceive_aromaticity_quietly(copy);
      classes = symmetry_class_map(copy);
      classes_ranked = true;
    }
    const auto it = classes.find(a);
    // An atom without a class gets a value of its own, such as -8 for atom 7, so two such atoms
    // never count as equivalent.
    return it == classes.end() ? -1 - a : it->second;
  };
  for (const auto& ring : rings) {
    if (ring.size() != 6 || !benzene_like(g, ring)) continue;
    std::vector<BridgeEntry> entries;
    for (int l = 0; l < 6; ++l) {
      for (int32_t t : outside_neighbours(g, ring[size_t(l)], ring)) {
        int best = -1;
        for (int i = 0; i < 6; ++i) {
          if (i == l) continue;
          const std::vector<int32_t> targets = outside_neighbours(g, ring[size_t(i)], ring);
          if (targets.empty()) continue;
          const int j = bridge_path_length(g, t, targets, ring, 11);
          // The 2 adds the bonds joining both bridge ends to the ring: a chain of eight atoms has
          // j = 7 and length 9. An atom bonded to both ring positions has j = 0 and length 2.
          if (j >= 0 && (best < 0 || j + 2 < best)) best = j + 2;
        }
        if (best >= 0) entries.push_back({l, ring[size_t(l)], t, best});
      }
    }
    std::vector<int> positions;
    for (const auto& e : entries)
      if (!std::count(positions.begin(), positions.end(), e.position))
        positions.push_back(e.position);
    if (positions.size() != 2) continue;
    std::sort(positions.begin(), positions.end());
    const int p = positions[0], q = positions[1];
    // The shorter way round the ring: positions 1 and 5 are min(4, 2) = 2 apart, which is meta. A
    // distance of 1, as in an ortho-fused ring, is dropped.
    const int d = std::min(q - p, 6 - (q - p));
    if (d != 2 && d != 3) continue;
    const BridgeEntry* at[2] = {nullptr, nullptr};
    bool ok = true;
    for (const auto& e : entries) {
      const int k = e.position == p ? 0 : 1;
      // A second bridging substituent on the same ring atom rules the ring out, since each
      // bridgehead must have one bridge atom.
      if (at[k]) ok = false;
      at[k] = &e;
    }
    if (!ok || !at[0] || !at[1]) continue;
    const int length = std::max(at[0]->length, at[1]->length);
    if (length > 11) continue;
    if (require_asymmetry) {
      // Ring written from the first bridgehead towards the second.
      const int step = (p + d) % 6 == q ? 1 : -1;
      // Positions 1 and 5 give step -1, so b takes ring[1], ring[0], ring[5] and so on, with the
      // second bridgehead at b[d] = b[2]. The added 6 keeps the index from going negative.
      int32_t b[6];
      for (int k = 0; k < 6; ++k) b[k] = ring[size_t(((p + step * k) % 6 + 6) % 6)];
      // For para, a mirror either passes through both bridgeheads (b1 with b5, b2 with b4) or
      // swaps them (b0 with b3, b1 with b2, b5 with b4). For meta it passes through b1 and b4,
      // swapping b0 with b2 and b3 with b5.
      bool mirror;
      if (d == 3)
        mirror = (cls(b[1]) == cls(b[5]) && cls(b[2]) == cls(b[4])) ||
                 (cls(b[0]) == cls(b[3]) && cls(b[1]) == cls(b[2]) && cls(b[5]) == cls(b[4]));
      else
        mirror = cls(b[0]) == cls(b[2]) && cls(b[3]) == cls(b[5]);
      if (mirror) continue;
    }
    PlanarCandidate c;
    c.ring = ring;
    // Both lists share one order: bridge_atoms[k] is attached to bridgeheads[k], and
    // make_planar_element relies on it.
    c.bridgeheads = {at[0]->atom, at[1]->atom};
    c.bridge_atoms = {at[0]->bridge_atom, at[1]->bridge_atom};
    c.bridge_bonds = length;
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<PlanarCandidate> find_planar_chirality_candidates(const MoleculeGraph& graph) {
  return collect_planar_candidates(graph, true);
}

std::vector<PlanarCandidate> find_cyclophane_rings(const MoleculeGraph& graph, const AtomRings& sssr) {
  return collect_planar_candidates(graph, sssr, false);
}

// Ranks the bridge atoms to choose the pilot and its bridgehead, then orders the bridgehead's ring
// neighbours as ref0 and ref1 and takes the pilot's top-ranked other neighbour as ref3. A tie met
// in a ranking returns false, as no unique reference exists; e is written only on success.
bool make_planar_element(const MoleculeGraph& g, const PlanarCandidate& c, StereoElement& e) {
  if (c.bridgeheads.size() != 2 || c.bridge_atoms.size() != 2) return false;
  const int first = cip_compare_atoms_mancude(g, c.bridge_atoms[0], c.bridge_atoms[1]);
  if (first == 0) return false;
  const int k = first < 0 ? 0 : 1;
  const int32_t head = c.bridgeheads[size_t(k)], pilot = c.bridge_atoms[size_t(k)];
  std::vector<int32_t> in_ring;
  for (int32_t n : g.neighbors(head, false))
    if (contains(c.ring, n)) in_ring.push_back(n);
  if (in_ring.size() != 2) return false;
  const int side = cip_compare_ligands_mancude(g, head, in_ring[0], in_ring[1]);
  if (side == 0) return false;
  const int32_t ref0 = side < 0 ? in_ring[0] : in_ring[1];
  const int32_t ref1 = side < 0 ? in_ring[1] : in_ring[0];
  int32_t best = -1;
  for (int32_t n : g.neighbors(pilot, false)) {
    // The way back to the ring and hydrogens cannot serve as the last reference, so a pilot with
    // nothing else gives no element.
    if (n == head || g.atoms[size_t(n)].elem <= 1) continue;
    if (best < 0) {
      best = n;
      continue;
    }
    const int r = cip_compare_ligands_mancude(g, pilot, n, best);
    if (r == 0) return false;
    if (r < 0) best = n;
  }
  if (best < 0) return false;
  e = StereoElement{};
  e.kind = SE_PLANAR;
  // Only a starting value: sync_planar_stereo_elements and perceive_planar_from_3d replace it with
  // the measured sense before storing.
  e.config = 1;
  e.focus = -1;
  e.end0 = head;
  e.end1 = pilot;
  e.ref0 = ref0;
  e.ref1 = ref1;
  e.ref2 = pilot;
  e.ref3 = best;
  e.atoms = sorted_ring(c.ring);
  e.gtype = 0;
  e.gnum = 1;
  return true;
}

// Reads the sense from a drawing in which bold ring bonds mark the raised side of the ring.
// Returns 1 or 2 for the two senses and 0 when the drawing does not decide.
int planar_config_from_2d(const MoleculeGraph& g, const PlanarCandidate& c,
                          const StereoElement& e) {
  double cx = 0, cy = 0;
  for (int32_t a : c.ring) {
    if (!g.is_atom_live(a) || !finite_xy(g.atoms[size_t(a)])) return 0;
    cx += g.atoms[size_t(a)].x;
    // The y sign is flipped here, for the bold midpoints and for the reference points alike;
    // flipping it in only some of them would tilt the ring the wrong way.
    cy -= g.atoms[size_t(a)].y;
  }
  cx /= double(c.ring.size());
  cy /= double(c.ring.size());
  double mx = 0, my = 0;
  int bold = 0;
  const size_t n = c.ring.size();
  for (size_t i = 0; i < n; ++i) {
    const int32_t a = c.ring[i], b = c.ring[(i + 1) % n];
    const int32_t bond = g.bond_between(a, b);
    if (bond < 0 || g.bonds[size_t(bond)].stereo != BS_BOLD) continue;
    mx += (double(g.atoms[size_t(a)].x) + g.atoms[size_t(b)].x) / 2;
    my -= (double(g.atoms[size_t(a)].y) + g.atoms[size_t(b)].y) / 2;
    ++bold;
  }
  if (bold == 0) return 0;
  mx /= bold;
  my /= bold;
  const double tx = mx - cx, ty = my - cy, tl = std::hypot(tx, ty);
  // Bold bonds placed evenly, such as two opposite ones in a regular hexagon, average to the
  // centre and give no direction of tilt.
  if (tl < 1e-6) return 0;
  const std::vector<int32_t> ids = element_refs(e);
  std::vector<Vec3> points;
  for (int32_t r : ids) {
    if (!g.is_atom_live(r) || !finite_xy(g.atoms[size_t(r)])) return 0;
    const double x = g.atoms[size_t(r)].x, y = -double(g.atoms[size_t(r)].y);
    // A ring atom's height is its distance from the centre along the direction of the bold side,
    // positive there and negative opposite; atoms off the ring stay at 0. With t = (0, 2), an atom
    // 1.5 above the centre gets z = 1.5.
    const double z = contains(c.ring, r) ? ((x - cx) * tx + (y - cy) * ty) / tl : 0.0;
    points.push_back({x, y, z});
  }
  const double m = stereo_element_signed_measure(g, e, ids, points);
  if (!std::isfinite(m) || std::fabs(m) < 1e-6) return 0;
  return m > 0 ? 1 : 2;
}

int planar_config_from_3d(const MoleculeGraph& g, const StereoElement& e) {
  const std::vector<int32_t> ids = element_refs(e);
  std::vector<Vec3> points;
  for (int32_t r : ids) {
    if (!g.is_atom_live(r)) return 0;
    const AtomRecord& a = g.atoms[size_t(r)];
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z)) return 0;
    points.push_back({double(a.x), double(a.y), double(a.z)});
  }
  double magnitude = 0;
  const double m = stereo_element_signed_measure(g, e, ids, points, &magnitude);
  // The limit scales with the magnitude: at 8, a measure below 0.4 is too flat to decide. The test
  // !(magnitude > 0) also catches NaN.
  if (!std::isfinite(m) || !(magnitude > 0) || std::fabs(m) < 0.05 * magnitude) return 0;
  return m > 0 ? 1 : 2;
}

int find_planar_candidate_for_element(const std::vector<PlanarCandidate>& candidates,
                                      const StereoElement& e) {
  if (e.kind != SE_PLANAR) return -1;
  for (size_t i = 0; i < candidates.size(); ++i)
    if (sorted_ring(candidates[i].ring) == e.atoms) return int(i);
  return -1;
}

char planar_element_label(const MoleculeGraph& graph, const StereoElement& e) {
  if (e.kind != SE_PLANAR || !graph.is_stereo_element_valid(e)) return 0;
  const int c = cip_compare_ligands_mancude(graph, e.end0, e.ref0, e.ref1);
  if (c == 0) return 0;
  // The references are ranked again on the present graph. Config 1 with ref0 ahead gives R;
  // reversing either the config or the ranking gives S, and reversing both gives R again.
  return (e.config == 1) == (c < 0) ? 'R' : 'S';
}

// Brings the stored planar elements into line with the drawing and returns how many were removed,
// added or switched. Without prune, elements already stored are left alone and only missing ones
// are added.
int sync_planar_stereo_elements(MoleculeGraph& g, bool prune) {
  const std::vector<PlanarCandidate> candidates = find_planar_chirality_candidates(g);
  int count = 0;
  if (prune) {
    // Runs backwards so that a removal does not shift the indices still to be visited. The
    // reference e must not be used after the removal.
    for (int i = int(g.stereo_elements.size()) - 1; i >= 0; --i) {
      const StereoElement& e = g.stereo_elements[size_t(i)];
      if (e.kind != SE_PLANAR) continue;
      const int k = find_planar_candidate_for_element(candidates, e);
      if (k < 0 || planar_config_from_2d(g, candidates[size_t(k)], e) == 0) {
        g.remove_stereo_element(i);
        ++count;
      }
    }
  }
  for (const PlanarCandidate& c : candidates) {
    const std::vector<int32_t> ring = sorted_ring(c.ring);
    int match = -1;
    for (size_t i = 0; i < g.stereo_elements.size(); ++i)
      if (g.stereo_elements[i].kind == SE_PLANAR && g.stereo_elements[i].atoms == ring) match = int(i);
    if (match < 0) {
      StereoElement e;
      // A candidate whose references tie, or whose drawing shows no sense, is passed over and not
      // counted.
      if (!make_planar_element(g, c, e)) continue;
      const int config = planar_config_from_2d(g, c, e);
      if (config != 1 && config != 2) continue;
      e.config = uint8_t(config);
      g.add_stereo_element(e);
      ++count;
    } else if (prune) {
      const int config = planar_config_from_2d(g, c, g.stereo_elements[size_t(match)]);
      if ((config == 1 || config == 2) && config != g.stereo_elements[size_t(match)].config) {
        g.set_stereo_element_config(match, uint8_t(config));
        ++count;
      }
    }
  }
  return count;
}

void perceive_planar_from_3d(MoleculeGraph& g) {
  for (const PlanarCandidate& c : find_planar_chirality_candidates(g)) {
    StereoElement e;
    if (!make_planar_element(g, c, e)) continue;
    bool stored = false;
    for (const StereoElement& s : g.stereo_elements)
      if (s.kind == SE_PLANAR && s.atoms == e.atoms) stored = true;
    // An element already stored for the ring keeps its config, even if the coordinates would give
    // the other sense.
    if (stored) continue;
    const int config = planar_config_from_3d(g, e);
    if (config != 1 && config != 2) continue;
    e.config = uint8_t(config);
    g.add_stereo_element(e);
  }
}

}  // namespace quorvane
