/*
 * Finds the small shift that lines a dragged box up with other boxes, and the guides that show
 * why. The box is first moved by the raw drag, then each axis is searched on its own for edges,
 * centres and equal gaps. The winning shifts are added to the drag, and guides are built last from
 * the final box, so their ends match where it lands. Nothing is kept between calls.
 */
#include "gui/tools/snap_guides.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvane {

namespace {

// One box seen along an axis: lo and hi run along it, lo2 and hi2 across it, so the same code
// serves both axes.
struct Span {
  float lo, hi, lo2, hi2;
};

Span span(const SnapBox& b, int axis) {
  return axis == 0 ? Span{b.x0, b.x1, b.y0, b.y1} : Span{b.y0, b.y1, b.x0, b.x1};
}

// Touching edges count as overlapping.
bool overlap_across(const Span& a, const Span& b) { return a.hi2 >= b.lo2 && b.hi2 >= a.lo2; }

SnapBox shifted(const SnapBox& b, float dx, float dy) {
  return {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy};
}

// A place to align to, with the extent across the axis that its guide must cover.
struct Candidate {
  float position, from, to;
};

}  // namespace

// Pairs each box with the nearest one that starts strictly beyond it and overlaps it across;
// touching boxes leave no gap. For across ranges 0 to 10 and 4 to 20 the middle is (4 + 10) / 2 =
// 7.
std::vector<BoxGap> box_gaps(const std::vector<SnapBox>& boxes, int axis) {
  std::vector<BoxGap> gaps;
  for (size_t i = 0; i < boxes.size(); ++i) {
    const Span a = span(boxes[i], axis);
    int best = -1;
    for (size_t j = 0; j < boxes.size(); ++j) {
      const Span b = span(boxes[j], axis);
      if (!(b.lo > a.hi) || !overlap_across(a, b)) continue;
      if (best < 0 || b.lo < span(boxes[size_t(best)], axis).lo) best = int(j);
    }
    if (best < 0) continue;
    const Span b = span(boxes[size_t(best)], axis);
    gaps.push_back({a.hi, b.lo, (std::max(a.lo2, b.lo2) + std::min(a.hi2, b.hi2)) * 0.5f});
  }
  return gaps;
}

AxisSnap snap_axis(const SnapBox& moved_box, const std::vector<SnapBox>& boxes, int axis,
                   float threshold) {
  AxisSnap best;
  const Span moved = span(moved_box, axis);
  std::vector<Candidate> candidates;
  for (const SnapBox& b : boxes) {
    const Span s = span(b, axis);
    candidates.push_back({s.lo, s.lo2, s.hi2});
    candidates.push_back({(s.lo + s.hi) * 0.5f, s.lo2, s.hi2});
    candidates.push_back({s.hi, s.lo2, s.hi2});
  }
  for (const SnapBox& pb : boxes)
    for (const SnapBox& qb : boxes) {
      const Span p = span(pb, axis), q = span(qb, axis);
      // The point halfway between two separate boxes lets the dragged box centre itself in the
      // space.
      if (p.hi < q.lo && overlap_across(p, q))
        candidates.push_back({(p.hi + q.lo) * 0.5f, std::min(p.lo2, q.lo2), std::max(p.hi2, q.hi2)});
    }
  const float centre = (moved.lo + moved.hi) * 0.5f;
  // The factor affects ranking only, not the threshold: a centre 5 away weighs 3.5 and beats an
  // edge 4 away. On equal weight the earlier candidate stays.
  const struct {
    float at, factor;
  } passes[3] = {{moved.lo, 1.0f}, {centre, 0.7f}, {moved.hi, 1.0f}};
  for (const auto& pass : passes)
    for (const Candidate& c : candidates) {
      const float d = c.position - pass.at;
      if (!(std::fabs(d) < threshold)) continue;
      const float w = pass.factor * std::fabs(d);
      if (best.found && !(w < best.weight)) continue;
      best.found = true;
      best.delta = d;
      best.weight = w;
      best.position = c.position;
      best.from = c.from;
      best.to = c.to;
    }

  // Tries to repeat an existing spacing beside each box. With boxes at 0 to 10 and 20 to 30, a box
  // dragged to 42 gets 30 + 10 - 42 = -2 and lands at 40, leaving the same gap of 10.
  const std::vector<BoxGap> gaps = box_gaps(boxes, axis);
  if (!gaps.empty()) {
    for (size_t i = 0; i < boxes.size(); ++i) {
      const Span bi = span(boxes[i], axis);
      if (!overlap_across(bi, moved)) continue;
      for (const BoxGap& g : gaps) {
        const float size = g.to - g.from;
        // True when another box reaches into the space between the reference box and the snapped
        // one, where the spacing would not be a real gap. Merely touching its limits does not
        // block.
        auto blocked = [&](float lo_limit, float hi_limit) {
          for (size_t j = 0; j < boxes.size(); ++j) {
            if (j == i) continue;
            const Span bj = span(boxes[j], axis);
            if (overlap_across(bj, moved) && bj.lo < lo_limit && bj.hi > hi_limit) return true;
          }
          return false;
        };
        const float after = bi.hi + size - moved.lo;
        // The >= lets a gap replace an edge or centre snap of equal weight.
        if (std::fabs(after) < threshold && (!best.found || best.weight >= std::fabs(after)) &&
            !blocked(moved.lo + after, bi.hi)) {
          // For a gap, from and to run along the axis and span the new space, unlike the across
          // extent of an alignment.
          best = {true, after, std::fabs(after), std::numeric_limits<float>::quiet_NaN(), bi.hi,
                  moved.lo + after, true, size, int32_t(i)};
        }
        const float before = bi.lo - size - moved.hi;
        if (std::fabs(before) < threshold && (!best.found || best.weight >= std::fabs(before)) &&
            !blocked(bi.lo, moved.hi + before)) {
          best = {true, before, std::fabs(before), std::numeric_limits<float>::quiet_NaN(),
                  moved.hi + before, bi.lo, true, size, int32_t(i)};
        }
      }
    }
  }
  return best;
}

