// Compound numbers of a scheme: every compound drawn on a sheet numbered in
// reading order (rows, top to bottom, left to right) or in reaction order (along
// the arrows, a starting material before its product, catalytic cycles around
// the cycle), with the place of each caption. Pure: the command applies it.
#pragma once

#include <cstdint>
#include <vector>

#include "reaction/reaction_perception.h"

namespace quorvane {

struct CompoundNumberingOptions {
  int32_t start = 1;
  bool reaction_order = false;
  bool number_reagents = false;
  float gap_mm = 4;
  float row_tolerance_mm = 8;
};

struct NumberedCompound {
  int32_t fragment_id = 0;
  std::vector<int32_t> atoms;
  std::array<float, 4> box{0, 0, 0, 0};
  bool has_box = false;
  int32_t coefficient = 1;
  int32_t number = 0;
  float caption_x = 0, caption_y = 0;
};

std::vector<NumberedCompound> number_compounds(const std::vector<ReactionSpecies>& compounds,
                                               const std::vector<PerceivedReaction>& reactions,
                                               const CompoundNumberingOptions& options);
std::vector<size_t> compound_reading_order(const std::vector<ReactionSpecies>& species, float tolerance_mm);
// Appends the not yet taken compounds of one species list, by reading rank.
void take_species_in_reading_order(const std::vector<ReactionSpecies>& compounds,
                                   const std::vector<ReactionSpecies>& list, const std::vector<size_t>& rank,
                                   std::vector<char>& taken, std::vector<size_t>& order);
// The first compound with the species' fragment and first atom; -1 for none.
int find_species_index(const std::vector<ReactionSpecies>& compounds, const ReactionSpecies& species);
// One record per step of every catalytic cycle of the sheet.
std::vector<PerceivedReaction> catalytic_cycle_reactions(const Sheet& sheet, const EditedStructure& edited = {});

}  // namespace quorvane
