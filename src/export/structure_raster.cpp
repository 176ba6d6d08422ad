#include "export/structure_raster.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <new>
#include <unordered_map>

#include "chem/aromaticity.h"
#include "chem/kekule_patterns.h"
#include "chem/sssr.h"
#include "depict/atom_labels.h"
#include "depict/bond_strokes.h"
#include "depict/chem_label.h"
#include "depict/mitered_bonds.h"
#include "depict/orbital_shapes.h"
#include "depict/polymer_brackets.h"
#include "depict/rich_markup.h"
#include "depict/structure_scene.h"
#include "export/label_font.h"
#include "export/raster_canvas.h"
#include "export/raster_overlays.h"
#include "layout2d/coordination.h"
#include "layout2d/coordgen_layout.h"

namespace quorvane {

namespace {

using Pt = bondgeom::Pt;

// The part of a label from its last letter on ("CH2" of "H2C..."), empty without one.
std::string label_tail_from_last_letter(const std::string& t) {
  for (size_t i = t.size(); i-- > 0;)
    if (std::isalpha(static_cast<unsigned char>(t[i]))) return t.substr(i);
  return "";
}

std::string label_isomer_prefix(const std::string& t) {
  return is_isomer_alkyl_at(t, 0) ? t.substr(0, 1) : "";
}

std::string label_first_letter(const std::string& t) {
  const size_t at = label_isomer_prefix(t).size();
  return at < t.size() ? t.substr(at, 1) : "";
}

// Horizontal shift of a label's centre so that the letter its bonds meet
// sits on the atom.
float label_anchor_offset(float sx, float sy, float width, float first, float tail, float tail_first, float prefix) {
  if (sx > 0.45f) return tail > 0 ? -(width / 2 - tail + tail_first / 2) : 0;
  if (sx < -0.45f || std::fabs(sy) > 0.45f) return first > 0 ? width / 2 - prefix - first / 2 : 0;
  return 0;
}

Rgb8 depth_cue(Rgb8 c, float mean_z, bool has_depth, float zmin, float zmax) {
  if (!has_depth || !(zmax - zmin > 1e-6f) || std::isnan(mean_z)) return c;
  const float t = std::min((zmax - mean_z) / (zmax - zmin), 1.0f);
  if (!(t > 0)) return c;
  auto ch = [&](uint8_t v) { return uint8_t(std::floor(v + (255 - v) * 0.65f * t + 0.5f)); };
  return {ch(c.r), ch(c.g), ch(c.b)};
}

float len(Pt a, Pt b) { return std::hypot(b.x - a.x, b.y - a.y); }

struct Renderer {
  MoleculeGraph& g;
  const Style& orig;  // lengths below are its values in canvas pixels
  const LabelFont& font;
  RasterCanvas canvas;
  float ppu = 0, pad = 0, k = 0, w = 0, gi = 0, tg = 0, W = 0, h = 0, f = 0, m = 0;
  float minx = 1e9f, miny = 1e9f;
  Rgb8 background, bond_default;
  std::map<int, std::string> text, colour;
  std::map<int, Pt> half, offset;
  std::map<int, std::vector<labelink::InkBox>> ink;
  RingSet rings;
  std::map<int, int> kekule;
  std::unordered_map<int, int> ring_of_bond;
  std::vector<Pt> ring_centres;
  float zmin = 0, zmax = 0;
  bool has_depth = false;

  Renderer(MoleculeGraph& graph, const Style& style, const LabelFont& lf) : g(graph), orig(style), font(lf) {}

  Pt at(int a) const {
    const AtomRecord& r = g.atoms[size_t(a)];
    return {(r.x - minx) * ppu + pad, (r.y - miny) * ppu + pad};
  }
  MoleculeGraph::PointMap transform() const {
    return [this](float x, float y) { return Pt{(x - minx) * ppu + pad, (y - miny) * ppu + pad}; };
  }
  bool visible(int a) const { return g.atom_live[size_t(a)] && !g.atom_hidden_by_contraction(a); }
  bool labelled(int a) const { return text.count(a) != 0; }
  Rgb8 bond_colour(int b) const { return g.bonds[size_t(b)].color ? rgb_of(g.bonds[size_t(b)].color) : bond_default; }

