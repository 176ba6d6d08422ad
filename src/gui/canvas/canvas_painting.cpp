#include "gui/canvas/canvas_painting.h"

#include <algorithm>
#include <cmath>

#include "app/font_registry.h"
#include "chem/query_labels.h"
#include "depict/atom_labels.h"
#include "depict/bond_strokes.h"
#include "depict/orbital_shapes.h"
#include "gui/canvas/canvas_frame.h"
#include "gui/canvas/canvas_navigation.h"
#include "gui/canvas/cursor_badges.h"
#include "gui/canvas/cycle_painting.h"
#include "gui/canvas/orbital_painter.h"
#include "gui/canvas/readonly_structure.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/canvas/sheet_painter.h"
#include "gui/canvas/structure_upkeep.h"
#include "layout2d/coordination.h"
#include "workspace/app_state.h"
#include "workspace/editor_document.h"

using namespace quorvane;

namespace {

constexpr ImU32 kInk = IM_COL32(0x1A, 0x1A, 0x1A, 0xFF);

const PlacedFragment* edited_fragment(const AppState& app) {
  const Sheet* s = app.document.current_sheet();
  const SheetObject* o = s ? s->object_by_id(app.edited_fragment_id) : nullptr;
  return o ? o->as_fragment() : nullptr;
}

int32_t find_root(std::vector<int32_t>& parent, int32_t x) {
  while (parent[size_t(x)] != x) {
    parent[size_t(x)] = parent[size_t(parent[size_t(x)])];
    x = parent[size_t(x)];
  }
  return x;
}

// Atoms whose molecule mostly carries another look are painted with that look.
void split_looks(CanvasFrame& f) {
  const MoleculeGraph& g = f.app.editor.graph;
  f.painted = &g;
  const PlacedFragment* frag = edited_fragment(f.app);
  if (!frag || frag->looks.empty()) return;
  std::vector<int32_t> parent(size_t(g.atom_slot_count));
  for (int32_t i = 0; i < g.atom_slot_count; ++i) parent[size_t(i)] = i;
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (!g.is_atom_live(r.atom1) || !g.is_atom_live(r.atom2)) continue;
    const int32_t ra = find_root(parent, r.atom1), rb = find_root(parent, r.atom2);
    if (ra != rb) parent[size_t(std::max(ra, rb))] = std::min(ra, rb);
  }
  std::unordered_map<int32_t, std::map<int, int>> counts;
  for (int32_t a : g.atom_slots()) ++counts[find_root(parent, a)][int(g.atoms[size_t(a)].mol_slot)];
  bool any = false;
  for (int32_t a : g.atom_slots()) {
    const std::map<int, int>& c = counts[find_root(parent, a)];
    int look = 0, best = -1;
    for (const auto& [n, k] : c)
      if (k > best) best = k, look = n;  // ascending order: ties keep the smaller look
    if (look == 0) continue;
    std::vector<uint8_t>& mask = f.look_masks[look];
    if (mask.empty()) mask.assign(size_t(g.atom_slot_count), 0);
    mask[size_t(a)] = 1;
    any = true;
  }
  if (!any) return;
  f.painted_copy = g.copy_structure();
  for (const auto& [look, mask] : f.look_masks)
    for (int32_t a = 0; a < g.atom_slot_count; ++a)
      if (mask[size_t(a)] && f.painted_copy.is_atom_live(a)) f.painted_copy.remove_atom(a);
  f.painted = &f.painted_copy;
}

void paint_looks(CanvasFrame& f) {
  if (f.look_masks.empty()) return;
  const MoleculeGraph& g = f.app.editor.graph;
  const PlacedFragment* frag = edited_fragment(f.app);
  for (const auto& [look, mask] : f.look_masks) {
    MoleculeGraph part;
    MergeOptions options;
    options.selection = &mask;
    part.merge_from(g, options);
    const Style& style =
        frag && look >= 1 && size_t(look) <= frag->looks.size() ? frag->looks[size_t(look - 1)].style : f.app.editor.style;
    draw_graph_readonly(f.app, f.list, part, style, f.app.graph_scale, f.map);
  }
}

