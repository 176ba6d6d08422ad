// The structure plans of one painter, kept while what they draw stays the same:
// a painter that redraws every frame (the canvas) builds a structure's plan
// again only when the structure, its ring record, its Style, the plan options
// or the caller's text metrics changed.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "depict/structure_plan.h"

namespace quorvane {

struct PlanTrace;  // depict/plan_update.h

// A hash of everything the drawing reads of a graph: atom and bond records with
// their coordinates, colours and marks, the live slots and the display records
// (contractions, brackets, fills, highlights, orbitals, numbers, label families,
// charge marks, reaction centres, queries).
uint64_t depiction_key(const MoleculeGraph& graph);

struct PlanCache {
  struct Entry {
    bool built = false;
    uint64_t key = 0;
    Style style;
    StructurePlan plan;
    std::shared_ptr<PlanTrace> trace;  // what the plan was drawn from, for drawing it again in part
    uint64_t used = 0;  // the frame it was last asked for
  };
  std::unordered_map<int64_t, Entry> entries;  // by the caller's slot
  uint64_t frame = 0;
};

// The plan of the graph in the caller's slot, built again when any input
// changed (drawn again only where the graph changed, when it can be:
// update_structure_plan). text_key stands for the measurer and the glyph ink, which cannot be
// compared: the caller changes it when its fonts change. A caller that keeps
// the graph unchanged between frames may give its depiction_key (graph_key),
// which is then not hashed again every frame.
const StructurePlan& cached_structure_plan(PlanCache& cache, int64_t slot, const MoleculeGraph& graph,
                                           const RingCache& rings, const Style& style, const TextMeasure& measure,
                                           const labelink::GlyphInkProvider& glyph_ink, const PlanOptions& options,
                                           uint64_t text_key, const uint64_t* graph_key = nullptr);
// The slot of the working structure's plan on the canvas.
inline constexpr int64_t kWorkingStructurePlanSlot = -1;
// The plan in the slot follows a renumbering of its graph (remap_plan_trace).
void remap_cached_plan(PlanCache& cache, int64_t slot, const MoleculeGraph::IdMaps& maps);
// Counts the slot's plan as asked for in this frame (a painter that showed it
// from a picture of its own keeps it).
void keep_plan(PlanCache& cache, int64_t slot);
// Starts a frame, dropping the entries no frame asked for in the last `keep`.
void next_plan_frame(PlanCache& cache, uint64_t keep = 120);

}  // namespace quorvane
