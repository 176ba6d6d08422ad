// Analyze Stoichiometry on a sheet: a table under every perceived reaction, or
// the refresh of the table a reaction already has, keeping what was entered.
// The link between a reaction and its table is not stored: it is found again
// through the rows' species keys, which exist only for rows built since the
// document was opened.
#pragma once

#include <cstdint>
#include <map>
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

// For each reaction (with its rows as collect_species makes them), the index in
// the sheet's objects of the table that belongs to it, -1 for none; no table
// belongs to two reactions. A table belongs to the reaction whose rows continue
// its own: one of its rows carries a species key of the reaction, or at least
// half of its rows have a row of the same role and formula (keys do not outlive
// a renumbering of the structure, nor a save); the pairs with key matches go
// first, then those with more rows matched, then the nearer table. Without such
// a match the sheet's only table, when its rows carry no keys, belongs to the
// first reaction left.
std::vector<int> find_tables_for_reactions(const Sheet& sheet, const std::vector<PlacedArrow>& arrows,
                                           const std::vector<PerceivedReaction>& reactions,
                                           const std::vector<std::vector<StoichEntry>>& rows);

struct AnalyzeCounts {
  int placed = 0;
  int refreshed = 0;
};
// Refreshes the table of each reaction in place, keeping what was entered, or
// places a new one under the reaction, clear of everything on the sheet and on
// the page (texts measured by measure); new tables take ids from next_object_id.
AnalyzeCounts analyze_stoichiometry(Sheet& sheet, const std::vector<PlacedArrow>& arrows,
                                    const std::vector<PerceivedReaction>& reactions, const EditedStructure& edited,
                                    const PanelAmounts& panel, const TableStyle& style, int32_t& next_object_id,
                                    const TextBoundsHook& measure = {});

}  // namespace quorvane::stoichtab
