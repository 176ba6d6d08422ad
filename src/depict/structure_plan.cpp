// Frame and drawing order of a structure plan, and the scene made from it.
#include "depict/structure_plan.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "depict/atom_labels.h"
#include "depict/label_tokens.h"
#include "depict/orbital_shapes.h"
#include "depict/polymer_brackets.h"
#include "depict/structure_plan_context.h"
#include "layout2d/coordination.h"

namespace quorvane {

using plan_detail::PlanContext;
using plan_detail::PlanSink;

namespace {

// A bounding box that starts inverted, so the first value sets both ends. Missing coordinates
// (NaN) are skipped, and any tells whether a value was taken at all.
struct Extents {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  bool any = false;
  void x(float v) {
    if (std::isnan(v)) return;
    x0 = std::min(x0, v);
    x1 = std::max(x1, v);
    any = true;
  }
  void y(float v) {
    if (std::isnan(v)) return;
    y0 = std::min(y0, v);
    y1 = std::max(y1, v);
    any = true;
  }
};

bool has_aromatic_ring(const MoleculeGraph& graph, const RingSet& rings) {
  for (const auto& ring : rings) {
    // An empty ring does not count as aromatic.
    bool all = !ring.empty();
    for (int32_t a : ring) all = all && graph.atoms[size_t(a)].aromatic;
    if (all) return true;
  }
  return false;
}

// Label texts recur from structure to structure (O, N, OH, NH2): each thread
// keeps the runs of those it has read, chemically and as styled text. A plan
// empties a list grown too long before it starts, so the runs it is given stay
// valid while it is built.
using RunsByText = std::map<std::string, std::vector<ChemRun>, std::less<>>;
// One list for each way of reading, since the same text can give different runs; being per thread,
// they need no lock.
thread_local RunsByText t_chemical_runs, t_styled_runs;
constexpr size_t kKeptLabelTexts = 1024;

// The map is static so that a reference to it stays valid after the call.
const std::map<int, int>& no_kekule_orders() {
  static const std::map<int, int> none;
  return none;
}

// Extents in scaled model coordinates of atoms, labels, brackets and orbitals.
Extents drawing_extents(PlanContext& c) {
  const MoleculeGraph& graph = c.graph;
  const float s = c.scale;
  Extents e;
  for (int32_t a : graph.atom_slots()) {
    if (graph.atom_hidden_by_contraction(a)) continue;
    const AtomRecord& rec = graph.atoms[size_t(a)];
    const float ax = s * rec.x, ay = s * rec.y;
    e.x(ax);
    e.y(ay);
    const std::string& text = c.drawn_label_text(a);
    if (!text.empty()) {
      // The anchor tables are made at the first label, so a drawing without labels leaves them
      // empty. The flag tells a filled anchor from an untouched slot.
      if (c.frame_anchors.empty()) {
        c.frame_anchors.resize(size_t(graph.atom_slot_count));
        c.has_frame_anchor.assign(size_t(graph.atom_slot_count), 0);
      }
      c.frame_anchors[size_t(a)] = plan_detail::anchor_label(c, a, text);
      c.has_frame_anchor[size_t(a)] = 1;
      const LabelAnchor& la = c.frame_anchors[size_t(a)];
      // The label box is centred at the atom's x plus the shift, so both of its edges are added.
      e.x(ax + la.shift - la.size.x / 2);
      e.x(ax + la.shift + la.size.x / 2);
      e.y(ay - la.size.y / 2);
      e.y(ay + la.size.y / 2);
      // Room for the hydrogen set above or below the label. With font size 10 and v = -1 the box
      // reaches to ay - 11.4.
      if (const int v = c.vertical_side(a); v != 0) e.y(ay + float(v) * 1.14f * c.f);
    }
  }
  // When no visible atom gave a coordinate, hidden atoms are framed too.
  if (!e.any)
    for (int32_t a : graph.atom_slots()) {
      e.x(s * graph.atoms[size_t(a)].x);
      e.y(s * graph.atoms[size_t(a)].y);
    }
  if (!graph.polymer_sgroups.empty()) {
    const GroupLabelAnchors anchors = group_label_anchors(graph);
    for (const auto& line : anchors.brackets)
      for (const VecPt& p : line) {
        e.x(s * p.x);
        e.y(s * p.y);
      }
    for (const BracketLabel& l : anchors.labels) {
      // A bracket label starts 0.08 bond lengths out along the bracket's normal: with s 30, l.x 2,
      // nx 1 and bond_length 1, x0 is 62.4. The text is measured at 0.85 of the font size, with
      // one unit to spare.
      const float x0 = s * (l.x + 0.08f * l.nx * l.bond_length);
      e.x(x0);
      e.x(x0 + c.measure(l.text, 0.85f * c.f).x + 1);
      e.y(s * l.y + 0.85f * c.f);
    }
  }
  if (!graph.orbitals.empty()) {
    for (const OrbitalShape& sh : orbital_shapes(graph, {}))
      for (const VecPt& p : sh.outline) {
        e.x(s * p.x);
        e.y(s * p.y);
      }
    for (const TrajectoryGuide& gd : burgi_dunitz_guides(graph)) {
      for (const auto& [p, q] : gd.segments) {
        e.x(s * p.x);
        e.y(s * p.y);
        e.x(s * q.x);
        e.y(s * q.y);
      }
      for (const VecPt& p : gd.head) {
        e.x(s * p.x);
        e.y(s * p.y);
      }
    }
  }
  // Without this the inverted start values would give a hugely negative page size; a box of zero
  // size leaves just the margins.
  if (!e.any) e = Extents{0, 0, 0, 0, true};  // every coordinate missing
  return e;
}

// The page and the placement of the drawing on it.
void frame_plan(PlanContext& c, StructurePlan& plan, const PlanOptions& options) {
  const Extents e = drawing_extents(c);
  float extra = 0;
  bool numbered = false, mapped = false;
  for (int32_t a : c.graph.atom_slots()) {
    if (c.style.atom_number_mode != 0 && !atom_number_label(c.graph, a, c.style).empty()) numbered = true;
    if (c.style.atom_map_mode != 0 && !atom_map_label(c.graph, a, c.style).empty()) mapped = true;
  }
  // Atom numbers and maps are not part of the extents, so the margin grows for them by the larger
  // need, not the sum. With font size 10 and padding 8, numbers give a margin of 8 + 13 = 21.
  if (numbered) extra = 1.3f * c.f;
  if (mapped) extra = std::max(extra, 1.28f * c.f);
  const float m = c.style.padding + extra;
  const int32_t width = options.width, height = options.height;
  // A side below 1 is fitted to the drawing: extents 100 wide with a margin of 21 make a page 142
  // wide.
  const float W = width < 1 ? (e.x1 - e.x0 + 2 * m) : float(width);
  const float H = height < 1 ? (e.y1 - e.y0 + 2 * m) : float(height);
  // One fitted side is enough to place the drawing at the margin on both axes. With x0 = -5 and m
  // = 21, dx is 26 and the left edge lands at 21.
  if (width < 1 || height < 1) {
    c.dx = m - e.x0;
    c.dy = m - e.y0;
  } else {
    // Centred on a fixed page: extents from -5 to 95 on a width of 200 give dx = 55, so the
    // drawing runs from 50 to 150. A larger drawing overhangs evenly here and is scaled down in
    // scene_of.
    c.dx = (W - (e.x1 - e.x0)) / 2 - e.x0;
    c.dy = (H - (e.y1 - e.y0)) / 2 - e.y0;
  }
  plan.width = W;
  plan.height = H;
  plan.fixed_page = width >= 1 && height >= 1;
  plan.content_width = e.x1 - e.x0;
  plan.content_height = e.y1 - e.y0;
  plan.margin = m;
}

}  // namespace

namespace plan_detail {

// The Kekulé orders are used only if some ring is aromatic throughout; otherwise the empty table
// takes their place.
PlanContext::PlanContext(const MoleculeGraph& g, const RingCache& perception, const PlanOptions& o)
    : graph(g),
      rings(perception.rings),
      options(o),
      kekule(has_aromatic_ring(g, perception.rings) ? perception.kekule : no_kekule_orders()),
      ring_of_bond(perception.bond_ring) {
  RunsByText& runs = options.chemical_text ? t_chemical_runs : t_styled_runs;
  // Emptied only here, before this context hands out runs. A second context of the same mode on
  // this thread could therefore clear runs that an earlier one still uses.
  if (runs.size() > kKeptLabelTexts) runs.clear();
}

bool PlanContext::typed(int atom) const { return options.typed && options.typed->count(atom) != 0; }

// When label_texts is given it decides alone: an atom without an entry has no label, rather than
// the default one.
std::string PlanContext::base_label(int atom) const {
  if (!options.label_texts) return atom_base_label(graph, atom, style);
  if (!graph.is_atom_live(atom)) return {};
  const auto it = options.label_texts->find(atom);
  return it == options.label_texts->end() ? std::string() : it->second;
}

// A label listed in typed stays in one piece, so its hydrogen is not moved above or below.
int PlanContext::vertical_side(int atom) const { return typed(atom) ? 0 : graph.nh_vertical_side(atom, style); }

std::string PlanContext::label_text(int atom) const {
  if (!options.label_texts) return atom_label_text(graph, atom, style);
  const std::string base = base_label(atom);
  if (base.empty()) return base;
  const AtomRecord& a = graph.atoms[size_t(atom)];
  // Where the hydrogen goes above or below, "NH" is cut to "N". This has to agree with
  // vertical_side, by which drawing_extents reserves the room.
  if (!typed(atom) && base == atom_symbol_text(a, style) + "H" && graph.nh_vertical_side(atom, style) != 0)
    return base.substr(0, base.size() - 1);
  // With the hydrogens on the left the label is turned round; an empty result means there is no
  // turned form, and the base text is kept.
  if (style.label_flip && a.elem != 0 && graph.hydrogens_on_left(atom)) {
    const std::string flipped = label_display_markup(base);
    if (!flipped.empty()) return flipped;
  }
  return base;
}

// Adding to a std::map does not move its entries, so a returned reference survives later calls and
// ends only when the list is cleared.
const std::vector<ChemRun>& PlanContext::runs_of(const std::string& text) const {
  RunsByText& runs = options.chemical_text ? t_chemical_runs : t_styled_runs;
  auto it = runs.find(text);
  if (it == runs.end())
    it = runs.emplace(text, options.chemical_text ? chem_label_runs(text) : styled_text_runs(text, false)).first;
  return it->second;
}

// Each text is worked out at most once per context. The separate flag is needed because an empty
// text is a valid result and would otherwise be computed again on each call.
const std::string& PlanContext::drawn_label_text(int atom) {
  if (label_texts_.empty()) {
    label_texts_.resize(size_t(graph.atom_slot_count));
    label_text_read_.assign(size_t(graph.atom_slot_count), 0);
  }
  if (!label_text_read_[size_t(atom)]) {
    label_texts_[size_t(atom)] = label_text(atom);
    label_text_read_[size_t(atom)] = 1;
  }
  return label_texts_[size_t(atom)];
}

// Remembers the last colour, as neighbouring items often share one and then skip the parsing.
uint32_t PlanSink::argb_of(const std::string& colour) {
  if (colour != last_text_) {
    last_text_ = colour;
    last_argb_ = colour_argb(colour);
  }
  return last_argb_;
}

// Tags and shapes grow together, so a tag has the index of its shape; adding to one alone would
// shift the pairing. The tag copies the sink's current atom, bond and part, which must be set
// beforehand. The returned reference is good only until the next item is added.
SceneItem& PlanSink::add(uint32_t kind, uint32_t argb) {
  plan.tags.push_back({argb, atom, bond, part});
  SceneItem& s = plan.shapes.emplace_back();
  s.kind = kind;
  return s;
}

SceneItem& PlanSink::push(SceneItem&& item, const std::string& colour) {
  return push_argb(std::move(item), argb_of(colour));
}

// The kind is read for add before the item is moved from; the move then replaces the new entry
// whole.
SceneItem& PlanSink::push_argb(SceneItem&& item, uint32_t argb) {
  SceneItem& s = add(item.kind, argb);
  s = std::move(item);
  return s;
}

SceneItem& PlanSink::line(float x1, float y1, float x2, float y2, const std::string& stroke, float width) {
  SceneItem& it = add(kSceneLine, argb_of(stroke));
  it.points = {{x1, y1}, {x2, y2}};
  it.stroke = stroke;
  it.stroke_width = width;
  return it;
}

void PlanSink::circle(float cx, float cy, float r, const std::string& fill) {
  SceneItem& it = add(kSceneCircle, argb_of(fill));
  it.points = {{cx, cy}};
  it.radius = r;
  it.fill = fill;
}

void PlanSink::polygon(std::vector<VecPt> points, const std::string& fill) {
  SceneItem& it = add(kScenePolygon, argb_of(fill));
  it.points = std::move(points);
  it.fill = fill;
}

// Shares its kind with polygon but sets the stroke and leaves the fill at its default, so the tag
// takes the stroke's colour.
void PlanSink::outline(std::vector<VecPt> points, const std::string& stroke, float width) {
  SceneItem& it = add(kScenePolygon, argb_of(stroke));
  it.points = std::move(points);
  it.stroke = stroke;
  it.stroke_width = width;
}

}  // namespace plan_detail

// Returns 0 for a text that can't be read. Readable colours have 0xFF in the top byte, so the two
// cases can't be confused.
uint32_t colour_argb(const std::string& text) {
  auto hex = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
  };
  if (text.size() == 7 && text[0] == '#') {  // the common form, read without parse_color's copies
    uint32_t v = 0;
    bool ok = true;
    for (size_t i = 1; i < 7; ++i) {
      const int h = hex(text[i]);
      ok = ok && h >= 0;
      v = v * 16 + uint32_t(h < 0 ? 0 : h);
    }
    // "#1a2B3c" gives 0xFF1A2B3C; with a bad digit the text goes on to parse_color.
    if (ok) return 0xFF000000u | v;
  }
  float r, g, b;
  if (!parse_color(text, r, g, b)) return 0;
  // Clamps, then rounds to the nearest step: 0.5 becomes 128.
  auto ch = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return 0xFF000000u | (ch(r) << 16) | (ch(g) << 8) | ch(b);
}

