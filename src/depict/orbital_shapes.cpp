/*
 * Turns orbital records into outlines, hatch lines and electron dots in page coordinates, and
 * builds the dashed approach guides for flagged pi* records. In orbital_shapes each record passes
 * through record_orbital_shapes, may be cut back around the atom label, and joins a list sorted by
 * depth so that nearer lobes come last. Lobes are computed in 3D and projected by dropping z, so
 * they shorten as they tilt out of the page. Sizes follow the mean bond length rather than a fixed
 * unit. burgi_dunitz_guides is a separate entry point that repeats the same frame, phase and size
 * rules so that its arrow fits the drawn lobe.
 */
#include "core/mean_bond_length.h"
#include "depict/orbital_shapes.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

constexpr double kPi = 3.14159265358979323846;

Dir3 neg(Dir3 a) { return {-a.x, -a.y, -a.z}; }

// (c, d) is the unit direction in the page and f the foreshortening of a unit vector: 1 in the
// page, 0 end on.
struct InPage {
  float c, d, f;
};
InPage in_page(Dir3 a) {
  const float f = float(std::sqrt(a.x * a.x + a.y * a.y));
  // An end-on axis has no direction in the page, so (1, 0) is used to avoid dividing by almost
  // zero.
  if (f < 1e-6f) return {1, 0, f};
  return {float(a.x) / f, float(a.y) / f, f};
}

float clamp_stretch(float st) { return std::clamp(st, 0.4f, 3.0f); }

// Crossings of the line x c + y d = t with a closed outline; the pair spanning
// it widest across the lobe.
bool hatch_chord(const std::vector<VecPt>& o, float c, float d, float t, VecPt& a, VecPt& b) {
  bool any = false;
  float lo = 1e30f, hi = -1e30f;
  for (size_t i = 0; i < o.size(); ++i) {
    const VecPt p = o[i], q = o[(i + 1) % o.size()];
    const float vp = p.x * c + p.y * d - t, vq = q.x * c + q.y * d - t;
    // Requiring strictly opposite signs keeps vp - vq away from zero. With vp = -1 and vq = 3, k
    // is 0.25, a quarter of the way along the edge.
    if (!((vp < 0 && vq > 0) || (vp > 0 && vq < 0))) continue;
    const float k = vp / (vp - vq);
    const VecPt x{p.x + (q.x - p.x) * k, p.y + (q.y - p.y) * k};
    // Position measured along the line itself; the smallest and largest values give the two ends
    // of the chord.
    const float across = x.y * c - x.x * d;
    if (across < lo) {
      lo = across;
      a = x;
    }
    if (across > hi) {
      hi = across;
      b = x;
    }
    any = true;
  }
  return any;
}

}  // namespace

// The options argument selects the overload from core, so this is not a recursive call.
float mean_bond_length(const MoleculeGraph& g) {
  return float(mean_bond_length(g, {.shortest = 1e-6, .finite_only = false, .in_space = true, .if_none = 1.5}));
}

