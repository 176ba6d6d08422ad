// Whether a perceived reaction balances: every element and the formal charge
// counted on both sides, weighted by the coefficients, with a short text naming
// what each side has in excess. Reagents beside the arrow are listed, not counted.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "reaction/reaction_perception.h"

namespace quorvane {

struct BalanceEntry {
  uint8_t role = 0;   // 0 reactant, 1 reagent, 2 product
  uint8_t below = 0;  // a reagent molecule below the arrow
  int32_t fragment_id = 0;
  std::vector<int32_t> atoms;
  int32_t coefficient = 1;
  std::string formula;
  double average_mass = 0;
  double exact_mass = 0;
  int32_t charge = 0;  // of one molecule
};

struct BalanceResult {
  std::vector<BalanceEntry> entries;
  bool balanced = false;
  std::string text;
};

// Index 0 is the charge tally, 1 to 118 the elements.
using ElementTallies = std::array<int64_t, 119>;

BalanceResult reaction_balance(const Sheet& sheet, const PerceivedReaction& reaction,
                               const EditedStructure& edited = {});
void add_balance_entry(const Sheet& sheet, const ReactionSpecies& species, uint8_t role, uint8_t below,
                       const EditedStructure& edited, BalanceResult& result);
// The elements whose tally has the sign: C, H, then by symbol; counts above 1 after the symbol.
std::string excess_formula(const ElementTallies& tallies, int sign);

}  // namespace quorvane
