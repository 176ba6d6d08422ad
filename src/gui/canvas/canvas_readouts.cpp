// Read-outs of the working structure: C-H acidity estimates with their tooltip,
// CIP descriptors of atoms, double bonds and stored stereo elements, and the labels
// of enhanced-stereo groups.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chem/ch_sites.h"
#include "chem/pka_estimate.h"
#include "chem/stereo_descriptors.h"
#include "app/font_atlas.h"
#include "edit/structure_transforms.h"
#include "gui/canvas/canvas_frame.h"
#include "gui/canvas/readonly_structure.h"
#include "gui/canvas/rich_label.h"
#include "workspace/sheets/structure_upkeep.h"
#include "workspace/state/app_state.h"

using namespace quorvane;

namespace {

// Upper bounds are exclusive: 14.9 is red, 15.0 already orange, 25.0 teal, and 35.0 or more
// blue-grey.
ImU32 pka_colour(float v) {
  if (v < 15) return IM_COL32(0xC8, 0x28, 0x28, 0xFF);
  if (v < 25) return IM_COL32(0xD7, 0x73, 0x0F, 0xFF);
  if (v < 35) return IM_COL32(0x14, 0x82, 0x73, 0xFF);
  return IM_COL32(0x5A, 0x64, 0xA0, 0xFF);
}

}  // namespace

// Estimates are computed when the topology hash changes and painted from the cache in every other
// frame. The loop only remembers which label is under the mouse; the tooltip is built after it,
// once all labels are down.
void paint_pka_readouts(CanvasFrame& f) {
  AppState& app = f.app;
  if (!app.settings.label_ch_pka) return;
  const MoleculeGraph& g = *f.painted;
  PkaCache& cache = app.caches.pka_cache;
  const uint64_t h = g.topology_hash();
  // Hash and valid flag are set before the estimate runs, so one that throws leaves an empty but
  // valid entry: no labels appear, and the failing work is not repeated each frame until the
  // topology changes.
  if (!cache.valid || cache.hash != h) {
    cache.hash = h;
    cache.valid = true;
    try {
      cache.estimates = estimate_ch_acidity(g);
    } catch (...) {
      cache.estimates.clear();
    }
  }
  // The labels follow the structure's font size up to the limit f.top. The negated test below also
  // stops on NaN, which px <= 0 would let through.
  const float px = std::min(f.top, 0.58f * f.style.font_size);
  if (!(px > 0)) return;
  ImFont* face = ladder_face(f.ladder, px);
  const bool hovered_window = ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  const PkaEstimate* hovered = nullptr;
  char text[48];
  for (const PkaEstimate& e : cache.estimates) {
    if (!e.found || !g.is_atom_live(e.atom)) continue;
    std::snprintf(text, sizeof text, e.exact ? "%.1f" : "\xE2\x89\x88%.1f", double(e.pka));
    const ImVec2 s = face_text_size(face, px, text);
    const VecPt d = g.free_direction(e.atom);
    const ImVec2 p0 = f.atom_point(e.atom);
    // The label's centre lies along the atom's free direction, farther out for larger text. With a
    // font size of 20 and text of 30 by 12 pixels, reach is 7.5 + 19 = 26.5 pixels; subtracting
    // half the text size then gives the top left corner that AddText wants.
    const float reach = 0.25f * std::max(s.x, s.y) + 0.95f * f.style.font_size;
    const ImVec2 p(p0.x + d.x * reach - s.x / 2, p0.y + d.y * reach - s.y / 2);
    const ImVec2 a(p.x - 2, p.y), b(p.x + s.x + 2, p.y + s.y);
    f.list->AddRectFilled(a, b, IM_COL32(0xFF, 0xFF, 0xFF, 0xC8), 3);
    f.list->AddText(face, px, p, pka_colour(e.pka), text);
    // Where boxes overlap the later estimate wins, which is also the one painted on top. The
    // pointer goes into the cached vector, so that must not be changed before the tooltip is
    // finished.
    if (hovered_window && mouse.x >= a.x && mouse.x <= b.x && mouse.y >= a.y && mouse.y <= b.y) hovered = &e;
  }
  if (!hovered || f.capture) return;
  const PkaEstimate& e = *hovered;
  ImGui::BeginTooltip();
  ImGui::Text("pKa (DMSO) %s%.1f   (C-H, %d H on this carbon)", e.exact ? "" : "\xE2\x89\x88 ", double(e.pka),
              e.hydrogens);
  std::string groups;
  for (const std::string& code : e.groups) groups += (groups.empty() ? "" : ", ") + ch_group_display_name(code);
  ImGui::TextDisabled("activated by: %s", groups.c_str());
  if (e.exact)
    ImGui::Text("this compound: %s", e.reference_label.c_str());
  else
    ImGui::Text("nearest reference: %s (environment shared to radius %d)", e.reference_label.c_str(), e.level);
  ImGui::TextDisabled("%s", e.reference_source.c_str());
  ImGui::TextDisabled("reference values: the DMSO acidity table shipped in data/pka");
  ImGui::EndTooltip();
}

