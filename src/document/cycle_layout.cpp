/*
 * Turns the catalytic cycles of a sheet into arrows, computed from where the tagged structures and
 * texts lie now. Bounds are gathered first, a circle is fitted through the node centres, and each
 * step becomes an arc shortened to clear its two boxes, with side arrows for its branches. The
 * same pass can report arc geometry, which the handle drag and label functions take as input to
 * change a step or place its label. Angles grow clockwise on the page because y points down.
 * Lengths are mostly multiples of the sheet's typical bond length, so the layout follows the
 * drawing's scale.
 */
#include "document/cycle_layout.h"

#include <algorithm>
#include <cmath>

#include "core/graph_components.h"
#include "depict/object_bounds.h"

namespace quorvane {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
constexpr double kMmPerPoint = 0.35277778;
// A damaged document can hold boxes of any size; walking out of one in 0.1 mm
// steps stops after this many (2 m), whatever the box says.
constexpr int kMaxBoxWalkSteps = 20000;

using P = PlanarPt;
double norm(P a) { return length(a); }
P polar(P c, double r, double a) { return {c.x + r * std::cos(a), c.y + r * std::sin(a)}; }
double angle_of(P p, P c) { return std::atan2(p.y - c.y, p.x - c.x); }
double sign_or_one(double v) { return v < 0 ? -1.0 : 1.0; }

// Into [0, 2 pi).
double reduce(double a) {
  if (!std::isfinite(a)) return 0;
  double r = std::fmod(a, kTwoPi);
  if (r < 0) r += kTwoPi;
  // Adding a full turn to a tiny negative remainder can round to exactly 2 pi, which would break
  // the half-open range.
  if (r >= kTwoPi) r = 0;
  return r;
}

// The box is grown by g on each side and its edge counts as outside. A NaN coordinate also
// compares as outside, which ends the walks that use this test.
bool strictly_inside(const CycleItemBounds& b, double g, P p) {
  return p.x > b.x0 - g && p.x < b.x1 + g && p.y > b.y0 - g && p.y < b.y1 + g;
}

P centre_of(const CycleItemBounds& b) { return {(b.x0 + b.x1) / 2.0, (b.y0 + b.y1) / 2.0}; }

// The graph being edited stands in for the stored one of the same fragment, so the layout follows
// an edit before it is written back.
const MoleculeGraph& graph_of(const PlacedFragment& f, const MoleculeGraph* edited,
                              int32_t edited_id) {
  return (edited && f.id == edited_id) ? *edited : f.graph;
}

void append_points(std::vector<float>& out, const std::vector<float>& in, size_t skip_pairs) {
  for (size_t i = 2 * skip_pairs; i < in.size(); ++i) out.push_back(in[i]);
}

// The free end of a side arrow next to its attached object or at its default place.
P side_free_end(const CycleItemBounds& obj, double g, P A, P N, double phiA, double v, double rho,
                P drawn_centre, double u, double L, P C, double R, bool tail) {
  // Walks from the object's centre towards A until it leaves the grown box. If the centre
  // practically coincides with A there is no direction to normalise, so the walk runs against N
  // instead.
  if (obj.found) {
    const P c = centre_of(obj);
    const double dist = norm(A - c);
    const P w = dist <= 1e-4 ? -1.0 * N : (1.0 / dist) * (A - c);
    double walked = 0;
    for (int k = 0; k < kMaxBoxWalkSteps && walked < dist && strictly_inside(obj, g, c + walked * w);
         ++k)
      walked = std::min(walked + 0.1, dist);
    P end = c + walked * w;
    // Keeps the arrow at least 0.3 L long, even if its end then lies inside the object's box.
    if (dist - walked < 0.3 * L) end = A - (0.3 * L) * w;
    return end;
  }
  // Without an object the end sits 1.1 L off the arc and about 1.3 L along it, the length being
  // divided by rho to give an angle. Tails go behind A in the travel direction, heads ahead of it.
  const double turn = v * 1.3 * L / std::max(0.001, rho);
  P end = polar(drawn_centre, rho + 1.1 * L * u, tail ? phiA - turn : phiA + turn);
  // On a small cycle the default place could land near the centre, so it is pushed out to 0.2 R.
  const double d = norm(end - C);
  if (d < 0.2 * R) end = C + (0.2 * R / std::max(d, 1e-6)) * (end - C);
  return end;
}

// A circular arc tangent to the travel direction T at A, reaching the free end E;
// reagent sides run E -> A, product sides A -> E. E may be moved off the arc.
std::vector<float> side_curve(P A, P& E, P N, P T, bool found, bool reagent, double L) {
  // n is N flipped, if needed, to the side of the arc on which E lies.
  const P n = sign_or_one(dot(E - A, N)) * N;
  const bool behind = reagent ? dot(E - A, T) > 0 : dot(E - A, T) < 0;
  // A default end on the wrong side of A along the travel direction would force the curve to loop
  // round, so it is moved straight out from A at the same distance.
  if (!found && behind) E = A + norm(E - A) * n;
  double h = dot(E - A, n);
  // The radius below divides by h, so E is lifted to a minimum height above the tangent.
  if (h < 0.15 * L) {
    E = E + (0.15 * L - h) * n;
    h = 0.15 * L;
  }
  const double d = norm(E - A);
  // The circle touching T at A and passing through E has radius d^2 / 2h. With E 3 along T and 4
  // along n, d is 5 and r is 25 / 8 = 3.125.
  const double r = d * d / (2 * h);
  const P K = A + r * n;
  const double aA = angle_of(A, K), aE = angle_of(E, K);
  // Sense of rotation about K that moves along T at A. The sweep is reduced in this sense rather
  // than taken the shorter way, otherwise the curve could meet A against the travel direction.
  const double sigma = sign_or_one(std::cos(aA) * T.y - std::sin(aA) * T.x);
  std::vector<float> pts;
  if (reagent)
    arc_to_bezier(float(K.x), float(K.y), float(r), float(aE), float(sigma * reduce((aA - aE) * sigma)),
                  pts);
  else
    arc_to_bezier(float(K.x), float(K.y), float(r), float(aA), float(sigma * reduce((aE - aA) * sigma)),
                  pts);
  return pts;
}

}  // namespace

