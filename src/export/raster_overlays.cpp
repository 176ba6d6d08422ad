/*
 * Draws the coloured extras of a molecule picture onto a pixel canvas: highlight bands and discs,
 * orbital lobes, approach guides and atom charges. The highlight and orbital functions work in two
 * passes, and a piece shows in the pass that its own flag, layer or depth selects. Model positions
 * go through the transform, while stroke widths derive from ppu / 40 times the style's bond width,
 * with floors that keep thin strokes visible. The charge function is given canvas pixels directly.
 */
#include "export/raster_overlays.h"

#include <algorithm>
#include <cmath>

#include "depict/orbital_shapes.h"
#include "depict/structure_scene.h"

namespace quorvane {

namespace {

// Moves each channel the fraction t towards white, rounding half up: 100 at t = 0.55 gives 100 +
// 155 * 0.55 = 185.25, so 185.
Rgb8 lighten(Rgb8 c, float t) {
  auto ch = [&](uint8_t v) { return uint8_t(std::floor(v + (255 - v) * t + 0.5f)); };
  return {ch(c.r), ch(c.g), ch(c.b)};
}

// A fixed mix of 13 % colour and 87 % white, since 221.85 is 0.87 * 255: 0 becomes 222 and 255
// stays 255.
Rgb8 tint(Rgb8 c) {
  auto ch = [](uint8_t v) { return uint8_t(std::lround(0.13f * v + 221.85f)); };
  return {ch(c.r), ch(c.g), ch(c.b)};
}

bool live_atom(const MoleculeGraph& g, int32_t a) {
  return a >= 0 && a < g.atom_slot_count && g.atom_live[size_t(a)];
}

}  // namespace

Rgb8 rgb_of(int32_t rgb) { return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)}; }

void draw_raster_highlights(RasterCanvas& canvas, const MoleculeGraph& g, const Style& style,
                            const RasterTransform& transform, float ppu, bool front) {
  for (const Highlight& h : g.highlights) {
    if (bool(h.in_front) != front) continue;
    const Rgb8 c = rgb_of(h.color_rgb);
    // O is the band width in pixels, never below 1; the atom marks take their radius from it too.
    const float O = std::max(ppu / 40 * style.bond_width * h.width, 1.0f);
    for (int32_t b : h.bonds) {
      if (b < 0 || b >= g.bond_slot_count || !g.bond_live[size_t(b)]) continue;
      const BondRecord& br = g.bonds[size_t(b)];
      if (!live_atom(g, br.atom1) || !live_atom(g, br.atom2)) continue;
      const VecPt p = transform(g.atoms[size_t(br.atom1)].x, g.atoms[size_t(br.atom1)].y);
      const VecPt q = transform(g.atoms[size_t(br.atom2)].x, g.atoms[size_t(br.atom2)].y);
      if (std::hypot(q.x - p.x, q.y - p.y) < 0.001f) continue;
      fill_thick_line(canvas, p, q, O, c);
    }
    // Marks apply to records without bonds; with bonds present the atoms get plain discs whatever
    // h.mark says.
    const int mark = h.bonds.empty() ? h.mark : 0;
    for (int32_t a : h.atoms) {
      if (!live_atom(g, a)) continue;
      const VecPt p = transform(g.atoms[size_t(a)].x, g.atoms[size_t(a)].y);
      const float R = std::max(h.atom_scale * O / 2, 0.5f);
      if (mark == 2) {
        // The ring is 24 chords of width t whose outer edge meets R: R = 10 gives t = 4.2 and rho
        // = 7.9, and 7.9 + 2.1 = 10.
        const float t = std::max(0.42f * R, 0.5f), rho = std::max(R - t / 2, 0.5f);
        for (int i = 0; i < 24; ++i) {
          const double a0 = 2 * M_PI * i / 24, a1 = 2 * M_PI * (i + 1) / 24;
          fill_thick_line(canvas, {float(p.x + rho * std::cos(a0)), float(p.y + rho * std::sin(a0))},
                          {float(p.x + rho * std::cos(a1)), float(p.y + rho * std::sin(a1))}, t, c);
        }
        continue;
      }
      canvas.fill_disc(p.x, p.y, R, c);
      if (mark == 1) canvas.fill_disc(p.x - 0.3f * R, p.y - 0.3f * R, std::max(0.42f * R, 0.5f), lighten(c, 0.55f));
    }
  }
}