// Two independent parts: descriptors from the stereo cache, each kind behind its own setting, then
// the enhanced-stereo group labels, which depend on neither setting. Returning early from the
// first part would therefore lose the second.
void paint_stereo_descriptors(CanvasFrame& f) {
  AppState& app = f.app;
  const MoleculeGraph& g = *f.painted;
  const ImU32 colour = IM_COL32(0x5A, 0x5A, 0x6E, 0xFF);
  if (app.settings.label_ez || app.settings.label_rs) {
    const StereoCache& cache = update_stereo_cache(g, app.caches.stereo_cache);
    const FaceLadder* ladder = ui_italic_ladder.empty() ? f.ladder : &ui_italic_ladder;
    // In a capture the ladder's size limit is in effect lifted, so the text keeps its proportion
    // to the structure however large the frame is rendered.
    const float px = std::min(f.capture ? 1e6f : ladder_top_size(ladder), 0.62f * f.style.font_size);
    ImFont* face = ladder_face(ladder, px);
    auto put = [&](const std::string& t, ImVec2 centre) {
      const ImVec2 s = face_text_size(face, px, t.c_str());
      f.list->AddText(face, px, ImVec2(centre.x - s.x / 2, centre.y - s.y / 2), colour, t.c_str());
    };
    if (app.settings.label_ez && px > 0)
      for (const StereoCache::DoubleBond& d : cache.double_bonds) {
        if (!g.is_bond_live(d.bond)) continue;
        // The letter is asked for again in every frame from the cached reference atoms; a zero
        // result leaves the bond unlabelled.
        const char c = drawn_ez_letter(g, d.bond, d.ref_first, d.ref_second);
        if (!c) continue;
        const BondRecord& r = g.bonds[size_t(d.bond)];
        const ImVec2 a = f.atom_point(r.atom1), b = f.atom_point(r.atom2);
        const float L = std::hypot(b.x - a.x, b.y - a.y);
        // The label sits 12 pixels from the bond's midpoint, at right angles to it. For a bond
        // from (0, 0) to (40, 0) the midpoint is (20, 0) and the label's centre (20, 12), below
        // the bond because y grows downwards; swapping the two atoms would put it above. The
        // length test avoids dividing by zero when both ends nearly coincide.
        const ImVec2 m((a.x + b.x) / 2, (a.y + b.y) / 2);
        put(std::string("(") + c + ")",
            L > 0.1f ? ImVec2(m.x - (b.y - a.y) / L * 12, m.y + (b.x - a.x) / L * 12) : ImVec2(m.x, m.y - 11));
      }
    if (app.settings.label_rs && px > 0) {
      for (const auto& [atom, letter] : cache.atom_labels) {
        if (!g.is_atom_live(atom)) continue;
        const ImVec2 p = f.atom_point(atom);
        const std::string t = std::string("(") + letter + ")";
        f.list->AddText(face, px, ImVec2(p.x + 8, p.y + 6), colour, t.c_str());
      }
      for (const auto& [index, letter] : cache.element_labels) {
        // The cache refers to stereo elements by index, so the index is checked against the
        // present list before use.
        if (index < 0 || size_t(index) >= g.stereo_elements.size()) continue;
        const StereoElement& e = g.stereo_elements[size_t(index)];
        const std::string t = std::string("(") + letter + ")";
        if (e.kind == 1) {
          if (!g.is_atom_live(e.focus)) continue;
          const ImVec2 p = f.atom_point(e.focus);
          const ImVec2 s = face_text_size(face, px, t.c_str());
          f.list->AddText(face, px, ImVec2(p.x - s.x / 2, p.y + 8), colour, t.c_str());
        } else if (e.kind == 3) {
          // Kind 3 is labelled at the mean position of those of its atoms that are still live, so
          // n counts only these, and with none left nothing is painted. A letter R reads "(Rp)".
          ImVec2 c(0, 0);
          int n = 0;
          for (int32_t a : e.atoms)
            if (g.is_atom_live(a)) {
              const ImVec2 p = f.atom_point(a);
              c.x += p.x, c.y += p.y, ++n;
            }
          if (n) put(std::string("(") + letter + "p)", ImVec2(c.x / float(n), c.y / float(n)));
        } else if (e.kind == 4) {
          // Kind 4 needs all four reference atoms: each adds a fixed quarter to the centre, so a
          // sum cut short would lie too near the screen's origin. One dead atom drops the label.
          const int32_t refs[4] = {e.ref0, e.ref1, e.ref2, e.ref3};
          ImVec2 c(0, 0);
          bool ok = true;
          for (int32_t a : refs) {
            if (!g.is_atom_live(a)) {
              ok = false;
              break;
            }
            const ImVec2 p = f.atom_point(a);
            c.x += p.x / 4, c.y += p.y / 4;
          }
          if (ok) put(t, c);
        } else {
          // Any other kind is treated as an axis between two end atoms and labelled 14 pixels to
          // its side, or 12 pixels to the right if the ends coincide.
          if (!g.is_atom_live(e.end0) || !g.is_atom_live(e.end1)) continue;
          const ImVec2 a = f.atom_point(e.end0), b = f.atom_point(e.end1);
          const float L = std::hypot(b.x - a.x, b.y - a.y);
          const ImVec2 m((a.x + b.x) / 2, (a.y + b.y) / 2);
          put(t, L > 0.1f ? ImVec2(m.x - (b.y - a.y) / L * 14, m.y + (b.x - a.x) / L * 14) : ImVec2(m.x + 12, m.y));
        }
      }
    }
  }
  if (!g.has_stereo_groups()) return;
  const float px = std::min(f.top, 0.6f * f.style.font_size);
  if (!(px > 0)) return;
  ImFont* face = ladder_face(f.ladder, px);
  for (const auto& [atom, packed] : g.stereo_groups) {
    // The live test must come first, because it guards the index into atoms. Groups whose atom is
    // not flagged as a stereocentre stay unlabelled.
    if (!g.is_atom_live(atom) || !g.atoms[size_t(atom)].stereocentre) continue;
    const std::string t = stereo_group_label(packed);
    if (t.empty()) continue;
    const ImVec2 p = f.atom_point(atom);
    const ImVec2 s = face_text_size(face, px, t.c_str());
    // The text's lower right corner lies 8 pixels left of and above the atom, diagonally opposite
    // the atom descriptor painted at its lower right, so both can be shown together.
    f.list->AddText(face, px, ImVec2(p.x - 8 - s.x, p.y - 8 - s.y), IM_COL32(0x96, 0x46, 0xA0, 0xFF), t.c_str());
  }
}
