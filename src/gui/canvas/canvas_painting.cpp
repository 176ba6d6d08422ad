/*
 * Paints one frame of the canvas. draw_canvas fills a CanvasFrame in steps that build on each
 * other: the graph to paint, the scaled style, the graph mapping, the rings and the drawing plan,
 * which the later painters read. Atoms with a look of their own are split off the working graph
 * and painted as separate parts near the end. Split, ring record, label texts and plans are kept
 * in app.caches between frames, so an unchanged structure is not worked out again.
 */
#include "gui/canvas/canvas_painting.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/font_registry.h"
#include "depict/atom_labels.h"
#include "depict/plan_cache.h"
#include "document/fragment_merge.h"
#include "gui/canvas/canvas_frame.h"
#include "gui/canvas/canvas_navigation.h"
#include "gui/canvas/cursor_badges.h"
#include "gui/canvas/cycle_painting.h"
#include "gui/canvas/readonly_structure.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/canvas/sheet_layer.h"
#include "layout2d/coordination.h"
#include "workspace/sheets/structure_upkeep.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/editor_document.h"

using namespace quorvane;

namespace {

// Null without a sheet, when the id matches no object, or when the object is not a fragment.
const PlacedFragment* edited_fragment(const AppState& app) {
  const Sheet* s = app.document.current_sheet();
  const SheetObject* o = s ? s->object_by_id(app.edited_fragment_id) : nullptr;
  return o ? o->as_fragment() : nullptr;
}

// True when one of the element's atoms is marked. Negative or out of range ids count as unmarked,
// so unused reference fields do no harm.
bool names_atom(const StereoElement& e, const std::vector<uint8_t>& gone) {
  auto in = [&](int32_t a) { return a >= 0 && size_t(a) < gone.size() && gone[size_t(a)]; };
  if (in(e.focus) || in(e.end0) || in(e.end1) || in(e.ref0) || in(e.ref1) || in(e.ref2) || in(e.ref3)) return true;
  return std::any_of(e.atoms.begin(), e.atoms.end(), in);
}

// Removes the marked atoms (live ones) as remove_atom one by one would leave
// the graph, in one pass: the stereo records are taken out while the atoms go
// (each removal would otherwise look through all of them) and put back without
// what named a removed atom, the parities whose reference order lost one
// dropped.
void remove_marked_atoms(MoleculeGraph& g, const std::vector<uint8_t>& gone) {
  std::vector<StereoElement> elements = std::move(g.stereo_elements);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly before the removals
  // look at it.
  g.stereo_elements.clear();
  const auto orders = g.smiles_order;
  g.smiles_order = decltype(g.smiles_order){};
  for (int32_t a = 0; a < g.atom_slot_count; ++a)
    if (gone[size_t(a)] && g.is_atom_live(a)) g.remove_atom(a);
  // Checked after the removals, so validity is judged on the graph as it now stands.
  for (const StereoElement& e : elements)
    if (!names_atom(e, gone) && g.is_stereo_element_valid(e)) g.stereo_elements.push_back(e);
  for (const auto& [id, order] : orders) {
    if (id >= 0 && size_t(id) < gone.size() && gone[size_t(id)]) continue;
    // An order of 4, 7, 9 with atom 7 removed can no longer say which way round the neighbours go,
    // so the atom's parity and its stereo group are dropped. Orders that lost nothing are put back
    // unchanged.
    const bool lost = std::any_of(order.begin(), order.end(),
                                  [&](int32_t r) { return r >= 0 && size_t(r) < gone.size() && gone[size_t(r)]; });
    if (!lost) {
      g.smiles_order[id] = order;
      continue;
    }
    if (id >= 0 && id < g.atom_slot_count) g.atoms[size_t(id)].chirality = 0;
    g.stereo_groups.erase(id);
  }
}

// The look split made again: the atoms of each look other than 0, each look's
// part (merged from its own atom list, so that a split costs the structure
// once, not once per look) and the structure without them.
void make_look_split(const MoleculeGraph& g, LookSplitCache& c) {
  // This copy is what split_looks compares the working graph with to decide whether the split
  // still holds.
  g.copy_structure_to(c.source);
  c.valid = true;
  c.parts.clear();
  const std::vector<uint16_t> part_look = quorvane::look_slot_of_parts(g);
  // Looks of 0, 2, 0, 1 for atoms 0 to 3 give look 1 atom 3 and look 2 atom 1, while atoms 0 and 2
  // stay in the painted graph. The ordered map makes the parts come out by rising look number.
  std::map<int, std::vector<int32_t>> atoms_of;
  for (int32_t a : g.atom_slots())
    if (const int look = part_look[size_t(a)]; look != 0) atoms_of[look].push_back(a);
  c.split = !atoms_of.empty();
  // That there is nothing to split is cached too: source and valid stay set, so the search is not
  // repeated until the structure changes.
  if (!c.split) {
    c.painted = MoleculeGraph{};
    return;
  }
  g.copy_structure_to(c.painted);
  std::vector<uint8_t> gone(size_t(g.atom_slot_count), 0);
  for (const auto& [look, atoms] : atoms_of)
    for (int32_t a : atoms) gone[size_t(a)] = 1;
  remove_marked_atoms(c.painted, gone);
  for (const auto& [look, atoms] : atoms_of) {
    LookPart part;
    part.look = look;
    MergeOptions options;
    // Holds a pointer into atoms_of, which outlives the merge.
    options.atom_list = &atoms;
    part.graph.merge_from(g, options);
    // What the part's drawing would perceive and hash every frame, once.
    quorvane::update_ring_cache(part.graph, part.rings);
    quorvane::perceive_coordination(part.graph);
    part.depiction_key = quorvane::depiction_key(part.graph);
    c.parts.push_back(std::move(part));
  }
}

// Atoms whose molecule mostly carries another look are painted with that look.
void split_looks(CanvasFrame& f) {
  const MoleculeGraph& g = f.app.editor.graph;
  f.painted = &g;
  LookSplitCache& c = f.app.caches.look_split;
  const PlacedFragment* frag = edited_fragment(f.app);
  // Without looks the frame paints the editor's own graph, and a split left from before is dropped
  // so it does not hold memory or come back stale.
  if (!frag || frag->looks.empty()) {
    if (c.valid) c = LookSplitCache{};
    return;
  }
  if (!c.valid || !g.same_structure(c.source)) make_look_split(g, c);
  if (!c.split) return;
  // Both pointers lead into the cache, so the split must not be remade while this frame is being
  // painted.
  f.painted = &c.painted;
  f.look_parts = &c.parts;
}

void paint_looks(CanvasFrame& f) {
  if (!f.look_parts) return;
  const PlacedFragment* frag = edited_fragment(f.app);
  std::vector<const Style*> styles;
  for (const LookPart& part : *f.look_parts) {
    const int look = part.look;
    // Looks count from 1, so look 2 takes looks[1]. A number beyond the list falls back to the
    // editor's style. One style is pushed per part, which keeps the two lists in step for the
    // index below.
    styles.push_back(frag && look >= 1 && size_t(look) <= frag->looks.size() ? &frag->looks[size_t(look - 1)].style
                                                                            : &f.app.editor.style);
  }
  paint_look_layer(f.app, f.list, f.origin, f.size, *f.look_parts, styles, [&](ImDrawList* list) {
    for (size_t i = 0; i < f.look_parts->size(); ++i) {
      const LookPart& part = (*f.look_parts)[i];
      draw_kept_graph_readonly(f.app, list, part.graph, part.rings, part.depiction_key, *styles[i],
                               f.app.view.graph_scale, f.map, look_plan_slot(part.look));
    }
  });
}

void scale_style(CanvasFrame& f) {
  f.style = f.app.editor.style;
  // Pixels per style unit: a graph scale of 45 with bond length 30 gives 1.5, so a bond width of 2
  // becomes 3. The floor of 1 avoids dividing by 0. The scaling works on the frame's copy and
  // leaves the editor's style alone.
  f.r = f.app.view.graph_scale / std::max(f.style.bond_length, 1.0f);
  if (!std::isfinite(f.r)) f.r = 1;
  Style& s = f.style;
  for (float* v : {&s.bond_width, &s.triple_bond_gap, &s.inner_bond_gap, &s.inner_bond_width, &s.wedge_width,
                   &s.hash_spacing, &s.font_size})
    *v *= f.r;
  // Labels do not shrink below 6 px, however far the view is zoomed out.
  s.font_size = std::max(s.font_size, 6.0f);
  f.ladder = label_face_for_family(font_family_index(f.app.editor.style.font_family));
  // A capture replaces the ladder's top size with a limit so high that it does not bind.
  f.top = f.capture ? 1e6f : ladder_top_size(f.ladder);
}

void paint_empty_sheet_hint(CanvasFrame& f) {
  if (f.painted->live_atom_count > 0) return;
  const Sheet* sheet = f.app.document.current_sheet();
  if (sheet)
    for (const SheetObject& o : sheet->objects) {
      const PlacedFragment* p = o.as_fragment();
      // An object that is not a fragment, or a fragment with atoms, means the sheet is not empty.
      // Empty fragments do not count.
      if (!p || p->graph.live_atom_count > 0) return;
    }
  const char* text = "Empty sheet: click to draw, type a SMILES to load - wheel zooms, middle-drag pans";
  ImFont* font = ImGui::GetFont();
  const float h = 0.85f * ImGui::GetFontSize();
  const ImVec2 t = font->CalcTextSizeA(h, 1e9f, 0, text);
  const ImVec2 anchor = sheet ? sheet_to_screen(f.app, f.origin, sheet->page_width / 2, 0)
                              : ImVec2(f.origin.x + f.size.x / 2, f.origin.y);
  float x = anchor.x - t.x / 2;
  // Centred over the page, then held inside the canvas. The max comes last, so in a canvas
  // narrower than the text the left edge wins and the beginning stays readable.
  x = std::max(std::min(x, f.origin.x + f.size.x - t.x - 6), f.origin.x + 6);
  float y = anchor.y + 0.6f * h;
  y = std::max(std::min(y, f.origin.y + f.size.y - t.y - 4), f.origin.y + 4);
  f.list->AddText(font, h, ImVec2(x, y), IM_COL32(0x96, 0x96, 0x96, 0xAA), text);
}

// The low three bits hold the style switches and the rest a mix of the atoms with label_show set.
// XOR makes the mix independent of order, and a + 1 lets slot 0 take part.
uint32_t label_style_key(const MoleculeGraph& g, const Style& s) {
  uint32_t x = 0;
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].label_show) x ^= uint32_t(a + 1) * 0x9E3779B1u;
  return (s.show_carbons ? 1u : 0u) | (s.show_hydrogens ? 2u : 0u) | (s.aromatic_lowercase ? 4u : 0u) | (x & ~7u);
}

