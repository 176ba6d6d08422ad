/*
 * Holds the geometry behind bond drawing: wedge, hash and wavy shapes, reaction centre marks, and
 * how far a bond must be cut back to clear a label. The shape functions work from two end points
 * and a few widths and return plain points. For label clearance, runs_ink_boxes turns text runs
 * into glyph boxes, and label_clearance_along_bond casts rays through them by way of
 * max_ray_clearance and ray_box_exit. Piece counts taken from lengths go through one bounded
 * helper, so extreme input cannot produce endless shapes.
 */
#include "depict/bond_strokes.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

// Both limits are tested while v is still a double, because converting an out-of-range value to
// int is undefined. Infinity therefore gives kMaxBondPieces, and 4.6 gives 4 or, with rounding, 5.
int bounded_piece_count(double v, int lo, bool round_half_away) {
  if (!(v >= double(lo))) return lo;  // NaN too
  if (v >= double(kMaxBondPieces)) return kMaxBondPieces;
  return int(round_half_away ? std::round(v) : std::floor(v));
}

// For w = 1, W = 6 and no spacing of its own, the narrow half is 0.35, the wide half 3 and the
// spacing 4.98. The spacing never falls below two strokes, which keeps a gap between bars.
BondHeadMetrics bond_head_metrics(float w, float W, float S) {
  BondHeadMetrics m;
  m.narrow_half = 0.35f * w;
  m.wide_half = std::max(W / 2, w);
  m.hash_spacing = std::max(2 * w, S > 0 ? S : 0.83f * W);
  m.hash_stroke = w;
  m.half_stroke = 0.5f * w;
  return m;
}

// The line values describe the plain stroke, the outline values the drawn shape. They differ for
// wedges, which are narrow at the start and wide at the end; a bold bond uses its full width for
// both.
void bond_end_half_widths(int stereo, float w, float W, float& start_line, float& end_line,
                          float& start_outline, float& end_outline) {
  start_line = end_line = start_outline = end_outline = w / 2;
  if (stereo == BS_WEDGE || stereo == BS_HASH || stereo == BS_HOLLOW_WEDGE) {
    start_outline = 0.35f * w;
    end_outline = std::max(W / 2, w);
  } else if (stereo == BS_BOLD) {
    start_line = end_line = start_outline = end_outline = std::max(W / 2, w);
  }
}

// Kind 1 builds one solid wedge; any other kind builds hash bars. a is the narrow end and b the
// wide end, and a bond shorter than 0.5 adds nothing.
void bond_decoration_geometry(VecPt a, VecPt b, int kind, const BondHeadMetrics& m,
                              const VecPt* neighbour_dir, std::vector<std::vector<VecPt>>& out,
                              float cut_start, float cut_end, bool hash_to_end) {
  const VecPt d = b - a;
  const float L = length(d);
  if (L < 0.5f) return;
  const VecPt u = d * (1 / L);
  const VecPt n{-u.y, u.x};
  if (kind == 1) {
    const VecPt np = a + n * m.narrow_half, nm = a - n * m.narrow_half;
    VecPt wp = b + n * m.wide_half, wm = b - n * m.wide_half;
    // Moves the wide corners along the wedge's sides until they meet the far edge of the
    // neighbouring bond, closing the notch at the joint. For a wedge from (0,0) to (20,0) with
    // half widths 0.35 and 3, a neighbour going straight up and a half stroke of 0.5, t is 1.025
    // and the upper corner moves from (20,3) to about (20.5,3.07).
    if (neighbour_dir) {
      const VecPt v = *neighbour_dir;
      VecPt p{-v.y, v.x};
      if (dot(p, d) < 0) p = p * -1;
      const VecPt q = b + p * m.half_stroke;
      VecPt corners[2];
      bool ok = true;
      const VecPt ns[2] = {np, nm};
      const VecPt ws[2] = {wp, wm};
      for (int s = 0; s < 2 && ok; ++s) {
        const VecPt e = ws[s] - ns[s];
        const float den = v.y * e.x - v.x * e.y;
        if (std::fabs(den) < 1e-6f) {
          ok = false;
          break;
        }
        const float t = ((q.x - ns[s].x) * v.y - (q.y - ns[s].y) * v.x) / den;
        // t = 1 is the square-cut corner. A neighbour nearly in line with the wedge would throw
        // the corner far away, so outside this range both corners keep their square cut.
        if (t < 0.6f || t > 1.6f) {
          ok = false;
          break;
        }
        corners[s] = ns[s] + e * t;
      }
      if (ok) {
        wp = corners[0];
        wm = corners[1];
      }
    }
    out.push_back({np, wp, wm, nm});
    return;
  }
  const float hw = m.hash_stroke / 2;
  // Bars are spaced on the uncut length, so cutting an end for a label does not squeeze the
  // pattern.
  const float total = L + cut_start + cut_end;
  const int nh = bounded_piece_count(double(total) / double(m.hash_spacing), 2, false);
  std::vector<float> pos;
  // Here the last bar sits flush with b, since no joined bond marks the wide end. With L = 20,
  // spacing 5, stroke 1 and no cuts, the bars stand at 6.5, 13 and 19.5; the other branch puts
  // them at 5, 10 and 15.
  if (cut_end > 0.001f || hash_to_end) {
    if (hw < L - hw) {
      const float span = (L - hw) + cut_start;
      const int k = std::max(1, std::min(int(std::lround(span / (total / float(nh)))), nh - 1));
      for (int i = 1; i <= k; ++i) {
        const float x = float(i) * span / float(k) - cut_start;
        if (x - hw >= -0.001f) pos.push_back(x);
      }
    }
  } else {
    for (int i = 1; i <= nh - 1; ++i) {
      const float x = float(i) * total / float(nh) - cut_start;
      if (x - hw >= -0.001f && x + hw <= L + 0.001f) pos.push_back(x);
    }
  }
  // With no room for a regular bar, one goes in the middle if its stroke fits within the bond at
  // all.
  if (pos.empty()) {
    if (m.hash_stroke <= L) pos.push_back(L / 2);
    else return;
  }
  const float last = pos.back();
  for (float x : pos) {
    const float den = last + cut_start;
    // Bar half lengths grow in proportion to the distance from the uncut start, so the last bar
    // reaches wide_half: bars at 5, 10 and 15 with wide_half 3 get 1, 2 and 3. The lower limit
    // stops a bar from being shorter than its stroke is thick.
    float h = den > 0.001f ? m.wide_half * (x + cut_start) / den : m.wide_half;
    h = std::max(h, hw);
    const VecPt c0 = a + u * (x - hw), c1 = a + u * (x + hw);
    out.push_back({c0 + n * h, c1 + n * h, c1 - n * h, c0 - n * h});
  }
}

