#include "depict/plan_cache.h"

#include "chem/ring_cache.h"

namespace quorvane {

const StructurePlan& cached_structure_plan(PlanCache& cache, int64_t slot, const MoleculeGraph& graph,
                                           const RingCache& rings, const Style& style, const TextMeasure& measure,
                                           const labelink::GlyphInkProvider& glyph_ink, const PlanOptions& options,
                                           uint64_t /*text_key*/) {
  PlanCache::Entry& e = cache.entries[slot];
  e.used = cache.frame;
  e.built = true;
  e.style = style;
  e.plan = build_structure_plan(graph, rings, style, measure, glyph_ink, options);
  return e.plan;
}

void next_plan_frame(PlanCache& cache, uint64_t keep) {
  ++cache.frame;
  for (auto it = cache.entries.begin(); it != cache.entries.end();)
    it = cache.frame - it->second.used > keep ? cache.entries.erase(it) : std::next(it);
}

}  // namespace quorvane
