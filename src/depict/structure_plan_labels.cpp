// Atom labels, charges, radical dots, bracket labels, atom numbers and atom
// maps of a structure plan.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/adjacency_table.h"
#include "depict/atom_labels.h"
#include "depict/bond_strokes.h"
#include "depict/polymer_brackets.h"
#include "depict/rich_markup.h"
#include "depict/structure_plan_context.h"

namespace quorvane::plan_detail {

namespace {

// The cast matters where char is signed: a UTF-8 byte above 127 would be negative, which
// std::isalpha does not accept.
bool ascii_letter(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; }

// The point is the text's top-left corner, as item_box reads it. The item starts without runs, so
// the caller adds at least one before pushing it.
SceneItem text_item(VecPt at, const std::string& fill, const std::string& family) {
  SceneItem it;
  it.kind = kSceneText;
  it.points = {at};
  it.fill = fill;
  it.font_family = family;
  return it;
}

SceneTextRun plain_run(const std::string& text, float size) {
  SceneTextRun r;
  r.text = text;
  r.size = size;
  return r;
}

// The distance from the segment p-q to the box (x0, y0, x1, y1); 0 when it
// passes through it.
float segment_box_distance(VecPt p, VecPt q, float x0, float y0, float x1, float y1) {
  // Takes the smallest distance over 17 evenly spaced points, both ends included. On a bond of 40
  // units the points lie 2.5 apart.
  float best = INFINITY;
  for (int k = 0; k <= 16; ++k) {
    const float t = float(k) / 16, x = p.x + t * (q.x - p.x), y = p.y + t * (q.y - p.y);
    // Each term is zero while the point lies within the box's span on that axis, so a point inside
    // gives 0 and one beyond a corner gives the diagonal distance.
    const float dx = std::max({x0 - x, 0.0f, x - x1}), dy = std::max({y0 - y, 0.0f, y - y1});
    best = std::min(best, std::hypot(dx, dy));
  }
  return best;
}

// Where a charge of width w and height h goes beside atom a's label, as the
// shift from its usual place (a superscript right after the label, top-left at
// left, top): there, unless a bond line of the atom comes near it ("2-" of
// [PtCl4]2- on the bond to the right-hand Cl); then the first free place of:
// raised clear above the label's middle, before the label (as a superscript,
// then raised), over the label, and below it (after, before, under). When no
// place is free, the one farthest from the bonds.
VecPt charge_shift(const PlanContext& c, int32_t a, const LabelRecord& L, float left, float top, float w, float h) {
  const MoleculeGraph& g = c.graph;
  // A multiple or aromatic bond's second line lies beside the centre line.
  const float gap = c.style.inner_bond_gap + c.w;
  // Free space between the shifted charge box and the atom's nearest bond, less that bond's half
  // width. It is negative on overlap, and infinite for an atom without bonds, whose charge
  // therefore keeps its usual place.
  auto clearance = [&](VecPt d) {
    float nearest = INFINITY;
    for (int32_t b : g.incident_bonds(a)) {
      const int32_t other = g.other_atom(b, a);
      // The cast turns a negative id into a huge one, so this one test rejects both missing and
      // out-of-range neighbours.
      if (size_t(other) >= c.pos.size()) continue;
      const BondRecord& r = g.bonds[size_t(b)];
      const float extra = (r.order > 1 || r.aromatic) ? gap : 0.5f * c.w;
      nearest = std::min(nearest, segment_box_distance(c.pos[size_t(a)], c.pos[size_t(other)], left + d.x,
                                                       top + d.y, left + d.x + w, top + d.y + h) - extra);
    }
    return nearest;
  };
  const float clear = 0.08f * c.f;
  // Lifts the box until its bottom is half a line width plus 0.15 of the font size above the
  // label's middle, and never lowers it. With centre.y = 0, c.w = 2, c.f = 27, h = 20 and top =
  // -15 the shift is -10.05, which puts the bottom at -5.05.
  const float raise = std::min(0.0f, L.centre.y - 0.5f * c.w - 0.15f * c.f - h - top);
  const float lower = std::max(0.0f, L.centre.y + 0.5f * c.w + 0.15f * c.f - top);
  // Mirrors the charge to the label's left with the same gap. For a label from 0 to 20, left = 21
  // and w = 8 the shift is -30: the box then spans -17 + 8 = -9 to -1.
  const float before = L.top_left.x - w - (left - L.top_left.x - L.size.x) - left;
  const float middle = L.centre.x - w / 2 - left;
  // Both places let the charge's box overlap the label's box by 0.1 of the font size, because the
  // text box is taller than its glyphs.
  const float above = L.top_left.y + 0.1f * c.f - h - top, below = L.top_left.y + L.size.y - 0.1f * c.f - top;
  const VecPt places[] = {{0, 0},     {0, raise},      {before, 0},     {before, raise},
                          {middle, above}, {0, lower}, {before, lower}, {middle, below}};
  VecPt best = places[1];
  float best_clearance = -INFINITY;
  for (const VecPt& d : places) {
    const float room = clearance(d);
    // The first place with enough room wins, even if a later one has more, so the order of places
    // is the order of preference.
    if (room >= clear) return d;
    // The strict comparison keeps the earlier place when two are equally tight.
    if (room > best_clearance) best_clearance = room, best = d;
  }
  return best;
}

// The box a plan item paints (a text's runs at their measured widths).
labelink::InkBox item_box(const PlanContext& c, const SceneItem& it) {
  // Starts inside out so that the first add sets all four sides. An item without runs or points
  // stays that way, and number_centre then drops the box as not near.
  labelink::InkBox b{INFINITY, INFINITY, -INFINITY, -INFINITY, false};
  auto add = [&](float x0, float y0, float x1, float y1) {
    b.x0 = std::min(b.x0, x0), b.y0 = std::min(b.y0, y0), b.x1 = std::max(b.x1, x1), b.y1 = std::max(b.y1, y1);
  };
  if (it.kind == kSceneText && !it.points.empty()) {
    for (const SceneTextRun& r : it.runs) {
      const float x = it.points[0].x + r.dx, y = it.points[0].y + r.dy;
      add(x, y, x + c.measure(r.text, r.size).x, y + r.size);
    }
  } else {
    // A circle extends by its radius, other shapes by half their stroke on each side of their
    // points.
    const float r = it.kind == kSceneCircle ? it.radius : 0.5f * it.stroke_width;
    for (const VecPt& p : it.points) add(p.x - r, p.y - r, p.x + r, p.y + r);
  }
  return b;
}

// The half width of a bond's drawing about its centre line: a wedge, hash or wavy
// line is as wide as the wedge at its broad end.
float bond_half_width(const PlanContext& c, const BondRecord& r) {
  switch (r.stereo) {
    case BS_WEDGE: case BS_HASH: case BS_WAVY: case BS_BOLD: case BS_HOLLOW_WEDGE: case BS_MIXED1: case BS_MIXED2:
      return std::max(0.5f * c.W, 0.5f * c.w);
    default:
      // The second line may lie on either side, so its full offset is counted on both: a gap of 6
      // and a width of 2 give 8, against 1 for a single bond.
      return (r.order > 1 || r.aromatic) ? c.style.inner_bond_gap + c.w : 0.5f * c.w;
  }
}

// Where atom a's number of size (w, h) is centred: in a gap between the atom's
// bonds, gaps outside its rings before those inside, as near the atom as it sits
// clear of the bond lines (wedges at their full width) and labels around it and
// of the marks already placed (`taken`: charges, dots, numbers), wider gaps
// first at one distance; from 0.75 of the label size out (a number printed over
// an "NH", touching a fusion bond or another number reads as part of the
// drawing). When no place is clear, the place farthest from them.
VecPt number_centre(const PlanContext& c, int32_t a, float w, float h, const std::vector<labelink::InkBox>& taken) {
  // Works in three steps: list the directions between the bonds, collect the lines and boxes
  // within reach, then try distances along each direction until a place is clear.
  const MoleculeGraph& g = c.graph;
  const VecPt P = c.pos[size_t(a)];
  struct Arm {
    float angle;
    int32_t atom;
  };
  std::vector<Arm> arms;
  for (int32_t b : g.incident_bonds(a)) {
    const int32_t n = g.other_atom(b, a);
    if (size_t(n) >= c.pos.size()) continue;
    const VecPt q = c.pos[size_t(n)];
    // A neighbour on the same spot has no direction and would add a meaningless angle.
    if (std::hypot(q.x - P.x, q.y - P.y) > 1e-6f) arms.push_back({std::atan2(q.y - P.y, q.x - P.x), n});
  }
  // With the arms in angular order, each neighbouring pair bounds one gap that holds no other
  // bond.
  std::sort(arms.begin(), arms.end(), [](const Arm& x, const Arm& y) { return x.angle < y.angle; });
  // A gap between two bonds of one ring of the atom lies inside that ring.
  auto inside_ring = [&](int32_t p, int32_t q) {
    for (const Ring& ring : c.rings) {
      const auto it = std::find(ring.begin(), ring.end(), a);
      if (it == ring.end()) continue;
      // The modulo closes the ring, so its first and last atoms count as neighbours. Both orders
      // of p and q are tested because the ring may run either way round.
      const size_t i = size_t(it - ring.begin()), n = ring.size();
      const int32_t before = ring[(i + n - 1) % n], after = ring[(i + 1) % n];
      if ((before == p && after == q) || (before == q && after == p)) return true;
    }
    return false;
  };
  struct Way {
    float angle, gap;
    bool inside;
  };
  std::vector<Way> ways;
  constexpr float kTurn = 6.28318531f;
  // An atom without bonds gets one direction with a full turn of room, so ways is never empty and
  // ways.front() below is valid.
  if (arms.empty()) {
    const VecPt d = g.free_direction(a);
    ways.push_back({std::atan2(d.y, d.x), kTurn, false});
  }
  for (size_t i = 0; i < arms.size(); ++i) {
    const Arm& from = arms[i];
    const Arm& to = arms[(i + 1) % arms.size()];
    float gap = to.angle - from.angle;
    // Closes the circle from the last arm to the first. A lone arm is compared with itself, gets a
    // full turn, and so has its number placed straight opposite the bond.
    if (gap <= 0) gap += kTurn;
    const bool inside = arms.size() > 1 && inside_ring(from.atom, to.atom);
    ways.push_back({from.angle + gap / 2, gap, inside});
    // A wide gap also has room nearer either bond.
    if (gap > 2.6f) {
      // The side directions count for 0.8 of the gap, so they rank behind its middle. At a chain
      // atom with gaps of 4.19 and 2.09 radians they count 3.35, and so still come before the
      // narrow gap.
      ways.push_back({from.angle + gap / 3, gap * 0.8f, inside});
      ways.push_back({from.angle + 2 * gap / 3, gap * 0.8f, inside});
    }
  }
  // Directions outside the rings come first, then wider gaps. The sort is stable, so equal gaps
  // keep their angular order and the result is repeatable.
  std::stable_sort(ways.begin(), ways.end(), [](const Way& x, const Way& y) {
    return x.inside != y.inside ? !x.inside : x.gap > y.gap + 1e-4f;
  });
  // The bond lines and labels a place up to the farthest step can come near.
  const float reach = 1.75f * c.f + std::max(w, h) + c.W;
  // Tests for overlap with a square around the atom. Its half side starts from 1.75 font sizes,
  // the farthest step tried below (0.75 + 8 * 0.125).
  auto near = [&](float x0, float y0, float x1, float y1) {
    return x0 < P.x + reach && x1 > P.x - reach && y0 < P.y + reach && y1 > P.y - reach;
  };
  std::vector<int32_t> lines;
  // Goes through the bonds of the whole graph, since a line between two other atoms can also pass
  // through a place for this number.
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (size_t(r.atom1) >= c.pos.size() || size_t(r.atom2) >= c.pos.size()) continue;
    const VecPt p = c.pos[size_t(r.atom1)], q = c.pos[size_t(r.atom2)];
    if (near(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y))) lines.push_back(b);
  }
  // The labels' text boxes and their glyphs' ink (a moved H lies outside the box),
  // kept farther from than the rest, so that no number reads as part of a label
  // ("H14"); and the numbers placed before.
  const float pad = 0.12f * c.f, label_pad = 0.25f * c.f;
  std::vector<labelink::InkBox> boxes;
  // Takes the box by value, so the margin widens only this copy and not the label's record.
  auto add_box = [&](labelink::InkBox k, float margin) {
    k.x0 -= margin, k.y0 -= margin, k.x1 += margin, k.y1 += margin;
    if (near(k.x0, k.y0, k.x1, k.y1)) boxes.push_back(k);
  };
  for (const auto& [atom, L] : c.labels) {
    // The acceptance test already asks for pad, so only the difference is added here. At a font
    // size of 27 that is 6.75 - 3.24 = 3.51, for a total of 6.75 around label ink.
    for (const labelink::InkBox& k : L.ink) add_box(k, label_pad - pad);
    add_box({L.top_left.x, L.top_left.y, L.top_left.x + L.size.x, L.top_left.y + L.size.y, false}, 0);
  }
  for (const labelink::InkBox& k : taken) add_box(k, 0);
  // Space around a number centred at m: negative where it overlaps a line's width, 0 where it
  // overlaps a box, infinite when nothing is near.
  auto room = [&](VecPt m) {
    const float x0 = m.x - w / 2, y0 = m.y - h / 2, x1 = m.x + w / 2, y1 = m.y + h / 2;
    float nearest = INFINITY;
    for (int32_t b : lines) {
      const BondRecord& r = g.bonds[size_t(b)];
      nearest = std::min(nearest, segment_box_distance(c.pos[size_t(r.atom1)], c.pos[size_t(r.atom2)], x0, y0, x1, y1) -
                                      bond_half_width(c, r));
    }
    for (const labelink::InkBox& k : boxes) {
      const float dx = std::max({k.x0 - x1, 0.0f, x0 - k.x1}), dy = std::max({k.y0 - y1, 0.0f, y0 - k.y1});
      nearest = std::min(nearest, std::hypot(dx, dy));
    }
    return nearest;
  };
  // Outside the rings first; there the nearest clear place, the wider gap first
  // at each distance.
  VecPt best{P.x + 0.75f * c.f * std::cos(ways.front().angle), P.y + 0.75f * c.f * std::sin(ways.front().angle)};
  float best_room = -INFINITY;
  // The nesting sets the priority: outside the rings before inside, then the nearer distance, then
  // the wider gap. At a font size of 27 the distances run from 20.25 to 47.25 in steps of 3.375.
  for (const bool inside : {false, true})
    for (int step = 0; step <= 8; ++step)
      for (const Way& way : ways) {
        if (way.inside != inside) continue;
        const float r = (0.75f + 0.125f * float(step)) * c.f;
        const VecPt m{P.x + r * std::cos(way.angle), P.y + r * std::sin(way.angle)};
        const float space = room(m);
        if (space >= pad) return m;
        // Remembers the roomiest place over both passes, for the case that none reaches pad.
        if (space > best_room) best_room = space, best = m;
      }
  return best;
}

}  // namespace

