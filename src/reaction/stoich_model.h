// The stoichiometry table's model: the rows of a perceived reaction, the carry
// of entered amounts across a refresh, the editable value behind a cell, and the
// amounts derived from the rows (moles, the limiting component, what is still to
// be weighed or added, expected products, yields, molarities). Only entered
// values live in the rows; every view recomputes the rest. Units: g/mol, mg,
// mmol, mL, mol/L, g/mL and percent.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/document_records.h"
#include "reaction/reaction_perception.h"

namespace quorvane::stoichtab {

struct StoichColumn {
  const char* header;
  float width;    // mm
  uint32_t mask;  // 0: always shown
};
extern const std::array<StoichColumn, 13> reactant_columns;
extern const std::array<StoichColumn, 12> product_columns;
// The settings' labels of the optional-column bits 1, 2, 4, ... 128.
extern const std::array<const char*, 8> optional_column_labels;
constexpr uint32_t kDefaultColumnMask = 191;

struct StoichEntryResult {
  double mmol = 0, mass_mg = 0;
  bool has_amount = false;
  bool is_limiting = false;
  double planned_mmol = 0, planned_mg = 0;
  bool has_plan = false;
  double yield_pct = 0;
  bool has_yield = false;
  double weigh_mg = 0;
  bool has_weigh = false;
  double add_ml = 0;
  bool has_add = false;
  double rxn_molarity = 0;
  bool has_molarity = false;
  double actual_equiv = 0;
  bool has_actual_equiv = false;
};

std::vector<StoichEntry> collect_species(const Sheet& sheet, const PerceivedReaction& reaction,
                                         const EditedStructure& edited = {});
void add_species_entry(const Sheet& sheet, const ReactionSpecies& species, uint8_t role,
                       const EditedStructure& edited, std::vector<StoichEntry>& rows);
void collect_label_species(const Sheet& sheet, const std::vector<int32_t>& text_ids, std::vector<StoichEntry>& rows);
// The row key of a piece recognised in a reagent text: FNV-1a of its text, top bit set.
uint64_t label_species_key(const std::string& text);
// For each row the index of the previous row it continues, -1 for none; each
// previous row is taken once: the same species key, else the same role and
// formula, and with by_place the rows a section has left over on both sides,
// in order, when there are as many.
std::vector<int> match_rows(const std::vector<StoichEntry>& rows, const std::vector<StoichEntry>& previous,
                            bool by_place);
// The entered values (equivalents, limiting mode and amounts) of each matched
// previous row move to its new row.
void carry_over_amounts(std::vector<StoichEntry>& rows, const std::vector<StoichEntry>& previous);
std::vector<StoichEntryResult> compute_amounts(const std::vector<StoichEntry>& rows, double solvent_ml);
double reaction_volume(const std::vector<StoichEntry>& rows, double solvent_ml);
// The entered value behind a cell and the value an empty entry restores; null
// for a cell that holds no entered value.
double* cell_value(StoichEntry& entry, int column, bool product, double& default_value);
bool cell_is_interactive(int column, bool product);
// Auto -> Forced -> Excluded -> Solvent -> Auto.
LimitingMode next_limiting_mode(LimitingMode mode);

}  // namespace quorvane::stoichtab