// Median drawn bond length over the sheet's fragments, in sheet units. The fallback of 5.08 covers
// a sheet without usable bonds and a median of 0.05 or less, so callers can scale by the result
// without it being near zero.
float typical_bond_length(const Sheet& sheet, const MoleculeGraph* edited, int32_t edited_id) {
  std::vector<float> lengths;
  for (const SheetObject& o : sheet.objects) {
    const PlacedFragment* f = o.as_fragment();
    if (!f) continue;
    const MoleculeGraph& g = graph_of(*f, edited, edited_id);
    for (int32_t b : g.bond_slots()) {
      const BondRecord& r = g.bonds[size_t(b)];
      if (!g.is_atom_live(r.atom1) || !g.is_atom_live(r.atom2)) continue;
      const AtomRecord& a1 = g.atoms[size_t(r.atom1)];
      const AtomRecord& a2 = g.atoms[size_t(r.atom2)];
      const float len = std::hypot(a2.x - a1.x, a2.y - a1.y) * f->scale;
      if (!std::isfinite(len)) continue;
      lengths.push_back(len);
      if (lengths.size() > 400) break;
    }
  }
  if (lengths.empty()) return 5.08f;
  // For an even count this picks the upper of the two middle values: of four lengths, the third
  // smallest.
  const size_t mid = lengths.size() / 2;
  std::nth_element(lengths.begin(), lengths.begin() + ptrdiff_t(mid), lengths.end());
  return lengths[mid] > 0.05f ? lengths[mid] : 5.08f;
}