  void label_prepass() {
    for (int32_t a : g.atom_slots()) {
      if (!visible(a)) continue;
      const std::string t = atom_label_text(g, a, orig);
      if (t.empty()) continue;
      std::string c;
      const std::string drawn = atom_label_color_markup(g, a, orig, t, c);
      text[a] = drawn;
      colour[a] = c;
      const float L = font.text_width(drawn, f);
      half[a] = {L / 2, f / 2};
      float sx = 0, sy = 0;
      g.neighbor_direction_sum(a, sx, sy);
      const std::string plain = strip_rich_markup(t);
      const std::string tail = label_tail_from_last_letter(plain), prefix = label_isomer_prefix(plain);
      const std::string first = label_first_letter(plain);
      auto cw = [&](const std::string& s, float size) { return s.empty() ? 0.0f : ttf_advance_width(font, s, size); };
      const float tail_w = tail.empty() ? 0 : font.text_width(tail, f);
      offset[a] = {label_anchor_offset(sx, sy, L, cw(first, f), tail_w, cw(tail.substr(0, 1), f), cw(prefix, 0.62f * f)),
                   0};
    }
  }

  bool bounds() {
    float maxx = -1e9f, maxy = -1e9f;
    auto grow = [&](float x, float y, float ex, float ey) {
      minx = std::min(minx, x - ex), maxx = std::max(maxx, x + ex);
      miny = std::min(miny, y - ey), maxy = std::max(maxy, y + ey);
    };
    for (int32_t a : g.atom_slots()) {
      if (!visible(a)) continue;
      float ex = 0, ey = 0;
      if (labelled(a)) {
        ex = std::fabs(offset[a].x) + half[a].x + 0.6f * f + m;
        ey = 0.6f * f + half[a].y + m + (g.nh_vertical_side(a, orig) != 0 ? 0.64f * f : 0);
      }
      if (!atom_number_label(g, a, orig).empty()) ex = std::max(ex, 1.3f * f), ey = std::max(ey, 1.3f * f);
      if (!atom_map_label(g, a, orig).empty()) ex = std::max(ex, 1.28f * f), ey = std::max(ey, 1.28f * f);
      grow(g.atoms[size_t(a)].x, g.atoms[size_t(a)].y, ex / ppu, ey / ppu);
    }
    if (!g.orbitals.empty()) {
      for (const OrbitalShape& s : orbital_shapes(g, {}))
        for (const VecPt& p : s.outline) grow(p.x, p.y, 0, 0);
      for (const TrajectoryGuide& t : burgi_dunitz_guides(g)) {
        for (const auto& [p, q] : t.segments) grow(p.x, p.y, 0, 0), grow(q.x, q.y, 0, 0);
        for (const VecPt& p : t.head) grow(p.x, p.y, 0, 0);
      }
    }
    const double cw = std::ceil(double(maxx - minx) * ppu + 2.0 * pad);
    const double ch = std::ceil(double(maxy - miny) * ppu + 2.0 * pad);
    if (!(cw >= 1 && cw <= kMaxRenderCanvasSide && ch >= 1 && ch <= kMaxRenderCanvasSide)) return false;
    return canvas.reset(int(cw), int(ch), background);
  }

  void ink_and_rings() {
    for (const auto& [a, t] : text) {
      const Pt p = at(a);
      const float cx = p.x + offset[a].x, cy = p.y + offset[a].y;
      ink[a] = chem_label_ink(font, t, cx, cy, f);
      if (const int side = g.nh_vertical_side(a, orig)) {
        const std::vector<labelink::InkBox> hb = chem_label_ink(font, "H", cx, cy + 0.64f * float(side) * f, f);
        ink[a].insert(ink[a].end(), hb.begin(), hb.end());
      }
    }
    bool aromatic_ring = false;
    for (const Ring& r : rings) {
      bool all = !r.empty();
      for (int32_t a : r) all = all && g.atoms[size_t(a)].aromatic;
      aromatic_ring = aromatic_ring || all;
    }
    if (aromatic_ring) kekule = compute_kekule_orders(g, rings);
    for (size_t i = 0; i < rings.size(); ++i) {
      Pt c{0, 0};
      for (int32_t a : rings[i]) {
        const Pt p = at(a);
        c.x += p.x, c.y += p.y;
      }
      c.x /= float(rings[i].size()), c.y /= float(rings[i].size());
      ring_centres.push_back(c);
      for (int32_t b : g.bond_slots()) {
        const BondRecord& br = g.bonds[size_t(b)];
        if (std::find(rings[i].begin(), rings[i].end(), br.atom1) != rings[i].end() &&
            std::find(rings[i].begin(), rings[i].end(), br.atom2) != rings[i].end())
          ring_of_bond[b] = int(i);
      }
    }
  }

