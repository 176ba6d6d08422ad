#include "workspace/sheets/placement.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "chem/aromaticity.h"
#include "chem/ring_cache.h"
#include "chem/sssr.h"
#include "core/graph_components.h"
#include "depict/arrows.h"
#include "document/fragment_merge.h"
#include "document/free_placement.h"
#include "edit/edit_frame.h"
#include "edit/structure_cleanup.h"
#include "edit/structure_transforms.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/undo_history.h"
#include "layout2d/coordgen_layout.h"

using quorvane::MoleculeGraph;
using quorvane::ObjectBounds;
using quorvane::PlacedFragment;
using quorvane::Sheet;
using quorvane::VecPt;

namespace {

constexpr float kMargin = 15;  // mm inside the page
constexpr float kGap = 12;     // mm between content and a new structure
constexpr float kClearance = 4;  // mm kept from anything else a new structure would cover

void stereo_hydrogens_and_layout(MoleculeGraph& m) {
  relayout_if_coordinates_invalid(m);
  quorvane::add_stereo_hydrogens(m);
}

struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  bool any = false;
  void add(float ax0, float ay0, float ax1, float ay1) {
    x0 = std::min(x0, ax0), y0 = std::min(y0, ay0), x1 = std::max(x1, ax1), y1 = std::max(y1, ay1);
    any = true;
  }
};

bool estimate_text_box(const quorvane::PlacedText& t, float& x0, float& y0, float& x1, float& y1) {
  if (!(t.font_size > 0)) return false;
  const float em = t.font_size * 0.35277778f;
  size_t longest = 0, lines = 1, run = 0;
  for (char c : t.text) {
    if (c == '\n') {
      ++lines;
      run = 0;
    } else {
      longest = std::max(longest, ++run);
    }
  }
  const float w = 0.55f * em * float(longest);
  const float h = em * float(lines) * (t.tlsp > 0 ? t.tlsp : 1.15f);
  x0 = t.talign == 1 ? t.x - w / 2 : t.talign == 2 ? t.x - w : t.x;
  y0 = t.y;
  x1 = x0 + w;
  y1 = y0 + h;
  return true;
}

}  // namespace

void relayout_if_coordinates_invalid(MoleculeGraph& graph) {
  for (int32_t a : graph.atom_slots()) {
    const quorvane::AtomRecord& r = graph.atoms[size_t(a)];
    if (std::isfinite(r.x) && std::isfinite(r.y)) continue;
    layout_2d(graph, 1.0f);
    return;
  }
}

bool placed_structures_bounds(AppState& app, float& min_x, float& min_y, float& max_x,
                              float& max_y) {
  min_x = min_y = 1e9f;
  max_x = max_y = -1e9f;
  // The edited structure counts even before its record was made (a structure
  // loaded into the editor of an empty sheet in this frame).
  if (app.editor.graph.live_atom_count > 0 && app.document.current_sheet()) active_fragment(app);
  const Sheet* s = app.document.current_sheet();
  if (!s) return false;
  bool any = false;
  for (const quorvane::SheetObject& o : s->objects) {
    const PlacedFragment* f = o.as_fragment();
    if (!f) continue;
    const MoleculeGraph& g = f->id == app.edited_fragment_id ? app.editor.graph : f->graph;
    if (g.live_atom_count == 0) continue;
    float gx0, gy0, gx1, gy1;
    g.bounding_box(gx0, gy0, gx1, gy1);
    min_x = std::min(min_x, f->x + f->scale * gx0);
    min_y = std::min(min_y, f->y + f->scale * gy0);
    max_x = std::max(max_x, f->x + f->scale * gx1);
    max_y = std::max(max_y, f->y + f->scale * gy1);
    any = true;
  }
  return any;
}

void place_structure_on_sheet(AppState& app, Sheet& sheet, const MoleculeGraph& graph, float x,
                              float y, float gx, float gy,
                              const quorvane::CompoundIdentifiers* ids) {
  PlacedFragment f;
  f.id = app.document.next_object_id++;
  f.graph = graph;
  f.style = app.editor.style;
  f.scale = app.new_fragment_scale;
  f.x = x - f.scale * gx;
  f.y = y - f.scale * gy;
  if (ids) f.identifiers = *ids;
  const int32_t id = f.id;
  sheet.objects.emplace_back(std::move(f));
  set_edited_fragment(app, id);
  app.selection.clear();
  for (int32_t a : app.editor.graph.atom_slots()) app.selection.atoms.insert(a);
  for (int32_t b : app.editor.graph.bond_slots()) app.selection.bonds.insert(b);
  app.view.recenter_request = true;
}