CycleItemBounds tagged_structure_bounds(const Sheet& sheet, uint16_t tag,
                                        const MoleculeGraph* edited, int32_t edited_id, float L) {
  CycleItemBounds out;
  // Tag 0 marks untagged atoms and must not match them.
  if (tag == 0) return out;
  for (const SheetObject& o : sheet.objects) {
    const PlacedFragment* f = o.as_fragment();
    if (!f) continue;
    const MoleculeGraph& g = graph_of(*f, edited, edited_id);
    // The whole molecules of the tagged atoms.
    std::vector<uint8_t> seen;
    std::vector<int32_t> reached;
    for (int32_t a : g.atom_slots())
      if (g.atoms[size_t(a)].cycle_tag == tag)
        for (int32_t m : component_atoms(g, a, seen)) reached.push_back(m);
    // The first fragment holding the tag decides the result; later ones are not merged in, and if
    // that fragment has no finite coordinates the item counts as not found.
    if (reached.empty()) continue;
    bool any = false;
    for (int32_t a : reached) {
      const AtomRecord& r = g.atoms[size_t(a)];
      const float x = f->scale * r.x + f->x, y = f->scale * r.y + f->y;
      if (std::isfinite(x) && std::isfinite(y)) {
        if (!any) {
          out.x0 = out.x1 = x;
          out.y0 = out.y1 = y;
          any = true;
        }
        out.x0 = std::min(out.x0, x), out.x1 = std::max(out.x1, x);
        out.y0 = std::min(out.y0, y), out.y1 = std::max(out.y1, y);
      }
    }
    if (!any) return out;
    // The box so far spans bare atom positions and would have no extent for a single atom.
    const float grow = 0.35f * L;
    out.x0 -= grow, out.y0 -= grow, out.x1 += grow, out.y1 += grow;
    out.found = true;
    return out;
  }
  return out;
}

namespace {

// A tagged structure takes precedence over a text with the same tag. The first matching text
// settles the answer, even when its bounds are not valid.
CycleItemBounds item_bounds(const Sheet& sheet, uint16_t tag, const MoleculeGraph* edited,
                            int32_t edited_id, float L, const TextBoundsHook& measure) {
  CycleItemBounds b = tagged_structure_bounds(sheet, tag, edited, edited_id, L);
  if (b.found) return b;
  for (const SheetObject& o : sheet.objects) {
    const PlacedText* t = o.get_if<PlacedText>();
    if (!t || t->tcycle != tag) continue;
    const ObjectBounds ob = sheet_object_bounds(&o, nullptr, measure);
    if (ob.valid) b = {true, ob.x0, ob.y0, ob.x1, ob.y1};
    return b;
  }
  return b;
}

}  // namespace

// Items that are not found still get an entry, so nodes stay index-aligned with cycle.nodes, and
// reagents and products with cycle.branches. Branch tags are paired by key: key 3 uses 134 for its
// reagent and 135 for its product.
CycleInputs gather_cycle_inputs(const Sheet& sheet, const CatalyticCycle& cycle,
                                const MoleculeGraph* edited, int32_t edited_id, const TextBoundsHook& measure) {
  CycleInputs in;
  in.bond_length = typical_bond_length(sheet, edited, edited_id);
  const float L = in.bond_length;
  for (uint8_t n : cycle.nodes)
    in.nodes.push_back(item_bounds(sheet, cycle_tag(cycle.id, n), edited, edited_id, L, measure));
  for (const CycleBranch& b : cycle.branches) {
    in.reagents.push_back(item_bounds(sheet, cycle_tag(cycle.id, 128 + 2 * b.key), edited, edited_id, L, measure));
    in.products.push_back(item_bounds(sheet, cycle_tag(cycle.id, 129 + 2 * b.key), edited, edited_id, L, measure));
  }
  return in;
}

// The centre is the mean of the found node centres and the radius their mean distance from it, so
// nodes need not lie exactly on the circle. Centres (0, 0) and (10, 0) give centre (5, 0) and
// radius 5. On false the outputs are untouched.
bool cycle_circle(const CycleInputs& inputs, float& cx, float& cy, float& radius) {
  double sx = 0, sy = 0;
  int n = 0;
  for (const CycleItemBounds& b : inputs.nodes)
    if (b.found) {
      const P c = centre_of(b);
      sx += c.x, sy += c.y, ++n;
    }
  if (n < 2) return false;
  const P C{sx / n, sy / n};
  double r = 0;
  for (const CycleItemBounds& b : inputs.nodes)
    if (b.found) r += norm(centre_of(b) - C);
  r /= n;
  // Written as a negation so that a NaN radius is rejected as well.
  if (!(r > 0.001) || !std::isfinite(r)) return false;
  cx = float(C.x), cy = float(C.y), radius = float(r);
  return true;
}

