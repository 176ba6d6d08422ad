// Which structures stand before and after each straight arrow of a sheet: the
// small geometric reading of reactions that the CDXML scheme writer needs. It
// stands in for the program's reaction perception until that is built.
#pragma once

#include <cstdint>
#include <vector>

#include "core/document_records.h"

namespace quorvane::cdxml_out {

struct ReactionSpecies {
  int32_t object_id = 0;
  std::vector<int32_t> atoms;  // atom ids of the structure that belong to the species
};

struct PerceivedReaction {
  int arrow_index = -1;
  std::vector<ReactionSpecies> reactants, products;
};

// Each connected part of every placed structure is one species; it joins the
// nearest straight arrow (a two-point arrow without spline, not bent) whose tail
// it lies behind as a reactant, and the nearest whose head it lies beyond as a
// product, within half the arrow's length plus 10 mm of the arrow's line.
std::vector<PerceivedReaction> perceive_reactions(const Sheet& sheet,
                                                  const std::vector<PlacedArrow>& arrows);

}  // namespace quorvane::cdxml_out