void merge_into_working_structure(AppState& app, Sheet& sheet, MoleculeGraph&& graph, float x, float y, float gx,
                                  float gy) {
  // The edited structure counts even before its record was made.
  if (app.editor.graph.live_atom_count > 0) active_fragment(app);
  const std::vector<size_t> free = quorvane::free_structures(sheet);
  PlacedFragment* into = free.empty() ? nullptr : sheet.objects[free[0]].as_fragment();
  if (!into || into->id != app.edited_fragment_id || !(app.new_fragment_scale > 0)) {
    // A sheet without a free structure takes it as one; where the editor edits
    // another (an R-group member), the frame folds it as it folds any other.
    place_structure_on_sheet(app, sheet, graph, x, y, gx, gy, nullptr);
    return;
  }
  PlacedFragment placed;
  placed.style = app.editor.style;
  placed.scale = app.new_fragment_scale;
  placed.x = x - placed.scale * gx;
  placed.y = y - placed.scale * gy;
  placed.graph = std::move(graph);
  quorvane::MergeRecord joined;
  quorvane::fold_structure(*into, app.editor.graph, placed, &joined);
  // Selected in the order of their new ids, as a structure placed on its own is.
  auto select = [](const std::unordered_map<int32_t, int32_t>& joined_ids, IdSet& set) {
    std::vector<int32_t> ids;
    for (const auto& [from, to] : joined_ids) ids.push_back(to);
    std::sort(ids.begin(), ids.end());
    for (int32_t id : ids) set.insert(id);
  };
  app.selection.clear();
  select(joined.atoms, app.selection.atoms);
  select(joined.bonds, app.selection.bonds);
  app.atom_label_texts.clear();
  app.hovered_atom = app.hovered_bond = -1;
  ++app.sheet_change_counter;
  app.caches.canvas_cache_valid = false;
  app.view.recenter_request = true;
}

namespace {

// Every working-structure atom slot's position.
std::vector<VecPt> atom_positions(const AppState& app) {
  std::vector<VecPt> out;
  out.reserve(app.editor.graph.atoms.size());
  for (const quorvane::AtomRecord& a : app.editor.graph.atoms) out.push_back({a.x, a.y});
  return out;
}

// The live atoms whose finite start differs from where they stand now; none when
// more than limit atoms moved (they jump instead).
GlidePlan glide_moves(const std::vector<VecPt>& start, const AppState& app, int limit) {
  GlidePlan plan;
  const MoleculeGraph& g = app.editor.graph;
  for (int32_t a : g.atom_slots()) {
    if (size_t(a) >= start.size()) continue;
    const VecPt s = start[size_t(a)];
    if (!std::isfinite(s.x) || !std::isfinite(s.y)) continue;
    const VecPt e{g.atoms[size_t(a)].x, g.atoms[size_t(a)].y};
    if (std::fabs(s.x - e.x) >= 1e-6f || std::fabs(s.y - e.y) >= 1e-6f) {
      plan.atoms.push_back(a);
      plan.start.push_back(s);
      plan.end.push_back(e);
    }
  }
  if (int(plan.atoms.size()) > limit) return GlidePlan{};
  return plan;
}

}  // namespace

std::vector<int32_t> selected_text_ids(const AppState& app) {
  std::vector<int32_t> out;
  const Sheet* s = app.document.current_sheet();
  if (!s) return out;
  auto consider = [&](int32_t id) {
    const quorvane::SheetObject* o = s->object_by_id(id);
    if (o && o->get_if<quorvane::PlacedText>() &&
        std::find(out.begin(), out.end(), id) == out.end())
      out.push_back(id);
  };
  for (int32_t id : app.selection.objects) consider(id);
  if (app.selection.current_object > 0) consider(app.selection.current_object);
  return out;
}

bool sheet_has_atoms(AppState& app) {
  if (app.editor.graph.live_atom_count > 0) return true;
  if (const Sheet* s = app.document.current_sheet())
    for (const quorvane::SheetObject& o : s->objects)
      if (const PlacedFragment* f = o.as_fragment();
          f && f->id != app.edited_fragment_id && f->graph.live_atom_count > 0)
        return true;
  return false;
}

void group_charged_parts(AppState& app, MoleculeGraph& m) {
  std::vector<uint8_t> seen;
  std::vector<int> charge;
  for (int32_t a : m.atom_slots()) {
    const std::vector<int32_t> part = quorvane::component_atoms(m, a, seen);
    if (part.empty()) continue;
    charge.push_back(0);
    for (int32_t v : part) charge.back() += m.atoms[size_t(v)].charge;
  }
  if (charge.size() >= 2 &&
      std::any_of(charge.begin(), charge.end(), [](int c) { return c != 0; })) {
    const int32_t group = app.max_group_number();
    for (int32_t a : m.atom_slots()) m.atoms[size_t(a)].group = uint16_t(group);
  }
}