void arc_to_bezier(float cx, float cy, float radius, float start, float sweep,
                   std::vector<float>& points) {
  // Arcs of the layout turn at most once round; more than four turns is a
  // damaged value and is cut there, so the point list stays small.
  const double sw = std::isfinite(sweep) ? std::clamp(double(sweep), -4 * kTwoPi, 4 * kTwoPi) : 0.0;
  // One cubic per quarter turn at most. The small slack keeps a quarter turn that was rounded up
  // slightly from being split in two. A half turn gives two cubics, 7 points or 14 floats; a zero
  // sweep still gives one degenerate cubic.
  const int n = std::max(1, int(std::ceil(std::fabs(sw) / (kPi / 2) - 1e-6)));
  // k is the handle length relative to the radius. It takes the sign of the sweep, which turns the
  // handles round for arcs running backwards.
  const double G = sw / n, k = 4.0 / 3.0 * std::tan(G / 4), r = radius;
  const P c{cx, cy};
  auto push = [&](P p) {
    points.push_back(float(p.x));
    points.push_back(float(p.y));
  };
  push(polar(c, r, start));
  for (int i = 0; i < n; ++i) {
    const double a = start + i * G, b = a + G;
    push(polar(c, r, a) + (k * r) * P{-std::sin(a), std::cos(a)});
    push(polar(c, r, b) - (k * r) * P{-std::sin(b), std::cos(b)});
    push(polar(c, r, b));
  }
}

PlacedArrow arrow_from_spline(const std::vector<float>& points, uint8_t type,
                              const CatalyticCycle& cycle) {
  PlacedArrow a;
  a.type = type;
  a.stroke = cycle.stroke;
  a.color = cycle.color;
  a.spline = points;
  // The points are x, y pairs; the arrow's ends must agree with the first and last of them.
  if (points.size() >= 4) {
    a.x1 = points[0], a.y1 = points[1];
    a.x2 = points[points.size() - 2], a.y2 = points[points.size() - 1];
  }
  a.cx = (a.x1 + a.x2) / 2, a.cy = (a.y1 + a.y2) / 2;
  return a;
}

// 0 is the drawn start of the arc and 1 its drawn end. With a drawn range of 0.5 to 1.5, an angle
// of 1.0 gives 0.5 and 0.3 gives -0.2. A point just before theta0 wraps to nearly a full turn and
// so lands far above 1, which the caller filters out.
float arc_fraction_of_point(float cx, float cy, float theta0, float direction, float t0_drawn,
                            float t1_drawn, const CycleItemBounds& bounds) {
  const P c = centre_of(bounds);
  const double a = reduce((angle_of(c, {cx, cy}) - theta0) * direction);
  const double span = double(t1_drawn) - t0_drawn;
  if (!(span > 0)) return 0;
  return float((a - t0_drawn) / span);
}

