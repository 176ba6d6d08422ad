// Analyze Stoichiometry on a sheet: a table under every perceived reaction, or
// the refresh of the table a reaction already has, keeping what was entered.
// The link between a reaction and its table is not stored: it is found again
// through the rows' species keys, which exist only for rows built since the
// document was opened.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "reaction/reaction_perception.h"
#include "reaction/stoich_painter.h"

namespace quorvane::stoichtab {

// Amounts typed into the Reaction panel's quick table; 0 means not given.
struct PanelAmount {
  float equiv = 0;
  float mass_mg = 0;
};
using PanelAmounts = std::map<uint64_t, PanelAmount>;

// The keys of the reaction's drawn molecules: reactants, above, below, products.
std::vector<uint64_t> reaction_species_keys(const PerceivedReaction& reaction);
// The index in the sheet's objects of the table that belongs to the reaction, -1
// for none: of the tables not claimed yet, the one holding most rows with one of
// the keys (the first on a tie); else the sheet's only table when its rows carry
// no keys and it is not claimed.
int find_table_for_reaction(const Sheet& sheet, const std::vector<uint64_t>& keys,
                            const std::set<int32_t>* claimed = nullptr);

struct AnalyzeCounts {
  int placed = 0;
  int refreshed = 0;
};
// Places or refreshes the tables of the reactions; new tables take ids from next_object_id.
AnalyzeCounts analyze_stoichiometry(Sheet& sheet, const std::vector<PlacedArrow>& arrows,
                                    const std::vector<PerceivedReaction>& reactions, const EditedStructure& edited,
                                    const PanelAmounts& panel, const TableStyle& style, int32_t& next_object_id);

}  // namespace quorvane::stoichtab