StructurePlan build_structure_plan(const MoleculeGraph& graph, const RingCache& rings, const Style& style,
                                   const TextMeasure& measure, const labelink::GlyphInkProvider& glyph_ink,
                                   const PlanOptions& options) {
  return plan_detail::build_plan(graph, rings, style, measure, glyph_ink, options, nullptr);
}

StructurePlan plan_detail::build_plan(const MoleculeGraph& graph, const RingCache& rings, const Style& style,
                                      const TextMeasure& measure, const labelink::GlyphInkProvider& glyph_ink,
                                      const PlanOptions& options, PlanBuild* build, bool coordination_current) {
  // The graph is const, so an outdated coordination cache is renewed on a copy. That copy dies
  // when this call returns, so neither the plan nor build may keep anything that points into the
  // graph.
  if (!coordination_current && graph.coordination.get().stamp != graph.topology_hash()) {
    // Hidden hapto bonds come from the coordination cache: draw a copy that has one.
    MoleculeGraph prepared = graph;
    perceive_coordination(prepared);
    return build_plan(static_cast<const MoleculeGraph&>(prepared), rings, style, measure, glyph_ink, options,
                      build);
  }
  PlanContext c(graph, rings, options);
  // With a build record only the listed atoms and bonds are drawn again, and the old runs are
  // dropped before new ones are collected.
  if (build) {
    c.only_atoms = build->only_atoms;
    c.only_bonds = build->only_bonds;
    c.line_bonds = build->line_bonds;
    c.keeps_labels = true;
    build->runs.clear();
  }
  c.style = style;
  float r, g, b;
  if (!parse_color(c.style.bond_color, r, g, b)) c.style.bond_color = "#1a1a1a";
  c.measure = measure ? measure : TextMeasure(approx_text_size);
  if (glyph_ink) {
    c.glyph_ink = glyph_ink;
  } else {
    // The lambda outlives this block, so it holds its own copy of the measurer.
    const TextMeasure m = c.measure;
    c.glyph_ink = [m](const ChemRun& run, float size, std::vector<labelink::GlyphInk>& out) {
      fallback_glyph_ink(m, run, size, out);
    };
  }
  StructurePlan plan;
  plan.background = c.style.background;
  plan.perception_error = rings.perception_error;

  // With no atoms there are no extents to frame, so the page is just the padding on both sides.
  if (graph.live_atom_count == 0) {
    if (!options.graph_origin) plan.width = plan.height = 2 * c.style.padding;
    plan.map = {c.style.bond_length, 0, 0};
    return plan;
  }

  const float s = c.style.bond_length;
  // The scale and font size must be set before frame_plan, which measures labels and extents with
  // them.
  c.scale = s;
  c.f = c.style.font_size;
  c.w = c.style.bond_width;
  c.W = c.style.wedge_width;
  c.mL = c.style.label_margin * c.f;

  c.has_label.assign(size_t(graph.atom_slot_count), 0);
  for (int32_t a : graph.atom_slots()) c.has_label[size_t(a)] = !c.base_label(a).empty();

  // Sets dx and dy, so it must come before plan.map and the atom positions. With graph_origin no
  // page is computed.
  if (!options.graph_origin) frame_plan(c, plan, options);
  plan.map = {s, c.dx, c.dy};

  // Derived tables.
  c.pos.assign(size_t(graph.atom_slot_count), VecPt{NAN, NAN});
  // Slots not visited here keep NaN, which marks them as having no position.
  for (int32_t a : graph.atom_slots()) c.pos[size_t(a)] = c.map(graph.atoms[size_t(a)].x, graph.atoms[size_t(a)].y);
  for (size_t i = 0; i < c.rings.size(); ++i) {
    VecPt centre{0, 0};
    for (int32_t a : c.rings[i]) {
      centre.x += c.pos[size_t(a)].x;
      centre.y += c.pos[size_t(a)].y;
    }
    // The divisor is at least 1, so an empty ring gives a centre at 0, 0 and ring_centres keeps
    // the indices of rings.
    const float n = float(std::max<size_t>(c.rings[i].size(), 1));
    c.ring_centres.push_back({centre.x / n, centre.y / n});
  }
  if (build && c.only_atoms) {
    // The labels of the atoms not drawn again stay as they were.
    c.labels = std::move(build->labels);
    // Drops the labels of atoms to be drawn again, and of indices past the end of the graph,
    // before the label records are built.
    for (auto it = c.labels.begin(); it != c.labels.end();)
      it = c.draws_atom(it->first) || it->first >= graph.atom_slot_count ? c.labels.erase(it) : std::next(it);
  }
  plan_detail::build_label_records(c);

  // Drawing order.
  const size_t expected = size_t(graph.live_bond_count) * 2 + size_t(graph.live_atom_count) / 2 + 16;
  // Only an estimate to save regrowth: 20 atoms and 21 bonds reserve 42 + 10 + 16 = 68 entries.
  plan.shapes.reserve(expected);
  plan.tags.reserve(expected);
  PlanSink out(plan);
  if (build) out.runs = &build->runs;
  // The order of these calls is the order of the shapes. Highlights and orbitals are each called
  // twice, once ahead of the bonds and once after the atom marks, with the last argument choosing
  // the pass.
  plan_detail::draw_ring_fills(c, out);
  plan_detail::draw_highlights(c, out, 0);
  plan_detail::draw_orbitals(c, out, false);
  plan_detail::draw_bonds(c, out);
  plan_detail::draw_bracket_labels(c, out);
  plan_detail::draw_joint_discs(c, out);
  // Must be taken exactly here: shapes below this index come from the passes up to the joint
  // discs, the rest from the atom marks onwards.
  plan.first_atom_item = plan.shapes.size();
  plan_detail::draw_atom_marks(c, out);
  plan_detail::draw_numbers_and_maps(c, out);
  plan_detail::draw_reaction_centres(c, out);
  plan_detail::draw_orbitals(c, out, true);
  plan_detail::draw_highlights(c, out, 1);
  if (build) {
    // Moved out only after the last pass, since the passes work from c. The next partial build
    // starts from these labels.
    build->labels = std::move(c.labels);
    build->pos = std::move(c.pos);
  }
  return plan;
}