// The lobe is an ellipsoid centred 0.6 l from the nucleus with half-length 0.4 l, so its tip lies
// at l, joined to the nucleus by tangent lines. p is the nucleus, a must be a unit vector, w is
// the half-width, and a positive hw replaces w when hatch spacing is set.
OrbitalShape lobe_outline(Dir3 p, Dir3 a, float l, float w, bool shaded, uint32_t colour, float hw) {
  OrbitalShape s;
  s.depth = 0.6f * l * float(a.z);
  s.shaded = shaded;
  s.color = colour;
  const InPage ip = in_page(a);
  const float c = ip.c, d = ip.d, f = ip.f;
  const VecPt C{float(p.x) + 0.6f * l * f * c, float(p.y) + 0.6f * l * f * d};
  // Half-length of the projected ellipse: 0.4 l for a lobe in the page, shrinking or growing to w
  // when seen end on, where the outline becomes a circle.
  const float h = std::sqrt((0.4f * l * f) * (0.4f * l * f) + (w * float(a.z)) * (w * float(a.z)));
  const float D = 0.6f * l * f;
  auto at = [&](double t) {
    const float ct = float(std::cos(t)), st = float(std::sin(t));
    return VecPt{C.x + c * h * ct - d * w * st, C.y + d * h * ct + c * w * st};
  };
  // With the nucleus inside the ellipse there are no tangents to draw, so the full ellipse is the
  // outline.
  if (D <= h + 1e-6f) {
    for (int i = 0; i < 48; ++i) s.outline.push_back(at(2 * kPi * i / 48));
  } else {
    // The tangents touch where cos(tau) = -h / D. In the page h / D is 2/3 and tau about 132
    // degrees; the arc runs from -tau through the tip to tau, and closing the outline adds the
    // second straight side.
    const double tau = std::atan2(std::sqrt(std::max(1.0 - double(h) * h / (double(D) * D), 0.0)), -double(h) / D);
    s.outline.push_back({float(p.x), float(p.y)});
    for (int i = 0; i <= 24; ++i) s.outline.push_back(at(-tau + 2 * tau * i / 24));
  }
  if (shaded) {
    // The lower limit keeps the step above zero; without it t would never advance and the loop
    // below would not end.
    const float step = std::max(0.26f * (hw > 0 ? hw : w), 0.001f);
    float lo = 1e30f, hi = -1e30f;
    for (const VecPt& q : s.outline) {
      const float v = q.x * c + q.y * d;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    for (int k = 0;; ++k) {
      const float t = lo + 0.75f * step + float(k) * step;
      if (!(t < hi - 0.25f * step)) break;
      VecPt x0, x1;
      if (!hatch_chord(s.outline, c, d, t, x0, x1)) continue;
      const float dx = x1.x - x0.x, dy = x1.y - x0.y;
      // Chords shorter than half a step, found near the pointed end and the tip, are dropped as
      // specks.
      if (std::sqrt(dx * dx + dy * dy) > 0.5f * step) s.hatch.push_back({x0, x1});
    }
  }
  return s;
}

// Takes the l and w of the lobe's outline so the dots land at its centre: one dot in the middle,
// or two set 0.45 w to either side. Any n above 2 also gives two.
void add_electron_dots(OrbitalShape& shape, Dir3 p, Dir3 a, float l, float w, int n) {
  if (n <= 0) return;
  const InPage ip = in_page(a);
  const VecPt M{float(p.x) + 0.6f * l * ip.f * ip.c, float(p.y) + 0.6f * l * ip.f * ip.d};
  if (n == 1) {
    shape.dots.push_back(M);
    return;
  }
  const VecPt side{-ip.d * 0.45f * w, ip.c * 0.45f * w};
  shape.dots.push_back({M.x + side.x, M.y + side.y});
  shape.dots.push_back({M.x - side.x, M.y - side.y});
}

void add_two_centre_lobes(std::vector<OrbitalShape>& out, const Dir3& p, Dir3 axis, double coef, bool shaded_plus,
                          int n, float s, float st, uint32_t colour) {
  // Dividing by 1/sqrt(2) makes an evenly shared orbital as large as a plain p orbital.
  // Coefficients 0.85 and 0.53 scale the lobes by about 1.20 and 0.74.
  const float k = float(std::fabs(coef) / 0.70710678);
  // hw never drops below the plain p width, so a small lobe is not hatched more densely than a
  // normal one.
  const float l = 0.72f * s * st * k, w = 0.17f * s * k, hw = std::max(w, 0.17f * s);
  OrbitalShape plus = lobe_outline(p, axis, l, w, shaded_plus, colour, hw);
  OrbitalShape minus = lobe_outline(p, neg(axis), l, w, !shaded_plus, colour, hw);
  if (shaded_plus) add_electron_dots(plus, p, axis, l, w, n);
  else add_electron_dots(minus, p, neg(axis), l, w, n);
  out.push_back(std::move(minus));
  out.push_back(std::move(plus));
}

// A record that no longer fits the structure gives an empty list rather than an error: a dead
// atom, a lost neighbour or an index out of range simply draws nothing. A unit of zero or less
// means the bond length is measured here.
std::vector<OrbitalShape> record_orbital_shapes(const MoleculeGraph& g, const OrbitalRecord& rec, float unit) {
  std::vector<OrbitalShape> out;
  if (!g.is_atom_live(rec.atom)) return out;
  if (rec.ref_atom >= 0 && !g.is_atom_live(rec.ref_atom)) return out;
  if (rec.kind > 6) return out;
  const AtomOrbitalModel m = atom_orbital_model(g, rec.atom, rec.hyb_override);
  if (m.hybridisation == 0) return out;
  const HybridFrame frame = hybrid_frame(g, rec.atom, m);
  const Dir3 p = frame.position;
  const bool positive = rec.phase >= 0;
  const float L = unit > 0 ? unit : mean_bond_length(g);
  const float s = std::max(rec.scale, 0.1f) * L;
  const float st = clamp_stretch(rec.stretch);
  const uint32_t colour = uint32_t(rec.color_rgb) & 0xFFFFFF;
  // Stored occupancies 1, 2 and 3 mean zero, one and two electrons; any other value takes the
  // automatic count.
  auto electrons = [&](int automatic) {
    switch (rec.occupancy) {
      case 1: return 0;
      case 2: return 1;
      case 3: return 2;
      default: return automatic;
    }
  };
  // The small back lobe has the opposite phase and is added first, so at equal depth the large
  // lobe, which holds the electrons, is drawn over it.
  auto hybrid_pair = [&](Dir3 a, int n) {
    const float lb = 0.82f * s * st, wb = 0.19f * s;
    OrbitalShape small = lobe_outline(p, neg(a), 0.3f * s * st, 0.11f * s, !positive, colour, 0);
    OrbitalShape big = lobe_outline(p, a, lb, wb, positive, colour, 0);
    add_electron_dots(big, p, a, lb, wb, n);
    out.push_back(std::move(small));
    out.push_back(std::move(big));
  };
  switch (rec.kind) {
    case 0: {
      const float r = 0.3f * s;
      OrbitalShape c;
      c.color = colour;
      c.shaded = positive;
      for (int i = 0; i < 48; ++i) {
        const double t = 2 * kPi * i / 48;
        c.outline.push_back({float(p.x + r * std::cos(t)), float(p.y + r * std::sin(t))});
      }
      if (positive) {
        for (int k = 0;; ++k) {
          // Hatch lines start 0.165 r in from one edge and advance by 0.22 r, which gives nine
          // lines, the last at 0.925 r.
          const float y = -r + 0.165f * r + float(k) * 0.22f * r;
          if (!(y < r)) break;
          const float half = std::sqrt(std::max(r * r - y * y, 0.0f));
          c.hatch.push_back({{float(p.x) - half, float(p.y) + y}, {float(p.x) + half, float(p.y) + y}});
        }
      }
      const int n = electrons(0);
      if (n == 1) c.dots.push_back({float(p.x), float(p.y)});
      if (n >= 2) {
        c.dots.push_back({float(p.x) - 0.3f * r, float(p.y)});
        c.dots.push_back({float(p.x) + 0.3f * r, float(p.y)});
      }
      out.push_back(std::move(c));
      break;
    }
    case 1: {
      // An sp2 atom has one p orbital and an sp atom two; sp3 has none, so a p record there draws
      // nothing.
      const bool ok = (m.hybridisation == 2 && rec.index == 0) || (m.hybridisation == 1 && rec.index >= 0 && rec.index <= 1);
      if (!ok) break;
      const Dir3 a = p_orbital_axis(g, rec.atom, m, frame, rec.index);
      const float l = 0.72f * s * st, w = 0.17f * s;
      // Two electrons for a lone pair held in the p orbital, one for a pi bond or a radical, none
      // for an empty p.
      int automatic = 0;
      if (m.aromatic_lone_pair || m.conjugated_lone_pair) automatic = 2;
      else if (!m.empty_p && (m.pi_bonds >= 1 || m.radical_electrons > 0)) automatic = 1;
      OrbitalShape plus = lobe_outline(p, a, l, w, positive, colour, 0);
      OrbitalShape minus = lobe_outline(p, neg(a), l, w, !positive, colour, 0);
      // The electrons go into the shaded lobe, whichever side the phase puts it on.
      if (positive) add_electron_dots(plus, p, a, l, w, electrons(automatic));
      else add_electron_dots(minus, p, neg(a), l, w, electrons(automatic));
      out.push_back(std::move(minus));
      out.push_back(std::move(plus));
      break;
    }
    case 2:
    case 3: {
      const auto it = std::find(m.neighbours.begin(), m.neighbours.end(), rec.ref_atom);
      if (it == m.neighbours.end()) break;
      // The neighbour's position doubles as the index into bond_dirs, which hybrid_frame fills in
      // the same order.
      Dir3 a = frame.bond_dirs[size_t(it - m.neighbours.begin())];
      // For sigma* the large lobe points away from the bonded partner.
      if (rec.kind == 3) a = neg(a);
      hybrid_pair(a, electrons(0));
      break;
    }
    case 4: {
      const int k = m.lone_pairs - (m.conjugated_lone_pair ? 1 : 0);
      if (rec.index < 0 || rec.index >= k) break;
      std::vector<Dir3> dirs = frame.free_dirs;
      // The direction with the longest projection in the page comes first, so index 0 is the pair
      // seen most clearly; ties keep the frame's order. There can be fewer directions than lone
      // pairs, hence the check that follows.
      std::stable_sort(dirs.begin(), dirs.end(),
                       [](const Dir3& x, const Dir3& y) { return x.x * x.x + x.y * x.y > y.x * y.x + y.y * y.y; });
      if (size_t(rec.index) >= dirs.size()) break;
      hybrid_pair(dirs[size_t(rec.index)], electrons(2));
      break;
    }
    default: {  // 5 pi, 6 pi*
      PiBondFrame pf;
      if (!pi_bond_frame(g, rec, pf)) break;
      const int n = electrons(0);
      // Electrons are shown once, on the atom with the larger coefficient; a tie goes to A.
      const bool on_a = std::fabs(pf.coef_a) >= std::fabs(pf.coef_b);
      add_two_centre_lobes(out, pf.frame_a.position, pf.axis, pf.coef_a, positive, on_a ? n : 0, s, st, colour);
      // Coefficients of equal sign shade the same side on both atoms, as in pi; opposite signs
      // flip B, which gives pi* its node between the atoms.
      add_two_centre_lobes(out, pf.frame_b.position, pf.axis, pf.coef_b, (pf.coef_a * pf.coef_b > 0) == positive,
                           on_a ? 0 : n, s, st, colour);
      break;
    }
  }
  return out;
}

// Cuts away the part of a shape inside the circle of radius r around q. A partly covered outline
// becomes an open line, so the edge along the label is not stroked.
void clip_shape_to_label(OrbitalShape& shape, VecPt q, float r) {
  if (shape.outline.size() < 3 || !(r > 0)) return;
  // The outline is resampled at an eighth of the radius so that long straight sides are cut close
  // to the circle; a side of length r becomes about eight pieces.
  const float step = std::max(0.125f * r, 1e-4f);
  std::vector<VecPt> dense;
  const size_t n = shape.outline.size();
  for (size_t i = 0; i < n; ++i) {
    const VecPt a = shape.outline[i], b = shape.outline[(i + 1) % n];
    const float len = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
    const int m = std::max(1, int(std::ceil(len / step)));
    for (int j = 0; j < m; ++j) dense.push_back({a.x + (b.x - a.x) * j / m, a.y + (b.y - a.y) * j / m});
  }
  const size_t dn = dense.size();
  std::vector<uint8_t> outside(dn);
  size_t out_count = 0;
  for (size_t i = 0; i < dn; ++i) {
    const float dx = dense[i].x - q.x, dy = dense[i].y - q.y;
    outside[i] = dx * dx + dy * dy > r * r;
    out_count += outside[i];
  }
  // Nothing is covered, so the original outline stays closed and keeps its own points.
  if (out_count == dn) return;
  if (out_count == 0) {
    shape.outline.clear();
    shape.hatch.clear();
    shape.dots.clear();
    return;
  }
  // Starting from a covered point ensures that a run passing the end of the array is counted as
  // one. Such a point exists because the case with none has already returned.
  size_t first_inside = 0;
  while (outside[first_inside]) ++first_inside;
  // Only the longest uncovered run is kept; shorter ones are discarded.
  size_t best_start = 0, best_len = 0, run_start = 0, run_len = 0;
  for (size_t k = 1; k <= dn; ++k) {
    const size_t i = (first_inside + k) % dn;
    if (outside[i]) {
      if (run_len == 0) run_start = i;
      ++run_len;
      if (run_len > best_len) {
        best_len = run_len;
        best_start = run_start;
      }
    } else {
      run_len = 0;
    }
  }
  if (best_len < 2) {
    shape.outline.clear();
    shape.hatch.clear();
    return;
  }
  std::vector<VecPt> kept;
  kept.reserve(best_len);
  for (size_t k = 0; k < best_len; ++k) kept.push_back(dense[(best_start + k) % dn]);
  shape.outline.swap(kept);
  shape.open_outline = true;
  std::vector<std::pair<VecPt, VecPt>> hatch;
  for (const auto& [a, b] : shape.hatch) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float aa = dx * dx + dy * dy;
    if (aa < 1e-12f) {
      hatch.push_back({a, b});
      continue;
    }
    const float ox = a.x - q.x, oy = a.y - q.y;
    // Solves for where the hatch line crosses the circle, then keeps the parts before t1 and after
    // t2. A line from (-2,0) to (2,0) with r = 1 around the origin gives t1 = 0.25 and t2 = 0.75,
    // leaving -2 to -1 and 1 to 2.
    const float bb = 2 * (ox * dx + oy * dy), cc = ox * ox + oy * oy - r * r;
    const float disc = bb * bb - 4 * aa * cc;
    if (disc <= 0) {
      hatch.push_back({a, b});
      continue;
    }
    const float sq = std::sqrt(disc);
    const float t1 = (-bb - sq) / (2 * aa), t2 = (-bb + sq) / (2 * aa);
    const VecPt start = a;  // clang 14 cannot capture a structured binding
    auto at = [&](float t) { return VecPt{start.x + dx * t, start.y + dy * t}; };
    // Limiting t to the range 0 to 1 leaves a hatch line whole when the circle only meets its
    // extension.
    if (t1 > 0) hatch.push_back({a, at(std::min(t1, 1.0f))});
    if (t2 < 1) hatch.push_back({at(std::max(t2, 0.0f)), b});
  }
  shape.hatch.swap(hatch);
}

