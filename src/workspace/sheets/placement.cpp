#include "workspace/sheets/placement.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "chem/aromaticity.h"
#include "chem/ring_cache.h"
#include "chem/sssr.h"
#include "core/graph_components.h"
#include "core/mean_bond_length.h"
#include "depict/arrows.h"
#include "depict/drawn_bounds.h"
#include "document/fragment_merge.h"
#include "document/free_placement.h"
#include "edit/edit_frame.h"
#include "edit/structure_cleanup.h"
#include "edit/structure_transforms.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/status_line.h"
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
constexpr float kRowGap = 1.5f;  // graph units between the atom boxes of molecules set in rows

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

PlacementNote place_structure_on_sheet(AppState& app, Sheet& sheet, const MoleculeGraph& graph, float x,
                                       float y, float gx, float gy,
                                       const quorvane::CompoundIdentifiers* ids) {
  const PlacementNote note = PlacementCheck(app, sheet).molecules(graph, x, y, gx, gy, app.new_fragment_scale);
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
  return note;
}

PlacementNote merge_into_working_structure(AppState& app, Sheet& sheet, MoleculeGraph&& graph, float x, float y,
                                           float gx, float gy) {
  // The edited structure counts even before its record was made.
  if (app.editor.graph.live_atom_count > 0) active_fragment(app);
  const std::vector<size_t> free = quorvane::free_structures(sheet);
  PlacedFragment* into = free.empty() ? nullptr : sheet.objects[free[0]].as_fragment();
  if (!into || into->id != app.edited_fragment_id || !(app.new_fragment_scale > 0)) {
    // A sheet without a free structure takes it as one; where the editor edits
    // another (an R-group member), the frame folds it as it folds any other.
    return place_structure_on_sheet(app, sheet, graph, x, y, gx, gy, nullptr);
  }
  const PlacementNote note = PlacementCheck(app, sheet).molecules(graph, x, y, gx, gy, app.new_fragment_scale);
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
  return note;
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

// What a placement says, on the status line too when it says something.
PlacementNote said(AppState& app, const PlacementNote& note) {
  if (const std::string text = note.text(); !text.empty()) set_status(app, text, 6);
  return note;
}

// A laid-out molecule right of the content (or below it), clear of what is there.
PlacementNote place_beside_content(AppState& app, MoleculeGraph& m, const quorvane::CompoundIdentifiers* ids,
                                   const quorvane::RingCache* rings = nullptr) {
  Sheet* s = app.document.current_sheet();
  if (!s) return {};
  const VecPt at = beside_content_corner(app, *s, m, rings);
  float gx0, gy0, gx1, gy1;
  m.bounding_box(gx0, gy0, gx1, gy1);
  return said(app, place_structure_on_sheet(app, *s, m, at.x, at.y, gx0, gy0, ids));
}

}  // namespace

PlacementNote place_molecule(AppState& app, MoleculeGraph& m, const quorvane::CompoundIdentifiers* ids) {
  quorvane::RingCache rings;
  return place_molecule(app, m, ids, rings);
}

PlacementNote place_molecule(AppState& app, MoleculeGraph& m, const quorvane::CompoundIdentifiers* ids,
                             quorvane::RingCache& rings) {
  if (m.live_atom_count == 0) return {};
  group_charged_parts(app, m);
  // The rings are perceived whichever way it lands, as the editor holds them.
  quorvane::perceive_aromaticity(m, quorvane::cached_sssr(m, rings));
  if (!sheet_has_atoms(app)) {
    quorvane::add_stereo_hydrogens(m, quorvane::cached_sssr(m, rings));
    quorvane::load_graph_into_editor(app.editor, std::move(m), rings);
    if (quorvane::ring_record_matches(app.editor.graph, rings)) app.caches.ring_cache = std::move(rings);
    if (ids) active_fragment(app)->identifiers = *ids;
    PlacementNote note;
    note.off_page = fit_new_working_structure(app);
    return said(app, note);
  }
  relayout_if_coordinates_invalid(m);
  quorvane::add_stereo_hydrogens(m, quorvane::cached_sssr(m, rings));
  const PlacementNote note = place_beside_content(app, m, ids, &rings);
  if (quorvane::ring_record_matches(app.editor.graph, rings)) app.caches.ring_cache = std::move(rings);
  return note;
}