void scale_style(CanvasFrame& f) {
  f.style = f.app.editor.style;
  f.r = f.app.graph_scale / std::max(f.style.bond_length, 1.0f);
  if (!std::isfinite(f.r)) f.r = 1;
  Style& s = f.style;
  for (float* v : {&s.bond_width, &s.triple_bond_gap, &s.inner_bond_gap, &s.inner_bond_width, &s.wedge_width,
                   &s.hash_spacing, &s.font_size})
    *v *= f.r;
  s.font_size = std::max(s.font_size, 6.0f);
  f.family = font_family_index(f.app.editor.style.font_family);
  f.ladder = label_face_for_family(f.family);
  f.top = f.capture ? 1e6f : ladder_top_size(f.ladder);
  f.label_px = std::min(f.top, s.font_size);
  f.margin = f.app.editor.style.label_margin * f.label_px;
}

void paint_empty_sheet_hint(CanvasFrame& f) {
  if (f.painted->live_atom_count > 0) return;
  const Sheet* sheet = f.app.document.current_sheet();
  if (sheet)
    for (const SheetObject& o : sheet->objects) {
      const PlacedFragment* p = o.as_fragment();
      if (!p || p->graph.live_atom_count > 0) return;
    }
  const char* text = "Empty sheet: click to draw, type a SMILES to load - wheel zooms, middle-drag pans";
  ImFont* font = ImGui::GetFont();
  const float h = 0.85f * ImGui::GetFontSize();
  const ImVec2 t = font->CalcTextSizeA(h, 1e9f, 0, text);
  const ImVec2 anchor = sheet ? sheet_to_screen(f.app, f.origin, sheet->page_width / 2, 0)
                              : ImVec2(f.origin.x + f.size.x / 2, f.origin.y);
  float x = anchor.x - t.x / 2;
  x = std::max(std::min(x, f.origin.x + f.size.x - t.x - 6), f.origin.x + 6);
  float y = anchor.y + 0.6f * h;
  y = std::max(std::min(y, f.origin.y + f.size.y - t.y - 4), f.origin.y + 4);
  f.list->AddText(font, h, ImVec2(x, y), IM_COL32(0x96, 0x96, 0x96, 0xAA), text);
}

uint32_t label_style_key(const MoleculeGraph& g, const Style& s) {
  uint32_t x = 0;
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].label_show) x ^= uint32_t(a + 1) * 0x9E3779B1u;
  return (s.show_carbons ? 1u : 0u) | (s.show_hydrogens ? 2u : 0u) | (s.aromatic_lowercase ? 4u : 0u) | (x & ~7u);
}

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
      t = atom_label_base_text(g, a, style);
    }
    if (!t.empty()) out.emplace(a, std::move(t));
  }
}

void layout_labels(CanvasFrame& f) {
  AppState& app = f.app;
  const MoleculeGraph& g = *f.painted;
  LabelTextCache& cache = app.label_text_cache;
  const bool usable = app.atom_label_texts.empty() && g.contractions.empty() && g.atom_queries.empty();
  const uint64_t hash = g.topology_hash();
  const uint32_t key = label_style_key(g, app.editor.style);
  std::unordered_map<int32_t, std::string> local;
  const std::unordered_map<int32_t, std::string>* texts = &cache.texts;
  if (!usable) {
    cache.valid = false;
    fill_label_texts(app, g, local);
    texts = &local;
  } else if (!(cache.valid && cache.hash == hash && cache.style_key == key && cache.counter == app.sheet_change_counter)) {
    fill_label_texts(app, g, cache.texts);
    cache.hash = hash;
    cache.style_key = key;
    cache.counter = app.sheet_change_counter;
    cache.valid = true;
  }
  const std::map<int, std::string> ordered(texts->begin(), texts->end());
  LabelLayoutInputs in;
  in.graph = &g;
  in.style = &app.editor.style;
  in.px = f.label_px;
  in.chem = app.interpret_text_chemically;
  in.label_ladder = f.ladder;
  in.style_family = f.family;
  in.typed = &app.atom_label_texts;
  f.labels = layout_structure_labels(in, ordered, f.map);
}

}  // namespace

