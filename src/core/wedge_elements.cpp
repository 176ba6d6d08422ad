// Axis and cumulene configurations from the wedge, hash and bold bonds of a
// drawing: marks at each element end (direct, or inferred from the marked face of
// the ring system around the end), a small pseudo-3D model of one marked end, and
// the passes that store, update and drop elements after edits.
#include <cmath>
#include <deque>
#include <unordered_map>

#include "core/graph.h"
#include "core/stereo_candidates.h"

namespace quorvane {

namespace {

// Larger than any distance the search can return, so an unmarked side compares as farther than a
// marked one.
constexpr int kNoMarkDistance = 1048576;
// Atoms up to and including this many bonds from the start are examined.
constexpr int kMarkSearchDepth = 8;

// Bold is left out because it has no narrow end; it counts only in the Up search of mark_distance.
bool is_wedge_or_hash(uint8_t s) { return s == BS_WEDGE || s == BS_HASH; }

// The inner atoms of a stored cumulene or axis element, matched to end0 and end1.
bool element_inner_atoms(const MoleculeGraph& g, const StereoElement& e, int32_t& inner0,
                         int32_t& inner1) {
  // The two ends of an axis are bonded to each other, so each is the other's inner atom.
  if (e.kind == SE_AXIS) {
    inner0 = e.end1;
    inner1 = e.end0;
    return true;
  }
  if (e.kind != SE_CUMULENE) return false;
  int32_t ends[2], inner[2];
  // The search may report the ends in the opposite order to the stored element, so the inner atoms
  // are swapped to match below. Ends that match in neither order make the function fail.
  if (!g.find_cumulene_ends(e.focus, -1, ends, inner)) return false;
  if (ends[0] == e.end0 && ends[1] == e.end1) {
    inner0 = inner[0];
    inner1 = inner[1];
    return true;
  }
  if (ends[0] == e.end1 && ends[1] == e.end0) {
    inner0 = inner[1];
    inner1 = inner[0];
    return true;
  }
  return false;
}

}  // namespace

// Has three outcomes: false for marks that contradict each other, true with an empty list when
// nothing marks the end, and true with marks otherwise. A sign of 1 points toward the viewer and
// -1 away. Callers must test the result before reading the list, which is still filled after a
// contradiction.
bool MoleculeGraph::wedge_marks_at_end(int32_t end, int32_t inner,
                                       std::vector<EndMark>& marks) const {
  marks.clear();
  if (!is_atom_live(end)) return true;
  for (int32_t b : incident_bonds(end, false)) {
    // A mark counts only when its narrow end is the element's end; a mark on the bond to the inner
    // atom says nothing about the substituents.
    const BondRecord& br = bonds[size_t(b)];
    if (br.atom1 != end || br.atom2 == inner || !is_wedge_or_hash(br.stereo)) continue;
    marks.push_back({br.atom2, br.stereo == BS_WEDGE ? 1 : -1});
  }
  // The two substituents lie on opposite sides of the axis in the model, so two wedges or two
  // hashes cannot both hold, while one of each agrees.
  if (marks.size() == 2 && marks[0].sign == marks[1].sign) return false;
  if (marks.empty()) return ring_side_mark(end, inner, marks);
  return true;
}

// Infers a mark for an end that sits in a ring with exactly two substituents, by asking which of
// them is nearer to a marked ring edge. It yields at most one mark, with sign 1, and leaves the
// list empty when the distances tie or the end does not qualify.
bool MoleculeGraph::ring_side_mark(int32_t end, int32_t inner, std::vector<EndMark>& marks) const {
  marks.clear();
  if (!is_atom_live(end)) return true;
  std::vector<int32_t> subs;
  for (int32_t n : neighbors(end, false))
    if (n != inner) subs.push_back(n);
  if (subs.size() != 2) return true;
  for (int32_t s : subs) {
    if (bond_between(end, s) < 0) return true;
    if (can_be_stereocentre(end) || can_be_stereocentre(s)) return true;
    if (!bond_in_ring(end, s)) return true;
  }
  int up[2], down[2];
  for (int i = 0; i < 2; ++i) {
    up[i] = mark_distance(subs[size_t(i)], MarkMode::Up, end, inner);
    down[i] = mark_distance(subs[size_t(i)], MarkMode::Down, end, inner);
  }
  // Up distances of 2 and 4 put the first substituent toward the viewer. If both are equal, Down
  // distances of 1 and 3 choose the second one.
  if (up[0] != up[1]) {
    marks.push_back({subs[up[0] < up[1] ? 0 : 1], 1});
  } else if (down[0] != down[1]) {
    // The substituent farther from the face pointing away is the one toward the viewer.
    marks.push_back({subs[down[0] > down[1] ? 0 : 1], 1});
  }
  return true;
}

// Breadth-first search along ring bonds from one substituent, returning the number of bonds to the
// nearest atom that carries a fitting mark. Atoms leave the queue in order of distance, so the
// first hit is the nearest and the first atom past the depth limit can end the search.
int MoleculeGraph::mark_distance(int32_t start, MarkMode mode, int32_t end, int32_t inner) const {
  if (!is_atom_live(start)) return kNoMarkDistance;
  std::unordered_map<int32_t, int> dist{{start, 0}};
  std::deque<int32_t> queue{start};
  while (!queue.empty()) {
    const int32_t x = queue.front();
    queue.pop_front();
    const int d = dist[x];
    if (d > kMarkSearchDepth) return kNoMarkDistance;
    for (int32_t b : incident_bonds(x, false)) {
      const BondRecord& br = bonds[size_t(b)];
      const int32_t o = br.atom1 == x ? br.atom2 : br.atom1;
      if (can_be_stereocentre(x) || can_be_stereocentre(o)) continue;
      if (!bond_in_ring(x, o)) continue;
      bool marks_x = false;
      // Only the wide end of a wedge or hash is lifted out of the plane, so the mark counts for x
      // when x is that end.
      if (is_wedge_or_hash(br.stereo) && br.atom2 == x) {
        // A wedge that itself draws another axis says nothing about this ring face.
        std::vector<StereoCandidate> axes;
        axis_candidates_at(br.atom1, b, axes);
        marks_x = axes.empty();
      }
      // A bold bond counts from either of its atoms, and only as pointing up.
      const bool hit = mode == MarkMode::Up
                           ? (br.stereo == BS_BOLD || (marks_x && br.stereo == BS_WEDGE))
                           : (marks_x && br.stereo == BS_HASH);
      if (hit) return d;
      // Tested after the hit, so a marked bond that leads to the end still counts, but the search
      // does not walk through the end or the inner atom into the other substituent's side.
      if (o == end || o == inner || dist.count(o)) continue;
      dist.emplace(o, d + 1);
      queue.push_back(o);
    }
  }
  return kNoMarkDistance;
}

// Builds a model in which this end's substituents stand upright while the rest of the molecule
// stays flat, then takes the configuration from the sign of the element's measure. Returns 1 or 2,
// or 0 when the drawing does not decide.
int MoleculeGraph::config_from_end_marks(const StereoElement& element,
                                         const StereoCandidate& candidate, int side,
                                         const std::vector<EndMark>& marks) const {
  if (marks.empty()) return 0;
  const int32_t e = side == 0 ? candidate.end0 : candidate.end1;
  const int32_t other = side == 0 ? candidate.end1 : candidate.end0;
  const int32_t inner = side == 0 ? candidate.inner0 : candidate.inner1;
  auto drawn = [this](int32_t id) {
    return is_atom_live(id) && std::isfinite(atoms[size_t(id)].x) &&
           std::isfinite(atoms[size_t(id)].y);
  };
  // Negative ids are empty slots and are skipped; one undrawn atom makes the geometry unusable.
  for (int32_t id : {element.focus, element.end0, element.end1, element.ref0, element.ref1,
                     element.ref2, element.ref3})
    if (id >= 0 && !drawn(id)) return 0;
  for (int32_t id : element.atoms)
    if (id >= 0 && !drawn(id)) return 0;
  if (!drawn(e) || !is_atom_live(other)) return 0;
  const std::vector<int32_t> nb = neighbors(e, false);
  for (int32_t n : nb)
    if (!drawn(n)) return 0;

  // Pseudo-3D model of the drawing: y flipped so that the frame is right-handed.
  std::vector<int32_t> ids;
  std::vector<Vec3> pos;
  std::unordered_map<int32_t, size_t> at;
  for (int32_t a : atom_slots()) {
    at.emplace(a, ids.size());
    ids.push_back(a);
    pos.push_back({double(atoms[size_t(a)].x), -double(atoms[size_t(a)].y), 0.0});
  }
  const Vec3 c = pos[at[e]];
  const Vec3 o = pos[at[other]];
  Vec3 d = {o[0] - c[0], o[1] - c[1], o[2] - c[2]};
  const double dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // Written as a negation so that a NaN length is refused as well as a zero one, before the
  // division.
  if (!(dl >= 1e-9)) return 0;
  for (double& v : d) v /= dl;

  // Each substituent keeps its distance from the axis and is turned to point
  // straight toward or away from the viewer.
  const int t0 = -marks.front().sign;
  for (int32_t x : nb) {
    if (x == inner) continue;
    int sign = t0;
    for (const EndMark& m : marks)
      if (m.atom == x) {
        sign = m.sign;
        break;
      }
    Vec3& p = pos[at[x]];
    const Vec3 w = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
    // k is the position along the axis and r the distance from it. With the end at the origin, the
    // axis along x and a wedged substituent at (-0.5, 0.87, 0), k is -0.5 and r 0.87, so it moves
    // to (-0.5, 0, 0.87).
    const double k = w[0] * d[0] + w[1] * d[1] + w[2] * d[2];
    const Vec3 perp = {w[0] - k * d[0], w[1] - k * d[1], w[2] - k * d[2]};
    const double r = std::sqrt(perp[0] * perp[0] + perp[1] * perp[1] + perp[2] * perp[2]);
    p = {c[0] + k * d[0], c[1] + k * d[1], c[2] + k * d[2] + sign * r};
  }
  const double m = stereo_element_signed_measure(*this, element, ids, pos);
  // A measure near zero means that the model has no handedness to read.
  if (!std::isfinite(m) || std::fabs(m) < 1e-6) return 0;
  return m > 0 ? 1 : 2;
}

int MoleculeGraph::config_from_drawing(const StereoCandidate& candidate,
                                       const StereoElement& element) const {
  int result = 0;
  for (int side = 0; side < 2; ++side) {
    const int32_t end = side == 0 ? candidate.end0 : candidate.end1;
    const int32_t inner = side == 0 ? candidate.inner0 : candidate.inner1;
    std::vector<EndMark> marks;
    // Contradictory marks at either end discard the whole reading, and so do marked ends that
    // disagree. An end without marks is passed over, so one marked end is enough.
    if (!wedge_marks_at_end(end, inner, marks)) return 0;
    if (marks.empty()) continue;
    const int c = config_from_end_marks(element, candidate, side, marks);
    if (c == 0) return 0;
    if (result != 0 && c != result) return 0;
    result = c;
  }
  return result;
}

void MoleculeGraph::perceive_stereo_elements_from_wedges() {
  if (!has_space_marks(*this)) return;
  // The ends' ring tests ask of every candidate: one pass over the rings for all.
  const RingMembershipPass rings(*this);
  for (const StereoCandidate& c : stereo_element_candidates()) {
    // Stored elements are left as they are; this pass only adds missing ones.
    if (find_stereo_element(c.kind, c.end0, c.end1) >= 0) continue;
    StereoElement e;
    if (!element_from_candidate(c, e)) continue;
    const int config = config_from_drawing(c, e);
    if (config == 0) continue;
    e.config = uint8_t(config);
    add_stereo_element(e);
  }
}

void MoleculeGraph::perceive_missing_stereo() {
  for (int32_t atom : atom_slots()) {
    if (atoms[size_t(atom)].chirality != 0) continue;
    const PerceivedParity p = perceive_atom_parity(atom);
    if (p.status == 1) store_perceived_parity(atom, p);
  }
  perceive_stereo_elements_from_wedges();
}

void MoleculeGraph::drop_unsupported_elements(int32_t atom) {
  // Runs from the last index down so that a removal does not shift entries still to be visited.
  for (int i = int(stereo_elements.size()) - 1; i >= 0; --i) {
    const StereoElement e = stereo_elements[size_t(i)];
    if (e.kind != SE_CUMULENE && e.kind != SE_AXIS) continue;
    if (atom != -1 && e.end0 != atom && e.end1 != atom) continue;
    int32_t inner0, inner1;
    // An element whose inner atoms cannot be matched is kept, because its marks cannot be looked
    // up.
    if (!element_inner_atoms(*this, e, inner0, inner1)) continue;
    std::vector<EndMark> marks;
    // One readable end is enough to keep the element. Contradictory marks count as no support. The
    // list can be shared because each call clears it first.
    const bool supported0 = wedge_marks_at_end(e.end0, inner0, marks) && !marks.empty();
    const bool supported1 = wedge_marks_at_end(e.end1, inner1, marks) && !marks.empty();
    if (!supported0 && !supported1) remove_stereo_element(i);
  }
}

void MoleculeGraph::reperceive_elements_at_wedge(int32_t bond) {
  if (!is_bond_live(bond)) return;
  if (!is_wedge_or_hash(bonds[size_t(bond)].stereo)) return;
  const int32_t p = bonds[size_t(bond)].atom1;
  for (const StereoCandidate& c : stereo_element_candidates()) {
    // Only an element with an end at the narrow atom of the mark can be changed by it.
    if (c.end0 != p && c.end1 != p) continue;
    const int index = find_stereo_element(c.kind, c.end0, c.end1);
    if (index < 0) continue;
    const int side = p == c.end0 ? 0 : 1;
    std::vector<EndMark> marks;
    if (!wedge_marks_at_end(p, side == 0 ? c.inner0 : c.inner1, marks) || marks.empty()) continue;
    const StereoElement stored = stereo_elements[size_t(index)];
    // The edited end decides alone here, without asking whether marks at the other end agree. An
    // undecided reading leaves the stored configuration in place.
    const int config = config_from_end_marks(stored, c, side, marks);
    if (config != 0 && config != stored.config) set_stereo_element_config(index, uint8_t(config));
  }
}

}  // namespace quorvane
