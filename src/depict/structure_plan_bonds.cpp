// Bonds of a structure plan: decorated bonds, wide joins, the mitered bond
// outlines, hapto lines, polymer bracket lines and joint discs.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "depict/atom_labels.h"
#include "depict/bond_strokes.h"
#include "depict/mitered_bonds.h"
#include "depict/polymer_brackets.h"
#include "depict/structure_plan_context.h"
#include "layout2d/coordination.h"

namespace quorvane {

// Blends a bond's colour toward white by its depth: nothing at zmax, 65 % of the way at zmin,
// using the mean z of its two atoms. Black at zmin gives 255 * 0.65 + 0.5 = 166.25, so "#a6a6a6";
// halfway back it gives "#535353".
std::string depth_faded_color(const MoleculeGraph& g, int bond, bool enabled, float zmin, float zmax,
                              const std::string& colour) {
  // Only "#rrggbb" text can be blended, so other colour texts come back unchanged. The negated
  // comparison also catches a NaN range, and a flat range would divide by almost nothing.
  if (!enabled || bond < 0 || colour.size() != 7 || colour[0] != '#' || !(zmax - zmin > 1e-6f)) return colour;
  const BondRecord& b = g.bonds[size_t(bond)];
  const float z = 0.5f * (g.atoms[size_t(b.atom1)].z + g.atoms[size_t(b.atom2)].z);
  if (std::isnan(z)) return colour;
  float t = (zmax - z) / (zmax - zmin);
  if (t <= 0) return colour;
  // A bond behind zmin would otherwise be faded past the 65 % limit and could push a channel over
  // 255.
  t = std::min(t, 1.0f);
  unsigned ch[3];
  if (std::sscanf(colour.c_str() + 1, "%2x%2x%2x", &ch[0], &ch[1], &ch[2]) != 3) return colour;
  for (unsigned& v : ch) v = unsigned(float(255 - v) * 0.65f * t + float(v) + 0.5f);
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", (ch[0] << 16) | (ch[1] << 8) | ch[2]);
  return buf;
}

namespace plan_detail {

namespace {

// Chooses the bonds that special_bonds draws. Dative and hydrogen bonds qualify by bond type,
// whatever their stereo value.
bool special_bond(const BondRecord& b) {
  const int s = b.stereo;
  return s == BS_WEDGE || s == BS_HASH || s == BS_WAVY || s == BS_DOTTED || s == BS_BOLD || s == BS_CROSSED ||
         s == BS_HOLLOW_WEDGE || b.bond_type == BT_DATIVE || b.bond_type == BT_HYDROGEN;
}

struct DepthCue {
  bool enabled = false;
  float zmin = 0, zmax = 0;
};

DepthCue depth_cue(const MoleculeGraph& g) {
  DepthCue d;
  d.enabled = g.depth_range(d.zmin, d.zmax);
  return d;
}

// Draws each decorated bond in two stages: the switch handles shapes chosen by the stereo value,
// and the code after it handles crossed, dative and hydrogen bonds. Both stages use ends already
// cut back to clear the label ink.
void special_bonds(PlanContext& c, PlanSink& out) {
  const MoleculeGraph& g = c.graph;
  const float w = c.w, W = c.W;
  const BondHeadMetrics metrics = bond_head_metrics(w, W, c.style.hash_spacing);
  const std::function<bool(int32_t)> has_label = [&c](int32_t a) { return c.labelled(a); };
  const MoleculeGraph::PointMap to_scene = [&c](float x, float y) { return c.map(x, y); };
  // Returns a pointer into c.labels, so the map must not change while it is in use. Null covers
  // both an unlabelled atom and a label without ink, and then that end is not cut.
  auto ink_of = [&](int atom) -> const std::vector<labelink::InkBox>* {
    const auto it = c.labels.find(atom);
    return (it == c.labels.end() || it->second.ink.empty()) ? nullptr : &it->second.ink;
  };
  for (int32_t b : g.bond_slots()) {
    if (g.bond_hidden_by_contraction(b) || g.bond_in_skip_set(b)) continue;
    const BondRecord& r = g.bonds[size_t(b)];
    if (!special_bond(r) || !c.draws_bond(b)) continue;
    out.owner(OwnedPass::kSpecialBonds, b);
    out.at(PlanPart::kBond, -1, b);
    const std::string colour = bond_color_text(g, b, c.style);
    VecPt A = c.pos[size_t(r.atom1)], B = c.pos[size_t(r.atom2)];
    float w1a, w1b, w2a, w2b;  // plain and own half widths at each end
    bond_end_half_widths(r.stereo, w, W, w1a, w2a, w1b, w2b);
    const float L = length(B - A);
    float cA = 0, cB = 0;
    // Atoms closer than 0.1 give no usable direction, so their ends stay uncut and the division by
    // L is avoided.
    if (L >= 0.1f) {
      const VecPt u = (B - A) * (1 / L);
      if (const auto* ink = ink_of(r.atom1))
        cA = label_clearance_along_bond({c.mL, L}, A, u, *ink, w1a, w1b);
      if (const auto* ink = ink_of(r.atom2))
        cB = label_clearance_along_bond({c.mL, L}, B, u * -1, *ink, w2a, w2b);
      // When the cuts would leave 1 unit or less, both are dropped and the bond runs from atom to
      // atom. With L = 40, cuts of 25 and 15 are dropped, while 20 and 15 leave a bond of 5.
      if (cA + cB >= L - 1) {
        cA = cB = 0;
      } else {
        A = A + u * cA;
        B = B - u * cB;
      }
    }
    switch (r.stereo) {
      case 1:
      case 11: {
        VecPt dir;
        const bool has_dir = g.terminal_bond_direction(b, r.atom2, has_label, to_scene, dir);
        std::vector<std::vector<VecPt>> polys;
        bond_decoration_geometry(A, B, 1, metrics, has_dir ? &dir : nullptr, polys, cA, cB, false);
        for (auto& poly : polys) {
          // The two stereo values share one geometry: BS_WEDGE is filled, the other only outlined,
          // with a stroke of at least 0.5.
          if (r.stereo == BS_WEDGE) out.polygon(std::move(poly), colour);
          else out.outline(std::move(poly), colour, std::max(0.8f * w, 0.5f));
        }
        break;
      }
      case 2: {
        const bool bare = g.has_no_drawn_bonds(b, r.atom2, has_label);
        std::vector<std::vector<VecPt>> polys;
        bond_decoration_geometry(A, B, 2, metrics, nullptr, polys, cA, cB, bare);
        for (auto& poly : polys) out.polygon(std::move(poly), colour);
        break;
      }
      case 3: {
        const std::vector<VecPt> pts = wavy_line_points(A, B, w, W);
        for (size_t i = 1; i < pts.size(); ++i)
          out.line(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, colour, w).round_cap = true;
        // The wave is made of separate segments, so a disc of the stroke's width covers each inner
        // joint. The two ends need none.
        for (size_t i = 1; i + 1 < pts.size(); ++i) out.circle(pts[i].x, pts[i].y, w / 2, colour);
        break;
      }
      case 8: {
        // A row of dots 0.55 w in radius about 6 units apart, both ends dotted.
        const VecPt d = B - A;
        const float len = length(d);
        if (!(len >= 0.1f)) break;
        int dots = bounded_piece_count(double(len) / 6.0, 0, false);
        // dots counts intervals, not circles: the inclusive loop below paints dots + 1. The
        // minimum of 2 gives even a short bond three circles and keeps the divisor above zero.
        if (dots < 3) dots = 2;
        for (int i = 0; i <= dots; ++i) {
          const VecPt p = A + d * (float(i) / float(dots));
          out.circle(p.x, p.y, 0.55f * w, colour);
        }
        break;
      }
      // At least twice the plain width, even when the wedge is narrow: w = 2 and W = 6 give 6,
      // while w = 2 and W = 2 give 4.
      case 9: out.line(A.x, A.y, B.x, B.y, colour, std::max(w, 2 * std::max(W / 2, w))); break;
      default: break;
    }
    // Wedges and hashes are finished here, so a dative bond that carries one of these stereo
    // values gets no shaft or arrow head.
    if (r.stereo == BS_WEDGE || r.stereo == BS_HASH || r.stereo == BS_HOLLOW_WEDGE) continue;
    // Measured again because A and B may have been moved in from the atoms.
    const float l = length(B - A);
    if (!(l >= 0.01f)) continue;
    const VecPt u = (B - A) * (1 / l);
    const VecPt n{-u.y, u.x};
    if (r.stereo == BS_CROSSED) {
      // Half the distance between the two strokes at each end. Each stroke changes sides on its
      // way, so they cross in the middle; w = 2 with an inner gap of 6 gives max(5, 6) / 2 = 3.
      const float h = std::max(2.5f * w, c.style.inner_bond_gap) / 2;
      const VecPt p = n * h;
      out.line(A.x + p.x, A.y + p.y, B.x - p.x, B.y - p.y, colour, w);
      out.line(A.x - p.x, A.y - p.y, B.x + p.x, B.y + p.y, colour, w);
    } else if (r.bond_type == BT_DATIVE || r.bond_type == BT_HYDROGEN) {
      const float m = std::max(1.6f * w, 1.5f);
      // Length of the arrow head, 5.2 at w = 2. It is zero for a hydrogen bond, whose shaft
      // therefore reaches B.
      const float H = r.bond_type == BT_DATIVE ? std::max(2.6f * w, 4.0f) : 0.0f;
      // The shaft stops at the base of the head, so its square or round end does not show beside
      // the tip.
      const VecPt shaft_end = B - u * H;
      SceneItem& shaft = out.line(A.x, A.y, shaft_end.x, shaft_end.y, colour, w);
      if (c.style.noncovalent_dashed) {
        shaft.dash = 2 * m;
        shaft.gap = 1.4f * m;
        shaft.round_cap = false;
      } else {
        // A very short dash with round caps paints as a dot. At w = 2, m is 3.2, which gives
        // dashes of 0.2 and gaps of 5.12.
        shaft.dash = 0.1f * w;
        shaft.gap = 1.6f * m;
        shaft.round_cap = true;
      }
      if (r.bond_type == BT_DATIVE)
        out.polygon({B, shaft_end + n * (0.42f * H), shaft_end - n * (0.42f * H)}, colour);
    }
  }
}

}  // namespace

// Appends the bond layers in painting order: decorated bonds, wide joins, mitered lines, hapto
// lines, brackets. Later ones cover earlier ones, so moving a block changes the picture.
void draw_bonds(PlanContext& c, PlanSink& out) {
  const MoleculeGraph& g = c.graph;
  special_bonds(c, out);

  const DepthCue cue = depth_cue(g);
  const std::function<bool(int)> has_label = [&c](int a) { return c.labelled(a); };
  const ScreenMap to_scene = [&c](float x, float y) { return c.map(x, y); };

  std::vector<BondPolygon> joins;
  compute_wide_join_geometry(g, to_scene, has_label, std::max(c.W / 2, std::max(c.w / 2, 0.6f) + 0.5f), joins,
                             c.only_atoms);
  for (BondPolygon& p : joins) {
    // A join is owned by its atom, as pass_by_bond expects for this pass, while its tag names the
    // bond whose colour it takes.
    out.owner(OwnedPass::kWideJoins, p.atom);
    out.at(PlanPart::kBond, -1, p.bond);
    out.polygon(std::move(p.points),
                depth_faded_color(g, p.bond, cue.enabled, cue.zmin, cue.zmax, bond_color_text(g, p.bond, c.style)));
  }

  // Per-slot tables for the mitered outlines. Atoms without a record keep zero flags and a null
  // ink pointer; the others point into c.labels, which must stay unchanged until the geometry is
  // computed.
  BondLabels labels;
  labels.boxes = true;
  const size_t slots = size_t(g.atom_slot_count);
  labels.has.assign(slots, 0);
  labels.half_size.assign(slots, VecPt{0, 0});
  labels.offset.assign(slots, VecPt{0, 0});
  labels.ink.assign(slots, nullptr);
  for (const auto& [a, rec] : c.labels) {
    if (a < 0 || size_t(a) >= slots) continue;
    labels.has[size_t(a)] = BondLabels::kBox | BondLabels::kOffset | BondLabels::kInk;
    labels.half_size[size_t(a)] = {rec.size.x / 2, rec.size.y / 2};
    labels.offset[size_t(a)] = {rec.shift, 0};
    labels.ink[size_t(a)] = &rec.ink;
  }
  guirender::MiterStrokeParams params;
  params.bond_width = c.w;
  params.inner_bond_gap = c.style.inner_bond_gap;
  params.inner_bond_width = c.style.inner_bond_width;
  params.inner_bond_length_ratio = c.style.inner_bond_length_ratio;
  params.triple_bond_gap = c.style.triple_bond_gap;
  params.wedge_width = c.W;
  params.crossing_gap = 1.25f * c.w;
  std::vector<BondPolygon> polys;
  // only_bonds names the bonds to outline and line_bonds those whose lines the outlines read. A
  // full build passes null instead of a subset.
  const BondSubset subset{c.only_bonds, c.line_bonds};
  compute_mitered_bond_geometry(g, c.kekule, c.ring_of_bond, c.ring_centres, to_scene, has_label, labels, c.mL,
                                params, polys, c.only_bonds ? &subset : nullptr);
  for (BondPolygon& p : polys) {
    out.owner(OwnedPass::kBondLines, p.bond);
    // A colour of 0 means that the bond has none of its own and takes the style's.
    const bool own = p.bond >= 0 && p.bond < g.bond_slot_count && g.bonds[size_t(p.bond)].color != 0;
    const std::string colour = own ? rgb_hex_upper(uint32_t(g.bonds[size_t(p.bond)].color)) : c.style.bond_color;
    out.at(PlanPart::kBond, -1, p.bond);
    out.polygon(std::move(p.points), depth_faded_color(g, p.bond, cue.enabled, cue.zmin, cue.zmax, colour));
  }

  // Hapto lines, from the coordination perception of the preparation; the
  // centroids from the coordinates as they are now.
  out.owner(OwnedPass::kShared, -1);
  for (const MoleculeGraph::HaptoRingCentre& h : g.coordination.get().ring_centres) {
    if (!g.is_atom_live(h.metal)) continue;
    const VecPt M = c.pos[size_t(h.metal)];
    const VecPt centroid = hapto_ring_centroid(g, h.ring_atoms);
    const VecPt C = c.map(centroid.x, centroid.y);
    const float L = length(C - M);
    // Skips a metal lying on its ring's centroid, which also keeps the division by L below sound.
    if (L < 0.5f) continue;
    float cut = 0;
    if (const auto it = c.labels.find(h.metal); it != c.labels.end())
      cut = std::min(c.mL + std::max(it->second.size.x / 2, it->second.size.y / 2), 0.45f * L);
    // The line starts outside the metal's label, but never gives up more than 45 % of its length.
    // A 30 by 20 label with mL = 2 cuts 17 from a line of 40, and 13.5 from one of 30.
    const VecPt s = M + (C - M) * (cut / L);
    out.at(PlanPart::kHapto, h.metal);
    out.line(s.x, s.y, C.x, C.y, c.style.bond_color, c.w);
  }

  out.at(PlanPart::kBracket);
  if (!g.polymer_sgroups.empty())
    for (const auto& line : group_label_anchors(g).brackets)
      for (size_t i = 1; i < line.size(); ++i) {
        const VecPt a = c.map(line[i - 1].x, line[i - 1].y), b = c.map(line[i].x, line[i].y);
        out.line(a.x, a.y, b.x, b.y, c.style.bond_color, c.w);
      }
}

// Covers the meeting point of the bonds at an unlabelled atom with a disc as wide as its widest
// bond needs. Atoms with fewer than two bonds have no joint.
void draw_joint_discs(PlanContext& c, PlanSink& out) {
  if (!c.style.joint_discs) return;
  const MoleculeGraph& g = c.graph;
  for (int32_t a : g.atom_slots()) {
    if (g.atom_hidden_by_contraction(a) || c.labelled(a) || !c.draws_atom(a)) continue;
    const std::vector<int32_t> bonds = g.incident_bonds(a);
    if (bonds.size() < 2) continue;
    float r = c.w / 2;
    for (int32_t b : bonds) {
      const BondRecord& br = g.bonds[size_t(b)];
      int order;
      if (br.aromatic) {
        const auto it = c.kekule.find(b);
        // An aromatic bond missing from the Kekulé table counts as order 0 and does not widen the
        // disc.
        order = it == c.kekule.end() ? 0 : it->second;
      } else {
        order = br.bond_type == BT_DOUBLE ? 2 : br.order;
      }
      // Only a double bond outside the rings widens the disc: w = 2 and a gap of 6 give 1 + 3 = 4.
      // A triple bond gives 1 + 6 = 7, in a ring or not.
      if (order == 2 && bond_ring_index(c.ring_of_bond, b) < 0) r = std::max(r, c.w / 2 + c.style.inner_bond_gap / 2);
      if (order == 3) r = std::max(r, c.w / 2 + c.style.inner_bond_gap);
      if (br.stereo == BS_WEDGE || br.stereo == BS_HASH || br.stereo == BS_BOLD) r = std::max(r, c.W / 2);
    }
    const VecPt P = c.pos[size_t(a)];
    out.owner(OwnedPass::kJointDiscs, a);
    out.at(PlanPart::kJointDisc, a);
    out.circle(P.x, P.y, r, c.style.bond_color);
  }
}

}  // namespace plan_detail
}  // namespace quorvane
