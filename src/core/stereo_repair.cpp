// Stereo element repair: after a new layout (or before writing a format that cannot
// hold the elements) every stored axis and cumulene configuration is shown again in
// the drawing by flipping wrong marks or placing a new wedge, hash or bold bond.
#include <deque>
#include <unordered_set>

#include "core/graph.h"

namespace quorvane {

namespace {

// The candidate that describes a stored element; false for kinds repair does not
// handle and for cumulenes whose chain no longer matches.
bool candidate_of_element(const MoleculeGraph& g, const StereoElement& e, StereoCandidate& c) {
  // Starts from a fresh candidate so that nothing from an earlier use of c remains.
  c = StereoCandidate{};
  c.kind = e.kind;
  c.end0 = e.end0;
  c.end1 = e.end1;
  if (e.kind == SE_AXIS) {
    // An axis is a single bond, so each end's inner neighbour is the other end.
    c.inner0 = e.end1;
    c.inner1 = e.end0;
    return true;
  }
  if (e.kind != SE_CUMULENE) return false;
  int32_t ends[2], inner[2];
  if (!g.find_cumulene_ends(e.focus, -1, ends, inner)) return false;
  c.centre = e.focus;
  // The chain walk may list the ends in the opposite order to the element; the inner atoms are
  // assigned to match the element's order.
  if (ends[0] == e.end0 && ends[1] == e.end1) {
    c.inner0 = inner[0];
    c.inner1 = inner[1];
  } else if (ends[0] == e.end1 && ends[1] == e.end0) {
    c.inner0 = inner[1];
    c.inner1 = inner[0];
  } else {
    return false;
  }
  return true;
}

// Bonds at the end that carry a wedge or hash drawn from it toward a substituent.
std::vector<int32_t> direct_marks(const MoleculeGraph& g, int32_t end, int32_t inner) {
  // Only marks whose atom1 is the end count; a wedge that starts at the substituent belongs to
  // that atom.
  std::vector<int32_t> out;
  for (int32_t b : g.incident_bonds(end, false)) {
    const BondRecord& br = g.bonds[size_t(b)];
    if (br.atom1 == end && br.atom2 != inner && (br.stereo == BS_WEDGE || br.stereo == BS_HASH))
      out.push_back(b);
  }
  return out;
}

// The stereocentre tests come before the ring test, which may have to search the graph.
bool ring_bond_between_non_centres(const MoleculeGraph& g, int32_t a, int32_t b) {
  return !g.can_be_stereocentre(a) && !g.can_be_stereocentre(b) && g.bond_in_ring(a, b);
}

}  // namespace

// With check, the drawing is read and corrected until it shows the stored config; without it, a
// mark is merely placed where neither end has one. The result counts changes, not elements: a
// failed flip followed by a new mark adds two.
int MoleculeGraph::repair_stereo_elements(bool check, const std::unordered_set<int32_t>* skip_bonds,
                                          bool force, bool retry) {
  int count = 0;
  for (size_t index = 0; index < stereo_elements.size(); ++index) {
    const StereoElement element = stereo_elements[index];
    StereoCandidate cand;
    if (!candidate_of_element(*this, element, cand)) continue;
    if (!is_stereo_element_valid(element)) continue;

    std::vector<int32_t> marks = direct_marks(*this, cand.end0, cand.inner0);
    for (int32_t b : direct_marks(*this, cand.end1, cand.inner1)) marks.push_back(b);
    const bool has_direct = !marks.empty();

    bool place = false;
    if (check) {
      // With force, an element lacking a direct mark gets one even if the drawing already reads
      // correctly.
      if (!has_direct && force) {
        place = true;
      } else if (config_from_drawing(cand, element) == element.config) {
        continue;
      } else if (!has_direct) {
        place = true;
      } else {
        // All marks are flipped together, which reverses a consistent set. Marks that contradict
        // each other still do so afterwards, so they are removed below and one new mark is placed
        // instead.
        for (int32_t b : marks)
          bonds[size_t(b)].stereo = bonds[size_t(b)].stereo == BS_WEDGE ? BS_HASH : BS_WEDGE;
        ++count;
        if (config_from_drawing(cand, element) == element.config) continue;
        for (int32_t b : marks) bonds[size_t(b)].stereo = BS_NONE;
        place = true;
      }
    } else {
      place = !has_direct;
    }
    if (!place) continue;

    // The bold bond is tried only in the first pass, since the repeated pass runs with retry off;
    // if it fails, an ordinary wedge follows.
    if (retry && check && element.kind == SE_AXIS && place_bold_ring_bond(cand, element)) {
      ++count;
      continue;
    }

    // Pick the bond to wedge: chain before ring, plain before bold, end 0 before
    // end 1, and away from ends that carry a further conjugated single bond.
    int best_bond = -1, best_side = -1, best_score = 0;
    for (int side = 0; side < 2; ++side) {
      const int32_t end = side == 0 ? cand.end0 : cand.end1;
      const int32_t inner = side == 0 ? cand.inner0 : cand.inner1;
      if (can_be_stereocentre(end)) continue;  // its own parity owns its wedges
      const std::vector<int32_t> inc = incident_bonds(end, false);
      for (int32_t b : inc) {
        const BondRecord& br = bonds[size_t(b)];
        const int32_t o = br.atom1 == end ? br.atom2 : br.atom1;
        if (o == inner || br.order != 1) continue;
        if (skip_bonds && skip_bonds->count(b)) continue;
        if (br.stereo != BS_NONE && br.stereo != BS_BOLD) continue;
        // Lower is better. A plain chain bond at end 1 scores 1 and beats a plain ring bond at end
        // 0 with 10. Without the conjugation penalty the highest score is 5 + 10 + 1 = 16, so the
        // added 100 outweighs everything else. On a tie the bond met first stays.
        int score = (br.stereo == BS_BOLD ? 5 : 0) + (bond_in_ring(end, o) ? 10 : 0) + side;
        for (int32_t f_bond : inc) {
          if (f_bond == b) continue;
          const int32_t f = other_atom(f_bond, end);
          if (f == inner) continue;  // the element's own axis
          if (is_conjugated_single_bond(end, f)) {
            score += 100;
            break;
          }
        }
        if (best_bond < 0 || score < best_score) {
          best_bond = b;
          best_side = side;
          best_score = score;
        }
      }
    }
    if (best_bond < 0) continue;

    BondRecord& wb = bonds[size_t(best_bond)];
    const int32_t end = best_side == 0 ? cand.end0 : cand.end1;
    // A wedge is read from atom1, so the end has to stand there; direct_marks would not find the
    // mark otherwise.
    if (wb.atom1 != end) std::swap(wb.atom1, wb.atom2);
    wb.stereo = BS_WEDGE;
    if (check) {
      // The wedge is evaluated as a trial. A result of 0 decides nothing, so the mark is taken
      // back and not counted; the opposite config turns the wedge into a hash.
      const int c = config_from_end_marks(element, cand, best_side, {{wb.atom2, 1}});
      if (c == 0) {
        wb.stereo = BS_NONE;
        continue;
      }
      if (c != element.config) wb.stereo = BS_HASH;
    }
    ++count;
  }
  // One further pass compares the elements visited early with the marks placed after them. It runs
  // with retry off, so the recursion stops at one level.
  if (retry && count > 0) return count + repair_stereo_elements(check, skip_bonds, force, false);
  return count;
}

// Tries to show the axis by making one ring bond near an end bold. On success the old bold marks
// cleared on the way stay cleared; on failure they are all put back.
bool MoleculeGraph::place_bold_ring_bond(const StereoCandidate& candidate,
                                         const StereoElement& element) {
  const int32_t ends[2] = {candidate.end0, candidate.end1};
  const int32_t inners[2] = {candidate.inner0, candidate.inner1};
  if (!is_atom_live(ends[0]) || !is_atom_live(ends[1])) return false;

  // Old bold marks in the ring systems next to the axis would fight the new one.
  std::vector<int32_t> cleared;
  for (int i = 0; i < 2; ++i) {
    // The end is entered as reached so that the walk does not expand from it, and the inner
    // neighbour is skipped so that it does not start across the axis.
    std::unordered_set<int32_t> reached{ends[i]};
    std::deque<int32_t> queue;
    for (int32_t n : neighbors(ends[i], false)) {
      if (n == inners[i] || !reached.insert(n).second) continue;
      queue.push_back(n);
    }
    // At most 64 atoms are expanded per end, which bounds the work in large ring systems.
    for (int taken = 0; taken < 64 && !queue.empty(); ++taken) {
      const int32_t x = queue.front();
      queue.pop_front();
      for (int32_t b : incident_bonds(x, false)) {
        const int32_t o = other_atom(b, x);
        if (!ring_bond_between_non_centres(*this, x, o)) continue;
        if (bonds[size_t(b)].stereo == BS_BOLD) {
          bonds[size_t(b)].stereo = BS_NONE;
          cleared.push_back(b);
        }
        if (reached.insert(o).second) queue.push_back(o);
      }
    }
  }

  for (int i = 0; i < 2; ++i) {
    std::vector<int32_t> subs;
    for (int32_t n : neighbors(ends[i], false))
      if (n != inners[i]) subs.push_back(n);
    // Only an end with two ring bonds to non-centres qualifies. The bonds tried are one step
    // further out, from each substituent away from the end.
    if (subs.size() != 2) continue;
    if (!ring_bond_between_non_centres(*this, ends[i], subs[0]) ||
        !ring_bond_between_non_centres(*this, ends[i], subs[1]))
      continue;
    for (int32_t s : subs) {
      for (int32_t b : incident_bonds(s, false)) {
        const int32_t o = other_atom(b, s);
        if (o == ends[i]) continue;
        if (!ring_bond_between_non_centres(*this, s, o)) continue;
        if (bonds[size_t(b)].stereo != BS_NONE) continue;
        bonds[size_t(b)].stereo = BS_BOLD;
        // The bond must give the stored config and must not make another, unstored axis readable.
        // The scan over all candidates comes second, so it runs only for bonds that pass the first
        // test.
        if (config_from_drawing(candidate, element) == element.config && !has_unstored_drawn_axis())
          return true;
        bonds[size_t(b)].stereo = BS_NONE;
      }
    }
  }
  for (int32_t b : cleared) bonds[size_t(b)].stereo = BS_BOLD;
  return false;
}

// Reports whether the drawing currently gives a config to any axis candidate that has no stored
// element; a candidate reading 0 is not drawn and does not count.
bool MoleculeGraph::has_unstored_drawn_axis() const {
  for (const StereoCandidate& c : stereo_element_candidates()) {
    if (c.kind != SE_AXIS) continue;
    if (find_stereo_element(2, c.end0, c.end1) >= 0) continue;
    StereoElement e;
    if (!element_from_candidate(c, e)) continue;
    if (config_from_drawing(c, e) != 0) return true;
  }
  return false;
}

}  // namespace quorvane
