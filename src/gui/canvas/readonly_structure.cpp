#include "gui/canvas/readonly_structure.h"

#include <algorithm>
#include <cmath>

#include "app/font_registry.h"
#include "depict/atom_labels.h"
#include "depict/bond_strokes.h"
#include "depict/label_tokens.h"
#include "depict/orbital_shapes.h"
#include "depict/structure_scene.h"
#include "export/model3d_scene.h"
#include "gui/canvas/charge_painter.h"
#include "gui/canvas/orbital_painter.h"
#include "gui/canvas/query_annotations.h"
#include "gui/canvas/rich_label.h"
#include "gui/canvas/structure_labels.h"
#include "gui/canvas/structure_upkeep.h"
#include "layout2d/coordination.h"
#include "workspace/app_state.h"

using namespace quorvane;

namespace quorvane {

float ladder_top_size(const FaceLadder* ladder) {
  // An empty ladder draws with the interface font (FaceLadder::nearest_face), so it
  // caps sizes at that font's size rather than at 0, which would hide every label.
  if (!ladder || ladder->empty()) return ImGui::GetCurrentContext() ? ImGui::GetFontSize() : 0.0f;
  float top = 0;
  for (int i = 0; i < ladder->count && i < FaceLadder::kMaxFaces; ++i) top = std::max(top, ladder->sizes[i]);
  return top;
}

StructurePixelSizes structure_pixel_sizes(const Style& style, float scale, float ladder_top, bool capture_frame) {
  StructurePixelSizes s;
  s.k = scale / std::max(style.bond_length, 1.0f);
  s.w = std::max(s.k * style.bond_width, 0.7f);
  s.cap = capture_frame ? 1e6f : ladder_top;
  s.font = std::min(s.cap, std::max(s.k * style.font_size, 6.0f));
  s.margin = s.font * style.label_margin;
  s.wedge = std::max(s.k * style.wedge_width, 1.5f);
  s.inner_gap = std::max(s.k * style.inner_bond_gap, 1.5f);
  s.triple_gap = std::max(s.k * style.triple_bond_gap, 1.5f);
  return s;
}

}  // namespace quorvane