  void fill_polys(const std::vector<std::vector<VecPt>>& polys, Rgb8 c) {
    for (const auto& p : polys) canvas.fill_polygon(p, c);
  }

  void decorated_bonds() {
    const auto has_label = [this](int32_t a) { return labelled(a); };
    const BondHeadMetrics metrics = bond_head_metrics(w, W, h);
    for (int32_t b : g.bond_slots()) {
      if (g.bond_hidden_by_contraction(b) || g.bond_in_skip_set(b)) continue;
      const BondRecord& br = g.bonds[size_t(b)];
      const int code = br.stereo;
      const bool decorated = code == 1 || code == 2 || code == 3 || code == 8 || code == 9 || code == 10 || code == 11;
      if (!decorated && br.bond_type != BT_DATIVE && br.bond_type != BT_HYDROGEN) continue;
      const Rgb8 c = bond_colour(b);
      Pt A = at(br.atom1), B = at(br.atom2);
      const float full = len(A, B);
      float cut_a = 0, cut_b = 0;
      if (full >= 0.1f && (labelled(br.atom1) || labelled(br.atom2))) {
        float sl, el, so, eo;
        bond_end_half_widths(code, w, W, sl, el, so, eo);
        const Pt u{(B.x - A.x) / full, (B.y - A.y) / full};
        const ClearanceMargins margins{m, full};
        if (labelled(br.atom1)) cut_a = label_clearance_along_bond(margins, A, u, ink[br.atom1], sl, so);
        if (labelled(br.atom2)) cut_b = label_clearance_along_bond(margins, B, {-u.x, -u.y}, ink[br.atom2], el, eo);
        if (cut_a + cut_b >= full - 1) cut_a = cut_b = 0;
        A = {A.x + u.x * cut_a, A.y + u.y * cut_a};
        B = {B.x - u.x * cut_b, B.y - u.y * cut_b};
      }
      const float l = len(A, B);
      if (l < 0.5f) continue;
      const Pt u{(B.x - A.x) / l, (B.y - A.y) / l}, n{-u.y, u.x};
      const float q = std::max(w / 2, 0.6f), Q = std::max(W / 2, q + 0.5f);
      switch (code) {
        case 1:
        case 2: {
          std::vector<std::vector<VecPt>> polys;
          VecPt dir;
          bool have_dir = false, hash_to_end = false;
          if (code == 1) have_dir = g.terminal_bond_direction(b, br.atom2, has_label, transform(), dir);
          else hash_to_end = g.has_no_drawn_bonds(b, br.atom2, has_label);
          bond_decoration_geometry(A, B, code, metrics, have_dir ? &dir : nullptr, polys, cut_a, cut_b, hash_to_end);
          fill_polys(polys, c);
          continue;
        }
        case 3: {
          const std::vector<VecPt> pts = wavy_line_points(A, B, w, W);
          for (size_t i = 0; i + 1 < pts.size(); ++i) fill_thick_line(canvas, pts[i], pts[i + 1], w, c);
          for (size_t i = 1; i + 1 < pts.size(); ++i) canvas.fill_disc(pts[i].x, pts[i].y, w / 2, c);
          continue;
        }
        case 8: {
          const int count = std::max(int(std::floor(l / (6 * k))), 2);
          for (int i = 0; i <= count; ++i)
            canvas.fill_disc(A.x + (B.x - A.x) * i / count, A.y + (B.y - A.y) * i / count, 0.55f * w, c);
          continue;
        }
        case 9:
          canvas.fill_polygon({{A.x + Q * n.x, A.y + Q * n.y}, {B.x + Q * n.x, B.y + Q * n.y},
                               {B.x - Q * n.x, B.y - Q * n.y}, {A.x - Q * n.x, A.y - Q * n.y}},
                              c);
          continue;
        case 10: {
          const float cc = std::max(2.5f * w, gi) / 2;
          fill_thick_line(canvas, {A.x + cc * n.x, A.y + cc * n.y}, {B.x - cc * n.x, B.y - cc * n.y}, w, c);
          fill_thick_line(canvas, {A.x - cc * n.x, A.y - cc * n.y}, {B.x + cc * n.x, B.y + cc * n.y}, w, c);
          continue;
        }
        case 11: {
          const Pt p[4] = {{A.x + q * n.x, A.y + q * n.y}, {B.x + Q * n.x, B.y + Q * n.y},
                           {B.x - Q * n.x, B.y - Q * n.y}, {A.x - q * n.x, A.y - q * n.y}};
          const float lw = std::max(0.8f * w, 0.5f);
          for (int i = 0; i < 4; ++i) fill_thick_line(canvas, p[i], p[(i + 1) % 4], lw, c);
          continue;
        }
        default:
          break;
      }
      // Dative (arrowhead at the second atom) and hydrogen bonds.
      const float t = br.bond_type == BT_DATIVE ? std::max(2.6f * w, 4 * k) : 0;
      const float shaft = std::max(l - t, 0.0f), d = 5 * k;
      if (orig.noncovalent_dashed) {
        for (int i = 0; i * d < shaft && i < 100000; ++i) {
          const float s0 = i * d, s1 = std::min(i * d + 0.55f * d, shaft);
          fill_thick_line(canvas, {A.x + u.x * s0, A.y + u.y * s0}, {A.x + u.x * s1, A.y + u.y * s1}, w, c);
        }
      } else {
        const int N = std::min(std::max(int(std::floor(shaft / d)), 1), 100000);
        for (int i = 0; i <= N; ++i) {
          const float s = i * shaft / N;
          canvas.fill_disc(A.x + u.x * s, A.y + u.y * s, 0.55f * w, c);
        }
      }
      if (br.bond_type == BT_DATIVE)
        canvas.fill_polygon({B,
                             {B.x - t * u.x + 0.42f * t * n.x, B.y - t * u.y + 0.42f * t * n.y},
                             {B.x - t * u.x - 0.42f * t * n.x, B.y - t * u.y - 0.42f * t * n.y}},
                            c);
    }
  }