// A contraction's label wins over a typed text, which wins over the label derived from the atom
// and style. Atoms hidden in a contraction and atoms with an empty text get no entry.
void fill_label_texts(const AppState& app, const MoleculeGraph& g, std::unordered_map<int32_t, std::string>& out) {
  out.clear();
  const Style& style = app.editor.style;
  for (int32_t a : g.atom_slots()) {
    if (g.atom_hidden_by_contraction(a)) continue;
    std::string t;
    if (const Contraction* c = g.find_contraction(a)) {
      t = c->label;
    } else if (const auto it = app.atom_label_texts.find(a); it != app.atom_label_texts.end() && !it->second.empty()) {
      t = it->second;
    } else {
      t = atom_base_label(g, a, style);
    }
    if (!t.empty()) out.emplace(a, std::move(t));
  }
}

void find_label_texts(CanvasFrame& f) {
  AppState& app = f.app;
  const MoleculeGraph& g = *f.painted;
  LabelTextCache& cache = app.caches.label_text_cache;
  // Typed texts, contractions and queries are not part of the style key, so with any of them
  // present the texts are made anew into the frame's own map and the cache is marked invalid.
  const bool usable = app.atom_label_texts.empty() && g.contractions.empty() && g.atom_queries.empty();
  if (!usable) {
    cache.valid = false;
    fill_label_texts(app, g, f.own_label_texts);
    f.label_texts = &f.own_label_texts;
    return;
  }
  const uint64_t hash = g.topology_hash();
  const uint32_t key = label_style_key(g, app.editor.style);
  // Structure, style key and sheet change counter must all match for the kept texts to be reused.
  if (!(cache.valid && cache.hash == hash && cache.style_key == key && cache.counter == app.sheet_change_counter)) {
    fill_label_texts(app, g, cache.texts);
    cache.hash = hash;
    cache.style_key = key;
    cache.counter = app.sheet_change_counter;
    cache.valid = true;
  }
  f.label_texts = &cache.texts;
}