// Chains half circles that alternate sides and exactly fill the length. For L = 24, w = 1 and
// spacing 6 the target wave is 3.6, giving 7 half circles of radius 1.71 and 71 points.
std::vector<VecPt> wavy_line_points(VecPt a, VecPt b, float w, float spacing) {
  const VecPt d = b - a;
  const float L = length(d);
  if (L <= 0.0001f) return {a, b};
  const VecPt u = d * (1 / L), n{-u.y, u.x};
  const float wave = std::max({0.6f * spacing, 2.5f * w, 0.0001f});
  const int count = bounded_piece_count(double(L) / double(wave), 2, true);
  const float r = L / (2 * float(count));
  std::vector<VecPt> pts;
  pts.reserve(size_t(count) * 10 + 1);
  pts.push_back(a);
  for (int k = 0; k < count; ++k) {
    const float side = (k % 2 == 0) ? 1.0f : -1.0f;
    for (int j = 1; j <= 10; ++j) {
      // The angle falls from pi to 0, so the points advance from a towards b.
      const float th = (1 - float(j) / 10) * float(M_PI);
      const float along = float(k) * (L / float(count)) + r + r * std::cos(th);
      const float across = side * r * std::sin(th);
      pts.push_back(a + u * along + n * across);
    }
  }
  // Replaces the computed last point, so the line ends on b without rounding error.
  pts.back() = b;
  return pts;
}

void trim_mark_ends(float& x0, float& y0, float& x1, float& y1, bool start_labelled, bool end_labelled,
                    float label_px) {
  if (!start_labelled && !end_labelled) return;
  const float dx = x1 - x0, dy = y1 - y0;
  const float L = std::sqrt(dx * dx + dy * dy);
  if (L < 1e-6f) return;
  // Limiting each cut to 0.4 of the length leaves at least a fifth of the mark when both ends are
  // labelled.
  const float c = std::min(0.62f * label_px, 0.4f * L);
  const float ux = dx / L, uy = dy / L;
  if (start_labelled) {
    x0 += c * ux;
    y0 += c * uy;
  }
  if (end_labelled) {
    x1 -= c * ux;
    y1 -= c * uy;
  }
}

