/*
 * Draws the parts of a structure on an ImGui draw list: bonds, wide joins, bond decorations,
 * highlights, ring fills and polymer brackets. For bonds, joins and decorations, the depict
 * functions compute shapes in screen points, and the code here converts point types and fills or
 * strokes the result. Bond and join polygons get their colour per bond from BondColourer, which
 * also fades distant bonds; a decoration takes one colour from its caller. Highlights and ring
 * fills are worked out here directly from the graph, skipping entries whose atoms or bonds are no
 * longer live.
 */
#include "gui/canvas/structure_painters.h"

#include <algorithm>
#include <cmath>

#include "depict/bond_decorations.h"
#include "depict/polymer_brackets.h"
#include "platform/ui/imgui_compat.h"

namespace quorvane {

namespace {

bondgeom::Pt pt(ImVec2 p) { return {p.x, p.y}; }
ImVec2 iv(VecPt p) { return ImVec2(p.x, p.y); }

// max_corners must not exceed the buffer's 8 points; the callers pass 6 and 4. Corners beyond the
// limit are dropped, and polygons with fewer than three are skipped.
void fill_polygons(ImDrawList* list, const std::vector<BondPolygon>& polys, const BondColourer& colour,
                   size_t max_corners) {
  ImVec2 buffer[8];
  for (const BondPolygon& poly : polys) {
    const size_t n = std::min(poly.points.size(), max_corners);
    if (n < 3) continue;
    for (size_t i = 0; i < n; ++i) buffer[i] = iv(poly.points[i]);
    list->AddConvexPolyFilled(buffer, int(n), colour(poly.bond));
  }
}

}  // namespace

// Takes 0xRRGGBB and ignores the top byte: 0xFF8000 gives red 255, green 128, blue 0 at full
// opacity.
ImU32 opaque_model_colour(int32_t rgb) {
  const uint32_t v = uint32_t(rgb);
  return IM_COL32((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, 0xFF);
}

// Moves each channel up to 65% of the way to white and keeps the alpha, so even the farthest bond
// stays visible on a white page. A channel of 26 becomes 175 at f = 1 and 100 at f = 0.5.
ImU32 fade_towards_white(ImU32 colour, float f) {
  // The negated test also returns the plain colour for a NaN factor.
  if (!(f > 0)) return colour;
  f = std::min(f, 1.0f);
  ImU32 out = colour & IM_COL32_A_MASK;
  for (int shift : {0, 8, 16}) {
    const float c = float((colour >> shift) & 0xFF);
    const unsigned v = unsigned(c + (255 - c) * 0.65f * f + 0.5f);
    out |= ImU32(std::min(v, 255u)) << shift;
  }
  return out;
}

BondColourer::BondColourer(const MoleculeGraph& g, ImU32 default_colour) : graph(g), fallback(default_colour) {
  float lo = 0, hi = 0;
  // Depth fading is switched on only for a real spread in z, which also keeps the division by zmax
  // - zmin in operator() away from zero.
  if (g.depth_range(lo, hi) && hi - lo > 1e-6f) {
    depth = true;
    zmin = lo;
    zmax = hi;
  }
}

// Fades by the mean z of the bond's two atoms: the largest z keeps its colour, the smallest fades
// fully. With z from -2 to 2, a bond at mean 0 gets a factor of 0.5. A bond index outside the
// graph gets the fallback colour.
ImU32 BondColourer::operator()(int bond) const {
  if (bond < 0 || bond >= graph.bond_slot_count) return fallback;
  const BondRecord& b = graph.bonds[size_t(bond)];
  ImU32 c = b.color != 0 ? opaque_model_colour(int32_t(b.color)) : fallback;
  if (!depth || !graph.is_atom_live(b.atom1) || !graph.is_atom_live(b.atom2)) return c;
  const float z = 0.5f * (graph.atoms[size_t(b.atom1)].z + graph.atoms[size_t(b.atom2)].z);
  if (std::isnan(z)) return c;
  return fade_towards_white(c, std::clamp((zmax - z) / (zmax - zmin), 0.0f, 1.0f));
}

namespace guirender {

void draw_mitered_bonds(ImDrawList* list, const MoleculeGraph& graph, const std::map<int, int>& kekule_orders,
                        const std::unordered_map<int, int>& ring_of_bond, const std::vector<ImVec2>& ring_centres,
                        const GraphToScreen& to_screen, const std::function<bool(int)>& atom_has_label,
                        const std::map<int, ImVec2>* label_half_sizes, const std::map<int, ImVec2>* label_offsets,
                        float label_margin, const MiterStrokeParams& params, ImU32 default_colour,
                        const std::map<int, std::vector<labelink::InkBox>>* label_ink) {
  std::vector<bondgeom::Pt> centres(ring_centres.size());
  for (size_t i = 0; i < ring_centres.size(); ++i) centres[i] = pt(ring_centres[i]);
  // The copies are passed on only if the caller gave the maps, so a missing map still arrives as
  // null. The source maps are sorted, so inserting at the end keeps each insertion cheap.
  std::map<int, bondgeom::Pt> halves, offsets;
  if (label_half_sizes)
    for (const auto& [a, v] : *label_half_sizes) halves.emplace_hint(halves.end(), a, pt(v));
  if (label_offsets)
    for (const auto& [a, v] : *label_offsets) offsets.emplace_hint(offsets.end(), a, pt(v));
  const ScreenMap map = [&to_screen](float x, float y) { return pt(to_screen(x, y)); };
  MiterStrokeParams p = params;
  // Replaces whatever gap the caller's params held: a bond width of 2 gives 2.5.
  p.crossing_gap = 1.25f * p.bond_width;
  std::vector<BondPolygon> polys;
  compute_mitered_bond_geometry(graph, kekule_orders, ring_of_bond, centres, map, atom_has_label,
                                label_half_sizes ? &halves : nullptr, label_offsets ? &offsets : nullptr,
                                label_margin, p, polys, label_ink);
  fill_polygons(list, polys, BondColourer(graph, default_colour), 6);
}

void draw_wide_joins(ImDrawList* list, const MoleculeGraph& graph, const GraphToScreen& to_screen,
                     const std::function<bool(int)>& atom_has_label, float bond_width, float wedge_width,
                     ImU32 default_colour) {
  const ScreenMap map = [&to_screen](float x, float y) { return pt(to_screen(x, y)); };
  std::vector<BondPolygon> polys;
  // The size is half the wedge width, but at least half a pixel more than half the bond width,
  // itself taken as 0.6 or more. Bond 1 and wedge 6 give 3; bond 3 and wedge 2 give 2.
  compute_wide_join_geometry(graph, map, atom_has_label,
                             std::max(0.5f * wedge_width, std::max(0.5f * bond_width, 0.6f) + 0.5f), polys);
  fill_polygons(list, polys, BondColourer(graph, default_colour), 4);
}

}  // namespace guirender

// Returns false without painting when bond_decoration_shapes yields nothing for these inputs.
bool draw_bond_decoration(ImDrawList* list, ImVec2 p1, ImVec2 p2, int stereo, ImU32 colour, float bond_width,
                          float wedge_width, float style_scale, int bond_type, float crossed_gap,
                          bool dashed_contacts, const ImVec2* wide_end_direction, float cut_start, float cut_end,
                          float hash_spacing, bool bare_wide_end) {
  DecorationInputs in;
  in.stereo = stereo;
  in.bond_type = bond_type;
  in.bond_width = bond_width;
  in.wedge_width = wedge_width;
  in.style_scale = style_scale;
  in.crossed_gap = crossed_gap;
  in.dashed_contacts = dashed_contacts;
  // Declared outside the block because in keeps a pointer to it until the shapes are computed.
  VecPt dir;
  if (wide_end_direction) {
    dir = {wide_end_direction->x, wide_end_direction->y};
    in.wide_end_direction = &dir;
  }
  in.cut_start = cut_start;
  in.cut_end = cut_end;
  in.hash_spacing = hash_spacing;
  in.bare_wide_end = bare_wide_end;
  std::vector<DecorationShape> shapes;
  if (!bond_decoration_shapes(pt(p1), pt(p2), in, shapes)) return false;
  std::vector<ImVec2> buf;
  for (const DecorationShape& s : shapes) {
    buf.resize(s.points.size());
    for (size_t i = 0; i < s.points.size(); ++i) buf[i] = iv(s.points[i]);
    switch (s.kind) {
      case DecorationShape::kFillConvex:
        if (buf.size() >= 3) list->AddConvexPolyFilled(buf.data(), int(buf.size()), colour);
        break;
      case DecorationShape::kOutline:
        list->AddPolyline(buf.data(), int(buf.size()), colour, ImDrawFlags_Closed, s.width);
        break;
      case DecorationShape::kPolyline:
        list->AddPolyline(buf.data(), int(buf.size()), colour, 0, s.width);
        break;
      case DecorationShape::kLine:
        if (buf.size() >= 2) list->AddLine(buf[0], buf[1], colour, s.width);
        break;
      case DecorationShape::kDisc:
        if (!buf.empty()) list->AddCircleFilled(buf[0], s.radius, colour, 6);
        break;
    }
  }
  return true;
}

// Paints only the highlights whose in_front matches, so a caller wanting both kinds calls it once
// for each. Line width 2 and highlight width 4 give strokes of 8 pixels; an atom scale of 1.5 then
// gives discs of radius 6.
void draw_highlights(ImDrawList* list, const MoleculeGraph& graph, const GraphToScreen& to_screen, float line_width,
                     bool in_front) {
  for (const Highlight& h : graph.highlights) {
    if ((h.in_front != 0) != in_front) continue;
    const float s = std::max(line_width * h.width, 1.0f);
    const float r = s * 0.5f * h.atom_scale;
    const ImU32 c = opaque_model_colour(h.color_rgb);
    for (int32_t b : h.bonds) {
      if (!graph.is_bond_live(b)) continue;
      const BondRecord& rec = graph.bonds[size_t(b)];
      if (!graph.is_atom_live(rec.atom1) || !graph.is_atom_live(rec.atom2)) continue;
      const AtomRecord& a1 = graph.atoms[size_t(rec.atom1)];
      const AtomRecord& a2 = graph.atoms[size_t(rec.atom2)];
      list->AddLine(to_screen(a1.x, a1.y), to_screen(a2.x, a2.y), c, s);
    }
    // Marks count only for highlights without bonds; with bonds, atoms get plain discs.
    const int mark = h.bonds.empty() ? h.mark : 0;
    const float R = std::max(r, 1.0f);
    for (int32_t a : h.atoms) {
      if (!graph.is_atom_live(a)) continue;
      const ImVec2 p = to_screen(graph.atoms[size_t(a)].x, graph.atoms[size_t(a)].y);
      if (mark == 2) {
        // The stroke is centred half its thickness inside R, so the outer edge matches a plain
        // disc: R = 10 gives a 4.2 pixel stroke at radius 7.9.
        const float t = std::max(0.42f * R, 1.0f);
        list->AddCircle(p, std::max(R - t / 2, 1.0f), c, 24, t);
        continue;
      }
      list->AddCircleFilled(p, R, c, 24);
      if (mark == 1) {
        // A smaller spot, up and to the left, is mixed 55% towards white to make the disc look
        // like a lit ball; a channel of 80 becomes 176.
        ImU32 light = c & IM_COL32_A_MASK;
        for (int shift : {0, 8, 16}) {
          const float ch = float((c >> shift) & 0xFF);
          light |= ImU32(unsigned(ch + (255 - ch) * 0.55f + 0.5f) & 0xFF) << shift;
        }
        list->AddCircleFilled(ImVec2(p.x - 0.3f * R, p.y - 0.3f * R), std::max(0.42f * R, 1.0f), light, 20);
      }
    }
  }
}

void draw_ring_fills(ImDrawList* list, const MoleculeGraph& graph, const GraphToScreen& to_screen) {
  std::vector<ImVec2> pts;
  for (const RingFill& fill : graph.ring_fills) {
    const std::vector<int32_t>& ring = fill.atoms;
    if (ring.size() < 3) continue;
    bool ok = true;
    for (int32_t a : ring) ok = ok && graph.is_atom_live(a);
    // Every pair of successive atoms must still be bonded, including the last with the first
    // through the modulo. One broken bond drops the fill, so no colour is left over an opened
    // ring.
    for (size_t i = 0; ok && i < ring.size(); ++i) {
      const int32_t a = ring[i], b = ring[(i + 1) % ring.size()];
      const std::vector<int32_t> nb = graph.neighbors(a, true);
      ok = std::find(nb.begin(), nb.end(), b) != nb.end();
    }
    if (!ok) continue;
    pts.clear();
    double area = 0;
    for (int32_t a : ring) pts.push_back(to_screen(graph.atoms[size_t(a)].x, graph.atoms[size_t(a)].y));
    // Sums twice the signed area on the screen. It is positive for clockwise points with y
    // downwards; the others are reversed, as ImGui's anti-aliased fills expect clockwise outlines.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
      area += double(pts[j].x) * pts[i].y - double(pts[i].x) * pts[j].y;
    if (area < 0) std::reverse(pts.begin(), pts.end());
    imgui_compat::add_concave_poly_filled(list, pts.data(), int(pts.size()), opaque_model_colour(fill.color_rgb));
  }
}

void draw_polymer_brackets(ImDrawList* list, const MoleculeGraph& graph, const GraphToScreen& to_screen,
                           float line_width, ImU32 colour) {
  if (graph.polymer_sgroups.empty()) return;
  const GroupLabelAnchors anchors = group_label_anchors(graph);
  std::vector<ImVec2> pts;
  for (const std::vector<VecPt>& line : anchors.brackets) {
    if (line.size() < 2) continue;
    pts.clear();
    for (VecPt p : line) pts.push_back(to_screen(p.x, p.y));
    list->AddPolyline(pts.data(), int(pts.size()), colour, 0, std::max(line_width, 1.0f));
  }
  ImFont* font = ImGui::GetFont();
  for (const BracketLabel& label : anchors.labels) {
    const ImVec2 a = to_screen(label.x, label.y);
    // The bond length in pixels sets the text size: 40 pixels give 15.2, and below about 21 the
    // size stays at 8.
    const float b = std::fabs(to_screen(label.x + label.bond_length, label.y).x - a.x);
    const float size = std::max(0.38f * b, 8.0f);
    // nx pushes the label sideways by 8% of a bond length, 3.2 pixels at 40, and the text is
    // raised by 15% of its size.
    list->AddText(font, size, ImVec2(a.x + 0.08f * b * label.nx, a.y - 0.15f * size), colour, label.text.c_str());
  }
}

}  // namespace quorvane