namespace {

// How far what a structure draws (labels, charges, marks) reaches past its atom
// box on each side, in sheet mm at the editor's scale and style.
struct DrawnPads {
  float left = 0, top = 0, right = 0, bottom = 0;
};
DrawnPads drawn_pads(const AppState& app, const MoleculeGraph& g, const quorvane::RingCache* rings) {
  PlacedFragment probe;
  probe.style = app.editor.style;
  probe.scale = app.new_fragment_scale;
  const quorvane::ObjectBounds b = quorvane::DrawnStructure(probe, &g, rings).bounds();
  float gx0, gy0, gx1, gy1;
  g.bounding_box(gx0, gy0, gx1, gy1);
  const float k = probe.scale;
  if (!b.valid) return {};
  return {std::max(0.0f, k * gx0 - b.x0), std::max(0.0f, k * gy0 - b.y0), std::max(0.0f, b.x1 - k * gx1),
          std::max(0.0f, b.y1 - k * gy1)};
}

// The atom boxes of the graph's molecules in reading order (of their first atoms).
std::vector<ObjectBounds> molecule_boxes(const MoleculeGraph& g, std::vector<std::vector<int32_t>>* parts = nullptr) {
  std::vector<ObjectBounds> out;
  std::vector<uint8_t> seen;
  for (int32_t a : g.atom_slots()) {
    std::vector<int32_t> atoms = quorvane::component_atoms(g, a, seen);
    if (atoms.empty()) continue;
    ObjectBounds b{1e30f, 1e30f, -1e30f, -1e30f, true};
    for (int32_t v : atoms) {
      const quorvane::AtomRecord& r = g.atoms[size_t(v)];
      b.x0 = std::min(b.x0, r.x), b.y0 = std::min(b.y0, r.y);
      b.x1 = std::max(b.x1, r.x), b.y1 = std::max(b.y1, r.y);
    }
    out.push_back(b);
    if (parts) parts->push_back(std::move(atoms));
  }
  return out;
}

// Whether the atom boxes of two of the graph's molecules meet: a layout of many
// molecules at once can pile some on one another.
bool molecules_overlap(const MoleculeGraph& g) {
  std::vector<ObjectBounds> boxes = molecule_boxes(g);
  std::sort(boxes.begin(), boxes.end(), [](const ObjectBounds& a, const ObjectBounds& b) { return a.x0 < b.x0; });
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size() && boxes[j].x0 <= boxes[i].x1; ++j)
      if (boxes[j].y0 <= boxes[i].y1 && boxes[i].y0 <= boxes[j].y1) return true;
  return false;
}

// The atom boxes of the graph's molecules on the sheet, graph point (gx, gy) at
// sheet point (x, y) at `scale`.
std::vector<ObjectBounds> landed_molecule_boxes(const MoleculeGraph& g, float x, float y, float gx, float gy,
                                                float scale) {
  std::vector<ObjectBounds> boxes = molecule_boxes(g);
  for (ObjectBounds& m : boxes)
    m = {x + scale * (m.x0 - gx), y + scale * (m.y0 - gy), x + scale * (m.x1 - gx), y + scale * (m.y1 - gy), true};
  return boxes;
}

// A box that reaches (partly) past a page of w x h mm.
bool past_page(const ObjectBounds& b, float w, float h) { return b.x0 < 0 || b.y0 < 0 || b.x1 > w || b.y1 > h; }

// Rows as wide as the page's inside less what the drawing reaches past its atoms.
float row_width_units(const AppState& app, const Sheet& s, const DrawnPads& pads) {
  const float k = std::max(app.new_fragment_scale, 1e-3f);
  return std::max(1.0f, (s.page_width - 2 * kMargin - pads.left - pads.right) / k);
}

// The page grows downwards (never past the largest page) to hold a drawn box
// whose bottom is at y mm.
void grow_page_to(Sheet& s, float y) {
  const float need = std::min(y + kMargin, quorvane::kMaxPageMm);
  if (need <= s.page_height) return;
  s.page_height = need;
  s.size = quorvane::PAGE_CUSTOM;
}

}  // namespace