// Sets the runs side by side, each starting where the measured width of the one before ends. The
// width is the sum of the runs, since scripts are smaller than the full size; only the height
// comes from the whole text at size f.
LabelLayout layout_of(const std::vector<ChemRun>& runs, const std::string& text, float f, const TextMeasure& measure) {
  LabelLayout out;
  const VecPt whole = measure(text, f);
  float x = 0;
  for (const ChemRun& r : runs) {
    SceneTextRun run;
    run.text = r.text;
    run.size = script_font_size(f, r.script) * r.size;
    run.dx = x;
    run.dy = script_baseline_offset(f, r.script);
    run.weight = r.bold;
    run.slant = r.italic;
    run.family = r.family;
    // The bit above the 24 colour bits marks a run with a colour of its own. Without it the colour
    // stays unset, so that black (0) can still be told from none.
    if (r.colour & 0x1000000) run.color = rgb_hex_upper(uint32_t(r.colour));
    x += measure(r.text, run.size).x;
    out.runs.push_back(std::move(run));
  }
  out.size = {x, whole.y};
  return out;
}

// Finds how far the label's centre must move for its attaching letter to sit on the atom. Bonds
// leading right attach to the last letter, those leading left or mainly up or down to the first;
// without a clear direction the label stays centred.
LabelAnchor anchor_of(const MoleculeGraph& g, int atom, const std::string& label, const Style& style,
                      const TextMeasure& measure, const std::function<LabelLayout(const std::string&)>& layout) {
  const float f = style.font_size;
  LabelLayout lay = layout(label);
  LabelAnchor out;
  out.runs = std::move(lay.runs);
  out.size = lay.size;
  float dx = 0, dy = 0;
  g.neighbor_direction_sum(atom, dx, dy);
  const std::string plain = strip_rich_markup(label);
  std::string tail;
  // Searches from the end for the last letter and keeps the text from there on: "H2N" gives "N". A
  // text without letters leaves the tail empty, and the right-hand anchor is then not used.
  for (size_t i = plain.size(); i-- > 0;)
    if (ascii_letter(plain[i])) {
      tail = plain.substr(i);
      break;
    }
  // Each side's widths are measured only when the label is anchored on that side.
  const float W = out.size.x;
  out.shift = 0;
  const float c = dx > 0.45f && !tail.empty() ? layout(tail).size.x : 0;
  if (dx > 0.45f && c > 0) {
    const float gw = measure(tail.substr(0, 1), f).x;
    // W / 2 - c + gw / 2 is the letter's centre measured from the label's centre. With W = 40, c =
    // 18 and gw = 18 the letter lies 11 to the right, so the label moves 11 to the left.
    out.shift = -(W / 2 - c + gw / 2);
  } else if (dx < -0.45f || dy > 0.45f || dy < -0.45f) {
    // A one-character isomer prefix is stepped over and measured at script size, so that the bond
    // meets the letter after it. With W = 40, a prefix of 6 and a letter of 18 the shift is 20 - 6
    // - 9 = 5.
    const bool prefixed = is_isomer_alkyl_at(plain, 0);
    const size_t head_at = prefixed ? 1 : 0;
    const float D = head_at < plain.size() ? measure(plain.substr(head_at, 1), f).x : 0;
    if (D > 0) {
      const float fp = prefixed ? measure(plain.substr(0, 1), script_font_size(f, 1)).x : 0;
      out.shift = W / 2 - fp - D / 2;
    }
  }
  return out;
}

}  // namespace quorvane::plan_detail