  Rgb8 cued(int b) const {
    const BondRecord& br = g.bonds[size_t(b)];
    const float mean = (g.atoms[size_t(br.atom1)].z + g.atoms[size_t(br.atom2)].z) / 2;
    return depth_cue(bond_colour(b), mean, has_depth, zmin, zmax);
  }

  void bond_bodies() {
    has_depth = g.depth_range(zmin, zmax);
    const auto has_label = [this](int32_t a) { return labelled(a); };
    const float q = std::max(w / 2, 0.6f);
    std::vector<BondPolygon> joins;
    compute_wide_join_geometry(g, transform(), has_label, std::max(W / 2, q + 0.5f), joins);
    for (const BondPolygon& p : joins)
      if (p.bond >= 0) canvas.fill_polygon(p.points, cued(p.bond));
    guirender::MiterStrokeParams params;
    params.bond_width = w;
    params.inner_bond_gap = gi;
    params.inner_bond_width = orig.inner_bond_width > 0 ? orig.inner_bond_width * k : 0;
    params.inner_bond_length_ratio = orig.inner_bond_length_ratio;
    params.triple_bond_gap = tg;
    params.wedge_width = W;
    params.crossing_gap = 1.25f * w;
    std::vector<BondPolygon> polys;
    compute_mitered_bond_geometry(g, kekule, ring_of_bond, ring_centres, transform(), has_label, &half, &offset, m,
                                  params, polys, &ink);
    for (const BondPolygon& p : polys)
      if (p.bond >= 0) canvas.fill_polygon(p.points, cued(p.bond));
  }