ImVec2 CanvasFrame::atom_point(int atom) const {
  const AtomRecord& a = painted->atoms[size_t(atom)];
  return map(a.x, a.y);
}

void paint_structure_bonds(CanvasFrame& f) {
  const MoleculeGraph& g = *f.painted;
  ImDrawList* list = f.list;
  MoleculeGraph& cached = const_cast<MoleculeGraph&>(g);  // the coordination record is a cache of the graph
  const MoleculeGraph::CoordinationCache& coordination = perceive_coordination(cached);
  const float w = f.style.bond_width, W = f.style.wedge_width;
  const OrbitalClearance clearance = orbital_label_clearance(g, f.app.editor.style);
  draw_ring_fills(list, g, f.map);
  draw_highlights(list, g, f.map, w, false);
  draw_orbitals(list, g, f.map, w, false, clearance);

  const StructureLabels& labels = f.labels;
  const std::function<bool(int)> has_label = [&labels](int a) { return labels.has(a); };
  const MoleculeGraph::PointMap point_map = [&f](float x, float y) {
    const ImVec2 p = f.map(x, y);
    return VecPt{p.x, p.y};
  };
  for (int32_t b : g.bond_slots()) {
    if (g.bond_hidden_by_contraction(b) || g.bond_in_skip_set(b)) continue;
    const BondRecord& r = g.bonds[size_t(b)];
    if (!g.is_atom_live(r.atom1) || !g.is_atom_live(r.atom2)) continue;
    ImVec2 p1 = f.atom_point(r.atom1), p2 = f.atom_point(r.atom2);
    float wa1, wa2, wb1, wb2;
    bond_end_half_widths(r.stereo, w, W, wa1, wb1, wa2, wb2);
    const float L = std::hypot(p2.x - p1.x, p2.y - p1.y);
    float c1 = 0, c2 = 0;
    const auto i1 = labels.ink.find(r.atom1), i2 = labels.ink.find(r.atom2);
    const bool any = (i1 != labels.ink.end() && !i1->second.empty()) || (i2 != labels.ink.end() && !i2->second.empty());
    if (L >= 0.1f && any) {
      const VecPt u{(p2.x - p1.x) / L, (p2.y - p1.y) / L};
      if (i1 != labels.ink.end()) c1 = label_clearance_along_bond({f.margin, L}, {p1.x, p1.y}, u, i1->second, wa1, wa2);
      if (i2 != labels.ink.end())
        c2 = label_clearance_along_bond({f.margin, L}, {p2.x, p2.y}, {-u.x, -u.y}, i2->second, wb1, wb2);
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
      has_dir = g.terminal_bond_direction(b, r.atom2, has_label, point_map, dir);
      dir_iv = ImVec2(dir.x, dir.y);
    } else if (r.stereo == 2) {
      bare = g.has_no_drawn_bonds(b, r.atom2, has_label);
    }
    const ImU32 colour = r.color ? opaque_model_colour(int32_t(r.color)) : kInk;
    draw_bond_decoration(list, p1, p2, r.stereo, colour, w, W, f.r, r.bond_type, f.style.inner_bond_gap,
                         f.style.noncovalent_dashed, has_dir ? &dir_iv : nullptr, c1, c2, f.style.hash_spacing, bare);
  }
  guirender::draw_wide_joins(list, g, f.map, has_label, w, W, kInk);
  guirender::MiterStrokeParams params;
  params.bond_width = w;
  params.inner_bond_gap = f.style.inner_bond_gap;
  params.inner_bond_width = f.style.inner_bond_width;
  params.inner_bond_length_ratio = f.app.editor.style.inner_bond_length_ratio;
  params.triple_bond_gap = f.style.triple_bond_gap;
  params.wedge_width = W;
  guirender::draw_mitered_bonds(list, g, f.rings->kekule, f.rings->bond_ring, f.ring_centres, f.map, has_label,
                                &labels.half_sizes, &labels.offsets, f.margin, params, kInk, &labels.ink);

  for (const auto& hc : coordination.ring_centres) {
    if (!g.is_atom_live(hc.metal)) continue;
    const ImVec2 m = f.atom_point(hc.metal), c = f.map(hc.x, hc.y);
    const float d = std::hypot(c.x - m.x, c.y - m.y);
    if (!(d >= 0.5f)) continue;
    float cut = 0;
    if (const auto it = labels.labels.find(hc.metal); it != labels.labels.end())
      cut = std::min(f.margin + std::max(it->second.half.x, it->second.half.y), 0.45f * d);
    list->AddLine(ImVec2(m.x + cut * (c.x - m.x) / d, m.y + cut * (c.y - m.y) / d), c, kInk, w);
  }

  if (!f.app.editor.style.joint_discs) return;
  const float gap = f.style.inner_bond_gap;
  for (int32_t a : g.atom_slots()) {
    if (labels.has(a) || g.atom_hidden_by_contraction(a)) continue;
    const std::vector<int32_t> inc = g.incident_bonds(a, false);
    if (inc.size() < 2) continue;
    float radius = w / 2;
    for (int32_t b : inc) {
      const BondRecord& r = g.bonds[size_t(b)];
      int order = 0;
      if (r.aromatic) {
        const auto it = f.rings->kekule.find(b);
        order = it == f.rings->kekule.end() ? 0 : it->second;
      } else {
        order = r.bond_type == 1 ? 2 : r.order;
      }
      if (order == 3) radius = std::max(radius, w / 2 + gap);
      if (order == 2 && !f.rings->bond_ring.count(b)) radius = std::max(radius, w / 2 + gap / 2);
      if (r.stereo == 1 || r.stereo == 2 || r.stereo == 9) radius = std::max(radius, W / 2);
    }
    const AtomRecord& at = g.atoms[size_t(a)];
    list->AddCircleFilled(f.atom_point(a), radius, at.color ? opaque_model_colour(int32_t(at.color)) : kInk);
  }
}

