// A structure's plan drawn again for what changed: after an edit of a few atoms
// of a large structure, only the atoms and bonds whose drawing the change can
// reach are drawn again, and the rest of the last plan is kept. The result is
// the plan build_structure_plan gives for the graph as it stands.
#pragma once

#include <cstdint>
#include <memory>

#include "depict/structure_plan.h"

namespace quorvane {

struct RingCache;  // chem/ring_cache.h

// What the last plan of a structure was drawn from, by atom and bond.
struct PlanTrace;

// Makes plan the drawing of the graph. It is built whole the first time, for a
// page (only a plan at the graph's origin is drawn in part), for structures with
// records that reach across atoms (contractions, brackets, fills, highlights,
// orbitals, hapto rings, atom numbers and maps), when anything every item reads
// changed (the Style, the options, text_key, the depth range), or when most of
// the structure changed; otherwise only the changed part is drawn again. True
// when it was drawn in part.
bool update_structure_plan(StructurePlan& plan, std::shared_ptr<PlanTrace>& trace, const MoleculeGraph& graph,
                           const RingCache& rings, const Style& style, const TextMeasure& measure,
                           const labelink::GlyphInkProvider& glyph_ink, const PlanOptions& options,
                           uint64_t text_key);

// The plan and its trace made to follow a renumbering of the graph's atoms and
// bonds (old id -> new id; ids missing are gone): the next update draws again
// only what changed apart from the ids.
void remap_plan_trace(StructurePlan& plan, const std::shared_ptr<PlanTrace>& trace,
                      const MoleculeGraph::IdMaps& maps);

}  // namespace quorvane