  void coordination_lines() {
    for (const MoleculeGraph::HaptoRingCentre& e : g.coordination.ring_centres) {
      if (e.metal < 0 || e.metal >= g.atom_slot_count || !g.atom_live[size_t(e.metal)]) continue;
      Pt P = at(e.metal);
      const Pt Z = transform()(e.x, e.y);
      const float d = len(P, Z);
      if (d < 0.5f) continue;
      if (labelled(e.metal)) {
        const float c = std::min(m + std::max(half[e.metal].x, half[e.metal].y), 0.45f * d);
        P = {P.x + (Z.x - P.x) / d * c, P.y + (Z.y - P.y) / d * c};
      }
      fill_thick_line(canvas, P, Z, w, bond_default);
    }
  }

  void brackets() {
    if (g.polymer_sgroups.empty()) return;
    const GroupLabelAnchors anchors = group_label_anchors(g);
    const auto map = transform();
    for (const std::vector<VecPt>& line : anchors.brackets)
      for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Pt a = map(line[i].x, line[i].y), b = map(line[i + 1].x, line[i + 1].y);
        if (len(a, b) >= 1e-6f) fill_thick_line(canvas, a, b, w, bond_default);
      }
    const float s = 0.85f * f;
    for (const BracketLabel& l : anchors.labels) {
      const Pt p = map(l.x, l.y);
      canvas.draw_centered_text(font, l.text, p.x + 0.08f * l.nx * std::fabs(l.bond_length * ppu) + 0.275f * s * float(l.text.size()),
                                p.y + 0.35f * s, s, bond_default);
    }
  }

  void joint_discs() {
    if (!orig.joint_discs) return;
    for (int32_t a : g.atom_slots()) {
      if (!visible(a) || labelled(a)) continue;
      const std::vector<int32_t> inc = g.incident_bonds(a);
      if (inc.size() < 2) continue;
      float r = w / 2;
      for (int32_t b : inc) {
        const BondRecord& br = g.bonds[size_t(b)];
        const auto ko = kekule.find(b);
        const int korder = br.aromatic && ko != kekule.end() ? ko->second : 0;
        if (br.order == 3 || korder == 3) r = std::max(w / 2 + gi, r);
        const bool dbl = br.order == 2 || br.bond_type == BT_DOUBLE || korder == 2;
        if (dbl && ring_of_bond.count(b) == 0) r = std::max(gi / 2 + w / 2, r);
        if (br.stereo == 1 || br.stereo == 2 || br.stereo == 9) r = std::max(r, W / 2);
      }
      const Pt p = at(a);
      canvas.fill_disc(p.x, p.y, r, bond_default);
    }
  }