// Returns the arcs first and the side arrows after them. Roles are appended in that same order,
// and neither roles nor arcs is cleared here, so a caller can collect several cycles. A cycle with
// fewer than two found nodes yields nothing.
std::vector<PlacedArrow> layout_cycle(const CatalyticCycle& cycle, const CycleInputs& inputs,
                                      std::vector<CycleArrowRole>* roles,
                                      std::vector<CycleArcGeometry>* arcs, int32_t cycle_index) {
  std::vector<PlacedArrow> arrows, sides;
  std::vector<CycleArrowRole> side_roles;
  float fcx, fcy, fR;
  if (inputs.nodes.size() != cycle.nodes.size() || !cycle_circle(inputs, fcx, fcy, fR)) return arrows;
  const P C{fcx, fcy};
  const double R = fR, L = inputs.bond_length, g = cycle.clearance;
  const double dir = cycle.clockwise ? 1.0 : -1.0;
  // Missing nodes are bridged: each arc runs from one found node to the next found one and takes
  // the step settings of the node it starts from.
  std::vector<size_t> F;
  for (size_t i = 0; i < inputs.nodes.size(); ++i)
    if (inputs.nodes[i].found) F.push_back(i);
  const size_t m = F.size();
  auto circle_point = [&](double theta0, double t) { return polar(C, R, theta0 + dir * t); };

  for (size_t j = 0; j < m; ++j) {
    const size_t f = F[j];
    const CycleItemBounds& from = inputs.nodes[f];
    const CycleItemBounds& to = inputs.nodes[F[(j + 1) % m]];
    const double theta0 = angle_of(centre_of(from), C);
    double delta = (angle_of(centre_of(to), C) - theta0) * dir;
    if (!std::isfinite(delta)) continue;
    while (delta <= 1e-4) delta += kTwoPi;  // delta starts above -4 pi: at most three turns
    // t is the angle travelled from the starting node. Each end is walked out of its own box in
    // small steps and gives up around the halfway angle, so the two ends do not run past each
    // other by more than a step.
    double t0 = 0, t1 = delta;
    while (t0 < delta / 2 && strictly_inside(from, g, circle_point(theta0, t0))) t0 += 0.004;
    while (t1 > delta / 2 && strictly_inside(to, g, circle_point(theta0, t1))) t1 -= 0.004;
    const CycleStep step = f < cycle.steps.size() ? cycle.steps[f] : CycleStep{};
    double t0d, t1d;
    // Too little room is left between the boxes, so the arc collapses to a point. No arc arrow is
    // drawn then, but branches still attach there.
    if (t1 - t0 < 0.05) {
      t0d = t1d = (t0 + t1) / 2;
    } else {
      // Gaps go from points to millimetres to radians: 36 points are 12.7 mm, which is 0.5 rad at
      // a radius of 25.4 mm. A negative gap may eat up the clearance but no more than that.
      double s = std::max(double(step.start_gap), -g / kMmPerPoint) * kMmPerPoint / R;
      double e = std::max(double(step.end_gap), -g / kMmPerPoint) * kMmPerPoint / R;
      // At least 0.8 L of arc is kept, or the whole free stretch if that is shorter. With 1.0 rad
      // free, 0.2 rad reserved and two gaps of 0.6, each gap shrinks to 0.4.
      const double room = (t1 - t0) - std::min(t1 - t0, 0.8 * L / R);
      if (s + e > room) {
        const double k = room / (s + e);
        s *= k, e *= k;
      }
      t0d = t0 + s, t1d = t1 - e;
    }
    const double b = t1d > t0d ? std::clamp(double(step.bow) * L, -0.9 * R, 0.9 * R) : 0.0;
    const P P0 = circle_point(theta0, t0d), P1 = circle_point(theta0, t1d);
    const double phim = theta0 + dir * (t0d + t1d) / 2;
    // A bowed arc passes through the two drawn ends and this midpoint, which is shifted outwards
    // by b, or inwards when b is negative.
    const P P2 = polar(C, R + b, phim);
    P dc = C;
    double rho = R, a0, S, u = 1;
    if (std::fabs(b) <= 1e-5) {
      a0 = angle_of(P0, C);
      S = (t1d - t0d) * dir;
    } else {
      const double ax = P0.x, ay = P0.y, bx = P1.x, by = P1.y, cx = P2.x, cy = P2.y;
      double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
      // The three points are collinear when the bow just flattens the arc. Holding d away from
      // zero gives a very large circle instead of a division by zero.
      if (std::fabs(d) < 1e-9) d = std::copysign(1e-9, d);
      const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
      dc = {(a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d,
            (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d};
      rho = norm(P0 - dc);
      a0 = angle_of(P0, dc);
      // Chooses the sense of rotation that passes P2. With P1 at 270 degrees and P2 at 315 from
      // the start, the positive sweep would miss P2, so S becomes -90.
      S = reduce(angle_of(P1, dc) - a0);
      if (!(S > reduce(angle_of(P2, dc) - a0))) S -= kTwoPi;
      // An arc bowed far enough inwards has its own centre on the outer side. u then flips, so
      // offsets multiplied by it still lead away from the cycle.
      if (dot({std::cos(phim), std::sin(phim)}, P2 - dc) < 0) u = -1;
    }
    const double v = S > 0 ? 1.0 : S < 0 ? -1.0 : dir;
    if (arcs) {
      // Recorded for hidden and collapsed arcs too. t0 and t1 are the limits before the gaps are
      // applied, and gap drags are measured from them.
      CycleArcGeometry ag;
      ag.cycle = cycle_index;
      ag.step = int32_t(f);
      ag.visible = t0d < t1d;
      ag.start_x = float(P0.x), ag.start_y = float(P0.y);
      ag.end_x = float(P1.x), ag.end_y = float(P1.y);
      // The bow handle sits 0.35 L inside the arc; apply_arc_handle_drag adds the same amount
      // back, so the two must change together.
      const P bh = polar(C, std::max(R + b - 0.35 * L, 0.0), phim);
      ag.bow_x = float(bh.x), ag.bow_y = float(bh.y);
      ag.centre_x = float(C.x), ag.centre_y = float(C.y);
      ag.radius = float(R);
      ag.theta0 = float(theta0);
      ag.direction = float(dir);
      ag.t0_drawn = float(t0d), ag.t1_drawn = float(t1d);
      ag.t0 = float(t0), ag.t1 = float(t1);
      ag.bond_length = float(L);
      ag.gap = float(g);
      arcs->push_back(ag);
    }
    if (t1d > t0d && !step.hide_arc) {
      auto add_arc = [&](double radius, double start, double sweep, uint8_t type) {
        std::vector<float> pts;
        arc_to_bezier(float(dc.x), float(dc.y), float(radius), float(start), float(sweep), pts);
        arrows.push_back(arrow_from_spline(pts, type, cycle));
        if (roles) roles->push_back({cycle_index, int32_t(f), -1});
      };
      if (step.reversible) {
        // A reversible step gets two arcs 0.11 L to either side of the plain one, the second
        // starting at the far end with the opposite sweep.
        add_arc(rho + 0.11 * L * u, a0, S, ARROW_FISHHOOK);
        add_arc(rho - 0.11 * L * u, a0 + S, -S, ARROW_FISHHOOK);
      } else {
        add_arc(rho, a0, S, ARROW_SIMPLE);
      }
    }
    // Side arrows of this step, appended after all arcs of the cycle.
    for (size_t bi = 0; bi < cycle.branches.size(); ++bi) {
      const CycleBranch& br = cycle.branches[bi];
      if (br.step != int32_t(f) || br.label || !(br.reagent || br.product)) continue;
      const CycleItemBounds none;
      const CycleItemBounds& ro = bi < inputs.reagents.size() ? inputs.reagents[bi] : none;
      const CycleItemBounds& po = bi < inputs.products.size() ? inputs.products[bi] : none;
      // A position of 0 or more is taken as given; a negative one asks for automatic placement,
      // for which these are the fallbacks.
      double p = br.position >= 0 ? br.position : (br.reagent && br.product ? 0.5 : br.reagent ? 0.4 : 0.6);
      if (br.position < 0 && t0d < t1d) {
        // M is 0.35 L of arc length as a fraction of the drawn arc. A lone reagent attaches that
        // much after its own position, a lone product that much before, so the side arrow leans
        // with the travel. With L 5, R 20 and 1 rad drawn, M is 0.0875 and a reagent at 0.3
        // attaches at 0.3875.
        const double M = 0.35 * L / std::max(0.001, R) / (t1d - t0d);
        auto frac = [&](const CycleItemBounds& o) {
          return double(arc_fraction_of_point(float(C.x), float(C.y), float(theta0), float(dir),
                                              float(t0d), float(t1d), o));
        };
        bool have = true;
        double J = 0;
        if (br.reagent && ro.found && br.product && po.found)
          J = (frac(ro) + frac(po)) / 2;
        else if (br.reagent && ro.found)
          J = frac(ro) + M;
        else if (br.product && po.found)
          J = frac(po) - M;
        else
          have = false;
        // Objects far from this stretch of the circle do not steer the attachment; the fallback
        // stays.
        if (have && J >= -0.5 && J <= 1.5) p = std::clamp(J, 0.15, 0.85);
      }
      p = std::clamp(p, 0.0, 1.0);
      const double phiA = a0 + p * S;
      P A = polar(dc, rho, phiA);
      // N points away from the cycle at A and T along the travel, whichever way the arc bends.
      const P N = u * P{std::cos(phiA), std::sin(phiA)};
      const P T = v * P{-std::sin(phiA), std::cos(phiA)};
      P Tp, Hp;
      if (br.reagent) Tp = side_free_end(ro, g, A, N, phiA, v, rho, dc, u, L, C, R, true);
      if (br.product) Hp = side_free_end(po, g, A, N, phiA, v, rho, dc, u, L, C, R, false);
      if (step.reversible) {
        const P E = br.reagent ? Tp : Hp;
        // Moves A from between the two arcs of a reversible step onto the one nearer the free end.
        // With both ends present, the reagent's side decides.
        A = A + (0.11 * L * sign_or_one(dot(E - A, N))) * N;
      }
      std::vector<float> path;
      if (br.reagent) path = side_curve(A, Tp, N, T, ro.found, true, L);
      if (br.product) {
        const std::vector<float> tail = side_curve(A, Hp, N, T, po.found, false, L);
        // The reagent curve ends at A and the product curve starts there, so the repeated point is
        // dropped and the two form one spline.
        append_points(path, tail, br.reagent ? 1 : 0);
      }
      if (path.size() < 8) continue;
      sides.push_back(arrow_from_spline(path, ARROW_SIMPLE, cycle));
      side_roles.push_back({cycle_index, int32_t(f), int32_t(bi)});
    }
  }
  arrows.insert(arrows.end(), sides.begin(), sides.end());
  if (roles) roles->insert(roles->end(), side_roles.begin(), side_roles.end());
  return arrows;
}

std::vector<PlacedArrow> layout_sheet_cycles(const Sheet& sheet, const MoleculeGraph* edited,
                                             int32_t edited_id,
                                             std::vector<CycleArrowRole>* roles,
                                             std::vector<CycleArcGeometry>* arcs,
                                             const TextBoundsHook& measure) {
  // layout_cycle only appends, so stale entries have to go first. Roles then match the returned
  // arrows index by index across the cycles.
  if (roles) roles->clear();
  if (arcs) arcs->clear();
  std::vector<PlacedArrow> out;
  for (size_t i = 0; i < sheet.cycles.size(); ++i) {
    const CycleInputs in = gather_cycle_inputs(sheet, sheet.cycles[i], edited, edited_id, measure);
    std::vector<PlacedArrow> a = layout_cycle(sheet.cycles[i], in, roles, arcs, int32_t(i));
    out.insert(out.end(), a.begin(), a.end());
  }
  return out;
}

void bake_cycles_into_arrows(Sheet& sheet, const TextBoundsHook& measure) {
  if (sheet.cycles.empty()) return;
  // Laid out before the cycles are cleared, since they are the input. Clearing them keeps a later
  // layout from producing the same arrows again.
  std::vector<PlacedArrow> arrows = layout_sheet_cycles(sheet, nullptr, -1, nullptr, nullptr, measure);
  sheet.cycles.clear();
  for (PlacedArrow& a : arrows) sheet.objects.emplace_back(std::move(a));
}

float clockwise_angle_from_top(const CycleItemBounds& bounds, float cx, float cy) {
  // The quarter turn moves zero to the top: a centre straight above gives 0, one to the right
  // gives pi / 2.
  return float(reduce(angle_of(centre_of(bounds), {cx, cy}) + kPi / 2));
}

// Returns indices into items, leaving out those not found. Angles are taken about the mean of the
// found centres, and equal angles keep their input order.
std::vector<int> order_clockwise_from_top(const std::vector<CycleItemBounds>& items) {
  double sx = 0, sy = 0;
  std::vector<int> idx;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].found) {
      const P c = centre_of(items[i]);
      sx += c.x, sy += c.y;
      idx.push_back(int(i));
    }
  if (idx.empty()) return idx;
  const float cx = float(sx / double(idx.size())), cy = float(sy / double(idx.size()));
  std::vector<float> key(items.size(), 0);
  for (int i : idx) key[size_t(i)] = clockwise_angle_from_top(items[size_t(i)], cx, cy);
  std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return key[size_t(a)] < key[size_t(b)]; });
  return idx;
}

