// Laying every perceived reaction of a sheet out along its arrow: starting
// materials and products in a row on the shaft line with the "+" signs between
// them, reagents and conditions centred above and below an arrow long enough for
// them. Arrows keep their direction; a multi-step scheme comes out as one row
// because each later arrow starts just after the products that feed it. The
// positions are computed as a report; the command applies it as one undo step.
#pragma once

#include <cstdint>
#include <vector>

#include "reaction/reaction_perception.h"

namespace quorvane {

struct SpeciesMove {
  int32_t fragment_id = 0;
  std::vector<int32_t> atoms;
  float dx = 0, dy = 0;
};
struct ObjectMove {
  int32_t object_id = 0;
  float dx = 0, dy = 0;
};
struct ArrowUpdate {
  int32_t arrow_index = -1;
  PlacedArrow arrow;
};
struct CleanUpReport {
  std::vector<SpeciesMove> species_moves;
  std::vector<ObjectMove> object_moves;
  std::vector<ArrowUpdate> arrow_updates;
  int32_t laid_out = 0;
};

// Species are spaced by the boxes of what they draw, labels included; the edited
// structure's working graph stands for its placed copy, as in perception, and
// texts are measured by measure (estimated without one).
CleanUpReport clean_up_reactions(const Sheet& sheet, const std::vector<PlacedArrow>& arrows,
                                 const std::vector<PerceivedReaction>& reactions, float gap,
                                 const EditedStructure& edited = {}, const TextBoundsHook& measure = {});

}  // namespace quorvane