namespace {

constexpr ImU32 kInk = IM_COL32(0x1A, 0x1A, 0x1A, 0xFF);

ImU32 parsed_colour(const std::string& text) {
  float r, g, b;
  if (!parse_color(text, r, g, b)) return 0;
  return IM_COL32(unsigned(r * 255), unsigned(g * 255), unsigned(b * 255), 255);
}

ImVec2 sub(ImVec2 a, ImVec2 b) { return ImVec2(a.x - b.x, a.y - b.y); }
float length(ImVec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

}  // namespace

void draw_scene_shapes(ImDrawList* list, const VectorScene& scene) {
  std::vector<ImVec2> pts;
  for (const SceneItem& item : scene.items) {
    pts.clear();
    for (VecPt p : item.points) pts.push_back(ImVec2(p.x, p.y));
    switch (item.kind) {
      case kSceneCircle:
        if (!pts.empty() && !item.fill.empty()) list->AddCircleFilled(pts[0], item.radius, parsed_colour(item.fill));
        break;
      case kScenePolygon:
        if (pts.size() >= 3 && !item.fill.empty()) {
          double area = 0;
          for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
            area += double(pts[j].x) * pts[i].y - double(pts[i].x) * pts[j].y;
          if (area < 0) std::reverse(pts.begin(), pts.end());
          list->AddConvexPolyFilled(pts.data(), int(pts.size()), parsed_colour(item.fill));
        }
        break;
      case kSceneOpenPolyline:
        if (pts.size() >= 2 && !item.stroke.empty())
          list->AddPolyline(pts.data(), int(pts.size()), parsed_colour(item.stroke), 0, item.stroke_width);
        break;
      case kSceneLine:
        if (pts.size() >= 2 && !item.stroke.empty()) {
          const ImU32 c = parsed_colour(item.stroke);
          if (item.dash <= 0) {
            list->AddLine(pts[0], pts[1], c, item.stroke_width);
          } else {
            const ImVec2 d = sub(pts[1], pts[0]);
            const float l = length(d);
            if (l < 0.001f) break;
            const float step = item.dash + std::max(item.gap, 0.0f);
            if (!(step > 0) || l / step > 100000) break;
            for (float s = 0; s < l; s += step) {
              const float e = std::min(s + item.dash, l);
              list->AddLine(ImVec2(pts[0].x + d.x * s / l, pts[0].y + d.y * s / l),
                            ImVec2(pts[0].x + d.x * e / l, pts[0].y + d.y * e / l), c, item.stroke_width);
            }
          }
        }
        break;
      default: break;
    }
  }
}

void draw_graph_readonly(AppState& app, ImDrawList* list, const MoleculeGraph& graph, const Style& style, float scale,
                         const GraphToScreen& to_screen) {
  if (!list || graph.live_atom_count <= 0) return;
  if (style.depiction != 0) {
    VectorScene scene;
    const auto project = [&to_screen](float x, float y) {
      const ImVec2 p = to_screen(x, y);
      return VecPt{p.x, p.y};
    };
    if (draw_3d_model(scene, graph, style.depiction, project, scale, true)) draw_scene_shapes(list, scene);
    return;
  }
  // The coordination record is a cache kept inside the graph.
  MoleculeGraph& cached = const_cast<MoleculeGraph&>(graph);
  RingCache& rings = placed_ring_cache(app, graph);
  const MoleculeGraph::CoordinationCache& coordination = perceive_coordination(cached);
  std::vector<ImVec2> centres;
  for (const auto& ring : rings.rings) {
    ImVec2 c(0, 0);
    int n = 0;
    for (int a : ring)
      if (graph.is_atom_live(a)) {
        const ImVec2 p = to_screen(graph.atoms[size_t(a)].x, graph.atoms[size_t(a)].y);
        c.x += p.x;
        c.y += p.y;
        ++n;
      }
    centres.push_back(n ? ImVec2(c.x / float(n), c.y / float(n)) : c);
  }
  const int style_family = font_family_index(style.font_family);
  const FaceLadder* label_ladder = label_face_for_family(style_family);
  const StructurePixelSizes sz =
      structure_pixel_sizes(style, scale, ladder_top_size(label_ladder), app.sheet_export_state == 1);
  const float F = sz.font, w = sz.w;
  const OrbitalClearance clearance = orbital_label_clearance(graph, style);

  draw_ring_fills(list, graph, to_screen);
  draw_highlights(list, graph, to_screen, w, false);
  draw_orbitals(list, graph, to_screen, w, false, clearance);

  std::map<int, std::string> texts;
  for (int32_t a : graph.atom_slots()) {
    if (graph.atom_hidden_by_contraction(a)) continue;
    std::string t = atom_label_base_text(graph, a, style);
    if (!t.empty()) texts.emplace(a, std::move(t));
  }
  LabelLayoutInputs in;
  in.graph = &graph;
  in.style = &style;
  in.px = F;
  in.chem = app.interpret_text_chemically;
  in.label_ladder = label_ladder;
  in.style_family = style_family;
  const StructureLabels labels = layout_structure_labels(in, texts, to_screen);
  const std::function<bool(int)> has_label = [&labels](int a) { return labels.has(a); };
  const MoleculeGraph::PointMap point_map = [&to_screen](float x, float y) {
    const ImVec2 p = to_screen(x, y);
    return VecPt{p.x, p.y};
  };

  // Decorated bonds.
  for (int32_t b : graph.bond_slots()) {
    if (graph.bond_hidden_by_contraction(b) || graph.bond_in_skip_set(b)) continue;
    const BondRecord& r = graph.bonds[size_t(b)];
    if (!graph.is_atom_live(r.atom1) || !graph.is_atom_live(r.atom2)) continue;
    const ImU32 colour = r.color != 0 ? opaque_model_colour(int32_t(r.color)) : kInk;
    ImVec2 p1 = to_screen(graph.atoms[size_t(r.atom1)].x, graph.atoms[size_t(r.atom1)].y);
    ImVec2 p2 = to_screen(graph.atoms[size_t(r.atom2)].x, graph.atoms[size_t(r.atom2)].y);
    const float L = length(sub(p2, p1));
    if (!(L >= 0.5f)) continue;
    float wa1, wa2, wb1, wb2;
    bond_end_half_widths(r.stereo, w, sz.wedge, wa1, wb1, wa2, wb2);
    float c1 = 0, c2 = 0;
    const auto ink1 = labels.ink.find(r.atom1), ink2 = labels.ink.find(r.atom2);
    const bool any_ink = (ink1 != labels.ink.end() && !ink1->second.empty()) ||
                         (ink2 != labels.ink.end() && !ink2->second.empty());
    if (L >= 0.1f && any_ink) {
      const VecPt u{(p2.x - p1.x) / L, (p2.y - p1.y) / L};
      if (ink1 != labels.ink.end())
        c1 = label_clearance_along_bond({sz.margin, L}, {p1.x, p1.y}, u, ink1->second, wa1, wa2);
      if (ink2 != labels.ink.end())
        c2 = label_clearance_along_bond({sz.margin, L}, {p2.x, p2.y}, {-u.x, -u.y}, ink2->second, wb1, wb2);
      if (c1 + c2 >= L - 1) {
        c1 = c2 = 0;
      } else {
        p1 = ImVec2(p1.x + u.x * c1, p1.y + u.y * c1);
        p2 = ImVec2(p2.x - u.x * c2, p2.y - u.y * c2);
      }
    }
    VecPt dir;
    ImVec2 dir_iv;
    bool has_dir = false, bare = false;
    if (r.stereo == 1) {
      has_dir = graph.terminal_bond_direction(b, r.atom2, has_label, point_map, dir);
      dir_iv = ImVec2(dir.x, dir.y);
    } else if (r.stereo == 2) {
      bare = graph.has_no_drawn_bonds(b, r.atom2, has_label);
    }
    draw_bond_decoration(list, p1, p2, r.stereo, colour, w, sz.wedge, sz.k, r.bond_type, sz.k * style.inner_bond_gap,
                         style.noncovalent_dashed, has_dir ? &dir_iv : nullptr, c1, c2, sz.k * style.hash_spacing,
                         bare);
  }
  guirender::draw_wide_joins(list, graph, to_screen, has_label, w, sz.wedge, kInk);
  guirender::MiterStrokeParams params;
  params.bond_width = w;
  params.inner_bond_gap = sz.inner_gap;
  params.inner_bond_width = 0;
  params.inner_bond_length_ratio = style.inner_bond_length_ratio;
  params.triple_bond_gap = sz.triple_gap;
  params.wedge_width = sz.wedge;
  guirender::draw_mitered_bonds(list, graph, rings.kekule, rings.bond_ring, centres, to_screen, has_label,
                                &labels.half_sizes, &labels.offsets, sz.margin, params, kInk, &labels.ink);

  // Hapto lines.
  for (const auto& hc : coordination.ring_centres) {
    if (!graph.is_atom_live(hc.metal)) continue;
    const ImVec2 p = to_screen(graph.atoms[size_t(hc.metal)].x, graph.atoms[size_t(hc.metal)].y);
    const ImVec2 q = to_screen(hc.x, hc.y);
    const float d = length(sub(q, p));
    if (!(d >= 0.5f)) continue;
    float c = 0;
    if (const auto it = labels.labels.find(hc.metal); it != labels.labels.end())
      c = std::min(sz.margin + std::max(it->second.half.x, it->second.half.y), 0.45f * d);
    list->AddLine(ImVec2(p.x + c * (q.x - p.x) / d, p.y + c * (q.y - p.y) / d), q, kInk, w);
  }

  // Joint discs.
  if (style.joint_discs)
    for (int32_t a : graph.atom_slots()) {
      if (graph.atom_hidden_by_contraction(a)) continue;
      const AtomRecord& at = graph.atoms[size_t(a)];
      if (atom_shows_label(at, style)) continue;
      const std::vector<int32_t> inc = graph.incident_bonds(a, false);
      if (inc.size() < 2) continue;
      float radius = w / 2;
      for (int32_t b : inc) {
        const int order = drawn_bond_order(graph, rings.kekule, b);
        const int stereo = graph.bonds[size_t(b)].stereo;
        if (order == 2 && !rings.bond_ring.count(b)) radius = std::max(radius, sz.inner_gap / 2 + w / 2);
        if (order == 3) radius = std::max(radius, sz.inner_gap + w / 2);
        if (stereo == 1 || stereo == 2 || stereo == 9) radius = std::max(radius, sz.wedge / 2);
      }
      list->AddCircleFilled(to_screen(at.x, at.y), radius, at.color ? opaque_model_colour(int32_t(at.color)) : kInk);
    }

  // Atoms: dots, labels, hydrogens, charges and radicals.
  ImU32 h_colour = kInk;
  style_element_colour(style, 1, true, h_colour);
  const float charge_px = 0.72f * F;
  for (int32_t a : graph.atom_slots()) {
    if (graph.atom_hidden_by_contraction(a)) continue;
    const AtomRecord& at = graph.atoms[size_t(a)];
    const ImVec2 p = to_screen(at.x, at.y);
    const int q = graph.charge_with_contraction(a);
    const auto it = labels.labels.find(a);
    if (it == labels.labels.end()) {
      const ImU32 c = at.color ? opaque_model_colour(int32_t(at.color)) : kInk;
      if (q == 0 && graph.incident_bonds(a, false).empty()) {
        list->AddCircleFilled(p, sz.k * 2.5f + 1, c);
      } else if (q != 0 && style.show_charges) {
        const std::string t = charge_text(q);
        const float tw = charge_label_width(label_ladder, style, t, charge_px);
        const VecPt d = graph.free_direction_nth(a, 0);
        draw_atom_charge(list, label_ladder, style, graph, a, scale, t, charge_px,
                         ImVec2(p.x + 0.75f * F * d.x - tw / 2, p.y + 0.75f * F * d.y - 0.36f * F),
                         style_color_override(style, c, false));
      }
      if (at.radical > 0) draw_radical_dots(list, at.radical, F, p, -1, c);
      continue;
    }
    const AtomLabel& L = it->second;
    const ImVec2 centre(p.x + L.offset.x, p.y + L.offset.y);
    const ImVec2 tl(centre.x - L.half.x, centre.y - L.half.y);
    const ImU32 c = atom_ink_colour(at, style);
    const Contraction* head = graph.find_contraction(a);
    const bool heads_group = head != nullptr;
    const bool chem = app.interpret_text_chemically;
    bool drawn = false;
    if (heads_group && c != kInk) {
      size_t s = 0, e = 0;
      const std::string sym = atom_symbol_text(at, style);
      if (!find_label_anchor(L.text, sym, s, e)) s = e = 0;
      draw_anchor_coloured_label(list, L.ladder, F, tl, L.text, s, e, c, kInk, L.flags, chem, L.family);
      drawn = true;
    } else if (!style.element_color.empty() && at.color == 0 && !heads_group) {
      const std::string sym = atom_symbol_text(at, style);
      if (!sym.empty() && sym.size() < L.text.size()) {
        std::string first, second;
        bool sym_first = false;
        if (L.text.compare(0, sym.size(), sym) == 0) {
          first = sym;
          second = L.text.substr(sym.size());
          sym_first = true;
        } else if (L.text.compare(L.text.size() - sym.size(), sym.size(), sym) == 0) {
          first = L.text.substr(0, L.text.size() - sym.size());
          second = sym;
        }
        if (!first.empty()) {
          draw_rich_text(list, L.ladder, F, tl, sym_first ? c : h_colour, first.c_str(), L.flags, chem, L.family);
          const float fw = measure_rich_text(L.ladder, F, first.c_str(), chem, L.flags, L.family).x;
          draw_rich_text(list, L.ladder, F, ImVec2(tl.x + fw, tl.y), sym_first ? h_colour : c, second.c_str(),
                         L.flags, chem, L.family);
          drawn = true;
        }
      }
    }
    if (!drawn) draw_rich_text(list, L.ladder, F, tl, c, L.text.c_str(), L.flags, chem, L.family);
    if (L.vertical_h != 0) {
      const ImVec2 hs = measure_rich_text(L.ladder, F, "H", chem, L.flags, L.family);
      draw_rich_text(list, L.ladder, F,
                     ImVec2(centre.x - hs.x / 2, centre.y + float(L.vertical_h) * 0.64f * F - hs.y / 2),
                     at.color ? c : h_colour, "H", L.flags, chem, L.family);
    }
    if (q != 0 && style.show_charges) {
      const float gap = style.charge_circled ? 0.3f * charge_px : 1.0f;
      draw_atom_charge(list, L.ladder, style, graph, a, scale, charge_text(q), charge_px,
                       ImVec2(centre.x + L.half.x + gap, centre.y - L.half.y + script_baseline_offset(F, 1)),
                       style_color_override(style, c, false));
    }
    if (at.radical > 0) draw_radical_dots(list, at.radical, F, centre, L.half.y, c);
  }

  // Atom numbers, maps and reaction centres.
  const float cap = sz.cap;
  if (style.atom_number_mode != 0 || style.atom_map_mode != 0) {
    const float num_px = std::min(cap, 0.55f * F), map_px = std::min(cap, 0.48f * F);
    ImFont* num_face = ladder_face(label_ladder, num_px);
    ImFont* map_face = ladder_face(label_ladder, map_px);
    for (int32_t a : graph.atom_slots()) {
      if (graph.atom_hidden_by_contraction(a)) continue;
      const AtomRecord& at = graph.atoms[size_t(a)];
      const ImVec2 p = to_screen(at.x, at.y);
      const std::string num = style.atom_number_mode ? atom_number_label(graph, a, style) : std::string();
      if (!num.empty() && num_px > 0) {
        const VecPt d = graph.free_direction_nth(a, 0);
        const ImVec2 ts = face_text_size(num_face, num_px, num.c_str());
        list->AddText(num_face, num_px,
                      ImVec2(p.x + 0.75f * F * d.x - ts.x / 2, p.y + 0.75f * F * d.y - ts.y / 2), kInk, num.c_str());
      }
      const std::string map = style.atom_map_mode ? atom_map_label(graph, a, style) : std::string();
      if (!map.empty() && map_px > 0) {
        const VecPt d = graph.free_direction_nth(a, num.empty() ? 0 : 1);
        const ImVec2 ts = face_text_size(map_face, map_px, map.c_str());
        list->AddText(map_face, map_px, ImVec2(p.x + 0.8f * F * d.x - ts.x / 2, p.y + 0.8f * F * d.y - ts.y / 2),
                      IM_COL32(0x7B, 0x1F, 0xA2, 0xFF), map.c_str());
      }
    }
  }
  if (style.reaction_center_mode != 0)
    for (int32_t b : graph.bond_slots()) {
      const uint8_t mark = graph.reaction_center_mark(b, style);
      const BondRecord& r = graph.bonds[size_t(b)];
      if (!mark || !graph.is_atom_live(r.atom1) || !graph.is_atom_live(r.atom2)) continue;
      ImVec2 p1 = to_screen(graph.atoms[size_t(r.atom1)].x, graph.atoms[size_t(r.atom1)].y);
      ImVec2 p2 = to_screen(graph.atoms[size_t(r.atom2)].x, graph.atoms[size_t(r.atom2)].y);
      trim_mark_ends(p1.x, p1.y, p2.x, p2.y, !atom_label_text(graph, r.atom1, style).empty(),
                     !atom_label_text(graph, r.atom2, style).empty(), F);
      float seg[2][4];
      int count = 0;
      reaction_center_segments({p1.x, p1.y}, {p2.x, p2.y}, mark, 3.2f * w, seg, count);
      const uint32_t rgb = reaction_center_color(mark);
      for (int i = 0; i < count; ++i)
        list->AddLine(ImVec2(seg[i][0], seg[i][1]), ImVec2(seg[i][2], seg[i][3]), opaque_model_colour(int32_t(rgb)),
                      std::max(0.9f * w, 1.0f));
    }

  draw_orbitals(list, graph, to_screen, w, true, clearance);
  draw_highlights(list, graph, to_screen, w, true);
  draw_polymer_brackets(list, graph, to_screen, w, kInk);
  draw_query_annotations(list, graph, to_screen, scale, kInk, app.ap_mark_style);
}

void draw_fragment_readonly(AppState& app, ImDrawList* list, ImVec2 origin, const PlacedFragment& f, bool selected) {
  if (f.graph.live_atom_count <= 0) return;
  const float zoom = app.view_zoom;
  const float s = f.scale;
  const ImVec2 o(origin.x + app.view_pan.x, origin.y + app.view_pan.y);
  const GraphToScreen map = [&](float x, float y) {
    return ImVec2((s * x + f.x) * zoom + o.x, (s * y + f.y) * zoom + o.y);
  };
  draw_graph_readonly(app, list, f.graph, f.style, zoom * s, map);
  if (!selected) return;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int32_t a : f.graph.atom_slots()) {
    if (f.graph.atom_hidden_by_contraction(a)) continue;
    const ImVec2 p = map(f.graph.atoms[size_t(a)].x, f.graph.atoms[size_t(a)].y);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  if (x0 <= x1)
    list->AddRect(ImVec2(x0 - 10, y0 - 10), ImVec2(x1 + 10, y1 + 10), IM_COL32(0x4A, 0x90, 0xD9, 0xE1), 4, 0, 1.4f);
}
