// The atoms of the working structure on the canvas: labels with their hydrogens and
// charges, the dots of lone atoms and radicals, the chemistry-warning marks, atom
// numbers, atom-map numbers and reaction-centre marks, then the front layers.
#include <algorithm>
#include <cmath>

#include "core/elements.h"
#include "depict/atom_labels.h"
#include "depict/bond_strokes.h"
#include "depict/chem_label.h"
#include "depict/label_tokens.h"
#include "depict/orbital_shapes.h"
#include "chem/stereo_perception.h"
#include "edit/structure_check.h"
#include "gui/canvas/canvas_frame.h"
#include "gui/canvas/charge_painter.h"
#include "gui/canvas/orbital_painter.h"
#include "gui/canvas/query_annotations.h"
#include "gui/canvas/rich_label.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/app_state.h"

using namespace quorvane;

namespace {

constexpr ImU32 kInk = IM_COL32(0x1A, 0x1A, 0x1A, 0xFF);
constexpr ImU32 kWarning = IM_COL32(0xDC, 0x1E, 0x1E, 0xFF);
constexpr float kPi = 3.14159265f;

void warning_star(ImDrawList* list, ImVec2 c, float r, ImU32 colour) {
  ImVec2 pts[10];
  for (int i = 0; i < 10; ++i) {
    const float a = -kPi / 2 + float(i) * kPi / 5;
    const float rr = i % 2 == 0 ? r : 0.42f * r;
    pts[i] = ImVec2(c.x + rr * std::cos(a), c.y + rr * std::sin(a));
  }
  imgui_compat::add_concave_poly_filled(list, pts, 10, colour);
}

void centred_text(ImDrawList* list, ImFont* face, float px, ImVec2 centre, ImU32 colour, const std::string& text) {
  const ImVec2 s = face_text_size(face, px, text.c_str());
  list->AddText(face, px, ImVec2(centre.x - s.x / 2, centre.y - s.y / 2), colour, text.c_str());
}

}  // namespace

void update_live_warnings(CanvasFrame& f) {
  AppState& app = f.app;
  f.issues.clear();
  if (!app.live_warnings) return;
  const MoleculeGraph& g = *f.painted;
  LiveWarningCache& cache = app.live_warning_cache;
  const uint64_t h = g.topology_hash();
  if (!ImGui::IsMouseDown(0) && (!cache.valid || cache.hash != h)) {
    MoleculeGraph copy = g;
    mark_stereocentres(copy);
    cache.issues = check_structure(copy);
    cache.hash = h;
    cache.valid = true;
  }
  for (const quorvane::StructureIssue& issue : cache.issues)
    if (issue.atom >= 0 && g.is_atom_live(issue.atom)) f.issues.emplace(issue.atom, &issue);
}

