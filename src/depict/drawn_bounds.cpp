/*
 * Finds the box a structure covers as drawn, labels and bond strokes included, in sheet
 * coordinates. The constructor lays the drawing out once, and bounds() can then be asked
 * repeatedly for the whole structure or a subset of atoms. Where no usable drawing exists, the
 * atom positions alone give the box. Label sizes come from a process-wide hook guarded by a mutex
 * and read at construction, so a later hook does not affect existing instances.
 */
#include "depict/drawn_bounds.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_set>

#include "chem/ring_cache.h"
#include "depict/structure_scene.h"

namespace quorvane {

namespace {

// Function-local statics are built on first use, so the hook can be set even during static
// initialisation elsewhere.
std::mutex& hook_mutex() {
  static std::mutex m;
  return m;
}
LabelMeasureHook& hook_slot() {
  static LabelMeasureHook h;
  return h;
}

// The hook is copied under the lock and called after its release, so a slow hook blocks nobody and
// one that sets a new hook cannot deadlock.
TextMeasure label_measure(const Style& style) {
  LabelMeasureHook hook;
  {
    std::lock_guard<std::mutex> lock(hook_mutex());
    hook = hook_slot();
  }
  return hook ? hook(style.font_family, style.label_bold, style.label_italic) : TextMeasure{};
}

}  // namespace

void set_label_measure_hook(LabelMeasureHook hook) {
  std::lock_guard<std::mutex> lock(hook_mutex());
  hook_slot() = std::move(hook);
}

DrawnStructure::DrawnStructure(const PlacedFragment& fragment, const MoleculeGraph* graph_override,
                               const RingCache* known_rings)
    : fragment_(fragment), graph_(graph_override ? *graph_override : fragment.graph) {
  // A 3D model is drawn by other rules; its atom box stands.
  if (fragment.style.depiction != 0 || graph_.live_atom_count <= 0 || !(fragment.scale > 0)) return;
  try {
    MoleculeGraph copy = graph_;
    RingCache rings = known_rings ? *known_rings : RingCache{};
    prepare_for_depiction(copy, rings);
    Style style = fragment.style;
    // Background and padding would otherwise widen the box beyond the structure itself.
    style.background = "none";
    style.padding = 0;
    measure_ = label_measure(style);
    PlanOptions options;
    options.graph_origin = true;
    plan_ = build_structure_plan(copy, rings, style, measure_, {}, options);
    // bounds() divides by this scale, so a plan with zero or NaN scale is not used.
    drawn_ = plan_.map.scale > 0;
  } catch (const std::exception&) {
    drawn_ = false;
  }
}

ObjectBounds DrawnStructure::bounds(const std::vector<int32_t>* atoms) const {
  ObjectBounds out;
  const PlacedFragment& f = fragment_;
  auto add_point = [&](float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    merge_box(out, ObjectBounds{x, y, x, y, true});
  };
  std::unordered_set<int32_t> listed;
  if (atoms) listed.insert(atoms->begin(), atoms->end());
  // With no list every live atom counts.
  auto counts = [&](int32_t a) { return graph_.is_atom_live(a) && (!atoms || listed.count(a)); };
  for (int32_t a : graph_.atom_slots())
    if (counts(a)) add_point(f.x + f.scale * graph_.atoms[size_t(a)].x, f.y + f.scale * graph_.atoms[size_t(a)].y);
  if (!drawn_) return out;
  std::vector<SceneItem> items;
  for (size_t i = 0; i < plan_.shapes.size() && i < plan_.tags.size(); ++i) {
    const PlanTag& t = plan_.tags[i];
    // Shapes tied to neither an atom nor a live bond belong to the whole drawing only. A bond's
    // shapes need both its ends counted.
    bool in = !atoms;
    if (t.atom >= 0) {
      in = counts(t.atom);
    } else if (t.bond >= 0 && graph_.is_bond_live(t.bond)) {
      const BondRecord& b = graph_.bonds[size_t(t.bond)];
      in = counts(b.atom1) && counts(b.atom2);
    }
    if (in) items.push_back(plan_.shapes[i]);
  }
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!scene_content_bounds(items, measure_, x0, y0, x1, y1)) return out;
  // Undoes the plan's mapping, then applies the fragment's. With plan scale 40, dx 100, fragment
  // scale 20 and f.x 5, x0 = 180 gives 80 * 0.5 + 5 = 45.
  const float k = f.scale / plan_.map.scale;
  add_point(f.x + (x0 - plan_.map.dx) * k, f.y + (y0 - plan_.map.dy) * k);
  add_point(f.x + (x1 - plan_.map.dx) * k, f.y + (y1 - plan_.map.dy) * k);
  return out;
}

// Each call on a fragment lays it out anew; for several queries, keep one DrawnStructure.
ObjectBounds drawn_object_bounds(const SheetObject* object, const MoleculeGraph* graph_override,
                                 const RingCache* rings, const TextBoundsHook& measure) {
  const PlacedFragment* f = object ? object->as_fragment() : nullptr;
  if (!f) return sheet_object_bounds(object, graph_override, measure);
  return DrawnStructure(*f, graph_override, rings).bounds();
}

}  // namespace quorvane