namespace {

// A laid-out molecule right of the content (or below it), clear of what is there.
void place_beside_content(AppState& app, const MoleculeGraph& m, const quorvane::CompoundIdentifiers* ids) {
  Sheet* s = app.document.current_sheet();
  if (!s) return;
  float gx0, gy0, gx1, gy1;
  m.bounding_box(gx0, gy0, gx1, gy1);
  const VecPt at = beside_content_corner(app, *s, (gx1 - gx0) * app.new_fragment_scale,
                                         (gy1 - gy0) * app.new_fragment_scale);
  place_structure_on_sheet(app, *s, m, at.x, at.y, gx0, gy0, ids);
}

}  // namespace

void place_molecule(AppState& app, MoleculeGraph& m, const quorvane::CompoundIdentifiers* ids) {
  quorvane::RingCache rings;
  place_molecule(app, m, ids, rings);
}

void place_molecule(AppState& app, MoleculeGraph& m, const quorvane::CompoundIdentifiers* ids,
                    quorvane::RingCache& rings) {
  if (m.live_atom_count == 0) return;
  group_charged_parts(app, m);
  // The rings are perceived whichever way it lands, as the editor holds them.
  quorvane::perceive_aromaticity(m, quorvane::cached_sssr(m, rings));
  if (!sheet_has_atoms(app)) {
    quorvane::add_stereo_hydrogens(m, quorvane::cached_sssr(m, rings));
    quorvane::load_graph_into_editor(app.editor, std::move(m), rings);
    if (quorvane::ring_record_matches(app.editor.graph, rings)) app.caches.ring_cache = std::move(rings);
    if (ids) active_fragment(app)->identifiers = *ids;
    return;
  }
  relayout_if_coordinates_invalid(m);
  quorvane::add_stereo_hydrogens(m, quorvane::cached_sssr(m, rings));
  place_beside_content(app, m, ids);
  if (quorvane::ring_record_matches(app.editor.graph, rings)) app.caches.ring_cache = std::move(rings);
}

VecPt beside_content_corner(AppState& app, const Sheet& s, float w, float h) {
  const float W = s.page_width, H = s.page_height;
  float x = 60, y = 60;
  float cx0, cy0, cx1, cy1;
  if (placed_structures_bounds(app, cx0, cy0, cx1, cy1)) {
    x = cx1 + kGap;
    y = cy0;
    if (x + w > W - kMargin) {
      x = kMargin;
      y = cy1 + kGap;
    }
  }
  x = std::min(std::max(x, kMargin), std::max(W - kMargin - w, kMargin));
  y = std::min(std::max(y, kMargin), std::max(H - kMargin - h, kMargin));
  // Nothing already there is covered: a table, a text or a picture counts as
  // much as a structure (the place stays when the page has none clear).
  // The working structure is drawn with the canvas's ring record, brought up to
  // date here as the next frame would (so neither searches its rings twice).
  const quorvane::RingCache& editor_rings = quorvane::update_ring_cache(app.editor.graph, app.caches.ring_cache);
  const std::vector<quorvane::ObjectBounds> occupied =
      quorvane::occupied_boxes(s, app.edited_fragment_id, &app.editor.graph, {}, &editor_rings);
  quorvane::free_spot(occupied, w, h, W, H, kClearance, kMargin, x, y);
  return {x, y};
}

void add_fragment_beside_content(AppState& app, MoleculeGraph& m,
                                 const quorvane::CompoundIdentifiers* ids) {
  if (!app.document.current_sheet()) return;
  stereo_hydrogens_and_layout(m);
  place_beside_content(app, m, ids);
}

void add_fragment_centred_at(AppState& app, MoleculeGraph& m, float x, float y) {
  Sheet* s = app.document.current_sheet();
  if (!s) return;
  stereo_hydrogens_and_layout(m);
  float gx0, gy0, gx1, gy1;
  m.bounding_box(gx0, gy0, gx1, gy1);
  const float w = (gx1 - gx0) * app.new_fragment_scale, h = (gy1 - gy0) * app.new_fragment_scale;
  place_structure_on_sheet(app, *s, m, x - w / 2, y - h / 2, gx0, gy0, nullptr);
}

int32_t add_arrow_to_sheet(AppState& app, quorvane::PlacedArrow arrow) {
  Sheet* s = app.document.current_sheet();
  if (!s) return -1;
  arrow.id = app.document.next_object_id++;
  const int32_t id = arrow.id;
  s->objects.emplace_back(std::move(arrow));
  ++app.sheet_change_counter;
  return id;
}

quorvane::PlacedArrow* arrow_by_id(AppState& app, int32_t id) {
  Sheet* s = app.document.current_sheet();
  if (id <= 0 || !s) return nullptr;
  quorvane::SheetObject* o = s->object_by_id(id);
  return o ? o->get_if<quorvane::PlacedArrow>() : nullptr;
}