void paint_structure_atoms(CanvasFrame& f) {
  AppState& app = f.app;
  const MoleculeGraph& g = *f.painted;
  const Style& base = app.editor.style;
  ImDrawList* list = f.list;
  const float F = f.style.font_size, px = f.label_px;
  const float charge_px = std::min(f.top, 0.72f * F);
  const bool chem = app.interpret_text_chemically;
  ImU32 h_colour = kInk;
  style_element_colour(base, 1, false, h_colour);

  for (int32_t a : g.atom_slots()) {
    if (g.atom_hidden_by_contraction(a)) continue;
    const AtomRecord& at = g.atoms[size_t(a)];
    const ImVec2 p = f.atom_point(a);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    const int q = g.charge_with_contraction(a);
    const std::string qtext = base.show_charges ? charge_text(q) : std::string();
    const bool warned = app.live_warnings && g.exceeds_valence(a);
    const ImU32 c = atom_ink_colour(at, base);
    const ImU32 h = warned ? kWarning : c;
    const auto it = f.labels.labels.find(a);
    if (it != f.labels.labels.end()) {
      const AtomLabel& L = it->second;
      const ImVec2 centre(p.x + L.offset.x, p.y + L.offset.y);
      const ImVec2 tl(centre.x - L.half.x, centre.y - L.half.y);
      const bool heads = g.find_contraction(a) != nullptr;
      const bool typed = app.atom_label_texts.count(a) != 0;
      bool drawn = false;
      if (!warned && heads && c != kInk) {
        size_t s = 0, e = 0;
        if (!find_label_anchor(L.text, atom_symbol_text(at, base), s, e)) s = e = 0;
        draw_anchor_coloured_label(list, L.ladder, px, tl, L.text, s, e, h, kInk, L.flags, chem, L.family);
        drawn = true;
      } else if (!base.element_color.empty() && at.color == 0 && !typed && !heads) {
        const std::string sym = atom_symbol_text(at, base);
        if (!sym.empty() && sym.size() < L.text.size()) {
          std::string first, second;
          bool sym_first = false;
          if (L.text.compare(0, sym.size(), sym) == 0) {
            first = sym, second = L.text.substr(sym.size()), sym_first = true;
          } else if (L.text.compare(L.text.size() - sym.size(), sym.size(), sym) == 0) {
            first = L.text.substr(0, L.text.size() - sym.size()), second = sym;
          }
          if (!first.empty()) {
            draw_rich_text(list, L.ladder, px, tl, sym_first ? h : h_colour, first.c_str(), L.flags, chem, L.family);
            const float fw = measure_rich_text(L.ladder, px, first.c_str(), chem, L.flags, L.family).x;
            draw_rich_text(list, L.ladder, px, ImVec2(tl.x + fw, tl.y), sym_first ? h_colour : h, second.c_str(),
                           L.flags, chem, L.family);
            drawn = true;
          }
        }
      }
      if (!drawn) draw_rich_text(list, L.ladder, px, tl, h, L.text.c_str(), L.flags, chem, L.family);
      if (L.vertical_h != 0) {
        const ImVec2 hs = measure_rich_text(L.ladder, px, "H", chem, L.flags, L.family);
        const ImU32 hc = warned || at.color ? h : h_colour;
        draw_rich_text(list, L.ladder, px,
                       ImVec2(centre.x - hs.x / 2, centre.y + float(L.vertical_h) * px * 0.64f - hs.y / 2), hc, "H",
                       L.flags, chem, L.family);
      }
      if (!qtext.empty()) {
        const float x = centre.x + L.half.x + (base.charge_circled ? 0.3f * charge_px : 1.0f);
        const float y = tl.y + script_baseline_offset(px, 1);
        draw_atom_charge(list, f.ladder, base, g, a, app.graph_scale, qtext, charge_px, ImVec2(x, y),
                         style_color_override(base, h, warned));
      }
    } else if (!qtext.empty()) {
      const VecPt d = g.free_direction(a);
      const ImVec2 at_pt(p.x + d.x * 0.75f * F, p.y + d.y * 0.75f * F);
      const float w = f.ladder ? f.ladder->label_width(base, qtext, charge_px)
                               : charge_label_width(nullptr, base, qtext, charge_px);
      draw_atom_charge(list, f.ladder, base, g, a, app.graph_scale, qtext, charge_px,
                       ImVec2(at_pt.x - w / 2, at_pt.y - charge_px / 2), style_color_override(base, h, warned));
    } else if (g.incident_bonds(a, false).empty()) {
      list->AddCircleFilled(p, 3.5f, c);
    }
    if (at.radical != 0) {
      const bool labelled = it != f.labels.labels.end();
      const ImVec2 centre = labelled ? ImVec2(p.x + it->second.offset.x, p.y + it->second.offset.y) : p;
      draw_radical_dots(list, std::min<int>(at.radical, 3), px, centre, labelled ? it->second.half.y : -1,
                        warned ? kWarning : c);
    }
    if (warned) list->AddCircle(p, 13, kWarning, 16, 1.6f);
    if (app.live_warnings && at.elem == 6 && !at.aromatic && g.exceeds_valence(a))
      warning_star(list, ImVec2(p.x + 11, p.y - 13), 6, IM_COL32(0xEE, 0xAB, 0x14, 0xFF));
    if (const auto issue = f.issues.find(a); issue != f.issues.end()) {
      const quorvane::StructureIssue& is = *issue->second;
      if (is.kind > 1) {
        const ImU32 col = is.kind == 4 ? IM_COL32(0xDC, 0x1E, 0x1E, 0xDC) : IM_COL32(0xE6, 0x96, 0x14, 0xE6);
        for (int m = 0; m <= 14; m += 2) {
          list->PathArcTo(p, 14, 2 * kPi * float(m) / 16, 2 * kPi * float(m + 1) / 16, 4);
          list->PathStroke(col, 0, 1.4f);
        }
      }
      if (a == app.hovered_atom && !ImGui::IsMouseDown(0) && !f.capture) ImGui::SetTooltip("%s", is.message.c_str());
    }
  }

  // Atom numbers, atom maps, reaction centres.
  if (base.atom_number_mode || base.atom_map_mode) {
    const float num_px = std::min(f.top, 0.55f * F), map_px = std::min(f.top, 0.48f * F);
    ImFont* num_face = ladder_face(f.ladder, num_px);
    ImFont* map_face = ladder_face(f.ladder, map_px);
    for (int32_t a : g.atom_slots()) {
      if (g.atom_hidden_by_contraction(a)) continue;
      const ImVec2 p = f.atom_point(a);
      const std::string num = base.atom_number_mode ? atom_number_label(g, a, base) : std::string();
      if (!num.empty() && num_px > 0) {
        const VecPt d = g.free_direction_nth(a, 0);
        centred_text(list, num_face, num_px, ImVec2(p.x + d.x * 0.75f * F, p.y + d.y * 0.75f * F), kInk, num);
      }
      const std::string map = base.atom_map_mode ? atom_map_label(g, a, base) : std::string();
      if (!map.empty() && map_px > 0) {
        const VecPt d = g.free_direction_nth(a, num.empty() ? 0 : 1);
        centred_text(list, map_face, map_px, ImVec2(p.x + d.x * 0.8f * F, p.y + d.y * 0.8f * F),
                     IM_COL32(0x7B, 0x1F, 0xA2, 0xFF), map);
      }
    }
  }
  if (base.reaction_center_mode)
    for (int32_t b : g.bond_slots()) {
      const uint8_t mark = g.reaction_center_mark(b, base);
      const BondRecord& r = g.bonds[size_t(b)];
      if (!mark || !g.is_atom_live(r.atom1) || !g.is_atom_live(r.atom2)) continue;
      ImVec2 p1 = f.atom_point(r.atom1), p2 = f.atom_point(r.atom2);
      trim_mark_ends(p1.x, p1.y, p2.x, p2.y, !atom_label_text(g, r.atom1, base).empty(),
                     !atom_label_text(g, r.atom2, base).empty(), F);
      float seg[2][4];
      int count = 0;
      reaction_center_segments({p1.x, p1.y}, {p2.x, p2.y}, mark, 3.2f * f.style.bond_width, seg, count);
      const ImU32 col = opaque_model_colour(int32_t(reaction_center_color(mark)));
      for (int i = 0; i < count; ++i)
        list->AddLine(ImVec2(seg[i][0], seg[i][1]), ImVec2(seg[i][2], seg[i][3]), col,
                      std::max(0.9f * f.style.bond_width, 1.0f));
    }
}

void paint_structure_front(CanvasFrame& f) {
  const MoleculeGraph& g = *f.painted;
  const float w = f.style.bond_width;
  draw_orbitals(f.list, g, f.map, w, true, orbital_label_clearance(g, f.app.editor.style));
  draw_highlights(f.list, g, f.map, w, true);
  draw_polymer_brackets(f.list, g, f.map, w, kInk);
  draw_query_annotations(f.list, g, f.map, f.app.graph_scale, kInk, f.app.ap_mark_style);
}