// Gives the move for each node that spreads the found ones evenly about the present centre, the
// first at the top and the rest in travel order. Missing nodes, and a cycle without a circle, get
// zero moves.
std::vector<VecPt> tidy_cycle_offsets(const CatalyticCycle& cycle, const CycleInputs& inputs) {
  std::vector<VecPt> out(cycle.nodes.size());
  float cx, cy, r;
  if (inputs.nodes.size() != cycle.nodes.size() || !cycle_circle(inputs, cx, cy, r)) return out;
  const double L = inputs.bond_length;
  int n = 0;
  double half = 0;
  for (const CycleItemBounds& b : inputs.nodes)
    if (b.found) {
      ++n;
      // Half the diagonal covers a box in whatever direction its neighbour lies.
      half = std::max(half, std::hypot(double(b.x1) - b.x0, double(b.y1) - b.y0) / 2);
    }
  // Neighbours on the circle are 2 r sin(pi / n) apart, and this is set to two half diagonals plus
  // 2 L. Four nodes with L 5 and half diagonal 5 need 20 between centres, so r is 14.14, above the
  // minimum of 12.5.
  const double radius =
      std::max((2 * L + 2 * half) / (2 * std::sin(kPi / std::max(n, 2))), 2.5 * L);
  const double s = cycle.clockwise ? 1.0 : -1.0;
  int k = 0;
  for (size_t i = 0; i < inputs.nodes.size(); ++i) {
    if (!inputs.nodes[i].found) continue;
    const double phi = k * s * kTwoPi / n - kPi / 2;
    const P target = polar({cx, cy}, radius, phi);
    const P c = centre_of(inputs.nodes[i]);
    out[i] = {float(target.x - c.x), float(target.y - c.y)};
    ++k;
  }
  return out;
}

