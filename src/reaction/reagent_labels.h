// Reading the labels written above and below a reaction arrow, such as
// "NaH (1.2 equiv), THF, 0 °C; then MeI": cut into pieces at new lines, commas
// and semicolons, each piece a condition (temperature, time, atmosphere, a word
// such as reflux) or a substance with an optional amount in equivalents, and a
// substance recognised as SMILES from the reagent table, a salt formula, an
// organolithium or Grignard formula, or group names. Nothing is drawn.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct ReagentItem {
  std::string text;    // the piece, trimmed; for a substance without its amount
  std::string smiles;  // empty when not recognised (or a condition)
  std::string name;    // display name from the reagent table
  bool is_condition = false;
  bool is_solvent = false;  // a table row marked as a solvent: no equivalents
  double amount = 0;   // equivalents; 0 when none
};

// Pieces end at new lines, semicolons and commas (not a comma between digits, as
// in "1,4-dioxane"); a mixture of table solvents ("dioxane/H2O (4:1)") gives
// one solvent piece per part.
std::vector<ReagentItem> parse_reagent_list(const std::string& label);
// Never throws.
ReagentItem parse_reagent_item(const std::string& piece);
bool is_condition_text(const std::string& text);
// The piece without its amount, trimmed; amount is left unchanged when none is found.
std::string split_amount(const std::string& piece, double& amount);
bool parse_salt_formula(const std::string& text, std::string& smiles);
bool parse_organometallic(const std::string& text, MoleculeGraph& out);
std::string strip_non_ascii(const std::string& text);
// The reagent lexicon as the group-formula readout asks it: one name or formula.
inline ReagentItem resolve_reagent_text(const std::string& text) { return parse_reagent_item(text); }

struct ReagentRow {
  const char* key;
  const char* smiles;
  const char* name;
  bool solvent = false;
};
struct SaltCation {
  const char* symbol;
  int charge, second_charge;  // second 0 when none
};
struct SaltAnion {
  const char* formula;
  const char* smiles;
  int charge;
};
inline constexpr size_t kReagentRows = 182;
extern const std::array<ReagentRow, kReagentRows> reagent_table;
extern const std::array<const char*, 25> condition_words;
extern const std::array<const char*, 18> condition_units;
extern const std::array<SaltCation, 24> salt_cations;
extern const std::array<SaltAnion, 28> salt_anions;

}  // namespace quorvane
