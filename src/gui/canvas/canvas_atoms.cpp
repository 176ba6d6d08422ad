// The atoms of the working structure on the canvas: the plan's labels, charges,
// dots, numbers, maps, reaction-centre marks and front layers, the live-warning
// marks over them, the charges' hit boxes and handles, and the query annotations.
#include <cmath>
#include <map>

#include "app/ui_theme.h"
#include "chem/stereo_perception.h"
#include "depict/atom_labels.h"
#include "edit/structure_check.h"
#include "gui/canvas/canvas_frame.h"
#include "gui/canvas/query_annotations.h"
#include "workspace/state/app_state.h"

using namespace quorvane;

namespace {

constexpr ImU32 kInk = IM_COL32(0x1A, 0x1A, 0x1A, 0xFF);
constexpr ImU32 kWarning = IM_COL32(0xDC, 0x1E, 0x1E, 0xFF);
constexpr uint32_t kWarningArgb = 0xFFDC1E1Eu;
constexpr float kPi = 3.14159265f;

}  // namespace

// Fills f.issues with pointers into the cached issue list, so the cache must not be refilled while
// the frame still uses them.
void update_live_warnings(CanvasFrame& f) {
  AppState& app = f.app;
  f.issues.clear();
  if (!app.settings.live_warnings) return;
  const MoleculeGraph& g = *f.painted;
  LiveWarningCache& cache = app.caches.live_warning_cache;
  const uint64_t h = g.topology_hash();
  // The check is repeated only when the topology hash has changed and the left button is up;
  // during a drag the earlier issues stay on show.
  if (!ImGui::IsMouseDown(0) && (!cache.valid || cache.hash != h)) {
    // Marking stereocentres writes to the graph, and the painted one is const here, so the check
    // works on a copy.
    MoleculeGraph copy = g;
    mark_stereocentres(copy);
    cache.issues = check_structure(copy);
    cache.hash = h;
    cache.valid = true;
  }
  // The cached issues may be older than the graph during a drag, hence the test for a live atom.
  // emplace keeps the first issue of an atom and ignores later ones. The loop variable must stay a
  // reference, or the stored pointers would dangle.
  for (const quorvane::StructureIssue& issue : cache.issues)
    if (issue.atom >= 0 && g.is_atom_live(issue.atom)) f.issues.emplace(issue.atom, &issue);
}

void paint_structure_atoms(CanvasFrame& f) {
  AppState& app = f.app;
  const MoleculeGraph& g = *f.painted;
  // Atoms above their valence draw their label, charge and dots in the warning colour.
  f.warning_colours.clear();
  if (app.settings.live_warnings)
    for (int32_t a : g.atom_slots())
      if (g.exceeds_valence(a)) {
        // Allocated at the first atom over its valence; an empty vector therefore means that no
        // atom is warned, and the code below tests for that before indexing.
        if (f.warning_colours.empty()) f.warning_colours.assign(size_t(g.atom_slot_count), 0);
        f.warning_colours[size_t(a)] = kWarningArgb;
      }
  f.view.atom_colours = f.warning_colours.empty() ? nullptr : &f.warning_colours;
  paint_plan(f.list, *f.plan, f.view, f.plan->first_atom_item, f.plan->shapes.size());
  // The view outlives this step, so the pointer is taken back to keep later painting with it free
  // of the warning colours.
  f.view.atom_colours = nullptr;

  ImDrawList* list = f.list;
  for (int32_t a : g.atom_slots()) {
    if (g.atom_hidden_by_contraction(a)) continue;
    const AtomRecord& at = g.atoms[size_t(a)];
    const ImVec2 p = f.atom_point(a);
    // Coordinates that are not finite would put broken shapes into the draw list.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    const bool warned = !f.warning_colours.empty() && f.warning_colours[size_t(a)] != 0;
    if (warned) list->AddCircle(p, 13, kWarning, 16, 1.6f);
    if (warned && at.elem == 6 && !at.aromatic) draw_star(list, p.x + 11, p.y - 13, 6, IM_COL32(0xEE, 0xAB, 0x14, 0xFF));
    if (const auto issue = f.issues.find(a); issue != f.issues.end()) {
      const quorvane::StructureIssue& is = *issue->second;
      if (is.kind > 1) {
        const ImU32 col = is.kind == 4 ? IM_COL32(0xDC, 0x1E, 0x1E, 0xDC) : IM_COL32(0xE6, 0x96, 0x14, 0xE6);
        // A dashed ring: m takes the eight even values from 0 to 14, and each arc covers one
        // sixteenth of a turn, 22.5 degrees, followed by a gap of the same size.
        for (int m = 0; m <= 14; m += 2) {
          list->PathArcTo(p, 14, 2 * kPi * float(m) / 16, 2 * kPi * float(m + 1) / 16, 4);
          list->PathStroke(col, 0, 1.4f);
        }
      }
      if (a == app.hovered_atom && !ImGui::IsMouseDown(0) && !f.capture) ImGui::SetTooltip("%s", is.message.c_str());
    }
  }
}

