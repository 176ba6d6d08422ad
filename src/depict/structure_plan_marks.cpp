// Ring fills, highlights, orbitals and reaction-centre marks of a structure plan.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "depict/atom_labels.h"
#include "depict/bond_strokes.h"
#include "depict/orbital_shapes.h"
#include "depict/structure_plan_context.h"

namespace quorvane::plan_detail {

namespace {

// Moves each channel the fraction amount of its way to 255; the added 0.5 makes the truncating
// cast round. With amount 0.55, a channel of 0 gives 140.25 and becomes 140, while 255 stays 255.
// The amount has to lie in 0 to 1, since a larger one could push a channel past 8 bits and into
// its neighbour when the three are packed.
std::string lightened(uint32_t rgb, float amount) {
  auto ch = [&](int shift) {
    const float v = float((rgb >> shift) & 0xFF);
    return uint32_t((255 - v) * amount + v + 0.5f);
  };
  return rgb_hex_upper((ch(16) << 16) | (ch(8) << 8) | ch(0));
}

// The shading of a lobe as it looks over white, for outputs without alpha.
std::string tint_of(uint32_t rgb) {
  // 221.85 is 0.87 * 255, the share of the white ground, so 0 maps to 222 and 255 stays 255. Every
  // result fits two hex digits, which keeps the string within its 8 bytes.
  auto ch = [&](int shift) { return unsigned(std::lround(0.13 * double((rgb >> shift) & 0xFF) + 221.85)); };
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", ch(16), ch(8), ch(0));
  return buf;
}

// The screen blends the lobe's own colour at this alpha.
constexpr uint32_t kShadeAlpha = 0x22u << 24;

}  // namespace

// Draws only the highlights whose in_front equals layer, so each layer needs its own call. Within
// one highlight the bond strokes go out before the atom marks, which therefore cover the stroke
// ends.
void draw_highlights(PlanContext& c, PlanSink& out, int layer) {
  out.owner(OwnedPass::kShared, -1);
  const MoleculeGraph& g = c.graph;
  const float s = c.scale, dx = c.dx, dy = c.dy;
  const float unit = s / 40 * c.style.bond_width;
  auto map = [&](int atom) {
    const AtomRecord& a = g.atoms[size_t(atom)];
    return VecPt{s * a.x + dx, s * a.y + dy};
  };
  for (const Highlight& h : g.highlights) {
    if (int(h.in_front) != layer) continue;
    const std::string k = rgb_hex_upper(uint32_t(h.color_rgb) & 0xFFFFFF);
    const float lw = std::max(unit * h.width, 0.5f);
    for (int32_t b : h.bonds) {
      if (!g.is_bond_live(b)) continue;
      const BondRecord& br = g.bonds[size_t(b)];
      if (!g.is_atom_live(br.atom1) || !g.is_atom_live(br.atom2)) continue;
      const VecPt p = map(br.atom1), q = map(br.atom2);
      out.at(PlanPart::kHighlight, -1, b);
      out.line(p.x, p.y, q.x, q.y, k, lw);
    }
    // Atom mark styles count only for a highlight without bonds; otherwise its atoms become plain
    // discs.
    const uint8_t mark = h.bonds.empty() ? h.mark : 0;
    if (h.atoms.empty()) continue;
    // At an atom_scale of 1 the disc is as wide as the bond stroke, which rounds off its ends.
    const float r = std::max(h.atom_scale * lw / 2, 0.25f);
    for (int32_t a : h.atoms) {
      if (!g.is_atom_live(a)) continue;
      const VecPt C = map(a);
      out.at(PlanPart::kHighlight, a);
      if (mark == 2) {
        // The ring's centre line is pulled in by half its stroke so that its outer edge stays at
        // r: for r = 10 the stroke is 4.2 and the centre line lies at 7.9.
        const float lr = std::max(0.42f * r, 0.25f), rr = std::max(r - lr / 2, 0.25f);
        for (int i = 0; i < 24; ++i) {
          const double a0 = 2 * M_PI * i / 24, a1 = 2 * M_PI * (i + 1) / 24;
          out.line(C.x + rr * float(std::cos(a0)), C.y + rr * float(std::sin(a0)), C.x + rr * float(std::cos(a1)),
                   C.y + rr * float(std::sin(a1)), k, lr);
        }
      } else {
        out.circle(C.x, C.y, r, k);
        if (mark == 1)
          out.circle(C.x - 0.3f * r, C.y - 0.3f * r, std::max(0.42f * r, 0.25f),
                     lightened(uint32_t(h.color_rgb) & 0xFFFFFF, 0.55f));
      }
    }
  }
}

// One call draws one side of the orbitals, back or front, so a full drawing takes both. Shading,
// outline and dots of the same shape each choose their side by a rule of their own.
void draw_orbitals(PlanContext& c, PlanSink& out, bool front) {
  out.owner(OwnedPass::kShared, -1);
  const MoleculeGraph& g = c.graph;
  if (g.orbitals.empty()) return;
  const float s = c.scale, dx = c.dx, dy = c.dy;
  const float unit = s / 40 * c.style.bond_width;
  const float ow = std::max(0.8f * unit, 0.5f);
  const float R = std::max(1.1f * unit, 0.75f);
  const float hw = std::max(0.35f, 0.55f * ow);
  auto map = [&](VecPt p) { return VecPt{s * p.x + dx, s * p.y + dy}; };
  out.at(PlanPart::kOrbital);
  const OrbitalClearance clearance = orbital_label_clearance(g, c.style);
  for (const OrbitalShape& sh : orbital_shapes(g, clearance)) {
    // A colour of 0 means unset and gives the dark default.
    const uint32_t rgb = sh.color ? (sh.color & 0xFFFFFF) : 0x1A1A1Au;
    const std::string colour = rgb_hex_upper(rgb);
    if (sh.outline.size() < 3) continue;
    std::vector<VecPt> outline;
    outline.reserve(sh.outline.size());
    for (const VecPt& p : sh.outline) outline.push_back(map(p));
    // Only layer 2 is shaded in the front pass; all other layers are shaded at the back.
    if (sh.shaded && (front ? sh.layer == 2 : sh.layer != 2)) {
      SceneItem shade;
      shade.kind = kScenePolygon;
      shade.points = outline;
      shade.fill = tint_of(rgb);
      // The opaque tint stays in fill while the translucent colour travels beside it. rgb was
      // masked to 24 bits, so the alpha byte can simply be OR-ed in.
      out.push_argb(std::move(shade), kShadeAlpha | rgb);
      for (const auto& [a, b] : sh.hatch) {
        const VecPt p = map(a), q = map(b);
        out.line(p.x, p.y, q.x, q.y, colour, hw);
      }
    }
    bool outline_here;
    // Layers 1 and 2 fix the side of the outline; for other layers the depth decides, and a depth
    // of 0 counts as front.
    if (sh.layer == 1) outline_here = !front;
    else if (sh.layer == 2) outline_here = front;
    else outline_here = (sh.depth >= 0) == front;
    if (outline_here) {
      if (sh.open_outline) {
        for (size_t i = 1; i < outline.size(); ++i)
          out.line(outline[i - 1].x, outline[i - 1].y, outline[i].x, outline[i].y, colour, ow);
      } else {
        out.outline(outline, colour, ow);
      }
    }
    // Dots of layer 1 belong to the back pass and those of every other layer to the front, even
    // where the shading went to the back.
    if ((sh.layer == 1) != front)
      for (const VecPt& d : sh.dots) {
        const VecPt p = map(d);
        out.circle(p.x, p.y, R, colour);
      }
  }
  for (const TrajectoryGuide& gd : burgi_dunitz_guides(g)) {
    // The same split as for the dots: layer 1 at the back, the rest in front.
    if ((gd.layer == 1) == front) continue;
    const std::string colour = rgb_hex_upper(gd.color ? uint32_t(gd.color) & 0xFFFFFF : 0x1A1A1Au);
    for (const auto& [a, b] : gd.segments) {
      const VecPt p = map(a), q = map(b);
      out.line(p.x, p.y, q.x, q.y, colour, ow);
    }
    if (gd.head.size() == 3) out.polygon({map(gd.head[0]), map(gd.head[1]), map(gd.head[2])}, colour);
  }
}

void draw_ring_fills(PlanContext& c, PlanSink& out) {
  out.owner(OwnedPass::kShared, -1);
  out.at(PlanPart::kRingFill);
  for (const RingFill& rf : c.graph.ring_fills) {
    // The check comes before the atom numbers are used as indices into the positions, so a fill
    // whose atoms no longer form a cycle is skipped.
    if (!c.graph.is_atom_cycle(rf.atoms)) continue;
    std::vector<VecPt> pts;
    for (int32_t a : rf.atoms) pts.push_back(c.pos[size_t(a)]);
    out.polygon(std::move(pts), rgb_hex_upper(uint32_t(rf.color_rgb) & 0xFFFFFF));
  }
}

void draw_reaction_centres(PlanContext& c, PlanSink& out) {
  if (c.style.reaction_center_mode == 0) return;
  const MoleculeGraph& g = c.graph;
  for (int32_t b : g.bond_slots()) {
    if (!c.draws_bond(b)) continue;
    const uint8_t m = g.reaction_center_mark(b, c.style);
    if (m == 0) continue;
    out.owner(OwnedPass::kReactionCentres, b);
    const BondRecord& r = g.bonds[size_t(b)];
    if (!g.is_atom_live(r.atom1) || !g.is_atom_live(r.atom2)) continue;
    // These are copies, so trimming the ends for labels leaves the shared positions as they are.
    VecPt A = c.pos[size_t(r.atom1)], B = c.pos[size_t(r.atom2)];
    trim_mark_ends(A.x, A.y, B.x, B.y, c.labelled(r.atom1), c.labelled(r.atom2), c.f);
    float seg[2][4];
    int count = 0;
    reaction_center_segments(A, B, m, 3.2f * c.w, seg, count);
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%06x", unsigned(reaction_center_color(m)));
    out.at(PlanPart::kReactionCentre, -1, b);
    for (int i = 0; i < count; ++i) out.line(seg[i][0], seg[i][1], seg[i][2], seg[i][3], colour, 0.9f * c.w);
  }
}

}  // namespace quorvane::plan_detail