void add_gap_guides(int axis, const AxisSnap& snap, const std::vector<SnapBox>& boxes,
                    const SnapBox& snapped, std::vector<SnapGuide>& guides) {
  if (snap.box >= 0 && size_t(snap.box) < boxes.size()) {
    // Uses the snapped box, as a shift on the other axis also moves the middle of the overlap.
    const Span a = span(snapped, axis), b = span(boxes[size_t(snap.box)], axis);
    guides.push_back({axis == 1, (std::max(a.lo2, b.lo2) + std::min(a.hi2, b.hi2)) * 0.5f, snap.from,
                      snap.to, true});
  }
  for (const BoxGap& g : box_gaps(boxes, axis))
    if (std::fabs((g.to - g.from) - snap.gap_size) < 0.5f)
      guides.push_back({axis == 1, g.middle, g.from, g.to, true});
}

SnapResult snap_moving_box(const SnapBox& box, const std::vector<SnapBox>& others, float dx, float dy,
                           float threshold) {
  SnapResult r{dx, dy, {}};
  // Written as a negation so that a NaN threshold also turns snapping off.
  if (others.empty() || !(threshold > 0)) return r;
  const SnapBox moved = shifted(box, dx, dy);
  // Both searches start from the same unsnapped box, so neither result depends on the other.
  const AxisSnap sx = snap_axis(moved, others, 0, threshold);
  const AxisSnap sy = snap_axis(moved, others, 1, threshold);
  if (sx.found) r.dx += sx.delta;
  if (sy.found) r.dy += sy.delta;
  const SnapBox snapped = shifted(box, r.dx, r.dy);
  if (sx.found) {
    if (sx.gap)
      add_gap_guides(0, sx, others, snapped, r.guides);
    else
      r.guides.push_back({true, sx.position, std::min(sx.from, snapped.y0) - 8,
                          std::max(sx.to, snapped.y1) + 8, false});
  }
  if (sy.found) {
    if (sy.gap)
      add_gap_guides(1, sy, others, snapped, r.guides);
    else
      r.guides.push_back({false, sy.position, std::min(sy.from, snapped.x0) - 8,
                          std::max(sy.to, snapped.x1) + 8, false});
  }
  return r;
}

}  // namespace quorvane