std::vector<OrbitalShape> orbital_shapes(const MoleculeGraph& g, const OrbitalClearance& clearance) {
  std::vector<OrbitalShape> out;
  if (g.orbitals.empty()) return out;
  const float L = mean_bond_length(g);
  for (const OrbitalRecord& rec : g.orbitals) {
    std::vector<OrbitalShape> shapes = record_orbital_shapes(g, rec, L);
    // Only records on layer 1 are cut back, and only if a clearance function was supplied.
    const float r = (rec.layer == 1 && clearance) ? clearance(rec.atom) : 0.0f;
    for (OrbitalShape& s : shapes) {
      s.layer = uint8_t(rec.layer);
      if (r > 0) {
        const AtomRecord& a = g.atoms[size_t(rec.atom)];
        clip_shape_to_label(s, {a.x, a.y}, r);
      }
      if (!s.outline.empty()) out.push_back(std::move(s));
    }
  }
  // Stability matters in flat drawings, where depths are equal and record order, with each
  // record's own lobe order, decides what lies on top.
  std::stable_sort(out.begin(), out.end(), [](const OrbitalShape& a, const OrbitalShape& b) { return a.depth < b.depth; });
  return out;
}

OrbitalClearance orbital_label_clearance(const MoleculeGraph& g, const Style& style) {
  // The returned function holds references, so the graph and the style must outlive it.
  return [&g, &style](int atom) -> float {
    // Converts the font size from style units to graph units. A mean bond of 1.5, font size 12 and
    // style bond length 36 give 1.5 * 12 * 0.42 / 36 = 0.21.
    const float r0 = mean_bond_length(g) * style.font_size * 0.42f / std::max(style.bond_length, 1.0f);
    if (!g.is_atom_live(atom)) return 0;
    const AtomRecord& a = g.atoms[size_t(atom)];
    if (a.elem != 6) return r0;
    // A carbon drawn without a label needs no gap, and 0 turns clipping off.
    return (style.show_carbons || a.label_show != 0) ? r0 : 0.0f;
  };
}