// The working structure's plan at the view's zoom, its graph origin at the
// graph mapping's.
void plan_working_structure(CanvasFrame& f) {
  AppState& app = f.app;
  find_label_texts(f);
  PlanOptions options;
  options.label_texts = f.label_texts;
  options.typed = &app.atom_label_texts;
  options.chemical_text = app.interpret_text_chemically;
  f.plan = &screen_plan(app, kWorkingPlanSlot, *f.painted, *f.rings, app.editor.style, f.r, f.top, false, options);
  // The plan has a scale of its own, and k stretches it to the view: graph scale 45 over plan
  // scale 30 gives 1.5. The floor avoids dividing by 0.
  f.view.k = app.view.graph_scale / std::max(f.plan->map.scale, 1e-6f);
  f.view.offset = f.map(0, 0);
  f.view.ladder = f.ladder;
}

}  // namespace

// Indexes the painted graph, which lacks the atoms split off by look; the index must be a valid
// slot there and is not checked.
ImVec2 CanvasFrame::atom_point(int atom) const {
  const AtomRecord& a = painted->atoms[size_t(atom)];
  return map(a.x, a.y);
}

// Passes the items before first_atom_item, so arrows and previews can be painted between the bonds
// and the atoms.
void paint_structure_bonds(CanvasFrame& f) { paint_plan(f.list, *f.plan, f.view, 0, f.plan->first_atom_item); }