bool set_molecules_in_rows(MoleculeGraph& g, float width, float gap) {
  std::vector<std::vector<int32_t>> parts;
  const std::vector<ObjectBounds> boxes = molecule_boxes(g, &parts);
  if (boxes.size() < 2) return false;
  float gx0, gy0, gx1, gy1;
  g.bounding_box(gx0, gy0, gx1, gy1);
  float x = 0, y = 0, row_height = 0;
  for (size_t i = 0; i < boxes.size(); ++i) {
    const ObjectBounds& b = boxes[i];
    const float w = b.x1 - b.x0, h = b.y1 - b.y0;
    if (x > 0 && x + w > width) {
      x = 0;
      y += row_height + gap;
      row_height = 0;
    }
    const float dx = gx0 + x - b.x0, dy = gy0 + y - b.y0;
    for (int32_t v : parts[i]) {
      g.atoms[size_t(v)].x += dx;
      g.atoms[size_t(v)].y += dy;
    }
    x += w + gap;
    row_height = std::max(row_height, h);
  }
  return true;
}

namespace {

// A graph's atom box at scale k with what its drawing reaches past it
// (drawn_pads): the drawn box a placing fits on the page.
struct DrawnBox {
  const AppState& app;
  MoleculeGraph& g;
  const quorvane::RingCache* rings;
  float k;
  float gx0 = 0, gy0 = 0, gx1 = 0, gy1 = 0;
  DrawnPads pads;

  DrawnBox(const AppState& app, MoleculeGraph& g, const quorvane::RingCache* rings, float k)
      : app(app), g(g), rings(rings), k(k) {
    measure();
  }
  void measure() {
    g.bounding_box(gx0, gy0, gx1, gy1);
    pads = drawn_pads(app, g, rings);
  }
  float w() const { return k * (gx1 - gx0) + pads.left + pads.right; }
  float h() const { return k * (gy1 - gy0) + pads.top + pads.bottom; }
  // The drawn box's corner for the atom box's corner (ax, ay), moved the least
  // into the page's margins (to the top or left margin where it is larger).
  VecPt clamp_into(const Sheet& page, float ax, float ay) const {
    return {std::min(std::max(ax - pads.left, kMargin), std::max(page.page_width - kMargin - w(), kMargin)),
            std::min(std::max(ay - pads.top, kMargin), std::max(page.page_height - kMargin - h(), kMargin))};
  }
  // The molecules set in rows as wide as the page allows, then measured again;
  // false (untouched) for a graph of one molecule.
  bool set_in_rows(const Sheet& page) {
    if (!set_molecules_in_rows(g, row_width_units(app, page, pads), kRowGap)) return false;
    measure();
    return true;
  }
};

}  // namespace

VecPt beside_content_corner(AppState& app, Sheet& s, MoleculeGraph& m, const quorvane::RingCache* rings) {
  const float W = s.page_width, H = s.page_height, k = app.new_fragment_scale;
  DrawnBox box(app, m, rings, k);
  float x = 60, y = 60;
  float cx0, cy0, cx1, cy1;
  if (placed_structures_bounds(app, cx0, cy0, cx1, cy1)) {
    x = cx1 + kGap;
    y = cy0;
    if (x + k * (box.gx1 - box.gx0) > W - kMargin) {
      x = kMargin;
      y = cy1 + kGap;
    }
  }
  // Nothing already there is covered, a table, a text or a picture no less than
  // a structure; the working structure is drawn with the canvas's ring record,
  // brought up to date here as the next frame would (so neither searches its
  // rings twice).
  const quorvane::RingCache& editor_rings = quorvane::update_ring_cache(app.editor.graph, app.caches.ring_cache);
  const std::vector<ObjectBounds> occupied =
      quorvane::occupied_boxes(s, app.edited_fragment_id, &app.editor.graph, {}, &editor_rings, nullptr,
                               app.text_measurer);
  // Molecules piled on one another are set in rows before anything else.
  if (molecules_overlap(m)) box.set_in_rows(s);
  // The drawn box placed clear for the atom box's corner (ax, ay).
  auto clear_place = [&](float ax, float ay, VecPt& out) {
    VecPt d = box.clamp_into(s, ax, ay);
    if (!quorvane::free_spot(occupied, box.w(), box.h(), W, H, kClearance, kMargin, d.x, d.y)) return false;
    out = {d.x + box.pads.left, d.y + box.pads.top};
    return true;
  };
  VecPt corner;
  if (clear_place(x, y, corner)) return corner;
  // Too large for any clear place as drawn: a set of molecules in reading-order
  // rows as wide as the page may find one.
  if (box.set_in_rows(s) && clear_place(kMargin, y, corner)) return corner;
  // Below everything at the left margin, the page growing to hold it.
  float bottom = -1e30f;
  for (const ObjectBounds& b : occupied) bottom = std::max(bottom, b.y1);
  const float top = bottom > -1e30f ? std::max(bottom + kGap, kMargin) : kMargin;
  grow_page_to(s, top + box.h());
  return {kMargin + box.pads.left, top + box.pads.top};
}