  void atoms() {
    const float cs = 0.72f * f;
    const Rgb8 charge_default = orig.charge_color.empty() ? bond_default : parse_hex_color(orig.charge_color, bond_default);
    for (int32_t a : g.atom_slots()) {
      if (!visible(a)) continue;
      const AtomRecord& ar = g.atoms[size_t(a)];
      const Pt p = at(a);
      const std::string charge = atom_charge_label(g, a, orig);
      const int radicals = ar.radical;
      if (labelled(a)) {
        const std::string& t = text[a];
        Rgb8 lc = bond_default;
        if (!colour[a].empty()) lc = parse_hex_color(colour[a], bond_default);
        else if (auto e = orig.element_color.find(ar.elem); e != orig.element_color.end())
          lc = parse_hex_color(e->second, bond_default);
        const float cx = p.x + offset[a].x, cy = p.y + offset[a].y;
        const float L = 2 * half[a].x, top = cy - f / 2;
        if (font.ok) {
          float pen = cx - L / 2;
          for (const ChemRun& run : chem_label_runs(t)) {
            const float rs = script_font_size(f, run.script) * run.size;
            const Rgb8 rc = (run.colour & 0x1000000) ? rgb_of(run.colour & 0xFFFFFF) : lc;
            canvas.draw_label_run(font, run, pen, top + script_baseline_offset(f, run.script), rs, rc);
            pen += ttf_advance_width(font, run.text, rs);
          }
        }
        if (radicals) {
          const RadicalDots dots = radical_dot_row(radicals, f, cx, cy, half[a].y);
          for (int i = 0; i < dots.count; ++i) canvas.fill_disc(dots.x[i], dots.y, dots.radius, lc);
        }
        if (const int side = g.nh_vertical_side(a, orig))
          canvas.draw_centered_label(font, "H", cx, cy + 0.64f * float(side) * f, f,
                                     parse_hex_color(nh_hydrogen_color(g, a, orig), bond_default));
        if (!charge.empty()) {
          const float gap = orig.charge_circled ? 0.3f * cs : k;
          const float x = cx + L / 2 + gap + font.text_width(charge, cs) / 2;
          const float y = top + script_baseline_offset(f, 1) + cs / 2;
          draw_raster_charge(canvas, g, orig, font, a, charge, x, y, cs, lc, charge_default, ppu);
        }
        continue;
      }
      const bool bonded = !g.incident_bonds(a).empty();
      if (charge.empty() && !bonded) canvas.fill_disc(p.x, p.y, 3.5f * k, bond_default);
      if (!charge.empty()) {
        const VecPt d = g.free_direction(a);
        draw_raster_charge(canvas, g, orig, font, a, charge, p.x + 0.75f * f * d.x, p.y + 0.75f * f * d.y, cs,
                           bond_default, charge_default, ppu);
      }
      if (radicals) {
        const int n = std::min(radicals, 3);
        const float r = std::max(1.6f, 0.085f * f);
        for (int i = 0; i < n; ++i) canvas.fill_disc(p.x + 3 * r * (i - (n - 1) / 2.0f), p.y - 0.55f * f, r, bond_default);
      }
    }
  }

  void numbers_maps_centres() {
    if (orig.atom_number_mode != 0 || orig.atom_map_mode != 0)
      for (int32_t a : g.atom_slots()) {
        if (!visible(a)) continue;
        const Pt p = at(a);
        const std::string num = orig.atom_number_mode != 0 ? atom_number_label(g, a, orig) : "";
        if (!num.empty()) {
          const VecPt d = g.free_direction_nth(a, 0);
          canvas.draw_centered_text(font, num, p.x + 0.75f * f * d.x, p.y + 0.75f * f * d.y, 0.55f * f, bond_default);
        }
        const std::string map = orig.atom_map_mode != 0 ? atom_map_label(g, a, orig) : "";
        if (!map.empty()) {
          const VecPt d = g.free_direction_nth(a, num.empty() ? 0 : 1);
          canvas.draw_centered_text(font, map, p.x + 0.8f * f * d.x, p.y + 0.8f * f * d.y, 0.48f * f, {123, 31, 162});
        }
      }
    if (orig.reaction_center_mode == 0) return;
    for (int32_t b : g.bond_slots()) {
      const int flags = g.reaction_center_mark(b, orig);
      const BondRecord& br = g.bonds[size_t(b)];
      if (!flags || !g.atom_live[size_t(br.atom1)] || !g.atom_live[size_t(br.atom2)]) continue;
      Pt A = at(br.atom1), B = at(br.atom2);
      const bool la = !atom_label_text(g, br.atom1, orig).empty(), lb = !atom_label_text(g, br.atom2, orig).empty();
      const float d = len(A, B);
      if ((la || lb) && d >= 1e-6f) {
        const float c = std::min(0.4f * d, 0.62f * f);
        const Pt u{(B.x - A.x) / d, (B.y - A.y) / d};
        if (la) A = {A.x + u.x * c, A.y + u.y * c};
        if (lb) B = {B.x - u.x * c, B.y - u.y * c};
      }
      const Pt M{(A.x + B.x) / 2, (A.y + B.y) / 2};
      const float dl = len(A, B);
      const Pt u = dl < 1e-6f ? Pt{1, 0} : Pt{(B.x - A.x) / dl, (B.y - A.y) / dl};
      const float arm = 3.2f * w;
      const Rgb8 c = (flags & 1) ? Rgb8{46, 125, 50} : (flags & 2) ? Rgb8{198, 40, 40} : Rgb8{230, 81, 0};
      if (flags & 3) {
        for (float angle : {float(M_PI / 4), float(-M_PI / 4)}) {
          const Pt v{u.x * std::cos(angle) - u.y * std::sin(angle), u.x * std::sin(angle) + u.y * std::cos(angle)};
          fill_thick_line(canvas, {M.x - arm * v.x, M.y - arm * v.y}, {M.x + arm * v.x, M.y + arm * v.y}, 0.9f * w, c);
        }
      } else if (flags & 4) {
        const Pt n{-u.y, u.x};
        fill_thick_line(canvas, {M.x - arm * n.x, M.y - arm * n.y}, {M.x + arm * n.x, M.y + arm * n.y}, 0.9f * w, c);
      }
    }
  }
};

}  // namespace