void draw_canvas(AppState& app, ImVec2 origin, ImVec2 size) {
  CanvasFrame f(app);
  f.origin = origin;
  f.size = size;
  f.list = ImGui::GetWindowDrawList();
  f.capture = app.sheet_export_state == 1;
  split_looks(f);
  f.list->PushClipRect(origin, ImVec2(origin.x + size.x, origin.y + size.y), true);
  f.list->AddRectFilled(origin, ImVec2(origin.x + size.x, origin.y + size.y),
                        app.ui_dark ? IM_COL32(0x1C, 0x21, 0x2A, 0xFF) : IM_COL32(0x6A, 0x6D, 0x76, 0xFF));
  update_canvas_view(app, size.x, size.y);
  draw_sheet_page(app, origin, size, 0);
  scale_style(f);
  paint_empty_sheet_hint(f);
  const float* scale = &app.graph_scale;
  const VecPt* offset = &app.graph_offset;
  const ImVec2 o = origin;
  f.map = [scale, offset, o](float x, float y) { return ImVec2(*scale * x + o.x + offset->x, *scale * y + o.y + offset->y); };
  f.rings = &quorvane::update_ring_cache(*f.painted, app.ring_cache);
  for (const auto& ring : f.rings->rings) {
    ImVec2 c(0, 0);
    int n = 0;
    for (int a : ring)
      if (f.painted->is_atom_live(a)) {
        const ImVec2 p = f.atom_point(a);
        c.x += p.x, c.y += p.y, ++n;
      }
    f.ring_centres.push_back(n ? ImVec2(c.x / float(n), c.y / float(n)) : c);
  }
  layout_labels(f);
  paint_structure_bonds(f);
  paint_cycle_arcs(f);
  paint_sheet_arrows(f);
  paint_tool_previews(f);
  update_live_warnings(f);
  paint_structure_atoms(f);
  paint_structure_front(f);
  paint_pka_readouts(f);
  paint_stereo_descriptors(f);
  paint_looks(f);
  draw_sheet_page(app, origin, size, 1);
  paint_interaction_overlays(f);
  paint_element_badge(f);
  // The picture of the page holds nothing of the window around it.
  if (!f.capture) draw_canvas_scrollbars(app, origin, size);
  f.list->PopClipRect();
}