// Handle 2 sets the bow, 0 the start gap and any other value the end gap. Movements smaller than
// snap reset the value to 0.
void apply_arc_handle_drag(const CycleArcGeometry& arc, int handle, float x, float y, float snap,
                           CycleStep& step) {
  const double L = std::max(double(arc.bond_length), 1e-6), R = arc.radius;
  if (handle == 2) {
    // With L 5 and R 20, a handle dragged to 23.25 from the centre gives d = 5, a bow of 1 bond
    // length.
    const double d = std::hypot(double(x) - arc.centre_x, double(y) - arc.centre_y) - R + 0.35 * L;
    if (std::fabs(d) < snap) {
      step.bow = 0;
      return;
    }
    const double lim = std::min(0.9 * R / L, 20.0);
    step.bow = float(std::round(std::clamp(d / L, -lim, lim) * 100) / 100);
    return;
  }
  const double t = handle == 0 ? arc.t0 : arc.t1;
  // Angle from the arc's ungapped limit to the pointer, folded to at most half a turn so that
  // crossing the atan2 seam does not jump. It is negated for the end handle, whose gap grows
  // against the travel.
  double delta = std::fmod(
      (std::atan2(double(y) - arc.centre_y, double(x) - arc.centre_x) - arc.theta0 - arc.direction * t) *
          arc.direction,
      kTwoPi);
  if (delta > kPi) delta -= kTwoPi;
  if (delta < -kPi) delta += kTwoPi;
  if (handle == 1) delta = -delta;
  double value = 0;
  // Stored in whole points unless a limit applies. The lower limit matches the one in
  // layout_cycle, so a drag cannot store a gap that the layout would cut.
  if (std::fabs(delta * R) >= snap)
    value = std::clamp(std::round(delta * R / kMmPerPoint), std::max(-72.0, -arc.gap / kMmPerPoint), 72.0);
  (handle == 0 ? step.start_gap : step.end_gap) = float(value);
}

bool step_label_point(const CycleArcGeometry& arc, bool inside, float& x, float& y) {
  if (!(arc.radius > 0)) return false;
  // Uses the limits before gaps and ignores the bow, so changing either leaves the label in place.
  const double a = arc.theta0 + arc.direction * (double(arc.t0) + arc.t1) / 2;
  const double r = arc.radius + (inside ? -0.6 : 0.6) * arc.bond_length;
  x = float(arc.centre_x + r * std::cos(a));
  y = float(arc.centre_y + r * std::sin(a));
  return true;
}

}  // namespace quorvane