namespace {

VectorScene scene_of(const StructurePlan& plan, std::vector<SceneItem> shapes, SceneMap* scene_map) {
  VectorScene scene;
  scene.width = plan.width;
  scene.height = plan.height;
  scene.background = plan.background;
  scene.perception_error = plan.perception_error;
  scene.items = std::move(shapes);
  // Set before the early return, so the caller gets a map for an unscaled scene as well.
  if (scene_map) *scene_map = plan.map;
  if (!plan.fixed_page) return scene;
  // Content 180 by 80 with margin 10 on a 100 by 100 page gives min(100/200, 100/100) = 0.5.
  const float k = std::min(plan.width / (plan.content_width + 2 * plan.margin),
                           plan.height / (plan.content_height + 2 * plan.margin));
  if (k < 1) {
    // A drawing larger than a page of fixed size is scaled down about the page's
    // centre to fit with its margins, instead of running off the page.
    const float ox = plan.width / 2 * (1 - k), oy = plan.height / 2 * (1 - k);
    for (SceneItem& it : scene.items) map_scene_item(it, k, ox, oy);
    // The map takes the same scaling as the items, so model coordinates still land on the drawn
    // shapes. With k 0.5 and width 100, ox is 25 and the centre at 50 stays at 50.
    if (scene_map) *scene_map = {k * plan.map.scale, k * plan.map.dx + ox, k * plan.map.dy + oy};
  }
  return scene;
}

}  // namespace

VectorScene scene_from_plan(StructurePlan&& plan, SceneMap* scene_map) {
  // Taken out first because scene_of sees the plan as const and could otherwise only copy the
  // shapes.
  std::vector<SceneItem> shapes = std::move(plan.shapes);
  return scene_of(plan, std::move(shapes), scene_map);
}

}  // namespace quorvane