namespace quorvane {

using plan_detail::PlanSink;

// Splits off one final sign: "2+" gives "2" and "+", and a bare "-" gives an empty body. Both
// outputs are cleared first, so they are empty when it returns false.
bool split_trailing_charge(const std::string& label, std::string& body, std::string& sign) {
  body.clear();
  sign.clear();
  if (label.empty() || (label.back() != '+' && label.back() != '-')) return false;
  body = label.substr(0, label.size() - 1);
  sign = label.substr(label.size() - 1);
  return true;
}

// Must agree with what draw_charge_text paints, because callers centre the charge by it. A ringed
// sign takes the ring's diameter (0.84 c, twice the radius of 0.42 c), plus the body and a gap of
// 0.22 c if there is a body.
float charge_text_width(const TextMeasure& measure, const Style& style, const std::string& text) {
  if (text.empty()) return 0;
  const float c = 0.72f * style.font_size;
  std::string body, sign;
  if (!style.charge_circled || !split_trailing_charge(text, body, sign)) return measure(text, c).x;
  return 0.84f * c + (body.empty() ? 0 : measure(body, c).x + 0.22f * c);
}

// Estimates glyph ink from advance widths alone: the middle 88 % of the width, and from 8 to 80 %
// of the size z in height. It appends to out without clearing it, so the glyphs of several runs
// can be collected in turn.
void fallback_glyph_ink(const TextMeasure& measure, const ChemRun& run, float z, std::vector<labelink::GlyphInk>& out) {
  for (char ch : run.text) {
    const float a = measure(std::string(1, ch), z).x;
    labelink::GlyphInk g;
    g.advance = a;
    g.visible = ch != ' ';
    g.x0 = 0.06f * a;
    g.y0 = 0.08f * z;
    g.x1 = 0.94f * a;
    g.y1 = 0.8f * z;
    g.is_round = ch == '0' || ch == 'O' || ch == 'Q' || ch == 'o';
    out.push_back(g);
  }
}

// Places up to three dots in a row centred on cx. A half of 0 or more is half a label's height and
// puts the row 2.2 radii above that label; a negative one means no label and puts it 0.55 of the
// font size above cy.
RadicalDots radical_dot_row(int dots, float font_size, float cx, float cy, float half) {
  RadicalDots d;
  d.count = std::clamp(dots, 0, 3);
  d.radius = std::max(1.6f, 0.085f * font_size);
  d.y = half >= 0 ? cy - half - 2.2f * d.radius : cy - 0.55f * font_size;
  // Centres lie three radii apart, which leaves a gap of one radius between dots. Two dots sit at
  // -1.5 and +1.5 radii, three at -3, 0 and +3.
  for (int i = 0; i < d.count; ++i) d.x[i] = cx + 3 * d.radius * (float(i) - float(d.count - 1) / 2);
  return d;
}

}  // namespace quorvane