int fit_new_working_structure(AppState& app) {
  Sheet* s = app.document.current_sheet();
  MoleculeGraph& g = app.editor.graph;
  if (!s || g.live_atom_count <= 0) return 0;
  PlacedFragment* f = active_fragment(app);
  const float k = f->scale;
  float gx0, gy0, gx1, gy1;
  g.bounding_box(gx0, gy0, gx1, gy1);
  const float inside_w = s->page_width - 2 * kMargin, inside_h = s->page_height - 2 * kMargin;
  // Well inside the page by its atoms, its labels are too (no drawing needed);
  // molecules piled on one another are set in rows all the same.
  const bool piled = molecules_overlap(g);
  const float spare = kMargin + 5;
  if (!piled && f->x + k * gx0 >= spare && f->y + k * gy0 >= spare && f->x + k * gx1 <= s->page_width - spare &&
      f->y + k * gy1 <= s->page_height - spare)
    return 0;
  DrawnBox box(app, g, &app.caches.ring_cache, k);
  const float x0 = f->x + k * box.gx0 - box.pads.left, y0 = f->y + k * box.gy0 - box.pads.top;
  const bool inside = x0 >= kMargin && y0 >= kMargin && x0 + box.w() <= s->page_width - kMargin &&
                      y0 + box.h() <= s->page_height - kMargin;
  if (inside && !piled) return 0;
  if (piled || box.w() > inside_w || box.h() > inside_h) box.set_in_rows(*s);
  // Where it reaches past the page, it starts at the nearest place inside the
  // margins; the page grows below it when it is taller than the page.
  const VecPt n = box.clamp_into(*s, f->x + k * box.gx0, f->y + k * box.gy0);
  f->x = n.x + box.pads.left - k * box.gx0;
  f->y = n.y + box.pads.top - k * box.gy0;
  grow_page_to(*s, n.y + box.h());
  ++app.sheet_change_counter;
  app.caches.canvas_cache_valid = false;
  app.view.recenter_request = true;
  const std::vector<ObjectBounds> landed =
      landed_molecule_boxes(g, f->x + k * box.gx0, f->y + k * box.gy0, box.gx0, box.gy0, k);
  return int(std::count_if(landed.begin(), landed.end(),
                           [&](const ObjectBounds& b) { return past_page(b, s->page_width, s->page_height); }));
}

PlacementNote& PlacementNote::operator+=(const PlacementNote& other) {
  off_page += other.off_page;
  over += other.over;
  objects_off_page += other.objects_off_page;
  return *this;
}

std::string PlacementNote::text() const {
  std::string out;
  auto add = [&](int n, const char* one, const char* many, const char* where) {
    if (n <= 0) return;
    if (!out.empty()) out += "; ";
    out += std::to_string(n) + (n == 1 ? one : many) + where;
  };
  add(off_page, " molecule lies", " molecules lie", " past the page");
  add(over, " molecule lies", " molecules lie", " over other structures");
  add(objects_off_page, " object lies", " objects lie", " past the page");
  return out;
}

std::string with_placement_note(const std::string& message, const PlacementNote& note) {
  const std::string said = note.text();
  if (said.empty()) return message;
  return message.empty() ? said : message + "  (" + said + ")";
}

void say_placed(AppState& app, const std::string& message, const PlacementNote& note, double seconds) {
  set_status(app, with_placement_note(message, note), note.text().empty() ? seconds : 6);
}

PlacementCheck::PlacementCheck(AppState& app, const Sheet& sheet)
    : page_width_(sheet.page_width), page_height_(sheet.page_height) {
  // Each molecule's atoms, a third of a bond around them (no labels measured,
  // no rings searched: a placement must not cost what drawing costs).
  for (const quorvane::SheetObject& o : sheet.objects) {
    const PlacedFragment* f = o.as_fragment();
    if (!f) continue;
    const MoleculeGraph& g = f->id == app.edited_fragment_id ? app.editor.graph : f->graph;
    const float pad = 0.33f * f->scale;
    for (const ObjectBounds& m : landed_molecule_boxes(g, f->x, f->y, 0, 0, f->scale))
      molecules_.push_back({m.x0 - pad, m.y0 - pad, m.x1 + pad, m.y1 + pad, true});
  }
}

