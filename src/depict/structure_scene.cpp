// Preparation of a structure for its depiction, and its vector scene.
#include "depict/structure_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "chem/aromaticity.h"
#include "chem/kekule_patterns.h"
#include "chem/ring_cache.h"
#include "chem/sssr.h"
#include "depict/structure_plan.h"
#include "depict/structure_plan_context.h"
#include "layout2d/coordgen_layout.h"
#include "layout2d/coordination.h"

namespace quorvane {

namespace {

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
// the caller's record brought up to date. A record of the call's own
// (own_cache) is moved rather than copied.
// kekule_for, when not 0, is the topology hash of the perceived graph whose
// Kekulé orders the caller's record already holds (a record drawn before from
// the same state): they are taken rather than searched again.
const RingCache& prepare_perceived_graph(MoleculeGraph& graph, RingCache& cache, RingCache& scratch,
                                         bool own_cache, uint64_t kekule_for) {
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
  if (own_cache)
    scratch = std::move(cache);
  else
    scratch = cache;
  if (kekule_for == 0 || kekule_for != graph.topology_hash()) scratch.kekule = compute_kekule_orders(graph, scratch.rings);
  scratch.kekule_valid = false;
  return scratch;
}

// A structure whose rings or Kekulé structure cannot be perceived is drawn as it
// stands, with coordinates from a layout when it has none, and the record says
// why. coordination_current is set when the perception ran to its end (the
// coordination cache then matches the graph).
const RingCache& prepare_graph(MoleculeGraph& graph, RingCache& cache, RingCache& scratch,
                               bool own_cache = false, bool* coordination_current = nullptr,
                               uint64_t kekule_for = 0) {
  std::string why;
  try {
    cache.perception_error.clear();
    const RingCache& rings = prepare_perceived_graph(graph, cache, scratch, own_cache, kekule_for);
    if (coordination_current) *coordination_current = true;
    return rings;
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

// The ring records of the last structures drawn into scenes on this thread, by
// the state each was drawn from (its perception key and topology hash before
// the preparation): a scene of an unchanged structure (an export made again, a
// copy of the same structure) takes its rings and Kekulé structure from there
// rather than searching them again. `cached` tells whether the record drawn
// with was the preparation's own (else its rings are those before aromaticity
// and its Kekulé orders those of the graph after, whose hash is `after`).
struct DrawnRings {
  uint64_t key = 0;
  bool cached = false;
  uint64_t after = 0;
  RingCache rings;
};
constexpr size_t kKeptDrawnRings = 8;

std::vector<DrawnRings>& drawn_rings() {
  thread_local std::vector<DrawnRings> kept;
  return kept;
}

uint64_t drawn_state_key(const MoleculeGraph& graph) {
  const uint64_t t = graph.topology_hash();
  const uint64_t key = perception_state_key(graph) ^ (t << 17 | t >> 47);
  return key == 0 ? 1 : key;
}

}  // namespace

void prepare_for_depiction(MoleculeGraph& graph, RingCache& cache) {
  RingCache scratch;
  // A preparation that changed the graph, or could not perceive it, draws with
  // a record other than the caller's: that record becomes the caller's.
  if (&prepare_graph(graph, cache, scratch) != &cache) cache = std::move(scratch);
}

VectorScene build_vector_scene(MoleculeGraph& graph, const Style& style, int32_t width, int32_t height,
                               const TextMeasure& measure, SceneMap* scene_map,
                               const labelink::GlyphInkProvider& glyph_ink) {
  // The record is the call's own: it is moved, not copied, when the preparation
  // draws from another. The coordination was perceived just now when the
  // preparation ran to its end.
  RingCache cache, scratch;
  bool coordination_current = false;
  std::vector<DrawnRings>& kept = drawn_rings();
  const uint64_t key = drawn_state_key(graph);
  uint64_t kekule_for = 0;
  for (size_t i = 0; i < kept.size(); ++i)
    if (kept[i].key == key) {
      // The latest first: the record moves to the front.
      std::rotate(kept.begin(), kept.begin() + long(i), kept.begin() + long(i) + 1);
      cache = kept.front().rings;
      if (!kept.front().cached) kekule_for = kept.front().after;
      break;
    }
  const RingCache& rings = prepare_graph(graph, cache, scratch, true, &coordination_current, kekule_for);
  if (rings.perception_error.empty()) {
    DrawnRings d{key, &rings == &cache, graph.topology_hash(), rings};
    if (!kept.empty() && kept.front().key == key)
      kept.front() = std::move(d);
    else
      kept.insert(kept.begin(), std::move(d));
    if (kept.size() > kKeptDrawnRings) kept.resize(kKeptDrawnRings);
  }
  PlanOptions options;
  options.width = width;
  options.height = height;
  return scene_from_plan(
      plan_detail::build_plan(graph, rings, style, measure, glyph_ink, options, nullptr, coordination_current),
      scene_map);
}

}  // namespace quorvane