namespace quorvane::plan_detail {

LabelLayout layout_runs(const PlanContext& c, const std::string& text, float f) {
  return layout_of(c.runs_of(text), text, f, c.measure);
}

// Passes the plan's own layout as the callback, so that the tail anchor_of measures is split into
// runs by the same rules as the whole label.
LabelAnchor anchor_label(const PlanContext& c, int atom, const std::string& text) {
  return anchor_of(c.graph, atom, text, c.style, c.measure,
                   [&c](const std::string& t) { return layout_runs(c, t, c.style.font_size); });
}

// Draws a ringed sign from shapes rather than text, with any digits before it as text. Without the
// ring style, or without a final sign, the whole charge is one plain text.
void draw_charge_text(PlanSink& out, const TextMeasure& measure, const Style& style, const std::string& text,
                      const std::string& colour_in, float left, float top) {
  if (text.empty()) return;
  const float c = 0.72f * style.font_size;
  // A charge colour in the style takes precedence over the label's colour passed in.
  const std::string colour = style.charge_color.empty() ? colour_in : style.charge_color;
  std::string body, sign;
  if (style.charge_circled && split_trailing_charge(text, body, sign)) {
    const float k = 0.075f * (style.charge_bold ? 1.8f : 1.0f);
    float g = 0;
    if (!body.empty()) {
      SceneItem it = text_item({left, top}, colour, style.font_family);
      it.runs.push_back(plain_run(body, c));
      out.push(std::move(it), colour);
      g = measure(body, c).x + 0.22f * c;
    }
    const float R = 0.42f * c;
    // The ring starts at left + g and ends 2 R further on, which is the extent charge_text_width
    // reports.
    const VecPt centre{left + g + R, top + 0.5f * c};
    const float lw = std::max(k * c, 0.5f);
    auto bar = [&](float hx, float hy) {
      out.polygon({{centre.x - hx, centre.y - hy}, {centre.x + hx, centre.y - hy}, {centre.x + hx, centre.y + hy},
                   {centre.x - hx, centre.y + hy}},
                  colour);
    };
    bar(0.56f * R, lw / 2);
    // The horizontal bar serves both signs; a plus adds the same bar turned upright.
    if (sign == "+") bar(lw / 2, 0.56f * R);
    std::vector<VecPt> ring;
    // The ring is a 28-sided polygon drawn as an outline, so it goes through the sink like the
    // other outlines.
    ring.reserve(28);
    for (int i = 0; i < 28; ++i) {
      const double a = 2 * M_PI * i / 28;
      ring.push_back({centre.x + R * float(std::cos(a)), centre.y + R * float(std::sin(a))});
    }
    out.outline(std::move(ring), colour, lw);
    return;
  }
  SceneItem it = text_item({left, top}, colour, style.font_family);
  it.runs.push_back(plain_run(text, c));
  out.push(std::move(it), colour);
}

// Applies the atom's charge mark, if it has one: the offset moves the charge's centre and the
// scale resizes it about that centre, so enlarging it does not shift it.
void draw_charge_at_mark(PlanSink& out, const TextMeasure& measure, const Style& style, const MoleculeGraph& graph,
                         int atom, float s, const std::string& text, const std::string& colour, float left,
                         float top) {
  const auto it = graph.charge_marks.find(atom);
  if (it == graph.charge_marks.end()) {
    draw_charge_text(out, measure, style, text, colour, left, top);
    return;
  }
  const ChargeMark& mark = it->second;
  const float c = 0.72f * style.font_size;
  const float wq = charge_text_width(measure, style, text);
  // The centre is found at the unscaled size. The mark's offset is multiplied by s, which the
  // callers here give as the plan's scale, to bring it to drawing units.
  const VecPt centre{left + wq / 2 + s * mark.dx, top + c / 2 + s * mark.dy};
  // The font size is changed in a copy, so text, ring and strokes all scale together and the
  // caller's style is untouched.
  Style scaled = style;
  scaled.font_size = style.font_size * mark.scale;
  draw_charge_text(out, measure, scaled, text, colour, centre.x - charge_text_width(measure, scaled, text) / 2,
                   centre.y - 0.72f * scaled.font_size / 2);
}

// Fills c.labels, which the bond, mark and number passes read, so it has to run before them.
// Hidden atoms, atoms not drawn and empty texts get no record, and those passes treat a missing
// record as no label.
void build_label_records(PlanContext& c) {
  const MoleculeGraph& g = c.graph;
  for (int32_t a : g.atom_slots()) {
    if (g.atom_hidden_by_contraction(a) || !c.draws_atom(a)) continue;
    const std::string& text = c.drawn_label_text(a);
    if (text.empty()) continue;
    LabelRecord rec;
    rec.colour = c.style.bond_color;
    rec.text = atom_label_color_markup(g, a, c.style, text, rec.colour);
    rec.typed = c.typed(a);
    // The frame anchored the same text already unless colour markup changed it.
    const bool anchored = size_t(a) < c.has_frame_anchor.size() && c.has_frame_anchor[size_t(a)] && rec.text == text;
    // The frame's anchor is moved out, not copied, so it can be used only once per atom.
    LabelAnchor la = anchored ? std::move(c.frame_anchors[size_t(a)]) : anchor_label(c, a, rec.text);
    rec.runs = std::move(la.runs);
    rec.size = la.size;
    rec.shift = la.shift;
    const VecPt p = c.pos[size_t(a)];
    rec.centre = {p.x + rec.shift, p.y};
    rec.top_left = {rec.centre.x - rec.size.x / 2, rec.centre.y - rec.size.y / 2};
    rec.ink = runs_ink_boxes(c.runs_of(rec.text), c.f, rec.top_left.x, rec.top_left.y, c.glyph_ink);
    // An NH's moved H lies outside the text box, so its ink is added here for bonds and numbers to
    // keep clear of. The offset of 0.64 font sizes, 17.28 at 27, must match the one in
    // draw_atom_marks.
    if (const int v = c.vertical_side(a); v != 0) {
      const VecPt hs = layout_runs(c, "H", c.f).size;
      const auto h_ink = runs_ink_boxes(c.runs_of("H"), c.f, rec.centre.x - hs.x / 2,
                                        rec.centre.y + float(v) * 0.64f * c.f - hs.y / 2, c.glyph_ink);
      rec.ink.insert(rec.ink.end(), h_ink.begin(), h_ink.end());
    }
    // emplace does not replace a record already present for the atom.
    c.labels.emplace(a, std::move(rec));
  }
}

void draw_bracket_labels(PlanContext& c, PlanSink& out) {
  if (c.graph.polymer_sgroups.empty()) return;
  out.at(PlanPart::kBracket);
  out.owner(OwnedPass::kShared, -1);
  for (const BracketLabel& l : group_label_anchors(c.graph).labels) {
    // The label stands off its bracket by 0.08 of the bond length along nx, computed in graph
    // units before scaling. Its y is raised by 0.15 of the text size, 3.44 at a font size of 27.
    SceneItem it = text_item({c.scale * (l.x + 0.08f * l.nx * l.bond_length) + c.dx,
                              c.scale * l.y + c.dy - 0.15f * 0.85f * c.f},
                             c.style.bond_color, c.style.font_family);
    it.italic = true;
    it.runs.push_back(plain_run(l.text, 0.85f * c.f));
    out.push(std::move(it), c.style.bond_color);
  }
}

// Draws each atom's label, charge and radical dots together, so its items form one run per owner.
// An unlabelled atom takes the first branch; a labelled one has its charge either inside the label
// item or as shapes of its own.
void draw_atom_marks(PlanContext& c, PlanSink& out) {
  const MoleculeGraph& g = c.graph;
  const Style& st = c.style;
  for (int32_t a : g.atom_slots()) {
    if (g.atom_hidden_by_contraction(a) || !c.draws_atom(a)) continue;
    out.owner(OwnedPass::kAtomMarks, a);
    const AtomRecord& rec = g.atoms[size_t(a)];
    const VecPt P = c.pos[size_t(a)];
    const std::string q = atom_charge_label(g, a, st);
    const auto lit = c.labels.find(a);
    if (lit == c.labels.end()) {
      // The dot stands in for an atom that would otherwise leave no trace: no label, no charge and
      // no bonds.
      if (q.empty() && BondsAt(g, a, false).count() == 0) {
        out.at(PlanPart::kLoneAtom, a);
        out.circle(P.x, P.y, 3.5f, st.bond_color);
      }
      if (!q.empty()) {
        const VecPt dir = g.free_direction(a);
        const float cx = P.x + 0.75f * c.f * dir.x;
        // 0.36 of the font size is half the charge text's size of 0.72, so the charge is centred
        // vertically on the point in the free direction.
        const float top = P.y + 0.75f * c.f * dir.y - 0.36f * c.f;
        out.at(PlanPart::kCharge, a);
        draw_charge_at_mark(out, c.measure, st, g, a, c.scale, q, st.bond_color,
                            cx - charge_text_width(c.measure, st, q) / 2, top);
      }
      if (rec.radical > 0) {
        out.at(PlanPart::kRadical, a);
        const RadicalDots d = radical_dot_row(rec.radical, c.f, P.x, P.y, -1);
        for (int i = 0; i < d.count; ++i) out.circle(d.x[i], d.y, d.radius, st.bond_color);
      }
      continue;
    }
    LabelRecord& L = lit->second;
    SceneItem it;
    it.kind = kSceneText;
    it.points = {L.top_left};
    it.fill = L.colour;
    const auto fam = g.label_family.find(a);
    it.font_family = (fam != g.label_family.end() && !fam->second.empty()) ? fam->second : st.font_family;
    it.bold = st.label_bold || (rec.label_flags & 1);
    it.italic = st.label_italic || (rec.label_flags & 2);
    // A build whose records outlive it keeps their runs; otherwise the item takes them.
    if (c.keeps_labels)
      it.runs = L.runs;
    else
      it.runs = std::move(L.runs);
    const bool marked = g.charge_marks.count(a) != 0;
    // A plain charge becomes one more run of the label's text item. A ringed one needs shapes, and
    // one with a mark its own position, so both are drawn separately further down.
    if (!q.empty() && !st.charge_circled && !marked) {
      SceneTextRun r = plain_run(q, 0.72f * c.f);
      r.dx = L.size.x + 1;
      r.dy = script_baseline_offset(c.f, 1);
      const VecPt qs = c.measure(q, r.size);
      const VecPt d = charge_shift(c, a, L, L.top_left.x + r.dx, L.top_left.y + r.dy, qs.x, qs.y);
      // The shift was worked out in plan coordinates, but as a difference it applies equally to
      // the run's offset from the label's corner.
      r.dx += d.x;
      r.dy += d.y;
      r.color = st.charge_color;
      it.runs.push_back(std::move(r));
    }
    const int v = c.vertical_side(a);
    SceneItem h_item;
    if (v != 0) {
      const LabelLayout hl = layout_runs(c, "H", c.f);
      // Copied while the label item is still whole, to inherit its font and style; the runs,
      // position and fill are then replaced. This has to come before the item is moved into the
      // sink.
      h_item = it;
      h_item.runs = hl.runs;
      h_item.points = {{L.centre.x - hl.size.x / 2, L.centre.y + float(v) * 0.64f * c.f - hl.size.y / 2}};
      h_item.fill = nh_hydrogen_color(g, a, st);
    }
    out.at(PlanPart::kLabel, a);
    // The fill is copied first, since push takes the item by move and reads the colour as well.
    const std::string fill = it.fill;
    out.push(std::move(it), fill);
    if (v != 0) {
      const std::string h_fill = h_item.fill;
      out.push(std::move(h_item), h_fill);
    }
    if (rec.radical > 0) {
      out.at(PlanPart::kRadical, a);
      const RadicalDots d = radical_dot_row(rec.radical, c.f, L.centre.x, L.centre.y, L.size.y / 2);
      for (int i = 0; i < d.count; ++i) out.circle(d.x[i], d.y, d.radius, L.colour);
    }
    if (!q.empty() && (st.charge_circled || marked)) {
      out.at(PlanPart::kCharge, a);
      const float b = st.charge_circled ? 0.216f * c.f : 1.0f;
      const float left = L.top_left.x + L.size.x + b, top = L.top_left.y + script_baseline_offset(c.f, 1);
      // A charge with a mark has its place given already, so no free place is searched for and the
      // mark's offset counts from the usual position.
      const VecPt d = marked ? VecPt{0, 0}
                             : charge_shift(c, a, L, left, top, charge_text_width(c.measure, st, q), 0.72f * c.f);
      draw_charge_at_mark(out, c.measure, st, g, a, c.scale, q, L.colour, left + d.x, top + d.y);
    }
  }
}

// Places numbers first and maps after them. The numbers depend on the charges and dots already in
// the plan, so draw_atom_marks must have run on the same sink.
void draw_numbers_and_maps(PlanContext& c, PlanSink& out) {
  const MoleculeGraph& g = c.graph;
  const Style& st = c.style;
  // What a number keeps clear of besides bonds and labels: the charges and radical
  // dots drawn so far, then the numbers placed before it.
  std::vector<labelink::InkBox> numbers;
  if (st.atom_number_mode != 0)
    for (size_t i = 0; i < out.plan.shapes.size(); ++i) {
      const PlanPart part = out.plan.tags[i].part;
      if (part == PlanPart::kCharge || part == PlanPart::kRadical) numbers.push_back(item_box(c, out.plan.shapes[i]));
    }
  if (st.atom_number_mode != 0)
    for (int32_t a : g.atom_slots()) {
      if (g.atom_hidden_by_contraction(a) || !c.draws_atom(a)) continue;
      const std::string t = atom_number_label(g, a, st);
      if (t.empty()) continue;
      out.owner(OwnedPass::kNumbers, a);
      const VecPt sz = c.measure(t, 0.55f * c.f);
      const VecPt centre = number_centre(c, a, sz.x, sz.y, numbers);
      // Each number placed becomes an obstacle for the next, so atoms in lower slots choose first
      // and the result depends on the slot order.
      numbers.push_back({centre.x - sz.x / 2, centre.y - sz.y / 2, centre.x + sz.x / 2, centre.y + sz.y / 2, false});
      SceneItem it = text_item({centre.x - sz.x / 2, centre.y - sz.y / 2}, st.bond_color, st.font_family);
      it.runs.push_back(plain_run(t, 0.55f * c.f));
      out.at(PlanPart::kAtomNumber, a);
      out.push(std::move(it), st.bond_color);
    }
  if (st.atom_map_mode != 0)
    for (int32_t a : g.atom_slots()) {
      if (g.atom_hidden_by_contraction(a) || !c.draws_atom(a)) continue;
      const std::string t = atom_map_label(g, a, st);
      if (t.empty()) continue;
      out.owner(OwnedPass::kMaps, a);
      // An atom that also has a number takes its second free direction for the map instead of the
      // first.
      const VecPt dir = g.free_direction_nth(a, atom_number_label(g, a, st).empty() ? 0 : 1);
      const VecPt P = c.pos[size_t(a)];
      // Maps lie at a fixed 0.8 font sizes from the atom, 21.6 at 27, without the search for clear
      // space that numbers get.
      const VecPt centre{P.x + 0.8f * c.f * dir.x, P.y + 0.8f * c.f * dir.y};
      const VecPt sz = c.measure(t, 0.48f * c.f);
      static const std::string kMapColour = "#7b1fa2";
      SceneItem it = text_item({centre.x - sz.x / 2, centre.y - sz.y / 2}, kMapColour, st.font_family);
      it.runs.push_back(plain_run(t, 0.48f * c.f));
      out.at(PlanPart::kAtomMap, a);
      out.push(std::move(it), kMapColour);
    }
}

}  // namespace quorvane::plan_detail