namespace {

// Per molecule of the graph (molecule_boxes' order): whether one of its atoms
// lies within a third of a bond of an atom of another of its molecules, as
// copies a layout piled on one another do. Atoms are looked up in a grid of
// cells that wide, so that a pile costs what it holds.
std::vector<uint8_t> piled_molecules(const MoleculeGraph& g, const std::vector<std::vector<int32_t>>& parts) {
  std::vector<uint8_t> piled(parts.size(), 0);
  if (parts.size() < 2) return piled;
  const double r = 0.33 * quorvane::mean_bond_length(g, quorvane::BondLengthMean{});
  if (!(r > 0)) return piled;
  auto cell_of = [r](float v) { return int64_t(std::floor(double(v) / r)); };
  auto key = [](int64_t cx, int64_t cy) { return uint64_t(cx) * 0x9E3779B97F4A7C15ULL ^ uint64_t(cy); };
  std::unordered_map<uint64_t, std::vector<std::pair<uint32_t, int32_t>>> cells;  // (molecule, atom)
  for (size_t m = 0; m < parts.size(); ++m)
    for (int32_t a : parts[m]) {
      const quorvane::AtomRecord& p = g.atoms[size_t(a)];
      if (std::isfinite(p.x) && std::isfinite(p.y)) cells[key(cell_of(p.x), cell_of(p.y))].emplace_back(uint32_t(m), a);
    }
  for (size_t m = 0; m < parts.size(); ++m)
    for (int32_t a : parts[m]) {
      const quorvane::AtomRecord& p = g.atoms[size_t(a)];
      if (piled[m]) break;
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      const int64_t cx = cell_of(p.x), cy = cell_of(p.y);
      for (int64_t dx = -1; dx <= 1 && !piled[m]; ++dx)
        for (int64_t dy = -1; dy <= 1 && !piled[m]; ++dy) {
          const auto it = cells.find(key(cx + dx, cy + dy));
          if (it == cells.end()) continue;
          for (const auto& [other, b] : it->second) {
            if (other == m) continue;
            const quorvane::AtomRecord& q = g.atoms[size_t(b)];
            if (std::hypot(double(p.x) - q.x, double(p.y) - q.y) < r) {
              piled[m] = piled[other] = 1;
              break;
            }
          }
        }
    }
  return piled;
}

}  // namespace

PlacementNote PlacementCheck::molecules(const MoleculeGraph& g, float x, float y, float gx, float gy,
                                        float scale) const {
  PlacementNote note;
  if (g.live_atom_count <= 0) return note;
  std::vector<std::vector<int32_t>> parts;
  std::vector<ObjectBounds> boxes = molecule_boxes(g, &parts);
  // A pile of copies lies over other structures as much as a molecule laid on
  // one already there.
  const std::vector<uint8_t> piled = piled_molecules(g, parts);
  for (size_t i = 0; i < boxes.size(); ++i) {
    const ObjectBounds& m = boxes[i];
    const ObjectBounds b{x + scale * (m.x0 - gx), y + scale * (m.y0 - gy), x + scale * (m.x1 - gx),
                         y + scale * (m.y1 - gy), true};
    note.off_page += past_page(b, page_width_, page_height_);
    note.over += piled[i] || std::any_of(molecules_.begin(), molecules_.end(), [&](const ObjectBounds& d) {
      return b.x0 < d.x1 && d.x0 < b.x1 && b.y0 < d.y1 && d.y0 < b.y1;
    });
  }
  return note;
}

PlacementNote PlacementCheck::object(const ObjectBounds& drawn) const {
  PlacementNote note;
  note.objects_off_page = drawn.valid && past_page(drawn, page_width_, page_height_);
  return note;
}

PlacementNote add_fragment_beside_content(AppState& app, MoleculeGraph& m,
                                          const quorvane::CompoundIdentifiers* ids) {
  if (!app.document.current_sheet()) return {};
  stereo_hydrogens_and_layout(m);
  return place_beside_content(app, m, ids);
}

PlacementNote add_fragment_centred_at(AppState& app, MoleculeGraph& m, float x, float y) {
  Sheet* s = app.document.current_sheet();
  if (!s) return {};
  stereo_hydrogens_and_layout(m);
  float gx0, gy0, gx1, gy1;
  m.bounding_box(gx0, gy0, gx1, gy1);
  const float w = (gx1 - gx0) * app.new_fragment_scale, h = (gy1 - gy0) * app.new_fragment_scale;
  return said(app, place_structure_on_sheet(app, *s, m, x - w / 2, y - h / 2, gx0, gy0, nullptr));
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
