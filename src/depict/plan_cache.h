// The structure plans of one painter that redraws every frame (the canvas), one
// per slot of the caller's: a structure, a placed structure, a part with a look
// of its own.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "depict/structure_plan.h"

namespace quorvane {

struct PlanCache {
  struct Entry {
    bool built = false;
    uint64_t key = 0;
    Style style;
    StructurePlan plan;
    uint64_t used = 0;  // the frame it was last asked for
  };
  std::unordered_map<int64_t, Entry> entries;  // by the caller's slot
  uint64_t frame = 0;
};

// The plan of the graph in the caller's slot. text_key stands for the measurer
// and the glyph ink, which cannot be compared: the caller changes it when its
// fonts change.
const StructurePlan& cached_structure_plan(PlanCache& cache, int64_t slot, const MoleculeGraph& graph,
                                           const RingCache& rings, const Style& style, const TextMeasure& measure,
                                           const labelink::GlyphInkProvider& glyph_ink, const PlanOptions& options,
                                           uint64_t text_key);
// Starts a frame, dropping the entries no frame asked for in the last `keep`.
void next_plan_frame(PlanCache& cache, uint64_t keep = 120);

}  // namespace quorvane