bool arrow_bounds(AppState& app, const quorvane::PlacedArrow& arrow, ObjectBounds& out) {
  const std::vector<VecPt> path = quorvane::arrow_path_points(arrow, quorvane::ViewTransform{});
  if (path.empty()) return false;
  Box box;
  for (const VecPt& p : path) box.add(p.x, p.y, p.x, p.y);
  for (size_t i = 0; i + 1 < arrow.tails.size(); i += 2)
    box.add(arrow.tails[i], arrow.tails[i + 1], arrow.tails[i], arrow.tails[i + 1]);
  const float pad = 8 / std::max(app.view.view_zoom, 0.01f);
  out = {box.x0 - pad, box.y0 - pad, box.x1 + pad, box.y1 + pad, true};
  return true;
}

std::vector<int32_t> selection_atom_ids(const AppState& app) {
  const MoleculeGraph& g = app.editor.graph;
  std::set<int32_t> ids;
  auto bond_ends = [&](int32_t b) {
    if (!g.is_bond_live(b)) return;
    ids.insert(g.bonds[size_t(b)].atom1);
    ids.insert(g.bonds[size_t(b)].atom2);
  };
  for (int32_t a : app.selection.atoms)
    if (g.is_atom_live(a)) ids.insert(a);
  for (int32_t b : app.selection.bonds) bond_ends(b);
  if (g.is_atom_live(app.selection.current_atom)) ids.insert(app.selection.current_atom);
  bond_ends(app.selection.current_bond);
  return {ids.begin(), ids.end()};
}

bool atoms_sheet_bounds(AppState& app, const std::vector<int32_t>& atoms, ObjectBounds& out) {
  Sheet* s = app.document.current_sheet();
  if (!s || atoms.empty()) return false;
  const quorvane::SheetObject* o = s->object_by_id(app.edited_fragment_id);
  const PlacedFragment* f = o ? o->as_fragment() : nullptr;
  if (!f) return false;
  Box box;
  for (int32_t a : atoms) {
    if (!app.editor.graph.is_atom_live(a)) continue;
    const quorvane::AtomRecord& r = app.editor.graph.atoms[size_t(a)];
    const float x = f->x + f->scale * r.x, y = f->y + f->scale * r.y;
    box.add(x, y, x, y);
  }
  if (!box.any) return false;
  out = {box.x0, box.y0, box.x1, box.y1, true};
  return true;
}

void clean_up_structures(AppState& app) {
  const std::vector<int32_t> ids = selection_atom_ids(app);
  const std::vector<VecPt> start = atom_positions(app);
  quorvane::clean_up_structure(app.editor, ids.empty() ? nullptr : &ids);
  ++app.sheet_change_counter;
  app.glide = glide_moves(start, app, 300);
  app.glide.start_time = app.frame_time;
}

double start_glide(AppState& app, const std::vector<VecPt>& start) {
  app.glide = glide_moves(start, app, 300);
  app.glide.start_time = app.frame_time;
  return app.frame_time;
}

int frame_selected_texts(AppState& app, int shape, float margin) {
  Sheet* s = app.document.current_sheet();
  if (!s) return 0;
  const std::vector<int32_t> texts = selected_text_ids(app);
  if (texts.empty()) return 0;
  push_undo(app);
  int made = 0;
  for (int32_t id : texts) {
    quorvane::SheetObject* o = s->object_by_id(id);
    if (!o) continue;
    quorvane::PlacedText& t = o->get<quorvane::PlacedText>();
    float x0, y0, x1, y1;
    if (!estimate_text_box(t, x0, y0, x1, y1)) continue;
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    quorvane::PlacedGraphic g;
    if (shape == 2) {
      const float r = std::hypot(hw, hh) + 0.6f * margin;
      g.kind = quorvane::GRAPHIC_ELLIPSE;
      hw = hh = r;
    } else {
      g.kind = quorvane::GRAPHIC_RECT;
      hw += margin;
      hh += margin;
      if (shape == 1) {
        g.gflags |= quorvane::GFLAG_ROUNDED;
        g.corner = 0.6f * std::min(hw, hh);
      }
    }
    g.id = app.document.next_object_id++;
    g.x = cx - hw;
    g.y = cy - hh;
    g.w = 2 * hw;
    g.h = 2 * hh;
    g.color = t.color == 0x1A1A1A ? 0 : t.color;
    g.stroke = app.drawing.shape_settings.stroke;
    g.z = t.z - 1;
    if (t.group == 0) t.group = app.max_group_number();
    g.group = t.group;
    s->objects.emplace_back(std::move(g));
    ++made;
  }
  ++app.sheet_change_counter;
  return made;
}