// Writes up to two segments of half length f centred on the bond: a diagonal cross for a made or
// broken bond, one perpendicular stroke for a mere order change, none otherwise. A bond of no
// length is treated as horizontal.
void reaction_center_segments(VecPt a, VecPt b, int flags, float f, float seg[2][4], int& count) {
  count = 0;
  const VecPt m{0.5f * (a.x + b.x), 0.5f * (a.y + b.y)};
  const VecPt d = b - a;
  const float L = length(d);
  const VecPt u = L < 1e-6f ? VecPt{1, 0} : (d * (1 / L));
  auto put = [&](VecPt dir) {
    seg[count][0] = m.x - f * dir.x;
    seg[count][1] = m.y - f * dir.y;
    seg[count][2] = m.x + f * dir.x;
    seg[count][3] = m.y + f * dir.y;
    ++count;
  };
  constexpr float k = 0.70711f;
  if (flags & (RXN_CENTER_MADE | RXN_CENTER_BROKEN)) {
    put({k * (u.x - u.y), k * (u.x + u.y)});  // u turned by +45 degrees
    put({k * (u.x + u.y), k * (u.y - u.x)});  // and by -45 degrees
  } else if (flags & RXN_CENTER_ORDER) {
    put({-u.y, u.x});
  }
}

uint32_t reaction_center_color(int flags) {
  if (flags & RXN_CENTER_MADE) return 0x2E7D32;
  if (flags & RXN_CENTER_BROKEN) return 0xC62828;
  return 0xE65100;
}

bool is_mixed_bond_code(int stereo) { return stereo == BS_MIXED1 || stereo == BS_MIXED2; }

// The stereo ranges match those of is_decorated_bond, so the two must change together.
bool bond_has_decoration(const BondRecord& b) {
  return (b.stereo >= 1 && b.stereo <= 3) || (b.stereo >= 8 && b.stereo <= 11) || b.bond_type == BT_DATIVE ||
         b.bond_type == BT_HYDROGEN;
}

int drawn_bond_order(const MoleculeGraph& g, const std::map<int32_t, int>& kekule, int32_t bond) {
  const BondRecord& b = g.bonds[size_t(bond)];
  // Aromatic bonds take their order from the kekule map and count as single when absent from it.
  if (!b.aromatic) return b.bond_type == BT_DOUBLE ? 2 : b.order;
  const auto it = kekule.find(bond);
  return it == kekule.end() ? 1 : it->second;
}

namespace {

// So far below zero that taking the maximum with a clearance ignores it.
constexpr float kMiss = -1e30f;

// Parameter interval of a ray inside an axis-aligned rectangle.
bool slab(float o, float d, float lo, float hi, float& t0, float& t1) {
  // A ray parallel to this side never crosses it, so the interval stays as it is or the ray misses
  // altogether.
  if (std::fabs(d) < 1e-9f) return o >= lo && o <= hi;
  float a = (lo - o) / d, b = (hi - o) / d;
  if (a > b) std::swap(a, b);
  t0 = std::max(t0, a);
  t1 = std::min(t1, b);
  return t0 <= t1;
}

bool rect_hit(float x, float y, float dx, float dy, float x0, float y0, float x1, float y1, float& enter,
              float& leave) {
  float t0 = -1e30f, t1 = 1e30f;
  if (!slab(x, dx, x0, x1, t0, t1) || !slab(y, dy, y0, y1, t0, t1)) return false;
  enter = t0;
  leave = t1;
  return true;
}

bool disc_hit(float x, float y, float dx, float dy, float cx, float cy, float r, float& enter, float& leave) {
  // Solves the quadratic for the two crossings. The direction need not have unit length; the
  // results are multiples of it.
  const float ox = x - cx, oy = y - cy;
  const float a = dx * dx + dy * dy;
  if (a < 1e-18f || r <= 0) return false;
  const float b = ox * dx + oy * dy;
  const float c = ox * ox + oy * oy - r * r;
  const float disc = b * b - a * c;
  if (disc < 0) return false;
  const float s = std::sqrt(disc);
  enter = (-b - s) / a;
  leave = (-b + s) / a;
  return true;
}

}  // namespace

