// Frame, preparation and drawing order of a structure scene.
#include "depict/structure_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "chem/aromaticity.h"
#include "chem/kekule_patterns.h"
#include "chem/sssr.h"
#include "depict/atom_labels.h"
#include "depict/orbital_shapes.h"
#include "depict/polymer_brackets.h"
#include "depict/structure_scene_context.h"
#include "layout2d/coordgen_layout.h"
#include "layout2d/coordination.h"

namespace quorvane {

using scene_detail::SceneContext;

namespace {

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

bool any_aromatic_atom(const MoleculeGraph& graph) {
  for (int32_t a : graph.atom_slots())
    if (graph.atoms[size_t(a)].aromatic) return true;
  return false;
}

bool first_atom_unplaced(const MoleculeGraph& graph) {
  for (int32_t a : graph.atom_slots()) return std::isnan(graph.atoms[size_t(a)].x);
  return false;
}

// The layout placed the atoms but could not perceive the rings; the message is
// the layout's own.
struct LayoutWithoutPerception {
  std::string message;
};

// Preparation steps 4 to 6. The drawing keeps the rings perceived before
// aromaticity: when perception changed the graph, the returned record holds
// those rings with the Kekulé orders of the graph as it is now; otherwise it is
// the caller's record brought up to date.
const RingCache& prepare_perceived_graph(MoleculeGraph& graph, RingCache& cache, RingCache& scratch) {
  cached_sssr(graph, cache);
  if (!any_aromatic_atom(graph)) perceive_aromaticity(graph, cache);
  perceive_coordination(graph);
  if (first_atom_unplaced(graph)) {
    // After aromaticity changed the graph, the layout perceives the new state in
    // a record of its own; the caller's keeps the rings the drawing uses.
    RingCache after_aromaticity;
    const bool changed = !ring_record_matches(graph, cache);
    RingCache& used = changed ? after_aromaticity : cache;
    layout_2d(graph, 1.0f, used);
    if (!used.perception_error.empty()) throw LayoutWithoutPerception{used.perception_error};
    // The hapto centroids were taken from the old coordinates.
    perceive_coordination(graph);
  }
  if (ring_record_matches(graph, cache)) return update_ring_cache(graph, cache);
  scratch = cache;
  scratch.kekule = compute_kekule_orders(graph, scratch.rings);
  scratch.kekule_valid = false;
  return scratch;
}

// A structure whose rings or Kekulé structure cannot be perceived is drawn as it
// stands, with coordinates from a layout when it has none, and the record says
// why.
const RingCache& prepare_graph(MoleculeGraph& graph, RingCache& cache, RingCache& scratch) {
  std::string why;
  try {
    cache.perception_error.clear();
    return prepare_perceived_graph(graph, cache, scratch);
  } catch (const LayoutWithoutPerception& e) {
    why = e.message;
  } catch (const std::exception& e) {
    why = perception_failure_message(e.what());
  } catch (...) {
    why = perception_failure_message(nullptr);
  }
  try {
    perceive_coordination(graph);
  } catch (...) {
  }
  if (first_atom_unplaced(graph)) {
    RingCache own;
    layout_2d(graph, 1.0f, own);
  }
  scratch = RingCache{};
  scratch.perception_error = why;
  cache.perception_error = why;
  return scratch;
}

}  // namespace

namespace scene_detail {

namespace {

bool has_aromatic_ring(const MoleculeGraph& graph, const RingSet& rings) {
  for (const auto& ring : rings) {
    bool all = !ring.empty();
    for (int32_t a : ring) all = all && graph.atoms[size_t(a)].aromatic;
    if (all) return true;
  }
  return false;
}

const std::map<int, int>& no_kekule_orders() {
  static const std::map<int, int> none;
  return none;
}

}  // namespace

SceneContext::SceneContext(const MoleculeGraph& g, const RingCache& perception)
    : graph(g),
      rings(perception.rings),
      kekule(has_aromatic_ring(g, perception.rings) ? perception.kekule : no_kekule_orders()),
      ring_of_bond(perception.bond_ring) {}

}  // namespace scene_detail

void prepare_for_depiction(MoleculeGraph& graph, RingCache& cache) {
  RingCache scratch;
  prepare_graph(graph, cache, scratch);
}

VectorScene build_vector_scene(MoleculeGraph& graph, const Style& style, int32_t width, int32_t height,
                               const TextMeasure& measure, SceneMap* scene_map,
                               const labelink::GlyphInkProvider& glyph_ink) {
  RingCache cache;
  return build_vector_scene(graph, cache, style, width, height, measure, scene_map, glyph_ink);
}

VectorScene build_vector_scene(MoleculeGraph& graph, RingCache& cache, const Style& style, int32_t width,
                               int32_t height, const TextMeasure& measure, SceneMap* scene_map,
                               const labelink::GlyphInkProvider& glyph_ink) {
  RingCache scratch;
  const RingCache& rings = prepare_graph(graph, cache, scratch);
  return build_vector_scene(static_cast<const MoleculeGraph&>(graph), rings, style, width, height, measure,
                            scene_map, glyph_ink);
}

VectorScene build_vector_scene(const MoleculeGraph& graph, const RingCache& rings, const Style& style,
                               int32_t width, int32_t height, const TextMeasure& measure, SceneMap* scene_map,
                               const labelink::GlyphInkProvider& glyph_ink) {
  if (graph.coordination.stamp != graph.topology_hash()) {
    // Hidden hapto bonds come from the coordination cache: draw a copy that has one.
    MoleculeGraph prepared = graph;
    perceive_coordination(prepared);
    return build_vector_scene(static_cast<const MoleculeGraph&>(prepared), rings, style, width, height, measure,
                              scene_map, glyph_ink);
  }
  SceneContext c(graph, rings);
  c.style = style;
  float r, g, b;
  if (!parse_color(c.style.bond_color, r, g, b)) c.style.bond_color = "#1a1a1a";
  c.measure = measure ? measure : TextMeasure(approx_text_size);
  if (glyph_ink) {
    c.glyph_ink = glyph_ink;
  } else {
    const TextMeasure m = c.measure;
    c.glyph_ink = [m](const ChemRun& run, float size, std::vector<labelink::GlyphInk>& out) {
      fallback_glyph_ink(m, run, size, out);
    };
  }
  VectorScene scene;
  scene.background = c.style.background;
  scene.perception_error = rings.perception_error;

  if (graph.live_atom_count == 0) {
    scene.width = scene.height = 2 * c.style.padding;
    if (scene_map) *scene_map = {c.style.bond_length, 0, 0};
    return scene;
  }

  const float s = c.style.bond_length;
  c.scale = s;
  c.f = c.style.font_size;
  c.w = c.style.bond_width;
  c.W = c.style.wedge_width;
  c.mL = c.style.label_margin * c.f;

  c.has_label.assign(size_t(graph.atom_slot_count), 0);
  for (int32_t a : graph.atom_slots()) c.has_label[size_t(a)] = !atom_base_label(graph, a, c.style).empty();

  // Extents in scaled model coordinates.
  Extents e;
  for (int32_t a : graph.atom_slots()) {
    if (graph.atom_hidden_by_contraction(a)) continue;
    const AtomRecord& rec = graph.atoms[size_t(a)];
    const float ax = s * rec.x, ay = s * rec.y;
    e.x(ax);
    e.y(ay);
    const std::string text = atom_label_text(graph, a, c.style);
    if (!text.empty()) {
      const LabelAnchor la = label_runs_and_anchor(graph, a, text, c.style, c.measure);
      e.x(ax + la.shift - la.size.x / 2);
      e.x(ax + la.shift + la.size.x / 2);
      e.y(ay - la.size.y / 2);
      e.y(ay + la.size.y / 2);
      if (const int v = graph.nh_vertical_side(a, c.style); v != 0) e.y(ay + float(v) * 1.14f * c.f);
    }
  }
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
  if (!e.any) e = Extents{0, 0, 0, 0, true};  // every coordinate missing

  float extra = 0;
  bool numbered = false, mapped = false;
  for (int32_t a : graph.atom_slots()) {
    if (c.style.atom_number_mode != 0 && !atom_number_label(graph, a, c.style).empty()) numbered = true;
    if (c.style.atom_map_mode != 0 && !atom_map_label(graph, a, c.style).empty()) mapped = true;
  }
  if (numbered) extra = 1.3f * c.f;
  if (mapped) extra = std::max(extra, 1.28f * c.f);
  const float m = c.style.padding + extra;
  const float W = width < 1 ? (e.x1 - e.x0 + 2 * m) : float(width);
  const float H = height < 1 ? (e.y1 - e.y0 + 2 * m) : float(height);
  if (width < 1 || height < 1) {
    c.dx = m - e.x0;
    c.dy = m - e.y0;
  } else {
    c.dx = (W - (e.x1 - e.x0)) / 2 - e.x0;
    c.dy = (H - (e.y1 - e.y0)) / 2 - e.y0;
  }
  scene.width = W;
  scene.height = H;
  if (scene_map) *scene_map = {c.style.bond_length, c.dx, c.dy};

  // Derived tables.
  c.pos.assign(size_t(graph.atom_slot_count), VecPt{NAN, NAN});
  for (int32_t a : graph.atom_slots()) c.pos[size_t(a)] = c.map(graph.atoms[size_t(a)].x, graph.atoms[size_t(a)].y);
  for (size_t i = 0; i < c.rings.size(); ++i) {
    VecPt centre{0, 0};
    for (int32_t a : c.rings[i]) {
      centre.x += c.pos[size_t(a)].x;
      centre.y += c.pos[size_t(a)].y;
    }
    const float n = float(std::max<size_t>(c.rings[i].size(), 1));
    c.ring_centres.push_back({centre.x / n, centre.y / n});
  }
  scene_detail::build_label_records(c);

  // Drawing order.
  scene_detail::draw_ring_fills(c, scene);
  scene.add_highlights(graph, c.style, s, c.dx, c.dy, 0);
  scene.add_orbitals(graph, c.style, s, c.dx, c.dy, false);
  scene_detail::draw_bonds(c, scene);
  scene_detail::draw_bracket_labels(c, scene);
  scene_detail::draw_joint_discs(c, scene);
  scene_detail::draw_atom_marks(c, scene);
  scene_detail::draw_numbers_and_maps(c, scene);
  scene_detail::draw_reaction_centres(c, scene);
  scene.add_orbitals(graph, c.style, s, c.dx, c.dy, true);
  scene.add_highlights(graph, c.style, s, c.dx, c.dy, 1);
  // A drawing larger than a page of fixed size is scaled down about the page's
  // centre to fit with its margins, instead of running off the page.
  if (width >= 1 && height >= 1) {
    const float k = std::min(W / (e.x1 - e.x0 + 2 * m), H / (e.y1 - e.y0 + 2 * m));
    if (k < 1) {
      std::vector<SceneItem> drawn;
      drawn.swap(scene.items);
      const float ox = W / 2 * (1 - k), oy = H / 2 * (1 - k);
      scene.append_items(drawn, k, ox, oy);
      if (scene_map) *scene_map = {k * c.style.bond_length, k * c.dx + ox, k * c.dy + oy};
    }
  }
  return scene;
}

}  // namespace quorvane