namespace {
Dir3 add3(Dir3 a, Dir3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Dir3 mul3(Dir3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
Dir3 cross3(Dir3 a, Dir3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Dir3 unit3(Dir3 v, Dir3 f) {
  const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return l > 1e-9 ? mul3(v, 1 / l) : f;
}
VecPt page(Dir3 a) { return {float(a.x), float(a.y)}; }
}  // namespace

// Draws the line along which a nucleophile approaches a pi* orbital, with an arrowhead and an
// angle arc, for pi* records whose lowest flag bit is set.
std::vector<TrajectoryGuide> burgi_dunitz_guides(const MoleculeGraph& g) {
  std::vector<TrajectoryGuide> out;
  if (g.orbitals.empty()) return out;
  const double L = mean_bond_length(g);
  for (const OrbitalRecord& rec : g.orbitals) {
    if (rec.kind != 6 || !(rec.flags & 1)) continue;
    PiBondFrame pf;
    if (!pi_bond_frame(g, rec, pf)) continue;
    // The approach is to the atom with the larger pi* coefficient, the carbon of a C=O. The small
    // tolerance sends near ties to A despite rounding.
    const bool target_is_a = std::fabs(pf.coef_a) >= std::fabs(pf.coef_b) - 1e-9;
    const Dir3 T = target_is_a ? pf.frame_a.position : pf.frame_b.position;
    const Dir3 O = target_is_a ? pf.frame_b.position : pf.frame_a.position;
    const bool positive = rec.phase >= 0;
    const bool plus_shaded = target_is_a ? positive : ((pf.coef_a * pf.coef_b > 0) == positive);
    // n follows the shaded lobe of the target atom, by the same phase rule as the drawn shapes.
    const Dir3 n = plus_shaded ? pf.axis : mul3(pf.axis, -1);
    const Dir3 e = unit3({O.x - T.x, O.y - T.y, O.z - T.z}, {1, 0, 0});
    // 107 degrees in radians, measured from the bond. As n is perpendicular to e, u leans slightly
    // away from the other atom, since cos(107°) is about -0.29.
    const double a107 = 1.8675023;
    const Dir3 u = unit3(add3(mul3(n, std::sin(a107)), mul3(e, std::cos(a107))), n);
    const double E = std::max(double(rec.scale), 0.1) * L;
    const double st = clamp_stretch(rec.stretch);
    const double k = std::fabs(target_is_a ? pf.coef_a : pf.coef_b) / 0.70710678;
    // Repeats the lobe length of add_two_centre_lobes plus 4 percent, so the arrow tip stops just
    // outside the lobe. The limits on M keep the arrow usable for extreme stretch values.
    const double F = 0.72 * E * st * k * 1.04;
    const double M = std::clamp(F, 0.6 * E, 1.6 * E);
    const double head_end = M + 0.2 * E;
    TrajectoryGuide guide;
    auto along = [&](double d) { return page(add3(T, mul3(u, d))); };
    for (int i = 0;; ++i) {
      const double outer = 2 * E - i * 0.15 * E;
      if (!(outer > 0.3 * E)) break;
      double inner = std::max(outer - 0.09 * E, 0.3 * E), o = outer;
      // Keeps dashes out of the arrowhead, which spans M to head_end. With E = 1 and M = 0.9, the
      // dash from 0.86 to 0.95 is shortened to end at 0.9, and one lying wholly within 0.9 to 1.1
      // is skipped.
      if (inner < head_end && o > M) {
        if (o > head_end) inner = head_end;
        else if (inner < M) o = M;
        else continue;
      }
      if (o - inner <= 1e-6) continue;
      guide.segments.push_back({along(inner), along(o)});
    }
    const Dir3 tip = add3(T, mul3(u, M));
    const Dir3 base = add3(tip, mul3(u, 0.2 * E));
    // v lies in the plane of n and the bond, perpendicular to the approach, so the head has its
    // width in the plane of the arc.
    Dir3 v = cross3(cross3(n, e), u);
    const double vl = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (vl > 1e-9) v = mul3(v, 1 / vl);
    else v = unit3({-u.y, u.x, 0}, {0, 1, 0});
    guide.head = {page(tip), page(add3(base, mul3(v, 0.08 * E))), page(add3(base, mul3(v, -0.08 * E)))};
    const double R = 0.42 * E;
    VecPt prev{};
    // The arc starts on the bond at al = 0 and ends on the approach line after 18 chords; the
    // first point only sets prev.
    for (int i = 0; i <= 18; ++i) {
      const double al = i * a107 / 18;
      const VecPt pt = page(add3(T, mul3(add3(mul3(n, std::sin(al)), mul3(e, std::cos(al))), R)));
      if (i > 0) guide.segments.push_back({prev, pt});
      prev = pt;
    }
    guide.color = rec.color_rgb;
    guide.layer = uint8_t(rec.layer);
    out.push_back(std::move(guide));
  }
  return out;
}

}  // namespace quorvane
