/*
 * Draws the extra marks of a query structure onto a draw list, in screen coordinates taken from
 * the caller's to_screen map. draw_query_annotations goes through the graph in turn: membership
 * text on the left, table rows below, query texts beside their bonds, marks at the attachment
 * atoms. Lines with scripts go through draw_chem_text_line, which can also measure without
 * drawing. Text sizes follow scale but have a lower limit in pixels, so they stay readable when
 * zoomed out.
 */
#include "gui/canvas/query_annotations.h"

#include <algorithm>
#include <cmath>

#include "chem/query_labels.h"
#include "depict/chem_label.h"
#include "gui/canvas/rich_label.h"

namespace quorvane {

namespace {

constexpr float kPi = 3.14159265f;

ImVec2 atom_point(const MoleculeGraph& g, const GraphToScreen& m, int a) {
  return m(g.atoms[size_t(a)].x, g.atoms[size_t(a)].y);
}

}  // namespace

float draw_chem_text_line(ImDrawList* list, ImFont* font, float size, ImVec2 top_left, ImU32 colour,
                          const std::string& text, bool draw) {
  if (!font) font = ImGui::GetFont();
  float x = top_left.x;
  // The pen advances by each run's width at its own size, so a measuring call and a drawing call
  // agree. At size 10 a superscript is set at size 7 and 1.2 above top_left.y, a subscript at size
  // 7 and 3.8 below it.
  for (const ChemRun& r : chem_label_runs(text)) {
    float s = size, y = top_left.y;
    if (r.script != 0) {
      s = 0.7f * size;
      y += r.script > 0 ? -0.12f * size : 0.38f * size;
    }
    if (draw && list) list->AddText(font, s, ImVec2(x, y), colour, r.text.c_str());
    x += face_text_size(font, s, r.text.c_str()).x;
  }
  return x - top_left.x;
}

void draw_query_annotations(ImDrawList* list, const MoleculeGraph& graph, const GraphToScreen& to_screen,
                            float scale, ImU32 colour, int mark_style) {
  if (graph.bond_queries.empty() && graph.attachment_points.empty() && graph.member < 1 &&
      graph.rgroup_rows.empty())
    return;
  ImFont* font = ImGui::GetFont();
  const bool has_atoms = graph.live_atom_count > 0;

  if (graph.member >= 1 && has_atoms) {
    float x_min = 1e30f, y_min = 1e30f, y_max = -1e30f;
    for (int32_t a : graph.atom_slots()) {
      if (graph.atom_hidden_by_contraction(a)) continue;
      const ImVec2 p = atom_point(graph, to_screen, a);
      x_min = std::min(x_min, p.x);
      y_min = std::min(y_min, p.y);
      y_max = std::max(y_max, p.y);
    }
    // x_min still near its start value means no visible atom was found, so there is nothing to
    // place the text against.
    if (x_min < 1e29f) {
      const std::string text = "R" + std::to_string(graph.member) + " =";
      const float s = std::max(0.45f * scale, 9.0f);
      // Measured first, because the text has to end scale * g left of the leftmost atom. With
      // attachment points the gap doubles to leave room for their marks: at scale 40 it is 48
      // pixels instead of 24.
      const float t = draw_chem_text_line(list, font, s, ImVec2(0, 0), colour, text, false);
      const float g = graph.attachment_points.empty() ? 0.6f : 1.2f;
      draw_chem_text_line(list, font, s, ImVec2(x_min - t - scale * g, (y_min + y_max) / 2 - s / 2), colour, text,
                          true);
    }
  }

  if (!graph.rgroup_rows.empty() && has_atoms) {
    float x_min = 1e30f, y_max = -1e30f;
    for (int32_t a : graph.atom_slots()) {
      const ImVec2 p = atom_point(graph, to_screen, a);
      x_min = std::min(x_min, p.x);
      y_max = std::max(y_max, p.y);
    }
    const float d = std::max(0.4f * scale, 9.0f);
    float y = y_max + 0.9f * scale;
    for (const RGroupRow& row : graph.rgroup_rows) {
      float x = x_min;
      if (!row.name.empty()) {
        // The name is drawn twice, 0.6 pixels apart, which thickens it without needing a bold
        // face.
        list->AddText(font, d, ImVec2(x_min, y), colour, row.name.c_str());
        list->AddText(font, d, ImVec2(x_min + 0.6f, y), colour, row.name.c_str());
        x = x_min + face_text_size(font, d, row.name.c_str()).x + 0.6f * d;
      }
      draw_chem_text_line(list, font, d, ImVec2(x, y), colour, rgroup_row_legend(row), true);
      y += 1.35f * d;
    }
  }

  const float c = std::max(0.28f * scale, 7.0f);
  for (const auto& [bond, query] : graph.bond_queries) {
    if (!graph.is_bond_live(bond)) continue;
    const std::string text = bond_query_label(query);
    if (text.empty()) continue;
    const BondRecord& b = graph.bonds[size_t(bond)];
    const ImVec2 p1 = atom_point(graph, to_screen, b.atom1), p2 = atom_point(graph, to_screen, b.atom2);
    const float dx = p2.x - p1.x, dy = p2.y - p1.y, l = std::sqrt(dx * dx + dy * dy);
    // Written as a negated test so that a NaN length is skipped too, before the divisions by l.
    if (!(l >= 0.001f)) continue;
    const ImVec2 u(dx / l, dy / l);
    // For any bond that is not vertical this normal points up the screen, whichever atom comes
    // first: u = (1, 0) and u = (-1, 0) both give n = (0, -1).
    const ImVec2 n = u.x > 0 ? ImVec2(u.y, -u.x) : ImVec2(-u.y, u.x);
    const ImVec2 size = face_text_size(font, c, text.c_str());
    // Moves the text clear of the line by the part of its half width that lies along the normal. A
    // horizontal bond needs only 0.55 * c, a vertical one half the text width more.
    const float push = std::fabs(n.x) * 0.5f * size.x + 0.55f * c;
    const ImVec2 centre((p1.x + p2.x) / 2 + n.x * push, (p1.y + p2.y) / 2 + n.y * push);
    list->AddText(font, c, ImVec2(centre.x - size.x / 2, centre.y - size.y / 2), colour, text.c_str());
  }

  bool numbers = false;
  // Numbers appear on all marks as soon as one atom has bit 2, since a lone first attachment point
  // needs no number.
  for (const auto& [atom, bits] : graph.attachment_points) numbers = numbers || (bits & 2);
  for (const auto& [atom, bits] : graph.attachment_points) {
    if ((bits & 3) == 0 || !graph.is_atom_live(atom)) continue;
    const ImVec2 P = atom_point(graph, to_screen, atom);
    float sx = 0, sy = 0;
    const std::vector<int32_t> nbrs = graph.neighbors(atom, false);
    for (int32_t nb : nbrs) {
      const ImVec2 q = atom_point(graph, to_screen, nb);
      const float ex = q.x - P.x, ey = q.y - P.y, el = std::sqrt(ex * ex + ey * ey);
      if (el < 0.001f) continue;
      sx += ex / el;
      sy += ey / el;
    }
    // The mark points away from the sum of the unit vectors to the neighbours: one neighbour on
    // the right gives (-1, 0). With no neighbours, or with neighbours that cancel out, it points
    // left.
    ImVec2 d(-1, 0);
    const float sl = std::sqrt(sx * sx + sy * sy);
    if (sl >= 0.001f) d = ImVec2(-sx / sl, -sy / sl);
    const int z = graph.atoms[size_t(atom)].elem;
    const Contraction* head = graph.find_contraction(atom);
    // An atom treated as labelled gets a wider gap, so the stroke starts outside its text. A
    // carbon counts as labelled when it heads a live contraction or has no neighbours.
    const bool labelled = z != 6 || (head && graph.is_atom_live(head->head)) || nbrs.empty();
    const float w = labelled ? 0.3f : 0.12f;
    const ImVec2 S(P.x + scale * w * d.x, P.y + scale * w * d.y);
    const ImVec2 E(P.x + scale * (w + 0.43f) * d.x, P.y + scale * (w + 0.43f) * d.y);
    const float t = std::max(0.035f * scale, 1.0f);
    // Each style leaves anchor at the outer end of its mark, and the number is then set beyond it
    // along d.
    ImVec2 anchor = E;
    if (mark_style == 1) {
      const float R = (labelled ? 0.3f : 0.2f) * scale;
      list->AddCircleFilled(P, R, IM_COL32(0x38, 0x98, 0xEC, 0x46), 32);
      list->AddCircle(P, R, IM_COL32(0x28, 0x80, 0xDC, 0xE6), 32, std::max(0.03f * scale, 1.0f));
      anchor = ImVec2(P.x + (0.2f * c + R) * d.x, P.y + (0.2f * c + R) * d.y);
    } else if (mark_style == 2) {
      list->AddLine(S, E, colour, t);
      const float f = 0.09f * scale;
      // The orb's centre lies one radius beyond E, so the stroke ends exactly on its edge.
      const ImVec2 O(E.x + f * d.x, E.y + f * d.y);
      list->AddCircleFilled(O, 1.9f * f, IM_COL32(0x38, 0x98, 0xEC, 0x46), 24);
      list->AddCircleFilled(O, f, IM_COL32(0x28, 0x80, 0xDC, 0xE6), 24);
      anchor = ImVec2(O.x + f * d.x, O.y + f * d.y);
    } else {
      list->AddLine(S, E, colour, t);
      ImVec2 prev;
      for (int i = 0; i <= 16; ++i) {
        // v runs across the bond direction from -0.2 to 0.2 of scale while a swings along it. Over
        // 16 steps the sine makes one and a half periods and is zero at both ends.
        const float v = 0.4f * scale * float(i) / 16 - 0.2f * scale;
        const float a = 0.05f * scale * std::sin(1.5f * 2 * kPi * float(i) / 16);
        const ImVec2 q(E.x + v * -d.y + a * d.x, E.y + v * d.x + a * d.y);
        if (i > 0) list->AddLine(prev, q, colour, t);
        prev = q;
      }
    }
    if (numbers) {
      const char* text = (bits & 3) == 1 ? "1" : (bits & 3) == 2 ? "2" : "1,2";
      const ImVec2 size = face_text_size(font, c, text);
      const ImVec2 centre(anchor.x + 0.9f * c * d.x, anchor.y + 0.9f * c * d.y);
      list->AddText(font, c, ImVec2(centre.x - size.x / 2, centre.y - size.y / 2), colour, text);
    }
  }
}

}  // namespace quorvane