bool render_raster_image(MoleculeGraph& graph, const Style& style, RasterImage& image, const RasterOptions& options) {
  RingSet rings = find_sssr(graph);
  perceive_coordination(graph);
  bool any_aromatic = false;
  for (int32_t a : graph.atom_slots()) any_aromatic = any_aromatic || graph.atoms[size_t(a)].aromatic;
  if (!any_aromatic) perceive_aromaticity(graph, rings);
  if (graph.live_atom_count <= 0) return false;
  for (int32_t a : graph.atom_slots()) {
    if (std::isnan(graph.atoms[size_t(a)].x)) {
      layout_2d(graph, 1.0f);
      rings = find_sssr(graph);
    }
    break;
  }

  Renderer r(graph, style, cached_label_font(options.font_file));
  const float s = float(std::max(options.scale, 1));
  r.ppu = style.bond_length * s * 4;
  r.pad = style.padding * s * 4;
  r.k = r.ppu / std::max(style.bond_length, 1.0f);
  r.w = style.bond_width * r.k;
  r.gi = style.inner_bond_gap * r.k;
  r.tg = style.triple_bond_gap * r.k;
  r.W = style.wedge_width * r.k;
  r.h = style.hash_spacing * r.k;
  r.f = std::max(style.font_size * r.k, 6.0f);
  r.m = r.f * style.label_margin;
  r.rings = std::move(rings);
  r.background = parse_hex_color(style.background, {255, 255, 255});
  r.bond_default = parse_hex_color(style.bond_color, {26, 26, 26});

  r.label_prepass();
  if (!r.bounds()) return false;
  r.ink_and_rings();

  for (const RingFill& fill : graph.ring_fills) {
    if (!graph.is_atom_cycle(fill.atoms)) continue;
    std::vector<VecPt> pts;
    for (int32_t a : fill.atoms) pts.push_back(r.at(a));
    r.canvas.fill_polygon(pts, rgb_of(fill.color_rgb));
  }
  const MoleculeGraph::PointMap map = r.transform();
  draw_raster_highlights(r.canvas, graph, style, map, r.ppu, false);
  draw_raster_orbitals(r.canvas, graph, style, map, r.ppu, false);
  r.decorated_bonds();
  r.bond_bodies();
  r.coordination_lines();
  r.brackets();
  r.joint_discs();
  r.atoms();
  r.numbers_maps_centres();
  draw_raster_orbitals(r.canvas, graph, style, map, r.ppu, true);
  draw_raster_highlights(r.canvas, graph, style, map, r.ppu, true);

  const int ow = r.canvas.width / 4, oh = r.canvas.height / 4;
  if (ow < 1 || oh < 1) return false;
  std::vector<uint8_t> px;
  try {
    px.resize(size_t(ow) * size_t(oh) * 3);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x) {
      unsigned sum[3] = {0, 0, 0};
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx) {
          const Rgb8 c = r.canvas.at(x * 4 + dx, y * 4 + dy);
          sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
        }
      uint8_t* o = &px[(size_t(y) * size_t(ow) + size_t(x)) * 3];
      o[0] = uint8_t(sum[0] / 16), o[1] = uint8_t(sum[1] / 16), o[2] = uint8_t(sum[2] / 16);
    }
  image.width = ow;
  image.height = oh;
  image.pixels = std::move(px);
  return true;
}

}  // namespace quorvane