void draw_canvas(AppState& app, ImVec2 origin, ImVec2 size) {
  next_plan_frame(app.caches.plan_cache);
  app.charge_hit_boxes.clear();
  CanvasFrame f(app);
  f.origin = origin;
  f.size = size;
  f.list = ImGui::GetWindowDrawList();
  f.capture = app.export_frame.sheet_export_state == kSheetExportFrame;
  // Must come before the hint, the rings and the plan, which read f.painted.
  split_looks(f);
  f.list->PushClipRect(origin, ImVec2(origin.x + size.x, origin.y + size.y), true);
  update_canvas_view(app, size.x, size.y);
  paint_sheet_layer(app, f.list, origin, size, 0);
  scale_style(f);
  paint_empty_sheet_hint(f);
  const float* scale = &app.view.graph_scale;
  const VecPt* offset = &app.view.graph_offset;
  const ImVec2 o = origin;
  // Scale and offset are captured by pointer, so the mapping follows the view's current values;
  // the origin is a copy.
  f.map = [scale, offset, o](float x, float y) { return ImVec2(*scale * x + o.x + offset->x, *scale * y + o.y + offset->y); };
  // The edits of the working structure perceive into the canvas's record: what
  // they perceived is not perceived again here.
  app.editor.rings.record = &app.caches.ring_cache;
  // Perceived on the painted graph, not the editor's, so the rings agree with the atoms that are
  // drawn.
  f.rings = &quorvane::update_ring_cache(*f.painted, app.caches.ring_cache);
  plan_working_structure(f);
  paint_structure_bonds(f);
  paint_cycle_arcs(f);
  paint_sheet_arrows(f);
  paint_tool_previews(f);
  update_live_warnings(f);
  paint_structure_atoms(f);
  paint_charge_marks(f);
  paint_structure_front(f);
  paint_pka_readouts(f);
  paint_stereo_descriptors(f);
  paint_looks(f);
  paint_sheet_layer(app, f.list, origin, size, 1);
  paint_interaction_overlays(f);
  paint_element_badge(f);
  // The picture of the page holds nothing of the window around it.
  if (!f.capture) draw_canvas_scrollbars(app, origin, size);
  f.list->PopClipRect();
}