// Collects one box per charged atom from the plan's shapes and appends it to app.charge_hit_boxes;
// the list is not emptied here.
void paint_charge_marks(CanvasFrame& f) {
  AppState& app = f.app;
  const MoleculeGraph& g = *f.painted;
  const StructurePlan& plan = *f.plan;
  // A charge is drawn on its own (moved, resized or circled), or as the last run of
  // its atom's label.
  std::map<int32_t, std::pair<ImVec2, ImVec2>> boxes;
  std::vector<uint8_t> labelled(size_t(g.atom_slot_count), 0);
  // Shapes and tags run in parallel, so the index must stay within both.
  for (size_t i = plan.first_atom_item; i < plan.shapes.size() && i < plan.tags.size(); ++i) {
    const PlanTag& tag = plan.tags[i];
    const SceneItem& s = plan.shapes[i];
    const int32_t a = tag.atom;
    if (!g.is_atom_live(a)) continue;
    size_t first_run = 0;
    if (tag.part == PlanPart::kLabel) {
      if (labelled[size_t(a)] || s.kind != kSceneText || s.runs.empty()) continue;
      labelled[size_t(a)] = 1;  // the label comes first; a moved H after it
      // An atom without a charge can still pass when the graph has contractions; the comparison
      // with the charge text on the next line then decides.
      if (g.atoms[size_t(a)].charge == 0 && g.contractions.empty()) continue;
      if (s.runs.back().text != atom_charge_label(g, a, app.editor.style)) continue;
      // Only the last run is measured, so that the element symbol in front of the charge is not
      // part of the hit box.
      first_run = s.runs.size() - 1;
    } else if (tag.part != PlanPart::kCharge) {
      continue;
    }
    ImVec2 lo, hi;
    if (!plan_shape_box(s, f.view, first_run, lo, hi)) continue;
    // An atom can have several charge shapes, such as a sign and its circle; their boxes are
    // merged into one that covers them all.
    const auto [it, fresh] = boxes.try_emplace(a, lo, hi);
    if (!fresh) {
      it->second.first = ImVec2(std::min(it->second.first.x, lo.x), std::min(it->second.first.y, lo.y));
      it->second.second = ImVec2(std::max(it->second.second.x, hi.x), std::max(it->second.second.y, hi.y));
    }
  }
  const ImU32 handle = argb_to_imgui(0xFF286EDCu);
  for (const auto& [a, box] : boxes) {
    const auto [lo, hi] = box;
    app.charge_hit_boxes.push_back({a, lo.x, lo.y, hi.x, hi.y});
    // The frame and grip are editing aids for the dragged charge and must not show up in an
    // exported image.
    if (a != app.charge_mark_drag.atom || f.capture) continue;
    f.list->AddRect(ImVec2(lo.x - 2, lo.y - 2), ImVec2(hi.x + 2, hi.y + 2), handle, 0, 0, 1);
    // The grip is a 6 pixel square over the lower right corner, reaching 5 pixels beyond the box.
    f.list->AddRectFilled(ImVec2(hi.x - 1, hi.y - 1), ImVec2(hi.x + 5, hi.y + 5), handle);
  }
}

void paint_structure_front(CanvasFrame& f) {
  draw_query_annotations(f.list, *f.painted, f.map, f.app.view.graph_scale, kInk, f.app.settings.ap_mark_style);
}