// Returns the ray parameter at which the ray leaves the box grown by margin. A box wholly behind
// the start, or entered only at or beyond limit, counts as a miss.
float ray_box_exit(float x, float y, float dx, float dy, const labelink::InkBox& box, float margin, float limit) {
  if (box.is_round) {
    const float a = (box.x1 - box.x0) / 2 + margin, b = (box.y1 - box.y0) / 2 + margin;
    const float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    // Scaling y by v turns the ellipse into a circle of radius a, and dividing by s brings the
    // result back to the original parameter. For half axes 5 and 10 and a ray going up from the
    // centre, r is 5, s is 0.5 and the exit is 10.
    const float v = a / std::max(b, 1e-6f);
    const float sdx = dx, sdy = dy * v;
    const float s = std::sqrt(sdx * sdx + sdy * sdy);
    if (s < 1e-9f) return kMiss;
    const float ux = sdx / s, uy = sdy / s;
    const float ox = x - cx, oy = (y - cy) * v;
    const float p = ox * ux + oy * uy;
    const float q = ox * ox + oy * oy - a * a;
    const float disc = p * p - q;
    if (disc < 0) return kMiss;
    const float r = std::sqrt(disc);
    const float enter = (-p - r) / s, leave = (-p + r) / s;
    if (enter >= limit || leave <= 0) return kMiss;
    return leave;
  }
  // A box grown by a round margin is the union of two rectangles and four corner discs. That union
  // is convex, so the smallest entry and the largest exit bound the ray's whole stay inside it.
  float enter = 1e30f, leave = -1e30f, e, l;
  auto take = [&](bool hit) {
    if (!hit) return;
    enter = std::min(enter, e);
    leave = std::max(leave, l);
  };
  take(rect_hit(x, y, dx, dy, box.x0 - margin, box.y0, box.x1 + margin, box.y1, e, l));
  take(rect_hit(x, y, dx, dy, box.x0, box.y0 - margin, box.x1, box.y1 + margin, e, l));
  if (margin > 0) {
    take(disc_hit(x, y, dx, dy, box.x0, box.y0, margin, e, l));
    take(disc_hit(x, y, dx, dy, box.x1, box.y0, margin, e, l));
    take(disc_hit(x, y, dx, dy, box.x0, box.y1, margin, e, l));
    take(disc_hit(x, y, dx, dy, box.x1, box.y1, margin, e, l));
  }
  if (enter > leave || enter >= limit || leave <= 0) return kMiss;
  return leave;
}

float max_ray_clearance(float x, float y, float dx, float dy, const std::vector<labelink::InkBox>& boxes,
                        float margin, float width, float limit) {
  const float m = std::max(margin, 0.0f);
  const float h = width / 2;
  // Each box is first met as its box grown by the margin and a slack far
  // above the rounding of the exact test: when the ray misses that or leaves it
  // no farther than the best exit so far, the exact test cannot raise the best.
  const bool finite = std::isfinite(x) && std::isfinite(y) && std::isfinite(dx) && std::isfinite(dy) &&
                      std::isfinite(m) && std::isfinite(h);
  float best = 0;
  // Five parallel rays stand in for the stroke, at offsets from -width to +width; the farthest
  // exit decides. Without boxes the result is 0.
  for (int i = -2; i <= 2; ++i) {
    const float ox = x - float(i) * h * dy, oy = y + float(i) * h * dx;
    const float slack = 1e-3f + 1e-5f * (std::fabs(ox) + std::fabs(oy) + std::fabs(limit));
    for (const labelink::InkBox& b : boxes) {
      // Boxes with non-finite or swapped corners skip this shortcut and go straight to the exact
      // test.
      if (finite && std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1) &&
          b.x0 <= b.x1 && b.y0 <= b.y1) {
        const float g = m + slack;
        float enter, leave;
        if (!rect_hit(ox, oy, dx, dy, b.x0 - g, b.y0 - g, b.x1 + g, b.y1 + g, enter, leave) || leave <= best)
          continue;
      }
      best = std::max(best, ray_box_exit(ox, oy, dx, dy, b, m, limit));
    }
  }
  // A box entered before the limit may end beyond it, so the exit is capped here.
  return std::min(best, limit);
}

float label_clearance_along_bond(const ClearanceMargins& m, VecPt p, VecPt u,
                                 const std::vector<labelink::InkBox>& boxes, float w1, float w2) {
  // Capping at half of bond_length keeps cuts from both ends from crossing.
  const float cap = m.bond_length / 2;
  const float f = max_ray_clearance(p.x, p.y, u.x, u.y, boxes, m.margin, w1, cap);
  // A wider outline gets its own pass at half the margin, and the longer of the two cuts wins.
  if (w1 < w2) return std::max(f, max_ray_clearance(p.x, p.y, u.x, u.y, boxes, m.margin / 2, w2, cap));
  return f;
}

std::vector<labelink::InkBox> runs_ink_boxes(const std::vector<ChemRun>& runs, float size, float x, float y,
                                             const labelink::GlyphInkProvider& provider) {
  std::vector<labelink::InkBox> out;
  if (!provider) return out;
  float pen = x;
  size_t bytes = 0;
  for (const ChemRun& r : runs) bytes += r.text.size();
  out.reserve(bytes);
  std::vector<labelink::GlyphInk> glyphs;
  glyphs.reserve(bytes);
  for (const ChemRun& r : runs) {
    glyphs.clear();
    provider(r, script_font_size(size, r.script) * r.size, glyphs);
    const float top = y + script_baseline_offset(size, r.script);
    for (const labelink::GlyphInk& g : glyphs) {
      if (g.visible && g.x1 > g.x0 && g.y1 > g.y0) out.push_back({pen + g.x0, top + g.y0, pen + g.x1, top + g.y1, g.is_round});
      // Invisible glyphs and those without ink add no box but still advance the pen, so the glyphs
      // after a space keep their place.
      pen += g.advance;
    }
  }
  return out;
}

}  // namespace quorvane