void draw_raster_orbitals(RasterCanvas& canvas, const MoleculeGraph& g, const Style& style,
                          const RasterTransform& transform, float ppu, bool front) {
  if (g.orbitals.empty()) return;
  const float P = ppu / 40 * style.bond_width;
  const float b = std::max(0.8f * P, 1.0f);
  const float inner = std::max(0.55f * b, 0.7f);
  const float dot = std::max(1.1f * P, 1.0f);
  auto map = [&](VecPt p) { return transform(p.x, p.y); };
  for (const OrbitalShape& s : orbital_shapes(g, orbital_label_clearance(g, style))) {
    const Rgb8 c = rgb_of(s.color ? int32_t(s.color) : 0x1A1A1A);
    std::vector<VecPt> pts;
    pts.reserve(s.outline.size());
    for (const VecPt& p : s.outline) pts.push_back(map(p));
    if (s.shaded && pts.size() >= 3 && (s.layer == 2) == front) {
      canvas.fill_polygon(pts, tint(c));
      for (const auto& [p, q] : s.hatch) fill_thick_line(canvas, map(p), map(q), inner, c);
    }
    // Layer 1 puts the outline behind and layer 2 in front; other layers go by the sign of depth.
    // A shaded layer 0 shape of depth 1 thus has its fill behind the bonds, but its outline and
    // dots in front.
    const bool outline_front = s.layer == 2 || (s.layer != 1 && s.depth >= 0);
    if (outline_front == front && pts.size() >= 2) {
      for (size_t i = 0; i + 1 < pts.size(); ++i) fill_thick_line(canvas, pts[i], pts[i + 1], b, c);
      if (!s.open_outline) fill_thick_line(canvas, pts.back(), pts.front(), b, c);
    }
    if ((s.layer != 1) == front)
      for (const VecPt& d : s.dots) {
        const VecPt p = map(d);
        canvas.fill_disc(p.x, p.y, dot, c);
      }
  }
  for (const TrajectoryGuide& guide : burgi_dunitz_guides(g)) {
    if ((guide.layer != 1) != front) continue;
    const Rgb8 c = rgb_of(guide.color ? guide.color : 0x1A1A1A);
    for (const auto& [p, q] : guide.segments) fill_thick_line(canvas, map(p), map(q), b, c);
    std::vector<VecPt> head;
    for (const VecPt& p : guide.head) head.push_back(map(p));
    canvas.fill_polygon(head, c);
  }
}

void draw_raster_charge(RasterCanvas& canvas, const MoleculeGraph& g, const Style& style, const LabelFont& font,
                        int atom, const std::string& text, float x, float y, float size, Rgb8 colour,
                        Rgb8 default_colour, float ppu) {
  if (auto it = g.charge_marks.find(atom); it != g.charge_marks.end()) {
    size *= it->second.scale;
    x += it->second.dx * ppu;
    y += it->second.dy * ppu;
  }
  if (!style.charge_color.empty()) colour = parse_hex_color(style.charge_color, default_colour);
  std::string digits, sign;
  if (style.charge_circled && split_trailing_charge(text, digits, sign)) {
    const float c = 0.42f * size;
    const float t = std::max(size * 0.075f * (style.charge_bold ? 1.8f : 1.0f), 1.0f);
    const float D = digits.empty() ? 0 : ttf_advance_width(font, digits, size);
    const float e = digits.empty() ? 0 : 0.22f * size;
    // Digits, gap and circle are centred on x as one group: size 10 with digits 5 wide gives c =
    // 4.2, e = 2.2 and a total of 15.6, so left is x - 7.8 and the ring's centre x + 3.6.
    const float left = x - (D + e + 2 * c) / 2;
    if (!digits.empty() && font.ok) {
      // Centres the font's ascent to descent box on y: ascent 900, descent -300 and size 12 give a
      // baseline at y + 3, with the box from y - 6 to y + 6.
      const float sc = size / float(font.ascent - font.descent);
      canvas.draw_glyphs(font, digits, left, y + sc * float(font.ascent + font.descent) / 2, size, colour);
    }
    const float cx = left + D + e + c;
    canvas.stroke_ring(cx, y, c, t, colour);
    fill_thick_line(canvas, {cx - 0.56f * c, y}, {cx + 0.56f * c, y}, t, colour);
    if (sign == "+") fill_thick_line(canvas, {cx, y - 0.56f * c}, {cx, y + 0.56f * c}, t, colour);
    return;
  }
  canvas.draw_centered_text(font, text, x, y, size, colour);
}

}  // namespace quorvane
